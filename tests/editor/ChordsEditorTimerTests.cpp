#include "EditorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

using namespace testing_editor;
using testing_ui::click;
using Wrapper = TransportRig::Wrapper;

namespace
{
    constexpr int statusStripHeight = 56;

    float rollLight (ChordsEditor& e)
    {
        return (float) e.rollButton.getProperties().getWithDefault ("litAmt", -1.0);
    }

    /** Ticks until the Roll button goes dark; returns the lights shown on the way. */
    std::vector<float> flashUntilDark (EditorRig& rig)
    {
        std::vector<float> lights;

        for (int tick = 0; tick < 30; ++tick)
        {
            rig.tick();
            lights.push_back (rollLight (*rig.editor));

            if (lights.back() == 0.0f)
                break;
        }

        return lights;
    }

    // One flash: 0.68, then × 0.68 per tick, written as 0 at the 15th tick.
    void expectOneFlash (const std::vector<float>& lights)
    {
        ASSERT_EQ (lights.size(), 15u);

        for (size_t i = 0; i + 1 < lights.size(); ++i)
            EXPECT_NEAR (lights[i], std::pow (0.68f, (float) i + 1.0f), 1.0e-5f) << i;

        EXPECT_EQ (lights.back(), 0.0f);
    }

    /** A press and release of the left button at a point of the window, as the
        window system reports them. */
    void clickInWindow (juce::Component& window, juce::Point<float> at)
    {
        auto& peer = *window.getPeer();
        const auto now = juce::Time::currentTimeMillis();
        const auto press = [&] (juce::ModifierKeys buttons, juce::int64 time)
        {
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        };

        press (juce::ModifierKeys::leftButtonModifier, now);
        press ({}, now + 1);
    }

    /** Restores a saved state, as a host or the standalone's shell does. */
    void restoreState (ChordsProcessor& p, const juce::NamedValueSet& settings)
    {
        juce::ValueTree state ("ChordsState");
        juce::ValueTree series ("Series");
        juce::ValueTree chord ("Chord");
        chord.setProperty ("root", "C", nullptr);
        series.appendChild (chord, nullptr);
        state.appendChild (series, nullptr);

        for (const auto& setting : settings)
            state.setProperty (setting.name, setting.value, nullptr);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
        p.setStateInformation (block.getData(), (int) block.getSize());
    }
}

TEST (ChordsEditorTimer, ARollDuringPlaybackWaitsForTheNextChordAndFlashesTwice)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    auto& window = *rig.window;

    rig.play();
    rig.tick();
    ASSERT_EQ (p.currentChordIndex, 0);
    EXPECT_TRUE (e.cards[0]->current);
    EXPECT_TRUE (e.transportButton.getToggleState());

    // A tick that finds nothing new repaints nothing.
    window.repainted.clear();
    rig.tick();
    EXPECT_TRUE (window.repainted.empty());

    clickCentre (e.rollButton);
    ASSERT_TRUE (p.switchPending);

    // At once: the sounding card keeps the held chord, the others show the new
    // ones in the pending colour.
    EXPECT_EQ (e.cards[0]->name, "C");
    EXPECT_FALSE (e.cards[0]->pendingSwap);

    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ (e.cards[i]->name, chordName (p.series[(size_t) i])) << i;
        EXPECT_TRUE (e.cards[i]->pendingSwap) << i;
    }

    window.repainted.clear();
    auto lights = flashUntilDark (rig);
    expectOneFlash (lights);
    EXPECT_TRUE (e.lastSwitching);
    EXPECT_TRUE (window.wasRepainted ({ 0, 0, 1000, statusStripHeight }));
    EXPECT_TRUE (window.wasRepainted (e.rollButton.getBounds().expanded (18)));

    // Out again: no more repaints of the button.
    window.repainted.clear();
    rig.tick();
    EXPECT_TRUE (window.repainted.empty());

    // The audio thread takes the new voicing at the next chord: the switch ends
    // with a second flash, and the cards show the new series.
    const auto held = p.heldSeries;
    rig.playToNextChord();
    ASSERT_FALSE (p.switchPending);

    lights = flashUntilDark (rig);
    expectOneFlash (lights);
    EXPECT_FALSE (e.lastSwitching);
    EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (p.series));

    for (auto* card : e.cards)
        EXPECT_FALSE (card->pendingSwap);

    EXPECT_NE (p.series, held);
}

