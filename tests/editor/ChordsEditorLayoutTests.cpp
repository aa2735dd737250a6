/*
 * Pins the chords editor's layout to exact pixel boxes for the standalone and the plug-in, at the
 * first size, the smallest and the largest, and with one, four or eight cards. It also checks that
 * every card's name shares one font size. Each test builds an EditorRig and compares the bounds of
 * the editor's components and areas with expected boxes. The plug-in keeps a 20 px strip at the
 * bottom, so its sections sit 20 px higher, its cards are 20 px shorter and its monitor needs 20
 * px more height.
 */
#include "EditorRig.h"
#include "editor/TextMeasure.h"
#include "ui/Fonts.h"

#include <gtest/gtest.h>

using namespace testing_editor;
using Wrapper = TransportRig::Wrapper;
using Box = juce::Rectangle<int>;

namespace
{
    // One named expectation: the name labels the failure, and the two boxes are compared for
    // equality.
    struct Placed
    {
        const char* name;
        Box actual, expected;
    };

    // Every entry is checked rather than stopping at the first mismatch, and SCOPED_TRACE adds the
    // entry's name to each failure.
    void expectPlaces (const std::vector<Placed>& places)
    {
        for (const auto& p : places)
        {
            SCOPED_TRACE (p.name);
            EXPECT_EQ (p.actual, p.expected);
        }
    }

    // Builds a series of count identical chords. The defaults give count copies of C with quality
    // 0 and seventh 0.
    std::vector<Chord> chords (int count, const char* root = "C", int quality = 0, int seventh = 0)
    {
        return std::vector<Chord> ((size_t) count, Chord { root, quality, seventh, false });
    }
}

// Worked widths: four 232 px cards with 12 px gaps give 18 + 4 * 232 + 3 * 12 = 982, which is the
// 1000 px width less an 18 px margin. Card 3 starts at 18 + 3 * 244 = 750.
TEST (ChordsEditorLayout, StandaloneAtItsFirstSize)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // ASSERT rather than EXPECT, since every box below assumes this size.
    ASSERT_EQ (e.getBounds(), Box (0, 0, 1000, 726));

    // The top-bar controls end 10 px apart, or 6 px around the click knob, for example panic 874 +
    // 62 = 936 and menu at 946. CHORDS and LOOP split 964 px into two 476 px halves with a 12 px
    // gap.
    expectPlaces ({
        // The top bar, from the right.
        { "menu", e.menuButton.getBounds(), { 946, 13, 36, 28 } },
        { "panic", e.panicButton.getBounds(), { 874, 13, 62, 28 } },
        { "bpm", e.bpmSlider.getBounds(), { 762, 11, 102, 32 } },
        { "click knob", e.clickVolKnob.getBounds(), { 726, 12, 30, 30 } },
        { "click", e.clickButton.getBounds(), { 662, 13, 58, 28 } },
        { "freeze", e.freezeButton.getBounds(), { 582, 13, 70, 28 } },
        { "transport", e.transportButton.getBounds(), { 496, 13, 76, 28 } },
        // Four cards share the content width.
        { "card 0", e.cards[0]->getBounds(), { 18, 64, 232, 232 } },
        { "card 3", e.cards[3]->getBounds(), { 750, 64, 232, 232 } },
        // The sections.
        { "CHORDS", e.chordsArea, { 18, 310, 476, 192 } },
        { "LOOP", e.loopArea, { 506, 310, 476, 192 } },
        { "MONITOR", e.monitorArea, { 18, 506, 964, 118 } },
        { "monitor strip", e.monitorStrip.getBounds(), { 30, 532, 940, 82 } },
        { "HISTORY", e.historyArea, { 18, 634, 964, 82 } },
        { "ticker", e.historyTicker.getBounds(), { 30, 662, 940, 46 } },
        // CHORDS.
        { "roll", e.rollButton.getBounds(), { 30, 346, 124, 52 } },
        { "auto", e.autoButton.getBounds(), { 30, 406, 124, 32 } },
        { "every", e.everySelector.getBounds(), { 30, 459, 124, 26 } },
        { "length", e.lengthSelector.getBounds(), { 170, 363, 312, 26 } },
        { "chord type", e.chordTypeSelector.getBounds(), { 170, 410, 312, 26 } },
        { "simplify", e.simplifyToggle.getBounds(), { 170, 444, 132, 28 } },
        { "sus", e.susToggle.getBounds(), { 310, 444, 172, 28 } },
        // LOOP.
        { "bars", e.barsSelector.getBounds(), { 518, 363, 104, 26 } },
        { "octaves", e.octaveSelector.getBounds(), { 636, 363, 104, 26 } },
        { "out", e.outputBox.getBounds(), { 754, 363, 216, 26 } },
        { "voicing", e.voicingSelector.getBounds(), { 518, 418, 128, 26 } },
        { "smooth", e.smoothToggle.getBounds(), { 662, 411, 158, 28 } },
        { "bass", e.bassToggle.getBounds(), { 662, 443, 158, 28 } },
        { "level", e.levelKnob.getBounds(), { 890, 407, 58, 58 } },
        { "meter", e.meterArea, { 956, 407, 14, 58 } },
        { "velocity", e.velocityKnob.getBounds(), { 822, 407, 58, 58 } },
    });

    // The standalone shows its transport and click controls, can edit the tempo, has no help link,
    // and its plate fills the editor.
    EXPECT_TRUE (e.transportButton.isVisible());
    EXPECT_TRUE (e.clickButton.isVisible());
    EXPECT_TRUE (e.clickVolKnob.isVisible());
    EXPECT_TRUE (e.bpmSlider.isEnabled());
    EXPECT_FALSE (e.routingHelpLink.isVisible());
    EXPECT_EQ (e.plate.getBounds(), e.getLocalBounds());
}

