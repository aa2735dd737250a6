/*
 * Paints two hardware-style surfaces straight onto a Graphics, keeping no state of their own. One
 * is a slide switch whose knob position, track light and glow all follow one 0 to 1 value. The
 * other is a dark display face coloured from a tint, with a sheen and a border.
 */
#include "Switches.h"

#include "Glow.h"
#include "Palette.h"
#include "Panels.h"

namespace ui
{
    void drawToggleSwitch (juce::Graphics& g, juce::Rectangle<float> area, float on, juce::Colour colour)
    {
        const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const auto r = h / 2.0f;

        drawInsetWell (g, area, r);

        // Clamping keeps the knob inside the track and the layer opacity valid.
        on = juce::jlimit (0.0f, 1.0f, on);

        if (on > 0.004f)
        {
            juce::Path track;
            track.addRoundedRectangle (area, r);
            drawGlow (g, track, colour.withAlpha (0.55f * on), 7);

            // The lit track goes into a transparency layer at opacity on, so its fill and shadow
            // line fade as one.
            g.beginTransparencyLayer (on);
            g.setGradientFill ({ colour.interpolatedWith (palette::black, 0.3f), x, y, colour, x, y + h, false });
            g.fillRoundedRectangle (area, r);
            g.setColour (palette::black.withAlpha (0.3f));
            g.drawLine (x + r, y + 1.0f, x + w - r, y + 1.0f, 1.2f);
            g.endTransparencyLayer();
        }

        const auto k = h - 4.0f;
        // The knob is a circle 2 px inside the track that travels w - k - 4 px; e.g. h 20, w 40: k
        // is 16 and kx goes from x + 2 at on 0 to x + 22 at on 1.
        const auto kx = x + 2.0f + (w - k - 4.0f) * on;
        const auto ky = y + 2.0f;

        g.setColour (palette::black.withAlpha (0.5f));
        // A slightly larger dark disc, shifted down, is the knob's shadow.
        g.fillEllipse (kx - 0.4f, ky + 0.8f, k + 0.8f, k + 0.8f);

        juce::ColourGradient body (juce::Colour (0xff4d5058), kx + 0.4f * k, ky + 0.32f * k,
                                   juce::Colour (0xff16171b), kx + k, ky + k, true);
        body.addColour (0.6, juce::Colour (0xff2a2c31));
        g.setGradientFill (body);
        g.fillEllipse (kx, ky, k, k);

        g.setColour (palette::white.withAlpha (0.35f));
        g.drawLine (kx + k / 4.0f, ky + 1.0f, kx + k - k / 4.0f, ky + 1.0f, 1.0f);
    }

    void drawLcdScreen (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint)
    {
        const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const auto cx = area.getCentreX();

        float hue, saturation, brightness;
        tint.getHSB (hue, saturation, brightness);
        const auto alpha = tint.getAlpha();

        // The tint at 16 % brightness, its saturation then raised by 1.4.
        const juce::Colour dimmed (hue, saturation, juce::jmin (0.16f * brightness, 1.0f), alpha);
        float dimHue, dimSaturation, dimBrightness;
        dimmed.getHSB (dimHue, dimSaturation, dimBrightness);
        const juce::Colour top (dimHue, juce::jmin (1.4f * dimSaturation, 1.0f), dimBrightness, dimmed.getAlpha());

        // The bottom blends a fixed dark colour half and half with the tint at 6 % brightness.
        const auto bottom = juce::Colour (0xff06120d)
                                .interpolatedWith (juce::Colour (hue, saturation, juce::jmin (0.06f * brightness, 1.0f), alpha), 0.5f);

        g.setGradientFill ({ top, cx, y, bottom, cx, y + h, false });
        g.fillRoundedRectangle (area, 8.0f);

        g.setColour (tint.withAlpha (0.05f));
        g.fillRoundedRectangle (x + 2.0f, y + 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f), 6.0f);

        {
            juce::Path outline;
            outline.addRoundedRectangle (area, 8.0f);
            // The clip to the rounded outline holds only for the sheen; leaving the block restores
            // the state.
            const juce::Graphics::ScopedSaveState savedState (g);
            g.reduceClipRegion (outline);
            g.setGradientFill ({ palette::white.withAlpha (0.1f), x, y, juce::Colour (0x00ffffff), cx, y + h / 2.0f, false });
            g.fillRect (area);
        }

        g.setColour (palette::black.withAlpha (0.7f));
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 8.0f, 1.0f);
    }
}
