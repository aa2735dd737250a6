#pragma once

#include <juce_graphics/juce_graphics.h>

/** Arithmetic on the one-byte values of a mask (a single-channel image, or an
    ARGB image's alpha), the way JUCE's renderer does it, so that a glow made
    here looks as JUCE draws it. */
namespace maskPixels
{
    /** Blurs the values in place as juce::DropShadow blurs a shadow of this
        radius: 2 × radius passes of a three-value mean along every row, then
        as many down every column. */
    void blur (const juce::Image::BitmapData& mask, int valueOffset, int radius);

    /** Lays mask's values onto the device pixels of target (a single-channel
        image whose top-left pixel is device pixel targetOrigin) as JUCE's
        renderer lays them when it fills a colour through the mask drawn with
        maskToDevice, a transform that only scales and moves: each pixel's
        value is the mean of the four nearest values weighted by distance, the
        mask's edge values carried on beyond it, and a pixel the mask covers in
        part takes that share of it. JUCE rounds its positions along a row a
        little differently, so a value may differ from JUCE's by a step. */
    void scaleOnto (const juce::Image::BitmapData& mask, int valueOffset, const juce::AffineTransform& maskToDevice,
                    const juce::Image::BitmapData& target, juce::Point<int> targetOrigin);
}