// Freeze moves to 682, ending 10 px before the bpm slider (682 + 70 = 752), because transport,
// click and its knob are hidden.
TEST (ChordsEditorLayout, PlugInKeepsAStripForTheHelpLinkAndHasNoTransportOrClick)
{
    EditorRig rig (Wrapper::plugin);
    auto& e = *rig.editor;

    expectPlaces ({
        { "help link", e.routingHelpLink.getBounds(), { 16, 706, 200, 18 } },
        { "freeze", e.freezeButton.getBounds(), { 682, 13, 70, 28 } },
        { "bpm", e.bpmSlider.getBounds(), { 762, 11, 102, 32 } },
        // Everything below the top bar sits 20 px higher; the cards are 20 px shorter.
        { "card 0", e.cards[0]->getBounds(), { 18, 64, 232, 212 } },
        { "CHORDS", e.chordsArea, { 18, 290, 476, 192 } },
        { "LOOP", e.loopArea, { 506, 290, 476, 192 } },
        { "MONITOR", e.monitorArea, { 18, 486, 964, 118 } },
        { "HISTORY", e.historyArea, { 18, 614, 964, 82 } },
    });

    // The bpm slider stays in view but cannot be changed here.
    EXPECT_TRUE (e.routingHelpLink.isVisible());
    EXPECT_FALSE (e.transportButton.isVisible());
    EXPECT_FALSE (e.clickButton.isVisible());
    EXPECT_FALSE (e.clickVolKnob.isVisible());
    EXPECT_TRUE (e.bpmSlider.isVisible());
    EXPECT_FALSE (e.bpmSlider.isEnabled());
}

// The threshold is 590 px standalone and 610 px as a plug-in, the 20 px of the help-link strip.
TEST (ChordsEditorLayout, MonitorShowsOnlyWhenThePlateIsTallEnough)
{
    struct Case
    {
        Wrapper wrapper;
        int height;
        bool shown;
    };

    // Each pair straddles its threshold by one pixel.
    const Case cases[] = {
        { Wrapper::standalone, 589, false },
        { Wrapper::standalone, 590, true },
        { Wrapper::plugin, 609, false },
        { Wrapper::plugin, 610, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wrapper == Wrapper::plugin ? "plug-in " : "standalone ") + juce::String (c.height));
        EditorRig rig (c.wrapper);
        // Only the height varies; the width stays at the minimum of 1000.
        rig.editor->setSize (1000, c.height);

        EXPECT_EQ (rig.editor->monitorStrip.isVisible(), c.shown);
        // The area is empty exactly when the strip is hidden.
        EXPECT_EQ (rig.editor->monitorArea.isEmpty(), ! c.shown);

        if (! c.shown)
        {
            // Hidden means the default empty rectangle, not a zero-height box left at some
            // position.
            EXPECT_EQ (rig.editor->monitorArea, Box());
        }
    }
}

