#include "ProcessorTestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// libFuzzer target for the saved-state reader (tools/check-fuzz.sh). Hosts hand
// it blocks from project files written by anyone, so every input must either be
// refused with nothing changed, or applied with every value inside its range and
// a state that writes, reads and writes again to the same bytes.

namespace
{
    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "saved-state invariant broken: %s\n", what);
            std::abort();
        }
    }

    template <typename Value>
    bool within (Value value, Value low, Value high)
    {
        return value >= low && value <= high;
    }

    /** A plug-in processor in a fixed state: no MIDI device is opened and runs repeat. */
    std::unique_ptr<ChordsProcessor> makeFixedProcessor()
    {
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        p->random.setSeed (1);
        p->series = { { "C", 0, 0, false }, { "A", 1, 1, false }, { "F", 0, 2, true }, { "G", 5, 1, false } };
        p->hasPendingVoicing = false;
        p->restartOnSwap = false;
        return p;
    }

    std::unique_ptr<ChordsProcessor> readInto (const juce::MemoryBlock& block)
    {
        auto p = makeFixedProcessor();
        p->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        return p;
    }

    void checkApplied (ChordsProcessor& p, const ProcessorSnapshot& before)
    {
        require (p.changeCounter == before.changeCounter + 1 || p.changeCounter == before.changeCounter + 2, "change counter");
        require (p.history == before.history && p.rollCounter == before.rollCounter, "history or roll counter changed");
        require (p.playing == before.playing && p.freeze == before.freeze, "transport changed");
        require (p.heldSeries == before.heldSeries && p.switchPending == before.switchPending, "held series changed");

        require (within (p.seriesLength, 1, 8), "series length");
        require (within (p.bpm.load(), 30.0f, 300.0f), "bpm");
        require (within (p.barsPerChord.load(), 1, 4), "bars per chord");
        require (within (p.octaveMask.load(), 1, 7), "octave mask");
        require (within (p.clickVol.load(), -12.0f, 12.0f), "click level");
        require (within (p.autoRollLoops.load(), 1, 8), "auto-roll loops");
        require (within (p.synthVol.load(), -24.0f, 6.0f), "synth level");
        require (within (p.noteVelocity.load(), 1, 127), "velocity");
        require (within (p.soundId.load(), 0, 9), "sound id");
        require (p.builtInSound || p.getOutputName().isEmpty(), "a plug-in opened a device");

        require (within (p.series.size(), size_t (1), size_t (8)), "series size");

        for (const auto& chord : p.series)
            require (within (chord.quality, 0, 5) && within (chord.seventh, 0, 3), "chord code");

        require (p.hasPendingVoicing && p.restartOnSwap, "no restart handed over");
        require (p.pendingVoicing.size() == p.series.size(), "voicing size");

        for (const auto& voiced : p.pendingVoicing)
        {
            require (within (voiced.count, 0, 16), "voiced note count");

            for (int i = 0; i < voiced.count; ++i)
                require (within (voiced.notes[(size_t) i], 0, 127), "voiced note");
        }
    }

    void checkBlock (const juce::uint8* data, size_t size)
    {
        auto p = makeFixedProcessor();
        const ProcessorSnapshot before (*p);

        p->setStateInformation (data, static_cast<int> (size));

        if (p->changeCounter == before.changeCounter)
        {
            require (ProcessorSnapshot (*p) == before, "a refused block changed something");
            return;
        }

        checkApplied (*p, before);

        // A block without chords keeps the current series even when the length read
        // differs; the next load fits the series to the length, and from then on
        // writing and reading again reproduces the bytes.
        const auto written = stateOf (*p);
        const auto rewritten = stateOf (*readInto (written));

        if (p->series.size() == static_cast<size_t> (p->seriesLength))
            require (rewritten == written, "the written state does not read back to the same bytes");
        else
            require (stateOf (*readInto (rewritten)) == rewritten, "the written state does not settle");
    }
}

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Processors start timers, which need JUCE's message side.
    // Kept until exit and never destroyed: JUCE's shutdown list may already be gone by then.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    checkBlock (data, size);

    // The same bytes with a length field that fits them, so that mutations of the
    // text are parsed whole rather than cut at the seed's length.
    if (size > 8 && juce::ByteOrder::littleEndianInt (data + 4) != size - 8)
    {
        juce::MemoryBlock fitted (data, size);
        const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (size - 8));
        std::memcpy (static_cast<char*> (fitted.getData()) + 4, &length, sizeof (length));
        checkBlock (static_cast<const juce::uint8*> (fitted.getData()), size);
    }

    return 0;
}
