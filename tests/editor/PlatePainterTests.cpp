#include "EditorRig.h"
#include "ViewTestSupport.h"
#include "editor/TextMeasure.h"
#include "ui/Fonts.h"
#include "ui/Logo.h"
#include "ui/LogoLegibility.h"
#include "ui/Rendering.h"

#include <gtest/gtest.h>

#include <map>

using namespace testing_editor;
using testing_views::isCyan;
using testing_views::isViolet;
using testing_views::largestDifference;
using testing_views::pixelsOffBy;
using Wrapper = TransportRig::Wrapper;

namespace
{
    juce::Image paintPlate (ChordsEditor& editor)
    {
        return testing_ui::render (editor.plate.getWidth(), editor.plate.getHeight(),
                                   [&] (juce::Graphics& g) { editor.paintPlate (g); });
    }

    /** The whole window in one paint. */
    juce::Image paintWindow (ChordsEditor& editor)
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        return image;
    }

    /** The whole window in one paint on a display at this scale. */
    juce::Image paintWindowAt (ChordsEditor& editor, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale),
                           juce::roundToInt ((float) editor.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
        return image;
    }

    /** The window as its peer shows it after each control alone was repainted.
        A peer paints a repaint into an image whose origin is the repainted
        area's corner, and JUCE's gradients round a few steps differently by
        where they land in that image: a control looks the same only when
        painted from the same corner. */
    juce::Image paintWindowControlByControl (ChordsEditor& editor)
    {
        auto window = paintWindow (editor);
        juce::Graphics windowGraphics (window);

        for (auto* control : editor.plate.getChildren())
        {
            if (! control->isVisible())
                continue;

            const auto area = control->getBounds();
            juce::Image repainted (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());

            {
                juce::Graphics g (repainted);
                g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
                editor.paintEntireComponent (g, true);
            }

            windowGraphics.drawImageAt (repainted, area.getX(), area.getY());
        }

        return window;
    }

    /** The columns where two images of one size differ inside an area, or an empty range. */
    juce::Range<int> differingColumns (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        juce::Range<int> columns;

        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    columns = columns.isEmpty() ? juce::Range<int> (x, x + 1) : columns.getUnionWith (x);

        return columns;
    }

    int brightest (const juce::Image& image, juce::Rectangle<int> area)
    {
        auto level = 0;

        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                level = juce::jmax (level, (int) image.getPixelAt (x, y).getGreen());

        return level;
    }

    bool isGreen (juce::Colour c) { return c.getGreen() > c.getRed() + 60 && c.getGreen() > c.getBlue() + 30; }

    enum class Status { stopped, playing, switching };

    void setStatus (ChordsProcessor& p, Status status)
    {
        p.playing = status != Status::stopped;
        p.switchPending = status == Status::switching;
    }

    /** A plate of this width whose top bar begins at edge (the transport key's x). */
    void placeTopBar (ChordsEditor& editor, int plateWidth, int edge)
    {
        editor.plate.setBounds (0, 0, plateWidth, 56);
        editor.transportButton.setTopLeftPosition (edge, 13);
    }
}

TEST (PlatePainter, TheTitleShowsOnlyOnAWidePlateWithRoomBeforeTheTopBar)
{
    struct Case { int width, edge; bool title; };
    const Case cases[] = { { 560, 400, false }, { 561, 400, true }, { 561, 280, false }, { 561, 281, true } };

    EditorRig rig;
    const juce::Rectangle<int> titleInk (118, 18, 80, 20);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, top bar from " + juce::String (c.edge));
        placeTopBar (*rig.editor, c.width, c.edge);

        // "Harmonaut" in light grey on the dark metal.
        EXPECT_EQ (brightest (paintPlate (*rig.editor), titleInk) > 120, c.title);
    }
}

