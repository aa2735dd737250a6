#include "MaskPixels.h"

namespace maskPixels
{
    namespace
    {
        // One pass of the three-value mean along a line of count values, step
        // bytes apart, in place; an end value takes its one neighbour, and the
        // sum is still divided by three. Repeated, it is the blur of
        // juce::DropShadow, whose glows it must match pixel for pixel.
        void smoothLine (juce::uint8* line, int count, int step)
        {
            juce::uint32 before = line[0];
            line[0] = (juce::uint8) ((line[0] + line[step] + 1) / 3);

            auto* value = line + step;

            for (int i = 1; i < count - 1; ++i, value += step)
            {
                const juce::uint32 here = *value;
                *value = (juce::uint8) ((before + here + value[step] + 1) / 3);
                before = here;
            }

            *value = (juce::uint8) ((before + *value + 1) / 3);
        }

        // In 256ths: how much of the pixel from p to p + 1 lies between start and end.
        int shareOfPixel (int p, float start, float end)
        {
            return juce::jlimit (0, 256, juce::roundToInt ((juce::jmin ((float) p + 1.0f, end) - juce::jmax ((float) p, start)) * 256.0f));
        }

        // Where a device pixel's centre lies in the mask, in 256ths of a mask
        // pixel from the centre of its first: JUCE's interpolator truncates.
        int positionInMask (float scale, float offset, int pixel)
        {
            return (int) ((scale * ((float) pixel + 0.5f) + offset) * 256.0f) - 128;
        }
    }

    void blur (const juce::Image::BitmapData& mask, int valueOffset, int radius)
    {
        const auto passes = 2 * radius;

        for (int y = 0; y < mask.height; ++y)
            for (int pass = 0; pass < passes; ++pass)
                smoothLine (mask.getLinePointer (y) + valueOffset, mask.width, mask.pixelStride);

        for (int x = 0; x < mask.width; ++x)
            for (int pass = 0; pass < passes; ++pass)
                smoothLine (mask.getPixelPointer (x, 0) + valueOffset, mask.height, mask.lineStride);
    }

    void scaleOnto (const juce::Image::BitmapData& mask, int valueOffset, const juce::AffineTransform& maskToDevice,
                    const juce::Image::BitmapData& target, juce::Point<int> targetOrigin)
    {
        const auto toMask = maskToDevice.inverted();
        const auto covered = juce::Rectangle<float> ((float) mask.width, (float) mask.height).transformedBy (maskToDevice);
        const auto lastColumn = mask.width - 1, lastRow = mask.height - 1;

        for (int row = 0; row < target.height; ++row)
        {
            const auto y = targetOrigin.y + row;
            const auto shareY = shareOfPixel (y, covered.getY(), covered.getBottom());
            auto* out = target.getLinePointer (row);

            const auto atY = positionInMask (toMask.mat11, toMask.mat12, y);
            const auto fy = atY & 255;
            const auto* above = mask.getLinePointer (juce::jlimit (0, lastRow, atY >> 8)) + valueOffset;
            const auto* below = mask.getLinePointer (juce::jlimit (0, lastRow, (atY >> 8) + 1)) + valueOffset;

            for (int column = 0; column < target.width; ++column, out += target.pixelStride)
            {
                const auto x = targetOrigin.x + column;
                const auto share = shareY * shareOfPixel (x, covered.getX(), covered.getRight());

                if (share == 0)
                {
                    *out = 0;
                    continue;
                }

                const auto atX = positionInMask (toMask.mat00, toMask.mat02, x);
                const auto fx = atX & 255;
                const auto left = juce::jlimit (0, lastColumn, atX >> 8) * mask.pixelStride;
                const auto right = juce::jlimit (0, lastColumn, (atX >> 8) + 1) * mask.pixelStride;

                const auto value = (juce::uint32) (32768 + (256 - fx) * (256 - fy) * above[left] + fx * (256 - fy) * above[right]
                                                   + (256 - fx) * fy * below[left] + fx * fy * below[right]) >> 16;

                // A pixel at the mask's edge is covered in part, as JUCE clips to the mask's bounds.
                const auto level = (juce::uint32) share >> 8;
                *out = (juce::uint8) (share >= 256 * 256 ? value : (level * (value + 1)) >> 8);
            }
        }
    }
}
