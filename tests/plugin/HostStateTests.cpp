// The saved state as a host keeps it: taken from one instance of the built VST3
// and given to a new one, it brings back the series and the settings, heard in
// the MIDI the new instance plays.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // At the host's 120 bpm and 44.1 kHz, 200 blocks of 441 samples are one bar.
    constexpr int blockSize = 441;
    constexpr int blocksPerBar = 200;


    struct Strike
    {
        int block;
        std::vector<int> notes, velocities;
    };

    /** Plays from the song's start and returns each chord struck. */
    std::vector<Strike> playFromStart (HostedPlugin& plugin, int numBlocks)
    {
        plugin.transport.playing = true;
        plugin.transport.ppq = 0.0;
        std::vector<Strike> strikes;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (const auto& m : plugin.process (blockSize).midi)
            {
                if (! m.isNoteOn())
                    continue;

                if (strikes.empty() || strikes.back().block != block)
                    strikes.push_back ({ block, {}, {} });

                strikes.back().notes.push_back (m.getNoteNumber());
                strikes.back().velocities.push_back (m.getVelocity());
            }
        }

        return strikes;
    }

    std::vector<std::vector<int>> chordsOf (const std::vector<Strike>& strikes)
    {
        std::vector<std::vector<int>> chords;

        for (const auto& strike : strikes)
            chords.push_back (strike.notes);

        return chords;
    }
}

TEST (HostedState, ANewInstancePlaysTheSeriesOfTheStateItIsGiven)
{
    auto first = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (first, nullptr);
    const auto chords = chordsOf (playFromStart (*first, 4 * blocksPerBar));
    ASSERT_EQ (chords.size(), 4u);
    const auto state = first->getState();

    auto second = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (second, nullptr);
    second->setState (state);

    EXPECT_EQ (chordsOf (playFromStart (*second, 4 * blocksPerBar)), chords);
    EXPECT_EQ (second->getState(), state);
}

TEST (HostedState, ANewInstancePlaysWithTheSettingsOfTheStateItIsGiven)
{
    auto first = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (first, nullptr);
    const auto hostState = first->getState();

    // Two bars a chord, velocity 77, octave 4 only; the tempo the host will play.
    auto pluginState = pluginStateOf (hostState);
    ASSERT_NE (pluginState, nullptr);
    pluginState->setAttribute ("barsPerChord", 2);
    pluginState->setAttribute ("noteVelocity", 77);
    pluginState->setAttribute ("octaves", 4);
    pluginState->setAttribute ("bpm", 120.0);

    auto second = loadPreparedPlugin (44100.0, blockSize);
    ASSERT_NE (second, nullptr);
    second->setState (withPluginState (hostState, *pluginState));

    const auto strikes = playFromStart (*second, 8 * blocksPerBar);
    ASSERT_EQ (strikes.size(), 4u);

    for (size_t i = 0; i < strikes.size(); ++i)
    {
        EXPECT_EQ (strikes[i].block, static_cast<int> (i) * 2 * blocksPerBar);
        EXPECT_EQ (strikes[i].velocities, std::vector<int> (strikes[i].notes.size(), 77));
        EXPECT_GE (*std::min_element (strikes[i].notes.begin(), strikes[i].notes.end()), 60);
    }

    const auto written = pluginStateOf (second->getState());
    ASSERT_NE (written, nullptr);
    EXPECT_TRUE (written->isEquivalentTo (pluginState.get(), false));
}