TEST (PlatePainter, TheStatusLightAndTextSitAfterTheTitleWhenThereIsRoom)
{
    // Light at left + 5 and text from left + 16, left being 118 or 254 with the title.
    struct Case { int width, edge; int light, text; };
    const Case cases[] = {
        { 1000, 132, 0, 0 },      // no room for the light
        { 1000, 133, 123, 0 },    // the light alone needs left + 14
        { 1000, 230, 123, 0 },
        { 1000, 231, 123, 134 },  // the text needs left + 112
        { 1000, 281, 259, 0 },    // the title moves both
        { 1000, 366, 259, 0 },
        { 1000, 367, 259, 270 },
        { 640, 400, 259, 0 },     // the text needs a plate wider than 640
        { 641, 400, 259, 270 },
    };

    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, top bar from " + juce::String (c.edge));
        placeTopBar (e, c.width, c.edge);

        setStatus (p, Status::playing);
        const auto playing = paintPlate (e);

        for (const auto x : { 123, 259 })
            EXPECT_EQ (isGreen (playing.getPixelAt (x, 28)), x == c.light) << "light at " << x;

        // Stopped, against the same plate with the top bar too close for any
        // text: an unlit light has no glow, so only the text differs.
        const auto referenceEdge = c.light == 0 ? 100 : c.light == 259 ? 300 : 200;
        setStatus (p, Status::stopped);
        const auto stopped = paintPlate (e);
        placeTopBar (e, c.width, referenceEdge);
        const auto text = differingColumns (stopped, paintPlate (e), { 0, 0, c.width, 56 });

        if (c.text == 0)
        {
            EXPECT_TRUE (text.isEmpty());
        }
        else
        {
            EXPECT_GE (text.getStart(), c.text);
            EXPECT_LE (text.getStart(), c.text + 2);
            EXPECT_LE (text.getEnd(), c.text + 90);
        }
    }
}

TEST (PlatePainter, TheLightIsGreenWhilePlayingCyanWhileSwitchingAndDarkWhenStopped)
{
    EditorRig rig;
    auto& p = rig.processor();
    const juce::Point<int> light (259, 28);

    setStatus (p, Status::playing);
    EXPECT_TRUE (isGreen (paintPlate (*rig.editor).getPixelAt (light.x, light.y)));

    setStatus (p, Status::switching);
    EXPECT_TRUE (isCyan (paintPlate (*rig.editor).getPixelAt (light.x, light.y)));

    // A stopped light is dark glass; a switch pending while stopped changes nothing.
    for (const auto pending : { false, true })
    {
        setStatus (p, Status::stopped);
        p.switchPending = pending;
        const auto c = paintPlate (*rig.editor).getPixelAt (light.x, light.y);
        EXPECT_LT (c.getBrightness(), 0.3f);
        EXPECT_FALSE (isGreen (c) || isCyan (c));
    }
}

TEST (PlatePainter, TheTopBarBeginsAtFreezeInThePlugIn)
{
    EditorRig rig (Wrapper::plugin);
    auto& e = *rig.editor;
    setStatus (rig.processor(), Status::playing);

    // The hidden transport key no longer counts; Freeze at 133 leaves room for the light alone.
    e.transportButton.setTopLeftPosition (900, 13);
    e.freezeButton.setTopLeftPosition (133, 13);
    EXPECT_TRUE (isGreen (paintPlate (e).getPixelAt (123, 28)));

    e.freezeButton.setTopLeftPosition (132, 13);
    EXPECT_FALSE (isGreen (paintPlate (e).getPixelAt (123, 28)));
}

TEST (PlatePainter, TheSoundingChordComesFromTheHeldSeriesWhileASwitchWaits)
{
    const std::vector<Chord> series { makeChord ("C"), makeChord ("F"), makeChord ("G") };
    const std::vector<Chord> held { makeChord ("D", 1), makeChord ("A", 1) };

    struct Case { const char* name; bool playing; int index; bool pending; bool holding; const char* root; };
    const Case cases[] = {
        { "playing", true, 2, false, false, "G" },
        { "stopped", false, 0, false, false, nullptr },
        { "no chord yet", true, -1, false, false, nullptr },
        { "past the series", true, 3, false, false, nullptr },
        { "a switch waits: the held chord", true, 1, true, true, "A" },
        { "a switch waits, past the held series", true, 2, true, true, nullptr },
        { "pending without a held series", true, 2, true, false, "G" },
        { "held but no longer pending", true, 1, false, true, "F" },
    };

    EditorRig rig;
    auto& p = rig.processor();
    p.series = series;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        p.playing = c.playing;
        p.currentChordIndex = c.index;
        p.switchPending = c.pending;
        p.heldSeries = c.holding ? held : std::vector<Chord>();

        Chord chord;
        ASSERT_EQ (ChordsEditor::getSoundingChord (p, chord), c.root != nullptr);

        if (c.root != nullptr)
        {
            EXPECT_EQ (chord.root, c.root);
        }
    }

    p.heldSeries.clear();
}

