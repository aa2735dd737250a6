/*
 * Turns the chord series into the note lists that playback uses, and passes them between threads.
 * rebuildVoicing reads the voicing settings once and builds each chord in the lowest chosen
 * octave. It can then pick the inversion closest to the previous chord, spread or copy the notes
 * across the chosen octaves, add a bass note and pack the result into a VoicedChord. The finished
 * list is stored in pendingVoicing under voicingLock. swapInPendingVoicing later copies it into
 * activeVoicing without waiting on that lock.
 */
#include "ChordsProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    // For each note of from, adds its distance in semitones to the closest note of to, so {60}
    // against {64, 67} gives 4. A note facing an empty to adds 128.
    int nearestDistanceSum (const std::vector<int>& from, const std::vector<int>& to)
    {
        int sum = 0;

        for (auto note : from)
        {
            int nearest = 128;

            for (auto other : to)
                nearest = std::min (nearest, std::abs (note - other));

            sum += nearest;
        }

        return sum;
    }

    // Bits 0, 1 and 2 pick octaves 2, 3 and 4 in rising order, so mask 6 gives {3, 4}. A mask with
    // none of these bits falls back to {3}, so the list is never empty and callers may use
    // front().
    std::vector<int> octaveList (int mask)
    {
        std::vector<int> octaves;

        for (int bit = 0; bit < 3; ++bit)
            if ((mask & (1 << bit)) != 0)
                octaves.push_back (2 + bit);

        if (octaves.empty())
            octaves.push_back (3);

        return octaves;
    }

    // Tries each rotation of the chord: for k = 1, {60, 64, 67} becomes {64, 67, 72}. Each
    // candidate moves down whole octaves while its lowest note stays at or above floorNote. The
    // candidate with the lowest cost against previous wins, and root position competes as the
    // starting choice.
    std::vector<int> smoothestInversion (const std::vector<int>& rootPosition,
                                         const std::vector<int>& previous, int floorNote)
    {
        auto chosen = rootPosition;
        auto bestCost = voiceLeadingCost (previous, rootPosition);

        for (size_t k = 1; k < rootPosition.size(); ++k)
        {
            std::vector<int> candidate (rootPosition.begin() + static_cast<std::ptrdiff_t> (k), rootPosition.end());

            for (size_t i = 0; i < k; ++i)
                candidate.push_back (rootPosition[i] + 12);

            std::sort (candidate.begin(), candidate.end());

            while (candidate.front() - 12 >= floorNote)
                for (auto& note : candidate)
                    note -= 12;

            const auto cost = voiceLeadingCost (previous, candidate);

            // Strictly lower only: ties keep the earlier candidate.
            if (cost < bestCost)
            {
                bestCost = cost;
                chosen = std::move (candidate);
            }
        }

        return chosen;
    }

    // Open with one octave raises every second note by 12, so {60, 64, 67, 71} becomes {60, 76,
    // 67, 83}. Open with octaves {2, 3, 4} and four notes uses octave indices round(2·j/3) = 0, 1,
    // 1, 2, adding 0, 12, 12, 24. Closed copies the whole voicing into each octave, so two octaves
    // give twice the notes.
    std::vector<int> spreadOrCopy (const std::vector<int>& voicing, const std::vector<int>& octaves, bool open)
    {
        const auto base = octaves.front();
        const auto n = voicing.size();
        std::vector<int> output;

        if (open && octaves.size() == 1)
        {
            for (size_t j = 0; j < n; ++j)
                output.push_back (voicing[j] + ((j % 2) == 1 ? 12 : 0));
        }
        else if (open)
        {
            const auto span = static_cast<double> (octaves.size() - 1);

            for (size_t j = 0; j < n; ++j)
            {
                const auto i = n == 1 ? size_t { 0 }
                                      : static_cast<size_t> (std::round (span * static_cast<double> (j) / static_cast<double> (n - 1)));
                output.push_back (voicing[j] + 12 * (octaves[i] - base));
            }
        }
        else
        {
            for (auto octave : octaves)
                for (auto note : voicing)
                    output.push_back (note + 12 * (octave - base));
        }

        return output;
    }

    // Returns the nearest note of the root's pitch class strictly below the lowest note: lowest 52
    // with class 0 gives 48, and lowest 48 gives 36. The double modulo keeps the distance in 0..11
    // even when the difference is negative. The list must not be empty.
    int bassBelow (const std::vector<int>& notes, int rootClass)
    {
        const auto lowest = *std::min_element (notes.begin(), notes.end());
        const auto above = ((lowest - rootClass) % 12 + 12) % 12;
        return above == 0 ? lowest - 12 : lowest - above;
    }

    // Keeps notes in order and drops any outside 0..127 or already taken. It stops at 16 notes, so
    // a bass note inserted first stays first when it is in range.
    VoicedChord toVoicedChord (const std::vector<int>& notes)
    {
        VoicedChord voiced;

        for (auto note : notes)
        {
            if (voiced.count == 16)
                break;

            const auto end = voiced.notes.begin() + voiced.count;

            if (note < 0 || note > 127 || std::find (voiced.notes.begin(), end, note) != end)
                continue;

            voiced.notes[static_cast<size_t> (voiced.count++)] = note;
        }

        return voiced;
    }
}