TEST (ChordsEditorTimer, ASwitchThatLandsBetweenTwoPollsShowsAtTheNextOne)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    rig.play();
    rig.tick();

    // The roll shows at once as pending; the audio thread switches to it
    // before the timer polls again.
    clickCentre (e.rollButton);
    ASSERT_TRUE (e.cards[1]->pendingSwap);
    rig.playToNextChord();
    ASSERT_FALSE (p.switchPending);

    rig.window->repainted.clear();
    rig.tick();
    EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (p.series));

    for (auto* card : e.cards)
        EXPECT_FALSE (card->pendingSwap);

    // The status line no longer reads SWITCHING.
    EXPECT_TRUE (rig.window->wasRepainted ({ 0, 0, 1000, statusStripHeight }));
}

TEST (ChordsEditorTimer, AShortenedSeriesKeepsTheSoundingCardInTheWindow)
{
    EditorRig rig (Wrapper::standalone, { makeChord ("C"), makeChord ("F#"), makeChord ("D", 1), makeChord ("Ab"),
                                          makeChord ("E"), makeChord ("Bb") });
    auto& e = *rig.editor;
    auto& p = rig.processor();
    rig.play();

    for (int chord = 0; chord < 5; ++chord)
        rig.playToNextChord();

    rig.tick();
    ASSERT_EQ (p.currentChordIndex, 5);

    // "4" while the sixth chord sounds: it still sounds until the next chord.
    e.lengthSelector.mouseDown (testing_ui::mouseAt (e.lengthSelector, { e.lengthSelector.getWidth() * 3.5f / 8.0f, 10.0f }));
    ASSERT_EQ (p.series.size(), 4u);
    ASSERT_TRUE (p.switchPending);
    rig.tick();

    const juce::Rectangle<int> cardRow (18, 0, e.getWidth() - 36, e.chordsArea.getY());

    const auto expectCardsInRow = [&]
    {
        for (auto* card : e.cards)
        {
            if (! card->isVisible())
                continue;

            EXPECT_TRUE (cardRow.contains (card->getBounds())) << card->name << " at " << card->getBounds().toString();
        }
    };

    expectCardsInRow();
    EXPECT_TRUE (e.cards[5]->isVisible());
    EXPECT_TRUE (e.cards[5]->current);

    // The readout spells the chord that the sounding card names.
    Chord sounding;
    ASSERT_TRUE (ChordsEditor::getSoundingChord (p, sounding));
    EXPECT_EQ (chordName (sounding), e.cards[5]->name);

    // At the next chord the four take the row.
    rig.playToNextChord();
    rig.tick();
    EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (p.series));
    expectCardsInRow();
}

TEST (ChordsEditorTimer, ARollWhileStoppedShowsAtOnceAndFlashesOnce)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    rig.tick();

    clickCentre (e.rollButton);
    EXPECT_EQ (rig.cardNames(), EditorRig::namesOf (p.series));
    EXPECT_FALSE (p.switchPending);

    rig.window->repainted.clear();
    expectOneFlash (flashUntilDark (rig));
    EXPECT_FALSE (e.lastSwitching);
    EXPECT_FALSE (rig.window->wasRepainted ({ 0, 0, 1000, statusStripHeight }));
    rig.tick (20);
    EXPECT_EQ (rollLight (e), 0.0f);
}

