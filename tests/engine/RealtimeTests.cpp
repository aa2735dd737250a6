// The audio thread must never allocate or free. This executable counts every
// allocation and free made while the calling thread is inside a block.

#include "TransportRig.h"

#include "engine/BuiltInSounds.h"
#include "engine/MidiOutputHolder.h"

#include "support/AllocationCounting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    testing_support::AllocationCounts insideBlocks;

    /** Counts allocations on this thread while it lives. */
    struct CountedScope
    {
        testing_support::AllocationWatch watch { insideBlocks };
    };

    using Wrapper = TransportRig::Wrapper;

    /** Where the chords go: MIDI only, or one of the built-in sounds. */
    struct OutputCase
    {
        Wrapper wrapper;
        juce::String output;  // a built-in sound key, or empty for MIDI only
    };

    void PrintTo (const OutputCase& c, std::ostream* os)
    {
        *os << (c.wrapper == Wrapper::standalone ? "standalone, " : "plug-in, ")
            << (c.output.isEmpty() ? "MIDI only" : c.output.toStdString());
    }

    std::vector<OutputCase> everyOutput()
    {
        std::vector<OutputCase> cases;

        for (const auto wrapper : { Wrapper::standalone, Wrapper::plugin })
        {
            cases.push_back ({ wrapper, {} });

            for (const auto& sound : getBuiltInSounds())
                cases.push_back ({ wrapper, sound.key });
        }

        return cases;
    }

    std::string caseName (const testing::TestParamInfo<OutputCase>& info)
    {
        const auto wrapper = info.param.wrapper == Wrapper::standalone ? "Standalone_" : "Plugin_";
        const auto output = info.param.output.isEmpty() ? juce::String ("midi") : info.param.output.replaceCharacter (':', '_');
        return wrapper + output.toStdString();
    }

    constexpr int maximumBlockSize = 1024;
    constexpr int blocksPerMove = 4;

    /** Keeps the two threads within a few blocks of each other, as a device's clock would. */
    struct Pacing
    {
        std::atomic<int> blocksDone { 0 }, movesDone { 0 };

        static void waitFor (const std::atomic<int>& counter, int target)
        {
            while (counter < target)
                std::this_thread::yield();
        }
    };

    /** Stands in for a MIDI device, so that the standalone's MIDI goes somewhere;
        it allocates nothing itself. */
    class CountingDevice : public MidiOutputHolder::Device
    {
    public:
        void sendMessageNow (const juce::MidiMessage&) override {}
        void sendBlockOfMessages (const juce::MidiBuffer& midi, double, double) override { events += midi.getNumEvents(); }
        void clearAllPendingMessages() override {}

        std::atomic<int> events { 0 };
    };

    /** The audio thread: renders blocks while moving its host's transport at random.
        Returns how many blocks without MIDI of their own still sent the device some:
        what a busy lock held up. */
    int renderBlocks (TransportRig& rig, int numBlocks, Pacing& pacing, const CountingDevice& device)
    {
        auto& p = *rig.processor;
        auto& head = rig.head;
        juce::Random random (7);
        auto ppq = 0.0;
        auto hostPlaying = true;
        int keptSentAlone = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            Pacing::waitFor (pacing.movesDone, block / blocksPerMove);
            const auto n = random.nextInt (8) == 0 ? 1 + random.nextInt (maximumBlockSize) : 256;

            switch (random.nextInt (64))
            {
                case 0: hostPlaying = ! hostPlaying; break;
                case 1: ppq = random.nextDouble() * 64.0; break;
                case 2: head.info.setBpm (30.0 + random.nextDouble() * 270.0); break;
                case 3: head.hasPosition = ! head.hasPosition; break;
                default: break;
            }

            head.info.setPpqPosition (ppq);
            head.info.setIsPlaying (hostPlaying);
            rig.buffer.setSize (2, n, false, false, true);

            const auto sentBefore = device.events.load();

            {
                const CountedScope counted;
                p.processBlock (rig.buffer, rig.hostMidi);
            }

            if (p.blockMidi.isEmpty() && device.events > sentBefore)
                ++keptSentAlone;

            if (hostPlaying)
                ppq += n * *head.info.getBpm() / (60.0 * 44100.0);

            pacing.blocksDone = block + 1;
        }

        return keptSentAlone;
    }

    /** The message thread: the player's moves, one every few blocks. Moving away from
        a built-in sound and back leaves the synthesizer to ring out. */
    void movePlayer (ChordsProcessor& p, const juce::String& output, juce::Random& random)
    {
        switch (random.nextInt (12))
        {
            case 0:  p.roll(); break;
            case 1:  p.playing = ! p.playing; if (! p.playing) p.cancelPendingRoll(); break;
            case 2:  p.panicRequested = true; break;
            case 3:  p.jumpRequest = random.nextInt (8); break;
            case 4:  p.freeze = random.nextInt (4) == 0; break;
            case 5:  p.timerCallback(); break;
            case 6:  p.setSeriesLength (1 + random.nextInt (8)); break;
            case 7:  p.togglePin (random.nextInt (8)); break;
            case 8:  p.octaveMask = 1 + random.nextInt (7); p.bassNote = random.nextBool(); p.rebuildVoicing (false); break;
            case 9:  p.metronome = ! p.metronome; break;
            case 10: if (output.isNotEmpty()) p.setOutput (random.nextBool() ? output : juce::String()); break;
            default: p.bpm = 30.0f + random.nextFloat() * 270.0f; break;
        }
    }

    class AudioThread : public testing::TestWithParam<OutputCase> {};
}

