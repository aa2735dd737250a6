/*
 * Checks the embedded font's faces against the font file they are built from and against the edge
 * tables JUCE's own Typeface code makes for the same glyphs. Image helpers render white text
 * through testing_ui::render and read each pixel's green level as ink, from which they find ink
 * rows, runs of inked columns, a band's centre and the lean of a stroke. The Coverage callback
 * turns any edge table into a map of summed levels per row and column, so two tables can be
 * compared pixel by pixel after the same translation and clip. Some tests also compare whole
 * rendered images.
 */
#include "Rendering.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <ui/Fonts.h>

#include <functional>
#include <map>
#include <memory>

namespace
{
    // The mean x of the ink in a band of rows.
    float inkCentre (const juce::Image& image, int top, int bottom)
    {
        // Each pixel adds its column index weighted by its green level, so the result is the ink's
        // centroid in x: a level of 100 at x = 10 and 300 at x = 20 give (1000 + 6000) / 400 =
        // 17.5.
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

        // A band with no ink at all returns -1 instead of dividing by a zero weight.
        return weight > 0.0 ? (float) (sum / weight) : -1.0f;
    }

    // The first and last rows with ink, which differ between platforms' font metrics.
    juce::Range<int> inkRows (const juce::Image& image)
    {
        // Starts empty; the first inked row sets it to [y, y + 1) and each later one is unioned
        // in, so any blank rows between inked ones fall inside the range. Only levels above 0x80
        // count, so faint anti-aliased fringes don't widen it.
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
        // Integer division: ink 73 rows high gives two bands of 18 rows, whose centres lie three
        // quarters of the height apart.
        const auto quarter = rows.getLength() / 4;
        // Top band's centre minus bottom band's, so a positive value means the top sits to the
        // right of the foot.
        return inkCentre (image, rows.getStart(), rows.getStart() + quarter) - inkCentre (image, rows.getEnd() - quarter, rows.getEnd());
    }

    // The text is centred in a w by h image, 120 square unless given; drawText is told not to use
    // ellipses, so text too wide for the image is cut off instead of shortened.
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
        // A single tall stroke, whose only horizontal change from top to foot comes from the
        // slant.
        return drawn (font, "l");
    }

    // The columns with ink, as runs separated by empty columns.
    juce::Array<juce::Range<int>> inkColumnRuns (const juce::Image& image)
    {
        // A column counts as inked at a lower level (0x40) than inkRows uses, so faint edges still
        // join the run they belong to.
        juce::Array<juce::Range<int>> runs;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            bool ink = false;

            // Stops scanning a column at its first inked pixel.
            for (int y = 0; y < image.getHeight() && ! ink; ++y)
                ink = image.getPixelAt (x, y).getGreen() > 0x40;

            if (! ink)
                continue;

            // A column touching the last run's end extends it; any other starts a new run, so
            // inked columns 3, 4, 5 and 9 give [3, 6) and [9, 10).
            if (! runs.isEmpty() && runs.getReference (runs.size() - 1).getEnd() == x)
                runs.getReference (runs.size() - 1).setEnd (x + 1);
            else
                runs.add ({ x, x + 1 });
        }

        return runs;
    }

    // How much of each pixel an edge table covers, as JUCE's renderer reads it.
    struct Coverage
    {
        // EdgeTable::iterate calls this at the start of each row, so y names the row that the
        // following pixel and line calls belong to.
        void setEdgeTableYPos (int newY)                          { y = newY; }
        void handleEdgeTablePixel (int x, int level)              { add (x, 1, level); }
        void handleEdgeTablePixelFull (int x)                     { add (x, 1, 255); }
        void handleEdgeTableLine (int x, int width, int level)    { add (x, width, level); }
        void handleEdgeTableLineFull (int x, int width)           { add (x, width, 255); }

        // Levels are added, not assigned, so calls that touch the same pixel sum; a full pixel
        // counts as 255.
        void add (int x, int width, int level)
        {
            for (int i = 0; i < width; ++i)
                levels[{ y, x + i }] += level;
        }

        int y = 0;
        // Keyed by (row, column) in an ordered map, so two maps compare equal only when exactly
        // the same pixels carry the same summed levels.
        std::map<std::pair<int, int>, int> levels;
    };

    std::map<std::pair<int, int>, int> coverageOf (const juce::EdgeTable& table)
    {
        Coverage coverage;
        table.iterate (coverage);
        return coverage.levels;
    }

    juce::Array<int> glyphsOf (juce::Typeface& face, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Only the glyph indices are kept; the offsets are discarded.
        face.getGlyphPositions (text, glyphs, offsets);
        return glyphs;
    }

    // The columns of a 1-pixel slit every 3 pixels across an area: every row of
    // a glyph, its last one too, is cut into several runs.
    juce::RectangleList<int> slits (juce::Rectangle<int> area)
    {
        juce::RectangleList<int> cuts;

        // Slits start one column in and step by 3: a 10-wide area from x = 0 gets slits at 1, 4
        // and 7, leaving runs of 0, 2 to 3, 5 to 6 and 8 to 9.
        for (int x = area.getX() + 1; x < area.getRight(); x += 3)
            cuts.addWithoutMerging ({ x, area.getY(), 1, area.getHeight() });

        return cuts;
    }
}

