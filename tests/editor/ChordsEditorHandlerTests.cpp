/*
 * Drives a ChordsEditor built by EditorRig through its controls, cards, keys and history ticker.
 * It checks what reaches the ChordsProcessor and what the editor shows back. The rig supplies a
 * processor with a voiced series, a transport to play and render, tick to run the editor's update,
 * and helpers for card names. Each action runs at once on the calling thread. Results the editor
 * picks up from the processor are checked only after tick.
 */
#include "EditorRig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_editor;
using testing_ui::click;
using testing_ui::mouseAt;
using Wrapper = TransportRig::Wrapper;

namespace
{
    // A click on key i of a selector.
    void choose (ui::SegmentedSelector& selector, int key, int keys)
    {
        // Keys are taken as equal widths, and only mouseDown is sent, so the selector acts on
        // press. For example, key 2 of 3 on a 90 px selector is pressed at x = 75, mid-height.
        const auto width = (float) selector.getWidth() / (float) keys;
        selector.mouseDown (mouseAt (selector, { width * ((float) key + 0.5f), (float) selector.getHeight() / 2.0f }));
    }

    juce::Point<float> pinDot (const ChordsEditor::ChordCard& card)
    {
        return card.getPinArea().getCentre();
    }
}

TEST (ChordsEditorHandlers, ControlsWriteTheirSettingsIntoTheProcessor)
{
    struct Case
    {
        const char* name;
        std::function<void (ChordsEditor&)> act;
        std::function<bool (ChordsProcessor&)> holds;
    };

    // Each case acts on a fresh rig and checks one setting in the processor. The voicing cases
    // also need a new pending voicing without a restart request. Triads, BARS 1 and EVERY 2 press
    // another key first, so the checked value comes from the last press. The octave case expects
    // mask 6, bits 1 and 2, which octaveList maps to octaves 3 and 4. OUT id 7 selects the
    // built-in organ sound.
    const Case cases[] = {
        { "Freeze on", [] (auto& e) { clickCentre (e.freezeButton); }, [] (auto& p) { return p.freeze.load(); } },
        { "Click on", [] (auto& e) { clickCentre (e.clickButton); }, [] (auto& p) { return p.metronome.load(); } },
        { "Panic", [] (auto& e) { clickCentre (e.panicButton); }, [] (auto& p) { return p.panicRequested.load(); } },
        { "Simplify off", [] (auto& e) { clickCentre (e.simplifyToggle); }, [] (auto& p) { return ! p.simplify; } },
        { "Add sus on", [] (auto& e) { clickCentre (e.susToggle); }, [] (auto& p) { return p.sus; } },
        { "Smooth on", [] (auto& e) { clickCentre (e.smoothToggle); }, [] (auto& p) { return p.smoothVoicing && p.hasPendingVoicing && ! p.restartOnSwap; } },
        { "Add bass note on", [] (auto& e) { clickCentre (e.bassToggle); }, [] (auto& p) { return p.bassNote && p.hasPendingVoicing && ! p.restartOnSwap; } },
        { "open voicing", [] (auto& e) { choose (e.voicingSelector, 1, 2); }, [] (auto& p) { return p.openVoicing && p.hasPendingVoicing && ! p.restartOnSwap; } },
        { "octave 4 added", [] (auto& e) { choose (e.octaveSelector, 2, 3); }, [] (auto& p) { return p.octaveMask == 6 && p.hasPendingVoicing; } },
        { "triads", [] (auto& e) { choose (e.chordTypeSelector, 1, 3); choose (e.chordTypeSelector, 0, 3); }, [] (auto& p) { return ! p.useSevenths && ! p.ninths; } },
        { "7ths", [] (auto& e) { choose (e.chordTypeSelector, 1, 3); }, [] (auto& p) { return p.useSevenths && ! p.ninths; } },
        { "9ths", [] (auto& e) { choose (e.chordTypeSelector, 2, 3); }, [] (auto& p) { return p.useSevenths && p.ninths; } },
        // EVERY answers only while Auto is on.
        { "EVERY while Auto is off", [] (auto& e) { choose (e.everySelector, 0, 3); }, [] (auto& p) { return p.autoRollLoops == 2; } },
        { "EVERY 1", [] (auto& e) { clickCentre (e.autoButton); choose (e.everySelector, 0, 3); }, [] (auto& p) { return p.autoRoll && p.autoRollLoops == 1; } },
        { "EVERY 4", [] (auto& e) { clickCentre (e.autoButton); choose (e.everySelector, 2, 3); }, [] (auto& p) { return p.autoRollLoops == 4; } },
        { "EVERY 2", [] (auto& e) { clickCentre (e.autoButton); choose (e.everySelector, 0, 3); choose (e.everySelector, 1, 3); }, [] (auto& p) { return p.autoRollLoops == 2; } },
        { "BARS 2", [] (auto& e) { choose (e.barsSelector, 1, 3); }, [] (auto& p) { return p.barsPerChord == 2; } },
        { "BARS 4", [] (auto& e) { choose (e.barsSelector, 2, 3); }, [] (auto& p) { return p.barsPerChord == 4; } },
        { "BARS 1", [] (auto& e) { choose (e.barsSelector, 1, 3); choose (e.barsSelector, 0, 3); }, [] (auto& p) { return p.barsPerChord == 1; } },
        { "tempo", [] (auto& e) { e.bpmSlider.setValue (133.0, juce::sendNotificationSync); }, [] (auto& p) { return p.bpm == 133.0f; } },
        { "click level", [] (auto& e) { e.clickVolKnob.setValue (-3.5, juce::sendNotificationSync); }, [] (auto& p) { return p.clickVol == -3.5f; } },
        { "level", [] (auto& e) { e.levelKnob.setValue (4.2, juce::sendNotificationSync); }, [] (auto& p) { return p.synthVol == 4.2f; } },
        { "velocity", [] (auto& e) { e.velocityKnob.setValue (64.0, juce::sendNotificationSync); }, [] (auto& p) { return p.noteVelocity == 64; } },
        { "OUT organ", [] (auto& e) { e.outputBox.setSelectedId (7, juce::sendNotificationSync); }, [] (auto& p) { return p.getOutputName() == "synth:organ" && p.builtInSound; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        // The rig's series is voiced and waits for playback; what matters is whether the control voices again.
        rig.processor().hasPendingVoicing = false;
        rig.processor().restartOnSwap = false;
        c.act (*rig.editor);
        EXPECT_TRUE (c.holds (rig.processor()));
    }
}

TEST (ChordsEditorHandlers, LengthChangesTheSeriesAndTheCards)
{
    EditorRig rig;
    auto& e = *rig.editor;

    // Key i of the length selector gives i + 1 chords: key 6 of 8 gives 7, and key 1 gives 2.
    choose (e.lengthSelector, 6, 8);
    EXPECT_EQ (rig.processor().series.size(), 7u);
    EXPECT_EQ (rig.cardNames().size(), 7);
    EXPECT_EQ (e.cards[6]->getBounds().getRight(), 979);

    choose (e.lengthSelector, 1, 8);
    EXPECT_EQ (rig.cardNames(), juce::StringArray ({ "C", "F#" }));
    // Cards past the series length remain in the editor but are hidden.
    EXPECT_FALSE (e.cards[2]->isVisible());
}

TEST (ChordsEditorHandlers, CardsPinJumpAndReveal)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    // Pinning goes to the engine and comes back to the card.
    click (*e.cards[1], pinDot (*e.cards[1]));
    EXPECT_TRUE (p.pinned[1]);
    EXPECT_TRUE (e.cards[1]->pinned);

    // A click jumps only while the standalone plays.
    clickCentre (*e.cards[2]);
    // -1 means no jump has been requested.
    EXPECT_EQ (p.jumpRequest, -1);
    rig.play();
    // tick lets the editor see that playback runs and mark the cards clickable.
    rig.tick();
    EXPECT_TRUE (e.cards[2]->clickable);
    clickCentre (*e.cards[2]);
    EXPECT_EQ (p.jumpRequest, 2);
    // Rendering one block lets the audio side act on the request, so the current chord becomes 2.
    rig.rig.render (512);
    EXPECT_EQ (p.currentChordIndex, 2);
}

TEST (ChordsEditorHandlers, ARevealLastsWhileTheCardKeepsItsName)
{
    const Chord fSharpSus2 { "F#", 4, 0, false };
    EditorRig rig (Wrapper::standalone, { makeChord ("C"), fSharpSus2, makeChord ("D", 1), makeChord ("Ab") });
    auto& e = *rig.editor;
    auto& p = rig.processor();
    const auto isHidden = [&e] (int i) { return e.cards[i]->earHidden; };

    // The E key turns ear mode on, which hides every card's name.
    ASSERT_TRUE (e.keyPressed (key ('E', 0, 'e')));
    ASSERT_TRUE (p.earMode);

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (isHidden (i)) << i;

    // Each card is revealed by a click at the centre of its reveal area.
    for (const auto slot : { 0, 1, 2 })
        click (*e.cards[slot], e.cards[slot]->getRevealArea().getCentre());

    EXPECT_FALSE (isHidden (0));
    EXPECT_FALSE (isHidden (1));
    EXPECT_FALSE (isHidden (2));
    EXPECT_TRUE (isHidden (3));

    // The keyboard would give a hidden chord away: it is covered while stopped
    // and while a hidden card sounds.
    rig.tick();
    EXPECT_TRUE (e.monitorStrip.covered);
    rig.play();
    rig.tick();
    EXPECT_FALSE (e.monitorStrip.covered);

    // Plays chord by chord until the still-hidden slot 3 sounds, giving up after eight changes so
    // the loop always ends.
    for (int chords = 0; chords < 8 && p.currentChordIndex != 3; ++chords)
        rig.playToNextChord();

    rig.tick();
    EXPECT_TRUE (e.monitorStrip.covered);
    // The transport button stops playback before the series is replaced.
    clickCentre (e.transportButton);

    // A new series: slot 0 keeps its chord, slot 1 gets another chord of the
    // same name (a sus chord shows no major seventh), slot 2 a new name.
    rig.rig.setSeries ({ makeChord ("C"), { "F#", 4, 2, false }, makeChord ("B"), makeChord ("Ab") });
    // At tick the editor picks up the new series and keeps a slot revealed only when its name
    // stays the same.
    rig.tick();
    EXPECT_EQ (e.cards[1]->name, chordName (fSharpSus2));
    EXPECT_FALSE (isHidden (0));
    EXPECT_FALSE (isHidden (1));
    EXPECT_TRUE (isHidden (2));

    // Leaving ear mode shows every name; coming back hides them all again.
    e.setEarMode (false);

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (isHidden (i)) << i;

    e.setEarMode (true);

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (isHidden (i)) << i;
}

TEST (ChordsEditorHandlers, PickingFromTheHistoryRestoresItAndScrollsBack)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    clickCentre (e.rollButton);
    const auto rolled = p.series;

    // With one roll made, index 0 holds the series from before it. Index 5 lies past the history,
    // so it changes neither the series nor the change counter. Both picks reset the ticker's
    // scroll to 0 and its hover to −1.
    for (const auto index : { 5, 0 })
    {
        SCOPED_TRACE (index);
        e.historyTicker.scroll = 40.0f;
        e.historyTicker.hovered = 0;
        const auto changes = p.changeCounter;

        e.historyTicker.onPick (index);

        EXPECT_EQ (e.historyTicker.scroll, 0.0f);
        EXPECT_EQ (e.historyTicker.hovered, -1);

        if (index == 0)
        {
            EXPECT_EQ (p.series, fourChords());
            EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (fourChords()));
        }
        else
        {
            EXPECT_EQ (p.series, rolled);
            EXPECT_EQ (p.changeCounter, changes);
        }
    }
}

