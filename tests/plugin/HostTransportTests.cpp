// The loop clock on a host's transport, through the built VST3. The plug-in
// starts with its defaults: four random chords of one bar, velocity 91.

#include "HostTestSupport.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace
{
    // At 120 bpm and 44.1 kHz, 441 samples are 0.02 beats: blocks end exactly
    // on every bar and on the loop ends below, as hosts split their blocks.
    constexpr int blockSize = 441;
    constexpr int blocksPerBar = 200;
    constexpr int blocksPerPass = 4 * blocksPerBar;


    /** One chord struck: where, and its note-ons in order. */
    struct Strike
    {
        int block, offset;
        std::vector<int> notes;
    };

    struct Played
    {
        std::vector<Strike> strikes;
        std::vector<juce::MidiMessage> others;  // every event that is not a note-on
    };

    /** Plays blocks, jumping back to loopStart whenever the host reaches loopEnd. */
    Played play (HostedPlugin& plugin, int numBlocks, double loopStart = 0.0, double loopEnd = 0.0)
    {
        Played played;

        for (int block = 0; block < numBlocks; ++block)
        {
            if (loopEnd > 0.0 && *plugin.transport.ppq >= loopEnd - 1.0e-9)
                plugin.transport.ppq = loopStart;

            for (const auto& m : plugin.process (blockSize).midi)
            {
                const auto offset = static_cast<int> (m.getTimeStamp());

                if (! m.isNoteOn())
                    played.others.push_back (m);
                else if (played.strikes.empty() || played.strikes.back().block != block || played.strikes.back().offset != offset)
                    played.strikes.push_back ({ block, offset, { m.getNoteNumber() } });
                else
                    played.strikes.back().notes.push_back (m.getNoteNumber());
            }
        }

        return played;
    }

    /** Plays one pass of the series from the song's start and returns its four chords. */
    std::vector<std::vector<int>> firstPass (HostedPlugin& plugin)
    {
        plugin.transport.playing = true;
        plugin.transport.ppq = 0.0;
        const auto pass = play (plugin, blocksPerPass);

        std::vector<std::vector<int>> chords;

        for (const auto& strike : pass.strikes)
        {
            EXPECT_EQ (strike.offset, 0);
            chords.push_back (strike.notes);
        }

        EXPECT_EQ (chords.size(), 4u);
        return chords;
    }

    struct Message
    {
        int offset, status, data1, data2;
        bool operator== (const Message& o) const { return std::tie (offset, status, data1, data2) == std::tie (o.offset, o.status, o.data1, o.data2); }
    };

    std::vector<Message> messages (const std::vector<juce::MidiMessage>& midi)
    {
        std::vector<Message> result;

        for (const auto& m : midi)
        {
            const auto* d = m.getRawData();
            result.push_back ({ static_cast<int> (m.getTimeStamp()), d[0], m.getRawDataSize() > 1 ? d[1] : 0, m.getRawDataSize() > 2 ? d[2] : 0 });
        }

        return result;
    }

    std::vector<Message> stopMessages (const std::vector<int>& sounding)
    {
        std::vector<Message> result;

        for (auto note : sounding)
            result.push_back ({ 0, 0x80, note, 0 });

        result.push_back ({ 0, 0xb0, 0x7b, 0 });
        return result;
    }
}

TEST (HostedTransport, StartInsideTheSeriesStrikesTheChordAtTheHostPosition)
{
    auto plugin = loadPlugin (44100.0, 8192);
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (44100.0, blockSize);
    const auto chords = firstPass (*plugin);
    ASSERT_EQ (chords.size(), 4u);

    plugin->transport.playing = false;
    EXPECT_EQ (messages (plugin->process (blockSize).midi), stopMessages (chords[3]));

    // Beat 7.5 lies in the second bar: chord 1, struck at once at velocity 91.
    plugin->transport.playing = true;
    plugin->transport.ppq = 7.5;
    const auto block = plugin->process (blockSize).midi;

    ASSERT_EQ (block.size(), chords[1].size());

    for (size_t i = 0; i < block.size(); ++i)
    {
        EXPECT_TRUE (block[i].isNoteOn());
        EXPECT_EQ (block[i].getTimeStamp(), 0.0);
        EXPECT_EQ (block[i].getChannel(), 1);
        EXPECT_EQ (block[i].getNoteNumber(), chords[1][i]);
        EXPECT_EQ (block[i].getVelocity(), 91);
    }
}

TEST (HostedTransport, LoopInsideTheSeriesRestrikesOnlyWhenTheChordChanges)
{
    struct Case { double loopEnd; size_t strikes; };
    const Case cases[] {
        { 8.0, 10 },  // chords 0 and 1 in each of five passes: every jump back changes 1 to 0
        { 4.0, 1 },   // inside chord 0: struck once at the start and held
    };

    for (const auto& c : cases)
    {
        auto plugin = loadPlugin (44100.0, 8192);
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (44100.0, blockSize);
        plugin->transport.playing = true;

        const auto blocksPerLoop = static_cast<int> (c.loopEnd / 4.0 * blocksPerBar);
        const auto played = play (*plugin, 5 * blocksPerLoop, 0.0, c.loopEnd);

        ASSERT_EQ (played.strikes.size(), c.strikes) << c.loopEnd;

        for (const auto& strike : played.strikes)
        {
            EXPECT_EQ (strike.offset, 0);
            EXPECT_EQ (strike.block % blocksPerBar, 0) << "a strike away from a bar line";
            EXPECT_EQ (strike.notes, played.strikes[static_cast<size_t> ((strike.block / blocksPerBar) % 2)].notes);
        }
    }
}

