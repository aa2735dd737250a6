#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Switches.h>

using testing_ui::greyLevel;
using testing_ui::render;

TEST (ToggleSwitch, KnobSlidesFromTheLeftEndToTheRightEnd)
{
    // A 120 × 40 switch at (10, 10): knob diameter 36, left edge from 12 to 92.
    // Its body is brightest at 0.4 of its width, 0.32 of its height; the dark
    // red track has no grey in it.
    constexpr float x = 10.0f, w = 120.0f, k = 36.0f;
    const int brightestRow = (int) (12.0f + 0.32f * k);

    struct Case { float on; float knobLeft; };
    const Case cases[] = { { 0.0f, 12.0f }, { 0.004f, 12.0f }, { 0.5f, 52.0f }, { 1.0f, 92.0f }, { 1.8f, 92.0f }, { -0.5f, 12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.on);
        const auto image = render (140, 60, [&] (juce::Graphics& g) { ui::drawToggleSwitch (g, { x, 10.0f, w, 40.0f }, c.on, juce::Colour (0xff600000)); });

        int brightest = 0;
        for (int px = 1; px < image.getWidth(); ++px)
            if (greyLevel (image.getPixelAt (px, brightestRow)) > greyLevel (image.getPixelAt (brightest, brightestRow)))
                brightest = px;

        EXPECT_NEAR ((float) brightest, c.knobLeft + 0.4f * k, 1.5f);
    }

    // Fully on, the knob ends 2 pixels short of the right edge.
    EXPECT_FLOAT_EQ (92.0f + k, x + w - 2.0f);
}

TEST (ToggleSwitch, BarelyOnDrawsNoTrack)
{
    const auto switchAt = [] (float on)
    {
        return render (140, 60, [on] (juce::Graphics& g) { ui::drawToggleSwitch (g, { 10.0f, 10.0f, 120.0f, 40.0f }, on, juce::Colour (0xff600000)); });
    };

    const auto off = switchAt (0.0f);
    const auto barely = switchAt (0.004f);
    EXPECT_EQ (barely.getPixelAt (100, 30), off.getPixelAt (100, 30));
    EXPECT_NE (switchAt (0.01f).getPixelAt (100, 30), off.getPixelAt (100, 30));
}
