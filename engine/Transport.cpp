#include "ChordsProcessor.h"

void ChordsProcessor::prepareToPlay (double, int) {}

void ChordsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    // Incoming host MIDI never passes through.
    if (! isStandalone())
        midiMessages.clear();
}
