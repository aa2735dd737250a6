#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The OUT selector's items: 1 to 10 are a built-in sound's id + 1, 50 is
// "MIDI to DAW" (plug-in only), 100 + i is device i of the window's device list
// (standalone only).

namespace ui
{
    /** Refills the box and the device list, then selects the current output, all
        without notification. */
    void fillOutputMenu (juce::ComboBox& box, bool standalone, bool builtInSoundActive,
                         const juce::String& currentKey, juce::Array<juce::MidiDeviceInfo>& devices);

    /** The output key for a chosen item; ids that name nothing give the host output (empty). */
    juce::String outputKeyForItem (int itemId, const juce::Array<juce::MidiDeviceInfo>& devices);

    /** True when the system's MIDI outputs differ from the list in number or, in order, in identifier. */
    bool midiOutputsChanged (const juce::Array<juce::MidiDeviceInfo>& devices);
}
