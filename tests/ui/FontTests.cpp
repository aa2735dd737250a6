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

    // Upright, the stroke of "l" stands straight; italic, its top sits right of its foot.
    EXPECT_NEAR (inkCentre (upright, 20, 40), inkCentre (upright, 80, 100), 1.0f);
    EXPECT_GT (inkCentre (italic, 20, 40) - inkCentre (italic, 80, 100), 8.0f);
}
