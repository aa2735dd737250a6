// The built-in sounds in a host: chosen through the saved state, the plug-in
// sounds its chords itself and still hands the host every note, as it does with
// the built-in sound off.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // At the host's 120 bpm and 44.1 kHz, 200 blocks of 441 samples are one bar.
    constexpr int blockSize = 441;
    constexpr int blocksPerBar = 200;


    struct Performance
    {
        std::vector<juce::String> midi;  // every event, with its block and offset
        int noteOns = 0, noteOffs = 0;
        float largest = 0.0f;
        bool finite = true;
    };

    /** Plays four bars from the song's start, then stops for a bar. */
    Performance play (HostedPlugin& plugin)
    {
        Performance result;
        plugin.transport.ppq = 0.0;

        for (int block = 0; block < 5 * blocksPerBar; ++block)
        {
            plugin.transport.playing = block < 4 * blocksPerBar;
            const auto processed = plugin.process (blockSize);

            for (const auto& m : processed.midi)
            {
                result.midi.push_back (juce::String (block) + ":" + juce::String (m.getTimeStamp()) + " " + m.getDescription());
                result.noteOns += m.isNoteOn() ? 1 : 0;
                result.noteOffs += m.isNoteOff() ? 1 : 0;
            }

            for (int channel = 0; channel < processed.audio.getNumChannels(); ++channel)
                for (int i = 0; i < processed.audio.getNumSamples(); ++i)
                {
                    const auto sample = processed.audio.getSample (channel, i);
                    result.finite = result.finite && std::isfinite (sample);
                    result.largest = std::max (result.largest, std::abs (sample));
                }
        }

        return result;
    }
}

TEST (HostedSound, TheBuiltInPianoSoundsAndTheHostStillGetsEveryNote)
{
    auto midiOnly = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (midiOnly, nullptr);
    const auto hostState = midiOnly->getState();

    auto pluginState = pluginStateOf (hostState);
    ASSERT_NE (pluginState, nullptr);
    EXPECT_EQ (pluginState->getStringAttribute ("output"), "");  // a plug-in starts on MIDI to the host
    pluginState->setAttribute ("output", "piano");

    auto piano = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (piano, nullptr);
    piano->setState (withPluginState (hostState, *pluginState));
    midiOnly->setState (hostState);

    const auto withPiano = play (*piano);
    const auto withoutSound = play (*midiOnly);

    EXPECT_GT (withPiano.noteOns, 4);
    EXPECT_EQ (withPiano.noteOns, withPiano.noteOffs);
    EXPECT_EQ (withPiano.midi, withoutSound.midi);

    // The host's clock gives no clicks, so the piano alone is heard: within -1..1.
    EXPECT_TRUE (withPiano.finite);
    EXPECT_GT (withPiano.largest, 0.01f);
    EXPECT_LE (withPiano.largest, 1.0f);
    EXPECT_EQ (withoutSound.largest, 0.0f);

    const auto written = pluginStateOf (piano->getState());
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("output"), "piano");
}
