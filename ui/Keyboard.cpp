/*
 * Lays a note range out as a piano keyboard and paints it with per-note lit levels. Layout spreads
 * the white keys evenly over the area inset by 4 px and centres each black key on the boundary
 * between its neighbouring whites. drawKeyboard paints in a fixed order: the case, the white keys,
 * a glow under the lit whites followed by those whites again, a shadow of every black key, the
 * black keys, then the glow and redraw for the lit blacks. Each glow or shadow is the blurred
 * silhouette of the chosen keys, rendered into an image over the layout's layer bounds. The
 * noteLevel callback is asked several times per note in one paint and needs to answer
 * consistently.
 */
#include "Keyboard.h"

#include "Palette.h"

namespace ui
{
    namespace keyboard
    {
        namespace
        {
            constexpr float keyCorner = 2.0f;

            juce::Path makeKeyPath (juce::Rectangle<float> key, float cornerRadius)
            {
                juce::Path outline;
                // Only the two bottom corners are rounded, so keys meet the case square at the
                // top.
                outline.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(),
                                             cornerRadius, cornerRadius, false, false, true, true);
                return outline;
            }

            juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, float x, float y1, float y2)
            {
                return { top, x, y1, bottom, x, y2, false };
            }

            void fillKey (juce::Graphics& g, const juce::Path& outline, juce::Rectangle<float> key, juce::Colour top, juce::Colour bottom)
            {
                g.setGradientFill (verticalGradient (top, bottom, key.getX(), key.getY(), key.getBottom()));
                g.fillPath (outline);
            }

            void drawTopHighlight (juce::Graphics& g, juce::Rectangle<float> key, juce::Colour colour, float thickness)
            {
                g.setColour (colour);
                g.drawLine (key.getX() + 1.0f, key.getY() + 0.8f, key.getRight() - 1.0f, key.getY() + 0.8f, thickness);
            }

            // A partly lit key: the light rises from the bottom to the key's level (at least 15 %).
            void drawLitRise (juce::Graphics& g, const juce::Path& outline, juce::Rectangle<float> key, float level,
                              juce::Colour litColour, bool withMiddleStop)
            {
                // The save state restores the clip after filling, so later drawing is not confined
                // to this key.
                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (outline);

                // The light reaches at least 15 % of the key: on a 100 px key ending at 200, level
                // 0.3 puts the top at 170 and level 0.05 puts it at 185.
                const auto top = key.getBottom() - juce::jmax (level, 0.15f) * key.getHeight();
                const auto height = juce::jmax (key.getBottom() - top, 0.0f);

                // Transparent at the top of the rise, full colour at the key's bottom.
                auto rise = verticalGradient (litColour.withAlpha (0.0f), litColour, key.getX(), top, top + height);
                if (withMiddleStop)
                    rise.addColour (0.4, litColour.withAlpha (0.85f));

                g.setGradientFill (rise);
                g.fillRect (juce::Rectangle<float> (key.getX(), top, key.getWidth(), height));
            }

            void drawWhiteKey (juce::Graphics& g, juce::Rectangle<float> key, float level, juce::Colour litColour)
            {
                const auto outline = makeKeyPath (key, keyCorner);

                // Levels from 0.999 up draw as a solid lit key and skip the rise and the bottom
                // shading.
                if (level >= 0.999f)
                {
                    fillKey (g, outline, key, litColour.brighter (0.1f), litColour.darker (0.08f));
                    drawTopHighlight (g, key, palette::white.withAlpha (0.7f), 1.2f);
                    return;
                }

                auto face = verticalGradient (juce::Colour (0xffcfd2dc), juce::Colour (0xff8b8f9e), key.getX(), key.getY(), key.getBottom());
                face.addColour (0.68, juce::Colour (0xffa9adbb));
                g.setGradientFill (face);
                g.fillPath (outline);

                // Zero or negative levels draw the plain face.
                if (level > 0.0f)
                    drawLitRise (g, outline, key, level, litColour, true);

                drawTopHighlight (g, key, palette::white.withAlpha (0.6f), 1.0f);

                // Shades the bottom 5 px, clipped to the outline so the rounded corners stay
                // clean.
                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (outline);
                g.setGradientFill (verticalGradient (juce::Colours::transparentBlack, palette::black.withAlpha (0.28f),
                                                     key.getX(), key.getBottom() - 5.0f, key.getBottom()));
                g.fillRect (juce::Rectangle<float> (key.getX(), key.getBottom() - 5.0f, key.getWidth(), 5.0f));
            }