TEST (PlatePainter, TheReadoutSpellsTheSoundingChordOnTheMonitorTitleLine)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    rig.play();
    rig.tick();
    ASSERT_TRUE (e.monitorStrip.isVisible());

    // Measured in the kit's bold face, about 56 px (50 with Windows' font
    // metrics), where a system face's bold would be about 72.
    const auto titleWidth = measureTextWidth (ui::fontOfHeight (15.5f, true), "MONITOR");
    EXPECT_GT (titleWidth, 45.0f);
    EXPECT_LT (titleWidth, 62.0f);

    const auto paintCovered = [&]
    {
        e.monitorStrip.covered = true;
        auto image = paintPlate (e);
        e.monitorStrip.covered = false;
        return image;
    };

    // The plate as it would be with these names alone on the title line, 22 px after "MONITOR".
    const auto withReadout = [&] (const Chord& chord)
    {
        auto image = paintCovered();
        juce::Graphics g (image);
        g.setFont (ui::fontOfHeight (12.5f, true));
        ChordsEditor::drawNoteReadout (g, spellChordNotes (chord),
                                       { e.monitorArea.getX(), e.monitorArea.getY() + 7, e.monitorArea.getWidth(), 18 },
                                       (float) e.monitorArea.getX() + 22.0f + titleWidth + 22.0f,
                                       [] (int) { return ui::palette::violet.brighter (0.55f); });
        return image;
    };

    const auto sounding = p.series[0];
    EXPECT_TRUE (testing_ui::sameImages (paintPlate (e), withReadout (sounding)));
    EXPECT_FALSE (testing_ui::sameImages (paintPlate (e), paintCovered()));

    // A roll waits for the next chord: the cards show the new series, the
    // readout still the chord that sounds.
    // A roll may draw the same first chord again: roll until it differs.
    for (int roll = 0; roll < 20 && (roll == 0 || p.series[0] == sounding); ++roll)
    {
        clickCentre (e.rollButton);
        rig.tick();
    }

    ASSERT_TRUE (p.switchPending);
    ASSERT_NE (p.series[0], sounding);
    EXPECT_TRUE (testing_ui::sameImages (paintPlate (e), withReadout (sounding)));

    // Hidden with the monitor, the readout goes with its panel; the other panels stay.
    const auto covered = paintCovered();
    e.monitorStrip.setVisible (false);
    const auto hidden = paintPlate (e);
    e.monitorStrip.setVisible (true);

    EXPECT_FALSE (differingColumns (hidden, covered, e.monitorArea).isEmpty());
    EXPECT_TRUE (differingColumns (hidden, covered, e.historyArea).isEmpty());
    EXPECT_TRUE (differingColumns (hidden, covered, e.chordsArea.getUnion (e.loopArea)).isEmpty());
}

TEST (PlatePainter, TheTimerRepaintsTheReadoutWhenTheSoundingChordOrTheCoverChanges)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& window = *rig.window;
    const juce::Rectangle<int> readout (e.monitorArea.getX(), e.monitorArea.getY() + 7, e.monitorArea.getWidth(), 18);

    rig.play();
    rig.tick();
    window.repainted.clear();
    rig.playToNextChord();
    rig.tick();
    EXPECT_TRUE (window.wasRepainted (readout));

    // Ear workout mode covers the keyboard of a hidden chord, and the readout with it.
    rig.processor().earMode = true;
    window.repainted.clear();
    rig.tick();
    ASSERT_TRUE (e.monitorStrip.covered);
    EXPECT_TRUE (window.wasRepainted (readout));
}

