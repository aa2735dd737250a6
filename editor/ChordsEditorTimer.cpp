#include "ChordsEditor.h"

#include "ui/Glow.h"
#include "ui/OutputMenu.h"

namespace
{
    // The plate's top strip, where the play status is shown.
    constexpr int statusStripHeight = 56;

    // A card's glow reaches this far onto the plate.
    constexpr int cardGlowReach = 24;

    // A glow's picture reaches two pixels past its radius; a repaint that fell
    // short would leave a ring of the old glow in the plate's kept pictures.
    static_assert (cardGlowReach >= ui::wideButtonGlowRadius + 2);
    static_assert (ChordsEditor::buttonGlowReach >= ui::wideButtonGlowRadius + 2);

    // Smaller moves of a card's progress bar are not worth a repaint.
    constexpr float progressStep = 0.005f;

    // The Roll button's flash fades by this factor per tick and goes out below the threshold.
    constexpr float flashDecay = 0.68f;
    constexpr float flashThreshold = 0.004f;

    constexpr float meterDecay = 0.86f;

    // Below -60 dB the meter shows silence. The decay alone never reaches 0
    // (it settles on a denormal), and any level above 0 lights a segment.
    constexpr float meterFloor = 0.001f;

    // A host tempo this close to the shown one is the same whole number of BPM.
    constexpr double tempoTolerance = 0.5;

    bool noModifiers (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    }

    /** The letter's key with any modifiers. With control held, X11 types a
        control character and Windows none at all; the key code still names
        the letter, in either case. */
    bool isLetterKey (const juce::KeyPress& key, char upperCase)
    {
        const auto lowerCase = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upperCase);
        const auto code = key.getKeyCode();
        const auto ch = key.getTextCharacter();
        return code == upperCase || code == (int) lowerCase || ch == (juce::juce_wchar) upperCase || ch == lowerCase;
    }
}

