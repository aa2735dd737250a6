/*
 * Draws the push-key cap and the rotary knob from layered gradients, arcs and lines, using small
 * local helpers for insets, gradients and arc strokes. Angles follow JUCE's convention of radians
 * measured clockwise from 12 o'clock, so the knob's 270-degree travel runs from 1.25π to 2.75π.
 * The key cap fades its lit face in through a transparency layer and returns a label colour
 * blended to match, while the knob sizes every ring from half its shorter side and paints them
 * from back to front.
 */
#include "KeyCaps.h"

#include "Glow.h"
#include "Palette.h"

namespace ui
{
    namespace
    {
        constexpr float keyCorner = 4.0f;
        constexpr float knobStartAngle = juce::MathConstants<float>::pi * 1.25f;  // 7:30 o'clock
        constexpr float knobTravel = juce::MathConstants<float>::pi * 1.5f;       // 270 degrees
        constexpr float knobEndAngle = knobStartAngle + knobTravel;               // 4:30 o'clock

        // Insets every side by d and clamps the size at 0, e.g. a 10 × 6 rectangle reduced by 4
        // becomes 2 × 0 at an origin shifted by 4.
        juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float d)
        {
            return { r.getX() + d, r.getY() + d, juce::jmax (r.getWidth() - 2.0f * d, 0.0f), juce::jmax (r.getHeight() - 2.0f * d, 0.0f) };
        }

        juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
        {
            return { top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false };
        }

        // A radial gradient: inner at the centre reaching outer at the distance from centre to
        // edge.
        juce::ColourGradient radialGradient (juce::Colour inner, juce::Point<float> centre,
                                             juce::Colour outer, juce::Point<float> edge)
        {
            return { inner, centre, outer, edge, true };
        }

        juce::Point<float> pointAt (juce::Point<float> centre, float radius, float angle)
        {
            return centre.getPointOnCircumference (radius, angle);
        }

