#include "PictureOverPlate.h"

#include "DevicePixels.h"

#include "ui/Palette.h"

#include <cmath>
#include <cstring>

namespace
{
    // A fingerprint of an area's pixels but for a hole in it: equal pixels
    // give equal fingerprints, and any change another one but with a
    // negligible chance.
    juce::uint64 fingerprint (juce::Image& image, juce::Rectangle<int> area, juce::Rectangle<int> hole)
    {
        const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                            juce::Image::BitmapData::readOnly);
        hole = (hole - area.getPosition()).getIntersection (area.withZeroOrigin());
        juce::uint64 hash = 0xcbf29ce484222325ull;

        const auto add = [&hash] (const juce::uint8* bytes, size_t count)
        {
            size_t i = 0;

            for (; i + 8 <= count; i += 8)
            {
                juce::uint64 word;
                std::memcpy (&word, bytes + i, 8);
                hash = (hash ^ word) * 0x100000001b3ull;
            }

            for (; i < count; ++i)
                hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        };

        for (int y = 0; y < data.height; ++y)
        {
            const auto* row = data.getLinePointer (y);

            if (y < hole.getY() || y >= hole.getBottom())
            {
                add (row, (size_t) (data.width * data.pixelStride));
            }
            else
            {
                add (row, (size_t) (hole.getX() * data.pixelStride));
                add (row + hole.getRight() * data.pixelStride, (size_t) ((data.width - hole.getRight()) * data.pixelStride));
            }
        }

        return hash;
    }

    void copyPixels (const juce::Image& from, juce::Point<int> fromPosition, juce::Image& to, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);

        for (int row = 0; row < area.getHeight(); ++row)
            std::memcpy (target.getPixelPointer (area.getX(), area.getY() + row),
                         source.getPixelPointer (fromPosition.x, fromPosition.y + row),
                         (size_t) (area.getWidth() * target.pixelStride));
    }

    bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b)
    {
        constexpr auto tolerance = 1.0f / 256.0f;
        return std::abs (a.mat00 - b.mat00) < tolerance && std::abs (a.mat11 - b.mat11) < tolerance
               && std::abs (a.mat02 - b.mat02) < tolerance && std::abs (a.mat12 - b.mat12) < tolerance;
    }
}

PictureOverPlate::PictureOverPlate (juce::Component& c, PaintPlate p, PaintCache& cache, std::optional<int> inset)
    : control (c), paintPlate (std::move (p)), pictures (cache), bodyInset (inset),
      key ("control picture " + juce::String::toHexString ((juce::pointer_sized_int) this))
{
}

PictureOverPlate::~PictureOverPlate()
{
    pictures.forget (key);
}

void PictureOverPlate::paintDirectly (juce::Graphics& g)
{
    {
        const juce::Graphics::ScopedSaveState savedState (g);
        g.setOrigin (-control.getPosition());
        paintPlate (g);
    }

    control.paintEntireComponent (g, false);
}

void PictureOverPlate::paint (juce::Graphics& g)
{
    const auto device = devicePixels::getTransform (g);

    if (! device.has_value())
    {
        paintDirectly (g);
        return;
    }

    const auto pixels = devicePixels::pictureArea (control.getLocalBounds().toFloat().transformedBy (*device));

    if (pixels.isEmpty())
        return;

    // The picture lies on the window's pixel grid: one of its pixels is one of the window's.
    const auto toPicture = device->translated ((float) -pixels.getX(), (float) -pixels.getY());
    bool made = false;
    auto picture = pictures.getImage (key, pixels.getWidth(), pixels.getHeight(), juce::Image::RGB, made);

    if (made || ! placement.has_value() || ! sameTransform (*placement, toPicture))
    {
        placement = toPicture;
        tileColumns = (pixels.getWidth() + tileWidth - 1) / tileWidth;
        const auto tiles = (size_t) (tileColumns * ((pixels.getHeight() + tileHeight - 1) / tileHeight));
        drawn.assign (tiles, false);
        plateUnder.assign (tiles, 0);
    }

    // The body in the picture's pixels, rounded inward.
    juce::Rectangle<int> body;

    if (bodyInset.has_value())
    {
        const auto b = control.getLocalBounds().reduced (*bodyInset).toFloat().transformedBy (toPicture);
        body = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (b.getX()), (int) std::ceil (b.getY()),
                                                         (int) std::floor (b.getRight()), (int) std::floor (b.getBottom()));
    }

    // Only the tiles this paint shows are brought up to date.
    const auto shown = devicePixels::cover (g.getClipBounds().toFloat().transformedBy (toPicture))
                           .getIntersection (picture.getBounds());

    if (! shown.isEmpty())
        bringUpToDate (picture, shown, body);

    devicePixels::drawAt (g, *device, picture, pixels.getPosition());
}

