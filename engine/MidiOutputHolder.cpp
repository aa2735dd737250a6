#include "MidiOutputHolder.h"

void MidiOutputHolder::setDevice (const juce::String& identifier)
{
    // Opening and closing can be slow, so both happen outside the lock.
    std::unique_ptr<juce::MidiOutput> newDevice;

    if (identifier.isNotEmpty())
    {
        newDevice = juce::MidiOutput::openDevice (identifier);

        if (newDevice != nullptr)
            newDevice->startBackgroundThread();
    }

    std::unique_ptr<juce::MidiOutput> previous;

    {
        const juce::ScopedLock sl (lock);

        // A device that is left must not keep notes hanging.
        if (device != nullptr)
            for (int channel = 1; channel <= 16; ++channel)
                device->sendMessageNow (juce::MidiMessage::allNotesOff (channel));

        previous = std::move (device);
        device = std::move (newDevice);
        deviceId = device != nullptr ? identifier : juce::String();
    }
}

juce::String MidiOutputHolder::getDeviceId() const
{
    const juce::ScopedLock sl (lock);
    return deviceId;
}

void MidiOutputHolder::sendBlock (const juce::MidiBuffer& midi, double sampleRate)
{
    const juce::ScopedTryLock sl (lock);

    if (sl.isLocked() && device != nullptr)
        device->sendBlockOfMessages (midi, juce::Time::getMillisecondCounter() + 1.0, sampleRate);
}
