/*
 * Keeps images under string keys within a byte budget, dropping the entry with the oldest use
 * first. An entry is either a kept picture or scratch: a byte strip reused as a working image of
 * any size through PixelsInMemory views. drawPicture renders into an image made at the window's
 * scale and offset within a pixel, then copies it on. drawShadow blurs a silhouette in scratch
 * memory and keeps its alpha as a one-byte mask, filled in the shadow's colour on each draw.
 * drawGlow blurs a path in scratch memory and fills through it, scaling onto device pixels when
 * the scale is not one to one.
 */
#include "PaintCache.h"

#include "DevicePixels.h"
#include "MaskPixels.h"

#include "ui/Glow.h"

#include <algorithm>
#include <cstring>

namespace
{
    size_t bytesOf (const juce::Image& image)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        return (size_t) data.lineStride * (size_t) data.height;
    }

    int pixelStrideOf (juce::Image::PixelFormat format)
    {
        return format == juce::Image::RGB ? 3 : format == juce::Image::ARGB ? 4 : 1;
    }

    // Rows padded to four bytes, as JUCE's own images are.
    int lineStrideOf (int pixelStride, int width)
    {
        // For example, stride 3 and width 5 give 15 + 3 = 18, masked down to 16. A width of 0
        // still gets one pixel's row. bytesOf counts this padding against the budget too.
        return (pixelStride * juce::jmax (1, width) + 3) & ~3;
    }

    /** An image's pixels, pixelStride bytes apart, in memory that another
        image holds: a single-channel strip of bytes. */
    class PixelsInMemory : public juce::ImagePixelData
    {
    public:
        // The view keeps the memory alive through owner and takes the address of its bytes once.
        // Every BitmapData of this image then points into that one strip, so two views of the same
        // strip share, and overwrite, each other's pixels.
        PixelsInMemory (juce::Image memory, juce::Image::PixelFormat format, int w, int h, int stride)
            : juce::ImagePixelData (format, w, h), owner (std::move (memory)),
              pixelStride (stride), lineStride (lineStrideOf (stride, w))
        {
            const juce::Image::BitmapData bytes (owner, juce::Image::BitmapData::readWrite);
            base = bytes.data;
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        // Pixel (x, y) lies x strides and y rows into the strip. The size runs from there to the
        // end of the last row.
        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
            bitmap.data = base + offset;
            bitmap.size = (size_t) height * (size_t) lineStride - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        // The copy is an ordinary image at its format's own stride, filled pixel by pixel through
        // colours, so it no longer shares the strip.
        juce::ImagePixelData::Ptr clone() override
        {
            juce::Image copy (pixelFormat, width, height, false, juce::SoftwareImageType());
            const juce::Image::BitmapData from (juce::Image (*this), juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    to.setPixelColour (x, y, from.getPixelColour (x, y));

            return copy.getPixelData();
        }

        std::unique_ptr<juce::ImageType> createType() const override   { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        const juce::Image owner;
        const int pixelStride, lineStride;
        juce::uint8* base = nullptr;
    };

    /** A clear image of this format whose pixels lie pixelStride bytes apart:
        a picture laid out as the pixels it is copied onto is copied whole
        rows at a time. */
    juce::Image makeImage (juce::Image::PixelFormat format, int width, int height, int pixelStride)
    {
        // At the format's own stride a plain image serves. Any other stride needs a strip sized
        // for it: for example, RGB at stride 4, 10 wide and 5 high, takes 40 × 5 = 200 bytes in a
        // one-row single-channel image.
        if (pixelStride == pixelStrideOf (format))
            return { format, width, height, true, juce::SoftwareImageType() };

        const juce::Image memory (juce::Image::SingleChannel, lineStrideOf (pixelStride, width) * juce::jmax (1, height), 1, true,
                                  juce::SoftwareImageType());
        return juce::Image (*new PixelsInMemory (memory, format, width, height, pixelStride));
    }

    const juce::String silhouetteScratchKey ("blurred silhouette");
    const juce::String glowScratchKey ("blurred glow");
    const juce::String scaledGlowScratchKey ("glow on the device's pixels");

    /** The scale and the offset within a pixel of a mask laid on the device's
        pixels from corner on, in 256ths of a pixel: masks alike in both are
        the same mask, moved by whole pixels. */
    juce::String placementKey (const juce::AffineTransform& device, juce::Point<float> corner, juce::Point<int> cornerPixel)
    {
        // For example, with scale 2, a corner at x 10.3 and a cornerPixel at x 20, the offset is
        // 20.6 − 20 = 0.6, which becomes 154 in 256ths, while the scale becomes 512.
        const auto onDevice = corner.transformedBy (device) - cornerPixel.toFloat();
        const auto steps = [] (float value) { return juce::String (juce::roundToInt (value * 256.0f)); };
        return steps (device.mat00) + "x" + steps (device.mat11) + "+" + steps (onDevice.x) + "," + steps (onDevice.y);
    }

    // A silhouette may be a line of text: many edges on a row.
    constexpr int rowsPerSilhouetteBand = 16;
}

PaintCache::PaintCache (size_t budget)
    : byteBudget (budget)
{
}

// A hit returns the kept image as it is, whatever make would draw now, so a key must name
// everything its picture depends on.
juce::Image PaintCache::find (const juce::String& key, const std::function<juce::Image()>& make)
{
    const auto found = entries.find (key);

    if (found != entries.end())
    {
        found->second.lastUse = ++uses;
        return found->second.image;
    }

    auto image = make();
    ++picturesMade;

    // One alone over the budget is drawn from this once and not kept: kept,
    // it would push out every other, and then itself.
    if (bytesOf (image) <= byteBudget)
        keep (key, image, false);

    return image;
}

void PaintCache::keep (const juce::String& key, const juce::Image& image, bool scratch)
{
    const auto size = bytesOf (image);
    // Room is made first. With a budget of 100 bytes, 80 held and 30 coming, entries go until at
    // most 70 bytes remain. An image larger than the whole budget empties the cache of everything
    // else.
    dropLeastRecentlyUsed (byteBudget - juce::jmin (byteBudget, size));
    ++uses;
    // lastUse and kept both take the new count. kept changes only when an entry is stored again,
    // so it tells one allocation of a scratch strip from the next.
    entries[key] = { image, uses, scratch, uses };
    bytes += size;
    peakBytes = juce::jmax (peakBytes, bytes);
}

void PaintCache::dropLeastRecentlyUsed (size_t keptBytes)
{
    // Each drop scans every entry for the smallest lastUse, scratch entries included.
    while (bytes > keptBytes && ! entries.empty())
    {
        auto oldest = entries.begin();

        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (entry->second.lastUse < oldest->second.lastUse)
                oldest = entry;

        bytes -= bytesOf (oldest->second.image);
        entries.erase (oldest);
    }
}

void PaintCache::setByteBudget (size_t budget)
{
    byteBudget = budget;
    // A smaller budget drops entries at once; a larger one drops none.
    dropLeastRecentlyUsed (byteBudget);
}

juce::Image PaintCache::getImage (const juce::String& key, int width, int height, juce::Image::PixelFormat format,
                                  int pixelStride, bool& made)
{
    const auto found = entries.find (key);
    // made tells the caller the image is new and cleared, so its contents must be drawn. An entry
    // kept at another size, format or stride is forgotten and made again.
    made = found == entries.end() || found->second.image.getWidth() != width || found->second.image.getHeight() != height
           || found->second.image.getFormat() != format
           || juce::Image::BitmapData (found->second.image, juce::Image::BitmapData::readOnly).pixelStride != pixelStride;

    if (made)
        forget (key);

    // An image over the budget is returned without being kept, so every call makes it anew and
    // reports made.
    return find (key, [&] { return makeImage (format, width, height, pixelStride); });
}

juce::Image PaintCache::getScratch (const juce::String& key, int width, int height, juce::Image::PixelFormat format)
{
    return getScratch (key, width, height, format, pixelStrideOf (format));
}

juce::Image PaintCache::getScratch (const juce::String& key, int width, int height, juce::Image::PixelFormat format,
                                    int pixelStride)
{
    // A scratch entry is a single-channel strip one row high whose width is its byte count. A
    // smaller request reuses a larger strip, keeping whatever its last user left in it.
    const auto needed = (size_t) lineStrideOf (pixelStride, width) * (size_t) juce::jmax (1, height);
    const auto found = entries.find (key);

    if (found == entries.end() || bytesOf (found->second.image) < needed)
    {
        // Grown by a quarter at least, so that a little more later finds room.
        const auto grown = found == entries.end() ? needed : juce::jmax (needed, bytesOf (found->second.image) * 5 / 4);
        // Cleared: what no drawing writes (the fourth byte of a 4-byte RGB
        // pixel) stays the same from use to use.
        forget (key);
        keep (key, juce::Image (juce::Image::SingleChannel, (int) grown, 1, true, juce::SoftwareImageType()), true);
    }

    // The entry exists here, either found large enough or just kept. Each call wraps a new view of
    // the same strip at the size asked for.
    auto& entry = entries[key];
    entry.lastUse = ++uses;
    return juce::Image (*new PixelsInMemory (entry.image, format, width, height, pixelStride));
}

void PaintCache::forgetScratch()
{
    // Only scratch strips go, and bytes falls by each one's size; kept pictures stay.
    for (auto entry = entries.begin(); entry != entries.end();)
    {
        if (entry->second.scratch)
        {
            bytes -= bytesOf (entry->second.image);
            entry = entries.erase (entry);
        }
        else
        {
            ++entry;
        }
    }
}

int PaintCache::size() const noexcept
{
    // Counts kept pictures only, since scratch strips are working memory.
    return (int) std::count_if (entries.begin(), entries.end(), [] (const auto& entry) { return ! entry.second.scratch; });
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
    // The suffix keeps an opaque picture apart from a transparent one drawn under the same key.
    drawPicture (g, key + " opaque", area, render, juce::Image::RGB);
}

void PaintCache::drawPicture (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area, const Render& render,
                              juce::Image::PixelFormat format)
{
    if (area.isEmpty())
        return;

    const auto device = devicePixels::getTransform (g);

    // With no device transform nothing is cached, and render draws straight onto g inside the
    // area.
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
    // the window draws what render would draw there; an opaque one is laid
    // out as the window's pixels, to be copied a row at a time.
    const auto pixelStride = format == juce::Image::RGB ? devicePixels::opaquePixelStride (g) : pixelStrideOf (format);
    // A picture at a padded stride is kept under a different key from one at the format's own
    // stride.
    const auto layoutKey = pixelStride != pixelStrideOf (format) ? juce::String (" padded") : juce::String();

    const auto picture = find (key + " @" + devicePixels::remainderKey (*device, area.getPosition().toFloat()) + layoutKey, [&]
    {
        auto image = makeImage (format, pixels.getWidth(), pixels.getHeight(), pixelStride);
        juce::Graphics imageGraphics (image);
        // The translation puts the picture's top-left device pixel at the image's origin, so
        // render draws in the same coordinates it would use on g.
        imageGraphics.addTransform (device->translated ((float) -pixels.getX(), (float) -pixels.getY()));
        render (imageGraphics);
        return image;
    });

    // What render drew beside the area on the way to an even pixel stays out.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (area);
    devicePixels::drawAt (g, *device, picture, pixels.getPosition());
}

juce::Image PaintCache::blurSilhouette (const juce::String& scratchKey, juce::Rectangle<int> area, int radius,
                                        const Render& renderShapes)
{
    // The silhouette lives in scratch memory and holds only until scratchKey is next used.
    auto silhouette = getScratch (scratchKey, area.getWidth(), area.getHeight(), juce::Image::ARGB);

    {
        const juce::Image::BitmapData pixels (silhouette, juce::Image::BitmapData::writeOnly);

        // Only each row's pixels are cleared, not its padding. A strip reused at a new size still
        // holds the last picture's bytes, so this clearing is needed.
        for (int y = 0; y < pixels.height; ++y)
            std::memset (pixels.getLinePointer (y), 0, (size_t) (pixels.width * pixels.pixelStride));
    }

    {
        juce::Graphics shapes (silhouette);
        // Shapes at area's top-left land on the strip's first pixel, in white, so their coverage
        // alone sets the alpha that gets blurred.
        shapes.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
        shapes.setColour (juce::Colours::white);
        devicePixels::drawInBands (shapes, area, rowsPerSilhouetteBand, [&] { renderShapes (shapes); });
    }

    maskPixels::blur (juce::Image::BitmapData (silhouette, juce::Image::BitmapData::readWrite), juce::PixelARGB::indexA, radius);
    return silhouette;
}

juce::Image PaintCache::blurGlow (const juce::Path& path, juce::Rectangle<int> area, int radius)
{
    auto silhouette = getScratch (glowScratchKey, area.getWidth(), area.getHeight(), juce::Image::ARGB);
    // kept names this allocation of the strip. A strip that is grown, or dropped and made anew,
    // gets another count and so never matches lastGlow.
    const auto memory = entries[glowScratchKey].kept;

    // The same glow drawn again at once (in the next band of a control drawn
    // a band at a time) lies blurred in the same memory still.
    if (lastGlow.memory == memory && lastGlow.radius == radius && lastGlow.area == area && lastGlow.path == path)
        return silhouette;

    blurSilhouette (glowScratchKey, area, radius, [&path] (juce::Graphics& shapes) { shapes.fillPath (path); });
    // Remembered after the blur, so a later call with the same path, area and radius skips the
    // blur while the strip is unchanged.
    lastGlow = { path, area, radius, memory };
    return silhouette;
}

void PaintCache::drawShadow (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                             const juce::DropShadow& shadow, const Render& renderShapes)
{
    // The blur needs more than two pixels each way.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    // at is where the silhouette lands: area moved by the shadow's offset.
    const auto at = area.getPosition() + shadow.offset;
    // The radius is part of the key but the colour is not, so one mask serves every colour, filled
    // at draw time.
    const auto blurredKey = key + " r" + juce::String (shadow.radius);
    const auto device = devicePixels::getTransform (g);

    // Kept blurred, and laid on the device's pixels as JUCE lays the blurred
    // silhouette there: then only filled in the shadow's colour on each draw.
    if (! device.has_value())
    {
        // Without a device transform, the mask is the blurred alpha copied one to one.
        // drawImageAt, with its alpha flag set, fills the current colour through it.
        const auto mask = find (blurredKey, [&] { return keptMask (blurSilhouette (silhouetteScratchKey, area, shadow.radius, renderShapes), {}, {}); });
        g.setColour (shadow.colour);
        g.drawImageAt (mask, at.x, at.y, true);
        return;
    }

    // Maps mask pixels to device pixels: first to the shadow's position, then by the window's
    // transform.
    const auto maskToDevice = juce::AffineTransform::translation (at.toFloat()).followedBy (*device);
    const auto pixels = devicePixels::cover (area.withPosition (at).toFloat().transformedBy (*device));

    // The placement key keeps one mask per scale and offset within a pixel, so moving the shadow
    // by whole device pixels reuses the same mask.
    const auto mask = find (blurredKey + " @" + placementKey (*device, at.toFloat(), pixels.getPosition()), [&]
    {
        return keptMask (blurSilhouette (silhouetteScratchKey, area, shadow.radius, renderShapes), maskToDevice, pixels);
    });

    devicePixels::fillAlphaAt (g, *device, mask, pixels.getPosition(), shadow.colour);
}

juce::Image PaintCache::keptMask (const juce::Image& silhouette, const juce::AffineTransform& maskToDevice,
                                  juce::Rectangle<int> pixels)
{
    const juce::Image::BitmapData blurred (silhouette, juce::Image::BitmapData::readOnly);

    // An empty pixels rectangle means one to one, and the kept mask takes the silhouette's size.
    if (pixels.isEmpty())
        pixels = silhouette.getBounds();

    // Left uncleared, since both branches below write every pixel of it.
    juce::Image kept (juce::Image::SingleChannel, pixels.getWidth(), pixels.getHeight(), false, juce::SoftwareImageType());
    const juce::Image::BitmapData to (kept, juce::Image::BitmapData::writeOnly);

    // At one to one the blurred alpha bytes are copied as they are. Otherwise scaleOnto resamples
    // them as JUCE's renderer would.
    if (devicePixels::isOneToOne (maskToDevice))
    {
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x)
                *to.getPixelPointer (x, y) = blurred.getPixelPointer (x, y)[juce::PixelARGB::indexA];
    }
    else
    {
        maskPixels::scaleOnto (blurred, juce::PixelARGB::indexA, maskToDevice, to, pixels.getPosition());
    }

    return kept;
}

void PaintCache::drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    const auto area = ui::getGlowArea (path, radius);

    if (area.isEmpty())
        return;

    const auto device = devicePixels::getTransform (g);

    if (! device.has_value())
    {
        // Without a device transform the glow is drawn uncached.
        ui::drawGlow (g, path, colour, radius);
        return;
    }

    // This may be the silhouette blurred by the previous call, left untouched.
    const auto silhouette = blurGlow (path, area, radius);

    if (devicePixels::isOneToOne (*device))
    {
        // At one to one the blurred silhouette is the device mask, placed at area's device
        // position rounded to whole pixels.
        devicePixels::fillAlphaAt (g, *device, silhouette, area.getPosition().toFloat().transformedBy (*device).roundToInt(), colour);
        return;
    }

    // Laid on the device's pixels, as far as the clip shows them.
    const auto maskToDevice = juce::AffineTransform::translation (area.getPosition().toFloat()).followedBy (*device);
    // Scaling touches only pixels that can show, which also keeps the scratch strip no larger than
    // the visible part.
    const auto pixels = devicePixels::cover (area.toFloat().transformedBy (*device))
                            .getIntersection (devicePixels::cover (g.getClipBounds().toFloat().transformedBy (*device)));

    if (pixels.isEmpty())
        return;

    // Each call overwrites this strip, so the scaled mask lasts only until the fill below.
    auto scaled = getScratch (scaledGlowScratchKey, pixels.getWidth(), pixels.getHeight(), juce::Image::SingleChannel);
    maskPixels::scaleOnto (juce::Image::BitmapData (silhouette, juce::Image::BitmapData::readOnly), juce::PixelARGB::indexA,
                           maskToDevice, juce::Image::BitmapData (scaled, juce::Image::BitmapData::writeOnly), pixels.getPosition());
    devicePixels::fillAlphaAt (g, *device, scaled, pixels.getPosition(), colour);
}

ui::GlowPainter glowsThrough (PaintCache* cache)
{
    // With no cache, glows are drawn directly.
    if (cache == nullptr)
        return ui::drawGlow;

    // The painter holds the raw pointer, so the cache must outlive it.
    return [cache] (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
    {
        cache->drawGlow (g, path, colour, radius);
    };
}