TEST (ChordsEditorLayout, SizeLimitsAndTheSmallestWindow)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // The constrainer may be null; ASSERT stops the test before its limits are read.
    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);

    EXPECT_TRUE (e.isResizable());
    EXPECT_NE (e.resizableCorner, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 1000);
    EXPECT_EQ (limits->getMinimumHeight(), 520);
    EXPECT_EQ (limits->getMaximumWidth(), 4096);
    EXPECT_EQ (limits->getMaximumHeight(), 2400);

    // At the minimum the monitor goes and the cards shrink; the CHORDS and LOOP row keeps its 200 px.
    e.setSize (1000, 520);
    // Worked at 1000 x 520: cards end at 64 + 154 = 218, and CHORDS starts 14 px lower at 232 and
    // ends at 424. HISTORY follows at 428 and ends at 510, leaving the same 10 px bottom margin as
    // at the first size.
    EXPECT_FALSE (e.monitorStrip.isVisible());
    EXPECT_EQ (e.chordsArea, Box (18, 232, 476, 192));
    EXPECT_EQ (e.historyArea, Box (18, 428, 964, 82));
    EXPECT_EQ (e.cards[0]->getBounds(), Box (18, 64, 232, 154));

    // At 4096 px the content is 4060 wide: each card is (4060 - 3 * 12) / 4 = 1006 wide, and card
    // 3 starts at 18 + 3 * 1018 = 3072. Its bottom, 64 + 1906 = 1970, sits 14 px above CHORDS at
    // 1984.
    e.setSize (4096, 2400);
    EXPECT_TRUE (e.monitorStrip.isVisible());
    EXPECT_EQ (e.menuButton.getBounds(), Box (4042, 13, 36, 28));
    EXPECT_EQ (e.chordsArea, Box (18, 1984, 2024, 192));
    EXPECT_EQ (e.cards[3]->getBounds(), Box (3072, 64, 1006, 2126 - 200 - 20));
}

TEST (ChordsEditorLayout, CardsShareTheContentWidth)
{
    {
        // Eight cards: 8 * 110 + 7 * 12 = 964, the same content width, with a stride of 122.
        EditorRig rig (Wrapper::standalone, chords (8));

        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_TRUE (rig.editor->cards[i]->isVisible());
            EXPECT_EQ (rig.editor->cards[i]->getBounds(), Box (18 + i * 122, 64, 110, 232));
        }
    }

    // A single card takes the whole 964 px; the other seven exist but are hidden.
    EditorRig rig (Wrapper::standalone, chords (1));
    EXPECT_EQ (rig.editor->cards[0]->getBounds(), Box (18, 64, 964, 232));

    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE (rig.editor->cards[i]->isVisible()) << i;
}

TEST (ChordsEditorLayout, CardNamesShareOneSizeThatFitsTheLongestAboveAFloor)
{
    {
        // Short names get the size the card's height allows, and no more.
        EditorRig rig (Wrapper::standalone, chords (4));

        // 232 * 0.42 is about 97.4, the size limit set by the card's height.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (rig.editor->cards[i]->fontSize, 232.0f * 0.42f) << i;
    }

    {
        // One long name shrinks every card's name to the size at which it fits.
        auto series = chords (4);
        // Only the name this chord produces matters here: it is too wide at the height-based size.
        series[2] = { "F#", 1, 2, true };
        EditorRig rig (Wrapper::standalone, series);
        const auto& card = *rig.editor->cards[2];
        const auto size = card.fontSize;

        EXPECT_LT (size, 232.0f * 0.42f);
        EXPECT_GE (size, 14.0f);
        // The shared size makes the longest name measure within 1 px of 0.86 of the card's 232,
        // about 199.5 px.
        EXPECT_NEAR (measureTextWidth (ui::fontOfHeight (size), card.name), 232.0f * 0.86f, 1.0f);

        // EXPECT_EQ, not a tolerance: every card gets exactly the same size.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (rig.editor->cards[i]->fontSize, size) << i;
    }

    // No chord's name is long enough to reach the floor; a made-up one shows it holds.
    EditorRig rig (Wrapper::standalone, chords (8));
    // fitCardFonts recomputes from the cards' current names, so setting a name directly is enough
    // without rebuilding the series.
    rig.editor->cards[5]->name = "Cm(Maj9)(add11)(add13)(b5)";
    rig.editor->fitCardFonts();

    // With 110 px cards, every size clamps to exactly the 14 px floor.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (rig.editor->cards[i]->fontSize, 14.0f) << i;
}
