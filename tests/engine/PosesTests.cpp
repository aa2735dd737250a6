/*
 * Checks applyPose, which sets a named preset of settings, output and tempo, rolls a number of
 * times, and starts playing. Each pose is applied to a fresh processor and compared field by field
 * against an ExpectedPose row. Further tests check three things: an empty name changes nothing,
 * pinned chords survive a later roll, and loading a stored state overrides a pose's settings while
 * leaving the history the pose built.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Maps each chord through chordName, so a series can be compared with a space-separated string
    // after joining.
    juce::StringArray namesOf (const std::vector<Chord>& chords)
    {
        juce::StringArray names;

        for (const auto& chord : chords)
            names.add (chordName (chord));

        return names;
    }

    // Packs the eight pin flags into bits, slot 0 in bit 0. For example, slots 0, 1 and 2 pinned
    // give 0b111.
    int pinMask (const ChordsProcessor& p)
    {
        int mask = 0;

        for (int slot = 0; slot < 8; ++slot)
            mask |= p.pinned[slot] ? 1 << slot : 0;

        return mask;
    }

    // One row per pose, with fields in the order of the aggregate initializers below. rolls is how
    // many rolls the pose is expected to make, and pins is a pinMask value.
    struct ExpectedPose
    {
        const char* name;
        bool sevenths, simplify, sus, ninths;
        int octaveMask, length;
        bool autoRoll, earMode;
        int bars;
        bool open, bass, smooth;
        const char* output;
        float bpm;
        int rolls;
        const char* series;  // empty: rolled
        int pins;
    };
}

TEST (Poses, EachPoseSetsItsSetupAndPlays)
{
    // chords-03 expects a six-chord fixed series whose first three slots are pinned (0b111). The
    // others expect no pins.
    const ExpectedPose poses[] {
        { "chords-01", true, true, false, false, 2, 4, true, false, 1, false, false, false, "piano", 60, 3, "Am7 EbMaj7 F#m7 C7", 0 },
        { "chords-03", true, false, true, true, 7, 6, true, false, 1, false, false, false, "synth:strings", 132, 5,
          "F#+Maj7 Bm(Maj7) Ddim7 G#m7b5 F9 A7sus4", 0b111 },
        { "chords-04", true, true, false, false, 2, 4, true, true, 1, false, false, false, "synth:pluck", 72, 2, "", 0 },
        { "chords-05", false, true, false, false, 2, 4, true, false, 2, false, false, false, "synth:organ", 60, 4, "Am F E Am", 0 },
        { "chords-06", false, true, false, false, 6, 3, true, false, 4, true, true, true, "synth:epiano", 104, 3, "", 0 },
        // Any other name, capitals included, only starts the transport and rolls once.
        { "chords-02", false, true, false, false, 2, 4, true, false, 1, false, false, false, "piano", 60, 1, "", 0 },
        { "CHORDS-01", false, true, false, false, 2, 4, true, false, 1, false, false, false, "piano", 60, 1, "", 0 },
    };

    for (const auto& pose : poses)
    {
        SCOPED_TRACE (pose.name);
        auto p = makeProcessor (juce::AudioProcessor::wrapperType_Undefined);
        p->applyPose (pose.name);

        EXPECT_TRUE (p->playing);
        EXPECT_EQ (p->useSevenths, pose.sevenths);
        EXPECT_EQ (p->simplify, pose.simplify);
        EXPECT_EQ (p->sus, pose.sus);
        EXPECT_EQ (p->ninths, pose.ninths);
        EXPECT_EQ (p->octaveMask, pose.octaveMask);
        EXPECT_EQ (p->seriesLength, pose.length);
        EXPECT_EQ (p->series.size(), (size_t) pose.length);
        EXPECT_EQ (p->autoRoll, pose.autoRoll);
        EXPECT_EQ (p->earMode, pose.earMode);
        EXPECT_EQ (p->barsPerChord, pose.bars);
        EXPECT_EQ (p->openVoicing, pose.open);
        EXPECT_EQ (p->bassNote, pose.bass);
        EXPECT_EQ (p->smoothVoicing, pose.smooth);
        EXPECT_EQ (p->getOutputName(), pose.output);
        EXPECT_EQ (p->bpm, pose.bpm);
        // The expected rollCounter is one above the pose's roll count, and history holds one entry
        // per roll.
        EXPECT_EQ (p->rollCounter, 1 + pose.rolls);
        EXPECT_EQ (p->history.size(), (size_t) pose.rolls);
        EXPECT_EQ (pinMask (*p), pose.pins);
        EXPECT_TRUE (p->hasPendingVoicing && p->restartOnSwap);

        // An empty series string means the series is whatever the rolls produced, so its chord
        // names are not checked.
        if (*pose.series != 0)
        {
            EXPECT_EQ (namesOf (p->series).joinIntoString (" "), pose.series);
            EXPECT_TRUE (p->spareChords.empty());
            // The fixed series is shown, not rolled: the newest history entry is the last rolled one.
            EXPECT_NE (p->history.front(), p->series);
        }
    }
}

TEST (Poses, AnEmptyNameChangesNothing)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_Undefined);
    // The snapshot covers the saved state plus runtime fields that a state block does not carry.
    const ProcessorSnapshot before (*p);

    // {} passes an empty juce::String.
    p->applyPose ({});

    EXPECT_TRUE (ProcessorSnapshot (*p) == before);
    EXPECT_FALSE (p->playing);
}

TEST (Poses, TheNextRollKeepsThePinnedChordsOfChords03)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_Undefined);
    p->applyPose ("chords-03");
    const auto fixed = p->series;

    // Rolling after chords-03 must keep the first three chords, which are the pinned slots, while
    // the series stays six long.
    p->roll();

    ASSERT_EQ (p->series.size(), 6u);
    EXPECT_TRUE (std::equal (fixed.begin(), fixed.begin() + 3, p->series.begin()));
}

TEST (Poses, AStoredStateWinsOverAPoseButKeepsItsHistory)
{
    auto stored = makeProcessor (juce::AudioProcessor::wrapperType_Undefined);
    // A stored state that differs from chords-03: a two-chord series, 90 bpm, and only slot 1
    // pinned.
    stored->series = { { "D", 1, 0, false }, { "G", 0, 1, false } };
    stored->seriesLength = 2;
    stored->bpm = 90.0f;
    stored->pinned[1] = true;
    const auto block = stateOf (*stored);

    auto p = makeProcessor (juce::AudioProcessor::wrapperType_Undefined);
    p->applyPose ("chords-03");
    const auto history = p->history;

    // Loading after the pose must replace series, pins, output and settings. Playing stays true,
    // and the history built by the pose is kept.
    p->setStateInformation (block.getData(), (int) block.getSize());

    // The loaded processor must save back byte-identical state.
    EXPECT_EQ (stateOf (*p), block);
    EXPECT_EQ (p->series, stored->series);
    EXPECT_EQ (pinMask (*p), 0b10);
    EXPECT_EQ (p->getOutputName(), "piano");
    EXPECT_FALSE (p->useSevenths);
    EXPECT_EQ (p->octaveMask, 2);
    EXPECT_TRUE (p->playing);
    EXPECT_EQ (p->history, history);
}
