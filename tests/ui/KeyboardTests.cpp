#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Keyboard.h>
#include <ui/Palette.h>

using testing_ui::greyLevel;
using testing_ui::render;

namespace
{
    // 43 white keys over notes 24..96 in a bed of 43 × 20 pixels: every white key
    // is 19 pixels wide with a 1-pixel gap, on whole pixels. The bed is 200 tall.
    constexpr int stripWidth = 43 * 20 + 8, stripHeight = 208;

    juce::Image strip (const std::function<float (int)>& level)
    {
        return render (stripWidth, stripHeight, [&] (juce::Graphics& g)
        {
            ui::drawKeyboard (g, { 0.0f, 0.0f, (float) stripWidth, (float) stripHeight }, 24, 96, level, ui::palette::violet);
        });
    }

    // Runs of pixels along a row for which test holds, at least minLength long.
    int countRuns (const juce::Image& image, int y, const std::function<bool (juce::Colour)>& test, int minLength)
    {
        int runs = 0, length = 0;

        for (int x = 0; x <= image.getWidth(); ++x)
        {
            if (x < image.getWidth() && test (image.getPixelAt (x, y)))
            {
                ++length;
                continue;
            }

            if (length >= minLength)
                ++runs;

            length = 0;
        }

        return runs;
    }
}

TEST (Keyboard, Notes24To96Give43WhiteAnd30BlackKeys)
{
    const auto image = strip ([] (int) { return 0.0f; });

    const auto light = [] (juce::Colour c) { return greyLevel (c) > 0x70; };
    const auto dark = [] (juce::Colour c) { return c.getRed() < 0x40 && c.getGreen() < 0x40; };

    EXPECT_EQ (countRuns (image, 4 + 160, light, 10), 43) << "below the black keys";
    EXPECT_EQ (countRuns (image, 4 + 60, dark, 8), 30) << "across the black keys";

    // Both ends are white keys (C), so the first and last key columns are light.
    EXPECT_TRUE (light (image.getPixelAt (4 + 2, 4 + 60)));
    EXPECT_TRUE (light (image.getPixelAt (stripWidth - 4 - 4, 4 + 60)));
}

TEST (Keyboard, APartlyLitKeyLightsFromTheBottomUpToItsLevel)
{
    // Middle C (note 60) is white key 21: columns 424..442 of the strip.
    constexpr int column = 4 + 21 * 20 + 9, bedTop = 4, bedHeight = 200;
    const auto unlit = strip ([] (int) { return 0.0f; });

    struct Case { float level; float risesTo; };
    const Case cases[] = { { 0.1f, 0.15f }, { 0.5f, 0.5f }, { 0.998f, 0.998f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        const auto lit = strip ([&] (int note) { return note == 60 ? c.level : 0.0f; });

        const auto riseTop = bedTop + (int) std::round ((1.0f - c.risesTo) * (float) bedHeight);
        const auto riseHeight = bedTop + bedHeight - riseTop;

        if (riseTop - 3 > bedTop + 2)
        {
            EXPECT_EQ (lit.getPixelAt (column, riseTop - 3), unlit.getPixelAt (column, riseTop - 3)) << "above the light";
        }

        const auto y = riseTop + (int) (0.5f * (float) riseHeight);
        const auto tinted = lit.getPixelAt (column, y);
        EXPECT_GT (tinted.getBlue() - tinted.getGreen(), 80) << "violet within the light";
    }

    // From 0.999 the whole key is violet, up to its top.
    const auto full = strip ([] (int note) { return note == 60 ? 0.999f : 0.0f; });
    const auto top = full.getPixelAt (column, bedTop + 3);
    EXPECT_GT (top.getBlue() - top.getGreen(), 80);
}
