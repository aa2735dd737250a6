/*
 * Exercises ui::SegmentedSelector through a Selector subclass that gives each key 20 pixels,
 * records every value passed to onChange, clicks at a given x and reads which keys are lit by
 * sampling the painted image. Each case builds a fresh selector and drives it with
 * setSelectedIndex, setSelectedMask, setMultiSelect or clicks. It then compares the recorded
 * reports and the lit keys against what it expects. The lights fade over frames, so settle() steps
 * them to rest before a paint is read, except where a test checks the picture mid-fade.
 */
#include "ComponentTesting.h"
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Palette.h>
#include <ui/SegmentedSelector.h>

using testing_ui::greyLevel;
using testing_ui::mouseAt;
using testing_ui::paintOf;

namespace
{
    const juce::StringArray eightKeys { "1", "2", "3", "4", "5", "6", "7", "8" };

    // 160 × 30: keys 20 wide, the i-th from x = 20 i.
    struct Selector : ui::SegmentedSelector
    {
        // The width follows the label count, so the eight default labels give 160 pixels and three
        // labels give 60, keeping every key 20 wide.
        explicit Selector (juce::Colour accentColour = ui::palette::text, const juce::StringArray& keyLabels = eightKeys)
            : ui::SegmentedSelector (keyLabels, accentColour)
        {
            setBounds (0, 0, 20 * keyLabels.size(), 30);
            // Every reported value is kept in order, so an empty vector means nothing was reported
            // and a single entry means exactly one report.
            onChange = [this] (int value) { changes.push_back (value); };
        }

        // Clicks at half the 30-pixel height, so only x decides the key.
        void clickAt (float x)   { mouseDown (mouseAt (*this, { x, 15.0f })); }

        // Returns how many times stepLights was called, capped at 100 so lights that never settle
        // cannot hang the test; 9 true results followed by a false give 10.
        int settle()
        {
            int frames = 1;
            while (stepLights() && frames < 100)
                ++frames;
            return frames;
        }

        // Which keys are lit, read from the paint: a lit key's face is light,
        // an unlit one dark (probed left of the label).
        std::vector<bool> litKeys()
        {
            const auto image = paintOf (*this);
            std::vector<bool> lit;
            // Samples five pixels in from each key's left edge at mid-height, left of the label,
            // and counts a grey level above 128 as lit.
            for (int i = 0; i < getWidth() / 20; ++i)
                lit.push_back (greyLevel (image.getPixelAt (20 * i + 5, 15)) > 128);
            return lit;
        }

        std::vector<int> changes;
    };

    // key must be below count, since the index is not checked.
    std::vector<bool> onlyKey (int key, int count = 8)
    {
        std::vector<bool> lit ((size_t) count, false);
        lit[(size_t) key] = true;
        return lit;
    }
}