// Summing both directions makes the cost symmetric and also counts notes of either chord that have
// no close partner.
int voiceLeadingCost (const std::vector<int>& a, const std::vector<int>& b)
{
    return nearestDistanceSum (b, a) + nearestDistanceSum (a, b);
}

void ChordsProcessor::rebuildVoicing (bool restart)
{
    // Each setting is read once, so every chord of one rebuild uses the same values.
    const auto mask = octaveMask.load();
    const auto smooth = smoothVoicing.load();
    const auto open = openVoicing.load();
    const auto bass = bassNote.load();

    std::vector<VoicedChord> voicings;
    voicings.reserve (series.size());

    std::vector<int> previous;

    const auto octaves = octaveList (mask);
    const auto base = octaves.front();

    for (const auto& chord : series)
    {
        const auto rootNotes = chordMidiNotes (chord, base);
        std::vector<int> chosen (rootNotes.begin(), rootNotes.end());

        // The first chord has no previous one and stays in root position. The floor 12·(base+1),
        // 48 for base 3, bounds how far the inversions drop.
        if (smooth && ! previous.empty())
            chosen = smoothestInversion (chosen, previous, 12 * (base + 1));

        // Voice leading compares base-octave voicings, before spreading, copies and bass.
        previous = chosen;

        auto output = spreadOrCopy (chosen, octaves, open);

        if (bass && ! output.empty())
            output.insert (output.begin(), bassBelow (output, rootPitchClass (chord)));

        voicings.push_back (toVoicedChord (output));
    }

    {
        const juce::ScopedLock lock (voicingLock);
        pendingVoicing = std::move (voicings);
    }

    // restartOnSwap is set before hasPendingVoicing, so a swap that sees the new voicing also sees
    // the restart request.
    if (restart)
        restartOnSwap = true;

    hasPendingVoicing = true;
}

// Returns 0 when nothing was taken: either nothing is pending, or the lock is busy and the flag
// stays set for a later call. Returns 2 when a restart was requested with the new voicing, and
// otherwise 1. The try-lock never makes the caller wait on a rebuild.
int ChordsProcessor::swapInPendingVoicing()
{
    if (! hasPendingVoicing)
        return 0;

    const juce::ScopedTryLock lock (voicingLock);

    if (! lock.isLocked())
        return 0;

    // Copy assignment reuses activeVoicing's storage, which prepareToPlay reserves.
    activeVoicing = pendingVoicing;
    hasPendingVoicing = false;

    // Counted, so that a window polling now and then sees every switch, also
    // one that lands between two of its polls.
    if (switchPending.exchange (false))
        ++switchCounter;

    return restartOnSwap.exchange (false) ? 2 : 1;
}
