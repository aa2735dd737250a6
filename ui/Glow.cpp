/*
 * Drawing helpers for the hardware look. drawGlow blurs a path into a coloured halo inside an
 * offscreen image sized by getGlowArea. drawButtonGlow, drawGlowingText and drawJewel each build a
 * path and hand it to a caller-supplied GlowPainter, so callers may pass drawGlow or some other
 * painter. getLitAmount reads the "litAmt" value that animated buttons publish. The LED meter and
 * scanlines are plain fills.
 */
#include "Glow.h"

#include "Palette.h"

namespace ui
{
    namespace
    {
        // Bounds the offscreen image (and the blur's cost) of any one glow.
        constexpr int maxGlowImageSide = 4096;

        // With twelve segments, numbers 0 to 8 are green, 9 and 10 amber and 11 red.
        juce::Colour ledSegmentColour (int segment)
        {
            if (segment <= 8)
                return palette::green;

            return segment <= 10 ? palette::amber : palette::red;
        }

        // A lit jewel glows this far around its glass.
        int jewelGlowRadius (float diameter)
        {
            // Truncated to whole pixels: a diameter of 10 gives a radius of 8.
            return (int) (0.8f * diameter);
        }
    }

    float getLitAmount (juce::Button& button)
    {
        const auto& properties = button.getProperties();

        // Buttons that publish no eased value fall back to a hard on or off from their toggle
        // state.
        if (properties.contains ("litAmt"))
            return static_cast<float> (static_cast<double> (properties["litAmt"]));

        return button.getToggleState() ? 1.0f : 0.0f;
    }

    juce::Rectangle<int> getGlowArea (const juce::Path& path, int radius)
    {
        // A radius below 1 has nothing to blur (and JUCE's shadow rejects it).
        if (radius < 1)
            return {};

        const auto bounds = path.getBounds().getSmallestIntegerContainer();
        // Leaves room for the blur plus two pixels. For a 100 by 20 path and radius 12 the margin
        // is 14, so the image is 128 by 48, starting 14 above and left of the path.
        const auto margin = radius + 2;
        const auto width = juce::jmax (0, bounds.getWidth() + 2 * margin);
        const auto height = juce::jmax (0, bounds.getHeight() + 2 * margin);

        // An empty area means drawGlow skips the glow entirely, rather than allocating a huge or
        // zero-sized image.
        if (width == 0 || height == 0 || width > maxGlowImageSide || height > maxGlowImageSide)
            return {};

        return { bounds.getX() - margin, bounds.getY() - margin, width, height };
    }

    void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
    {
        const auto area = getGlowArea (path, radius);

        if (area.isEmpty())
            return;

        // Cleared to transparent, so only the filled path carries alpha for the shadow.
        juce::Image silhouette (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::NativeImageType());

        {
            // Scoped so this Graphics is gone before the image is read below.
            juce::Graphics imageGraphics (silhouette);
            imageGraphics.setColour (palette::white);
            // Shifts the path so that the area's top-left corner falls on the image origin.
            imageGraphics.fillPath (path, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        }

        const juce::Graphics::ScopedSaveState savedState (g);
        g.addTransform (juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()));
        // Zero offset centres the blur on the shape. Only the coloured shadow derived from the
        // silhouette's alpha is drawn, not the white fill itself.
        juce::DropShadow (colour, radius, {}).drawForImage (g, silhouette);
    }

    void drawButtonGlow (juce::Graphics& g, const juce::Component& component, juce::Colour colour,
                         float amount, float cornerRadius, const GlowPainter& paintGlow)
    {
        // Written this way so that negative amounts and NaN both return.
        if (! (amount >= 0.0f))
            return;

        const auto a = juce::jmin (amount, 1.0f);

        if (a <= 0.01f)
            return;

        juce::Path outline;
        // getBounds is in the parent's coordinates, so the glow lands around the button only when
        // g is the parent's context.
        outline.addRoundedRectangle (component.getBounds().toFloat(), cornerRadius);

        // Draws two layers: a wide, soft halo at half alpha, then a tighter 6-pixel one just
        // around the edge.
        paintGlow (g, outline, colour.withAlpha (0.5f * a), wideButtonGlowRadius);
        paintGlow (g, outline, colour.withAlpha (0.45f * a), 6);
    }