TEST (ChordsEditorTimer, TheSoundingCardAndItsProgressFollowThePlayback)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    rig.play();
    rig.tick();

    rig.playToNextChord();
    ASSERT_EQ (p.currentChordIndex, 1);
    rig.window->repainted.clear();
    rig.tick();

    EXPECT_FALSE (e.cards[0]->current);
    EXPECT_EQ (e.cards[0]->progress, 0.0f);
    EXPECT_TRUE (e.cards[1]->current);

    // The ring and the glow around both cards follow, and their names take or
    // lose the accent; the rest of a card stays as it is.
    juce::RectangleList<int> repainted;

    for (const auto& area : rig.window->repainted)
        repainted.add (area);

    for (auto* card : { e.cards[0], e.cards[1] })
    {
        juce::RectangleList<int> notRepainted (card->getBounds().expanded (24).getIntersection (rig.window->getLocalBounds()));
        notRepainted.subtract (card->getBounds().reduced ((int) ChordsEditor::ChordCard::cornerRadius));
        notRepainted.subtract (repainted);
        EXPECT_TRUE (notRepainted.isEmpty());
        EXPECT_FALSE (repainted.containsRectangle (card->getBounds()));
    }

    // Progress moves the bar, and repaints the bar's strip alone; a move of
    // less than 0.005 is not worth a repaint.
    rig.rig.render (4096);
    rig.window->repainted.clear();
    rig.tick();
    EXPECT_EQ (e.cards[1]->progress, p.chordProgress.load());
    const auto barStrip = e.cards[1]->getProgressBarArea() + e.cards[1]->getPosition();
    EXPECT_TRUE (rig.window->wasRepainted (barStrip));
    EXPECT_LT (barStrip.getHeight(), 20);

    for (const auto& area : rig.window->repainted)
        EXPECT_FALSE (area.intersects (e.cards[1]->getBounds().withHeight (e.cards[1]->getHeight() / 2)));
    rig.rig.render (64);
    rig.window->repainted.clear();
    rig.tick();
    EXPECT_NE (e.cards[1]->progress, p.chordProgress.load());
    EXPECT_TRUE (rig.window->repainted.empty());

    // Stopped: no card sounds, and a click no longer jumps.
    clickCentre (e.transportButton);
    rig.rig.render (512);
    rig.tick();

    for (auto* card : e.cards)
    {
        EXPECT_FALSE (card->current);
        EXPECT_FALSE (card->clickable);
    }

    EXPECT_FALSE (e.transportButton.getToggleState());
}

TEST (ChordsEditorTimer, SavedCountsThatTheKeysDoNotOfferLightTheNextKey)
{
    struct Case
    {
        int bars, loops;
        int barsKey, everyKey;
    };

    const Case cases[] = {
        { 1, 1, 0, 0 }, { 2, 2, 1, 1 }, { 3, 3, 2, 1 }, { 4, 4, 2, 2 }, { 4, 5, 2, 2 }, { 1, 8, 0, 2 },
    };

    EditorRig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bars) + " bars, every " + juce::String (c.loops));
        juce::NamedValueSet settings;
        settings.set ("barsPerChord", c.bars);
        settings.set ("autoRollLoops", c.loops);
        restoreState (rig.processor(), settings);
        rig.tick();

        EXPECT_EQ (rig.editor->barsSelector.getSelectedIndex(), c.barsKey);
        EXPECT_EQ (rig.editor->everySelector.getSelectedIndex(), c.everyKey);
        EXPECT_EQ (rig.processor().barsPerChord, c.bars);
        EXPECT_EQ (rig.processor().autoRollLoops, c.loops);
    }
}

