// The standalone's chords as a MIDI device receives them, through the real processor:
// whatever a busy device lock or the callbacks' timing do, no note that the engine has
// ended stays on at the device.

#include "DeviceStandIn.h"

#include <gtest/gtest.h>

namespace
{
    using Wrapper = TransportRig::Wrapper;

    /** The standalone sending four chords to a stand-in device. */
    struct DeviceRig
    {
        DeviceRig (float bpm, int bars, int maximumBlockSize = 4096)
            : rig (Wrapper::standalone, 44100.0, maximumBlockSize), p (*rig.processor)
        {
            p.midiOut.setDevice (std::make_unique<DeviceStandIn> (log), "stand-in");
            rig.setSeries (fourChords());
            p.bpm = bpm;
            p.barsPerChord = bars;
            p.playing = true;
        }

        juce::int64 samplesPerChord() const
        {
            return static_cast<juce::int64> (p.getSampleRate() * 60.0 / p.bpm) * 4 * p.barsPerChord;
        }

        /** Renders one block in a callback on time: the device's clock then moves on by its length. */
        std::vector<Event> render (int numSamples)
        {
            auto events = rig.render (numSamples);
            log.clock += 1000.0 * numSamples / p.getSampleRate();
            return events;
        }

        void renderSamples (juce::int64 total, int blockSize)
        {
            for (; total > 0; total -= blockSize)
                render (static_cast<int> (std::min<juce::int64> (blockSize, total)));
        }

        /** Renders blocks with the lock free until the device holds exactly the engine's
            notes; returns how many that took (more than the limit when it never did). */
        int blocksUntilTheDeviceMatches (int blockSize, int limit)
        {
            for (int blocks = 1; blocks <= limit; ++blocks)
            {
                render (blockSize);

                if (log.soundingByStamp() == engineSounding (p))
                    return blocks;
            }

            return limit + 1;
        }

        DeviceLog log;
        TransportRig rig;
        ChordsProcessor& p;
    };

    enum class Move { stop, chordChange, panic, jump, reprepare };

    const char* nameOf (Move move)
    {
        switch (move)
        {
            case Move::stop:        return "stop";
            case Move::chordChange: return "chord change";
            case Move::panic:       return "panic";
            case Move::jump:        return "jump to a card";
            case Move::reprepare:   return "released and prepared again";
        }

        return "";
    }
}

// The lock is held by another thread for exactly the block that ends the sounding
// chord, then let go: the next block, which has no MIDI of its own, carries the notes
// that waited.
TEST (MidiToADevice, NotesEndedWhileTheLockIsBusyAreOffWithTheFirstBlockThatGetsIt)
{
    const struct
    {
        float bpm;
        int bars;
        int blockSize;
    } tempos[] { { 120.0f, 1, 512 }, { 30.0f, 4, 512 }, { 120.0f, 1, 1 }, { 30.0f, 4, 1 } };

    for (const auto& tempo : tempos)
    {
        for (const auto move : { Move::stop, Move::chordChange, Move::panic, Move::jump, Move::reprepare })
        {
            SCOPED_TRACE (testing::Message() << nameOf (move) << " at " << tempo.bpm << " bpm, " << tempo.bars
                                             << " bars, blocks of " << tempo.blockSize);
            DeviceRig d (tempo.bpm, tempo.bars);

            // Into the second chord: in its middle, or a little before its end, so that
            // the chord change falls inside the busy block.
            const auto toChordEnd = move == Move::chordChange ? std::min (300, tempo.blockSize - 1) : d.samplesPerChord() / 2;
            d.renderSamples (2 * d.samplesPerChord() - toChordEnd, 4096);
            const auto before = engineSounding (d.p);
            ASSERT_EQ (d.log.soundingByStamp(), before);

            LockTaker taker (d.p.midiOut.lock);
            taker.take();
            const auto received = d.log.events.size();

            switch (move)
            {
                case Move::stop:        d.p.playing = false; break;
                case Move::panic:       d.p.panicRequested = true; break;
                case Move::jump:        d.p.jumpRequest = 3; break;
                case Move::reprepare:   d.p.releaseResources(); d.rig.prepare (48000.0, 4096); break;
                case Move::chordChange: break;
            }

            d.render (tempo.blockSize);
            taker.letGo();
            ASSERT_NE (engineSounding (d.p), before);
            ASSERT_EQ (d.log.events.size(), received) << "the lock did not hold the block up";

            EXPECT_EQ (d.blocksUntilTheDeviceMatches (tempo.blockSize, 4000), 1);
        }
    }
}

