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
// The window is painted into pixels laid out as its platform's window lays
// them out (on Windows 4-byte RGB pixels, rows bottom-up), and also on a
// display at 150 % ("_1000x726_at_150": the clip in the display's pixels, the
// window scaled into them, as JUCE's window paints there).
// Beside each time, "_page_faults" per paint or tick where the system counts
// them (Windows and Linux; Wine does not). With --short, only the window's
// own figures at the largest size and at 150 % (a short run, as under Wine). With --scales, the window's own figures at 125, 150 and 200 %
// and at 100 % for a window of as many pixels, for comparing the two.

#include "Timing.h"

#include <editor/EditorRig.h>
#include <editor/ViewTestSupport.h>
#include <support/WindowImages.h>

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

    /** The image a window of this size paints into on a display at this scale. */
    juce::Image windowImage (int width, int height, float scale)
    {
        return testing_support::makeImage (testing_support::opaqueWindowLayout(), juce::roundToInt ((float) width * scale),
                                           juce::roundToInt ((float) height * scale));
    }

    void paintWhole (juce::Component& window, juce::Image& image, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        window.paintEntireComponent (g, true);
    }

    /** "_1000x726", with "_at_150" on a display at 150 %. */
    juce::String sizeSuffix (int width, int height, float scale)
    {
        auto suffix = "_" + juce::String (width) + "x" + juce::String (height);
        return scale == 1.0f ? suffix : suffix + "_at_" + juce::String (juce::roundToInt (scale * 100.0f));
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

                // The display's pixels that each area touches, as JUCE's window asks for them.
                juce::RectangleList<int> invalidated;

                for (const auto& area : window.repainted)
                    invalidated.add ((area.toFloat() * scale).getSmallestIntegerContainer());

                const auto faultsBefore = benchmarking::pageFaults();
                const auto start = juce::Time::getHighResolutionTicks();

                if (! invalidated.isEmpty())
                {
                    juce::Graphics g (image);
                    g.reduceClipRegion (invalidated);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    window.paintEntireComponent (g, true);
                }

                total += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
                faults += benchmarking::pageFaults() - faultsBefore;
            }

            return { total * 1.0e6 / ticks, faults / ticks };
        }

        /** The window at this size on a display at this scale, painted whole once as its window would be. */
        void setSize (int width, int height, float displayScale)
        {
            rig.editor->setSize (width, height);
            rig.window->setSize (width, height);
            scale = displayScale;
            image = windowImage (width, height, scale);
            paintWhole();
        }

        /** The whole window painted, as after it opens or its pictures are kept anew. */
        void paintWhole()
        {
            rig.window->repainted.clear();
            ::paintWhole (*rig.window, image, scale);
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
        float scale = 1.0f;
        juce::Image image = windowImage (1000, 726, 1.0f);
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

    void reportFullPaints (PlayingWindow& playing, int width, int height, float scale, bool withReferences)
    {
        auto& editor = *playing.rig.editor;
        auto& window = *playing.rig.window;
        auto& p = playing.rig.processor();
        const auto name = "window_full_paint" + sizeSuffix (width, height, scale);
        auto image = windowImage (width, height, scale);

        editor.setSize (width, height);
        window.setSize (width, height);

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
            report (name + "_uncached", [&] { paintWhole (window, image, scale); });

            // Each paint at a height not painted lately: every picture is made anew.
            editor.keepPictures (true);
            auto resizes = 0;
            report (name + "_after_resize", [&]
            {
                editor.setSize (width, height - 1 - resizes++ % 150);
                paintWhole (window, image, scale);
            });
        }

        editor.setSize (width, height);
        report (name, [&] { paintWhole (window, image, scale); });

        // The rolled series plays on.
        p.freeze = false;
        playing.playUntilBeforeNextChord (0.5);
        playing.playAndRepaint (1.0);
        editor.setSize (1000, 726);
        window.setSize (1000, 726);
    }

    /** A window size on a display at a scale. */
    struct Shown
    {
        int width, height;
        float scale;
        bool withReferences;
    };

    void reportWindow (PlayingWindow& playing, const std::vector<Shown>& shown)
    {
        for (const auto& s : shown)
            reportFullPaints (playing, s.width, s.height, s.scale, s.withReferences);

        for (const auto& s : shown)
        {
            playing.setSize (s.width, s.height, s.scale);
            // The first size's tick figures keep their plain names.
            const auto suffix = s.width == 1000 && s.height == 726 && s.scale == 1.0f ? juce::String()
                                                                                       : sizeSuffix (s.width, s.height, s.scale);
            reportTicks ("window_tick_repaint_playing" + suffix, playing, false, s.withReferences);
            reportTicks ("window_tick_repaint_playing_rolled" + suffix, playing, true, s.withReferences);
        }
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto option = argc > 1 ? juce::String (argv[1]) : juce::String();

    if (! benchmarking::countsPageFaults())
        std::cout << "# page faults: not counted on this system" << std::endl;

    PlayingWindow playing;

    if (option == "--scales")
    {
        std::vector<Shown> shown;

        for (const auto scale : { 1.25f, 1.5f, 2.0f })
        {
            shown.push_back ({ 1000, 726, scale, false });
            shown.push_back ({ juce::roundToInt (1000.0f * scale), juce::roundToInt (726.0f * scale), 1.0f, false });
        }

        reportWindow (playing, shown);
    }
    else if (option == "--short")
    {
        reportWindow (playing, { { 4096, 2400, 1.0f, false }, { 1000, 726, 1.5f, false } });
    }
    else
    {
        reportWindow (playing, { { 1000, 726, 1.0f, true }, { 4096, 2400, 1.0f, true }, { 1000, 726, 1.5f, false } });
    }

    return 0;
}