TEST (Fonts, ItalicIsTheEmbeddedFaceSlantedAndMeasuresAsUpright)
{
    // A system face in its place would measure about 12 % wider.
    const juce::String text ("your past rolls will appear here");

    struct Case { bool bold; };
    // Regular and bold each get their own italic, so both are checked.
    for (const auto c : { Case { false }, Case { true } })
    {
        SCOPED_TRACE (c.bold ? "bold" : "regular");
        const auto upright = ui::fontOfHeight (13.0f, c.bold);
        const auto italic = ui::fontOfHeight (13.0f, c.bold, true);

        // The italic must report the embedded typeface's name, so it can't be some other face
        // chosen in its place.
        EXPECT_EQ (italic.getTypefaceName(), ui::getEmbeddedTypeface()->getName());
        EXPECT_TRUE (italic.isItalic());
        EXPECT_EQ (italic.isBold(), c.bold);
        EXPECT_FLOAT_EQ (italic.getHeight(), 13.0f);
        // Equal widths mean the slant leaves every glyph's advance as it is upright.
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
    // Guards the tolerances below, which scale with the stroke's height.
    ASSERT_GT (height, 30.0f);
    EXPECT_NEAR (lean (upright), 0.0f, 1.0f);
    // An 80-row stroke, for instance, must lean 0.2 × 0.75 × 80 = 12 pixels, give or take 4.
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
        // Measures the ellipsis inside text, so the glyphs on each side keep the spacing they
        // would have beside the face's own ellipsis.
        EXPECT_NEAR (font.getStringWidthFloat (juce::String::fromUTF8 ("A⋯B")),
                     font.getStringWidthFloat ("A") + font.getStringWidthFloat (juce::String::fromUTF8 ("…")) + font.getStringWidthFloat ("B"), 0.01f);

        // A 200-pixel-wide image leaves room for all three dots at height 100.
        const auto midline = drawn (font, juce::String::fromUTF8 ("⋯"), 200);
        const auto baseline = drawn (font, juce::String::fromUTF8 ("…"), 200);
        const auto middleDot = drawn (font, juce::String::fromUTF8 ("·"), 200);

        // Three separate runs of inked columns means three separate dots.
        EXPECT_EQ (inkColumnRuns (midline).size(), 3);
        // The first dot covers the same columns as the face's own ellipsis's first dot, so the
        // dots sit where that glyph puts them.
        EXPECT_EQ (inkColumnRuns (midline).getFirst(), inkColumnRuns (baseline).getFirst());
        // Top and bottom of the ink must each lie within one row of the middle dot's.
        EXPECT_NEAR (inkRows (midline).getStart(), inkRows (middleDot).getStart(), 1);
        EXPECT_NEAR (inkRows (midline).getEnd(), inkRows (middleDot).getEnd(), 1);
    }
}

TEST (Fonts, OtherTextDrawsAsTheFontFileDrawsIt)
{
    // The font file loaded directly from the binary data serves as the reference the embedded
    // faces are held to.
    const juce::Font file (juce::Typeface::createSystemTypefaceFor (
        BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize)));
    const juce::String text ("Harmonaut 120 BPM · EVERY");

    for (const auto height : { 11.0f, 14.5f, 40.0f })
    {
        SCOPED_TRACE (height);
        EXPECT_FLOAT_EQ (ui::fontOfHeight (height).getStringWidthFloat (text), file.withHeight (height).getStringWidthFloat (text));
        // Pixel-for-pixel equality at each height, not just equal measured widths.
        EXPECT_TRUE (testing_ui::sameImages (drawn (ui::fontOfHeight (height), text, 600, 60), drawn (file.withHeight (height), text, 600, 60)));
    }
}

