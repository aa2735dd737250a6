/*
 * Paints the play/stop key from the button's toggle state alone. While playing it shows a lit
 * green cap with a stop square; otherwise a dark cap under a green wash with a play triangle.
 */
#include "TransportButton.h"

#include "Fonts.h"
#include "KeyCaps.h"
#include "Palette.h"

namespace ui
{
    TransportButton::TransportButton (const juce::String& name)
        : juce::Button (name)
    {
    }

    void TransportButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto w = (float) getWidth(), h = (float) getHeight(), cy = h / 2.0f;
        const auto playing = getToggleState();

        const auto litLabel = drawKeyCap (g, { 0.0f, 0.0f, w, h }, playing ? 1.0f : 0.0f, palette::green, highlighted, down);

        if (! playing)
        {
            // Hovering strengthens the wash's top from 0.14 to 0.2 alpha.
            g.setGradientFill ({ palette::green.withAlpha (highlighted ? 0.2f : 0.14f), 0.0f, 0.0f,
                                 palette::green.withAlpha (0.04f), 0.0f, h, false });
            g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 4.0f);
        }

        // While playing, the glyph and text take the label colour that drawKeyCap returned for the
        // lit cap.
        g.setColour (playing ? litLabel : palette::green.brighter (0.45f));

        if (playing)
        {
            g.fillRoundedRectangle (10.0f, cy - 5.0f, 10.0f, 10.0f, 1.5f);
        }
        else
        {
            juce::Path triangle;
            triangle.addTriangle (10.0f, cy - 6.5f, 10.0f, cy + 6.5f, 21.5f, cy);
            g.fillPath (triangle);
        }

        g.setFont (fontOfHeight (14.0f));
        // The label starts at x 26, right of the glyph, which ends by 21.5.
        g.drawText (playing ? "STOP" : "PLAY", juce::Rectangle<float> (26.0f, 0.0f, juce::jmax (w - 29.0f, 0.0f), h),
                    juce::Justification::centredLeft, true);
    }
}
