/*
 * Keeps the chord series: it draws random chords, rolls a new series that keeps the pinned slots,
 * stores earlier series in a history newest first, and cuts or lengthens the series with a stock
 * of spare chords. While playing, the first change records the sounding series in heldSeries and
 * marks a switch as pending, so a cancel can put it back. Most changes end by rebuilding the
 * voicing and raising changeCounter.
 */
#include "ChordsProcessor.h"

namespace
{
    int clampLength (size_t size) noexcept
    {
        // A size of 0 gives 1 and anything above 8 gives 8.
        return juce::jlimit (1, 8, static_cast<int> (size));
    }
}

Chord ChordsProcessor::randomChord()
{
    // The order and number of draws is fixed, so a seeded generator repeats its chords.
    const auto simplified = simplify;
    const auto sevenths = useSevenths;
    const auto withSus = sus;
    const auto withNinths = ninths;

    Chord chord;

    const auto& roots = simplified ? simplifiedRootNames() : allRootSpellings();
    chord.root = roots[random.nextInt (roots.size())];

    // Each bag lists qualities by weight: the simplified one draws 0 and 1 three times in seven
    // each and 2 once; the full one also draws 3 once in eight.
    static constexpr int simplifiedBag[] { 2, 1, 1, 1, 0, 0, 0 };
    static constexpr int fullBag[] { 2, 3, 1, 1, 1, 0, 0, 0 };
    chord.quality = simplified ? simplifiedBag[random.nextInt (7)] : fullBag[random.nextInt (8)];

    if (sevenths)
    {
        if (chord.quality == 1)
        {
            static constexpr int minorSevenths[] { 3, 1, 2 };
            // The simplified draw picks 3 or 1 evenly; the full draw picks 3, 1 or 2 a third each.
            chord.seventh = simplified ? (random.nextBool() ? 3 : 1) : minorSevenths[random.nextInt (3)];
        }
        else if (chord.quality == 2)
        {
            chord.seventh = simplified ? 1 : (random.nextBool() ? 1 : 2);
        }
        else
        {
            chord.seventh = random.nextBool() ? 1 : 2;
        }
    }

    // One chord in five becomes suspended, replacing the quality and seventh drawn above.
    if (withSus && random.nextInt (5) == 0)
    {
        chord.quality = random.nextBool() ? 4 : 5;
        chord.seventh = sevenths ? 1 : 0;
    }

    // A ninth needs quality 0 with seventh 1 or 2, or quality 1 with seventh 1.
    const auto ninthAllowed = (chord.quality == 0 || chord.quality == 1)
                              && (chord.seventh == 1 || (chord.seventh == 2 && chord.quality == 0));

    if (withNinths && ninthAllowed)
        chord.ninth = random.nextBool();

    return chord;
}

void ChordsProcessor::roll()
{
    ++rollCounter;
    holdPlayingSeries();

    if (! series.empty())
    {
        history.push_front (series);
        trimHistory();
    }

    std::vector<Chord> rolled;
    rolled.reserve (static_cast<size_t> (seriesLength));

    for (int slot = 0; slot < seriesLength; ++slot)
    {
        // A pin keeps its chord only if the old series reached that slot; otherwise the slot gets
        // a random chord.
        const auto keep = slot < 8 && pinned[slot] && static_cast<size_t> (slot) < series.size();
        rolled.push_back (keep ? series[static_cast<size_t> (slot)] : randomChord());
    }

    series = std::move (rolled);
    // Chords cut from the old series must not come back into the new one.
    spareChords.clear();

    rebuildVoicing (true);
    ++changeCounter;
}

void ChordsProcessor::holdPlayingSeries()
{
    if (! playing)
        return;

    // A second change before the switch keeps the first held series: that one is still sounding.
    if (! switchPending)
    {
        heldSeries = series;
        switchPending = true;
    }

    // Set on every change, so the latest change decides whether cancelAutoRoll reverts.
    pendingIsAutoRoll = autoRollInProgress;
}

void ChordsProcessor::trimHistory()
{
    size_t chords = 0;

    for (const auto& entry : history)
        chords += entry.size();

    // Oldest entries go first while the total exceeds 1000 chords; one entry always stays.
    // Example: 130 entries of 8 chords drop five, to 1000.
    while (chords > 1000 && history.size() >= 2)
    {
        chords -= history.back().size();
        history.pop_back();
    }
}

void ChordsProcessor::restoreFromHistory (int index)
{
    if (index < 0 || static_cast<size_t> (index) >= history.size())
        return;

    holdPlayingSeries();

    // Copied before the push below, which shifts every index by one.
    auto restored = history[static_cast<size_t> (index)];

    if (! series.empty())
        history.push_front (series);

    series = std::move (restored);
    seriesLength = clampLength (series.size());

    // Pins and spare chords belonged to the replaced series.
    std::fill (std::begin (pinned), std::end (pinned), false);
    spareChords.clear();

    trimHistory();
    rebuildVoicing (true);
    ++changeCounter;
}

void ChordsProcessor::setSeriesLength (int length)
{
    holdPlayingSeries();
    fitSeriesToLength (length);
}

void ChordsProcessor::fitSeriesToLength (int length)
{
    seriesLength = juce::jlimit (1, 8, length);
    const auto target = static_cast<size_t> (seriesLength);

    // Cut chords wait at the front of the stock, so lengthening again brings them back in order.
    while (series.size() > target)
    {
        // Cutting ABCD to 2 leaves spare chords C, D; lengthening to 3 then takes C.
        spareChords.insert (spareChords.begin(), series.back());
        series.pop_back();
    }

    while (series.size() < target)
    {
        if (spareChords.empty())
        {
            series.push_back (randomChord());
        }
        else
        {
            series.push_back (spareChords.front());
            spareChords.erase (spareChords.begin());
        }
    }

    rebuildVoicing (true);
    ++changeCounter;
}

void ChordsProcessor::togglePin (int slot)
{
    if (slot < 0 || slot > 7)
        return;

    pinned[slot] = ! pinned[slot];

    // Pinning the sounding chord while a change waits keeps the chord that is heard.
    const auto index = static_cast<size_t> (slot);

    // Only a newly set pin on the chord now sounding, with its slot in both series, takes the held
    // chord.
    if (pinned[slot] && playing && switchPending && slot == currentChordIndex
        && index < heldSeries.size() && index < series.size())
    {
        series[index] = heldSeries[index];
        rebuildVoicing (true);
    }

    ++changeCounter;
}

void ChordsProcessor::revertHeldRoll()
{
    // Only the entry that the first waiting change pushed equals the held series.
    if (! history.empty() && history.front() == heldSeries)
        history.pop_front();

    // Empty when nothing was held; then only the voicing is rebuilt.
    if (! heldSeries.empty())
    {
        series = heldSeries;
        seriesLength = clampLength (series.size());
    }

    rebuildVoicing (true);
    switchPending = false;
    ++changeCounter;
}

void ChordsProcessor::cancelAutoRoll()
{
    autoRollRequested = false;

    // Only a waiting change made by an auto roll is reverted.
    if (switchPending && pendingIsAutoRoll)
        revertHeldRoll();
}

void ChordsProcessor::cancelPendingRoll()
{
    autoRollRequested = false;

    if (switchPending)
        revertHeldRoll();
}