TEST (AudioThreadAllocations, CountingSeesAllocationsInsideABlockOnly)
{
    insideBlocks.calls = 0;
    std::vector<int> outside (100);

    {
        const CountedScope counted;
        std::vector<int> inside (100);
        juce::HeapBlock<char> heapBlock (100);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    }

    // Outside glibc, malloc itself is not replaced: only operator new counts there.
   #if defined (__GLIBC__)
    EXPECT_GE (insideBlocks.calls, 4);
   #else
    EXPECT_GE (insideBlocks.calls, 1);
   #endif
    insideBlocks.calls = 0;
}

TEST_P (AudioThread, RendersWithoutAllocatingWhileThePlayerAndHostMove)
{
    TransportRig rig (GetParam().wrapper, 44100.0, maximumBlockSize);
    auto& p = *rig.processor;
    p.setOutput (GetParam().output);

    // MIDI goes to a device only in the standalone with no built-in sound.
    auto device = std::make_unique<CountingDevice>();
    const auto& counter = *device;

    const auto toDevice = GetParam().wrapper == Wrapper::standalone && GetParam().output.isEmpty();

    if (toDevice)
        p.midiOut.setDevice (std::move (device), "counter");

    p.bpm = 300.0f;
    p.playing = true;
    p.metronome = true;
    rig.hostMidi.ensureSize (16384);  // the host's buffer is the host's to reserve
    rig.head.info.setBpm (300.0);
    insideBlocks.calls = 0;

    constexpr int numBlocks = 20000;
    Pacing pacing;
    int keptSentAlone = 0;
    std::thread audio ([&] { keptSentAlone = renderBlocks (rig, numBlocks, pacing, counter); });

    // Each move lands while the audio thread renders the blocks around it.
    juce::Random random (11);

    for (int move = 0; move < numBlocks / blocksPerMove; ++move)
    {
        Pacing::waitFor (pacing.blocksDone, (move - 1) * blocksPerMove);

        // Now and then the device's lock stays taken across a few blocks, as while the
        // window reads the device's name, and the move is a panic: the audio thread
        // keeps its messages, which then go out with a block of no MIDI of its own.
        if (move % 50 == 7)
        {
            const juce::ScopedLock held (p.midiOut.lock);
            p.panicRequested = true;
            const auto heldUntil = pacing.blocksDone + 2;
            pacing.movesDone = move + 1;
            Pacing::waitFor (pacing.blocksDone, heldUntil);
            continue;
        }

        movePlayer (p, GetParam().output, random);
        pacing.movesDone = move + 1;
    }

    audio.join();

    EXPECT_EQ (insideBlocks.calls, 0);
    EXPECT_GT (p.rollCounter, 100);

    if (toDevice)
    {
        EXPECT_GT (counter.events, 1000);
        EXPECT_GT (keptSentAlone, 10);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryOutput, AudioThread, testing::ValuesIn (everyOutput()), caseName);
