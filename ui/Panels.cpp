/*
 * Paints the hardware-style surfaces: raised or brushed-metal panels, titled section panels with
 * screws, screw heads, recessed wells and embossed text. Each painter sets its own colours and
 * gradients and leaves the last one on the graphics. Clip changes are scoped, so only the fill
 * state carries over. drawSectionPanel builds on drawPanel and drawScrew, and the two panel styles
 * share the outline and edge-line helpers.
 */
#include "Panels.h"

#include "Fonts.h"
#include "Palette.h"

namespace ui
{
    namespace
    {
        juce::Colour whiteAt (float alpha)   { return palette::white.withAlpha (alpha); }
        juce::Colour blackAt (float alpha)   { return palette::black.withAlpha (alpha); }
        // Fully transparent white, the fading end of the white highlight gradients.
        const juce::Colour transparentWhite  { 0x00ffffff };
        const juce::Colour outlineColour     { 0xff0b0c0e };

        juce::Path roundedOutline (juce::Rectangle<float> area, float cornerRadius)
        {
            juce::Path outline;
            outline.addRoundedRectangle (area, cornerRadius);
            return outline;
        }

        // Inset by half a pixel so that a 1-pixel stroke centred on it lands inside the area. For
        // example, area (10, 20, 100, 40) gives (10.5, 20.5, 99, 39), whose stroke covers x 10 to
        // 110. Sizes under 1 clamp to 0.
        juce::Rectangle<float> outlineRect (juce::Rectangle<float> area)
        {
            return { area.getX() + 0.5f, area.getY() + 0.5f,
                     juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f) };
        }

        // A horizontal line shortened by the corner radius at each end, so it stays on the
        // straight part of the top or bottom edge.
        void drawEdgeLine (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float y,
                           juce::Colour colour, float thickness)
        {
            g.setColour (colour);
            g.drawLine (area.getX() + cornerRadius, y, area.getRight() - cornerRadius, y, thickness);
        }

        void drawRaisedPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
        {
            const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

            // A vertical body gradient, lighter at the top, with a middle stop at 46% of the
            // height.
            juce::ColourGradient body (juce::Colour (0xff2b2f38), x, y, juce::Colour (0xff141519), x, y + h, false);
            body.addColour (0.46, juce::Colour (0xff1d2025));
            g.setGradientFill (body);
            g.fillRoundedRectangle (area, cornerRadius);

            {
                // The haze is clipped to the rounded outline so its rectangle does not show past
                // the corners; the saved state restores the clip for the outline and edge lines.
                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (roundedOutline (area, cornerRadius));
                g.setGradientFill ({ whiteAt (0.022f), x, y, transparentWhite, x, y + 0.3f * h, false });
                g.fillRect (juce::Rectangle<float> (x, y, w, juce::jmax (0.3f * h, 0.0f)));
            }

            // Outline and edge lines come after the fills so they sit on top. The top line is a
            // 1-pixel highlight just under the outline, and the bottom one a shade just above it.
            g.setColour (outlineColour);
            g.drawRoundedRectangle (outlineRect (area), cornerRadius, 1.0f);

            drawEdgeLine (g, area, cornerRadius, y + 1.0f, whiteAt (0.11f), 1.0f);
            drawEdgeLine (g, area, cornerRadius, y + h - 1.0f, blackAt (0.5f), 1.0f);
        }

