#include "DeviceStandIn.h"

#include <gtest/gtest.h>

namespace
{
    // A key that no MIDI device has: this machine has none at all.
    const juce::String missingDevice ("no-such-midi-device");

    juce::MidiBuffer blockOf (const std::vector<Event>& events)
    {
        juce::MidiBuffer midi;

        for (const auto& e : events)
        {
            // Status already carries the channel, as on, off and allOff build it.
            const juce::uint8 bytes[] { (juce::uint8) e.status, (juce::uint8) e.data1, (juce::uint8) e.data2 };
            midi.addEvent (bytes, 3, e.offset);
        }

        return midi;
    }

    // Channels 1 to 16 go into the status byte's low four bits, so a note-on on channel 2 is 0x91.
    Event on (int note, int offset = 0, int channel = 1)  { return { offset, 0x90 + channel - 1, note, 100 }; }
    Event off (int note, int offset = 0, int channel = 1) { return { offset, 0x80 + channel - 1, note, 0 }; }
    Event allOff (int channel = 1)                         { return { 0, 0xb0 + channel - 1, 123, 0 }; }
}

TEST (MidiOutputHolder, WithoutADevice)
{
    MidiOutputHolder holder;
    EXPECT_EQ (holder.getDeviceId(), "");

    // An identifier that no device has leaves the holder with no device, and an empty one keeps it
    // that way.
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

    // Only shows that a real device takes a block; what it received is not read back.
    holder.sendBlock (blockOf ({ on (60), off (60, 100) }), 48000.0);

    holder.setDevice ({});
    EXPECT_EQ (holder.getDeviceId(), "");
}

TEST (MidiOutputHolder, ALeftDeviceGetsAllNotesOffOnEveryChannel)
{
    DeviceLog first, second;
    MidiOutputHolder holder;
    holder.setDevice (std::make_unique<DeviceStandIn> (first), "first");
    EXPECT_EQ (holder.getDeviceId(), "first");

    // A note-on still queued when the device is left is dropped before the all-notes-off.
    holder.sendBlock (blockOf ({ on (60) }), 48000.0);
    holder.setDevice (std::make_unique<DeviceStandIn> (second), "second");
    EXPECT_EQ (holder.getDeviceId(), "second");
    // The note-on from the block, then the queue cleared at index 1, then all notes off on
    // channels 1 to 16 at indices 2 to 17: 1 + 1 + 16 = 18.
    ASSERT_EQ (first.events.size(), 18u);
    EXPECT_EQ (first.events[1], queueCleared);

    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_EQ (first.events[(size_t) channel + 1], (Event { -1, 0xb0 + channel - 1, 123, 0 }));

    holder.setDevice (nullptr, "third");
    EXPECT_EQ (holder.getDeviceId(), "");
    // The second device heard no notes, only the clear and its 16 all-notes-off: 17.
    EXPECT_EQ (second.events.size(), 17u);
}

// Blocks sent while another thread holds the lock, then one block after it lets go:
// what reaches the device.
TEST (MidiOutputHolder, NotesHeldUpByABusyLockGoOutAheadOfTheNextBlock)
{
    // Kept messages lose their offsets and go out at offset 0 ahead of the next block's own. In
    // the last case, the second all-notes-off on channel 1 removes the waiting note-on for 60 and
    // replaces the first one, so it comes after channel 2's.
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
        DeviceLog received;
        MidiOutputHolder holder;
        holder.setDevice (std::make_unique<DeviceStandIn> (received), "stand-in");

        LockTaker taker (holder.lock);
        taker.take();

        for (const auto& block : c.heldUp)
            holder.sendBlock (blockOf (block), 48000.0);

        taker.letGo();

        // Letting go sends nothing by itself; the kept messages wait for the next sendBlock.
        EXPECT_TRUE (received.events.empty());
        holder.sendBlock (blockOf (c.next), 48000.0);
        EXPECT_EQ (received.events, c.received);
    }
}

TEST (MidiOutputHolder, NotesHeldUpForADeviceThatClosedGoWithIt)
{
    DeviceLog first, second;
    MidiOutputHolder holder;
    holder.setDevice (std::make_unique<DeviceStandIn> (first), "first");
    holder.sendBlock (blockOf ({ on (60) }), 48000.0);

    LockTaker taker (holder.lock);
    taker.take();
    // Kept back by the busy lock rather than sent.
    holder.sendBlock (blockOf ({ off (60), on (64) }), 48000.0);
    taker.letGo();

    // The first device's notes end with its all notes off, and the second never hears note 64.
    holder.setDevice (std::make_unique<DeviceStandIn> (second), "second");
    holder.sendBlock (blockOf ({ off (64) }), 48000.0);

    EXPECT_EQ (first.events.size(), 18u);
    // The last of the 18 is all notes off on channel 16; the kept off(60) and on(64) never reach
    // the first device.
    EXPECT_EQ (first.events.back(), (Event { -1, 0xbf, 123, 0 }));
    EXPECT_EQ (second.events, std::vector<Event> ({ off (64) }));
}

// Blocks handed over one after another, each with the device's clock at that moment,
// and the time stamps that reach the device. At 48 kHz a millisecond is 48 samples.
TEST (MidiOutputHolder, StampsNeverRunBackwardsAndMoveOnlyWhenTheyWould)
{
    // At 1000 ms with offset 480 (10 ms) the stamp is 1000 + 1 + 10 = 1011. The burst would start
    // at 1001, before 1011, so it starts at 1011 and offset 96 lands at 1013. The third block
    // starts at 1001, and offset 960 gives 1021, which is not before 1013, so it stays.
    const struct
    {
        const char* what;
        double clock;
        bool lockBusy;
        std::vector<Event> block;
        std::vector<double> stamps;
    } steps[] {
        { "a millisecond ahead of the clock, plus the offset", 1000.0, false, { on (60, 480) }, { 1011.0 } },
        { "a burst: the block moves to the last stamp", 1000.0, false, { off (60), on (64, 96) }, { 1011.0, 1013.0 } },
        { "late enough in its block: stays where it was", 1000.0, false, { off (64, 960) }, { 1021.0 } },
        { "held up by the lock", 1005.0, true, { on (67, 48) }, {} },
        { "kept notes go with an empty block, not before the last stamp", 1006.0, false, {}, { 1021.0 } },
        { "later callbacks run on the clock again", 2000.0, false, { off (67) }, { 2001.0 } },
        { "a clock that started over is followed", 10.0, false, { on (60) }, { 11.0 } },
    };

    DeviceLog log;
    MidiOutputHolder holder;
    holder.setDevice (std::make_unique<DeviceStandIn> (log), "stand-in");
    LockTaker taker (holder.lock);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto sent = log.stamps.size();
        log.clock = step.clock;

        if (step.lockBusy)
            taker.take();

        holder.sendBlock (blockOf (step.block), 48000.0);
        // letGo returns at once when the lock was never taken, so it can run after every step.
        taker.letGo();

        // Only the stamps this step added are compared.
        EXPECT_EQ (std::vector<double> (log.stamps.begin() + (long) sent, log.stamps.end()), step.stamps);
    }
}