TEST (ChordsEditorHandlers, StoppingTakesBackARollThatHasNotSwitchedIn)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    rig.play();
    rig.tick();
    clickCentre (e.rollButton);
    // The roll is made while playing, so it waits to switch in and switchPending is set.
    ASSERT_TRUE (p.switchPending);

    clickCentre (e.transportButton);
    EXPECT_FALSE (p.playing);
    // Stopping restores the series from before the roll at once, while the cards wait for the next
    // tick.
    EXPECT_EQ (p.series, fourChords());

    // The cards follow at the next tick, when the change counter has moved.
    rig.tick();
    EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (fourChords()));
    EXPECT_FALSE (e.transportButton.getToggleState());
}

TEST (ChordsEditorHandlers, AutoOffTakesBackOnlyAnAutomaticRoll)
{
    struct Case
    {
        const char* name;
        bool automatic, withKey, reverted;
    };

    const Case cases[] = {
        { "automatic roll, Auto button", true, false, true },
        { "automatic roll, A key", true, true, true },
        { "Roll button, Auto button", false, false, false },
        { "Roll button, A key", false, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::vector<Chord> before { makeChord ("C"), makeChord ("G") };
        EditorRig rig (Wrapper::standalone, before);
        auto& e = *rig.editor;
        auto& p = rig.processor();
        p.autoRoll = true;
        p.autoRollLoops = 1;
        // tick carries the Auto state into the button and enables EVERY.
        rig.tick();
        ASSERT_TRUE (e.autoButton.getToggleState());
        EXPECT_TRUE (e.everySelector.isEnabled());

        rig.play();

        if (c.automatic)
        {
            // The audio thread asks at the last chord; the processor's timer rolls.
            rig.playToNextChord();
            // The audio thread only asks for the roll; the test calls timerCallback itself to roll
            // as the processor's timer would.
            ASSERT_TRUE (p.autoRollRequested);
            p.timerCallback();
        }
        else
        {
            clickCentre (e.rollButton);
        }

        ASSERT_TRUE (p.switchPending);
        const auto rolled = p.series;

        // The A key turns Auto off the same way the Auto button does.
        if (c.withKey)
            EXPECT_TRUE (e.keyPressed (key ('A', 0, 'a')));
        else
            clickCentre (e.autoButton);

        EXPECT_FALSE (p.autoRoll);
        EXPECT_FALSE (e.autoButton.getToggleState());
        EXPECT_FALSE (e.everySelector.isEnabled());
        // A disabled EVERY selector is drawn at about 0.35 alpha.
        EXPECT_NEAR (e.everySelector.getAlpha(), 0.35f, 0.005f);
        EXPECT_EQ (p.series, c.reverted ? before : rolled);
        // Taking back an automatic roll also clears switchPending, while a roll from the Roll
        // button stays and still waits to switch in.
        EXPECT_EQ (p.switchPending.load(), ! c.reverted);

        if (c.reverted)
        {
            EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (before));
        }
    }
}
