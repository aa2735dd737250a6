#include "Rendering.h"

#include <BinaryData.h>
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

    juce::Image drawn (const juce::Font& font, const juce::String& text, int w = 120, int h = 120)
    {
        return testing_ui::render (w, h, [&] (juce::Graphics& g)
        {
            g.setFont (font);
            g.setColour (juce::Colours::white);
            g.drawText (text, juce::Rectangle<int> (0, 0, w, h), juce::Justification::centred, false);
        });
    }

    juce::Image tallStroke (const juce::Font& font)
    {
        return drawn (font, "l");
    }

    // The columns with ink, as runs separated by empty columns.
    juce::Array<juce::Range<int>> inkColumnRuns (const juce::Image& image)
    {
        juce::Array<juce::Range<int>> runs;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            bool ink = false;

            for (int y = 0; y < image.getHeight() && ! ink; ++y)
                ink = image.getPixelAt (x, y).getGreen() > 0x40;

            if (! ink)
                continue;

            if (! runs.isEmpty() && runs.getReference (runs.size() - 1).getEnd() == x)
                runs.getReference (runs.size() - 1).setEnd (x + 1);
            else
                runs.add ({ x, x + 1 });
        }

        return runs;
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

TEST (Fonts, TheMidlineEllipsisTheFileLacksIsThreeDotsAtTheMiddleDotsHeight)
{
    for (const auto bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        const auto font = ui::fontOfHeight (100.0f, bold);

        // As wide as the face's own ellipsis, and text around it keeps its place.
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (juce::String::fromUTF8 ("⋯")), font.getStringWidthFloat (juce::String::fromUTF8 ("…")));
        EXPECT_NEAR (font.getStringWidthFloat (juce::String::fromUTF8 ("A⋯B")),
                     font.getStringWidthFloat ("A") + font.getStringWidthFloat (juce::String::fromUTF8 ("…")) + font.getStringWidthFloat ("B"), 0.01f);

        const auto midline = drawn (font, juce::String::fromUTF8 ("⋯"), 200);
        const auto baseline = drawn (font, juce::String::fromUTF8 ("…"), 200);
        const auto middleDot = drawn (font, juce::String::fromUTF8 ("·"), 200);

        EXPECT_EQ (inkColumnRuns (midline).size(), 3);
        EXPECT_EQ (inkColumnRuns (midline).getFirst(), inkColumnRuns (baseline).getFirst());
        EXPECT_NEAR (inkRows (midline).getStart(), inkRows (middleDot).getStart(), 1);
        EXPECT_NEAR (inkRows (midline).getEnd(), inkRows (middleDot).getEnd(), 1);
    }
}

TEST (Fonts, OtherTextDrawsAsTheFontFileDrawsIt)
{
    const juce::Font file (juce::Typeface::createSystemTypefaceFor (
        BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize)));
    const juce::String text ("Harmonaut 120 BPM · EVERY");

    for (const auto height : { 11.0f, 14.5f, 40.0f })
    {
        SCOPED_TRACE (height);
        EXPECT_FLOAT_EQ (ui::fontOfHeight (height).getStringWidthFloat (text), file.withHeight (height).getStringWidthFloat (text));
        EXPECT_TRUE (testing_ui::sameImages (drawn (ui::fontOfHeight (height), text, 600, 60), drawn (file.withHeight (height), text, 600, 60)));
    }
}
