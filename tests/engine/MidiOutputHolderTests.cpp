#include "TransportRig.h"

#include "engine/MidiOutputHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bitset>
#include <optional>
#include <thread>

namespace
{
    // A key that no MIDI device has: this machine has none at all.
    const juce::String missingDevice ("no-such-midi-device");

    /** Where a device dropped what it had queued. */
    const Event cleared { -2, 0, 0, 0 };

    /** Stands in for a MIDI device: everything that reaches it, in order. */
    class RecordingDevice : public MidiOutputHolder::Device
    {
    public:
        explicit RecordingDevice (std::vector<Event>& received) : log (received) {}

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            const auto* d = message.getRawData();
            log.push_back ({ -1, d[0], d[1], d[2] });
        }

        void sendBlockOfMessages (const juce::MidiBuffer& midi, double, double) override
        {
            for (const auto& e : TransportRig::events (midi))
                log.push_back (e);
        }

        void clearAllPendingMessages() override
        {
            log.push_back (cleared);
        }

    private:
        std::vector<Event>& log;
    };

    /** Another thread holds the lock while this lives, as the message thread does
        while it reads the device's identifier for a saved state or a menu. */
    class LockHeld
    {
    public:
        explicit LockHeld (juce::CriticalSection& lock)
            : thread ([this, &lock]
                      {
                          const juce::ScopedLock sl (lock);
                          held = true;

                          while (! letGo)
                              std::this_thread::yield();
                      })
        {
            while (! held)
                std::this_thread::yield();
        }

        ~LockHeld()
        {
            letGo = true;
            thread.join();
        }

    private:
        std::atomic<bool> held { false }, letGo { false };
        std::thread thread;
    };

    juce::MidiBuffer blockOf (const std::vector<Event>& events)
    {
        juce::MidiBuffer midi;

        for (const auto& e : events)
        {
            const juce::uint8 bytes[] { (juce::uint8) e.status, (juce::uint8) e.data1, (juce::uint8) e.data2 };
            midi.addEvent (bytes, 3, e.offset);
        }

        return midi;
    }

    Event on (int note, int offset = 0, int channel = 1)  { return { offset, 0x90 + channel - 1, note, 100 }; }
    Event off (int note, int offset = 0, int channel = 1) { return { offset, 0x80 + channel - 1, note, 0 }; }
    Event allOff (int channel = 1)                         { return { 0, 0xb0 + channel - 1, 123, 0 }; }
}

TEST (MidiOutputHolder, WithoutADevice)
{
    MidiOutputHolder holder;
    EXPECT_EQ (holder.getDeviceId(), "");

    holder.setDevice (missingDevice);
    EXPECT_EQ (holder.getDeviceId(), "");

    holder.setDevice ({});
    EXPECT_EQ (holder.getDeviceId(), "");

    // Nothing to send to: the block goes nowhere.
    holder.sendBlock (blockOf ({ on (60) }), 48000.0);
    EXPECT_EQ (holder.getDeviceId(), "");
}

TEST (MidiOutputHolder, OpensAndClosesARealDevice)
{
    const auto devices = juce::MidiOutput::getAvailableDevices();

    if (devices.isEmpty())
        GTEST_SKIP() << "no MIDI output device on this machine";

    MidiOutputHolder holder;
    holder.setDevice (devices[0].identifier);
    EXPECT_EQ (holder.getDeviceId(), devices[0].identifier);

    holder.sendBlock (blockOf ({ on (60), off (60, 100) }), 48000.0);

    holder.setDevice ({});
    EXPECT_EQ (holder.getDeviceId(), "");
}

TEST (MidiOutputHolder, ALeftDeviceGetsAllNotesOffOnEveryChannel)
{
    std::vector<Event> first, second;
    MidiOutputHolder holder;
    holder.setDevice (std::make_unique<RecordingDevice> (first), "first");
    EXPECT_EQ (holder.getDeviceId(), "first");

    // A note-on still queued when the device is left is dropped before the all-notes-off.
    holder.sendBlock (blockOf ({ on (60) }), 48000.0);
    holder.setDevice (std::make_unique<RecordingDevice> (second), "second");
    EXPECT_EQ (holder.getDeviceId(), "second");
    ASSERT_EQ (first.size(), 18u);
    EXPECT_EQ (first[1], cleared);

    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_EQ (first[(size_t) channel + 1], (Event { -1, 0xb0 + channel - 1, 123, 0 }));

    holder.setDevice (nullptr, "third");
    EXPECT_EQ (holder.getDeviceId(), "");
    EXPECT_EQ (second.size(), 17u);
}