TEST (SegmentedSelector, ClickPicksTheKeyUnderItAndReportsOnlyChanges)
{
    // Keys are 20 wide: the quotient is truncated, so a boundary belongs to the
    // key on its right, and anything beyond an end to the end key.
    struct Case { float x; int key; bool reported; };
    // Each x is divided by 20 and truncated, then clamped: 59.5 gives key 2, 400 clamps to 7, and
    // -30 clamps to 0, which is already selected and so reports nothing.
    const Case cases[] = {
        { 0.0f, 0, false },
        { 19.9f, 0, false },
        { 20.0f, 1, true },
        { 59.5f, 2, true },
        { 159.9f, 7, true },
        { 160.0f, 7, true },
        { 400.0f, 7, true },
        { -30.0f, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        Selector selector;
        // Starting on key 0 makes clicks on key 0 report nothing, which lets the cases check that
        // only changes are reported.
        selector.setSelectedIndex (0);
        selector.clickAt (c.x);

        EXPECT_EQ (selector.changes, c.reported ? std::vector<int> { c.key } : std::vector<int> {});
        selector.settle();
        EXPECT_EQ (selector.litKeys(), onlyKey (c.key));
    }
}

TEST (SegmentedSelector, IgnoresClicksWhileItOrAParentIsDisabled)
{
    juce::Component parent;
    Selector selector;
    parent.addAndMakeVisible (selector);
    selector.setSelectedIndex (0);

    // At x = 50 the click lands on key 2, whether the selector itself or its parent is the
    // disabled one.
    selector.setEnabled (false);
    selector.clickAt (50.0f);
    selector.setEnabled (true);
    parent.setEnabled (false);
    selector.clickAt (50.0f);
    EXPECT_TRUE (selector.changes.empty());

    parent.setEnabled (true);
    selector.clickAt (50.0f);
    // Once both are enabled, the same click reports key 2.
    EXPECT_EQ (selector.changes, std::vector<int> { 2 });
}

TEST (SegmentedSelector, MultiSelectFlipsKeysButNeverClearsTheLastOne)
{
    Selector selector (ui::palette::text, { "2", "3", "4" });
    selector.setMultiSelect();
    // Mask 3 lights keys 0 and 1.
    selector.setSelectedMask (3);

    selector.clickAt (30.0f); // key 1 off
    selector.clickAt (10.0f); // key 0 is the last one lit: ignored
    selector.clickAt (50.0f); // key 2 on
    // In multi-select the report is the new mask: clearing key 1 leaves 1, and setting key 2 gives
    // 1 | 4 = 5.
    EXPECT_EQ (selector.changes, (std::vector<int> { 1, 5 }));

    selector.settle();
    EXPECT_EQ (selector.litKeys(), (std::vector<bool> { true, false, true }));
}

TEST (SegmentedSelector, SettersClampAndNeverReport)
{
    struct Case { int index; int key; };
    // An index of 12 clamps to the last key, 7, and -1 clamps to 0.
    const Case cases[] = { { 12, 7 }, { -1, 0 }, { 3, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        Selector selector;
        selector.setSelectedIndex (c.index);
        EXPECT_EQ (selector.litKeys(), onlyKey (c.key));

        // Clicks the middle of the clamped key, so no report shows that the setter really selected
        // it.
        selector.clickAt (20.0f * (float) c.key + 10.0f);
        EXPECT_TRUE (selector.changes.empty()) << "the clamped key is the selected one";
    }

    Selector multi;
    multi.setMultiSelect();
    // Neither setting an empty mask nor a new one reports a change.
    multi.setSelectedMask (0);
    multi.setSelectedMask (6);
    EXPECT_TRUE (multi.changes.empty());
}

TEST (SegmentedSelector, FirstSetterCallShowsTheChoiceAtOnceLaterOnesFade)
{
    Selector selector;

    // Unchanged, yet the first call settles the lights.
    selector.setSelectedIndex (0);
    // The second, identical call must not restart anything.
    selector.setSelectedIndex (0);

    selector.setSelectedIndex (2);
    // The first call showed key 0 at once; the move to key 2 has not begun to show.
    EXPECT_EQ (selector.litKeys(), onlyKey (0)) << "a later change fades in over frames";
    EXPECT_EQ (selector.settle(), 10);
    EXPECT_EQ (selector.litKeys(), onlyKey (2));

    Selector multi;
    multi.setMultiSelect();
    multi.setSelectedMask (6);
    // The first mask setter call also shows its keys at once, with mask 6 lighting keys 1 and 2.
    EXPECT_EQ (multi.litKeys(), (std::vector<bool> { false, true, true, false, false, false, false, false }));
}

TEST (SegmentedSelector, ClickBeforeAnySetterFadesFromTheFirstKey)
{
    Selector selector;
    // x = 70 falls on key 3, which is reported at once while the lights start from key 0.
    selector.clickAt (70.0f);
    EXPECT_EQ (selector.changes, std::vector<int> { 3 });
    EXPECT_EQ (selector.litKeys(), onlyKey (0));
    EXPECT_EQ (selector.settle(), 10);
    EXPECT_EQ (selector.litKeys(), onlyKey (3));
}

TEST (SegmentedSelector, KeysSitThreePixelsInsideTheirShareOfTheWidth)
{
    // 90 wide with three keys: keys 24 wide at x = 3, 33 and 63, all lit in violet.
    Selector selector (ui::palette::violet, { "a", "b", "c" });
    // A 90-pixel width gives each of the three keys a 30-pixel share, and a 24-pixel key inset by
    // 3, so the keys span x = 3–26, 33–56 and 63–86.
    selector.setSize (90, 26);
    selector.setMultiSelect();
    selector.setSelectedMask (7);
    const auto image = paintOf (selector);

    // The violet face is told from the dark well by a blue channel above 150 on row 13, the middle
    // of the 26-pixel height.
    const auto isLitFace = [&] (int x) { return image.getPixelAt (x, 13).getBlue() > 150; };

    for (const int left : { 3, 33, 63 })
    {
        SCOPED_TRACE (left);
        // One pixel outside each edge must be unlit and one pixel inside must be lit; at left + 24
        // the key has ended.
        EXPECT_FALSE (isLitFace (left - 1));
        EXPECT_TRUE (isLitFace (left + 1));
        EXPECT_TRUE (isLitFace (left + 22));
        EXPECT_FALSE (isLitFace (left + 24));
    }
}

TEST (SegmentedSelector, OnlyBrightAccentsGlow)
{
    // The glow shows in the well's margin above a lit key.
    struct Case { juce::Colour accent; bool glows; };
    const Case cases[] = { { ui::palette::text, true }, { ui::palette::accent, true }, { ui::palette::violet, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.accent.toString());
        Selector lit (c.accent), dark (c.accent);
        // Key 4 is lit in one selector and unlit in the other, so any difference above it comes
        // from the lit key.
        lit.setSelectedIndex (4);
        dark.setSelectedIndex (0);

        // Row 1 above the middle of key 4, at x = 90, lies in the margin above the key.
        const auto above = [] (Selector& s) { return paintOf (s).getPixelAt (4 * 20 + 10, 1); };
        EXPECT_EQ (above (lit) != above (dark), c.glows);
    }
}
