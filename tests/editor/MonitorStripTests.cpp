#include "ViewTestSupport.h"
#include "engine/TransportRig.h"

#include <gtest/gtest.h>

#include <set>

using namespace testing_views;

namespace
{
    // The strip at the main window's size: keyboard area (8, 8, 924, 66), key
    // bed (12, 12, 916, 58), 43 white keys of 916 / 43 pixels from note 24 to 96.
    constexpr int stripWidth = 940, stripHeight = 82;
    constexpr float bedX = 12.0f, whiteWidth = 916.0f / 43.0f;

    bool isBlackKey (int note)
    {
        const auto pitchClass = note % 12;
        return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    }

    // A point inside a key that no other key covers: low on a white key, high on a black one.
    juce::Point<int> keyProbe (int note)
    {
        auto whitesBelow = 0;

        for (int n = 24; n < note; ++n)
            if (! isBlackKey (n))
                ++whitesBelow;

        if (isBlackKey (note))
            return { juce::roundToInt (bedX + (float) whitesBelow * whiteWidth), 25 };

        return { juce::roundToInt (bedX + ((float) whitesBelow + 0.5f) * whiteWidth), 62 };
    }

    const juce::Point<int> leftMarkerProbe { 16, 41 }, rightMarkerProbe { 924, 41 }, frameGlowProbe { 4, 41 };

    struct Strip
    {
        explicit Strip (int width = stripWidth)
        {
            strip.setBounds (0, 0, width, stripHeight);
        }

        juce::Image paint (const std::set<int>& notes, bool covered = false)
        {
            setSoundingNotes (*processor, notes);
            strip.covered = covered;
            return paintOf (strip);
        }

        std::unique_ptr<ChordsProcessor> processor = makeProcessor();
        ChordsEditor::MonitorStrip strip { *processor };
    };

    std::set<int> onKeyboard (const std::set<int>& notes)
    {
        std::set<int> shown;

        for (const auto note : notes)
            if (note >= 24 && note <= 96)
                shown.insert (note);

        return shown;
    }
}

TEST (MonitorStrip, LightsTheSoundingKeysAndMarksNotesBeyondEitherEnd)
{
    struct Case { const char* name; std::set<int> notes; bool left, right; };
    const Case cases[] = {
        { "nothing", {}, false, false },
        { "lowest key", { 24 }, false, false },
        { "highest key", { 96 }, false, false },
        { "below", { 23 }, true, false },
        { "above", { 97 }, false, true },
        { "both ends of MIDI", { 0, 127 }, true, true },
        { "a chord spilling over both ends", { 23, 24, 60, 61, 96, 97 }, true, true },
    };

    Strip strip;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = strip.paint (c.notes);

        for (const auto note : { 24, 25, 60, 61, 95, 96 })
        {
            SCOPED_TRACE (note);
            const auto probe = keyProbe (note);
            EXPECT_EQ (isViolet (image.getPixelAt (probe.x, probe.y)), c.notes.count (note) > 0);
        }

        // A marker shows as a change against the same notes without those beyond the keyboard.
        const auto withoutOutside = strip.paint (onKeyboard (c.notes));
        EXPECT_EQ (image.getPixelAt (leftMarkerProbe.x, leftMarkerProbe.y) != withoutOutside.getPixelAt (leftMarkerProbe.x, leftMarkerProbe.y), c.left);
        EXPECT_EQ (image.getPixelAt (rightMarkerProbe.x, rightMarkerProbe.y) != withoutOutside.getPixelAt (rightMarkerProbe.x, rightMarkerProbe.y), c.right);

        if (c.left)
        {
            EXPECT_TRUE (isViolet (image.getPixelAt (leftMarkerProbe.x, leftMarkerProbe.y)));
        }

        if (c.right)
        {
            EXPECT_TRUE (isViolet (image.getPixelAt (rightMarkerProbe.x, rightMarkerProbe.y)));
        }
    }
}

