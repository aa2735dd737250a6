#include "TransportRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    std::string keyOf (const std::vector<Chord>& chords)
    {
        std::string key;

        for (const auto& c : chords)
            key += c.root.toStdString() + std::to_string (c.quality) + std::to_string (c.seventh) + (c.ninth ? "9" : "") + " ";

        return key;
    }

    /** States loaded at random moments of a session of rolls, restores, pins, length
        changes, starts and stops, played block by block; checks after every move. */
    struct LoadSession
    {
        explicit LoadSession (juce::int64 seed) : rig (TransportRig::Wrapper::standalone), random (seed) {}

        /** A block at 300 bpm with MIDI output only: a series of up to ten chords, an
            empty series or none, and a random length. */
        void load()
        {
            auto& p = *rig.processor;
            juce::XmlElement state ("ChordsState");
            state.setAttribute ("seriesLength", 1 + random.nextInt (8));
            state.setAttribute ("bpm", 300.0);
            state.setAttribute ("output", "");
            const auto numChords = random.nextInt (4) == 0 ? -1 : random.nextInt (11);

            if (numChords >= 0)
            {
                auto* series = state.createNewChildElement ("Series");

                for (int i = 0; i < numChords; ++i)
                {
                    auto* chord = series->createNewChildElement ("Chord");
                    chord->setAttribute ("root", simplifiedRootNames()[random.nextInt (12)]);
                    chord->setAttribute ("quality", random.nextInt (6));
                    chord->setAttribute ("pinned", random.nextBool());
                }
            }

            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (state, block);
            const auto changeWaited = p.switchPending.load();
            p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

            loadedUntouched = numChords > 0 && ! changeWaited;
            loadedSeries = p.series;
            loadedLength = p.seriesLength;

            // Without chords the block keeps the current series until the next roll or length change.
            if (numChords <= 0)
                lengthMayDiffer = true;
        }

        std::string move()
        {
            auto& p = *rig.processor;

            switch (random.nextInt (8))
            {
                case 0:  load(); return {};
                case 1:  p.playing = true; return {};
                case 2:  return stop();
                case 3:  p.roll(); break;
                case 4:  p.restoreFromHistory (random.nextInt (4)); break;
                case 5:  p.togglePin (random.nextInt (8)); return {};
                default: p.setSeriesLength (1 + random.nextInt (8)); break;
            }

            loadedUntouched = false;
            return {};
        }

        /** The window's Stop. */
        std::string stop()
        {
            auto& p = *rig.processor;
            p.playing = false;
            p.cancelPendingRoll();

            if (produced.count (keyOf (p.series)) == 0)
                return "the stop brought back a series nobody made";

            if (loadedUntouched && (p.series != loadedSeries || p.seriesLength != loadedLength))
                return "the stop took back a load that found no change waiting";

            return {};
        }

        std::string run (int moves)
        {
            auto& p = *rig.processor;
            p.setOutput ("");
            p.bpm = 300.0f;
            produced.insert (keyOf (p.series));

            for (int i = 0; i < moves; ++i)
            {
                auto fault = move();
                rig.render (1 + random.nextInt (4096));

                if (p.series.size() == static_cast<size_t> (p.seriesLength))
                    lengthMayDiffer = false;
                else if (! lengthMayDiffer && fault.empty())
                    fault = std::to_string (p.series.size()) + " chords for length " + std::to_string (p.seriesLength);

                if (! fault.empty())
                    return fault + " after move " + std::to_string (i);

                produced.insert (keyOf (p.series));
            }

            return {};
        }

        TransportRig rig;
        juce::Random random;
        std::set<std::string> produced;     // every series that a block or the player made current
        bool lengthMayDiffer = false;
        bool loadedUntouched = false;       // the last change was a load that found no change waiting
        std::vector<Chord> loadedSeries;
        int loadedLength = 0;
    };
}

TEST (SavedStateProperty, LoadsAmongThePlayersMovesKeepTheSeriesWhole)
{
    for (const juce::int64 seed : { 20260301, 20260302, 20260303 })
    {
        LoadSession session (seed);
        EXPECT_EQ (session.run (20000), "") << "seed " << seed;
    }
}
