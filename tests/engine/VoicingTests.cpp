/*
 * Tests voicing, the step that turns a chord series into MIDI notes. It covers the symmetric
 * voice-leading cost and the notes rebuildVoicing puts in pendingVoicing for each octave and style
 * option. It also covers the mailbox between rebuildVoicing and swapInPendingVoicing.
 * swapInPendingVoicing returns 0 when it takes nothing, 1 when it takes a voicing, and 2 when it
 * takes one with a restart. The concurrency test encodes a build number in each series, so every
 * voicing taken can be traced to the build that made it and checked for order.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Notes = std::vector<int>;

    // A processor whose constructor roll has been taken, so the mailbox starts empty.
    struct Mailbox : testing::Test
    {
        // The constructor leaves a restart pending. SetUp takes it (result 2) so each test starts
        // with an empty mailbox.
        ChordsProcessor p;

        void SetUp() override { ASSERT_EQ (p.swapInPendingVoicing(), 2); }
    };
}

TEST (Voicing, LeadingCost)
{
    struct Case { Notes a, b; int cost; };
    // The cost sums each note's distance to the nearest note of the other chord, in both
    // directions. For C {48, 52, 55} to {55, 59, 62}: 7 + 3 + 0 one way and 0 + 4 + 7 the other,
    // giving 21. A note facing an empty chord costs 128.
    const Case cases[] {
        { { 48, 52, 55 }, { 55, 59, 62 }, 21 },
        { { 48, 52, 55 }, { 59, 62, 67 }, 45 },
        { { 48, 52, 55 }, { 50, 55, 59 }, 10 },
        { { 48, 52, 55 }, { 48, 52, 55 }, 0 },
        { {}, { 48 }, 128 },       // a note facing an empty list counts 128
        { { 48, 52 }, {}, 256 },
        { {}, {}, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (voiceLeadingCost (c.a, c.b), c.cost);
        EXPECT_EQ (voiceLeadingCost (c.b, c.a), c.cost);
    }
}

TEST (Voicing, Examples)
{
    const auto C = makeChord ("C", 0), G = makeChord ("G", 0), F = makeChord ("F", 0), Am = makeChord ("A", 1);
    const auto C7 = makeChord ("C", 0, 1), C9 = makeChord ("C", 0, 1, true);

    // In mask, bit 0 selects octave 2 (36), bit 1 octave 3 (48) and bit 2 octave 4 (60). A mask of
    // 0 falls back to octave 3. The expected lists keep the processor's order, which need not be
    // sorted.
    struct Case
    {
        const char* what;
        int mask;
        bool open, smooth, bass;
        std::vector<Chord> series;
        std::vector<Notes> expected;
    };

    const Case cases[] {
        { "octave 3", 2, false, false, false, { C }, { { 48, 52, 55 } } },
        { "no octave bit voices in octave 3", 0, false, false, false, { C }, { { 48, 52, 55 } } },
        { "open, one octave", 2, true, false, false, { C }, { { 48, 64, 55 } } },
        { "octaves 2 and 3 copy the chord", 3, false, false, false, { C }, { { 36, 40, 43, 48, 52, 55 } } },
        { "octaves 2 and 3 with bass", 3, false, false, true, { C }, { { 24, 36, 40, 43, 48, 52, 55 } } },
        { "open across 2, 3, 4", 7, true, false, false, { C7 }, { { 36, 52, 55, 70 } } },
        { "open across two octaves: 0, 12, 12", 3, true, false, false, { C }, { { 36, 52, 55 } } },
        { "open across 3 and 4", 6, true, false, false, { C }, { { 48, 64, 67 } } },
        { "open across 2 and 4 shifts by whole octave distance", 5, true, false, false, { C }, { { 36, 64, 67 } } },
        { "open four notes across two octaves", 3, true, false, false, { C7 }, { { 36, 40, 55, 58 } } },
        { "open single note", 6, true, false, false, { makeChord ("C", 9) }, { { 48 } } },
        { "smooth G after C", 2, false, true, false, { C, G }, { { 48, 52, 55 }, { 50, 55, 59 } } },
        { "smooth F after C", 2, false, true, false, { C, F }, { { 48, 52, 55 }, { 48, 53, 57 } } },
        { "smooth Am after C", 2, false, true, false, { C, Am }, { { 48, 52, 55 }, { 48, 52, 57 } } },
        { "smooth: first chord in root position, a repeat voiced like its predecessor",
          2, false, true, false, { G, C, C }, { { 55, 59, 62 }, { 55, 60, 64 }, { 55, 60, 64 } } },
        { "smooth chooses before the spread", 2, true, true, false, { C, G }, { { 48, 64, 55 }, { 50, 67, 59 } } },
        { "bass 12 below a lowest root", 2, false, false, true, { C }, { { 36, 48, 52, 55 } } },
        { "bass 7 below a lowest fifth", 2, false, true, true, { C, G }, { { 36, 48, 52, 55 }, { 43, 50, 55, 59 } } },
        { "bass 3 below a lowest third", 2, false, true, true, { C, Am }, { { 36, 48, 52, 55 }, { 45, 48, 52, 57 } } },
        { "copies that meet are kept once, the earlier first", 7, false, false, false, { makeChord ("C", 4, 0, true) },
          { { 36, 38, 43, 50, 48, 55, 62, 60, 67, 74 } } },
        { "the fullest chord fills all 16 slots", 7, false, false, true, { C9 },
          { { 24, 36, 40, 43, 46, 50, 48, 52, 55, 58, 62, 60, 64, 67, 70, 74 } } },
        { "empty series", 2, false, false, false, {}, {} },
    };

    for (const auto& c : cases)
    {
        ChordsProcessor p;
        p.octaveMask = c.mask;
        p.openVoicing = c.open;
        p.smoothVoicing = c.smooth;
        p.bassNote = c.bass;
        p.series = c.series;
        // Each case uses a fresh processor and reads pendingVoicing directly, without a swap.
        p.rebuildVoicing (false);
        EXPECT_EQ (notesOf (p.pendingVoicing), c.expected) << c.what;
    }
}

TEST_F (Mailbox, TwoRebuildsDeliverOnlyTheSecond)
{
    p.series = { makeChord ("C", 0) };
    p.rebuildVoicing (false);
    p.series = { makeChord ("G", 0), makeChord ("F", 0) };
    p.rebuildVoicing (false);

    // Only the later rebuild is delivered, as a plain take (1). A second swap takes nothing and
    // leaves activeVoicing as it was.
    EXPECT_EQ (p.swapInPendingVoicing(), 1);
    EXPECT_EQ (notesOf (p.activeVoicing), (std::vector<Notes> { { 55, 59, 62 }, { 53, 57, 60 } }));
    EXPECT_FALSE (p.hasPendingVoicing);
    EXPECT_EQ (p.swapInPendingVoicing(), 0);
    EXPECT_EQ (p.activeVoicing.size(), 2u);
}

TEST (Voicing, ARestartFromEitherRebuildIsDelivered)
{
    struct Case { bool first, second; int result; };
    // The restart flag is kept across rebuilds until a swap, so a restart from either rebuild
    // gives 2. The swap then clears it.
    const Case cases[] { { false, false, 1 }, { true, false, 2 }, { false, true, 2 }, { true, true, 2 } };

    for (const auto& c : cases)
    {
        ChordsProcessor p;
        ASSERT_EQ (p.swapInPendingVoicing(), 2);
        p.rebuildVoicing (c.first);
        p.rebuildVoicing (c.second);
        EXPECT_EQ (p.swapInPendingVoicing(), c.result) << c.first << c.second;
        EXPECT_FALSE (p.restartOnSwap);
    }
}

TEST_F (Mailbox, AVoicingOptionChangeKeepsAPendingRestart)
{
    p.roll();
    const auto changes = p.changeCounter;
    p.octaveMask = 1;
    p.rebuildVoicing (false);
    // A rebuild without a restart leaves changeCounter alone and keeps the roll's pending restart.
    // Octave mask 1 then voices every chord in octave 2.
    EXPECT_EQ (p.changeCounter, changes);

    EXPECT_EQ (p.swapInPendingVoicing(), 2);
    ASSERT_EQ (p.activeVoicing.size(), p.series.size());

    for (size_t i = 0; i < p.series.size(); ++i)
    {
        const auto octave2 = chordMidiNotes (p.series[i], 2);
        EXPECT_EQ (notesOf (p.activeVoicing[i]), Notes (octave2.begin(), octave2.end()));
    }
}

TEST_F (Mailbox, ASwapClearsTheWaitingChange)
{
    p.playing = true;
    p.roll();
    ASSERT_TRUE (p.switchPending);

    // Taking the voicing also clears the switchPending that the roll set while playing.
    EXPECT_EQ (p.swapInPendingVoicing(), 2);
    EXPECT_FALSE (p.switchPending);
    EXPECT_FALSE (p.hasPendingVoicing);
    EXPECT_EQ (p.activeVoicing.size(), 4u);
}

TEST_F (Mailbox, TheAudioSideNeverWaitsForTheLock)
{
    p.series = { makeChord ("D", 1) };
    p.rebuildVoicing (true);

    {
        const juce::ScopedLock held (p.voicingLock);
        int result = -1;
        // While another thread holds voicingLock, the swap must return 0 at once. If it blocked,
        // join would never return.
        std::thread audio ([&] { result = p.swapInPendingVoicing(); });
        audio.join();
        EXPECT_EQ (result, 0);
    }

    EXPECT_TRUE (p.hasPendingVoicing);
    EXPECT_EQ (p.activeVoicing.size(), 4u);  // still the constructor's series
    EXPECT_EQ (p.swapInPendingVoicing(), 2);
    EXPECT_EQ (notesOf (p.activeVoicing), (std::vector<Notes> { { 50, 53, 57 } }));
}

//==============================================================================
namespace
{
    // Build number n voices a series that names n: its length and its first three
    // roots encode n, and later slots carry a checksum, so a torn or stale copy
    // decodes to nothing or to another build.
    constexpr int combinations = 6 * 12 * 12 * 12;

    const char* const pitchNames[] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

    std::vector<Chord> seriesForBuild (int build)
    {
        // The length is 3 + build % 6, from 3 to 8. The three base-12 digits come from build / 6
        // and give the pitches of slots 0 to 2. Later slots use the digit sum plus the slot, mod
        // 12. Build 100 gives length 7, digits 4, 1, 0, and slot 3 gets pitch (4 + 1 + 0 + 3) % 12
        // = 8.
        const auto length = 3 + build % 6;
        const int digits[] { (build / 6) % 12, (build / 72) % 12, (build / 864) % 12 };
        std::vector<Chord> series;

        for (int slot = 0; slot < length; ++slot)
        {
            const auto pitch = slot < 3 ? digits[slot] : (digits[0] + digits[1] + digits[2] + slot) % 12;
            series.push_back (makeChord (pitchNames[pitch], slot % 4, slot >= 3 ? 1 : 0));
        }

        return series;
    }

    // The build that this voicing came from, or -1 when it matches no whole build.
    int buildOfVoicing (const std::vector<VoicedChord>& voicing)
    {
        if (voicing.size() < 3 || voicing.size() > 8)
            return -1;

        int digits[3] {};

        for (int slot = 0; slot < 3; ++slot)
        {
            const auto& first = voicing[static_cast<size_t> (slot)];
            // Each digit is read as the first note of slots 0 to 2, less 48, so the digits are
            // only read from first notes in 48 to 59.
            if (first.count == 0 || first.notes[0] < 48 || first.notes[0] > 59)
                return -1;
            digits[slot] = first.notes[0] - 48;
        }

        // Rebuilds the number in the same order seriesForBuild split it, then checks every slot
        // against that build's octave-3 notes. A mix of two builds fails this check.
        const auto build = ((digits[2] * 12 + digits[1]) * 12 + digits[0]) * 6 + static_cast<int> (voicing.size()) - 3;
        const auto series = seriesForBuild (build);

        for (size_t slot = 0; slot < series.size(); ++slot)
        {
            const auto expected = chordMidiNotes (series[slot], 3);
            if (notesOf (voicing[slot]) != Notes (expected.begin(), expected.end()))
                return -1;
        }

        return build;
    }

    struct Take
    {
        // What swapInPendingVoicing returned, and the build decoded from the voicing it left
        // active.
        int result;
        int build;
    };
}

TEST (Voicing, HandOffUnderConcurrency)
{
    constexpr int builds = 6000;
    static_assert (builds <= combinations, "every build must name itself uniquely");

    ChordsProcessor p;
    // Takes the constructor's restart so it is not counted among the builds.
    p.swapInPendingVoicing();

    std::atomic<bool> audioRunning { false }, writerDone { false };
    std::vector<Take> takes;
    takes.reserve (builds * 4);
    std::vector<int> restartBuilds;

    // Only this thread touches the message-thread series while the test runs.
    std::thread writer ([&]
    {
        // The writer waits until the audio thread runs, so publishing and taking overlap.
        while (! audioRunning) {}

        for (int build = 0; build < builds; ++build)
        {
            // Every third build and the last ask for a restart: 2001 of the 6000.
            const auto restart = build % 3 == 0 || build == builds - 1;
            if (restart)
                restartBuilds.push_back (build);

            p.series = seriesForBuild (build);
            p.rebuildVoicing (restart);
        }

        writerDone = true;
    });

    std::thread audio ([&]
    {
        audioRunning = true;

        while (! writerDone)
            if (const auto result = p.swapInPendingVoicing(); result != 0)
                takes.push_back ({ result, buildOfVoicing (p.activeVoicing) });
    });

    writer.join();
    audio.join();

    // One last swap after both threads stop takes whatever the writer published after the audio
    // loop's final swap.
    if (const auto result = p.swapInPendingVoicing(); result != 0)
        takes.push_back ({ result, buildOfVoicing (p.activeVoicing) });

    ASSERT_FALSE (takes.empty());
    EXPECT_EQ (takes.back().build, builds - 1);
    EXPECT_FALSE (p.hasPendingVoicing);
    EXPECT_FALSE (p.restartOnSwap);

    int restarts = 0, previousBuild = -1;

    for (const auto& take : takes)
    {
        ASSERT_NE (take.build, -1) << "a voicing that was never built whole";
        // Equal builds are allowed, since a restart raised after its voicing was taken brings a
        // second take of the same voicing.
        ASSERT_GE (take.build, previousBuild) << "an older voicing after a newer one";
        previousBuild = take.build;
        restarts += take.result == 2 ? 1 : 0;
    }

    // Restarts can merge in the mailbox, so there may be fewer taken than asked for, but never
    // more.
    EXPECT_LE (restarts, static_cast<int> (restartBuilds.size()));

    // A restart is raised once its voicing is in the mailbox, so the first take of
    // that voicing or of a later one carries it, or, when that take came between
    // the exchange and the flag, the take right after it.
    size_t first = 0;

    for (auto build : restartBuilds)
    {
        // The restart builds rise, so first only moves forward. It stops in range because the last
        // take is the last build, which is never below a restart build.
        while (takes[first].build < build)
            ++first;

        const auto delivered = takes[first].result == 2 || (first + 1 < takes.size() && takes[first + 1].result == 2);
        EXPECT_TRUE (delivered) << "the restart of build " << build << " was lost";
    }
}