TEST (MonitorStrip, TheInnerGlowIsAtHalfStrengthWhileNothingShows)
{
    Strip strip;
    const auto silent = strip.paint ({});
    const auto sounding = strip.paint ({ 60 });
    const auto outside = strip.paint ({ 100 });

    const auto glowBlue = [&] (const juce::Image& image) { return image.getPixelAt (frameGlowProbe.x, frameGlowProbe.y).getBlue(); };
    EXPECT_GT (glowBlue (sounding), glowBlue (silent));
    EXPECT_EQ (glowBlue (outside), glowBlue (sounding)) << "a note off the keyboard still sounds";
}

TEST (MonitorStrip, ACoverHidesTheKeysAndMarkersButNotTheFrame)
{
    Strip strip;
    const auto silent = strip.paint ({});
    const auto covered = strip.paint ({ 23, 60, 61, 97 }, true);

    // Outside the keyboard area the covered strip is the silent one: no markers
    // show there and the glow is at half strength.
    for (int y = 0; y < stripHeight; ++y)
    {
        for (int x = 0; x < stripWidth; ++x)
        {
            if (x < 8 || y < 8 || x >= stripWidth - 8 || y >= stripHeight - 8)
            {
                ASSERT_EQ (covered.getPixelAt (x, y), silent.getPixelAt (x, y)) << x << ", " << y;
            }
        }
    }

    // Over the keyboard, a dark cover: every key at about 38 % of its silent brightness.
    for (const auto probe : { keyProbe (60), keyProbe (61), keyProbe (24), leftMarkerProbe, rightMarkerProbe })
    {
        SCOPED_TRACE (probe.toString());
        const auto seen = covered.getPixelAt (probe.x, probe.y), bare = silent.getPixelAt (probe.x, probe.y);
        EXPECT_FALSE (isViolet (seen));
        EXPECT_NEAR (seen.getGreen(), 0.38 * bare.getGreen(), 2.0);
    }
}

TEST (MonitorStrip, AStripNarrowerThanItsMarginsStillPlacesTheMarkers)
{
    // A 12-pixel strip has a keyboard area of no width at x = 8: the right
    // marker's tip is at x = 5, pointing right; the left one starts at x = 11.
    Strip strip (12);
    const auto silent = strip.paint ({});
    const auto both = strip.paint ({ 0, 127 });

    EXPECT_TRUE (isViolet (both.getPixelAt (3, 41)));
    EXPECT_FALSE (isViolet (silent.getPixelAt (3, 41)));
    EXPECT_NE (both.getPixelAt (11, 41), silent.getPixelAt (11, 41));
}

TEST (MonitorStrip, ShowsTheNotesTheEngineSounds)
{
    // A plug-in playing on its host's transport: the first block turns the
    // first chord on and publishes its notes.
    TransportRig rig (TransportRig::Wrapper::plugin);
    restoreSeries (*rig.processor, { chord ("C"), chord ("F#") });
    rig.processor->bassNote = true;
    rig.processor->rebuildVoicing (true);
    rig.hostPlaying = true;
    rig.render (512);

    std::set<int> sounding;
    for (int note = 0; note < 128; ++note)
        if (((note < 64 ? rig.processor->soundingMaskLow.load() : rig.processor->soundingMaskHigh.load()) >> (note & 63)) & 1u)
            sounding.insert (note);

    ASSERT_FALSE (sounding.empty());

    ChordsEditor::MonitorStrip strip (*rig.processor);
    strip.setBounds (0, 0, stripWidth, stripHeight);
    const auto image = paintOf (strip);

    for (int note = 24; note <= 96; ++note)
    {
        SCOPED_TRACE (note);
        const auto probe = keyProbe (note);
        EXPECT_EQ (isViolet (image.getPixelAt (probe.x, probe.y)), sounding.count (note) > 0);
    }
}