        // The brushed-metal plate: a nearly horizontal banded gradient, then six
        // faint light and shade washes clipped to the outline.
        void drawFlatPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
        {
            const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

            // The gradient runs from the left edge to the right one while dropping only 12% of the
            // height, so its alternating dark and light stops form bands that stand almost
            // upright, slightly tilted.
            juce::ColourGradient metal (juce::Colour (0xff131417), x, y, juce::Colour (0xff161719), x + w, y + 0.12f * h, false);
            metal.addColour (0.13, juce::Colour (0xff23262c));
            metal.addColour (0.27, juce::Colour (0xff363c48));
            metal.addColour (0.39, juce::Colour (0xff424b5d));
            metal.addColour (0.51, juce::Colour (0xff23262c));
            metal.addColour (0.64, juce::Colour (0xff373d48));
            metal.addColour (0.75, juce::Colour (0xff3c4351));
            metal.addColour (0.89, juce::Colour (0xff202226));
            g.setGradientFill (metal);
            g.fillRoundedRectangle (area, cornerRadius);

            {
                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (roundedOutline (area, cornerRadius));

                const auto fillWith = [&] (const juce::ColourGradient& gradient)
                {
                    g.setGradientFill (gradient);
                    g.fillRect (area);
                };

                // A radial wash centred above the top edge at 30% of the width, with a radius of
                // half the width, lightening the top.
                fillWith ({ whiteAt (0.016f), x + 0.3f * w, y - 0.15f * h, transparentWhite, x + 0.8f * w, y - 0.15f * h, true });
                // A faint bluish wash centred below the bottom-right corner, fading out towards
                // the middle.
                fillWith ({ juce::Colour (0xffb0c6ec).withAlpha (0.018f), x + 0.88f * w, y + 1.18f * h,
                            transparentWhite, x + 0.3f * w, y + 0.55f * h, true });
                fillWith ({ whiteAt (0.02f), x + w, y - 0.08f * h, transparentWhite, x + 0.55f * w, y + 0.3f * h, true });

                // A horizontal sheen between 30% and 90% of the width, brightest at its 42% stop,
                // about 55% across the panel.
                juce::ColourGradient sheen (transparentWhite, x + 0.3f * w, y, transparentWhite, x + 0.9f * w, y, false);
                sheen.addColour (0.42, whiteAt (0.01f));
                sheen.addColour (0.7, whiteAt (0.004f));
                fillWith (sheen);

                // Faint white at the top and faint blue-grey at the bottom, clear between 20% and
                // 80% of the height.
                juce::ColourGradient wash (whiteAt (0.011f), x, y, juce::Colour (0xffced8ee).withAlpha (0.0044f), x, y + h, false);
                wash.addColour (0.2, transparentWhite);
                wash.addColour (0.8, transparentWhite);
                fillWith (wash);

                // The bottom 10 pixels darken from clear to 40% black. The fixed height keeps this
                // band the same on every panel size.
                g.setGradientFill ({ juce::Colours::transparentBlack, x, y + h - 10.0f, blackAt (0.4f), x, y + h, false });
                g.fillRect (juce::Rectangle<float> (x, y + h - 10.0f, w, 10.0f));
            }

            // The 2-pixel top highlight is drawn before the outline, so the outline lies over it
            // where they meet.
            drawEdgeLine (g, area, cornerRadius, y + 1.5f, whiteAt (0.14f), 2.0f);

            g.setColour (outlineColour);
            g.drawRoundedRectangle (outlineRect (area), cornerRadius, 1.0f);
        }
    }

    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool raised)
    {
        if (raised)
            drawRaisedPanel (g, area, cornerRadius);
        else
            drawFlatPanel (g, area, cornerRadius);
    }

    void drawSectionPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title,
                           juce::Colour accent, float accentAlpha)
    {
        const auto x = (float) area.getX();
        const auto y = (float) area.getY();
        const auto w = area.getWidth();

        // A raised panel with radius 10. The screws sit 10 in from the top corners with their
        // slots at different angles, and the title starts 22 in.
        drawPanel (g, area.toFloat(), 10.0f, true);

        drawScrew (g, { x + 10.0f, y + 10.0f }, 42.0f, 10.0f);
        drawScrew (g, { (float) area.getRight() - 10.0f, y + 10.0f }, -20.0f, 10.0f);

        auto titleLeft = area.getX() + 22;

        // A fully transparent accent draws no bar. Otherwise a 20 by 4 bar at x + 22 pushes the
        // title to x + 50, 8 pixels past the bar's end.
        if (accent.getAlpha() != 0)
        {
            g.setColour (accent.withMultipliedAlpha (accentAlpha));
            g.fillRoundedRectangle (x + 22.0f, y + 13.0f, 20.0f, 4.0f, 2.0f);
            titleLeft = area.getX() + 50;
        }

        g.setFont (fontOfHeight (15.5f, true));

        // The title is drawn twice: a near-black copy one pixel right and down, then the light
        // text over it.
        g.setColour (blackAt (0.8f));
        g.drawText (title, juce::Rectangle<int> (titleLeft + 1, area.getY() + 8, w, 18), juce::Justification::centredLeft, true);

        g.setColour (juce::Colour (0xffc2c5d0));
        g.drawText (title, juce::Rectangle<int> (titleLeft, area.getY() + 7, w, 18), juce::Justification::centredLeft, true);
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float angleDegrees, float diameter)
    {
        const auto r = diameter / 2.0f;
        const auto cx = centre.x, cy = centre.y;
        const juce::Rectangle<float> head (cx - r, cy - r, diameter, diameter);

        // A radial gradient whose centre is 0.4 of the diameter across and 0.34 down from the
        // head's top-left. The light therefore falls up and left of the head's centre and fades
        // out at the bottom-right corner of its square.
        juce::ColourGradient metal (juce::Colour (0xff3d4046), cx - r + 0.4f * diameter, cy - r + 0.34f * diameter,
                                    juce::Colour (0xff0d0e11), cx + r, cy + r, true);
        metal.addColour (0.58, juce::Colour (0xff202226));
        g.setGradientFill (metal);
        g.fillEllipse (head);

        // The rim ellipse is inset by 0.3 and made 0.6 smaller, with a 0.6 stroke, so the stroke's
        // outer edge lies on the head's edge. For diameter 10 it spans radius 4.4 to 5.
        const auto rimSize = juce::jmax (diameter - 0.6f, 0.0f);
        g.setColour (blackAt (0.6f));
        g.drawEllipse (cx - r + 0.3f, cy - r + 0.3f, rimSize, rimSize, 0.6f);

        juce::Path slot;
        // A slot 0.58 of the diameter long and 1.2 high, centred on the head, then rotated about
        // the centre by angleDegrees.
        slot.addRoundedRectangle (cx - 0.29f * diameter, cy - 0.6f, 0.58f * diameter, 1.2f, 0.6f);
        g.setColour (blackAt (0.65f));
        g.fillPath (slot, juce::AffineTransform::rotation (juce::degreesToRadians (angleDegrees), cx, cy));
    }

    void drawInsetWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
    {
        const auto x = area.getX(), y = area.getY(), h = area.getHeight();

        // Darker at the top than at the bottom, with a dark line under the top edge and a faint
        // light line over the bottom one, so the well reads as sunk.
        g.setGradientFill ({ juce::Colour (0xff101114), x, y, juce::Colour (0xff1a1b20), x, y + h, false });
        g.fillRoundedRectangle (area, cornerRadius);

        drawEdgeLine (g, area, cornerRadius, y + 0.8f, blackAt (0.55f), 1.4f);
        drawEdgeLine (g, area, cornerRadius, y + h - 0.8f, whiteAt (0.04f), 1.0f);
    }

    void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                           juce::Justification justification, juce::Colour colour)
    {
        // Uses the current font; the shadow copy sits one pixel right and down under the coloured
        // text.
        g.setColour (blackAt (0.8f));
        g.drawText (text, area.translated (1, 1), justification, true);

        g.setColour (colour);
        g.drawText (text, area, justification, true);
    }
}
