#pragma once

#include "ui/Glow.h"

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
        coordinates). The blurred silhouette is kept per key, laid on the
        device's pixels at g's scale and offset within a pixel, and only takes
        the shadow's colour on each draw: one to one, the picture is the same
        as drawing the shadow directly; at another scale it may differ from
        JUCE's by a step where JUCE rounds its positions differently. */
    void drawShadow (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                     const juce::DropShadow& shadow, const Render& renderShapes);

    /** An image of this size and format, its pixels pixelStride bytes apart,
        kept under key for a caller that draws into it and knows itself when
        its content is out of date; counted in the budget like the pictures.
        made tells whether it is new (cleared): none was kept, or the kept one
        had another size or layout. */
    juce::Image getImage (const juce::String& key, int width, int height, juce::Image::PixelFormat format,
                          int pixelStride, bool& made);

    /** An image of this size and format over memory kept under key, for a
        caller that fills it afresh and is done with it before asking again: no
        block is taken from the heap while the kept memory is large enough.
        Its pixels are whatever the last use left. The memory grows to the
        largest image asked for, counted in the budget like the pictures,
        until forgetScratch. */
    juce::Image getScratch (const juce::String& key, int width, int height, juce::Image::PixelFormat format);

    /** As getScratch, its pixels pixelStride bytes apart (RGB pixels 4 bytes
        apart lie as the window's do on Windows). */
    juce::Image getScratch (const juce::String& key, int width, int height, juce::Image::PixelFormat format, int pixelStride);

    /** Drops the memory of every scratch image, as when the window changes
        size and its scratch images with it. */
    void forgetScratch();

    /** Draws as ui::drawGlow draws, its silhouette blurred (and at another
        scale than one, laid on the device's pixels) in scratch images kept
        here, so that no block is taken from the heap for it. Where g does not
        draw through JUCE's software renderer it is ui::drawGlow. */
    void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

    /** Changes the budget, dropping the least recently used images that no
        longer fit. */
    void setByteBudget (size_t budget);

    size_t getByteBudget() const noexcept   { return byteBudget; }

    /** Drops what is kept under key. */
    void forget (const juce::String& key);

    /** How many pictures are kept, scratch images aside. */
    int size() const noexcept;

    /** The bytes of the pictures and scratch images kept. */
    size_t getBytes() const noexcept   { return bytes; }

    /** The most bytes kept at any one time so far. */
    size_t getPeakBytes() const noexcept   { return peakBytes; }

    /** How many pictures and masks it has made so far (drawn anew, as
        opposed to copied from one kept), scratch images aside. */
    int getPicturesMade() const noexcept   { return picturesMade; }

private:
    void drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render,
                      juce::Image::PixelFormat format);
    juce::Image find (const juce::String& key, const std::function<juce::Image()>& make);

    /** The alpha of a blurred silhouette as a kept single-channel mask: as it
        is, or laid on the device pixels that pixels covers through
        maskToDevice (then not one to one). */
    static juce::Image keptMask (const juce::Image& silhouette, const juce::AffineTransform& maskToDevice,
                                 juce::Rectangle<int> pixels);

    /** What renderShapes fills in opaque white within area, on the clear
        scratch image of area's size under scratchKey, blurred as
        juce::DropShadow blurs: the image's alpha is the blurred silhouette. */
    juce::Image blurSilhouette (const juce::String& scratchKey, juce::Rectangle<int> area, int radius,
                                const Render& renderShapes);

    /** The path's silhouette blurred for drawGlow, in a scratch image of its own. */
    juce::Image blurGlow (const juce::Path& path, juce::Rectangle<int> area, int radius);
    void keep (const juce::String& key, const juce::Image& image, bool scratch);
    void dropLeastRecentlyUsed (size_t keptBytes);

    struct Entry
    {
        juce::Image image;
        juce::uint64 lastUse = 0;
        bool scratch = false;
        juce::uint64 kept = 0;      // when it was kept: new memory has a new one
    };

    // The glow whose blurred silhouette the glow's scratch memory holds.
    struct BlurredGlow
    {
        juce::Path path;
        juce::Rectangle<int> area;
        int radius = 0;
        juce::uint64 memory = 0;
    };

    BlurredGlow lastGlow;

    std::map<juce::String, Entry> entries;
    size_t byteBudget;
    size_t bytes = 0, peakBytes = 0;
    juce::uint64 uses = 0;
    int picturesMade = 0;
};

/** Glows drawn through a cache's drawGlow, or by ui::drawGlow without a cache. */
ui::GlowPainter glowsThrough (PaintCache* cache);
