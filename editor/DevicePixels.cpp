#include "DevicePixels.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace devicePixels
{
    namespace
    {
        // JUCE's software renderer keeps its transform to itself: a class
        // derived from it may name the member, and the pointer to that member
        // reads it from any renderer.
        struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
        {
            static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
            {
                const auto stack = &SoftwareRendererState::stack;
                return (renderer.*stack)->transform.getTransform();
            }

            using Regions = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>;

            // The clip in device pixels while it is a list of rectangles.
            static const juce::RectangleList<int>* clipRectanglesOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
            {
                const auto stack = &SoftwareRendererState::stack;
                const auto* list = dynamic_cast<const Regions::RectangleListRegion*> ((renderer.*stack)->clip.get());
                return list != nullptr ? &list->clip : nullptr;
            }

            // The renderer's state now: its clip is in device pixels.
            static juce::RenderingHelpers::SoftwareRendererSavedState& stateOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
            {
                const auto stack = &SoftwareRendererState::stack;
                return *(renderer.*stack);
            }

            // The image the renderer draws into (a transparency layer's while one is open).
            static const juce::Image& targetOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
            {
                const auto stack = &SoftwareRendererState::stack;
                return (renderer.*stack)->image;
            }
        };

        // Where g draws pixel for pixel: the image a software renderer draws
        // into, while its clip is a list of whole-pixel rectangles.
        struct DirectTarget
        {
            juce::Image image;
            const juce::RectangleList<int>& clip;
        };

        std::optional<DirectTarget> getDirectTarget (juce::Graphics& g)
        {
            auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

            if (renderer == nullptr)
                return {};

            const auto* clip = SoftwareRendererState::clipRectanglesOf (*renderer);

            if (clip == nullptr)
                return {};

            return DirectTarget { SoftwareRendererState::targetOf (*renderer), *clip };
        }

        /** A pixel type with the bytes between neighbouring pixels of an image
            laid out that way: JUCE's window on Windows keeps RGB pixels 4
            bytes apart on every display of more than 24 bits per pixel. */
        template <typename PixelType, int stride>
        struct Layout
        {
            using Pixel = PixelType;

            static Pixel& at (juce::uint8* row, int x)              { return *reinterpret_cast<Pixel*> (row + x * stride); }
            static const Pixel& at (const juce::uint8* row, int x)  { return *reinterpret_cast<const Pixel*> (row + x * stride); }
        };

        using PackedRGB = Layout<juce::PixelRGB, 3>;
        using PaddedRGB = Layout<juce::PixelRGB, 4>;
        using ARGB = Layout<juce::PixelARGB, 4>;

        /** Calls write with the layout of pixels, true; false where they are
            laid out in a way not written by hand here. */
        template <typename Write>
        bool withLayout (const juce::Image::BitmapData& pixels, Write&& write)
        {
            if (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3)
                write (PackedRGB {});
            else if (pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 4)
                write (PaddedRGB {});
            else if (pixels.pixelFormat == juce::Image::ARGB && pixels.pixelStride == 4)
                write (ARGB {});
            else
                return false;

            return true;
        }

        bool isWrittenByHand (const juce::Image::BitmapData& pixels)
        {
            return withLayout (pixels, [] (auto) {});
        }

        // Source pixels put over the target's row for row, as JUCE's renderer
        // draws an image at full opacity: blended, or (an opaque source) set.
        template <typename Target, typename Source>
        void blendRows (const juce::Image::BitmapData& target, const juce::Image::BitmapData& source,
                        juce::Rectangle<int> area, juce::Point<int> sourceOffset)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                auto* to = target.getPixelPointer (area.getX(), y);
                const auto* from = source.getPixelPointer (area.getX() - sourceOffset.x, y - sourceOffset.y);

                for (int x = 0; x < area.getWidth(); ++x)
                {
                    if constexpr (std::is_same_v<typename Source::Pixel, juce::PixelRGB>)
                        Target::at (to, x).set (Source::at (from, x));
                    else
                        Target::at (to, x).blend (Source::at (from, x));
                }
            }
        }

        void copyRows (const juce::Image::BitmapData& target, const juce::Image::BitmapData& source,
                       juce::Rectangle<int> area, juce::Point<int> sourceOffset)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
                std::memcpy (target.getPixelPointer (area.getX(), y),
                             source.getPixelPointer (area.getX() - sourceOffset.x, y - sourceOffset.y),
                             (size_t) (area.getWidth() * target.pixelStride));
        }

        // An opaque picture's pixels replace the target's, copied whole where
        // both lay them out alike; any other's blend over them.
        void blit (const juce::Image::BitmapData& target, const juce::Image::BitmapData& source,
                   juce::Rectangle<int> area, juce::Point<int> sourceOffset)
        {
            if (source.pixelFormat == juce::Image::RGB && target.pixelFormat == juce::Image::RGB
                && source.pixelStride == target.pixelStride)
            {
                copyRows (target, source, area, sourceOffset);
                return;
            }

            withLayout (target, [&] (auto targetLayout)
            {
                withLayout (source, [&] (auto sourceLayout)
                {
                    blendRows<decltype (targetLayout), decltype (sourceLayout)> (target, source, area, sourceOffset);
                });
            });
        }

        // Rows of a part of the clip, from row y down to the returned end,
        // that alike do or do not go on from a rectangle of the clip touching
        // the part's left edge: JUCE joins touching rectangles of a clip into
        // one span of a row. The rectangles of a clip do not overlap.
        int endOfRowsAlike (const juce::RectangleList<int>& clip, juce::Rectangle<int> part, int y, bool& joined)
        {
            auto end = part.getBottom();
            joined = false;

            for (const auto& other : clip)
            {
                if (other.getRight() != part.getX())
                    continue;

                if (other.getY() <= y && y < other.getBottom())
                {
                    joined = true;
                    end = juce::jmin (end, other.getBottom());
                }
                else if (other.getY() > y)
                {
                    end = juce::jmin (end, other.getY());
                }
            }

            return end;
        }

        /** The colour scaled by each mask value, as JUCE's renderer scales it
            along a span of equal values: its first pixel by the value (the
            whole colour at 255), the rest by one more than the value (JUCE's
            own rounding, kept so the pixels stay the same). */
        struct SpanColours
        {
            explicit SpanColours (juce::PixelARGB colour)
            {
                for (int level = 0; level < 256; ++level)
                {
                    // multiplyAlpha scales by one more than it is given.
                    first[level] = colour;
                    first[level].multiplyAlpha (level - 1);
                    rest[level] = colour;
                    rest[level].multiplyAlpha (level);
                }

                first[255] = colour;
            }

            juce::PixelARGB first[256], rest[256];
        };

        // A colour filled through a mask's values the way JUCE's renderer fills
        // it through the edge table it makes of them. A zero value's colour is
        // clear, and an opaque colour blended is the colour set.
        template <typename Target>
        void fillSpans (const juce::Image::BitmapData& target, const juce::Image::BitmapData& mask, int valueOffset,
                        juce::Rectangle<int> part, juce::Point<int> maskOffset, bool joinedOnLeft, const SpanColours& colours)
        {
            for (int y = part.getY(); y < part.getBottom(); ++y)
            {
                auto* to = target.getPixelPointer (part.getX(), y);
                const auto* value = mask.getPixelPointer (part.getX() - maskOffset.x, y - maskOffset.y) + valueOffset;
                int previous = joinedOnLeft ? value[-mask.pixelStride] : 0;

                for (int x = 0; x < part.getWidth(); ++x, value += mask.pixelStride)
                {
                    const int level = *value;
                    Target::at (to, x).blend (level != previous ? colours.first[level] : colours.rest[level]);
                    previous = level;
                }
            }
        }

        // Filled straight into the pixels: JUCE would make edge tables of the
        // mask's values, large blocks from the heap for a large mask.
        template <typename Target>
        void fillSpansWithin (const DirectTarget& direct, const juce::Image::BitmapData& target, const juce::Image& mask,
                              juce::Point<int> topLeft, juce::Colour colour)
        {
            const juce::Image::BitmapData values (mask, juce::Image::BitmapData::readOnly);
            const auto valueOffset = mask.getFormat() == juce::Image::ARGB ? (int) juce::PixelARGB::indexA : 0;
            const auto area = (mask.getBounds() + topLeft).getIntersection (direct.image.getBounds());
            const SpanColours colours (colour.getPixelARGB());

            for (const auto& rectangle : direct.clip)
            {
                const auto part = rectangle.getIntersection (area);

                if (part.isEmpty())
                    continue;

                // A row of a part whose left edge meets another part goes on from
                // that part's last value; at the mask's own left edge none does.
                if (part.getX() == area.getX())
                {
                    fillSpans<Target> (target, values, valueOffset, part, topLeft, false, colours);
                    continue;
                }

                for (int y = part.getY(); y < part.getBottom();)
                {
                    bool joined = false;
                    const auto end = endOfRowsAlike (direct.clip, part, y, joined);
                    fillSpans<Target> (target, values, valueOffset, part.withTop (y).withBottom (end), topLeft, joined, colours);
                    y = end;
                }
            }
        }

        // A software renderer keeps its clip in device pixels.
        template <typename Change>
        void changeClip (juce::Graphics& g, Change&& change)
        {
            auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
            jassert (renderer != nullptr);

            if (renderer == nullptr)
                return;

            // juce::Graphics saves a state it was asked to save only when it
            // first changes it: a move by nothing makes it save it now.
            g.setOrigin (juce::Point<int>());

            auto& state = SoftwareRendererState::stateOf (*renderer);

            if (state.clip != nullptr)
            {
                state.cloneClipIfMultiplyReferenced();
                state.clip = change (state.clip);
            }
        }

        // Float arithmetic leaves positions this close to a pixel edge that are
        // meant to lie on it.
        constexpr float edgeTolerance = 1.0f / 128.0f;

        // JUCE copies an image pixel for pixel when its whole transform moves it
        // by less than an eighth of a pixel past a whole one (and resamples it
        // otherwise): a sixteenth keeps the inverse's rounding errors on that side.
        constexpr float blitNudge = 1.0f / 16.0f;

        bool isWhole (float value)
        {
            return std::abs (value - std::round (value)) < edgeTolerance;
        }

        // Whether every whole-pixel edge of g's coordinates falls on a device pixel edge.
        bool keepsWholePixels (const juce::AffineTransform& transform)
        {
            return isWhole (transform.mat00) && isWhole (transform.mat11)
                   && isWhole (transform.mat02) && isWhole (transform.mat12);
        }
    }

    std::optional<juce::AffineTransform> getTransform (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

        if (renderer == nullptr)
            return {};

        const auto transform = SoftwareRendererState::transformOf (*renderer);

        if (transform.mat01 != 0.0f || transform.mat10 != 0.0f || transform.mat00 <= 0.0f || transform.mat11 <= 0.0f)
            return {};

        return transform;
    }

    juce::Rectangle<int> cover (juce::Rectangle<float> area)
    {
        return juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (area.getX() + edgeTolerance),
                                                         (int) std::floor (area.getY() + edgeTolerance),
                                                         (int) std::ceil (area.getRight() - edgeTolerance),
                                                         (int) std::ceil (area.getBottom() - edgeTolerance));
    }

    juce::Rectangle<int> pictureArea (juce::Rectangle<float> area)
    {
        const auto pixels = cover (area);
        const auto evenBelow = [] (int value) { return value - (value & 1); };
        return pixels.withLeft (evenBelow (pixels.getX())).withTop (evenBelow (pixels.getY()));
    }

    int opaquePixelStride (juce::Graphics& g)
    {
        if (const auto direct = getDirectTarget (g); direct.has_value() && direct->image.getFormat() == juce::Image::RGB)
        {
            const juce::Image::BitmapData target (direct->image, juce::Image::BitmapData::readOnly);

            if (isWrittenByHand (target))
                return target.pixelStride;
        }

        return 3;
    }

    void drawAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& image, juce::Point<int> topLeft)
    {
        const auto area = image.getBounds() + topLeft;

        // Copied straight into the pixels where that can be done: JUCE would
        // build an edge table as tall as each part it draws, a large block from
        // the heap on every paint of a large window.
        if (const auto direct = getDirectTarget (g))
        {
            const juce::Image::BitmapData target (direct->image, juce::Image::BitmapData::readWrite);
            const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);

            if (isWrittenByHand (target) && isWrittenByHand (source))
            {
                const auto reachable = area.getIntersection (direct->image.getBounds());

                for (const auto& rectangle : direct->clip)
                {
                    const auto part = rectangle.getIntersection (reachable);

                    if (! part.isEmpty())
                        blit (target, source, part, topLeft);
                }

                return;
            }
        }

        // Elsewhere (a clip that is no list of rectangles) JUCE draws it, one
        // image pixel still landing on one device pixel.
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOpacity (1.0f);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) topLeft.x + blitNudge, (float) topLeft.y + blitNudge)
                                           .followedBy (transform.inverted()));
    }

    void fillAlphaAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& mask,
                      juce::Point<int> topLeft, juce::Colour colour)
    {
        const auto maskFormat = mask.getFormat();

        if (const auto direct = getDirectTarget (g); direct.has_value()
            && (maskFormat == juce::Image::SingleChannel || maskFormat == juce::Image::ARGB))
        {
            const juce::Image::BitmapData target (direct->image, juce::Image::BitmapData::readWrite);

            if (withLayout (target, [&] (auto layout) { fillSpansWithin<decltype (layout)> (*direct, target, mask, topLeft, colour); }))
                return;
        }

        const juce::Graphics::ScopedSaveState savedState (g);
        g.setColour (colour);
        g.drawImageTransformed (mask, juce::AffineTransform::translation ((float) topLeft.x + blitNudge, (float) topLeft.y + blitNudge)
                                          .followedBy (transform.inverted()), true);
    }

    void clipToPixels (juce::Graphics& g, juce::Rectangle<int> pixels)
    {
        changeClip (g, [pixels] (auto& clip) { return clip->clipToRectangle (pixels); });
    }

    void drawInBands (juce::Graphics& g, juce::Rectangle<int> area, int rowsPerBand, const std::function<void()>& draw)
    {
        const auto device = getTransform (g);

        // Only JUCE's software renderer fills through such tables.
        if (! device.has_value())
        {
            draw();
            return;
        }

        // Bands of the device's rows: bands of g's rows land on them rounded,
        // at 125 % with a row in two bands or in none.
        const auto onDevice = [&device] (juce::Rectangle<int> r) { return cover (r.toFloat().transformedBy (*device)); };
        const auto shown = onDevice (area).getIntersection (onDevice (g.getClipBounds()));
        const auto rows = juce::jmax (1, juce::roundToInt ((float) rowsPerBand * device->mat11));

        for (int y = shown.getY(); y < shown.getBottom(); y += rows)
        {
            const juce::Graphics::ScopedSaveState savedState (g);
            clipToPixels (g, shown.withTop (y).withHeight (juce::jmin (rows, shown.getBottom() - y)));
            draw();
        }
    }

    bool isOneToOne (const juce::AffineTransform& transform)
    {
        return keepsWholePixels (transform) && std::abs (transform.mat00 - 1.0f) < edgeTolerance
               && std::abs (transform.mat11 - 1.0f) < edgeTolerance;
    }

    juce::String remainderKey (const juce::AffineTransform& transform, juce::Point<float> origin)
    {
        const auto onDevice = origin.transformedBy (transform);
        const auto pixel = pictureArea ({ onDevice.x, onDevice.y, 0.0f, 0.0f }).getPosition().toFloat();

        // In 1/256 of a pixel, the precision of JUCE's edge tables.
        const auto steps = [] (float value) { return juce::String (juce::roundToInt (value * 256.0f)); };

        return steps (transform.mat00) + "x" + steps (transform.mat11) + "+" + steps (onDevice.x - pixel.x)
               + "," + steps (onDevice.y - pixel.y);
    }
}