void ChordsEditor::timerCallback()
{
    // Anything structural changed: copy it all.
    if (processor.changeCounter != lastChangeCounter)
        refreshFromProcessor();

    // What the audio thread published, read once.
    const bool playing = processor.playing;
    const int index = processor.currentChordIndex;
    const float progress = processor.chordProgress;
    const bool switching = playing && processor.switchPending;
    const int switchCount = processor.switchCounter;

    // In ear workout mode the keyboard would give away a hidden chord.
    const auto hide = processor.earMode && (index < 0 || index > 7 || ! revealed[index]);

    if (hide != monitorStrip.covered)
    {
        monitorStrip.covered = hide;
        monitorStrip.repaint();
        repaintReadout();
    }

    // Which card sounds, how far it is, and whether a click jumps to it.
    const auto clickable = playing && isStandalone;

    for (int i = 0; i < cards.size(); ++i)
    {
        auto& card = *cards[i];

        if (clickable != card.clickable)
        {
            card.clickable = clickable;
            card.setMouseCursor (clickable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        }

        const auto current = i == index;

        if (current != card.current)
        {
            const auto before = card.getLook();
            card.current = current;
            card.progress = current ? progress : 0.0f;
            repaintCardChanges (card, before);

            // The next chord may sound the same keys under another name (C# and Db).
            repaintReadout();
        }
        else if (current && std::abs (card.progress - progress) > progressStep)
        {
            card.progress = progress;
            card.repaint (card.getProgressBarArea());
        }
    }

    // The sounding notes.
    const juce::uint64 notesLow = processor.soundingMaskLow;
    const juce::uint64 notesHigh = processor.soundingMaskHigh;

    if (notesLow != lastNotesLow || notesHigh != lastNotesHigh)
    {
        lastNotesLow = notesLow;
        lastNotesHigh = notesHigh;
        monitorStrip.repaint();
        repaintReadout();
    }

    // Plug-in: the audio thread writes the host's tempo into the processor.
    if (! isStandalone)
    {
        const float bpm = processor.bpm;

        if (std::abs (bpmSlider.getValue() - bpm) > tempoTolerance)
            bpmSlider.setValue (bpm, juce::dontSendNotification);
    }

    // Standalone: MIDI devices come and go.
    if (isStandalone && --midiPollCountdown <= 0)
    {
        midiPollCountdown = midiPollTicks;

        if (ui::midiOutputsChanged (midiOutputs))
            populateOutputMenu();
    }

    // Freeze and Auto change in the engine too (a saved state, an A key).
    const bool freeze = processor.freeze;

    if (freeze != freezeButton.getToggleState())
        freezeButton.setToggleState (freeze, juce::dontSendNotification);

    const bool autoRoll = processor.autoRoll;

    if (autoRoll != autoButton.getToggleState())
    {
        autoButton.setToggleState (autoRoll, juce::dontSendNotification);
        updateAutoDimming();
    }

    // Every roll flashes the button, whatever made it.
    const int rollCounter = processor.rollCounter;

    if (rollCounter != lastRollCounter)
    {
        lastRollCounter = rollCounter;
        rollFlash = 1.0f;
    }

    // The new series started to sound: flash again and show it. The engine
    // counts the switches, so one that lands between two polls shows too.
    const auto switched = switchCount != lastSwitchCounter;

    if (switching != lastSwitching || switched)
    {
        if (! switching || switched)
            rollFlash = 1.0f;

        lastSwitching = switching;
        lastSwitchCounter = switchCount;
        refreshFromProcessor();
        plate.repaint (0, 0, plate.getWidth(), statusStripHeight);
    }

    // The Roll flash. The decay comes before the write, so the first value shown is 0.68.
    const auto shownFlash = (float) rollButton.getProperties().getWithDefault ("litAmt", 0.0);

    if (std::abs (rollFlash - shownFlash) > flashThreshold || rollFlash > flashThreshold)
    {
        rollFlash *= flashDecay;

        if (rollFlash < flashThreshold)
            rollFlash = 0.0f;

        rollButton.getProperties().set ("litAmt", (double) rollFlash);
        rollButton.repaint();
        repaintPlateAround (rollButton, buttonGlowReach);
    }

    // The LEVEL knob belongs to the built-in sound.
    const bool builtInSound = processor.builtInSound;

    if (builtInSound != lastBuiltInSound)
    {
        lastBuiltInSound = builtInSound;
        levelKnob.setVisible (builtInSound);
        repaint();
    }

    // The meter falls back slowly from each peak; a level that stays put is not repainted.
    if (builtInSound)
    {
        auto level = juce::jmax (meterLevel * meterDecay, processor.outputPeak.load());

        if (level < meterFloor)
            level = 0.0f;

        if (level != meterLevel)
        {
            meterLevel = level;
            plate.repaint (meterArea.expanded (2));
        }
    }

    // The transport, read again.
    const bool playingNow = processor.playing;

    if (playingNow != lastPlaying)
    {
        lastPlaying = playingNow;
        transportButton.setToggleState (playingNow, juce::dontSendNotification);
        transportButton.repaint();
        plate.repaint (0, 0, plate.getWidth(), statusStripHeight);
    }
}

void ChordsEditor::refreshFromProcessor()
{
    lastChangeCounter = processor.changeCounter;

    lengthSelector.setSelectedIndex (processor.seriesLength - 1);

    // Saved states may hold counts that the keys do not offer: 3 shows as 4, and so on.
    const int bars = processor.barsPerChord;
    barsSelector.setSelectedIndex (bars >= 4 ? 2 : juce::jmax (0, bars - 1));
    octaveSelector.setSelectedMask (juce::jlimit (1, 7, processor.octaveMask.load()));
    voicingSelector.setSelectedIndex (processor.openVoicing ? 1 : 0);

    smoothToggle.setToggleState (processor.smoothVoicing, juce::dontSendNotification);
    bassToggle.setToggleState (processor.bassNote, juce::dontSendNotification);
    autoButton.setToggleState (processor.autoRoll, juce::dontSendNotification);

    const int loops = processor.autoRollLoops;
    everySelector.setSelectedIndex (loops >= 4 ? 2 : loops >= 2 ? 1 : 0);
    updateAutoDimming();

    bpmSlider.setValue (processor.bpm, juce::dontSendNotification);
    clickButton.setToggleState (processor.metronome, juce::dontSendNotification);
    clickVolKnob.setValue (processor.clickVol, juce::dontSendNotification);
    levelKnob.setValue (processor.synthVol, juce::dontSendNotification);

    // A state loaded while the window is open holds a velocity too; a knob
    // left at the old one would write it back at its next touch.
    velocityKnob.setValue (processor.noteVelocity, juce::dontSendNotification);

    chordTypeSelector.setSelectedIndex (processor.ninths ? 2 : processor.useSevenths ? 1 : 0);
    simplifyToggle.setToggleState (processor.simplify, juce::dontSendNotification);
    susToggle.setToggleState (processor.sus, juce::dontSendNotification);

    // A state loaded while the window is open can choose another output.
    if (processor.getOutputName() != lastOutputName)
        populateOutputMenu();

    // While a roll waits for the next chord change, the sounding card keeps the
    // held chord and the others show the new ones in the pending colour.
    const auto& series = processor.series;
    const auto& held = processor.heldSeries;
    const auto holding = processor.playing && processor.switchPending && ! held.empty();
    const auto heldIndex = holding ? juce::jlimit (0, (int) held.size() - 1, processor.currentChordIndex.load()) : -1;
    const auto shownCount = juce::jmax ((int) series.size(), heldIndex + 1);

    // What the window showed, so that only what changed is repainted.
    const auto layoutBefore = getLayout();
    std::vector<ChordCard::Look> looksBefore;

    for (auto* card : cards)
        looksBefore.push_back (card->getLook());

    for (int i = 0; i < cards.size(); ++i)
    {
        auto& card = *cards[i];
        card.setVisible (i < shownCount);

        if (i >= shownCount)
            continue;

        if (i == heldIndex)
        {
            card.name = chordName (held[(size_t) i]);
            card.pendingSwap = false;
        }
        else if (i < (int) series.size())
        {
            card.name = chordName (series[(size_t) i]);
            card.pendingSwap = holding && ! processor.pinned[i];
        }

        card.pinned = processor.pinned[i];

        if (revealedNames[i].isNotEmpty() && revealedNames[i] == card.name)
        {
            revealed[i] = true;
        }
        else
        {
            revealed[i] = false;
            revealedNames[i].clear();
        }

        card.earHidden = processor.earMode && ! revealed[i];
    }

    historyTicker.repaint();
    resized();

    // A card shown or hidden moves every card and its glow: all of it. A roll
    // or a switch moves nothing, and a large window repaints only what
    // changed: the cards' changed parts and their glows, the status and the
    // readout (a switch ends with the held chord).
    if (getLayout() != layoutBefore)
    {
        for (auto* card : cards)
            card->repaint();

        repaint();
        return;
    }

    for (int i = 0; i < cards.size(); ++i)
        repaintCardChanges (*cards[i], looksBefore[(size_t) i]);

    plate.repaint (getStatusArea());
    repaintReadout();
}

void ChordsEditor::repaintCardChanges (ChordCard& card, const ChordCard::Look& before)
{
    card.repaintChangesSince (before);

    // The glow on the plate follows the highlight and its colour. The card's
    // body hides it but in the rounded corners, and there only the plate around
    // the body is repainted.
    const auto glow = [] (const ChordCard::Look& look)
    {
        return look.pendingSwap ? 2 : look.current ? 1 : 0;
    };

    if (glow (before) == glow (card.getLook()))
        return;

    const auto bounds = card.getBounds();
    const auto corner = (int) ChordCard::cornerRadius;
    juce::RectangleList<int> around (bounds.expanded (cardGlowReach));
    around.subtract (bounds.reduced (0, corner));
    around.subtract (bounds.reduced (corner, 0));

    for (const auto& part : around)
        plate.repaint (part);
}

bool ChordsEditor::keyPressed (const juce::KeyPress& key)
{
    // An open lesson keeps its keys even where the focus came back to the
    // window without it (a pop-up menu closing, the window manager).
    if (passKeyToWalkthrough (key))
        return true;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::spaceKey && noModifiers (key))
    {
        transportButton.triggerClick();
        return true;
    }

    if ((code == juce::KeyPress::returnKey && noModifiers (key)) || isLetterKey (key, 'R'))
    {
        rollAndFlash();
        return true;
    }

    if (isLetterKey (key, 'E'))
    {
        setEarMode (! processor.earMode);
        return true;
    }

    if (isLetterKey (key, 'A'))
    {
        const bool wasOn = processor.autoRoll;
        processor.autoRoll = ! wasOn;

        if (wasOn)
            processor.cancelAutoRoll();

        refreshFromProcessor();
        return true;
    }

    return false;
}