            void drawBlackKey (juce::Graphics& g, juce::Rectangle<float> key, float level, juce::Colour litColour)
            {
                const auto outline = makeKeyPath (key, keyCorner);

                if (level >= 0.999f)
                {
                    fillKey (g, outline, key, litColour.brighter (0.15f), litColour.darker (0.05f));
                    drawTopHighlight (g, key, palette::white.withAlpha (0.6f), 1.0f);
                    return;
                }

                fillKey (g, outline, key, juce::Colour (0xff26282d), juce::Colour (0xff0c0d10));

                if (level > 0.0f)
                    drawLitRise (g, outline, key, level, litColour, false);

                drawTopHighlight (g, key, palette::white.withAlpha (0.14f), 1.0f);
            }
        }

        bool isBlackKey (int note)
        {
            // Adding 12 after the first % keeps negative notes in 0..11, e.g. −1 gives 11; classes
            // 1, 3, 6, 8 and 10 are the black ones, which matches pitch class 0 being C.
            const auto pitchClass = ((note % 12) + 12) % 12;
            return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
        }

        namespace
        {
            // The number of white notes below a note, counted from note 0 (negative below it).
            int whiteKeysBelow (int note)
            {
                // How many white pitch classes lie below each class, e.g. class 5 has 3 (0, 2, 4).
                static constexpr int whitesBelowInOctave[] { 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6 };
                const auto pitchClass = ((note % 12) + 12) % 12;
                // Exact division, so negatives floor: −1 has class 11 and octave −1, giving −7 + 6
                // = −1.
                const auto octave = (note - pitchClass) / 12;
                return 7 * octave + whitesBelowInOctave[pitchClass];
            }
        }

        // The layer bounds add 16 px on every side around the bed, leaving room for the radius-12
        // glow and the offset black-key shadow to spread.
        Layout::Layout (juce::Rectangle<float> area, int lowest, int highest)
            : lowestNote (lowest), highestNote (highest),
              bed (area.getX() + 4.0f, area.getY() + 4.0f, juce::jmax (area.getWidth() - 8.0f, 0.0f), juce::jmax (area.getHeight() - 8.0f, 0.0f)),
              layerBounds (bed.getSmallestIntegerContainer().expanded (16))
        {
            for (int note = lowestNote; note <= highestNote; ++note)
                if (! isBlackKey (note))
                    ++whiteCount;

            // An empty or inverted range gives no white keys and a width of 0, which hasKeys
            // reports as false.
            whiteWidth = whiteCount > 0 ? bed.getWidth() / (float) whiteCount : 0.0f;
        }

        bool Layout::hasKeys() const
        {
            return whiteCount > 0 && bed.getWidth() > 0.0f;
        }

        juce::Rectangle<float> Layout::getKeyBounds (int note) const
        {
            // Counts whites from the lowest note: with lowest 60 and note 61, 36 − 35 = 1, so the
            // black key centres one white width in.
            const auto whitesBelow = whiteKeysBelow (note) - whiteKeysBelow (lowestNote);

            if (! isBlackKey (note))
                return { bed.getX() + (float) whitesBelow * whiteWidth, bed.getY(), whiteWidth - 1.0f, bed.getHeight() };

            // Centred on the boundary between white keys whitesBelow - 1 and whitesBelow.
            const auto width = 0.62f * whiteWidth;
            // Black keys are 62 % of a white key's width and 58 % of the bed's height; a black
            // lowest note is centred on the bed's left edge.
            return { bed.getX() + (float) whitesBelow * whiteWidth - width / 2.0f, bed.getY(), width, 0.58f * bed.getHeight() };
        }

        void drawCase (juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

            g.setGradientFill (verticalGradient (juce::Colour (0xff0c0d10), juce::Colour (0xff16171b), x, y, y + h));
            g.fillRoundedRectangle (area, 8.0f);

            g.setColour (palette::black.withAlpha (0.6f));
            // A dark 2 px line along the top and a faint light line along the bottom give the case
            // a recessed edge.
            g.drawLine (x + 8.0f, y + 1.0f, x + w - 8.0f, y + 1.0f, 2.0f);

            g.setColour (palette::white.withAlpha (0.04f));
            g.drawLine (x + 8.0f, y + h - 1.0f, x + w - 8.0f, y + h - 1.0f, 1.0f);
        }

        void drawKey (juce::Graphics& g, const Layout& layout, int note, float level, juce::Colour litColour)
        {
            if (isBlackKey (note))
                drawBlackKey (g, layout.getKeyBounds (note), level, litColour);
            else
                drawWhiteKey (g, layout.getKeyBounds (note), level, litColour);
        }

        // Fills with whatever colour or gradient the graphics currently holds.
        void fillKeyOutlines (juce::Graphics& g, const Layout& layout, const std::function<bool (int)>& include)
        {
            for (int note = layout.getLowestNote(); note <= layout.getHighestNote(); ++note)
                if (include (note))
                    g.fillPath (makeKeyPath (layout.getKeyBounds (note), keyCorner));
        }

        juce::DropShadow litGlow (juce::Colour litColour)
        {
            // A radius-12 glow with no offset, at 85 % alpha of the lit colour.
            return { litColour.withAlpha (0.85f), 12, {} };
        }

        juce::DropShadow blackKeyShadow()
        {
            // A tight radius-3 shadow offset 2 px downward.
            return { palette::black.withAlpha (0.7f), 3, { 0, 2 } };
        }
    }

    namespace
    {
        // The outlines of the chosen keys in opaque white on a clear image over the
        // layer bounds, blurred into a shadow or glow under the caller's drawing.
        void drawKeyLayerShadow (juce::Graphics& g, const keyboard::Layout& layout, const juce::DropShadow& shadow,
                                 const std::function<bool (int)>& include)
        {
            const auto bounds = layout.getLayerBounds();
            // The image is cleared to transparent and allocated anew on each call.
            juce::Image layer (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::NativeImageType());

            {
                juce::Graphics layerGraphics (layer);
                // Moves layout coordinates into the image so that the layer bounds' origin lands
                // on pixel 0, 0.
                layerGraphics.addTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()));
                layerGraphics.setColour (palette::white);
                keyboard::fillKeyOutlines (layerGraphics, layout, include);
            }

            // The inner scope ends layerGraphics before the image is blurred; the translation maps
            // the image back onto the layout and is undone by the save state.
            const juce::Graphics::ScopedSaveState savedState (g);
            g.addTransform (juce::AffineTransform::translation ((float) bounds.getX(), (float) bounds.getY()));
            shadow.drawForImage (g, layer);
        }
    }

    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, int lowestNote, int highestNote,
                       const std::function<float (int)>& noteLevel, juce::Colour litColour)
    {
        using keyboard::isBlackKey;

        keyboard::drawCase (g, area);

        const keyboard::Layout layout (area, lowestNote, highestNote);

        if (! layout.hasKeys())
            return;

        // These flags let the glow and shadow passes, which each allocate an image, be skipped
        // when they would draw nothing.
        bool anyWhiteLit = false, hasBlackKey = false, anyBlackLit = false;

        for (int note = lowestNote; note <= highestNote; ++note)
        {
            if (isBlackKey (note))
            {
                hasBlackKey = true;
                // Once a lit black key is found, the short-circuit stops asking noteLevel for the
                // rest.
                anyBlackLit = anyBlackLit || noteLevel (note) > 0.0f;
            }
            else
            {
                keyboard::drawKey (g, layout, note, noteLevel (note), litColour);
                anyWhiteLit = anyWhiteLit || noteLevel (note) > 0.0f;
            }
        }

        const auto litKeys = [&] (bool black)
        {
            // Captures noteLevel by reference, so each predicate is only used within this call.
            return [&noteLevel, black] (int note) { return isBlackKey (note) == black && noteLevel (note) > 0.0f; };
        };

        const auto redrawLitKeys = [&] (bool black)
        {
            for (int note = lowestNote; note <= highestNote; ++note)
                if (isBlackKey (note) == black && noteLevel (note) > 0.0f)
                    keyboard::drawKey (g, layout, note, noteLevel (note), litColour);
        };

        // The glow is painted after every white key so it spills over unlit neighbours, then the
        // lit whites are painted again so their faces cover their own glow.
        if (anyWhiteLit)
        {
            drawKeyLayerShadow (g, layout, keyboard::litGlow (litColour), litKeys (false));
            redrawLitKeys (false);
        }

        // The shadow of every black key falls on the whites before the black keys themselves are
        // painted.
        if (hasBlackKey)
            drawKeyLayerShadow (g, layout, keyboard::blackKeyShadow(), [] (int note) { return isBlackKey (note); });

        for (int note = lowestNote; note <= highestNote; ++note)
            if (isBlackKey (note))
                keyboard::drawKey (g, layout, note, noteLevel (note), litColour);

        // Lit black keys get the same glow-then-redraw treatment last, so their glow lies over the
        // white keys and the other black keys.
        if (anyBlackLit)
        {
            drawKeyLayerShadow (g, layout, keyboard::litGlow (litColour), litKeys (true));
            redrawLitKeys (true);
        }
    }
}
