/*
 * Tests the chords editor's history ticker by painting it into images and checking pixels, hit
 * areas, arrow areas and scroll values. A Ticker fixture owns a processor from makeProcessor and a
 * HistoryTicker built on it, records each index passed to onPick, and offers helpers to fill the
 * history, paint, find a group's hit area and click. The tests paint before reading hitAreas,
 * maxScroll or the arrow areas, and one test shows that a paint also clamps scroll. Brightness is
 * judged by the green channel of the painted pixels.
 */
#include "ViewTestSupport.h"
#include "editor/TextMeasure.h"
#include "ui/Fonts.h"
#include "ui/Rendering.h"

#include <gtest/gtest.h>

using namespace testing_views;

namespace
{
    // The ticker at the main window's size.
    constexpr int tickerWidth = 940, tickerHeight = 46;
    // Opaque grey with each channel 0x40, so lit text reads above background.getGreen() and the
    // groove reads below it.
    const juce::Colour background (0xff404040);

    // Predicts the width of a chord name, using fontOfHeight at height 16 with its flag set, so
    // hit-area widths can be checked exactly.
    float nameWidth (const juce::String& name)
    {
        return measureTextWidth (ui::fontOfHeight (16.0f, true), name);
    }

    struct Ticker
    {
        Ticker()
        {
            ticker.setBounds (0, 0, tickerWidth, tickerHeight);
            // Picks are appended in order, so tests can compare the whole sequence, duplicates
            // included.
            ticker.onPick = [this] (int index) { picks.push_back (index); };
        }

        // Rolls of four chords, enough to scroll through several strips' worth.
        void fillHistory (int rolls)
        {
            for (int i = 0; i < rolls; ++i)
                pushRoll (*processor, { chord ("C"), chord ("A", 1), chord ("F"), chord ("G", 0, 1) });
        }

        // Paints over the grey background, so untouched pixels equal it exactly.
        juce::Image paint()   { return paintOf (ticker, background); }

        // Returns an empty rectangle when the index has no hit area, for example when that roll is
        // scrolled out of view.
        juce::Rectangle<float> areaOf (int index) const
        {
            for (const auto& hit : ticker.hitAreas)
                if (hit.index == index)
                    return hit.area;

            return {};
        }

        // Down and up at the same point with no drag in between, which the ticker treats as a
        // click rather than a scroll.
        void click (juce::Point<float> at)
        {
            ticker.mouseDown (mouseAt (ticker, at));
            ticker.mouseUp (mouseAt (ticker, at));
        }

        // Declared before ticker so the processor exists when the ticker is built on it, and
        // outlives it on destruction.
        std::unique_ptr<ChordsProcessor> processor = makeProcessor();
        ChordsEditor::HistoryTicker ticker { *processor };
        std::vector<int> picks;
    };

    // Only columns are clipped to the image; callers keep the rows inside it.
    int brightestGreen (const juce::Image& image, juce::Rectangle<int> area)
    {
        auto brightest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = juce::jmax (0, area.getX()); x < juce::jmin (image.getWidth(), area.getRight()); ++x)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getGreen());

        return brightest;
    }
}

TEST (HistoryTicker, AnEmptyHistoryShowsItsInvitationAndNothingElse)
{
    Ticker ticker;
    ASSERT_TRUE (ticker.processor->history.empty());

    const auto image = ticker.paint();

    // Text brighter than the background by more than 40 green levels shows that the invitation is
    // drawn at the left.
    EXPECT_GT (brightestGreen (image, { 0, 0, 200, tickerHeight }), background.getGreen() + 40) << "the text at the left";
    // Exactly the background from x = 400 to the right edge: nothing else is drawn.
    EXPECT_EQ (brightestGreen (image, { 400, 0, tickerWidth - 400, tickerHeight }), background.getGreen());
    EXPECT_TRUE (ticker.ticker.hitAreas.empty());
    EXPECT_TRUE (ticker.ticker.leftArrowArea.isEmpty() && ticker.ticker.rightArrowArea.isEmpty());
}

