#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

/** Where a graphics context's drawing lands on the pixels it draws into. A kept
    picture made on the same pixel grid as the window, and put back one image
    pixel to one window pixel, looks exactly as if drawn there directly; one
    resampled onto the grid at another offset goes soft. */
namespace devicePixels
{
    /** The transform from g's coordinates to the pixels it draws into, when g
        draws through JUCE's software renderer (as the window does on Linux and
        Windows) with a transform that only scales and moves; nothing otherwise
        (another renderer, a rotation, a flip). */
    std::optional<juce::AffineTransform> getTransform (juce::Graphics& g);

    /** The whole pixels an area covers on the device, allowing for rounding
        errors of the transform's arithmetic. */
    juce::Rectangle<int> cover (juce::Rectangle<float> areaOnDevice);

    /** Where a picture of an area is made on the device: the pixels it covers,
        from an even pixel. JUCE rounds some positions half to even (a glyph's
        row, a gradient's start), so a picture drawn from an odd pixel could
        place them a pixel off. */
    juce::Rectangle<int> pictureArea (juce::Rectangle<float> areaOnDevice);

    /** The bytes between neighbouring pixels of an opaque picture that is
        copied onto g's pixels whole rows at a time: those of the RGB image g
        draws into pixel for pixel (4 in JUCE's window on Windows on a usual
        display), else 3. */
    int opaquePixelStride (juce::Graphics& g);

    /** Draws image with its top-left corner on device pixel topLeft, one image
        pixel to one device pixel, whole (at full opacity) within g's clip.
        transform is g's, as getTransform gives it. */
    void drawAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& image, juce::Point<int> topLeft);

    /** Fills colour through mask's alpha (a single-channel image's values, an
        ARGB image's alpha) with its top-left corner on device pixel topLeft,
        one mask pixel to one device pixel, within g's clip: the pixels
        juce::Graphics::drawImageAt draws there when it fills an image's alpha
        with a colour. transform is g's, as getTransform gives it. */
    void fillAlphaAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& mask,
                      juce::Point<int> topLeft, juce::Colour colour);

    /** Reduces g's clip to these device pixels, whatever g's scale: at 125 %
        a whole unit of g's coordinates is no whole number of pixels. For a g
        that draws through JUCE's software renderer (getTransform gives its
        transform); save g's state first to take it back. */
    void clipToPixels (juce::Graphics& g, juce::Rectangle<int> pixels);

    /** Calls draw for each band of area that g's clip touches, g clipped to
        the band: bands as many device rows tall as rowsPerBand of g's. JUCE
        fills a shape through a table of edges as tall as the clip: drawn a
        band at a time, a shape around a tall area takes no large block from
        the heap. A shape with many edges on a row (a line of text) wants
        narrower bands than a simple one. */
    void drawInBands (juce::Graphics& g, juce::Rectangle<int> area, int rowsPerBand, const std::function<void()>& draw);

    /** Whether a transform (as getTransform gives it) maps one unit to one
        device pixel and whole units onto whole pixels. */
    bool isOneToOne (const juce::AffineTransform& transform);

    /** The transform less the move by whole pixels that takes origin to its
        picture's corner: two contexts with the same remainder draw the same
        picture, moved. */
    juce::String remainderKey (const juce::AffineTransform& transform, juce::Point<float> origin);
}
