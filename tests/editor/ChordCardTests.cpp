/*
 * Tests the chord card of the editor: which callback a mouse release fires depending on where it
 * lands, and how big the pin and reveal areas are. It also checks what paint shows for the pinned,
 * current, pending-swap, hidden and progress states. Card wraps a ChordCard whose callbacks append
 * their names to called, so a test reads back which fired. Images come from paintOf, and are
 * judged by sampling single pixels with colour tests.
 */
#include "ViewTestSupport.h"
#include "ui/Rendering.h"

#include <gtest/gtest.h>

using namespace testing_views;

namespace
{
    // A card of the main window with eight chords: 110 × 232.
    constexpr int cardWidth = 110, cardHeight = 232;

    // Each callback appends a word and a space. click clears the record first and trims the end,
    // so one call reads as "pin" and none as an empty string.
    struct Card
    {
        Card()
        {
            card.setBounds (0, 0, cardWidth, cardHeight);
            card.name = "Dm7";
            card.onClick = [this] { called += "click "; };
            card.onPin = [this] { called += "pin "; };
            card.onReveal = [this] { called += "reveal "; };
        }

        // Presses and releases at a point, or releases at `at` after a drag from `from`.
        juce::String click (juce::Point<float> at, std::optional<juce::Point<float>> from = {})
        {
            called.clear();
            // Only mouseUp is sent, so the outcome rests on the release point and on whether a
            // press point marks the event as dragged.
            card.mouseUp (mouseAt (card, at, from.has_value(), from));
            return called.trimEnd();
        }

        ChordsEditor::ChordCard card;
        juce::String called;
    };

    // pinCentre is the middle of the 26 × 26 pin area that starts 30 px from the right and 4 px
    // down: 110 − 30 + 13 = 93 = 110 − 17, and 4 + 13 = 17.
    const juce::Point<float> pinCentre { cardWidth - 17.0f, 17.0f }, centre { cardWidth / 2.0f, cardHeight / 2.0f };
}

TEST (ChordCard, AReleaseCallsAtMostOneCallbackByWhereItLands)
{
    struct Case
    {
        const char* name;
        bool clickable, earHidden;
        juce::Point<float> at;
        bool dragged;
        const char* expected;
    };

    // The pin area wins over revealing and clicking. A hidden card reveals inside the reveal area
    // even when not clickable. A drag, or a release outside the card, calls nothing. Areas include
    // their left and top edges but not their right and bottom ones, so x = 106 and y = 30 fall
    // outside the pin.
    const Case cases[] = {
        { "pin, not clickable", false, false, pinCentre, false, "pin" },
        { "pin, hidden and clickable", true, true, pinCentre, false, "pin" },
        { "pin area's left and top edges", true, false, { cardWidth - 30.0f, 4.0f }, false, "pin" },
        { "right of the pin area", true, false, { cardWidth - 4.0f, 17.0f }, false, "click" },
        { "below the pin area", true, false, { cardWidth - 17.0f, 30.0f }, false, "click" },
        { "below the pin area, not clickable", false, false, { cardWidth - 17.0f, 30.0f }, false, "" },
        { "name, clickable", true, false, centre, false, "click" },
        { "name, not clickable", false, false, centre, false, "" },
        { "hidden name, clickable", true, true, centre, false, "reveal" },
        { "hidden name, not clickable", false, true, centre, false, "reveal" },
        { "hidden card off the reveal area", true, true, { centre.x, 200.0f }, false, "click" },
        { "hidden card off the reveal area, not clickable", false, true, { centre.x, 200.0f }, false, "" },
        { "after a drag, on the pin", true, false, pinCentre, true, "" },
        { "after a drag, on the name", true, false, centre, true, "" },
        { "released right of the card", true, false, { (float) cardWidth, 17.0f }, false, "" },
        { "released below the card", true, false, { centre.x, (float) cardHeight }, false, "" },
        { "released left of the card", true, false, { -1.0f, 100.0f }, false, "" },
    };

    Card card;

    // One card is reused across cases, so each case sets both flags; the name and callbacks stay
    // as the constructor set them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        card.card.clickable = c.clickable;
        card.card.earHidden = c.earHidden;
        const auto from = c.dragged ? std::optional<juce::Point<float>> (juce::Point<float> (10.0f, 10.0f)) : std::nullopt;
        EXPECT_EQ (card.click (c.at, from), juce::String (c.expected));
    }
}

