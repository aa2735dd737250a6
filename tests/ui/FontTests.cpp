#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Fonts.h>

namespace
{
    // The mean x of the ink in a band of rows.
    float inkCentre (const juce::Image& image, int top, int bottom)
    {
        double sum = 0.0, weight = 0.0;

        for (int y = top; y < bottom; ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto ink = image.getPixelAt (x, y).getGreen();
                sum += ink * x;
                weight += ink;
            }
        }

        return weight > 0.0 ? (float) (sum / weight) : -1.0f;
    }

    // The first and last rows with ink, which differ between platforms' font metrics.
    juce::Range<int> inkRows (const juce::Image& image)
    {
        juce::Range<int> rows;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getGreen() > 0x80)
                    rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith (juce::Range<int> (y, y + 1));

        return rows;
    }

    // How far right the top quarter of the ink sits from the bottom quarter.
    float lean (const juce::Image& image)
    {
        const auto rows = inkRows (image);
        const auto quarter = rows.getLength() / 4;
        return inkCentre (image, rows.getStart(), rows.getStart() + quarter) - inkCentre (image, rows.getEnd() - quarter, rows.getEnd());
    }

    juce::Image tallStroke (const juce::Font& font)
    {
        return testing_ui::render (120, 120, [&] (juce::Graphics& g)
        {
            g.setFont (font);
            g.setColour (juce::Colours::white);
            g.drawText ("l", juce::Rectangle<int> (0, 0, 120, 120), juce::Justification::centred, false);
        });
    }
}

TEST (Fonts, ItalicIsTheEmbeddedFaceSlantedAndMeasuresAsUpright)
{
    // A system face in its place would measure about 12 % wider.
    const juce::String text ("your past rolls will appear here");

    struct Case { bool bold; };
    for (const auto c : { Case { false }, Case { true } })
    {
        SCOPED_TRACE (c.bold ? "bold" : "regular");
        const auto upright = ui::fontOfHeight (13.0f, c.bold);
        const auto italic = ui::fontOfHeight (13.0f, c.bold, true);

        EXPECT_EQ (italic.getTypefaceName(), ui::getEmbeddedTypeface()->getName());
        EXPECT_TRUE (italic.isItalic());
        EXPECT_EQ (italic.isBold(), c.bold);
        EXPECT_FLOAT_EQ (italic.getHeight(), 13.0f);
        EXPECT_FLOAT_EQ (italic.getStringWidthFloat (text), upright.getStringWidthFloat (text));
    }
}

TEST (Fonts, ItalicLeansTheGlyphsToTheRight)
{
    const auto upright = tallStroke (ui::fontOfHeight (100.0f));
    const auto italic = tallStroke (ui::fontOfHeight (100.0f, false, true));

    // Upright, the stroke of "l" stands straight; italic, its top sits right of
    // its foot by about a fifth of the three quarters of its height between them.
    const auto height = (float) inkRows (upright).getLength();
    ASSERT_GT (height, 30.0f);
    EXPECT_NEAR (lean (upright), 0.0f, 1.0f);
    EXPECT_NEAR (lean (italic), 0.2f * 0.75f * height, 0.05f * height);
}
