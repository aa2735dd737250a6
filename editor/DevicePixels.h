#pragma once

#include <juce_graphics/juce_graphics.h>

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

    /** Draws image with its top-left corner on device pixel topLeft, one image
        pixel to one device pixel, whole (at full opacity) within g's clip.
        transform is g's, as getTransform gives it. */
    void drawAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& image, juce::Point<int> topLeft);

    /** The transform less the move by whole pixels that takes origin to its
        picture's corner: two contexts with the same remainder draw the same
        picture, moved. */
    juce::String remainderKey (const juce::AffineTransform& transform, juce::Point<float> origin);

    /** Whether every whole-pixel edge of g's coordinates falls on a device pixel edge. */
    bool keepsWholePixels (const juce::AffineTransform& transform);
}