TEST (Fonts, GlyphTablesCoverWhatJucesOwnTablesCoverAlsoWhenClipped)
{
    // The renderer moves a glyph's table to the glyph's place, then cuts it by the
    // clip: a rectangle list by excluding what lies outside it, any other clip by
    // intersecting the clip's own table.
    struct Clip
    {
        const char* name;
        std::function<void (juce::EdgeTable&)> apply;
    };

    const Clip clips[] {
        { "none", [] (juce::EdgeTable&) {} },
        { "slits", [] (juce::EdgeTable& t)
          {
              for (const auto& cut : slits (t.getMaximumBounds()))
                  t.excludeRectangle (cut);
          } },
        { "ellipse", [] (juce::EdgeTable& t)
          {
              juce::Path ellipse;
              // Shrunk by half a pixel on each side and moved by fractions of a pixel, so the
              // ellipse's edges fall inside pixels and partial coverage levels are compared as
              // well as full ones.
              ellipse.addEllipse (t.getMaximumBounds().toFloat().reduced (0.5f, 0.0f).translated (0.3f, 0.6f));
              // The ellipse's own table, built over the glyph's bounds, is intersected with the
              // glyph's table, as the renderer does for a clip that is not a rectangle list.
              t.clipToEdgeTable (juce::EdgeTable (t.getMaximumBounds(), ellipse, {}));
          } },
    };

    const auto text = juce::String::fromUTF8 ("Wmg@8Q&⋯");

    for (const auto height : { 9.5f, 14.5f, 40.0f, 100.0f })
    {
        for (const auto style : { 0, 1, 2, 3 })
        {
            // Bits 0 and 1 of style give the bold and italic arguments, so the four values cover
            // every combination.
            const auto face = ui::fontOfHeight (height, (style & 1) != 0, (style & 2) != 0).getTypefacePtr();
            const auto transform = juce::AffineTransform::scale (height);

            for (const auto glyph : glyphsOf (*face, text))
            {
                SCOPED_TRACE (juce::String (height) + " style " + juce::String (style) + " glyph " + juce::String (glyph));
                // The call goes through the face's virtual method, and so through any override the
                // face has.
                const std::unique_ptr<juce::EdgeTable> ours (face->getEdgeTableForGlyph (glyph, transform, height));
                // Naming juce::Typeface explicitly turns off virtual dispatch, so this is the base
                // class's table for the same glyph, transform and height.
                const std::unique_ptr<juce::EdgeTable> jucesOwn (face->juce::Typeface::getEdgeTableForGlyph (glyph, transform, height));
                ASSERT_NE (ours, nullptr);
                ASSERT_NE (jucesOwn, nullptr);
                // Same bounds too, so translating and clipping both tables acts on the same area.
                EXPECT_EQ (ours->getMaximumBounds(), jucesOwn->getMaximumBounds());
                // A non-empty coverage keeps the comparisons below from passing on two empty
                // tables.
                EXPECT_FALSE (coverageOf (*ours).empty());

                for (const auto& clip : clips)
                {
                    SCOPED_TRACE (clip.name);
                    // Fresh copies for each clip, so every clip starts from the unclipped tables.
                    juce::EdgeTable drawn (*ours), expected (*jucesOwn);

                    for (auto* table : { &drawn, &expected })
                    {
                        // translate takes a float x and an int y; the fractional x shifts edges
                        // within pixels, as placing a glyph at its position does.
                        table->translate (10.37f, 3);
                        clip.apply (*table);
                    }

                    EXPECT_EQ (coverageOf (drawn), coverageOf (expected));
                }
            }
        }
    }
}

TEST (Fonts, TextThroughClipsThatCutItsGlyphsDrawsAsTheFontFileDrawsIt)
{
    const juce::Font file (juce::Typeface::createSystemTypefaceFor (
        BinaryData::SpaceGroteskMedium_ttf, static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize)));
    const juce::String text ("Wmg@8Q& Harmonaut");
    const juce::Rectangle<int> area (0, 0, 900, 110);

    // Yields the clip as a rectangle list: the whole area minus the holes.
    auto without = [&] (const juce::RectangleList<int>& holes)
    {
        juce::RectangleList<int> clip (area);
        clip.subtract (holes);
        return clip;
    };

    // Small holes far apart cut a row once or twice; slits cut it many times.
    juce::RectangleList<int> holes;

    // Holes of 2 by 2 pixels every 5 rows and every 29 columns, starting at (7, 1).
    for (int y = 1; y < area.getBottom(); y += 5)
        for (int x = 7; x < area.getRight(); x += 29)
            holes.addWithoutMerging ({ x, y, 2, 2 });

    struct Clip
    {
        const char* name;
        std::function<void (juce::Graphics&)> apply;
    };

    const Clip clips[] {
        { "holes", [&] (juce::Graphics& g) { g.reduceClipRegion (without (holes)); } },
        { "slits", [&] (juce::Graphics& g) { g.reduceClipRegion (without (slits (area))); } },
        { "rounded rectangle", [&] (juce::Graphics& g)
          {
              juce::Path rounded;
              // Insets of half a pixel and rounded corners make this a path clip, which goes
              // through the clip's own edge table.
              rounded.addRoundedRectangle (area.toFloat().reduced (30.5f, 20.5f), 18.0f);
              g.reduceClipRegion (rounded);
          } },
    };

    for (const auto height : { 11.0f, 14.5f, 40.0f, 100.0f })
    {
        for (const auto& clip : clips)
        {
            SCOPED_TRACE (juce::String (height) + " " + clip.name);
            // The clip is applied before the font is set and the text drawn, so every glyph is cut
            // by it.
            auto draw = [&] (const juce::Font& font)
            {
                return testing_ui::render (area.getWidth(), area.getHeight(), [&] (juce::Graphics& g)
                {
                    clip.apply (g);
                    g.setFont (font);
                    g.setColour (juce::Colours::white);
                    g.drawText (text, area, juce::Justification::centred, false);
                });
            };

            // The embedded font and the file must give identical images under each clip at each
            // height.
            EXPECT_TRUE (testing_ui::sameImages (draw (ui::fontOfHeight (height)), draw (file.withHeight (height))));
        }
    }
}