TEST (ChordCard, AnEmptyCallbackIsSkippedAndNothingElseRuns)
{
    Card card;
    card.card.clickable = true;
    card.card.earHidden = true;
    card.card.onPin = nullptr;
    card.card.onReveal = nullptr;

    // A null callback is not replaced by onClick: the pin and reveal areas stay silent even though
    // the card is clickable.
    EXPECT_EQ (card.click (pinCentre), "");
    EXPECT_EQ (card.click (centre), "");
    EXPECT_EQ (card.click ({ centre.x, 200.0f }), "click");
}

TEST (ChordCard, TheRevealAreaScalesWithTheFontButNeverDropsBelow64By44)
{
    struct Case { int width, height; float fontSize; juce::Rectangle<float> expected; };
    // Width is 3.2 × font and is capped by a 12 px margin on each side (110 − 24 = 86); height is
    // 1.6 × font. The area is then raised to at least 64 × 44 and centred. Font 10 gives 32 × 16,
    // so the area is 64 × 44 at ((300 − 64)/2, (232 − 44)/2) = (118, 94). The 60 × 50 card shows
    // that the minimum overrides the margins, even to a negative x.
    const Case cases[] = {
        { 110, 232, 40.0f, { 12.0f, 84.0f, 86.0f, 64.0f } },    // width held by the margins
        { 300, 232, 40.0f, { 86.0f, 84.0f, 128.0f, 64.0f } },   // 3.2 and 1.6 times the font
        { 60, 50, 40.0f, { -2.0f, 3.0f, 64.0f, 44.0f } },       // wider and taller than the margins allow
        { 300, 232, 10.0f, { 118.0f, 94.0f, 64.0f, 44.0f } },
    };

    ChordsEditor::ChordCard card;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected.toString());
        card.setSize (c.width, c.height);
        card.fontSize = c.fontSize;
        EXPECT_EQ (card.getRevealArea(), c.expected);
        // In every case the pin area ignores the font: 26 × 26, 30 px in from the right edge and 4
        // px down.
        EXPECT_EQ (card.getPinArea(), juce::Rectangle<float> ((float) c.width - 30.0f, 4.0f, 26.0f, 26.0f));
    }
}

TEST (ChordCard, ShowsThePinTheHighlightAndTheProgress)
{
    Card card;
    const auto plain = paintOf (card.card);

    card.card.pinned = true;
    const auto pinned = paintOf (card.card);
    // Amber marks a pinned slot. When unpinned, a point 6 px left of the centre is brighter than
    // the centre, so the grey ring is hollow.
    EXPECT_TRUE (isAmber (pinned.getPixelAt (cardWidth - 17, 17)));
    EXPECT_FALSE (isAmber (plain.getPixelAt (cardWidth - 17, 17)));
    EXPECT_GT (plain.getPixelAt (cardWidth - 23, 17).getBrightness(), plain.getPixelAt (cardWidth - 17, 17).getBrightness())
        << "an unpinned slot shows a grey ring";
    card.card.pinned = false;

    // The ring inside the outline: violet while sounding, cyan while the card waits to swap in.
    const auto ring = [&] { return paintOf (card.card).getPixelAt (1, cardHeight / 2); };
    EXPECT_FALSE (isViolet (ring()) || isCyan (ring()));
    card.card.current = true;
    EXPECT_TRUE (isViolet (ring()));
    card.card.pendingSwap = true;
    EXPECT_TRUE (isCyan (ring()));
    card.card.current = false;
    EXPECT_TRUE (isCyan (ring()));

    // The bar runs 8 px in from each side, 7 px above the bottom.
    struct Case { bool current; float progress; bool atQuarter, atThreeQuarters; };
    // Progress values past 1 fill the bar and 0 lights nothing; a card that is not current shows
    // no bar. lit samples x = 8 + fraction × 94 and needs a bright violet, blue above 200.
    const Case cases[] = {
        { true, 0.5f, true, false },
        { true, 1.0f, true, true },
        { true, 2.5f, true, true },
        { true, 0.0f, false, false },
        { false, 0.5f, false, false },
    };

    card.card.pendingSwap = false;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.progress) + (c.current ? " current" : ""));
        card.card.current = c.current;
        card.card.progress = c.progress;
        const auto image = paintOf (card.card);
        const auto lit = [&] (float fraction)
        {
            const auto pixel = image.getPixelAt (8 + juce::roundToInt (fraction * (cardWidth - 16)), cardHeight - 6);
            return isViolet (pixel) && pixel.getBlue() > 200;
        };
        EXPECT_EQ (lit (0.25f), c.atQuarter);
        // 0.98 checks that the bar reaches almost its right end; at progress 0.5 the quarter point
        // is lit but not the three-quarter point.
        EXPECT_EQ (lit (0.75f) && lit (0.98f), c.atThreeQuarters);
    }
}