TEST (ChordsEditorTimer, ARestoredStateReachesEveryControl)
{
    EditorRig rig;
    auto& e = *rig.editor;
    juce::NamedValueSet settings;
    settings.set ("seriesLength", 1);
    settings.set ("useSevenths", true);
    settings.set ("ninths", true);
    settings.set ("simplify", false);
    settings.set ("sus", true);
    settings.set ("bpm", 97.0);
    settings.set ("octaves", 5);
    settings.set ("openVoicing", true);
    settings.set ("smoothVoicing", true);
    settings.set ("bassNote", true);
    settings.set ("metronome", true);
    settings.set ("clickVol", -6.0);
    settings.set ("synthVol", -9.5);
    settings.set ("noteVelocity", 33);
    settings.set ("autoRoll", false);
    settings.set ("output", "synth:organ");
    restoreState (rig.processor(), settings);
    rig.tick();

    EXPECT_EQ (e.lengthSelector.getSelectedIndex(), 0);
    EXPECT_EQ (e.chordTypeSelector.getSelectedIndex(), 2);
    EXPECT_FALSE (e.simplifyToggle.getToggleState());
    EXPECT_TRUE (e.susToggle.getToggleState());
    EXPECT_EQ (e.bpmSlider.getValue(), 97.0);
    EXPECT_EQ (e.bpmSlider.getTextFromValue (97.0), "97 BPM");
    EXPECT_EQ (e.octaveSelector.getSelectedMask(), 5);
    EXPECT_EQ (e.voicingSelector.getSelectedIndex(), 1);
    EXPECT_TRUE (e.smoothToggle.getToggleState());
    EXPECT_TRUE (e.bassToggle.getToggleState());
    EXPECT_TRUE (e.clickButton.getToggleState());
    EXPECT_EQ (e.clickVolKnob.getValue(), -6.0);
    EXPECT_EQ (e.levelKnob.getValue(), -9.5);
    EXPECT_EQ (e.velocityKnob.getValue(), 33.0);
    EXPECT_EQ (rig.processor().noteVelocity, 33);
    EXPECT_FALSE (e.autoButton.getToggleState());
    EXPECT_FALSE (e.everySelector.isEnabled());
    EXPECT_EQ (e.outputBox.getText(), "Organ");
    EXPECT_EQ (rig.cardNames(), juce::StringArray ({ "C" }));
}

TEST (ChordsEditorTimer, PlugInFollowsTheHostTempoToTheNearestWholeBpm)
{
    EditorRig rig (Wrapper::plugin);
    auto& e = *rig.editor;
    rig.rig.hostPlaying = true;

    const std::pair<double, double> steps[] = { { 120.0, 120.0 }, { 120.4, 120.0 }, { 120.6, 121.0 }, { 75.0, 75.0 } };

    for (const auto& [host, shown] : steps)
    {
        SCOPED_TRACE (host);
        rig.rig.hostBpm = host;
        rig.rig.render (512);
        rig.tick();
        EXPECT_EQ (e.bpmSlider.getValue(), shown);
    }

    EXPECT_EQ (rig.processor().bpm, 75.0f);
}

TEST (ChordsEditorTimer, OutputMenuRefillsWhenTheDevicesChangeAndLeavesTheOutputAlone)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    p.setOutput ("synth:organ");
    const auto devices = e.midiOutputs;

    // A device that was listed and is gone now.
    e.midiOutputs.add (juce::MidiDeviceInfo ("Unplugged", "unplugged-port"));
    int ticks = 0;

    while (e.midiOutputs.size() != devices.size() && ticks < 100)
    {
        rig.tick();
        ++ticks;
    }

    EXPECT_EQ (ticks, 90);
    EXPECT_EQ (e.midiOutputs, devices);
    EXPECT_EQ (e.outputBox.getSelectedId(), 7);
    EXPECT_EQ (p.getOutputName(), "synth:organ");
    EXPECT_EQ (e.midiPollCountdown, 90);
}

TEST (ChordsEditorTimer, TheOutMenuIsRefilledOnlyWhenTheOutputChanges)
{
    EditorRig rig;
    auto& e = *rig.editor;

    // A device that does not open leaves no output, which no item of the menu names.
    rig.processor().setOutput ("no-such-device");
    e.refreshFromProcessor();
    ASSERT_EQ (rig.processor().getOutputName(), "");

    // A refill would put the menu's own choice back.
    e.outputBox.setSelectedId (3, juce::dontSendNotification);

    for (int i = 0; i < 3; ++i)
        e.refreshFromProcessor();

    EXPECT_EQ (e.outputBox.getSelectedId(), 3);
}

