// JUCE's renderer copies a glyph's table of edges every time it draws the
// glyph, then cuts the copy by the clip. This program watches the blocks both
// take from the heap; it replaces the global allocation functions, so it
// stands alone.

#include "support/AllocationCounting.h"

#include <gtest/gtest.h>
#include <ui/Fonts.h>

#include <functional>
#include <memory>

namespace
{
    /** The largest block an action takes from the heap, found by running it
        under ever closer limits. */
    std::size_t largestBlock (const std::function<void()>& action)
    {
        std::size_t low = 0, high = std::size_t (1) << 28;

        while (high - low > 1)
        {
            const auto limit = low + (high - low) / 2;
            testing_support::AllocationCounts counts;

            {
                const testing_support::AllocationWatch watch (counts, limit);
                action();
            }

            (counts.large > 0 ? low : high) = limit;
        }

        return high;
    }

    std::size_t largestBlockToCopy (const juce::EdgeTable& table)
    {
        return largestBlock ([&] { const juce::EdgeTable copy (table); });
    }

    // A copy moved as the renderer moves it to the glyph's place, with a clip
    // rectangle's hole down its middle column: it cuts a run in two in most rows.
    std::size_t largestBlockToCopyAndCut (const juce::EdgeTable& table)
    {
        return largestBlock ([&]
        {
            juce::EdgeTable copy (table);
            copy.translate (20.3f, 7);
            const auto bounds = copy.getMaximumBounds();
            copy.excludeRectangle ({ bounds.getCentreX(), bounds.getY(), 1, bounds.getHeight() });
        });
    }
}

TEST (FontMemory, AGlyphsTableIsNarrowAndACutThroughItsRowsDoesNotWidenIt)
{
    const auto text = juce::String::fromUTF8 ("Wmg@8Q&⋯");
    int tightTablesWidened = 0;

    for (const auto height : { 14.5f, 40.0f, 100.0f })
    {
        for (const auto style : { 0, 1, 2, 3 })
        {
            const auto face = ui::fontOfHeight (height, (style & 1) != 0, (style & 2) != 0).getTypefacePtr();
            const auto transform = juce::AffineTransform::scale (height);
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (text, glyphs, offsets);

            for (const auto glyph : glyphs)
            {
                SCOPED_TRACE (juce::String (height) + " style " + juce::String (style) + " glyph " + juce::String (glyph));
                const std::unique_ptr<juce::EdgeTable> ours (face->getEdgeTableForGlyph (glyph, transform, height));
                const std::unique_ptr<juce::EdgeTable> jucesOwn (face->juce::Typeface::getEdgeTableForGlyph (glyph, transform, height));
                ASSERT_NE (ours, nullptr);
                ASSERT_NE (jucesOwn, nullptr);

                // JUCE's table made as narrow as its fullest row: the smallest it can copy.
                auto tightest = *jucesOwn;
                tightest.optimiseTable();

                // A copy holds the table's rows and two more; each row of ours
                // may be a few edges (two ints each) wider than the fullest: the
                // room for a clip's cut and what the count of edges overshoots,
                // which is most on a small glyph's dots, whose table is small anyway.
                const auto copy = largestBlockToCopy (*ours);
                const auto rows = (std::size_t) ours->getMaximumBounds().getHeight() + 2;

                if (height >= 40.0f)
                {
                    EXPECT_LE (copy, largestBlockToCopy (tightest) + rows * 8 * 2 * sizeof (int));
                }

                EXPECT_EQ (largestBlockToCopyAndCut (*ours), copy);

                if (largestBlockToCopyAndCut (tightest) > largestBlockToCopy (tightest))
                    ++tightTablesWidened;
            }
        }
    }

    // The cut is one that makes JUCE widen a table with no room in its rows.
    EXPECT_GT (tightTablesWidened, 0);
}
