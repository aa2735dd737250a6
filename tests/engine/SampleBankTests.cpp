/*
 * Checks the piano sample bank: the process-wide bank must hold 66 mono recordings sorted by note,
 * split into a hard and a soft layer. findNearestSample must pick the closest zone of the wanted
 * layer and fall back to the other layer only when the wanted one is absent. Decoding with
 * different sharing arguments must give identical samples. The shared bank is compared by address
 * and by its first sample pointer, so repeated calls must return one object that is never rebuilt.
 */
#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Builds a one-channel, eight-sample zone so that small banks for the lookup tests can be put
    // together by hand without decoding anything.
    SampleZone zone (int note, bool hard)
    {
        SampleZone z;
        z.note = note;
        z.isHard = hard;
        z.samples.setSize (1, 8);
        return z;
    }
}

TEST (SampleBank, HoldsTheSixtySixRecordingsSortedByNote)
{
    const auto& bank = getSampleBank();
    // ASSERT rather than EXPECT: front, back and the loop below index into the bank, which must
    // not happen on an empty one.
    ASSERT_EQ (bank.size(), 66u);
    EXPECT_EQ (bank.front().note, 21);
    EXPECT_EQ (bank.back().note, 108);

    std::set<int> hard, soft;

    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto& z = bank[i];

        if (i > 0)
        {
            // Less-or-equal, not less: a hard and a soft recording of the same note sit next to
            // each other.
            EXPECT_LE (bank[i - 1].note, z.note);
        }

        (z.isHard ? hard : soft).insert (z.note);
        EXPECT_EQ (z.sampleRate, 44100.0) << z.note;
        EXPECT_EQ (z.samples.getNumChannels(), 1) << z.note;
        EXPECT_GT (z.samples.getNumSamples(), 10000) << z.note;
        // The magnitude over the whole channel catches a zone that decoded to silence even though
        // its length looks right.
        EXPECT_GT (z.samples.getMagnitude (0, 0, z.samples.getNumSamples()), 0.01f) << z.note;
    }

    // The sets drop duplicates, so 36 plus 30 reaching the 66 zones means no note is recorded
    // twice within one layer.
    EXPECT_EQ (hard.size(), 36u);
    EXPECT_EQ (soft.size(), 30u);

    // These notes lie twelve apart and exist only as hard recordings; the next loop names the
    // notes that exist only as soft ones.
    for (int note : { 23, 35, 47, 59, 71, 83, 95, 107 })
        EXPECT_TRUE (hard.count (note) == 1 && soft.count (note) == 0) << note;

    for (int note : { 45, 60 })
        EXPECT_TRUE (hard.count (note) == 0 && soft.count (note) == 1) << note;

    // Later calls hand back the same bank, untouched.
    const auto* samples = bank.front().samples.getReadPointer (0);
    // Same address and same sample pointer: the second call neither copies nor decodes again.
    EXPECT_EQ (&getSampleBank(), &bank);
    EXPECT_EQ (getSampleBank().front().samples.getReadPointer (0), samples);
}

// Each case gives a wanted note and layer and the zone expected. For example, 22 hard is one away
// from both 21 and 23, and the lower one wins. Notes outside the keyboard go to the end zones: 120
// gives 108 and 0 gives 21.
TEST (SampleBank, NearestRecording)
{
    const struct { int note; bool hard; int zoneNote; bool zoneHard; } cases[] {
        { 60, true, 59, true },     // no hard 60: hard 59 is one away
        { 60, false, 60, false },
        { 45, true, 47, true },     // hard 42 and 47 are three and two away
        { 45, false, 45, false },
        { 22, true, 21, true },     // 21 and 23 tie: the lower one wins
        { 23, false, 24, false },
        { 120, true, 108, true },
        { 120, false, 108, false },
        { 0, false, 21, false },
        { 107, false, 108, false },
    };

    for (const auto& c : cases)
    {
        const auto* z = findNearestSample (c.note, c.hard);
        // ASSERT so that a null result stops here before the dereferences below.
        ASSERT_NE (z, nullptr) << c.note;
        EXPECT_EQ (z->note, c.zoneNote) << c.note << (c.hard ? " hard" : " soft");
        EXPECT_EQ (z->isHard, c.zoneHard) << c.note << (c.hard ? " hard" : " soft");
    }
}

TEST (SampleBank, NearestRecordingInSmallBanks)
{
    // An empty bank has no zone to offer, in either layer.
    EXPECT_EQ (findNearestSample (SampleBank {}, 60, true), nullptr);
    EXPECT_EQ (findNearestSample (SampleBank {}, 60, false), nullptr);

    // Without the wanted layer, the other layer's nearest plays.
    SampleBank softOnly;
    softOnly.push_back (zone (40, false));
    softOnly.push_back (zone (50, false));
    // No hard zone exists, so the nearest soft one plays: 50 is two away from 48, while 40 is
    // eight away.
    const auto* z = findNearestSample (softOnly, 48, true);
    ASSERT_NE (z, nullptr);
    EXPECT_EQ (z->note, 50);

    // The wanted layer wins even when the other one is nearer.
    SampleBank mixed;
    mixed.push_back (zone (30, true));
    mixed.push_back (zone (60, false));
    // Dereferenced directly: a mixed bank always holds a zone of the wanted layer, so the result
    // is never null here.
    EXPECT_EQ (findNearestSample (mixed, 59, true)->note, 30);
}

TEST (SampleBank, SharingTheDecodingOutGivesTheSameBank)
{
    // The only difference between the two loads is how the decoding is shared out, so every zone
    // must match in order, layer, rate and every sample value.
    const auto alone = loadPianoSamples (1);
    const auto shared = loadPianoSamples (8);
    ASSERT_EQ (alone.size(), 66u);
    ASSERT_EQ (shared.size(), alone.size());

    for (size_t i = 0; i < alone.size(); ++i)
    {
        const auto& a = alone[i];
        const auto& b = shared[i];
        EXPECT_EQ (a.note, b.note) << i;
        EXPECT_EQ (a.isHard, b.isHard) << i;
        EXPECT_EQ (a.sampleRate, b.sampleRate) << i;
        // ASSERT on the length first, so that std::equal below never reads past the end of the
        // second buffer.
        ASSERT_EQ (a.samples.getNumSamples(), b.samples.getNumSamples()) << i;
        EXPECT_TRUE (std::equal (a.samples.getReadPointer (0), a.samples.getReadPointer (0) + a.samples.getNumSamples(),
                                 b.samples.getReadPointer (0))) << i;
    }

    // The same as the process-wide bank, zone for zone.
    const auto& bank = getSampleBank();

    // Compared on note, layer and length only; sample values were already checked against the
    // shared load above.
    for (size_t i = 0; i < bank.size(); ++i)
        EXPECT_TRUE (bank[i].note == alone[i].note && bank[i].isHard == alone[i].isHard
                     && bank[i].samples.getNumSamples() == alone[i].samples.getNumSamples()) << i;
}