TEST (ChordsEditorTimer, TheLevelKnobShowsOnlyWithABuiltInSound)
{
    EditorRig rig (Wrapper::plugin);
    auto& e = *rig.editor;
    auto& p = rig.processor();

    // The rig sends the chords to the host.
    rig.tick();
    EXPECT_FALSE (e.levelKnob.isVisible());

    e.outputBox.setSelectedId (1, juce::sendNotificationSync);
    rig.window->repainted.clear();
    rig.tick();
    EXPECT_TRUE (p.builtInSound);
    EXPECT_TRUE (e.levelKnob.isVisible());
    EXPECT_TRUE (rig.window->wasRepainted (e.getLocalBounds()));

    // The meter follows the output's peaks and falls back slowly.
    rig.rig.hostPlaying = true;
    rig.rig.render (2048);
    ASSERT_GT (p.outputPeak.load(), 0.0f);
    rig.window->repainted.clear();
    rig.tick();
    EXPECT_EQ (e.meterLevel, p.outputPeak.load());
    EXPECT_TRUE (rig.window->wasRepainted (e.meterArea.expanded (2)));
    const auto level = e.meterLevel;
    rig.rig.render (32);
    rig.tick();
    EXPECT_EQ (e.meterLevel, juce::jmax (level * 0.86f, p.outputPeak.load()));

    // The host stops: the sound dies away, and the meter goes dark, its
    // bottom light too. The window polls about every third block.
    rig.rig.hostPlaying = false;

    for (int block = 0; block < 900; ++block)
    {
        rig.rig.render (512);

        if (block % 3 == 0)
            rig.tick();
    }

    EXPECT_EQ (e.meterLevel, 0.0f);

    e.outputBox.setSelectedId (50, juce::sendNotificationSync);
    rig.tick();
    EXPECT_FALSE (p.builtInSound);
    EXPECT_FALSE (e.levelKnob.isVisible());
}

TEST (ChordsEditorTimer, ShortcutsActOnlyWithoutModifiersWhereTheyMust)
{
    enum class Effect { none, transport, roll, ear, autoRoll };
    using juce::KeyPress;
    using juce::ModifierKeys;

    struct Case
    {
        const char* name;
        KeyPress key;
        Effect effect;
    };

    const Case cases[] = {
        { "Space", key (KeyPress::spaceKey, 0, ' '), Effect::transport },
        { "shift Space", key (KeyPress::spaceKey, ModifierKeys::shiftModifier, ' '), Effect::none },
        { "ctrl Space", key (KeyPress::spaceKey, ModifierKeys::ctrlModifier, ' '), Effect::none },
        { "alt Space", key (KeyPress::spaceKey, ModifierKeys::altModifier, ' '), Effect::none },
        { "Return", key (KeyPress::returnKey, 0, '\r'), Effect::roll },
        { "shift Return", key (KeyPress::returnKey, ModifierKeys::shiftModifier, '\r'), Effect::none },
        { "alt Return", key (KeyPress::returnKey, ModifierKeys::altModifier, '\r'), Effect::none },
        { "r", key ('R', 0, 'r'), Effect::roll },
        { "shift R", key ('R', ModifierKeys::shiftModifier, 'R'), Effect::roll },
        { "ctrl r", key ('R', ModifierKeys::ctrlModifier, 'r'), Effect::roll },
        { "e", key ('E', 0, 'e'), Effect::ear },
        { "shift E", key ('E', ModifierKeys::shiftModifier, 'E'), Effect::ear },
        { "a", key ('A', 0, 'a'), Effect::autoRoll },
        { "alt A", key ('A', ModifierKeys::altModifier, 'A'), Effect::autoRoll },
        // With control held, X11 types a control character and Windows none.
        { "ctrl r (X11)", key ('r', ModifierKeys::ctrlModifier, 0x12), Effect::roll },
        { "ctrl shift R (X11)", key ('R', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier, 0x12), Effect::roll },
        { "ctrl R (Windows)", key ('R', ModifierKeys::ctrlModifier, 0), Effect::roll },
        { "ctrl e (X11)", key ('e', ModifierKeys::ctrlModifier, 0x05), Effect::ear },
        { "ctrl E (Windows)", key ('E', ModifierKeys::ctrlModifier, 0), Effect::ear },
        { "ctrl a (X11)", key ('a', ModifierKeys::ctrlModifier, 0x01), Effect::autoRoll },
        { "ctrl A (Windows)", key ('A', ModifierKeys::ctrlModifier, 0), Effect::autoRoll },
        { "x", key ('X', 0, 'x'), Effect::none },
        { "ctrl x (X11)", key ('x', ModifierKeys::ctrlModifier, 0x18), Effect::none },
        { "Escape", key (KeyPress::escapeKey), Effect::none },
        { "F5", key (KeyPress::F5Key), Effect::none },
        // On Windows these three carry the codes of r, a and e beside a flag.
        { "F3", key (KeyPress::F3Key), Effect::none },
        { "keypad 1", key (KeyPress::numberPad1, 0, '1'), Effect::none },
        { "keypad 5", key (KeyPress::numberPad5, 0, '5'), Effect::none },
    };

    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool playing = p.playing, ear = p.earMode, autoRoll = p.autoRoll;
        const int rolls = p.rollCounter;

        EXPECT_EQ (e.keyPressed (c.key), c.effect != Effect::none);

        // Space clicks the transport key, which acts on the message loop.
        if (c.key.getKeyCode() == KeyPress::spaceKey)
            testing_ui::settle();

        EXPECT_EQ (p.playing != playing, c.effect == Effect::transport);
        EXPECT_EQ (e.transportButton.getToggleState(), p.playing.load());
        EXPECT_EQ (p.rollCounter != rolls, c.effect == Effect::roll);
        EXPECT_EQ (p.earMode != ear, c.effect == Effect::ear);
        EXPECT_EQ (p.autoRoll != autoRoll, c.effect == Effect::autoRoll);
        EXPECT_EQ (e.autoButton.getToggleState(), p.autoRoll.load());
    }
}