        juce::PathStrokeType arcStroke (float thickness)
        {
            return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt };
        }

        void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                        juce::Colour colour, float thickness)
        {
            juce::Path arc;
            // Starts a new sub-path, so each call strokes a separate arc.
            arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
            g.setColour (colour);
            g.strokePath (arc, arcStroke (thickness));
        }

        void drawRadialLine (juce::Graphics& g, juce::Point<float> centre, float innerRadius, float outerRadius,
                             float angle, float thickness)
        {
            g.drawLine ({ pointAt (centre, innerRadius, angle), pointAt (centre, outerRadius, angle) }, thickness);
        }

        void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
        {
            g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
        }
    }

    // Paints the unlit body first, then, when lit, crossfades the whole lit face over it as one
    // layer at alpha lit, and returns the label colour blended by the same amount.
    juce::Colour drawKeyCap (juce::Graphics& g, juce::Rectangle<float> bounds, float litAmount,
                             juce::Colour litColour, bool highlighted, bool down)
    {
        // Out-of-range amounts are clamped, so 1.3 draws as fully lit.
        const auto lit = juce::jlimit (0.0f, 1.0f, litAmount);
        const auto x = bounds.getX();
        const auto y = bounds.getY();
        const auto w = bounds.getWidth();
        const auto bottom = bounds.getBottom();

        const juce::Colour light (0xff30323a), dark (0xff191a1e);
        // A down key swaps the gradient ends, dark at the top, so it reads as pressed; the 0.46
        // stop holds a mid tone.
        auto body = verticalGradient (down ? dark : light, down ? light : dark, bounds);
        body.addColour (0.46, juce::Colour (0xff23252b));
        g.setGradientFill (body);
        g.fillRoundedRectangle (bounds, keyCorner);

        g.setColour (juce::Colour (0xff0b0c0e));
        g.drawRoundedRectangle (reducedBy (bounds, 0.5f), keyCorner, 1.0f);

        if (! down)
        {
            // The top edge highlight only appears on a key that is up.
            g.setColour (palette::white.withAlpha (0.14f));
            g.drawLine (x + 3.0f, y + 1.0f, x + w - 3.0f, y + 1.0f, 1.0f);
        }

        const auto baseLabel = highlighted ? juce::Colour (0xffe8eaf1) : palette::keyText;

        // Near-zero amounts skip the transparency layer entirely and return the unlit label
        // colour.
        if (lit <= 0.004f)
            return baseLabel;

        // Drawing the lit layers inside one layer at alpha lit keeps their own alphas from
        // compounding as the key fades.
        g.beginTransparencyLayer (lit);
        {
            auto face = verticalGradient (litColour.interpolatedWith (palette::white, 0.18f),
                                          litColour.interpolatedWith (palette::black, 0.22f), bounds);
            face.addColour (0.52, litColour);
            g.setGradientFill (face);
            g.fillRoundedRectangle (bounds, keyCorner);

            // Darkens the bottom 7 px of the lit face.
            g.setGradientFill ({ juce::Colours::transparentBlack, x, bottom - 7.0f,
                                 palette::black.withAlpha (0.28f), x, bottom, false });
            g.fillRoundedRectangle (reducedBy (bounds, 1.0f), keyCorner);

            g.setColour (palette::white.withAlpha (0.55f));
            g.drawLine (x + 4.0f, y + 1.0f, x + w - 4.0f, y + 1.0f, 1.0f);

            g.setColour (litColour.interpolatedWith (palette::black, 0.55f));
            g.drawRoundedRectangle (reducedBy (bounds, 0.5f), keyCorner, 1.0f);
        }
        g.endTransparencyLayer();

        // A lit colour brighter than 0.45 perceived brightness takes litText for its label; darker
        // colours take a light grey. The result is blended from the unlit label by lit.
        const auto litLabel = litColour.getPerceivedBrightness() > 0.45f ? palette::litText : juce::Colour (0xffd6d9e4);
        return baseLabel.interpolatedWith (litLabel, lit);
    }

    // Every size is a fraction of gauge, half the shorter side: 60 × 80 bounds give gauge 30, a
    // bezel of radius 28.5 and a track of radius about 22.6 with a 5.6 px stroke.
    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, float proportion,
                   juce::Colour colour, bool bipolar)
    {
        const auto centre = bounds.getCentre();
        const auto cx = centre.x;
        const auto cy = centre.y;
        const auto gauge = 0.5f * juce::jmin (bounds.getWidth(), bounds.getHeight());
        // proportion 0 maps to 1.25π (7:30), 0.5 to 2π (12 o'clock) and 1 to 2.75π (4:30).
        const auto valueAngle = juce::jlimit (0.0f, 1.0f, proportion) * knobTravel + knobStartAngle;

        // Bezel
        const auto bezel = 0.95f * gauge;
        auto bezelFill = radialGradient (juce::Colour (0xff0c0d10), { cx, cy - 0.24f * bezel },
                                         juce::Colour (0xff26282e), { cx, cy + 0.9f * bezel });
        bezelFill.addColour (0.7, juce::Colour (0xff17181c));
        g.setGradientFill (bezelFill);
        fillCircle (g, centre, bezel);

        // Track and value arc
        const auto trackRadius = 0.753f * gauge;
        const auto trackStroke = arcStroke (0.186f * gauge);
        strokeArc (g, centre, trackRadius, knobStartAngle, knobEndAngle, palette::black.withAlpha (0.5f), 0.186f * gauge);

        // 2π rather than 0 keeps the bipolar start inside the same turn as the travel, so the arc
        // runs the short way from 12 o'clock to the value; at proportion 0.5 it is empty.
        const auto arcStart = bipolar ? juce::MathConstants<float>::twoPi : knobStartAngle;
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, arcStart, valueAngle, true);

        // An arc under 0.05 rad gets no glow; drawGlow blurs a filled silhouette, so the stroke is
        // first turned into an outline path.
        if (std::abs (valueAngle - arcStart) > 0.05f)
        {
            juce::Path arcOutline;
            trackStroke.createStrokedPath (arcOutline, valueArc);
            drawGlow (g, arcOutline, colour.withAlpha (0.45f), 9);
        }

        g.setColour (colour);
        g.strokePath (valueArc, trackStroke);

        // Scale ticks
        g.setColour (palette::white.withAlpha (0.22f));
        // Eleven ticks, 0 through 10, one every 27 degrees across the travel.
        for (int i = 0; i <= 10; ++i)
            drawRadialLine (g, centre, 0.879f * gauge, 0.941f * gauge,
                            knobStartAngle + ((float) i / 10.0f) * knobTravel, juce::jmax (0.028f * gauge, 1.0f));

        // Skirt with its shadows, rim light, rim shade and knurling
        const auto skirt = 0.641f * gauge;
        g.setColour (palette::black.withAlpha (0.3f));
        // Two dark discs shifted downward make the skirt's drop shadow.
        fillCircle (g, { cx, cy + 0.1f * gauge }, skirt + 0.1f * gauge);
        g.setColour (palette::black.withAlpha (0.35f));
        fillCircle (g, { cx, cy + 0.06f * gauge }, skirt + 0.04f * gauge);

        auto skirtFill = radialGradient (juce::Colour (0xff3a3d44), { cx, cy - 0.4f * skirt },
                                         juce::Colour (0xff101114), { cx, cy + 0.96f * skirt });
        skirtFill.addColour (0.42, juce::Colour (0xff26282d));
        skirtFill.addColour (0.72, juce::Colour (0xff191a1e));
        g.setGradientFill (skirtFill);
        fillCircle (g, centre, skirt);

        // A light arc over the top, ±1.1 rad around 12 o'clock, and a shade arc around 6 o'clock
        // (π ± 1.2).
        strokeArc (g, centre, skirt - 1.0f, -1.1f, 1.1f, palette::white.withAlpha (0.22f), juce::jmax (0.035f * gauge, 1.0f));
        strokeArc (g, centre, skirt - 2.0f, juce::MathConstants<float>::pi - 1.2f, juce::MathConstants<float>::pi + 1.2f,
                   palette::black.withAlpha (0.35f), juce::jmax (0.08f * gauge, 1.5f));

        g.setColour (palette::white.withAlpha (0.1f));
        // Thirty knurling lines spaced 12 degrees apart around the full circle.
        for (int j = 0; j < 30; ++j)
            drawRadialLine (g, centre, 0.42f * gauge, 0.615f * gauge,
                            (float) j * juce::MathConstants<float>::twoPi / 30.0f, juce::jmax (0.022f * gauge, 0.8f));

        // Cap
        const auto cap = 0.308f * gauge;
        g.setColour (palette::black.withAlpha (0.4f));
        fillCircle (g, { cx, cy + 0.03f * gauge }, cap + 0.025f * gauge);

        auto capFill = radialGradient (juce::Colour (0xff33363d), { cx, cy - 0.36f * cap },
                                       juce::Colour (0xff16171b), { cx, cy + cap });
        capFill.addColour (0.7, juce::Colour (0xff202226));
        g.setGradientFill (capFill);
        fillCircle (g, centre, cap);

        strokeArc (g, centre, cap - 0.8f, -1.2f, 1.2f, palette::white.withAlpha (0.18f), 1.0f);

        // Pointer: a bar from radius 0.24 g to 0.65 g, drawn pointing up and turned to the value
        const auto pointerWidth = juce::jmax (0.077f * gauge, 2.2f);
        juce::Path pointer;
        // Built pointing up, from cy − 0.65 g to cy − 0.24 g; since JUCE's angle 0 is up, rotating
        // by valueAngle aims it at the value.
        pointer.addRoundedRectangle (cx - pointerWidth / 2.0f, cy - 0.65f * gauge, pointerWidth, 0.41f * gauge,
                                     pointerWidth / 2.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (valueAngle, cx, cy));

        // Brightest at the tip, 70 % of the way to black at the inner end.
        g.setGradientFill ({ colour, pointAt (centre, 0.65f * gauge, valueAngle),
                             colour.interpolatedWith (palette::black, 0.7f), pointAt (centre, 0.24f * gauge, valueAngle), false });
        g.fillPath (pointer);
    }
}