TEST (HistoryTicker, TheNewestRollSitsAtTheRightEdgeWithoutSeparatorOrArrows)
{
    Ticker ticker;
    pushRoll (*ticker.processor, { chord ("Bb", 1, 1), chord ("Eb") });
    const auto image = ticker.paint();

    // Two names plus a 10 px gap between chords of the same roll.
    const auto width = nameWidth ("Bbm7") + 10.0f + nameWidth ("Eb");
    ASSERT_EQ (ticker.ticker.hitAreas.size(), 1u);
    EXPECT_EQ (ticker.ticker.hitAreas[0].index, 0);
    // The hit area is the text widened by 8 px on each side, so it overhangs the right edge. If
    // width were 100, the area would run from 832 to 948.
    EXPECT_EQ (ticker.ticker.hitAreas[0].area, juce::Rectangle<float> (tickerWidth - width - 8.0f, 0.0f, width + 16.0f, tickerHeight));
    EXPECT_EQ (ticker.ticker.maxScroll, 0.0f);
    EXPECT_TRUE (ticker.ticker.leftArrowArea.isEmpty() && ticker.ticker.rightArrowArea.isEmpty());

    // Full alpha: the name colour itself shows on the brightest pixels.
    EXPECT_NEAR (brightestGreen (image, { tickerWidth - 40, 0, 40, tickerHeight }), 0xcc, 3);
    // Everything left of the text, less 2 px, stays background: no separator and no arrow.
    EXPECT_EQ (brightestGreen (image, { 0, 0, tickerWidth - juce::roundToInt (width) - 2, tickerHeight }), background.getGreen());
}

TEST (HistoryTicker, OlderRollsFadeAndAHoveredOneLightsUp)
{
    Ticker ticker;

    for (int i = 0; i < 7; ++i)
        pushRoll (*ticker.processor, { chord ("E") });

    struct Case { int index; float alpha; };
    // From 0.7225 the expected alphas fall by 0.1275 per step and stop at 0.255, so indices 5 and
    // 6 match. For index 2 the expected green is 204 × 0.595 ≈ 121.
    const Case cases[] = { { 0, 1.0f }, { 1, 0.7225f }, { 2, 0.595f }, { 3, 0.4675f }, { 4, 0.34f }, { 5, 0.255f }, { 6, 0.255f } };

    // -1 hovers nothing; 3 checks that the hovered roll is painted at full alpha and the others
    // keep their fade.
    for (const auto hovered : { -1, 3 })
    {
        ticker.ticker.hovered = hovered;
        const auto image = paintOf (ticker.ticker);

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("index " + juce::String (c.index) + ", hovered " + juce::String (hovered));
            const auto alpha = c.index == hovered ? 1.0f : c.alpha;
            // Dropping the 8 px margins leaves only the columns that hold text.
            const auto text = ticker.areaOf (c.index).reduced (8.0f, 0.0f).getSmallestIntegerContainer();
            EXPECT_NEAR (brightestGreen (image, text), 0xcc * alpha, 3.0);
        }
    }
}

TEST (HistoryTicker, AGrooveSeparatesEachRollFromTheNewerOne)
{
    Ticker ticker;
    ticker.fillHistory (3);
    const auto image = ticker.paint();

    for (const auto index : { 1, 2 })
    {
        SCOPED_TRACE (index);
        // The groove is expected 12 px past the end of the older roll's text, in the gap before
        // the newer roll to its right.
        const auto grooveX = (int) (ticker.areaOf (index).getRight() - 8.0f + 12.0f);
        const auto darkest = [&] (int y)
        {
            auto darkestGreen = 255;
            for (int x = grooveX - 1; x <= grooveX + 1; ++x)
                darkestGreen = juce::jmin (darkestGreen, (int) image.getPixelAt (x, y).getGreen());
            return darkestGreen;
        };

        EXPECT_LT (darkest (tickerHeight / 2), background.getGreen() - 15);
        // Measured at y = 1, which lies inside the 3 px the groove leaves free.
        EXPECT_EQ (darkest (1), background.getGreen()) << "the groove stops 3 px short of the edges";
        // A brighter pixel within the 3 columns beside the dark line at mid-height.
        EXPECT_GT (brightestGreen (image, { grooveX, tickerHeight / 2, 3, 1 }), background.getGreen());
    }
}

