#include "PaintCache.h"

#include "DevicePixels.h"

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
    keepWithinBudget();
    return image;
}

void PaintCache::keepWithinBudget()
{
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
}

juce::Image PaintCache::getImage (const juce::String& key, int width, int height, juce::Image::PixelFormat format, bool& made)
{
    const auto found = entries.find (key);
    made = found == entries.end() || found->second.image.getWidth() != width || found->second.image.getHeight() != height
           || found->second.image.getFormat() != format;

    if (made)
        forget (key);

    return find (key, [&] { return juce::Image (format, width, height, true, juce::SoftwareImageType()); });
}

void PaintCache::forget (const juce::String& key)
{
    const auto found = entries.find (key);

    if (found == entries.end())
        return;

    bytes -= bytesOf (found->second.image);
    entries.erase (found);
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

    const auto device = devicePixels::getTransform (g);

    if (! device.has_value())
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.reduceClipRegion (area);
        render (g);
        return;
    }

    const auto pixels = devicePixels::pictureArea (area.toFloat().transformedBy (*device));

    if (pixels.isEmpty())
        return;

    // Made at the window's scale and offset within a pixel, so copying it onto
    // the window draws what render would draw there.
    const auto picture = find (key + " @" + devicePixels::remainderKey (*device, area.getPosition().toFloat()), [&]
    {
        juce::Image image (format, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (device->translated ((float) -pixels.getX(), (float) -pixels.getY()));
        render (imageGraphics);
        return image;
    });

    // What render drew beside the area on the way to an even pixel stays out.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (area);
    devicePixels::drawAt (g, *device, picture, pixels.getPosition());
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
