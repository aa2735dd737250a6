#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>

/** Pictures that stay the same from paint to paint, drawn once into images and
    then drawn from those: what the window's views keep between paints so that
    a repaint draws only what changed. The window owns one and hands it to its
    views. Each picture is found by a key that names everything it depends on
    (shape, size, colour); the least recently used ones are dropped once the
    images pass a byte budget. Message thread only. */
class PaintCache
{
public:
    using Render = std::function<void (juce::Graphics&)>;

    explicit PaintCache (size_t byteBudget = 32 * 1024 * 1024);

    /** Draws what render paints inside area (in g's coordinates). The first
        draw of a key renders it into an image on the window's pixel grid (at
        its scale, and at the same offset within a pixel), later draws only copy
        that image onto the window, whole, whatever the opacity of the graphics'
        current colour. Where the grid is not known (another renderer, a
        rotation), render draws directly. Where render lays translucent layers
        over each other, the picture may differ from drawing them directly by one
        step per channel, as blending in 8 bits rounds differently. */
    void drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render);

    /** As drawPicture, for a render that covers every pixel of area with opaque
        colour: the picture keeps no alpha and is copied rather than blended. */
    void drawOpaquePicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render);

    /** Draws shadow as juce::DropShadow::drawForImage draws it for an image that
        covers area and holds what renderShapes fills in opaque white (in g's
        coordinates). The blurred silhouette is kept per key and only takes the
        shadow's colour on each draw, so the picture is the same as drawing the
        shadow directly. */
    void drawShadow (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                     const juce::DropShadow& shadow, const Render& renderShapes);

    /** An image of this size and format kept under key for a caller that
        draws into it and knows itself when its content is out of date; counted
        in the budget like the pictures. made tells whether it is new (cleared):
        none was kept, or the kept one had another size or format. */
    juce::Image getImage (const juce::String& key, int width, int height, juce::Image::PixelFormat format, bool& made);

    /** An image of this size and format over memory kept under key, for a
        caller that fills it afresh and is done with it before asking again: no
        block is taken from the heap while the kept memory is large enough.
        Its pixels are whatever the last use left. The memory grows to the
        largest image asked for, counted in the budget like the pictures,
        until forgetScratch. */
    juce::Image getScratch (const juce::String& key, int width, int height, juce::Image::PixelFormat format);

    /** Drops the memory of every scratch image, as when the window changes
        size and its scratch images with it. */
    void forgetScratch();

    /** Draws as ui::drawGlow draws, its silhouette blurred in a scratch image
        kept here, so that no block is taken from the heap for it: where g
        draws pixel for pixel at its own scale. Elsewhere it is ui::drawGlow. */
    void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

    /** Drops what is kept under key. */
    void forget (const juce::String& key);

    /** How many pictures are kept, scratch images aside. */
    int size() const noexcept;

    /** The bytes of the pictures and scratch images kept. */
    size_t getBytes() const noexcept   { return bytes; }

private:
    void drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render,
                      juce::Image::PixelFormat format);
    juce::Image find (const juce::String& key, const std::function<juce::Image()>& make);

    /** What renderShapes fills in opaque white within area, on a clear scratch
        image of area's size, blurred as juce::DropShadow blurs: the image's
        alpha is the blurred silhouette. */
    juce::Image blurSilhouette (juce::Rectangle<int> area, int radius, const Render& renderShapes);
    void keepWithinBudget();

    struct Entry
    {
        juce::Image image;
        juce::uint64 lastUse = 0;
        bool scratch = false;
    };

    std::map<juce::String, Entry> entries;
    const size_t byteBudget;
    size_t bytes = 0;
    juce::uint64 uses = 0;
};
