#include "ChordsEditor.h"
#include "PictureOverPlate.h"
#include "TextMeasure.h"

#include "ui/Fonts.h"
#include "ui/Glow.h"
#include "ui/Logo.h"
#include "ui/Panels.h"

namespace
{
    // The plate's own text sits on one line of the top bar.
    const juce::Rectangle<int> logoArea { 20, 11, 87, 34 };
    constexpr int plainLeft = 118, titledLeft = 254;
    constexpr int titleMinimumPlateWidth = 560, titleMinimumBarEdge = 280;
    constexpr int statusTextMinimumPlateWidth = 640;
    constexpr int lightRoom = 14, statusTextRoom = 112;

    const juce::Colour titleColour { 0xff9297a8 };
    const juce::Colour playingTextColour { 0xff9fe6b6 };
    const juce::Colour stoppedTextColour { 0xff7f8496 };

    constexpr float buttonGlowCorner = 4.0f, cardGlowCorner = 10.0f, cardGlowAmount = 0.8f;

    // Text boxes are tested against the clip with this much room, for glyphs
    // that reach a little past their box.
    constexpr int inkSlack = 4;

    // The play status after the title's left edge: its light and its text.
    juce::Rectangle<int> lightBoxAt (int left)         { return { left - 10, 13, 30, 30 }; }
    juce::Rectangle<int> statusTextBoxAt (int left)    { return { left + 16, 14, 90, 28 }; }

    // Draws its glows through the plate's cache: the blurred outline is kept
    // per shape and radius, and filled in the glow's colour on each paint.
    // Nothing is drawn under covered, which an opaque body hides.
    ui::GlowPainter keptGlows (PaintCache* cache, const juce::String& shape, juce::Rectangle<int> covered = {})
    {
        if (cache == nullptr)
            return ui::drawGlow;

        return [cache, shape, covered] (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
        {
            const auto area = ui::getGlowArea (path, radius);

            // An outline at another position is the same blur, moved.
            const auto outlineKey = shape + " " + (path.getBounds() - area.getPosition().toFloat()).toString();

            // covered lies well inside a body: rounded to the window's pixels
            // at any scale, it stays under the body.
            const juce::Graphics::ScopedSaveState savedState (g);
            g.excludeClipRegion (covered);
            cache->drawShadow (g, outlineKey, area, juce::DropShadow (colour, radius, {}),
                               [&path] (juce::Graphics& shapes) { shapes.fillPath (path); });
        };
    }

    // Where a card's body is opaque.
    juce::Rectangle<int> bodyOf (const ChordsEditor::ChordCard& card)
    {
        return card.getBounds().reduced ((int) ChordsEditor::ChordCard::cornerRadius);
    }

    // What a button or card glow can touch: the wide glow's image.
    juce::Rectangle<int> glowReach (const juce::Component& component)
    {
        juce::Path outline;
        outline.addRectangle (component.getBounds());
        return ui::getGlowArea (outline, ui::wideButtonGlowRadius);
    }
}

void ChordsEditor::PlateView::paint (juce::Graphics& g)
{
    owner.paintPlate (g);
}

void ChordsEditor::keepPictures (bool keep)
{
    plate.paintCache = keep ? &plateCache : nullptr;
    monitorStrip.paintCache = keep ? &paintCache : nullptr;

    for (auto* card : cards)
        card->paintCache = keep ? &paintCache : nullptr;

    for (auto* control : plate.getChildren())
    {
        // The cards' and the monitor strip's bodies are opaque but for their rounded corners.
        std::optional<int> roundedCorner;

        if (dynamic_cast<ChordCard*> (control) != nullptr)
            roundedCorner = (int) ChordCard::cornerRadius;
        else if (control == &monitorStrip)
            roundedCorner = (int) MonitorStrip::cornerRadius;

        // The views draw no light through layers; the kit's key caps, switches
        // and knobs may, and are quick to draw again band by band.
        const auto isView = roundedCorner.has_value() || control == &historyTicker;
        const auto redraw = isView ? PictureOverPlate::Redraw::atOnce : PictureOverPlate::Redraw::inBands;

        control->setCachedComponentImage (keep ? new PictureOverPlate (*control, [this] (juce::Graphics& g) { paintPlate (g); },
                                                                       controlPictures, roundedCorner, redraw)
                                               : nullptr);
        control->setOpaque (keep);
    }

    if (! keep)
    {
        paintCache.forgetScratch();
        controlPictures.forgetScratch();
    }
}

juce::Rectangle<int> ChordsEditor::getReadoutRow() const
{
    return { monitorArea.getX(), monitorArea.getY() + 7, monitorArea.getWidth(), 18 };
}

juce::Rectangle<int> ChordsEditor::getStatusArea() const
{
    // Wherever the title puts them.
    return lightBoxAt (plainLeft).getUnion (statusTextBoxAt (titledLeft).expanded (inkSlack));
}

void ChordsEditor::repaintReadout()
{
    plate.repaint (getReadoutRow());
}

bool ChordsEditor::getSoundingChord (const ChordsProcessor& p, Chord& chord)
{
    if (! p.playing)
        return false;

    const int index = p.currentChordIndex;

    if (index < 0)
        return false;

    // While a switch waits, the cards show the new roll but the held one sounds.
    const auto& shown = p.switchPending && ! p.heldSeries.empty() ? p.heldSeries : p.series;

    if (index >= (int) shown.size())
        return false;

    chord = shown[(size_t) index];
    return true;
}

void ChordsEditor::drawNoteReadout (juce::Graphics& g, const juce::StringArray& names, juce::Rectangle<int> row,
                                    float startX, const std::function<juce::Colour (int)>& colourOf)
{
    auto x = startX;

    for (int i = 0; i < names.size(); ++i)
    {
        const auto cell = measureTextWidth (g.getCurrentFont(), names[i]) + 11.0f;
        const juce::Rectangle<int> box ((int) x, row.getY(), (int) cell, row.getHeight());

        g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0xcc));
        g.drawText (names[i], box.translated (1, 1), juce::Justification::centred, true);