TEST (HistoryTicker, ArrowsShowOnlyWhileThereIsMoreToScroll)
{
    // Arrow keys are 18 × 28 at each edge, starting at y = 9, so (9, 23) and (tickerWidth - 9, 23)
    // are their centres.
    const juce::Rectangle<float> left (0.0f, 9.0f, 18.0f, 28.0f), right (tickerWidth - 18.0f, 9.0f, 18.0f, 28.0f);

    Ticker ticker;
    ticker.fillHistory (1);
    ticker.paint();
    EXPECT_TRUE (ticker.ticker.leftArrowArea.isEmpty() && ticker.ticker.rightArrowArea.isEmpty()) << "one short roll";

    ticker.fillHistory (30);
    ticker.paint();
    const auto maxScroll = ticker.ticker.maxScroll;
    // With 31 rolls the range spans more than two strip widths, so 500 lies well inside it.
    ASSERT_GT (maxScroll, 2.0f * tickerWidth);

    struct Case { float scroll; bool left, right; };
    // At scroll 0 the newest roll is at the right, so only the left arrow, toward older rolls,
    // shows; at maxScroll only the right one does.
    const Case cases[] = { { 0.0f, true, false }, { 500.0f, true, true }, { maxScroll, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scroll);
        ticker.ticker.scroll = c.scroll;
        const auto image = ticker.paint();
        EXPECT_EQ (ticker.ticker.leftArrowArea, c.left ? left : juce::Rectangle<float>());
        EXPECT_EQ (ticker.ticker.rightArrowArea, c.right ? right : juce::Rectangle<float>());

        // The chevron in key-cap text grey at the centre of each key shown.
        if (c.left)
        {
            EXPECT_GT (testing_ui::greyLevel (image.getPixelAt (9, 23)), 0x90);
        }

        if (c.right)
        {
            EXPECT_GT (testing_ui::greyLevel (image.getPixelAt (tickerWidth - 9, 23)), 0x90);
        }
    }

    // Scroll set past the range directly, bypassing every input handler.
    ticker.ticker.scroll = maxScroll + 1000.0f;
    ticker.paint();
    EXPECT_EQ (ticker.ticker.scroll, maxScroll) << "a paint clamps the scroll";
}

TEST (HistoryTicker, HoverFollowsTheMouseWithAPointingHandOverWhatCanBeClicked)
{
    Ticker ticker;
    ticker.fillHistory (30);
    ticker.paint();

    struct Case { const char* name; juce::Point<float> at; int hovered; bool hand; };
    const auto middleOf = [&] (int index) { return ticker.areaOf (index).getCentre(); };
    // The order matters: each case moves from a different hover state, covering changes into and
    // out of the arrows and the gaps.
    const Case cases[] = {
        { "newest", middleOf (0), 0, true },
        { "older", middleOf (2), 2, true },
        { "near a group's text", ticker.areaOf (1).getTopLeft() + juce::Point<float> (1.0f, 20.0f), 1, true },
        { "left arrow", { 9.0f, 23.0f }, -1, true },
        { "older again", middleOf (1), 1, true },
        { "in the gap between two groups", { ticker.areaOf (1).getRight() + 4.0f, 23.0f }, -1, false },
        { "newest again", middleOf (0), 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ticker.ticker.mouseMove (mouseAt (ticker.ticker, c.at));
        EXPECT_EQ (ticker.ticker.hovered, c.hovered);
        EXPECT_EQ (ticker.ticker.getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.hand);
    }

    // Leaving the component clears the hover wherever the exit point lies.
    ticker.ticker.mouseExit (mouseAt (ticker.ticker, { -5.0f, 3.0f }));
    EXPECT_EQ (ticker.ticker.hovered, -1);

}

TEST (HistoryTicker, AClickPicksTheGroupsHistoryIndex)
{
    Ticker ticker;
    ticker.fillHistory (30);
    ticker.paint();

    const auto group1 = ticker.areaOf (1);
    ticker.click (group1.getCentre());
    // A click in the 8 px margin still picks, since the whole hit area counts.
    ticker.click (group1.getTopLeft() + juce::Point<float> (2.0f, 10.0f));   // in the margin beside the text

    // Scrolled back to older rolls, a click picks by index, not by place in the strip.
    ticker.ticker.scroll = 1500.0f;
    ticker.paint();
    const auto firstShown = ticker.ticker.hitAreas.front().index;
    // More than five rolls lie to the right, so a group's index differs clearly from its place in
    // the strip.
    ASSERT_GT (firstShown, 5);
    ticker.click (ticker.areaOf (firstShown + 1).getCentre());

    EXPECT_EQ (ticker.picks, (std::vector<int> { 1, 1, firstShown + 1 }));

    // A press on the right arrow moves back toward the newest roll instead.
    ticker.click ({ tickerWidth - 9.0f, 23.0f });
    EXPECT_EQ (ticker.picks.size(), 3u);
    // One arrow press moves by 0.8 × 940 = 752 px, from 1500 to 748.
    EXPECT_EQ (ticker.ticker.scroll, 1500.0f - 0.8f * tickerWidth);
}

TEST (HistoryTicker, ADragScrollsInsteadOfPicking)
{
    Ticker ticker;
    ticker.fillHistory (30);
    ticker.paint();
    const auto maxScroll = ticker.ticker.maxScroll;
    const auto& t = ticker.ticker;

    struct Case { float dragTo; float scroll; };
    // Scroll follows the distance from the press, not from the last drag: 600 gives 100 and 450
    // gives -50, clamped to 0. The third case clamps to maxScroll, and 520 then gives 20 again.
    const Case cases[] = { { 600.0f, 100.0f }, { 450.0f, 0.0f }, { 500.0f + maxScroll + 50.0f, maxScroll }, { 520.0f, 20.0f } };

    const juce::Point<float> down (500.0f, 23.0f);
    ticker.ticker.mouseDown (mouseAt (ticker.ticker, down));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dragTo);
        ticker.ticker.mouseDrag (mouseAt (ticker.ticker, { c.dragTo, 23.0f }, true, down));
        EXPECT_EQ (t.scroll, c.scroll);
    }

    ticker.ticker.mouseUp (mouseAt (ticker.ticker, { 520.0f, 23.0f }, true, down));
    EXPECT_TRUE (ticker.picks.empty());
    EXPECT_EQ (t.scroll, 20.0f);

    // A second drag starts from where the first left the row.
    ticker.ticker.mouseDown (mouseAt (ticker.ticker, down));
    ticker.ticker.mouseDrag (mouseAt (ticker.ticker, { 530.0f, 23.0f }, true, down));
    // The second drag adds its 30 px to the 20 left by the first drag.
    EXPECT_EQ (t.scroll, 50.0f);
}