TEST (ChordsEditorTimer, KeyboardFocusBelongsToTheStandaloneWindowNotItsControls)
{
    for (const auto wrapper : { Wrapper::standalone, Wrapper::plugin })
    {
        const auto standalone = wrapper == Wrapper::standalone;
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        EditorRig rig (wrapper);
        auto& e = *rig.editor;

        const std::initializer_list<juce::Component*> refusing {
            &e.rollButton, &e.menuButton, &e.simplifyToggle, &e.lengthSelector, &e.barsSelector, &e.octaveSelector,
            &e.monitorStrip, &e.freezeButton, &e.panicButton, &e.transportButton, &e.outputBox, &e.levelKnob,
            &e.velocityKnob, &e.bpmSlider, &e.clickButton, &e.susToggle, &e.autoButton, &e.everySelector,
            &e.clickVolKnob, &e.chordTypeSelector, &e.voicingSelector, &e.smoothToggle, &e.bassToggle
        };

        for (auto* control : refusing)
            EXPECT_FALSE (control->getWantsKeyboardFocus()) << control->getName();

        EXPECT_EQ (e.getWantsKeyboardFocus(), standalone);

        // Nor does anything else in the window, the plug-in's help link included:
        // a click on a control that refuses the focus hands it to the first
        // one that takes it.
        std::function<void (juce::Component&)> expectNoFocus = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                EXPECT_FALSE (child->getWantsKeyboardFocus()) << typeid (*child).name() << " " << child->getName();
                expectNoFocus (*child);
            }
        };

        expectNoFocus (e);

        // A click on a card, through the window system as the player makes it,
        // leaves the focus with the standalone's editor and with nothing of the
        // plug-in's: there Space stays the host's.
        auto& window = *rig.window;
        clickInWindow (window, e.cards[1]->getBounds().getCentre().toFloat());
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), standalone ? &e : nullptr);
        EXPECT_EQ (window.getPeer()->handleKeyPress (key (juce::KeyPress::spaceKey, 0, ' ')), standalone);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (rig.processor().playing.load(), standalone);

        // The standalone shell's window keeps the focus it gains for itself;
        // the shortcuts reach the editor all the same, and only there.
        window.setWantsKeyboardFocus (true);
        window.grabKeyboardFocus();
        ASSERT_TRUE (window.hasKeyboardFocus (false));
        const int rolls = rig.processor().rollCounter;
        EXPECT_EQ (window.getPeer()->handleKeyPress (key ('R', 0, 'r')), standalone);
        EXPECT_EQ (rig.processor().rollCounter != rolls, standalone);
        EXPECT_FALSE (window.getPeer()->handleKeyPress (key ('X', 0, 'x')));
    }
}