void ChordsEditor::parentHierarchyChanged()
{
    if (! isStandalone)
        return;

    auto* window = getTopLevelComponent();

    if (window == this || window == shellWindow.getComponent())
        return;

    if (shellWindow != nullptr)
        shellWindow->removeKeyListener (&windowKeys);

    shellWindow = window;
    shellWindow->addKeyListener (&windowKeys);
}

void ChordsEditor::setEarMode (bool on)
{
    processor.earMode = on;

    for (int i = 0; i < cards.size(); ++i)
    {
        revealed[i] = false;
        revealedNames[i].clear();
    }

    refreshFromProcessor();
}

void ChordsEditor::updateAutoDimming()
{
    const bool autoRoll = processor.autoRoll;
    everySelector.setEnabled (autoRoll);
    everySelector.setAlpha (autoRoll ? 1.0f : 0.35f);

    // The plate draws the EVERY caption and the Auto glow in the CHORDS section.
    if (autoRoll != lastAutoRoll)
    {
        lastAutoRoll = autoRoll;
        plate.repaint (chordsArea);
    }
}

void ChordsEditor::populateOutputMenu()
{
    lastOutputName = processor.getOutputName();
    ui::fillOutputMenu (outputBox, isStandalone, processor.builtInSound, lastOutputName, midiOutputs);
    outputBox.onChange = [this] { processor.setOutput (ui::outputKeyForItem (outputBox.getSelectedId(), midiOutputs)); };
}
