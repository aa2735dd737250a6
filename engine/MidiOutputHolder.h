#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

/** Owns the open MIDI output device. The message thread opens and closes it;
    the audio thread feeds it without ever waiting on the lock, and keeps what a
    busy lock holds up in room reserved ahead. */
class MidiOutputHolder
{
public:
    /** What the holder sends to: an open MIDI output device, or a stand-in for one. */
    class Device
    {
    public:
        virtual ~Device() = default;
        virtual void sendMessageNow (const juce::MidiMessage& message) = 0;

        /** Queues the block, each event at startMillis plus its place in the block. */
        virtual void sendBlockOfMessages (const juce::MidiBuffer& midi, double startMillis, double sampleRate) = 0;

        /** Drops what is queued and not yet sent. */
        virtual void clearAllPendingMessages() = 0;

        /** The clock that the queue plays its time stamps by, in milliseconds. */
        virtual double getMillisecondCounter() { return juce::Time::getMillisecondCounter(); }
    };

    MidiOutputHolder();

    /** Replaces the open device; an empty identifier only closes it. */
    void setDevice (const juce::String& identifier);

    /** Replaces the open device by one already open under the identifier, or by none. */
    void setDevice (std::unique_ptr<Device> newDevice, const juce::String& identifier);

    juce::String getDeviceId() const;

    /** Hands a block to the open device, stamped no earlier than anything sent before.
        When the lock is busy, the block's notes wait and go out with the next call that
        gets through, ahead of its block; call it for every block, empty ones too. */
    void sendBlock (const juce::MidiBuffer& midi, double sampleRate);

    /** Guards the device, its identifier and its count of changes: the message thread
        enters it, the audio thread only tries it. */
    juce::CriticalSection lock;

private:
    /** A kept message: a note-on, a note-off or an all-notes-off. */
    struct Message
    {
        juce::uint8 status, data1, data2;

        int channel() const noexcept      { return status & 0x0f; }
        bool isNoteOn() const noexcept    { return (status & 0xf0) == 0x90 && data2 > 0; }
        bool isNoteOff() const noexcept   { return (status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && data2 == 0); }
        bool isNote() const noexcept      { return (status & 0xf0) == 0x80 || (status & 0xf0) == 0x90; }
        bool isAllNotesOff() const noexcept { return (status & 0xf0) == 0xb0 && data1 == 123; }
    };

    void followDevice (int change);
    double startStamp (const juce::MidiBuffer& midi, double sampleRate) const;
    static double stampOf (double startMillis, int samplePosition, double sampleRate) noexcept;

    void keep (const juce::MidiBuffer& midi);
    void keepNoteOn (Message message);
    void keepNoteOff (Message message);
    void keepAllNotesOff (Message message);
    int lastKeptAbout (Message note) const noexcept;
    void sendKept (double startMillis, double sampleRate);

    std::unique_ptr<Device> device;
    juce::String deviceId;
    std::atomic<int> deviceChanges { 0 };   // changed under the lock, read without it

    // Audio thread only, about the device that was open when the audio thread last
    // looked: the notes that a busy lock held up, and the latest time stamp it was sent.
    int seenChange = 0;
    std::vector<Message> kept;
    juce::MidiBuffer keptBlock;
    double lastStamp = 0.0;
};
