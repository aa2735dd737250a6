/*
 * Randomised check that the MIDI a processor sends stays consistent however the host, the
 * standalone transport or the player behaves. A RandomSession makes a random move before roughly
 * one block in three, renders each block at a random size, and passes its events to a NoteLedger.
 * The ledger keeps the set of notes on from block to block and reports the first note on twice,
 * note off without an on, or controller 123 while notes are on. It also checks that the
 * processor's sounding masks and count agree with that set. At the end both transports stop, and
 * any note still on fails the run; each test uses a fixed seed so a failure replays.
 */
#include "TransportRig.h"

#include <gtest/gtest.h>

#include <bitset>

namespace
{
    /** Follows the notes that a MIDI stream leaves on and reports the first fault. */
    struct NoteLedger
    {
        // One bit per MIDI note number 0 to 127.
        std::bitset<128> on;

        // Only the exact status bytes 0x90 and 0x80 are tracked, and an empty string means no
        // fault was found.
        std::string take (const std::vector<Event>& events)
        {
            for (const auto& e : events)
            {
                if (e.status == 0x90)
                {
                    if (on[static_cast<size_t> (e.data1)])
                        return "note " + std::to_string (e.data1) + " on twice";

                    on.set (static_cast<size_t> (e.data1));
                }
                else if (e.status == 0x80)
                {
                    if (! on[static_cast<size_t> (e.data1)])
                        return "note " + std::to_string (e.data1) + " off while not on";

                    on.reset (static_cast<size_t> (e.data1));
                }
                else if (e.status == 0xb0 && e.data1 == 0x7b && on.any())
                {
                    return "controller 123 before every note was off";
                }
            }

            return {};
        }

        // Packs the notes on into two 64-bit words: notes 0 to 63 go into low and 64 to 127 into
        // high, at bit n & 63, so note 70 sets bit 6 of high.
        std::string matches (const ChordsProcessor& p) const
        {
            juce::uint64 low = 0, high = 0;

            for (size_t n = 0; n < 128; ++n)
                if (on[n])
                    (n < 64 ? low : high) |= juce::uint64 { 1 } << (n & 63);

            if (low != p.soundingMaskLow || high != p.soundingMaskHigh)
                return "sounding masks differ from the notes on";

            if (static_cast<size_t> (p.numSoundingNotes) != on.count())
                return "sounding list differs from the notes on";

            return {};
        }
    };

    /** One random move of the host or of the player, then one block. */
    struct RandomSession
    {
        RandomSession (TransportRig::Wrapper wrapper, juce::int64 seed) : rig (wrapper), random (seed) {}

        // A quarter of blocks run 1 to 16 samples, a quarter 1 to 4096, and half are 64 shifted by
        // 0 to 5, so 64 to 2048.
        int blockSize()
        {
            switch (random.nextInt (4))
            {
                case 0:  return 1 + random.nextInt (16);
                case 1:  return 1 + random.nextInt (4096);
                default: return 64 << random.nextInt (6);
            }
        }

        void movePlayer()
        {
            auto& p = *rig.processor;

            // The ranges go past valid values on purpose: velocity up to 200, restore indexes past
            // the history, and case 12 prepares at a new sample rate in the middle of the run.
            switch (random.nextInt (14))
            {
                case 0:  p.roll(); break;
                case 1:  p.togglePin (random.nextInt (8)); break;
                case 2:  p.setSeriesLength (1 + random.nextInt (8)); break;
                case 3:  p.timerCallback(); break;
                case 4:  p.freeze = ! p.freeze; break;
                case 5:  p.panicRequested = true; break;
                case 6:  p.noteVelocity = random.nextInt (201); break;
                case 7:  p.barsPerChord = random.nextInt (6); break;
                case 8:  p.octaveMask = random.nextInt (8); p.openVoicing = random.nextBool(); p.bassNote = random.nextBool(); p.rebuildVoicing (false); break;
                case 9:  p.restoreFromHistory (random.nextInt (4)); break;
                case 10: p.jumpRequest = random.nextInt (10); break;
                case 11: p.autoRollLoops = 1 + random.nextInt (3); break;
                case 12: rig.prepare (random.nextBool() ? 44100.0 : 96000.0, 4096); break;
                default: p.cancelPendingRoll(); break;
            }
        }

        void moveStandalone()
        {
            auto& p = *rig.processor;

            switch (random.nextInt (3))
            {
                case 0:  p.playing = ! p.playing; break;
                case 1:  p.bpm = 10.0f + random.nextFloat() * 500.0f; break;
                default: movePlayer(); break;
            }
        }

        void moveHost()
        {
            switch (random.nextInt (8))
            {
                case 0:  rig.hostPlaying = ! rig.hostPlaying; break;
                case 1:  rig.ppq = random.nextDouble() * 80.0 - 4.0; break;
                // A loopEnd of 0 turns looping off. Otherwise it lies between 1 and 20.5 beats in
                // half steps, and loopStart is at least one beat earlier but not below 0.
                case 2:  loopEnd = random.nextBool() ? 0.0 : 1.0 + random.nextInt (40) * 0.5; loopStart = std::max (0.0, loopEnd - 1.0 - random.nextInt (16)); break;
                // One tempo in ten is 0, which the rig reports as a host that gives no tempo.
                case 3:  rig.hostBpm = random.nextInt (10) == 0 ? 0.0 : 10.0 + random.nextDouble() * 500.0; break;
                case 4:  rig.head.hasPosition = random.nextInt (4) != 0; break;
                case 5:  rig.processor->setPlayHead (random.nextInt (4) == 0 ? nullptr : &rig.head); break;
                default: movePlayer(); break;
            }
        }

        std::string run (int moves)
        {
            const auto standalone = rig.processor->isStandalone();
            // A fast tempo makes chords change within a few blocks.
            rig.processor->bpm = 300.0f;

            for (int move = 0; move < moves; ++move)
            {
                if (random.nextInt (3) == 0)
                    standalone ? moveStandalone() : moveHost();

                // The jump back happens before the block is rendered, so the processor sees the
                // ppq go backward the way a host loop would show it.
                if (loopEnd > 0.0 && rig.ppq >= loopEnd)
                    rig.ppq = loopStart;

                auto fault = ledger.take (rig.render (blockSize()));

                if (fault.empty())
                    fault = ledger.matches (*rig.processor);

                if (! fault.empty())
                    return fault + " after move " + std::to_string (move);
            }

            // Every note that went on goes off when playback stops.
            rig.processor->playing = false;
            // Both transports stop and a play head with a position is restored, so the final
            // 64-sample block must see the stop and turn every note off.
            rig.hostPlaying = false;
            rig.processor->setPlayHead (&rig.head);
            rig.head.hasPosition = true;
            auto fault = ledger.take (rig.render (64));

            return fault.empty() && ledger.on.any() ? "notes left on after the stop" : fault;
        }

        TransportRig rig;
        juce::Random random;
        NoteLedger ledger;
        double loopStart = 0.0, loopEnd = 0.0;
    };
}

TEST (TransportProperty, EveryNoteOnIsMatchedByOneNoteOffWhateverTheHostDoes)
{
    constexpr juce::int64 seed = 20260105;
    RandomSession session (TransportRig::Wrapper::plugin, seed);
    EXPECT_EQ (session.run (100000), "") << "seed " << seed;
}

TEST (TransportProperty, EveryNoteOnIsMatchedByOneNoteOffWhateverThePlayerDoes)
{
    constexpr juce::int64 seed = 20260106;
    RandomSession session (TransportRig::Wrapper::standalone, seed);
    EXPECT_EQ (session.run (100000), "") << "seed " << seed;
}
