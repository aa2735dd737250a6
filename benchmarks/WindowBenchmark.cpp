// The main window's painting, on a real processor that plays real audio
// blocks: a full paint of the whole window at its first and its largest size,
// and the repaint work of the 33 ms timer while the loop plays, where only the
// areas a tick invalidates are painted, with the clip JUCE's window gives them.
// The window shows eight chords, every light and glow lit (Freeze only while
// the full paints are timed, as it would hold the loop), a full chord on the
// monitor with notes beyond both ends of its keyboard, and a long history.
// Each figure comes with its "_uncached" twin, the window drawing everything
// afresh; full paints also with "_after_resize", the first paint at a new size.
// The tick figures are at the first size and, with "_4096x2400", the largest.
// Beside each time, "_page_faults" per paint or tick where the system counts
// them (Windows and Linux; Wine does not). With --only-largest, only
// the window's own figures at the largest size (a short run, as under Wine).

#include "Timing.h"

#include <editor/EditorRig.h>
#include <editor/ViewTestSupport.h>

#include <algorithm>
#include <iostream>

using benchmarking::PerCall;
using benchmarking::report;
using testing_editor::EditorRig;
using testing_editor::eightChords;

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;
    constexpr int ticksPerSecond = 30;
    constexpr int measuredSeconds = 5;

    void paintWhole (ChordsEditor& editor, juce::Image& image)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    /** The window playing as a player leaves it: everything lit. */
    struct PlayingWindow
    {
        PlayingWindow() : rig (TransportRig::Wrapper::standalone, eightChords())
        {
            auto& p = rig.processor();
            p.setOutput ("synth");
            p.metronome = true;
            p.autoRoll = true;
            p.autoRollLoops = 4;
            p.bpm = 120.0f;

            // A history at its cap of 1000 chords, then the eight chords back on the cards.
            for (int roll = 0; roll < 130; ++roll)
                p.roll();

            rig.rig.setSeries (eightChords());
            rig.tick();
            rig.play();
            rig.tick();
        }

        /** Plays for this long, ticking the window every 33 ms; each tick's
            invalidated areas are painted as JUCE paints them, timed and their
            page faults counted. Returns the figures per tick. */
        PerCall playAndRepaint (double seconds)
        {
            const auto ticks = juce::roundToInt (seconds * ticksPerSecond);
            const auto samplesPerTick = sampleRate / ticksPerSecond;
            auto& window = *rig.window;
            auto total = 0.0, faults = 0.0;

            for (int tick = 0; tick < ticks; ++tick)
            {
                owed += samplesPerTick;

                while (owed >= blockSize)
                {
                    rig.rig.render (blockSize);
                    owed -= blockSize;
                }

                window.repainted.clear();
                rig.tick();

                juce::RectangleList<int> invalidated;

                for (const auto& area : window.repainted)
                    invalidated.add (area);

                const auto faultsBefore = benchmarking::pageFaults();
                const auto start = juce::Time::getHighResolutionTicks();

                if (! invalidated.isEmpty())
                {
                    for (const auto& area : invalidated)
                        image.clear (area);

                    juce::Graphics g (image);
                    g.reduceClipRegion (invalidated);
                    window.paintEntireComponent (g, true);
                }

                total += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
                faults += benchmarking::pageFaults() - faultsBefore;
            }

            return { total * 1.0e6 / ticks, faults / ticks };
        }

        /** The window at this size, painted whole once as its window would be. */
        void setSize (int width, int height)
        {
            rig.editor->setSize (width, height);
            rig.window->setSize (width, height);
            image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            paintWhole();
        }

        /** The whole window painted, as after it opens or its pictures are kept anew. */
        void paintWhole()
        {
            rig.window->repainted.clear();
            juce::Graphics g (image);
            rig.window->paintEntireComponent (g, true);
        }

        /** Plays until the next chord is this far off. */
        void playUntilBeforeNextChord (double secondsBefore)
        {
            auto& p = rig.processor();
            const auto index = p.currentChordIndex.load();

            while (p.currentChordIndex == index)
                playAndRepaint (1.0 / ticksPerSecond);

            // Two seconds a chord: one bar at 120 BPM.
            playAndRepaint (2.0 - secondsBefore);
        }

        EditorRig rig;
        juce::Image image { juce::Image::ARGB, 1000, 726, true, juce::SoftwareImageType() };
        double owed = 0.0;
    };

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    // With references: the uncached window too, and for full paints the first paint after a resize.
    void reportTicks (const juce::String& name, PlayingWindow& playing, bool rollFirst, bool withReferences)
    {
        auto& editor = *playing.rig.editor;

        for (const auto cached : { false, true })
        {
            if (! cached && ! withReferences)
                continue;

            editor.keepPictures (cached);
            playing.paintWhole();
            std::vector<double> perTick;
            auto faults = 0.0;

            // A second from half a second before a chord change, rolled at its
            // start or not: each second the same moment in the loop.
            for (int second = 0; second < measuredSeconds; ++second)
            {
                playing.playUntilBeforeNextChord (0.5);

                if (rollFirst)
                    testing_editor::clickCentre (editor.rollButton);

                const auto figures = playing.playAndRepaint (1.0);
                perTick.push_back (figures.microseconds);
                faults += figures.pageFaults;
            }

            benchmarking::print (name + (cached ? "" : "_uncached"), { median (perTick), faults / measuredSeconds });
        }
    }

    void reportFullPaints (PlayingWindow& playing, int width, int height, bool withReferences)
    {
        auto& editor = *playing.rig.editor;
        auto& p = playing.rig.processor();
        const auto name = "window_full_paint_" + juce::String (width) + "x" + juce::String (height);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

        editor.setSize (width, height);

        // A roll waiting for the next chord: the held card glows violet, the
        // others cyan, and the Roll button flashes. Freeze lights up too (it
        // would hold the loop on one chord, so only while the window stands still).
        testing_editor::clickCentre (editor.rollButton);
        p.freeze = true;
        playing.rig.tick();
        testing_views::setSoundingNotes (p, { 12, 19, 36, 43, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76, 79, 83, 100, 107 });
        editor.meterLevel = 0.7f;
        editor.timerCallback();

        if (withReferences)
        {
            editor.keepPictures (false);
            report (name + "_uncached", [&] { paintWhole (editor, image); });

            // Each paint at a height not painted lately: every picture is made anew.
            editor.keepPictures (true);
            auto resizes = 0;
            report (name + "_after_resize", [&]
            {
                editor.setSize (width, height - 1 - resizes++ % 150);
                paintWhole (editor, image);
            });
        }

        editor.setSize (width, height);
        report (name, [&] { paintWhole (editor, image); });

        // The rolled series plays on.
        p.freeze = false;
        playing.playUntilBeforeNextChord (0.5);
        playing.playAndRepaint (1.0);
        editor.setSize (1000, 726);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto onlyLargest = argc > 1 && juce::String (argv[1]) == "--only-largest";

    if (! benchmarking::countsPageFaults())
        std::cout << "# page faults: not counted on this system" << std::endl;

    PlayingWindow playing;
    std::vector<juce::Point<int>> sizes { { 1000, 726 }, { 4096, 2400 } };

    if (onlyLargest)
        sizes.erase (sizes.begin());

    for (const auto& size : sizes)
        reportFullPaints (playing, size.x, size.y, ! onlyLargest);

    for (const auto& size : sizes)
    {
        playing.setSize (size.x, size.y);
        const auto suffix = size.x == 1000 ? juce::String() : "_" + juce::String (size.x) + "x" + juce::String (size.y);
        reportTicks ("window_tick_repaint_playing" + suffix, playing, false, ! onlyLargest);
        reportTicks ("window_tick_repaint_playing_rolled" + suffix, playing, true, ! onlyLargest);
    }

    return 0;
}