void PictureOverPlate::bringUpToDate (juce::Image& picture, juce::Rectangle<int> shown, juce::Rectangle<int> body)
{
    const auto firstColumn = shown.getX() / tileWidth, lastColumn = (shown.getRight() - 1) / tileWidth;
    const auto firstRow = shown.getY() / tileHeight, lastRow = (shown.getBottom() - 1) / tileHeight;
    const auto area = juce::Rectangle<int>::leftTopRightBottom (firstColumn * tileWidth, firstRow * tileHeight,
                                                                (lastColumn + 1) * tileWidth, (lastRow + 1) * tileHeight)
                          .getIntersection (picture.getBounds());

    // The plate as it is now under those tiles, over the window's background.
    juce::Image under (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    const auto bodyInUnder = body - area.getPosition();

    {
        juce::Graphics plateGraphics (under);
        plateGraphics.excludeClipRegion (bodyInUnder);
        plateGraphics.fillAll (ui::palette::background);
        plateGraphics.addTransform (juce::AffineTransform::translation ((float) -control.getX(), (float) -control.getY())
                                        .followedBy (*placement)
                                        .translated ((float) -area.getX(), (float) -area.getY()));
        paintPlate (plateGraphics);
    }

    // The tiles whose plate changed, or that the control asked to repaint,
    // take the plate as it is now.
    juce::RectangleList<int> redraw;

    for (int row = firstRow; row <= lastRow; ++row)
    {
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            const auto tile = juce::Rectangle<int> (column * tileWidth, row * tileHeight, tileWidth, tileHeight)
                                  .getIntersection (picture.getBounds());
            const auto plateNow = fingerprint (under, tile - area.getPosition(), bodyInUnder);
            const auto index = (size_t) (row * tileColumns + column);

            if (drawn[index] && plateNow == plateUnder[index])
                continue;

            copyPixels (under, tile.getPosition() - area.getPosition(), picture, tile);
            drawn[index] = true;
            plateUnder[index] = plateNow;
            redraw.add (tile);
        }
    }

    if (redraw.isEmpty())
        return;

    // A clip of many tiles makes every fill and image cost more than the tiles save.
    redraw.consolidate();

    // The body's pixels in the scratch image are another control's: the
    // control covers them, but a known background keeps a slip visible.
    juce::Graphics over (picture);
    over.reduceClipRegion (redraw);
    over.setColour (ui::palette::background);
    over.fillRect (body);
    over.addTransform (*placement);
    // As the window clips the control to its bounds.
    over.reduceClipRegion (control.getLocalBounds());
    control.paintEntireComponent (over, false);
}

bool PictureOverPlate::invalidateAll()
{
    std::fill (drawn.begin(), drawn.end(), false);
    return true;
}

bool PictureOverPlate::invalidate (const juce::Rectangle<int>& area)
{
    if (! placement.has_value() || tileColumns == 0)
        return true;

    const auto rows = (int) drawn.size() / tileColumns;
    const auto pixels = devicePixels::cover (area.toFloat().transformedBy (*placement));

    for (int row = juce::jmax (0, pixels.getY() / tileHeight); row < rows && row * tileHeight < pixels.getBottom(); ++row)
        for (int column = juce::jmax (0, pixels.getX() / tileWidth); column < tileColumns && column * tileWidth < pixels.getRight(); ++column)
            drawn[(size_t) (row * tileColumns + column)] = false;

    return true;
}

void PictureOverPlate::releaseResources()
{
    pictures.forget (key);
    placement.reset();
    drawn.clear();
    plateUnder.clear();
}
