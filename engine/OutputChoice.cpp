#include "ChordsProcessor.h"

#include "BuiltInSounds.h"
#include "SampleBank.h"

void ChordsProcessor::setOutput (const juce::String& key)
{
    const auto id = soundIdForKey (key);

    if (id >= 0)
    {
        // The sound number goes out before the flag, so the audio thread never
        // renders a built-in sound with the number of an earlier one.
        soundId = id;
        builtInSound = true;
        midiOut.setDevice ({});

        if (id == 4)
            getSampleBank();

        return;
    }

    builtInSound = false;
    midiOut.setDevice (isStandalone() ? key : juce::String());
}

juce::String ChordsProcessor::getOutputName() const
{
    return builtInSound ? soundKeyForId (soundId) : midiOut.getDeviceId();
}
