/*
 * Tests the chord-series logic of ChordsProcessor: how each chord is drawn at random, how rolls,
 * restores, length changes and pins change the series and its counters, how large the history may
 * grow, and how a change made while playing waits as a pending voicing until it is swapped in or
 * cancelled. referenceChord repeats the documented draw order on its own juce::Random with the
 * same seed, so the processor can be checked draw by draw. allOptions gives every flag
 * combination, and drawn seeds the processor's own generator before it collects chords. The
 * WhilePlaying fixture starts each test with a known series already sounding.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{
    using Series = std::vector<Chord>;

    // The four draw flags; apply copies them onto the processor's fields of the same meaning.
    struct Options
    {
        bool simplify, sevenths, sus, ninths;
    };

    // Only assigns the flags and rebuilds nothing, so it takes effect at the next randomChord
    // call.
    void apply (ChordsProcessor& p, Options o)
    {
        p.simplify = o.simplify;
        p.useSevenths = o.sevenths;
        p.sus = o.sus;
        p.ninths = o.ninths;
    }

    // The draw sequence as the roll is documented to make it, so that a seed
    // always gives the same chords.
    Chord referenceChord (juce::Random& r, Options o)
    {
        Chord c;
        // One nextInt per chord picks the root uniformly from the list that simplify selects.
        const auto& roots = o.simplify ? simplifiedRootNames() : allRootSpellings();
        c.root = roots[r.nextInt (roots.size())];

        // Each entry is one equal chance. The simplified bag of seven gives quality 0 and 1 three
        // chances each and 2 one, so 3/7, 3/7, 1/7. The full bag of eight adds a single 3, so 3/8,
        // 3/8, 1/8, 1/8, which are the figures QualityOdds checks.
        const std::vector<int> bag = o.simplify ? std::vector<int> { 2, 1, 1, 1, 0, 0, 0 }
                                                : std::vector<int> { 2, 3, 1, 1, 1, 0, 0, 0 };
        c.quality = bag[static_cast<size_t> (r.nextInt (static_cast<int> (bag.size())))];

        // A seventh is drawn only when sevenths are on. A simplified quality 2 takes 1 with no
        // draw, so that branch uses up no random number.
        if (o.sevenths)
        {
            if (c.quality == 1 && o.simplify)
                c.seventh = r.nextBool() ? 3 : 1;
            else if (c.quality == 1)
                c.seventh = std::vector<int> { 3, 1, 2 }[static_cast<size_t> (r.nextInt (3))];
            else if (c.quality == 2 && o.simplify)
                c.seventh = 1;
            else
                c.seventh = r.nextBool() ? 1 : 2;
        }

        // The nextInt(5) is drawn on every chord while sus is on, even when it misses, so one
        // chord in five turns sus. A bool then picks 4 or 5, and the seventh is reset to 1 or 0.
        if (o.sus && r.nextInt (5) == 0)
        {
            c.quality = r.nextBool() ? 4 : 5;
            c.seventh = o.sevenths ? 1 : 0;
        }

        // Only qualities 0 and 1 can take a ninth: either with seventh 1, or quality 0 with
        // seventh 2. For example, quality 1 with seventh 3 gets no ninth and draws no bool.
        if (o.ninths && (c.seventh == 1 || (c.seventh == 2 && c.quality == 0)) && (c.quality == 0 || c.quality == 1))
            c.ninth = r.nextBool();

        return c;
    }

    // Bit 0 is simplify, bit 1 sevenths, bit 2 sus and bit 3 ninths, so bits 0 to 15 cover all
    // sixteen combinations.
    std::vector<Options> allOptions()
    {
        std::vector<Options> all;

        for (int bits = 0; bits < 16; ++bits)
            all.push_back ({ (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0 });

        return all;
    }

    Series drawn (ChordsProcessor& p, juce::int64 seed, int count)
    {
        // Reseeding first means the same seed and options always give the same list.
        p.random.setSeed (seed);
        Series chords;

        for (int i = 0; i < count; ++i)
            chords.push_back (p.randomChord());

        return chords;
    }

    // A playing processor whose constructor roll has already been taken.
    struct WhilePlaying : testing::Test
    {
        ChordsProcessor p;
        Series sounding;

        // The series is voiced and swapped in before the test starts, so the test's own roll or
        // length change waits as a pending switch against a voicing that is already active. The
        // seed is fixed so the rolls that follow are repeatable.
        void SetUp() override
        {
            sounding = { makeChord ("C", 0), makeChord ("A", 1), makeChord ("F", 0), makeChord ("G", 0) };
            p.series = sounding;
            p.rebuildVoicing (true);
            p.random.setSeed (7);
            p.playing = true;
            p.swapInPendingVoicing();
        }
    };
}

TEST (Series, TheFirstRollHappensInTheConstructor)
{
    // A new processor has already rolled once and left its voicing pending. That first roll leaves
    // no history and no held series.
    ChordsProcessor p;
    EXPECT_EQ (p.series.size(), 4u);
    EXPECT_EQ (p.rollCounter, 1);
    EXPECT_EQ (p.changeCounter, 1);
    EXPECT_TRUE (p.history.empty());
    EXPECT_TRUE (p.heldSeries.empty());
    EXPECT_FALSE (p.switchPending);
    EXPECT_TRUE (p.hasPendingVoicing);
    EXPECT_EQ (p.swapInPendingVoicing(), 2);
    EXPECT_EQ (p.activeVoicing.size(), 4u);
}

TEST (Series, DrawsFollowTheirFixedOrder)
{
    ChordsProcessor p;

    // The generator's seed is compared as well as the chord, so a draw added or missing fails at
    // the very draw where it happens.
    for (const auto o : allOptions())
    {
        apply (p, o);
        p.random.setSeed (1234);
        juce::Random reference (1234);

        for (int i = 0; i < 300; ++i)
        {
            const auto expected = referenceChord (reference, o);
            ASSERT_EQ (p.randomChord(), expected) << o.simplify << o.sevenths << o.sus << o.ninths << " draw " << i;
            ASSERT_EQ (p.random.getSeed(), reference.getSeed());
        }
    }
}

// Draws 8000 chords from seed 99 and checks each quality's share against its bag odds to within
// 0.02. It also checks that every root spelling of the chosen list turns up and none from outside
// it.
TEST (Series, QualityOdds)
{
    struct Case { bool simplify; std::map<int, double> odds; };
    const Case cases[] {
        { true, { { 0, 3.0 / 7 }, { 1, 3.0 / 7 }, { 2, 1.0 / 7 } } },
        { false, { { 0, 3.0 / 8 }, { 1, 3.0 / 8 }, { 2, 1.0 / 8 }, { 3, 1.0 / 8 } } },
    };

    constexpr int draws = 8000;
    ChordsProcessor p;

    for (const auto& c : cases)
    {
        apply (p, { c.simplify, false, false, false });
        std::map<int, int> counts;
        std::set<juce::String> roots;

        for (const auto& chord : drawn (p, 99, draws))
        {
            ++counts[chord.quality];
            roots.insert (chord.root);
        }

        // Equal sizes show that no quality outside the bag occurs, for example no 3 when
        // simplified.
        EXPECT_EQ (counts.size(), c.odds.size());
        for (const auto& [quality, odds] : c.odds)
            EXPECT_NEAR (counts[quality] / double (draws), odds, 0.02) << "simplify " << c.simplify << " quality " << quality;

        const auto& spellings = c.simplify ? simplifiedRootNames() : allRootSpellings();
        EXPECT_EQ (roots.size(), static_cast<size_t> (spellings.size()));
        for (const auto& root : roots)
            EXPECT_TRUE (spellings.contains (root)) << root;
    }
}

// For each of the sixteen option sets, draws 8000 chords from seed 5 and checks the sus and ninth
// rules on each chord, then the overall rates.
TEST (Series, SusAndNinthRules)
{
    constexpr int draws = 8000;
    ChordsProcessor p;

    for (const auto o : allOptions())
    {
        apply (p, o);
        int susCount = 0, sus2Count = 0, ninthCount = 0, ninthCandidates = 0;

        for (const auto& c : drawn (p, 5, draws))
        {
            const auto isSus = c.quality == 4 || c.quality == 5;
            // Mirrors the ninth condition in referenceChord; sus qualities 4 and 5 never qualify.
            const auto mayHaveNinth = (c.quality == 0 && (c.seventh == 1 || c.seventh == 2))
                                      || (c.quality == 1 && c.seventh == 1);
            susCount += isSus ? 1 : 0;
            sus2Count += c.quality == 4 ? 1 : 0;
            ninthCandidates += mayHaveNinth ? 1 : 0;
            ninthCount += c.ninth ? 1 : 0;

            if (isSus)
            {
                ASSERT_EQ (c.seventh, o.sevenths ? 1 : 0);
            }
            if (! o.sevenths)
            {
                ASSERT_EQ (c.seventh, 0);
            }
            if (c.ninth)
            {
                ASSERT_TRUE (o.ninths && mayHaveNinth) << chordName (c);
            }
        }

        if (o.sus)
        {
            EXPECT_NEAR (susCount / double (draws), 0.2, 0.02);
            EXPECT_NEAR (sus2Count / double (susCount), 0.5, 0.05);
        }
        else
        {
            EXPECT_EQ (susCount, 0);
        }

        // With sevenths off every seventh is 0, so no chord can take a ninth even when ninths are
        // on.
        if (o.ninths && o.sevenths)
            EXPECT_NEAR (ninthCount / double (ninthCandidates), 0.5, 0.05);
        else
            EXPECT_EQ (ninthCount, 0);
    }
}

//==============================================================================
TEST (Series, OperationsCountAndReVoice)
{
    // rolls is how far rollCounter should move; swap is what swapInPendingVoicing should return
    // afterwards.
    struct Case
    {
        const char* what;
        std::function<void (ChordsProcessor&)> op;
        int rolls;
        int swap;
    };

    const Case cases[] {
        { "roll", [] (ChordsProcessor& p) { p.roll(); }, 1, 2 },
        { "restore", [] (ChordsProcessor& p) { p.restoreFromHistory (0); }, 0, 2 },
        { "same length", [] (ChordsProcessor& p) { p.setSeriesLength (4); }, 0, 2 },
        { "pin", [] (ChordsProcessor& p) { p.togglePin (7); }, 0, 0 },  // the series stays as it was
    };

    for (const auto& c : cases)
    {
        ChordsProcessor p;
        // The roll gives restoreFromHistory(0) an entry to restore, and the swap clears the
        // pending voicing so that only the operation's own voicing is measured.
        p.roll();
        p.swapInPendingVoicing();
        const auto rolls = p.rollCounter.load(), changes = p.changeCounter;

        c.op (p);
        EXPECT_EQ (p.rollCounter, rolls + c.rolls) << c.what;
        EXPECT_EQ (p.changeCounter, changes + 1) << c.what;
        EXPECT_EQ (p.swapInPendingVoicing(), c.swap) << c.what;
        EXPECT_EQ (p.series.size(), static_cast<size_t> (p.seriesLength)) << c.what;
    }
}

// Restore indexes into an empty history and pin slots outside 0 to 7 are ignored. changeCounter
// stays at the constructor's 1 and no voicing is left pending.
TEST (Series, IgnoredArgumentsChangeNothing)
{
    ChordsProcessor p;
    p.swapInPendingVoicing();
    const auto series = p.series;

    for (auto index : { -1, 0, 1 })
        p.restoreFromHistory (index);  // the history is empty
    for (auto slot : { -1, 8, 100 })
        p.togglePin (slot);

    EXPECT_EQ (p.changeCounter, 1);
    EXPECT_EQ (p.series, series);
    EXPECT_FALSE (p.hasPendingVoicing);
}

// With every slot pinned the roll must use no random number, so the next nextInt still matches an
// untouched generator. It still counts as a roll and pushes the old series to history.
TEST (Series, AFullyPinnedRollDrawsNothing)
{
    ChordsProcessor p;
    p.setSeriesLength (8);
    for (int slot = 0; slot < 8; ++slot)
        p.togglePin (slot);

    const auto before = p.series;
    const auto changes = p.changeCounter;
    p.random.setSeed (42);
    juce::Random untouched (42);

    p.roll();

    EXPECT_EQ (p.random.nextInt(), untouched.nextInt());
    EXPECT_EQ (p.series, before);
    ASSERT_EQ (p.history.size(), 1u);
    EXPECT_EQ (p.history.front(), before);
    EXPECT_EQ (p.rollCounter, 2);
    EXPECT_EQ (p.changeCounter, changes + 1);
}

// Slots 2 to 4 are pinned but hold no chord, so they are drawn anew. Their three chords equal the
// first three draws from seed 11 on a reference processor.
TEST (Series, PinsBeyondTheSeriesKeepNothing)
{
    ChordsProcessor p;
    p.setSeriesLength (2);
    for (int slot = 0; slot < 8; ++slot)
        p.togglePin (slot);

    // A loaded length can run ahead of the chords it came with.
    p.seriesLength = 5;
    const auto before = p.series;
    ChordsProcessor reference;
    const auto expected = drawn (reference, 11, 3);

    p.random.setSeed (11);
    p.roll();

    ASSERT_EQ (p.series.size(), 5u);
    EXPECT_EQ (Series (p.series.begin(), p.series.begin() + 2), before);
    EXPECT_EQ (Series (p.series.begin() + 2, p.series.end()), expected);
}

// Restoring pushes the current, rolled series to the front, so history reads rolled then before.
// It also clears every pin, including the one set on slot 0.
TEST (Series, RestoringTheNewestEntryUndoesARoll)
{
    ChordsProcessor p;
    p.togglePin (0);
    const auto before = p.series;
    p.roll();
    const auto rolled = p.series;

    p.restoreFromHistory (0);

    EXPECT_EQ (p.series, before);
    ASSERT_EQ (p.history.size(), 2u);
    EXPECT_EQ (p.history[0], rolled);
    EXPECT_EQ (p.history[1], before);
    for (auto pin : p.pinned)
        EXPECT_FALSE (pin);
}

TEST (Series, RestoringTakesTheEntrysLength)
{
    ChordsProcessor p;
    p.history.push_front ({ makeChord ("D", 1), makeChord ("G", 0) });
    p.restoreFromHistory (0);
    EXPECT_EQ (p.seriesLength, 2);
    EXPECT_EQ (p.series.size(), 2u);
}

// 125 series of 8 chords make the 1000-chord cap exactly. One more roll pushes the current series
// to the front and drops the oldest, so the one that was second oldest becomes the back.
TEST (Series, HistoryKeeps1000Chords)
{
    ChordsProcessor p;
    p.setSeriesLength (8);
    p.history.clear();

    for (int i = 0; i < 125; ++i)
        p.roll();

    ASSERT_EQ (p.history.size(), 125u);
    const auto secondOldest = p.history[123];
    const auto current = p.series;

    p.roll();

    EXPECT_EQ (p.history.size(), 125u);
    EXPECT_EQ (p.history.back(), secondOldest);
    EXPECT_EQ (p.history.front(), current);
}

// A single entry of 1200 chords is over the cap on its own yet is kept, so trimming never empties
// the history.
TEST (Series, ASingleHugeSeriesStays)
{
    const Series huge (1200, makeChord ("E", 1));

    ChordsProcessor p;
    p.history = { huge };
    p.trimHistory();
    EXPECT_EQ (p.history.size(), 1u);

    // Pushed as the current series, it drives every older entry out.
    p.history = { p.series, p.series };
    p.series = huge;
    p.roll();
    ASSERT_EQ (p.history.size(), 1u);
    EXPECT_EQ (p.history.front(), huge);

    // Once it is the oldest, the next push drops it.
    p.roll();
    ASSERT_EQ (p.history.size(), 1u);
    EXPECT_EQ (p.history.front().size(), 4u);
}

// Lengths clamp to the range 1 to 8, and the series is resized to match.
TEST (Series, LengthClamps)
{
    ChordsProcessor p;
    p.setSeriesLength (0);
    EXPECT_EQ (p.seriesLength, 1);
    EXPECT_EQ (p.series.size(), 1u);
    p.setSeriesLength (20);
    EXPECT_EQ (p.seriesLength, 8);
    EXPECT_EQ (p.series.size(), 8u);
}

// Cut chords go into spareChords in order, and lengthening takes them back first. Going from 2 to
// 5 takes three back, and from 5 to 8 the last three, which leaves the stock empty.
TEST (Series, ShorteningKeepsTheCutChordsInOrder)
{
    ChordsProcessor p;
    p.setSeriesLength (8);
    const auto eight = p.series;

    p.setSeriesLength (2);
    EXPECT_EQ (p.series, Series (eight.begin(), eight.begin() + 2));
    EXPECT_EQ (p.spareChords, Series (eight.begin() + 2, eight.end()));

    p.setSeriesLength (5);
    p.setSeriesLength (8);
    EXPECT_EQ (p.series, eight);
    EXPECT_TRUE (p.spareChords.empty());
}

// After a roll or a restore the stock is empty, so lengthening from 2 to 8 draws six new chords,
// matching six draws from seed 3.
TEST (Series, ARollOrRestoreEmptiesTheStock)
{
    const std::function<void (ChordsProcessor&)> between[] {
        [] (ChordsProcessor& p) { p.roll(); },
        [] (ChordsProcessor& p) { p.restoreFromHistory (0); },
    };

    for (const auto& op : between)
    {
        ChordsProcessor p;
        p.setSeriesLength (8);
        p.setSeriesLength (2);
        p.history.push_front ({ makeChord ("D", 1), makeChord ("G", 0) });
        op (p);
        EXPECT_TRUE (p.spareChords.empty());
        ASSERT_EQ (p.series.size(), 2u);

        const auto kept = p.series;
        ChordsProcessor reference;
        const auto expected = drawn (reference, 3, 6);
        p.random.setSeed (3);
        p.setSeriesLength (8);

        EXPECT_EQ (Series (p.series.begin(), p.series.begin() + 2), kept);
        EXPECT_EQ (Series (p.series.begin() + 2, p.series.end()), expected);
    }
}

//==============================================================================
TEST_F (WhilePlaying, StopAfterOneRollRemovesItsEntry)
{
    // While playing, the roll is held as a switch: the sounding series is kept in heldSeries and
    // pushed as the only history entry.
    p.roll();
    EXPECT_TRUE (p.switchPending);
    EXPECT_EQ (p.heldSeries, sounding);
    EXPECT_EQ (p.history.size(), 1u);

    const auto changes = p.changeCounter;
    // Cancelling puts the sounding series back, removes its entry and voices it again as
    // chordMidiNotes gives at octave 3.
    p.cancelPendingRoll();

    EXPECT_EQ (p.series, sounding);
    EXPECT_TRUE (p.history.empty());
    EXPECT_FALSE (p.switchPending);
    EXPECT_EQ (p.changeCounter, changes + 1);
    EXPECT_EQ (p.swapInPendingVoicing(), 2);
    for (size_t i = 0; i < sounding.size(); ++i)
    {
        const auto notes = chordMidiNotes (sounding[i], 3);
        EXPECT_EQ (notesOf (p.activeVoicing[i]), std::vector<int> (notes.begin(), notes.end()));
    }
}

TEST_F (WhilePlaying, StopAfterTwoRollsRemovesNoEntry)
{
    p.roll();
    const auto first = p.series;
    // After a second roll heldSeries still holds the series that was sounding, not the first roll.
    p.roll();
    EXPECT_EQ (p.heldSeries, sounding);

    p.cancelPendingRoll();

    EXPECT_EQ (p.series, sounding);
    ASSERT_EQ (p.history.size(), 2u);
    EXPECT_EQ (p.history[0], first);
    EXPECT_EQ (p.history[1], sounding);
}

TEST_F (WhilePlaying, StopAfterALengthChangeBringsTheLengthBack)
{
    // A length change while playing is held too, so cancelling brings back both the series and the
    // length of 4.
    p.setSeriesLength (2);
    p.cancelPendingRoll();
    EXPECT_EQ (p.series, sounding);
    EXPECT_EQ (p.seriesLength, 4);
    EXPECT_TRUE (p.history.empty());
}

TEST_F (WhilePlaying, AChangeTheAudioThreadTookStays)
{
    p.roll();
    const auto rolled = p.series;
    // The swap here stands for the audio thread taking the pending voicing. After that, cancelling
    // keeps the rolled series and only clears the auto-roll request.
    p.autoRollRequested = true;
    ASSERT_EQ (p.swapInPendingVoicing(), 2);

    p.cancelPendingRoll();

    EXPECT_FALSE (p.autoRollRequested);
    EXPECT_EQ (p.series, rolled);
    EXPECT_EQ (p.history.size(), 1u);
    EXPECT_FALSE (p.hasPendingVoicing);
}

// The timer clears the request whether or not it rolls, but it rolls only while playing, and it
// then marks the pending switch as automatic.
TEST (Series, TheTimerRollsOnlyWhilePlaying)
{
    ChordsProcessor p;
    p.autoRollRequested = true;
    p.timerCallback();
    EXPECT_EQ (p.rollCounter, 1);
    EXPECT_FALSE (p.autoRollRequested);

    p.playing = true;
    p.autoRollRequested = true;
    p.timerCallback();
    EXPECT_EQ (p.rollCounter, 2);
    EXPECT_FALSE (p.autoRollRequested);
    EXPECT_FALSE (p.autoRollInProgress);
    EXPECT_TRUE (p.pendingIsAutoRoll);
}

TEST (Series, AutoOffTakesBackOnlyAnAutomaticRoll)
{
    struct Case { const char* sequence; bool reverted; };
    // 'a' is a timer roll and 'm' a manual one. Only a sequence that ends on an automatic roll is
    // reverted by cancelAutoRoll.
    const Case cases[] { { "a", true }, { "m", false }, { "am", false }, { "ma", true } };

    for (const auto& c : cases)
    {
        ChordsProcessor p;
        p.playing = true;
        p.swapInPendingVoicing();
        const auto sounding = p.series;

        for (auto* step = c.sequence; *step != 0; ++step)
        {
            if (*step == 'a')
            {
                p.autoRollRequested = true;
                p.timerCallback();
            }
            else
            {
                p.roll();
            }
        }

        const auto rolled = p.series;
        p.autoRollRequested = true;
        p.cancelAutoRoll();

        EXPECT_FALSE (p.autoRollRequested) << c.sequence;
        EXPECT_EQ (p.switchPending, ! c.reverted) << c.sequence;
        EXPECT_EQ (p.series, c.reverted ? sounding : rolled) << c.sequence;
    }
}

TEST_F (WhilePlaying, PinningTheSoundingChordKeepsIt)
{
    // Slot 1 is the sounding chord, and both slots 1 and 2 differ after the roll.
    p.currentChordIndex = 1;
    p.roll();
    const auto rolled = p.series;
    ASSERT_NE (rolled[1], sounding[1]);
    ASSERT_NE (rolled[2], sounding[2]);

    p.togglePin (2);  // not the sounding slot
    EXPECT_EQ (p.series, rolled);

    // Pinning the sounding slot copies the chord being heard back into the series and into the
    // pending voicing, leaving the other rolled slots as they are.
    p.togglePin (1);
    auto expected = rolled;
    expected[1] = sounding[1];
    EXPECT_EQ (p.series, expected);

    const auto heard = chordMidiNotes (sounding[1], 3);
    EXPECT_EQ (notesOf (p.pendingVoicing[1]), std::vector<int> (heard.begin(), heard.end()));
    EXPECT_EQ (p.swapInPendingVoicing(), 2);
}

TEST_F (WhilePlaying, UnpinningNeverCopies)
{
    p.roll();
    const auto rolled = p.series;
    ASSERT_NE (rolled[1], sounding[1]);

    p.currentChordIndex = 2;
    // Pinned while chord 2 sounds, so the rolled chord stays in slot 1. Unpinning it later while
    // slot 1 sounds still changes no chord, though it raises changeCounter.
    p.togglePin (1);  // pinned while another chord sounds: nothing to keep
    p.currentChordIndex = 1;
    const auto changes = p.changeCounter;
    p.togglePin (1);

    EXPECT_FALSE (p.pinned[1]);
    EXPECT_EQ (p.series, rolled);
    EXPECT_EQ (p.changeCounter, changes + 1);
}
