#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

/** Owns the open MIDI output device. The message thread opens and closes it;
    the audio thread feeds it without ever waiting on the lock. */
class MidiOutputHolder
{
public:
    /** Replaces the open device; an empty identifier only closes it. */
    void setDevice (const juce::String& identifier);

    juce::String getDeviceId() const;

    /** Hands a block to the open device, or drops it when the lock is busy. */
    void sendBlock (const juce::MidiBuffer& midi, double sampleRate);

private:
    juce::CriticalSection lock;
    std::unique_ptr<juce::MidiOutput> device;
    juce::String deviceId;
};
