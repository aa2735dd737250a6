#include "Keyboard.h"

#include "Palette.h"

namespace ui
{
    namespace
    {
        using NoteLevel = std::function<float (int)>;
        using Shapes = std::function<void (juce::Graphics&)>;

        constexpr float keyCorner = 2.0f;

        bool isBlackKey (int note)
        {
            const auto pitchClass = ((note % 12) + 12) % 12;
            return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
        }

        juce::Path makeKeyPath (juce::Rectangle<float> key, float cornerRadius)
        {
            juce::Path outline;
            outline.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(),
                                         cornerRadius, cornerRadius, false, false, true, true);
            return outline;
        }

        juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, float x, float y1, float y2)
        {
            return { top, x, y1, bottom, x, y2, false };
        }

        // One paint of the strip: the key geometry of the call and the steps that draw it.
        class KeyboardPainter
        {
        public:
            KeyboardPainter (juce::Graphics& graphics, juce::Rectangle<float> area, int lowest, int highest,
                             const NoteLevel& level, juce::Colour lit)
                : g (graphics), lowestNote (lowest), highestNote (highest), noteLevel (level), litColour (lit),
                  bed (area.getX() + 4.0f, area.getY() + 4.0f, juce::jmax (area.getWidth() - 8.0f, 0.0f), juce::jmax (area.getHeight() - 8.0f, 0.0f)),
                  layerBounds (bed.getSmallestIntegerContainer().expanded (16))
            {
                for (int note = lowestNote; note <= highestNote; ++note)
                    if (! isBlackKey (note))
                        ++whiteCount;

                whiteWidth = whiteCount > 0 ? bed.getWidth() / (float) whiteCount : 0.0f;
            }

            bool hasKeys() const   { return whiteCount > 0 && bed.getWidth() > 0.0f; }

            void drawKeys()
            {
                bool anyWhiteLit = false, hasBlackKey = false, anyBlackLit = false;

                for (int note = lowestNote, whiteIndex = 0; note <= highestNote; ++note)
                {
                    if (isBlackKey (note))
                    {
                        hasBlackKey = true;
                        anyBlackLit = anyBlackLit || noteLevel (note) > 0.0f;
                    }
                    else
                    {
                        drawWhiteKey (whiteKeyBounds (whiteIndex++), noteLevel (note));
                        anyWhiteLit = anyWhiteLit || noteLevel (note) > 0.0f;
                    }
                }

                if (anyWhiteLit)
                {
                    drawKeyLayerGlow (renderKeyLayer (litWhiteKeyShapes()));
                    redrawLitKeys (false);
                }

                if (hasBlackKey)
                    drawLayerShadow (renderKeyLayer (blackKeyShapes()), juce::DropShadow (palette::black.withAlpha (0.7f), 3, { 0, 2 }));

                forEachKey (true, [this] (juce::Rectangle<float> key, int note) { drawBlackKey (key, noteLevel (note)); });

                if (anyBlackLit)
                {
                    drawKeyLayerGlow (renderKeyLayer (litBlackKeyShapes()));
                    redrawLitKeys (true);
                }
            }

        private:
            juce::Graphics& g;
            const int lowestNote, highestNote;
            const NoteLevel& noteLevel;
            const juce::Colour litColour;
            const juce::Rectangle<float> bed;
            const juce::Rectangle<int> layerBounds;
            int whiteCount = 0;
            float whiteWidth = 0.0f;

            juce::Rectangle<float> whiteKeyBounds (int whiteIndex) const
            {
                return { bed.getX() + (float) whiteIndex * whiteWidth, bed.getY(), whiteWidth - 1.0f, bed.getHeight() };
            }

            // Centred on the boundary between white keys whitesBelow - 1 and whitesBelow.
            juce::Rectangle<float> blackKeyBounds (int whitesBelow) const
            {
                const auto width = 0.62f * whiteWidth;
                return { bed.getX() + (float) whitesBelow * whiteWidth - width / 2.0f, bed.getY(), width, 0.58f * bed.getHeight() };
            }

            // Calls fn with the rectangle and note of every black key, or of every white key.
            template <typename Fn>
            void forEachKey (bool black, Fn&& fn) const
            {
                for (int note = lowestNote, whiteIndex = 0; note <= highestNote; ++note)
                {
                    if (isBlackKey (note))
                    {
                        if (black)
                            fn (blackKeyBounds (whiteIndex), note);
                    }
                    else
                    {
                        if (! black)
                            fn (whiteKeyBounds (whiteIndex), note);

                        ++whiteIndex;
                    }
                }
            }

            void fillKey (const juce::Path& outline, juce::Rectangle<float> key, juce::Colour top, juce::Colour bottom)
            {
                g.setGradientFill (verticalGradient (top, bottom, key.getX(), key.getY(), key.getBottom()));
                g.fillPath (outline);
            }

            void drawTopHighlight (juce::Rectangle<float> key, juce::Colour colour, float thickness)
            {
                g.setColour (colour);
                g.drawLine (key.getX() + 1.0f, key.getY() + 0.8f, key.getRight() - 1.0f, key.getY() + 0.8f, thickness);
            }

            // A partly lit key: the light rises from the bottom to the key's level (at least 15 %).
            void drawLitRise (const juce::Path& outline, juce::Rectangle<float> key, float level, bool withMiddleStop)
            {
                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (outline);

                const auto top = key.getBottom() - juce::jmax (level, 0.15f) * key.getHeight();
                const auto height = juce::jmax (key.getBottom() - top, 0.0f);

                auto rise = verticalGradient (litColour.withAlpha (0.0f), litColour, key.getX(), top, top + height);
                if (withMiddleStop)
                    rise.addColour (0.4, litColour.withAlpha (0.85f));

                g.setGradientFill (rise);
                g.fillRect (juce::Rectangle<float> (key.getX(), top, key.getWidth(), height));
            }

            void drawWhiteKey (juce::Rectangle<float> key, float level)
            {
                const auto outline = makeKeyPath (key, keyCorner);

                if (level >= 0.999f)
                {
                    fillKey (outline, key, litColour.brighter (0.1f), litColour.darker (0.08f));
                    drawTopHighlight (key, palette::white.withAlpha (0.7f), 1.2f);
                    return;
                }

                auto face = verticalGradient (juce::Colour (0xffcfd2dc), juce::Colour (0xff8b8f9e), key.getX(), key.getY(), key.getBottom());
                face.addColour (0.68, juce::Colour (0xffa9adbb));
                g.setGradientFill (face);
                g.fillPath (outline);

                if (level > 0.0f)
                    drawLitRise (outline, key, level, true);

                drawTopHighlight (key, palette::white.withAlpha (0.6f), 1.0f);

                const juce::Graphics::ScopedSaveState savedState (g);
                g.reduceClipRegion (outline);
                g.setGradientFill (verticalGradient (juce::Colours::transparentBlack, palette::black.withAlpha (0.28f),
                                                     key.getX(), key.getBottom() - 5.0f, key.getBottom()));
                g.fillRect (juce::Rectangle<float> (key.getX(), key.getBottom() - 5.0f, key.getWidth(), 5.0f));
            }

            void drawBlackKey (juce::Rectangle<float> key, float level)
            {
                const auto outline = makeKeyPath (key, keyCorner);

                if (level >= 0.999f)
                {
                    fillKey (outline, key, litColour.brighter (0.15f), litColour.darker (0.05f));
                    drawTopHighlight (key, palette::white.withAlpha (0.6f), 1.0f);
                    return;
                }

                fillKey (outline, key, juce::Colour (0xff26282d), juce::Colour (0xff0c0d10));

                if (level > 0.0f)
                    drawLitRise (outline, key, level, false);

                drawTopHighlight (key, palette::white.withAlpha (0.14f), 1.0f);
            }

            void redrawLitKeys (bool black)
            {
                forEachKey (black, [this, black] (juce::Rectangle<float> key, int note)
                {
                    const auto level = noteLevel (note);

                    if (level <= 0.0f)
                        return;

                    if (black)
                        drawBlackKey (key, level);
                    else
                        drawWhiteKey (key, level);
                });
            }

            Shapes keyShapes (bool black, bool litOnly) const
            {
                return [this, black, litOnly] (juce::Graphics& layer)
                {
                    forEachKey (black, [&] (juce::Rectangle<float> key, int note)
                    {
                        if (! litOnly || noteLevel (note) > 0.0f)
                            layer.fillPath (makeKeyPath (key, keyCorner));
                    });
                };
            }

            Shapes litWhiteKeyShapes() const   { return keyShapes (false, true); }
            Shapes blackKeyShapes() const      { return keyShapes (true, false); }
            Shapes litBlackKeyShapes() const   { return keyShapes (true, true); }

            // The shapes in opaque white on a clear image covering the key bed and a
            // 16-pixel margin, in the caller's coordinates.
            juce::Image renderKeyLayer (const Shapes& shapes) const
            {
                juce::Image layer (juce::Image::ARGB, layerBounds.getWidth(), layerBounds.getHeight(), true, juce::NativeImageType());
                juce::Graphics layerGraphics (layer);
                layerGraphics.addTransform (juce::AffineTransform::translation ((float) -layerBounds.getX(), (float) -layerBounds.getY()));
                layerGraphics.setColour (palette::white);
                shapes (layerGraphics);
                return layer;
            }

            void drawLayerShadow (const juce::Image& layer, const juce::DropShadow& shadow)
            {
                const juce::Graphics::ScopedSaveState savedState (g);
                g.addTransform (juce::AffineTransform::translation ((float) layerBounds.getX(), (float) layerBounds.getY()));
                shadow.drawForImage (g, layer);
            }

            void drawKeyLayerGlow (const juce::Image& layer)
            {
                drawLayerShadow (layer, juce::DropShadow (litColour.withAlpha (0.85f), 12, {}));
            }
        };

        void drawCase (juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

            g.setGradientFill (verticalGradient (juce::Colour (0xff0c0d10), juce::Colour (0xff16171b), x, y, y + h));
            g.fillRoundedRectangle (area, 8.0f);

            g.setColour (palette::black.withAlpha (0.6f));
            g.drawLine (x + 8.0f, y + 1.0f, x + w - 8.0f, y + 1.0f, 2.0f);

            g.setColour (palette::white.withAlpha (0.04f));
            g.drawLine (x + 8.0f, y + h - 1.0f, x + w - 8.0f, y + h - 1.0f, 1.0f);
        }
    }

    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, int lowestNote, int highestNote,
                       const std::function<float (int)>& noteLevel, juce::Colour litColour)
    {
        drawCase (g, area);

        KeyboardPainter painter (g, area, lowestNote, highestNote, noteLevel, litColour);

        if (painter.hasKeys())
            painter.drawKeys();
    }
}
