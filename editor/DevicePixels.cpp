#include "DevicePixels.h"

#include <cmath>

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
        };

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

    void drawAt (juce::Graphics& g, const juce::AffineTransform& transform, const juce::Image& image, juce::Point<int> topLeft)
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOpacity (1.0f);

        const auto toUser = transform.inverted();
        const auto place = [&] (const juce::Image& part, juce::Point<int> at)
        {
            g.drawImageTransformed (part, juce::AffineTransform::translation ((float) at.x + blitNudge, (float) at.y + blitNudge)
                                              .followedBy (toUser));
        };

        // JUCE cuts a drawn image down to the clip row by row, over all of the
        // image that lies on the device: for a large picture shown through a
        // small or scattered clip (a window repainting a few strips) that costs
        // far more than the copy. Drawn a rectangle of the clip at a time, each
        // part is already within the clip. The rectangles do not overlap, so
        // every pixel is drawn once, as before.
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        const auto* rectangles = renderer != nullptr ? SoftwareRendererState::clipRectanglesOf (*renderer) : nullptr;

        if (rectangles == nullptr)
        {
            place (image, topLeft);
            return;
        }

        const auto area = image.getBounds() + topLeft;

        for (const auto& rectangle : *rectangles)
        {
            const auto part = rectangle.getIntersection (area);

            if (! part.isEmpty())
                place (image.getClippedImage (part - topLeft), part.getPosition());
        }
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

    bool keepsWholePixels (const juce::AffineTransform& transform)
    {
        return isWhole (transform.mat00) && isWhole (transform.mat11)
               && isWhole (transform.mat02) && isWhole (transform.mat12);
    }
}
