#include "ChordsEditor.h"

namespace
{
    // EVERY and BARS both offer 1, 2 and 4.
    int countForSegment (int index)
    {
        return index == 0 ? 1 : index == 1 ? 2 : 4;
    }
}

void ChordsEditor::connectHandlers()
{
    rollButton.onClick = [this] { rollAndFlash(); };

    autoButton.onClick = [this]
    {
        const auto on = autoButton.getToggleState();
        processor.autoRoll = on;

        // Switching Auto off takes back only a change that an automatic roll made.
        if (! on)
        {
            processor.cancelAutoRoll();
            refreshFromProcessor();
        }

        updateAutoDimming();
    };

    everySelector.onChange = [this] (int index) { processor.autoRollLoops = countForSegment (index); };

    transportButton.onClick = [this]
    {
        const auto on = transportButton.getToggleState();
        processor.playing = on;

        // Stopping takes back a roll that has not switched in yet.
        if (! on)
            processor.cancelPendingRoll();
    };

    bpmSlider.onValueChange = [this] { processor.bpm = (float) bpmSlider.getValue(); };
    freezeButton.onClick = [this] { processor.freeze = freezeButton.getToggleState(); };
    panicButton.onClick = [this] { processor.panicRequested = true; };

    lengthSelector.onChange = [this] (int index)
    {
        processor.setSeriesLength (index + 1);
        refreshFromProcessor();
    };

    barsSelector.onChange = [this] (int index) { processor.barsPerChord = countForSegment (index); };

    // The voicing options re-voice the series at once; playback goes on where it is.
    octaveSelector.onChange = [this] (int mask)
    {
        processor.octaveMask = mask;
        processor.rebuildVoicing (false);
    };

    voicingSelector.onChange = [this] (int index)
    {
        processor.openVoicing = index == 1;
        processor.rebuildVoicing (false);
    };

    smoothToggle.onClick = [this]
    {
        processor.smoothVoicing = smoothToggle.getToggleState();
        processor.rebuildVoicing (false);
    };

    bassToggle.onClick = [this]
    {
        processor.bassNote = bassToggle.getToggleState();
        processor.rebuildVoicing (false);
    };

    clickButton.onClick = [this] { processor.metronome = clickButton.getToggleState(); };
    clickVolKnob.onValueChange = [this] { processor.clickVol = (float) clickVolKnob.getValue(); };
    levelKnob.onValueChange = [this] { processor.synthVol = (float) levelKnob.getValue(); };
    velocityKnob.onValueChange = [this] { processor.noteVelocity = (int) velocityKnob.getValue(); };

    // The chord options take effect at the next roll.
    simplifyToggle.onClick = [this] { processor.simplify = simplifyToggle.getToggleState(); };
    susToggle.onClick = [this] { processor.sus = susToggle.getToggleState(); };

    chordTypeSelector.onChange = [this] (int index)
    {
        processor.useSevenths = index >= 1;
        processor.ninths = index == 2;
    };

    menuButton.onClick = [this] { showMainMenu(); };
    historyTicker.onPick = [this] (int index) { pickFromHistory (index); };
}

void ChordsEditor::connectCard (ChordCard& card, int slot)
{
    // The audio thread jumps to the chord at its next block.
    card.onClick = [this, slot] { processor.jumpRequest = slot; };

    card.onPin = [this, slot]
    {
        processor.togglePin (slot);
        refreshFromProcessor();
    };

    // The reveal holds only while the card keeps this name.
    card.onReveal = [this, slot]
    {
        revealed[slot] = true;
        revealedNames[slot] = cards[slot]->name;
        refreshFromProcessor();
    };
}

void ChordsEditor::pickFromHistory (int index)
{
    processor.restoreFromHistory (index);
    historyTicker.scroll = 0.0f;
    historyTicker.hovered = -1;
    refreshFromProcessor();
}

void ChordsEditor::rollAndFlash()
{
    processor.roll();
    historyTicker.scroll = 0.0f;
    rollFlash = 1.0f;
    refreshFromProcessor();
}
