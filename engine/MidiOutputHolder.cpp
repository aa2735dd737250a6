#include "MidiOutputHolder.h"

#include <algorithm>

namespace
{
    /** A MIDI output device that JUCE opened. */
    class OpenedDevice : public MidiOutputHolder::Device
    {
    public:
        explicit OpenedDevice (std::unique_ptr<juce::MidiOutput> openedOutput) : output (std::move (openedOutput)) {}

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            output->sendMessageNow (message);
        }

        void sendBlockOfMessages (const juce::MidiBuffer& midi, double startMillis, double sampleRate) override
        {
            output->sendBlockOfMessages (midi, startMillis, sampleRate);
        }

        void clearAllPendingMessages() override
        {
            output->clearAllPendingMessages();
        }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };

    // However long the lock stays busy, what waits cancels down to at most a note-off
    // and a note-on for each channel and note, and one all-notes-off for each channel.
    constexpr size_t maxKept = 16 * 128 * 2 + 16;

    // Blocks moved to the last stamp sent never run further ahead of the clock than the
    // audio of a burst of callbacks; a clock further behind than this has started over
    // (the millisecond counter wraps after 49.7 days).
    constexpr double maxStampLead = 1000.0;
}

MidiOutputHolder::MidiOutputHolder()
{
    kept.reserve (maxKept);
    keptBlock.ensureSize (maxKept * (sizeof (juce::int32) + sizeof (juce::uint16) + 3));
}

void MidiOutputHolder::setDevice (const juce::String& identifier)
{
    // Opening and closing can be slow, so both happen outside the lock.
    std::unique_ptr<Device> newDevice;

    if (identifier.isNotEmpty())
    {
        if (auto output = juce::MidiOutput::openDevice (identifier))
        {
            output->startBackgroundThread();
            newDevice = std::make_unique<OpenedDevice> (std::move (output));
        }
    }

    setDevice (std::move (newDevice), identifier);
}

void MidiOutputHolder::setDevice (std::unique_ptr<Device> newDevice, const juce::String& identifier)
{
    std::unique_ptr<Device> previous;

    {
        const juce::ScopedLock sl (lock);

        // A device that is left must not keep notes hanging: what it still has queued
        // (up to a block ahead) would go out after the all-notes-off.
        if (device != nullptr)
        {
            device->clearAllPendingMessages();

            for (int channel = 1; channel <= 16; ++channel)
                device->sendMessageNow (juce::MidiMessage::allNotesOff (channel));
        }

        previous = std::move (device);
        device = std::move (newDevice);
        deviceId = device != nullptr ? identifier : juce::String();
        ++deviceChanges;
    }
}

juce::String MidiOutputHolder::getDeviceId() const
{
    const juce::ScopedLock sl (lock);
    return deviceId;
}

void MidiOutputHolder::sendBlock (const juce::MidiBuffer& midi, double sampleRate)
{
    if (midi.isEmpty() && kept.empty())
        return;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
    {
        keep (midi);
        return;
    }

    // Notes kept for a device that has been closed since go with it: it got all notes off.
    followDevice (deviceChanges);

    if (device == nullptr)
    {
        kept.clear();
        return;
    }

    const auto start = startStamp (midi, sampleRate);
    sendKept (start, sampleRate);

    if (! midi.isEmpty())
        device->sendBlockOfMessages (midi, start, sampleRate);

    lastStamp = stampOf (start, midi.isEmpty() ? 0 : midi.getLastEventTime(), sampleRate);
}

//==============================================================================
void MidiOutputHolder::followDevice (int change)
{
    if (seenChange != change)
    {
        kept.clear();
        lastStamp = 0.0;
        seenChange = change;
    }
}

double MidiOutputHolder::startStamp (const juce::MidiBuffer& midi, double sampleRate) const
{
    // The device plays by time stamp: a callback that runs early (two back to back)
    // would stamp its notes ahead of the previous block's, so its block starts at the
    // last stamp sent instead. A clock far behind that stamp has started over.
    const auto start = device->getMillisecondCounter() + 1.0;
    const auto first = stampOf (start, kept.empty() ? midi.getFirstEventTime() : 0, sampleRate);

    return first >= lastStamp || first < lastStamp - maxStampLead ? start : lastStamp;
}

double MidiOutputHolder::stampOf (double startMillis, int samplePosition, double sampleRate) noexcept
{
    // Reckoned as the device's queue reckons it, so that the comparison with it holds exactly.
    return startMillis + (1000.0 / sampleRate) * samplePosition;
}

//==============================================================================
void MidiOutputHolder::keep (const juce::MidiBuffer& midi)
{
    followDevice (deviceChanges);

    // Notes and all-notes-off, the only messages the engine sends, wait; nothing else does.
    for (const auto event : midi)
    {
        if (event.numBytes != 3)
            continue;

        const Message message { event.data[0], event.data[1], event.data[2] };

        if (message.isNoteOn())
            keepNoteOn (message);
        else if (message.isNoteOff())
            keepNoteOff (message);
        else if (message.isAllNotesOff())
            keepAllNotesOff (message);
    }
}

void MidiOutputHolder::keepNoteOn (Message message)
{
    // A second note-on of a note that waits would only restrike it.
    const auto last = lastKeptAbout (message);

    if (last < 0 || ! kept[(size_t) last].isNoteOn())
        kept.push_back (message);
}

void MidiOutputHolder::keepNoteOff (Message message)
{
    const auto last = lastKeptAbout (message);

    // A note-off for a note-on that waits: the note never reached the device, and both go.
    if (last >= 0 && kept[(size_t) last].isNoteOn())
        kept.erase (kept.begin() + last);
    else if (last < 0)
        kept.push_back (message);
}

void MidiOutputHolder::keepAllNotesOff (Message message)
{
    // The channel's waiting note-ons would end at once, and an earlier all-notes-off is
    // repeated by this one.
    kept.erase (std::remove_if (kept.begin(), kept.end(), [message] (Message k)
                                {
                                    return k.channel() == message.channel() && (k.isNoteOn() || k.isAllNotesOff());
                                }),
                kept.end());
    kept.push_back (message);
}

int MidiOutputHolder::lastKeptAbout (Message note) const noexcept
{
    for (auto i = (int) kept.size(); --i >= 0;)
    {
        const auto& k = kept[(size_t) i];

        if (k.isNote() && k.channel() == note.channel() && k.data1 == note.data1)
            return i;
    }

    return -1;
}

void MidiOutputHolder::sendKept (double startMillis, double sampleRate)
{
    if (kept.empty())
        return;

    // In the order they came, all at the start of this block.
    keptBlock.clear();

    for (const auto& k : kept)
    {
        const juce::uint8 bytes[] { k.status, k.data1, k.data2 };
        keptBlock.addEvent (bytes, 3, 0);
    }

    kept.clear();
    device->sendBlockOfMessages (keptBlock, startMillis, sampleRate);
}