TEST (PlatePainter, TheReadoutFollowsAChordChangeThatSoundsTheSameKeys)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& window = *rig.window;
    const juce::Rectangle<int> readout (e.monitorArea.getX(), e.monitorArea.getY() + 7, e.monitorArea.getWidth(), 18);

    // C# and Db sound the same keys: only the change of chord tells them apart.
    juce::ValueTree state ("ChordsState");
    state.setProperty ("seriesLength", 2, nullptr);
    state.setProperty ("bpm", 300.0, nullptr);
    juce::ValueTree series ("Series");

    for (const auto* root : { "C#", "Db" })
        series.appendChild (juce::ValueTree ("Chord").setProperty ("root", root, nullptr), nullptr);

    state.appendChild (series, nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
    rig.processor().setStateInformation (block.getData(), (int) block.getSize());

    rig.play();
    rig.tick();
    const auto keys = rig.processor().soundingMaskLow.load();
    window.repainted.clear();
    rig.playToNextChord();
    rig.tick();
    ASSERT_EQ (rig.processor().currentChordIndex.load(), 1);
    ASSERT_EQ (rig.processor().soundingMaskLow.load(), keys);
    EXPECT_TRUE (window.wasRepainted (readout));
}

TEST (PlatePainter, ReadoutNamesStandInCellsOfTheirWidthAndElevenPixels)
{
    const juce::StringArray names { "F#", "A", "C#", "E" };
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow };
    const auto font = ui::fontOfHeight (12.5f, true);
    const auto startX = 20.4f;

    const auto image = testing_ui::render (200, 30, [&] (juce::Graphics& g)
    {
        g.setFont (font);
        ChordsEditor::drawNoteReadout (g, names, { 0, 6, 500, 18 }, startX, [&] (int i) { return colours[i]; });
    });

    auto x = startX;

    for (int i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        const auto cell = measureTextWidth (font, names[i]) + 11.0f;
        juce::Range<int> ink;

        for (int px = 0; px < image.getWidth(); ++px)
        {
            for (int py = 0; py < image.getHeight(); ++py)
            {
                const auto c = image.getPixelAt (px, py);
                const auto target = colours[i];

                // Where the name's own colour dominates (its shadow is black).
                if (std::abs (c.getRed() - target.getRed()) < 40 && std::abs (c.getGreen() - target.getGreen()) < 40
                    && std::abs (c.getBlue() - target.getBlue()) < 40)
                    ink = ink.isEmpty() ? juce::Range<int> (px, px + 1) : ink.getUnionWith (px);
            }
        }

        // Centred in its cell, which starts at the truncated cursor.
        ASSERT_FALSE (ink.isEmpty());
        const auto cellLeft = (int) x, cellWidth = (int) cell;
        EXPECT_GE (ink.getStart(), cellLeft + 3);
        EXPECT_LE (ink.getEnd(), cellLeft + cellWidth - 3);
        EXPECT_NEAR ((float) (ink.getStart() + ink.getEnd()) / 2.0f, (float) cellLeft + (float) cellWidth / 2.0f, 2.0f);
        x += cell;
    }
}

TEST (PlatePainter, CardsGlowVioletWhenSoundingAndCyanWhenTheirChordWaits)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& cards = e.cards;
    const auto unlit = paintPlate (e);

    cards[0]->current = true;
    cards[1]->pendingSwap = true;
    cards[2]->current = true;      // a current card whose chord waits glows as waiting
    cards[2]->pendingSwap = true;
    const auto lit = paintPlate (e);

    // What the glow adds to the plate just above each card.
    enum class Tint { none, violet, cyan };

    const auto tintAbove = [&] (int i)
    {
        const auto x = cards[i]->getBounds().getCentreX(), y = cards[i]->getY() - 2;
        const auto before = unlit.getPixelAt (x, y), after = lit.getPixelAt (x, y);
        const auto dr = after.getRed() - before.getRed(), dg = after.getGreen() - before.getGreen(),
                   db = after.getBlue() - before.getBlue();

        // Violet 7c3aed lifts blue and red; cyan 06b6d4 lifts blue and green.
        if (db > 20 && dr > db / 4 && dg < dr)
            return Tint::violet;

        if (db > 20 && dg > 20 && dr < dg / 4)
            return Tint::cyan;

        return dr == 0 && dg == 0 && db == 0 ? Tint::none : Tint (-1);
    };

    EXPECT_EQ (tintAbove (0), Tint::violet);
    EXPECT_EQ (tintAbove (1), Tint::cyan);
    EXPECT_EQ (tintAbove (2), Tint::cyan);
    EXPECT_EQ (tintAbove (3), Tint::none);
}