// Two callbacks that run back to back, or nearer together than their blocks last,
// with the chord change late in the first and the player's stop or panic at the
// start of the second: a device that plays by time stamp must not end the chord
// before it starts.
TEST (MidiToADevice, BackToBackCallbacksNeverPutNoteOffsAheadOfTheChordTheyEnd)
{
    const struct
    {
        const char* what;
        int blockSize, changeOffset;
        double millisecondsBetween;
        Move second;
    } cases[] {
        { "stop in a callback right after", 512, 400, 0.0, Move::stop },
        { "panic 5 ms after a 512-sample block", 512, 400, 5.0, Move::panic },
        { "stop 11 ms after a 1024-sample block", 1024, 1000, 11.0, Move::stop },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DeviceRig d (120.0f, 1, c.blockSize);
        d.renderSamples (d.samplesPerChord() - c.changeOffset, c.blockSize);

        d.log.clock = 5000.0;
        const auto events = d.rig.render (c.blockSize);
        ASSERT_FALSE (events.empty());
        ASSERT_EQ (events.back().offset, c.changeOffset);

        d.log.clock += c.millisecondsBetween;

        if (c.second == Move::stop)
            d.p.playing = false;
        else
            d.p.panicRequested = true;

        d.rig.render (c.blockSize);
        ASSERT_TRUE (engineSounding (d.p).none());
        EXPECT_TRUE (d.log.soundingByStamp().none()) << d.log.soundingByStamp().count() << " notes left on";
    }
}

// The player plays, rolls, stops, jumps, freezes and panics at random with the
// metronome on, the processor is now and then prepared again, blocks come in every
// size and callbacks in bursts, while another thread takes the lock across random
// runs of blocks. After every block that got the lock the device holds exactly the
// engine's notes; it never hears a note struck twice or a stamp earlier than one it
// already has; and it hears the engine's messages in their order, some left out.
TEST (MidiToADevice, AfterEveryBlockThatGetsTheLockTheDeviceHoldsTheEnginesNotes)
{
    int noteOffsHeldUp = 0, keptWithoutMidiOfTheirOwn = 0, worstLateness = 0;

    for (int seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE (testing::Message() << "seed " << seed);
        juce::Random random (seed);
        DeviceRig d (300.0f, 1, 1024);
        d.p.metronome = true;
        d.p.roll();

        LockTaker taker (d.p.midiOut.lock);
        std::vector<Event> generated;
        std::bitset<128> atDevice;
        size_t played = 0;
        auto lastStamp = 0.0;
        int blocksBehind = 0;

        for (int block = 0; block < 1500; ++block)
        {
            if (random.nextInt (8) == 0)
            {
                if (taker.holds())
                    taker.letGo();
                else
                    taker.take();
            }

            switch (random.nextInt (32))
            {
                case 0:  d.p.roll(); break;
                case 1:  d.p.panicRequested = true; break;
                case 2:  d.p.playing = ! d.p.playing; break;
                case 3:  d.p.setSeriesLength (1 + random.nextInt (8)); break;
                case 4:  d.p.jumpRequest = random.nextInt (8); break;
                case 5:  d.p.bpm = 30.0f + random.nextFloat() * 270.0f; break;
                case 6:  d.p.releaseResources(); d.rig.prepare (random.nextBool() ? 44100.0 : 48000.0, 1024); break;
                case 7:  d.p.freeze = ! d.p.freeze; break;
                default: break;
            }

            // Now and then a burst: the callback runs before its block's time.
            const auto n = random.nextInt (6) == 0 ? 1 : 1 + random.nextInt (1024);
            const auto blockMillis = 1000.0 * n / d.p.getSampleRate();
            d.log.clock += random.nextInt (4) == 0 ? 0.0 : blockMillis + random.nextDouble() * 3.0 - 1.5;

            const auto events = d.rig.render (n);
            generated.insert (generated.end(), events.begin(), events.end());

            for (const auto& e : events)
                noteOffsHeldUp += taker.holds() && e.status == 0x80 ? 1 : 0;

            if (! taker.holds() && events.empty() && played < d.log.events.size())
                ++keptWithoutMidiOfTheirOwn;

            // The stamps run forwards, so the device plays what it gets in the order it came.
            for (; played < d.log.events.size(); ++played)
            {
                const auto& e = d.log.events[played];
                ASSERT_GE (d.log.stamps[played], lastStamp) << "stamp ran backwards at block " << block;
                lastStamp = d.log.stamps[played];

                ASSERT_FALSE (e.status == 0x90 && atDevice[(size_t) e.data1]) << "note " << e.data1 << " struck twice";
                play (e, atDevice);
            }

            if (! taker.holds())
            {
                blocksBehind = atDevice == engineSounding (d.p) ? 0 : blocksBehind + 1;
                worstLateness = std::max (worstLateness, blocksBehind);
            }
        }

        EXPECT_EQ (d.log.soundingByStamp(), atDevice);

        // In their order: what the device heard is the engine's messages with some left out.
        auto next = generated.begin();

        for (const auto& e : d.log.events)
        {
            next = std::find_if (next, generated.end(), [&e] (const Event& g)
                                 { return g.status == e.status && g.data1 == e.data1 && g.data2 == e.data2; });
            ASSERT_NE (next, generated.end()) << e << " out of order";
            ++next;
        }
    }

    EXPECT_EQ (worstLateness, 0) << "blocks that got the lock and still left an ended note on at the device";
    EXPECT_GT (noteOffsHeldUp, 300);
    EXPECT_GT (keptWithoutMidiOfTheirOwn, 100);
}