TEST (HostedTransport, LoopOverTheSeriesCountsPassesAndRollsAfterTheSecond)
{
    auto plugin = loadPlugin (44100.0, 8192);
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (44100.0, blockSize);
    const auto original = firstPass (*plugin);

    // The jump from beat 16 back to 0 changes chord 3 to chord 0 and counts a pass.
    auto secondPass = play (*plugin, blocksPerPass, 0.0, 16.0);
    ASSERT_EQ (secondPass.strikes.size(), 4u);

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (secondPass.strikes[i].offset, 0);
        EXPECT_EQ (secondPass.strikes[i].notes, original[i]);
    }

    // With that count, the last chord of the second pass asked for a roll; the
    // plug-in's timer makes it while the host plays on, and the state it saves
    // then holds the new series. The host's message loop runs meanwhile, as a
    // DAW's does: on Windows the plug-in's timer messages arrive through it.
    const auto stateBeforeRoll = plugin->getState();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return plugin->getState() != stateBeforeRoll; }))
        << "the plug-in's timer did not roll after the second pass";

    const auto thirdPass = play (*plugin, blocksPerPass, 0.0, 16.0);
    ASSERT_EQ (thirdPass.strikes.size(), 4u);
    std::vector<std::vector<int>> rolled;

    for (const auto& strike : thirdPass.strikes)
        rolled.push_back (strike.notes);

    EXPECT_NE (rolled, original);
}

TEST (HostedTransport, ChordChangesOnItsSampleInsideABlock)
{
    struct Case { double hostBpm, ppq; int blockSize, offset; };
    const Case cases[] {
        { 120.0, 3.75, 8192, 5513 },                        // 5512.5 samples to the bar line
        { 128.0, 4.0 - 767.4 / 20671.875, 1024, 767 },      // the nearest sample, rounded down
        { 400.0, 3.5, 8192, 4410 },  // tempo clamped to 300: 8820 samples a beat
        { 20.0, 3.95, 8192, 4410 },  // tempo clamped to 30: 88200 samples a beat
    };

    for (const auto& c : cases)
    {
        auto plugin = loadPlugin (44100.0, 8192);
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (44100.0, 8192);
        plugin->transport.bpm = c.hostBpm;
        plugin->transport.playing = true;

        // The song's first sample strikes chord 0; the next block starts before the second bar.
        const auto first = plugin->process (1);

        plugin->transport.ppq = c.ppq;
        const auto block = messages (plugin->process (c.blockSize).midi);

        ASSERT_FALSE (block.empty()) << c.hostBpm << " bpm at " << c.ppq;

        for (const auto& m : block)
            EXPECT_EQ (m.offset, c.offset) << c.hostBpm << " bpm at " << c.ppq;

        ASSERT_EQ (block.size(), 2 * first.midi.size());

        for (size_t i = 0; i < first.midi.size(); ++i)
        {
            EXPECT_EQ (block[i].status, 0x80);
            EXPECT_EQ (block[i].data1, first.midi[i].getNoteNumber());
            EXPECT_EQ (block[first.midi.size() + i].status, 0x90);
        }
    }
}

TEST (HostedTransport, EveryWayOfStoppingEndsTheNotes)
{
    enum class Stop { hostStops, noPosition, noPlayHead };

    for (const auto how : { Stop::hostStops, Stop::noPosition, Stop::noPlayHead })
    {
        auto plugin = loadPlugin (44100.0, 8192);
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (44100.0, blockSize);
        plugin->transport.playing = true;

        const auto started = play (*plugin, 10);
        ASSERT_EQ (started.strikes.size(), 1u);

        if (how == Stop::hostStops)
            plugin->transport.playing = false;
        else if (how == Stop::noPosition)
            plugin->transport.hasPosition = false;
        else
            plugin->usePlayHead (false);

        EXPECT_EQ (messages (plugin->process (blockSize).midi), stopMessages (started.strikes[0].notes));
        EXPECT_TRUE (plugin->process (blockSize).midi.empty());
    }
}

TEST (HostedTransport, IncomingMidiNeverReachesTheOutput)
{
    auto plugin = loadPlugin (44100.0, 8192);
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (44100.0, blockSize);
    plugin->transport.playing = true;

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 0);
    input.addEvent (juce::MidiMessage::noteOff (5, 30), 10);
    input.addEvent (juce::MidiMessage::controllerEvent (2, 7, 90), 20);

    const auto first = plugin->process (blockSize, input).midi;
    ASSERT_FALSE (first.empty());

    for (const auto& m : first)
        EXPECT_TRUE (m.isNoteOn() && m.getChannel() == 1 && m.getTimeStamp() == 0.0 && m.getNoteNumber() != 100);

    for (int block = 0; block < 20; ++block)
        EXPECT_TRUE (plugin->process (blockSize, input).midi.empty());

    EXPECT_TRUE (plugin->process (0, input).midi.empty()) << "an empty block";
}