TEST (PlatePainter, LevelCaptionAndMeterBelongToTheBuiltInSoundAndTheMeterIsClamped)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    const auto below = [] (const juce::Component& knob) { return juce::Rectangle<int> (knob.getX() - 12, knob.getBottom(), knob.getWidth() + 24, 13); };

    struct Case { float stored, kept; };
    const Case levels[] = { { 1.7f, 1.0f }, { -0.3f, 0.0f }, { 0.4f, 0.4f } };

    p.setOutput ("synth");
    rig.tick();
    const auto velocityCaption = below (e.velocityKnob), levelCaption = below (e.levelKnob);

    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.stored);
        e.meterLevel = level.stored;
        const auto image = paintPlate (e);
        EXPECT_EQ (e.meterLevel, level.kept);

        // Muted grey captions; the meter's dark body, its bottom segment green when lit.
        EXPECT_GT (brightest (image, velocityCaption), 110);
        EXPECT_GT (brightest (image, levelCaption), 110);
        EXPECT_LT (image.getPixelAt (e.meterArea.getCentreX(), e.meterArea.getY() + 1).getBrightness(), 0.1f);
        EXPECT_EQ (isGreen (image.getPixelAt (e.meterArea.getCentreX(), e.meterArea.getBottom() - 5)), level.kept > 0.0f);
    }

    // MIDI out: no LEVEL and no meter, and the stored level is left alone.
    p.setOutput ("");
    rig.tick();
    e.meterLevel = 1.7f;
    const auto image = paintPlate (e);
    EXPECT_EQ (e.meterLevel, 1.7f);
    EXPECT_GT (brightest (image, velocityCaption), 110);
    EXPECT_LT (brightest (image, levelCaption), 100);
    EXPECT_GT (image.getPixelAt (e.meterArea.getCentreX(), e.meterArea.getY() + 1).getBrightness(), 0.1f);
}

TEST (PlatePainter, TheEveryCaptionDimsWhileAutomaticRollingIsOff)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    const auto every = juce::Rectangle<int> (e.everySelector.getX(), e.everySelector.getY() - 17, 150, 14);
    const auto length = juce::Rectangle<int> (e.lengthSelector.getX(), e.lengthSelector.getY() - 17, 150, 14);

    p.autoRoll = true;
    const auto on = paintPlate (e);
    p.autoRoll = false;
    const auto off = paintPlate (e);

    // The metal beside the caption, then the text's brightest stroke over it at
    // full strength and at 0.35.
    const auto metal = (int) on.getPixelAt (every.getRight() - 2, every.getCentreY()).getGreen();
    const auto full = brightest (on, every) - metal;
    const auto dimmed = brightest (off, every) - metal;
    EXPECT_GT (full, 40);
    EXPECT_NEAR ((float) dimmed, 0.35f * (float) full, 4.0f);

    // The other captions keep their strength.
    EXPECT_TRUE (differingColumns (on, off, length).isEmpty());
}