TEST (HistoryTicker, TheWheelAndTheArrowKeysScrollWithinTheRange)
{
    Ticker ticker;
    ticker.fillHistory (30);
    ticker.paint();
    const auto maxScroll = ticker.ticker.maxScroll;

    struct Case { const char* name; std::function<void()> act; float scroll; };
    const auto turn = [&] (float deltaX, float deltaY)
    {
        // Each wheel unit is worth 220 px with the sign reversed, and deltaX counts like deltaY:
        // -0.5 adds 110, -0.25 sideways adds 55, +0.25 takes 55 away, and +3.0 clamps at 0.
        return [&ticker, deltaX, deltaY] { ticker.ticker.mouseWheelMove (mouseAt (ticker.ticker, { 400.0f, 23.0f }), wheel (deltaX, deltaY)); };
    };
    // Paints before clicking so the arrow areas match the current scroll; at maxScroll the left
    // arrow is gone and the click changes nothing.
    const auto press = [&] (float x) { return [&ticker, x] { ticker.paint(); ticker.click ({ x, 23.0f }); }; };

    const Case cases[] = {
        { "toward the player: older rolls", turn (0.0f, -0.5f), 110.0f },
        { "sideways counts too", turn (-0.25f, 0.0f), 165.0f },
        { "away from the player: newer rolls", turn (0.0f, 0.25f), 110.0f },
        { "stops at the newest", turn (0.0f, 3.0f), 0.0f },
        { "left arrow: 80 % of the strip", press (9.0f), 752.0f },
        { "right arrow", press (tickerWidth - 9.0f), 0.0f },
        { "stops at the oldest", turn (0.0f, -1000.0f), maxScroll },
        { "left arrow hidden at the oldest", press (9.0f), maxScroll },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.act();
        EXPECT_FLOAT_EQ (ticker.ticker.scroll, c.scroll);
    }
}

TEST (HistoryTicker, TheScrollComesBackIntoRangeWhenTheHistoryShrinks)
{
    Ticker ticker;
    ticker.fillHistory (10);

    // A roll while playing waits for the switch; stopping takes it back and
    // removes its history entry.
    ticker.processor->playing = true;
    // The roll adds an eleventh history entry and raises maxScroll, and the scroll is then parked
    // at that larger maximum.
    ticker.processor->roll();
    ticker.paint();
    const auto longer = ticker.ticker.maxScroll;
    ticker.ticker.scroll = longer;

    ticker.processor->cancelPendingRoll();
    ASSERT_EQ (ticker.processor->history.size(), 10u);
    // The next paint pulls scroll down to the shorter range's maximum.
    ticker.paint();

    EXPECT_LT (ticker.ticker.maxScroll, longer);
    EXPECT_EQ (ticker.ticker.scroll, ticker.ticker.maxScroll);
}
