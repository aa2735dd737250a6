#include "PaintCache.h"

namespace
{
    size_t bytesOf (const juce::Image& image)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        return (size_t) data.lineStride * (size_t) data.height;
    }
}

PaintCache::PaintCache (size_t budget)
    : byteBudget (budget)
{
}

juce::Image PaintCache::find (const juce::String& key, const std::function<juce::Image()>& make)
{
    const auto found = entries.find (key);

    if (found != entries.end())
    {
        found->second.lastUse = ++uses;
        return found->second.image;
    }

    auto image = make();
    bytes += bytesOf (image);
    entries[key] = { image, ++uses };

    // The newest picture always stays, even alone over the budget.
    while (bytes > byteBudget && entries.size() > 1)
    {
        auto oldest = entries.begin();

        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (entry->second.lastUse < oldest->second.lastUse)
                oldest = entry;

        bytes -= bytesOf (oldest->second.image);
        entries.erase (oldest);
    }

    return image;
}

void PaintCache::drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render)
{
    drawPicture (g, key, area, render, juce::Image::ARGB);
}

void PaintCache::drawOpaquePicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render)
{
    drawPicture (g, key + " opaque", area, render, juce::Image::RGB);
}

void PaintCache::drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render,
                              juce::Image::PixelFormat format)
{
    if (area.isEmpty())
        return;

    // Rendered at the display's pixel density, so a picture stays as sharp as direct drawing.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    const auto picture = find (key + " @" + juce::String (scale), [&]
    {
        const auto size = (area.toFloat() * scale).getSmallestIntegerContainer();
        juce::Image image (format, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()), true);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
        render (imageGraphics);
        return image;
    });

    // JUCE draws images at the opacity of the current colour: a picture is drawn whole.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale)
                                         .translated ((float) area.getX(), (float) area.getY()));
}

void PaintCache::drawShadow (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                             const juce::DropShadow& shadow, const Render& renderShapes)
{
    // JUCE's blur needs more than two pixels each way.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    const auto silhouette = find (key + " r" + juce::String (shadow.radius), [&]
    {
        juce::Image shapes (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::NativeImageType());

        {
            juce::Graphics shapesGraphics (shapes);
            shapesGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
            shapesGraphics.setColour (juce::Colours::white);
            renderShapes (shapesGraphics);
        }

        // An opaque white shadow on a clear single-channel image leaves the blurred alpha itself.
        juce::Image blurred (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        juce::Graphics blurredGraphics (blurred);
        juce::DropShadow (juce::Colours::white, shadow.radius, {}).drawForImage (blurredGraphics, shapes);
        return blurred;
    });

    g.setColour (shadow.colour);
    g.drawImageAt (silhouette, area.getX() + shadow.offset.x, area.getY() + shadow.offset.y, true);
}
