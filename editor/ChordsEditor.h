#pragma once

#include "engine/ChordsProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The main window. */
class ChordsEditor : public juce::AudioProcessorEditor
{
public:
    explicit ChordsEditor (ChordsProcessor& processor);

    void paint (juce::Graphics& g) override;

private:
    ChordsProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsEditor)
};