TEST (ChordCard, AHiddenNameShowsTheEyeWhateverTheName)
{
    Card card;
    const auto named = paintOf (card.card);

    card.card.earHidden = true;
    const auto eye = paintOf (card.card);
    card.card.name = "F#m7b5";
    // Once hidden, the image is the same for any name, so nothing of the name shows through.
    EXPECT_TRUE (testing_ui::sameImages (eye, paintOf (card.card)));
    EXPECT_FALSE (testing_ui::sameImages (eye, named));

    // The pupil sits at the centre in muted violet.
    EXPECT_TRUE (isViolet (eye.getPixelAt (cardWidth / 2, cardHeight / 2)));

    // With an empty name shown, the centre is not violet, so the violet in the hidden image comes
    // from the eye.
    card.card.name = {};
    card.card.earHidden = false;
    const auto empty = paintOf (card.card);
    EXPECT_FALSE (isViolet (empty.getPixelAt (cardWidth / 2, cardHeight / 2)));
}

TEST (ChordCard, AStepOfTheProgressBarRepaintsItsStripAsAWholePaintDrawsIt)
{
    // The strip is filled black and repainted at progress 0.6 with the clip limited to it, as a
    // step of the bar would be. The result must equal a fresh full paint at 0.6, so everything the
    // step changes lies inside the strip. The cases add a glow, a pending swap, a hidden name and
    // an extreme card size.
    struct Case { const char* name; bool pendingSwap, earHidden, pinned; int width, height; };
    const Case cases[] = {
        { "glowing name", false, false, true, cardWidth, cardHeight },
        { "pending swap", true, false, false, cardWidth, cardHeight },
        { "hidden name", false, true, false, cardWidth, cardHeight },
        { "one card on the widest window, shortest", false, false, false, 4060, 96 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Card card;
        card.card.setSize (c.width, c.height);
        card.card.current = true;
        card.card.pendingSwap = c.pendingSwap;
        card.card.earHidden = c.earHidden;
        card.card.pinned = c.pinned;
        // The font follows the card height: 0.42 × 232 ≈ 97.4, and 0.42 × 96 = 40.32 for the
        // widest card.
        card.card.fontSize = 0.42f * (float) c.height;
        card.card.progress = 0.3f;
        auto stepped = paintOf (card.card);

        // The next step painted over the last one within the strip alone.
        card.card.progress = 0.6f;
        const auto strip = card.card.getProgressBarArea();
        {
            juce::Graphics g (stepped);
            g.reduceClipRegion (strip);
            g.fillAll (juce::Colour (0xff000000));
            card.card.paintEntireComponent (g, false);
        }

        EXPECT_TRUE (testing_ui::sameImages (stepped, paintOf (card.card)));
        // Across all cases the strip starts no higher than 16 px above the card's bottom edge.
        EXPECT_GE (strip.getY(), c.height - 16);
    }
}