        g.setColour (colourOf (i));
        g.drawText (names[i], box, juce::Justification::centred, true);

        x += cell;
    }
}

void ChordsEditor::paintPlate (juce::Graphics& g)
{
    auto* const cache = plate.paintCache;
    const auto width = plate.getWidth(), height = plate.getHeight();
    const auto barLeftEdge = transportButton.isVisible() ? transportButton.getX() : freezeButton.getX();
    const auto titled = width > titleMinimumPlateWidth && barLeftEdge > titleMinimumBarEdge;
    const auto left = titled ? titledLeft : plainLeft;
    const auto showMonitor = monitorStrip.isVisible();

    // Plate, logo, title and the section panels: the same from paint to paint.
    const auto drawFace = [&] (juce::Graphics& face)
    {
        ui::drawPanel (face, plate.getLocalBounds().toFloat(), 16.0f, false);
        ui::drawLogo (face, logo, logoArea);

        if (titled)
        {
            face.setFont (ui::fontOfHeight (14.0f));
            ui::drawEmbossedText (face, "Harmonaut", { plainLeft, 14, 150, 28 }, juce::Justification::centredLeft, titleColour);
        }

        const auto section = [&face] (juce::Rectangle<int> area, const char* title)
        {
            ui::drawSectionPanel (face, area, title, juce::Colours::transparentBlack, 1.0f);
        };

        section (chordsArea, "CHORDS");
        section (loopArea, "LOOP");

        if (showMonitor)
            section (monitorArea, "MONITOR");

        section (historyArea, "HISTORY");
    };

    if (cache == nullptr)
    {
        drawFace (g);
    }
    else
    {
        juce::String key ("plate ");
        key << width << "x" << height << (titled ? " titled" : "") << " chords " << chordsArea.toString()
            << " loop " << loopArea.toString() << " history " << historyArea.toString();

        if (showMonitor)
            key << " monitor " << monitorArea.toString();

        // The editor's background under the rounded corners makes the picture
        // opaque, so it lands on the window exactly as if drawn directly.
        cache->drawOpaquePicture (g, key, plate.getLocalBounds(), [&] (juce::Graphics& picture)
        {
            picture.fillAll (ui::palette::background);
            drawFace (picture);
        });
    }

    // The play status.
    const bool playing = processor.playing;
    const auto switching = playing && processor.switchPending;

    const auto lightBox = lightBoxAt (left);

    if (barLeftEdge > left + lightRoom && g.clipRegionIntersects (lightBox))
    {
        // The jewel lights up through a layer as large as the clip: keep it to the jewel.
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (lightBox);
        ui::drawJewel (g, { (float) left + 5.0f, 28.0f }, playing ? 1.0f : 0.0f,
                       switching ? ui::palette::accent : ui::palette::green, 10.0f, glowsThrough (cache));
    }

    const auto statusBox = statusTextBoxAt (left);

    if (width > statusTextMinimumPlateWidth && barLeftEdge > left + statusTextRoom
        && g.clipRegionIntersects (statusBox.expanded (inkSlack)))
    {
        g.setFont (ui::fontOfHeight (11.0f, true));

        if (switching)
            ui::drawEmbossedText (g, "SWITCHING", statusBox, juce::Justification::centredLeft, ui::palette::accent);
        else if (playing)
            ui::drawEmbossedText (g, "PLAYING", statusBox, juce::Justification::centredLeft, playingTextColour);
        else
            ui::drawEmbossedText (g, "STOPPED", statusBox, juce::Justification::centredLeft, stoppedTextColour);
    }

    // The names of the sounding chord's notes on the MONITOR title line.
    const auto readoutRow = getReadoutRow();
    Chord sounding;

    if (showMonitor && ! monitorStrip.covered && g.clipRegionIntersects (readoutRow.expanded (inkSlack))
        && getSoundingChord (processor, sounding))
    {
        const auto startX = (float) monitorArea.getX() + 22.0f
                            + measureTextWidth (ui::fontOfHeight (15.5f, true), "MONITOR") + 22.0f;
        const auto nameColour = ui::palette::violet.brighter (0.55f);

        g.setFont (ui::fontOfHeight (12.5f, true));
        drawNoteReadout (g, spellChordNotes (sounding), readoutRow, startX, [nameColour] (int) { return nameColour; });
    }

    // The light that lit buttons and highlighted cards throw onto the plate.
    const auto buttonGlow = [&] (juce::Button& button, juce::Colour colour, float amount)
    {
        if (g.clipRegionIntersects (glowReach (button)))
            ui::drawButtonGlow (g, button, colour, amount, buttonGlowCorner,
                                keptGlows (cache, "button glow " + juce::String (buttonGlowCorner)));
    };

    buttonGlow (rollButton, ui::palette::accent, ui::getLitAmount (rollButton));
    buttonGlow (autoButton, ui::palette::accent, ui::getLitAmount (autoButton));
    // The keys glow in the colour they light in.
    for (auto* key : { &freezeButton, &clickButton })
        buttonGlow (*key, key->findColour (juce::TextButton::buttonOnColourId), ui::getLitAmount (*key));

    if (transportButton.isVisible())
        buttonGlow (transportButton, ui::palette::green, transportButton.getToggleState() ? 1.0f : 0.0f);

    for (auto* card : cards)
    {
        if (! card->isVisible() || ! (card->pendingSwap || card->current) || ! g.clipRegionIntersects (glowReach (*card)))
            continue;

        ui::drawButtonGlow (g, *card, card->pendingSwap ? ui::palette::accent : ui::palette::violet,
                            cardGlowAmount, cardGlowCorner,
                            keptGlows (cache, "card glow " + juce::String (cardGlowCorner), bodyOf (*card)));
    }

    // Captions above the controls.
    g.setFont (ui::fontOfHeight (11.0f, true));

    const auto paintSectionLabel = [&g] (const juce::Component& control, const juce::String& text, float alpha)
    {
        const auto x = control.getX(), y = control.getY();
        const auto w = juce::jmax (control.getWidth(), 150);

        const auto ink = juce::Rectangle<int> (x, y - 17, w + 1, 15).expanded (inkSlack);

        if (! g.clipRegionIntersects (ink))
            return;

        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (ink);

        g.setColour (ui::palette::black.withAlpha (0.8f * alpha));
        g.drawText (text, x + 1, y - 16, w, 14, juce::Justification::centredLeft, true);

        g.setColour (ui::palette::muted.withAlpha (alpha));
        g.drawText (text, x, y - 17, w, 14, juce::Justification::centredLeft, true);
    };

    const bool autoRoll = processor.autoRoll;

    paintSectionLabel (lengthSelector, "NUMBER OF CHORDS", 1.0f);
    paintSectionLabel (chordTypeSelector, "CHORD TYPE", 1.0f);
    paintSectionLabel (everySelector, juce::CharPointer_UTF8 ("EVERY \xc2\xb7 LOOPS"), autoRoll ? 1.0f : 0.35f);
    paintSectionLabel (barsSelector, "BARS", 1.0f);
    paintSectionLabel (octaveSelector, "OCTAVE", 1.0f);
    paintSectionLabel (outputBox, "OUT", 1.0f);
    paintSectionLabel (voicingSelector, "VOICING", 1.0f);

    // Captions below the knobs; LEVEL and the meter belong to the built-in sound.
    const bool builtInSound = processor.builtInSound;

    const auto knobCaption = [&g] (const juce::Component& knob, const char* text)
    {
        const juce::Rectangle<int> box (knob.getX() - 12, knob.getBottom(), knob.getWidth() + 24, 13);

        if (! g.clipRegionIntersects (box.expanded (inkSlack)))
            return;

        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (box.expanded (inkSlack));

        g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0xcc));
        g.drawText (text, box.translated (1, 1), juce::Justification::centred, true);

        g.setColour (ui::palette::muted);
        g.drawText (text, box, juce::Justification::centred, true);
    };

    knobCaption (velocityKnob, "VELOCITY");

    if (builtInSound)
        knobCaption (levelKnob, "LEVEL");

    if (builtInSound && meterArea.getWidth() > 0 && meterArea.getHeight() > 0)
    {
        meterLevel = juce::jlimit (0.0f, 1.0f, meterLevel);

        if (g.clipRegionIntersects (meterArea))
        {
            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (meterArea);
            ui::drawLedMeter (g, meterArea.toFloat(), meterLevel);
        }
    }
}