    void drawGlowingText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, juce::Colour colour, int glowRadius,
                          const GlowPainter& paintGlow)
    {
        const auto font = g.getCurrentFont();

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // The last argument counts whitespace, so the box matches the laid-out line. Its x
        // corrects for glyphs not starting at 0.
        const auto box = glyphs.getBoundingBox (0, -1, true);

        // Text with no visible box gets no glow but is still drawn below.
        if (box.getWidth() > 0.0f && box.getHeight() > 0.0f)
        {
            auto x = (float) area.getX();

            if (justification.testFlags (juce::Justification::horizontallyCentred))
                x = (float) (area.getX() + area.getWidth() / 2) - 0.5f * box.getWidth() - box.getX();
            else if (justification.testFlags (juce::Justification::right))
                x = (float) area.getRight() - box.getWidth() - box.getX();

            const auto fontHeight = font.getHeight();
            const auto typeface = font.getTypefacePtr();
            const auto ascent = typeface->getAscent();
            const auto descent = typeface->getDescent();
            // Centres the font height in the area, then drops by the ascent's share. For area y 0,
            // height 30, font height 20, ascent 0.8 and descent 0.2, the baseline is 5 + 16 = 21.
            const auto baseline = (float) area.getY() + ((float) area.getHeight() - fontHeight) * 0.5f
                                  + fontHeight * ascent / (ascent + descent);

            juce::Path outline;
            glyphs.createPath (outline);
            outline.applyTransform (juce::AffineTransform::translation (x, baseline));
            paintGlow (g, outline, colour.withAlpha (0.6f), glowRadius);
        }

        g.setColour (colour);
        // The solid text goes on top of the glow in full colour, clipped with an ellipsis if it is
        // too long.
        g.drawText (text, area.toFloat(), justification, true);
    }

    juce::Rectangle<int> getJewelArea (juce::Point<float> centre, float diameter)
    {
        juce::Path face;
        face.addEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
        // The union keeps the jewel body inside the returned area even when the glow area is
        // empty.
        return getGlowArea (face, jewelGlowRadius (diameter)).getUnion (face.getBounds().getSmallestIntegerContainer());
    }

    void drawJewel (juce::Graphics& g, juce::Point<float> centre, float lit, juce::Colour colour, float diameter,
                    const GlowPainter& paintGlow)
    {
        lit = juce::jlimit (0.0f, 1.0f, lit);
        const auto d = diameter;
        const juce::Rectangle<float> box (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d);
        // The 0.8-pixel rim is inset by 0.3 so it stays on the glass.
        const auto sizeInsideRim = juce::jmax (d - 0.6f, 0.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d44), box.getX() + 0.4f * d, box.getY() + 0.35f * d,
                                                 juce::Colour (0xff202226), box.getX() + d, box.getY() + d, true));
        g.fillEllipse (box);

        g.setColour (palette::black.withAlpha (0.6f));
        g.drawEllipse (box.getX() + 0.3f, box.getY() + 0.3f, sizeInsideRim, sizeInsideRim, 0.8f);

        // An unlit jewel is just the dark body and rim.
        if (lit <= 0.004f)
            return;

        juce::Path face;
        face.addEllipse (box);
        paintGlow (g, face, colour.withAlpha (0.85f * lit), jewelGlowRadius (d));

        // The layer fades the whole coloured face in with lit, instead of scaling each gradient
        // colour separately.
        g.beginTransparencyLayer (lit);
        g.setGradientFill (juce::ColourGradient (colour.interpolatedWith (palette::white, 0.55f),
                                                 box.getX() + 0.4f * d, box.getY() + 0.35f * d,
                                                 colour, centre.x, box.getBottom(), true));
        g.fillEllipse (box);
        g.endTransparencyLayer();
    }

    void drawLedMeter (juce::Graphics& g, juce::Rectangle<float> area, float level)
    {
        const auto x = area.getX();
        const auto y = area.getY();
        const auto w = area.getWidth();
        const auto h = area.getHeight();

        g.setColour (juce::Colour (0xff0a0b0d));
        g.fillRoundedRectangle (area, 4.0f);

        g.setColour (palette::black.withAlpha (0.6f));
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 4.0f, 1.0f);

        constexpr int segments = 12;
        // NaN and negative levels count as 0, and levels above 1 are capped at 1.
        const auto clampedLevel = level > 0.0f ? juce::jmin (level, 1.0f) : 0.0f;
        // Rounds up, so any positive level lights at least one segment: 0.05 gives 0.6, which
        // lights 1.
        const auto litCount = juce::jlimit (0, segments, (int) std::ceil (clampedLevel * (float) segments));

        const auto innerWidth = juce::jmax (w - 6.0f, 0.0f);
        const auto innerHeight = juce::jmax (h - 6.0f, 0.0f);
        const auto bottom = y + 3.0f + innerHeight;
        // Example: a height of 150 gives an inner height of 144, so each segment is (144 - 22) /
        // 12, about 10.17 pixels.
        const auto segmentHeight = (innerHeight - 22.0f) / (float) segments; // eleven 2-pixel gaps

        // Too short for a segment: the empty meter body is all there is to show.
        if (segmentHeight <= 0.0f)
            return;

        for (int i = 0; i < segments; ++i)
        {
            g.setColour (i < litCount ? ledSegmentColour (i) : juce::Colour (0xff1e2733));
            // Segments stack upward from the bottom. Segment i's top sits i + 1 segment heights
            // plus i gaps above the bottom.
            g.fillRoundedRectangle (x + 3.0f, bottom - (float) (i + 1) * segmentHeight - 2.0f * (float) i,
                                    innerWidth, segmentHeight, 1.0f);
        }
    }

    void drawScanlines (juce::Graphics& g, juce::Rectangle<float> area)
    {
        juce::Path outline;
        outline.addRoundedRectangle (area, 8.0f);

        const juce::Graphics::ScopedSaveState savedState (g);
        // Clipping to the 8-pixel rounded rectangle keeps the lines off the corners.
        g.reduceClipRegion (outline);
        g.setColour (palette::black.withAlpha (0.18f));

        // A one-pixel dark line every three pixels down the area.
        for (auto y = area.getY(); y < area.getBottom(); y += 3.0f)
            g.fillRect (juce::Rectangle<float> (area.getX(), y, area.getWidth(), 1.0f));
    }
}