TEST (PlatePainter, WhatTheWindowKeepsBetweenPaintsLooksLikeEverythingDrawnAfresh)
{
    struct Case { const char* name; Wrapper wrapper; int width, height; bool playing, rolled, ear; };
    const Case cases[] = {
        { "stopped", Wrapper::standalone, 1000, 726, false, false, false },
        { "playing, a roll waiting", Wrapper::standalone, 1000, 726, true, true, false },
        { "ear workout, smallest", Wrapper::standalone, 1000, 520, true, false, true },
        { "plug-in, wide", Wrapper::plugin, 1600, 900, true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig (c.wrapper);
        auto& e = *rig.editor;
        auto& p = rig.processor();
        rig.tick();
        p.setOutput (c.wrapper == Wrapper::standalone ? "synth" : "");
        p.metronome = true;
        p.autoRoll = true;
        rig.tick();

        if (c.playing)
        {
            rig.play();
            rig.tick();
        }

        if (c.rolled)
        {
            clickCentre (e.rollButton);
            rig.tick (2);
        }

        if (c.ear)
        {
            e.setEarMode (true);
            rig.tick();
        }

        e.setSize (c.width, c.height);
        e.meterLevel = 0.6f;
        testing_views::setSoundingNotes (p, { 20, 48, 52, 55, 59, 100 });
        paintWindow (e);

        // The plate changes under the controls while they stay as they were:
        // the Roll flash and a card's glow reach their neighbours.
        e.rollButton.getProperties().set ("litAmt", 0.5);
        e.cards[1]->pendingSwap = ! e.cards[1]->pendingSwap;
        e.cards[1]->repaint();
        const auto kept = paintWindow (e);

        // Through a resize and back: what depends on the size is made again.
        e.setSize (c.width + 300, c.height + 200);
        paintWindow (e);
        e.setSize (c.width, c.height);
        EXPECT_TRUE (testing_ui::sameImages (paintWindow (e), kept));

        // JUCE's gradients round by where they land in the image drawn into,
        // so a control drawn from its own corner differs by up to three steps
        // from one drawn from the window's, as its own window shows after a
        // repaint of that control alone; the plate comes out exactly.
        e.keepPictures (false);
        EXPECT_LE (largestDifference (kept, paintWindowControlByControl (e)), 3);
        EXPECT_LE (largestDifference (kept, paintWindow (e)), 8);
    }
}

TEST (PlatePainter, ThePlateKeptOnADenseDisplayLooksLikeThePlateDrawnAfresh)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.play();
    clickCentre (e.rollButton);
    rig.tick (2);
    e.monitorStrip.setVisible (false);

    const auto paintAtTwice = [&]
    {
        // Over the editor's background, which shows at the plate's rounded corners.
        return testing_ui::render (2000, 1452, [&] (juce::Graphics& g)
        {
            g.addTransform (juce::AffineTransform::scale (2.0f));
            e.paintPlate (g);
        }, ui::palette::background);
    };

    const auto kept = paintAtTwice();
    e.keepPictures (false);
    const auto afresh = paintAtTwice();

    // Kept, the plate leaves out what the cards' opaque bodies cover.
    const auto underACard = [&] (int x, int y)
    {
        for (auto* card : e.cards)
            if (card->isVisible() && (card->getBounds().reduced (10) * 2).contains (x, y))
                return true;

        return false;
    };

    auto largest = 0;

    for (int y = 0; y < kept.getHeight(); ++y)
    {
        for (int x = 0; x < kept.getWidth(); ++x)
        {
            if (underACard (x, y))
                continue;

            const auto a = kept.getPixelAt (x, y), b = afresh.getPixelAt (x, y);
            auto d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                  std::abs (a.getBlue() - b.getBlue()));
            largest = juce::jmax (largest, d);
        }
    }

    EXPECT_EQ (largest, 0);
}

