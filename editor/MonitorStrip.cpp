/*
 * Paints the monitor strip: a frame, and a keyboard from C1 to C7 lit by the notes the processor
 * reports sounding, with arrows for sounding notes outside that range. paint copies the
 * processor's two 64-bit masks once into 128 flags, which every later step reads. It draws the
 * frame and keys through the paint cache when one is set, or directly when not. While covered is
 * set, no mask is read, so nothing lights, the frame glows at half strength and the keys are
 * dimmed.
 */
#include "CachedKeyboard.h"
#include "ChordsEditor.h"

#include "ui/Keyboard.h"
#include "ui/Palette.h"

#include <array>

namespace
{
    // The keyboard shows C1 to C7; notes outside light a range marker instead.
    constexpr int lowestShownNote = 24, highestShownNote = 96;
    constexpr float frameCorner = ChordsEditor::MonitorStrip::cornerRadius;

    using SoundingNotes = std::array<bool, 128>;

    // Both ends are included. When first is above last the loop runs zero times and the answer is
    // false.
    bool anySounding (const SoundingNotes& notes, int first, int last)
    {
        for (int note = first; note <= last; ++note)
            if (notes[(size_t) note])
                return true;

        return false;
    }

    // The jmax calls keep every inset shape at zero size, rather than a negative one, on a strip
    // smaller than its insets. glowStrength scales only the rings: at 0.5 the first ring's alpha
    // drops from 0.07 to 0.035.
    void drawFrame (juce::Graphics& g, juce::Rectangle<float> bounds, float glowStrength)
    {
        const auto w = bounds.getWidth(), h = bounds.getHeight();

        juce::Path outline;
        outline.addRoundedRectangle (bounds, frameCorner);

        // Body and tint.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff140f1e), w / 2.0f, 0.0f,
                                                 juce::Colour (0xff0a070f), w / 2.0f, h, false));
        g.fillRoundedRectangle (bounds, frameCorner);

        g.setColour (ui::palette::violet.withAlpha (0.05f));
        g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f), 6.0f);

        // Sheen.
        {
            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (outline);
            g.setGradientFill (juce::ColourGradient (ui::palette::white.withAlpha (0.08f), 0.0f, 0.0f,
                                                     juce::Colours::transparentWhite, 0.45f * w, 0.75f * h, false));
            g.fillRect (bounds);
        }

        // Inner glow: three soft rings, fainter as they move inward.
        {
            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (outline);

            struct Ring { float inset, alpha; };
            for (const auto ring : { Ring { 3.0f, 0.07f }, Ring { 8.0f, 0.045f }, Ring { 14.0f, 0.025f } })
            {
                const auto s = ring.inset;
                g.setColour (ui::palette::violet.withAlpha (glowStrength * ring.alpha));
                g.drawRoundedRectangle (s, s, juce::jmax (w - 2.0f * s, 0.0f), juce::jmax (h - 2.0f * s, 0.0f),
                                        frameCorner, 1.4f * s);
            }
        }

        g.setColour (ui::palette::black.withAlpha (0.7f));
        // The outline sits half a pixel in, so the one-pixel line covers whole pixels at scale 1.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), frameCorner, 1.0f);
    }
}

ChordsEditor::MonitorStrip::MonitorStrip (ChordsProcessor& p)
    : processor (&p)
{
}

void ChordsEditor::MonitorStrip::paint (juce::Graphics& g)
{
    // One read of each mask per paint: both keyboard passes and the markers see the same notes.
    SoundingNotes sounding {};

    if (! covered)
    {
        const auto low = processor->soundingMaskLow.load();
        const auto high = processor->soundingMaskHigh.load();

        // Bit n of low is note n, and bit n of high is note n + 64: for example, bit 6 of high is
        // note 70.
        for (int note = 0; note < 64; ++note)
        {
            sounding[(size_t) note] = ((low >> note) & 1u) != 0;
            sounding[(size_t) note + 64] = ((high >> note) & 1u) != 0;
        }
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto anyNote = anySounding (sounding, 0, 127);

    const auto glowStrength = anyNote ? 1.0f : 0.5f;
    const juce::Rectangle<float> keyboardArea (8.0f, 8.0f, juce::jmax (w - 16.0f, 0.0f), juce::jmax (h - 16.0f, 0.0f));
    const auto noteLevel = [&sounding] (int note) { return sounding[(size_t) note] ? 1.0f : 0.0f; };

    if (paintCache != nullptr)
    {
        // The key holds everything drawFrame depends on, the size and the glow. Glow is only ever
        // 1 or 0.5, so each size needs at most two frame pictures.
        const KeyboardBackground frame { "monitor " + juce::String (getWidth()) + "x" + juce::String (getHeight()) + " glow " + juce::String (glowStrength),
                                         getLocalBounds(),
                                         [bounds, glowStrength] (juce::Graphics& picture) { drawFrame (picture, bounds, glowStrength); } };
        drawKeyboardCached (g, *paintCache, frame, keyboardArea, lowestShownNote, highestShownNote, noteLevel, ui::palette::violet);
    }
    else
    {
        drawFrame (g, bounds, glowStrength);
        ui::drawKeyboard (g, keyboardArea, lowestShownNote, highestShownNote, noteLevel, ui::palette::violet);
    }

    // An arrow at either end pointing outward, toward notes the keyboard cannot show.
    const auto drawRangeMarker = [&g, keyboardArea] (bool atLeft)
    {
        const auto cy = keyboardArea.getCentreY();
        const auto tipX = atLeft ? keyboardArea.getX() + 3.0f : keyboardArea.getRight() - 3.0f;
        const auto baseX = atLeft ? tipX + 9.0f : tipX - 9.0f;

        juce::Path arrow;
        arrow.addTriangle (tipX, cy, baseX, cy - 7.0f, baseX, cy + 7.0f);
        g.setColour (ui::palette::violet.brighter (0.25f));
        g.fillPath (arrow);
    };

    // Notes 0 to 23 lie below C1 and notes 97 to 127 above C7. For example, note 20 sounding
    // lights the left arrow, with its tip 3 pixels inside the keyboard's edge and its base 9
    // pixels further in.
    if (anySounding (sounding, 0, lowestShownNote - 1))
        drawRangeMarker (true);

    if (anySounding (sounding, highestShownNote + 1, 127))
        drawRangeMarker (false);

    // Drawn last, so it dims the keys and both markers alike.
    if (covered)
    {
        g.setColour (ui::palette::black.withAlpha ((juce::uint8) 0x9e));
        g.fillRoundedRectangle (keyboardArea, 6.0f);
    }
}