// Blocks sent while another thread holds the lock, then one block after it lets go:
// what reaches the device.
TEST (MidiOutputHolder, NotesHeldUpByABusyLockGoOutAheadOfTheNextBlock)
{
    const struct
    {
        const char* what;
        std::vector<std::vector<Event>> heldUp;
        std::vector<Event> next, received;
    } cases[] {
        { "in their order", { { off (55, 10), on (60, 10) }, { on (64, 300) } }, { on (67, 5) },
          { off (55), on (60), on (64), on (67, 5) } },
        { "a note-on and its note-off drop together", { { on (60) }, { off (60), on (64) }, { off (64, 7) } }, { on (67) },
          { on (67) } },
        { "a note-off waits once", { { off (55) }, { off (55) } }, {}, { off (55) } },
        { "all notes off ends the channel's waiting note-ons", { { off (55), on (60), on (62, 0, 2) }, { allOff(), on (64) } }, {},
          { off (55), on (62, 0, 2), allOff(), on (64) } },
        { "all notes off waits once per channel", { { allOff(), on (60), allOff (2) }, { allOff() } }, {},
          { allOff (2), allOff() } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<Event> received;
        MidiOutputHolder holder;
        holder.setDevice (std::make_unique<RecordingDevice> (received), "recorder");

        {
            const LockHeld held (holder.lock);

            for (const auto& block : c.heldUp)
                holder.sendBlock (blockOf (block), 48000.0);
        }

        EXPECT_TRUE (received.empty());
        holder.sendBlock (blockOf (c.next), 48000.0);
        EXPECT_EQ (received, c.received);
    }
}

TEST (MidiOutputHolder, NotesHeldUpForADeviceThatClosedGoWithIt)
{
    std::vector<Event> first, second;
    MidiOutputHolder holder;
    holder.setDevice (std::make_unique<RecordingDevice> (first), "first");
    holder.sendBlock (blockOf ({ on (60) }), 48000.0);

    {
        const LockHeld held (holder.lock);
        holder.sendBlock (blockOf ({ off (60), on (64) }), 48000.0);
    }

    // The first device's notes end with its all notes off, and the second never hears note 64.
    holder.setDevice (std::make_unique<RecordingDevice> (second), "second");
    holder.sendBlock (blockOf ({ off (64) }), 48000.0);

    EXPECT_EQ (first.size(), 18u);
    EXPECT_EQ (first.back(), (Event { -1, 0xbf, 123, 0 }));
    EXPECT_EQ (second, std::vector<Event> ({ off (64) }));
}

// The player plays, rolls, stops and panics at random while another thread takes
// the lock across runs of blocks: whatever a busy lock held up, no note stays on.
TEST (MidiOutputHolder, EveryNoteOnThatReachesTheDeviceIsMatchedByItsNoteOff)
{
    std::vector<Event> received;
    TransportRig rig (TransportRig::Wrapper::standalone, 44100.0, 1024);
    auto& p = *rig.processor;
    p.midiOut.setDevice (std::make_unique<RecordingDevice> (received), "recorder");
    p.bpm = 300.0f;
    p.playing = true;

    juce::Random random (20260401);
    std::optional<LockHeld> held;
    int noteOffsHeldUp = 0;

    for (int block = 0; block < 20000; ++block)
    {
        if (random.nextInt (16) == 0)
        {
            if (held.has_value())
                held.reset();
            else
                held.emplace (p.midiOut.lock);
        }

        switch (random.nextInt (64))
        {
            case 0:  p.roll(); break;
            case 1:  p.panicRequested = true; break;
            case 2:  p.playing = ! p.playing; break;
            case 3:  p.setSeriesLength (1 + random.nextInt (8)); break;
            default: break;
        }

        for (const auto& e : rig.render (1 + random.nextInt (1024)))
            noteOffsHeldUp += held.has_value() && e.status == 0x80 ? 1 : 0;
    }

    held.reset();
    p.playing = false;
    rig.render (256);
    EXPECT_GT (noteOffsHeldUp, 100);

    std::bitset<128> sounding;

    for (const auto& e : received)
    {
        if (e.status == 0x90)
        {
            ASSERT_FALSE (sounding[(size_t) e.data1]) << "note " << e.data1 << " struck twice";
            sounding.set ((size_t) e.data1);
        }
        else if (e.status == 0x80)
        {
            sounding.reset ((size_t) e.data1);
        }
        else if (e.status == 0xb0 && e.data1 == 123)
        {
            sounding.reset();
        }
    }

    EXPECT_TRUE (sounding.none()) << sounding.count() << " notes left on";
}