TEST (PlatePainter, TheLogosSmallLineReadsAtEveryDisplayScale)
{
    EditorRig rig;
    auto& e = *rig.editor;

    // 87 pixels wide at the left of the top bar, centred in its 34-pixel row.
    const auto logo = ui::getLogoImage();
    const auto height = 87.0f * (float) logo.getHeight() / (float) logo.getWidth();
    const juce::Rectangle<float> placed (20.0f, 17.0f, 87.0f, height);

    for (const auto scale : { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto picture = testing_ui::render (juce::roundToInt ((float) e.plate.getWidth() * scale),
                                                 juce::roundToInt ((float) e.plate.getHeight() * scale), [&] (juce::Graphics& g)
        {
            g.addTransform (juce::AffineTransform::scale (scale));
            e.paintPlate (g);
        }, ui::palette::background);

        EXPECT_EQ (testing_ui::smallLineProblems (picture, placed * scale), "");
    }
}

TEST (PlatePainter, AtEveryDisplayScaleWhatTheWindowKeepsLooksLikeEverythingDrawnAfresh)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    p.setOutput ("synth");
    p.autoRoll = true;
    rig.tick();
    rig.play();
    clickCentre (e.rollButton);
    rig.tick (2);
    e.meterLevel = 0.6f;
    // White and black keys lit side by side, and notes beyond both ends.
    testing_views::setSoundingNotes (p, { 20, 47, 48, 49, 52, 55, 59, 60, 100 });
    rig.tick();

    // The scales JUCE gives a window on displays set to 125 % to 200 %.
    for (const auto scale : { 1.25f, 1.5f, 1.75f, 2.0f })
    {
        SCOPED_TRACE (scale);
        e.keepPictures (true);
        paintWindowAt (e, scale);

        // The plate changes under the controls while they stay as they were.
        e.rollButton.getProperties().set ("litAmt", 0.5);
        e.cards[1]->pendingSwap = ! e.cards[1]->pendingSwap;
        e.cards[1]->repaint();
        const auto kept = paintWindowAt (e, scale);

        e.keepPictures (false);
        const auto afresh = paintWindowAt (e, scale);

        // Nothing is resampled. JUCE itself draws a few edge pixels of the
        // keyboard and the knobs some steps differently at another place in
        // the image it draws into (the whole window drawn 52 × 930 pixels
        // further on differs from itself in up to 160 pixels, by up to 31
        // steps at 1.75), and pictures are made at other places than the window.
        EXPECT_LE (largestDifference (kept, afresh), 32);
        EXPECT_LE (pixelsOffBy (kept, afresh, 8), 16);
    }
}

TEST (PlatePainter, TheControlsPicturesAreCountedInTheirBudgetAndShrinkWithTheWindow)
{
    EditorRig rig;
    auto& e = *rig.editor;
    rig.tick();
    const auto keptAt = [&] (int width, int height)
    {
        e.setSize (width, height);
        paintWindow (e);
        return e.controlPictures.getBytes();
    };

    // Every control's picture at the largest size fits the budget: eight cards
    // of 497 × 1906 pixels hold most of it.
    const auto largest = keptAt (4096, 2400);
    EXPECT_GT (largest, (size_t) 8 * 497 * 1906 * 3);
    EXPECT_LE (largest, e.controlPictures.getByteBudget());

    // Back at the first size, each picture is made again at its new size.
    const auto first = keptAt (1000, 726);
    EXPECT_LT (first, largest / 8);

    // Without kept pictures nothing is kept.
    e.keepPictures (false);
    EXPECT_EQ (e.controlPictures.getBytes(), (size_t) 0);
}

TEST (PlatePainter, InALongSessionOfResizesTheKeptPicturesStayWithinTheirBudgetsAndStayKept)
{
    EditorRig rig;
    auto& e = *rig.editor;
    auto& p = rig.processor();
    p.setOutput ("synth");
    rig.play();
    clickCentre (e.rollButton);
    rig.tick (2);
    testing_views::setSoundingNotes (p, { 36, 48, 52, 55, 59 });
    rig.tick();

    const auto caches = { &e.plateCache, &e.paintCache, &e.controlPictures };
    const auto picturesMade = [&]
    {
        auto made = 0;

        for (auto* cache : caches)
            made += cache->getPicturesMade();

        return made;
    };

    std::map<PaintCache*, size_t> largestBudget;
    juce::Random random (11);

    // Random sizes on displays at 100 % to 200 %, and last the largest size at 200 %.
    for (int step = 0; step <= 16; ++step)
    {
        const auto last = step == 16;
        const auto scale = last ? 2.0f : 1.0f + 0.25f * (float) random.nextInt (5);
        e.setSize (last ? 4096 : 1000 + random.nextInt (1001), last ? 2400 : 520 + random.nextInt (681));
        SCOPED_TRACE (e.getBounds().toString() + " at " + juce::String (scale));

        paintWindowAt (e, scale);

        for (auto* cache : caches)
        {
            EXPECT_LE (cache->getBytes(), cache->getByteBudget());
            largestBudget[cache] = juce::jmax (largestBudget[cache], cache->getByteBudget());
        }

        // Every picture the paint made is still kept for the next.
        const auto made = picturesMade();
        paintWindowAt (e, scale);
        EXPECT_EQ (picturesMade(), made);
    }

    for (auto* cache : caches)
        EXPECT_LE (cache->getPeakBytes(), largestBudget[cache]);
}
