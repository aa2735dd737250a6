#include "PictureOverPlate.h"

#include "DevicePixels.h"

#include "ui/Palette.h"

#include <cmath>
#include <cstring>
#include <map>

namespace
{
    // Where the plate is drawn under the tiles a paint shows, for every control in turn.
    const juce::String plateScratchKey ("plate under the controls");

    // A band of a control drawn in bands: a 64 KB image of ARGB pixels.
    constexpr int maxPixelsPerBand = 128 * 128;

    // The fingerprint of no pixels at all.
    constexpr juce::uint64 noPixels = 0xcbf29ce484222325ull;

    // A fingerprint of an area's pixels but for holes in it: equal pixels
    // give equal fingerprints, and any change another one but with a
    // negligible chance.
    juce::uint64 fingerprint (juce::Image& image, juce::Rectangle<int> area, const juce::RectangleList<int>& holes)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        juce::RectangleList<int> counted (area);
        counted.subtract (holes);
        auto hash = noPixels;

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

        for (const auto& part : counted)
            for (int y = part.getY(); y < part.getBottom(); ++y)
                add (data.getPixelPointer (part.getX(), y), (size_t) (part.getWidth() * data.pixelStride));

        return hash;
    }

    // Tiles, row by row and left to right, joined into few rectangles: the
    // runs along each row, each grown down through the same run below it.
    juce::RectangleList<int> joinTiles (const std::vector<juce::Rectangle<int>>& tiles)
    {
        std::vector<juce::Rectangle<int>> runs;

        for (const auto& tile : tiles)
        {
            if (! runs.empty() && runs.back().getY() == tile.getY() && runs.back().getRight() == tile.getX())
                runs.back().setRight (tile.getRight());
            else
                runs.push_back (tile);
        }

        std::vector<juce::Rectangle<int>> joined;
        std::map<std::pair<int, int>, size_t> lastOfColumns;

        for (const auto& run : runs)
        {
            const auto columns = std::make_pair (run.getX(), run.getRight());
            const auto above = lastOfColumns.find (columns);

            if (above != lastOfColumns.end() && joined[above->second].getBottom() == run.getY())
            {
                joined[above->second].setBottom (run.getBottom());
            }
            else
            {
                lastOfColumns[columns] = joined.size();
                joined.push_back (run);
            }
        }

        juce::RectangleList<int> list;

        for (const auto& rectangle : joined)
            list.addWithoutMerging (rectangle);

        return list;
    }

    // Between two images laid out alike.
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

PictureOverPlate::PictureOverPlate (juce::Component& c, PaintPlate p, PaintCache& cache, std::optional<int> corner, Redraw r)
    : control (c), paintPlate (std::move (p)), pictures (cache), roundedCorner (corner), redrawing (r),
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
    // Laid out as the window's pixels, so that it is copied onto them a row at a time.
    auto picture = pictures.getImage (key, pixels.getWidth(), pixels.getHeight(), juce::Image::RGB,
                                      devicePixels::opaquePixelStride (g), made);

    if (made || ! placement.has_value() || ! sameTransform (*placement, toPicture))
    {
        placement = toPicture;
        tileColumns = (pixels.getWidth() + tileWidth - 1) / tileWidth;
        const auto tiles = (size_t) (tileColumns * ((pixels.getHeight() + tileHeight - 1) / tileHeight));
        drawn.assign (tiles, false);
        plateUnder.assign (tiles, 0);
    }

    // Only the tiles this paint shows are brought up to date.
    const auto shown = devicePixels::cover (g.getClipBounds().toFloat().transformedBy (toPicture))
                           .getIntersection (picture.getBounds());

    if (! shown.isEmpty())
        bringUpToDate (g, picture, shown, getBody());

    devicePixels::drawAt (g, *device, picture, pixels.getPosition());
}

juce::RectangleList<int> PictureOverPlate::getBody() const
{
    juce::RectangleList<int> body;

    if (! roundedCorner.has_value())
        return body;

    // Opaque across its whole width but in the rows of the corners, and
    // across its whole height but in their columns: in the picture's pixels,
    // rounded inward.
    const auto bounds = control.getLocalBounds();

    for (const auto band : { bounds.reduced (0, *roundedCorner), bounds.reduced (*roundedCorner, 0) })
    {
        const auto b = band.toFloat().transformedBy (*placement);
        body.add (juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (b.getX()), (int) std::ceil (b.getY()),
                                                            (int) std::floor (b.getRight()), (int) std::floor (b.getBottom())));
    }

    return body;
}

void PictureOverPlate::bringUpToDate (juce::Graphics& g, juce::Image& picture, juce::Rectangle<int> shown,
                                      const juce::RectangleList<int>& body)
{
    const auto firstColumn = shown.getX() / tileWidth, lastColumn = (shown.getRight() - 1) / tileWidth;
    const auto firstRow = shown.getY() / tileHeight, lastRow = (shown.getBottom() - 1) / tileHeight;
    const auto toControl = placement->inverted();

    // A paint of separate areas (strips along a card's edges) shows only the
    // tiles they touch, not all within their bounds. Where the body covers a
    // whole tile, no plate shows to be drawn or compared.
    struct Shown { juce::Rectangle<int> tile; bool covered; };
    std::vector<Shown> shownTiles;
    juce::RectangleList<int> plateShown;

    for (int row = firstRow; row <= lastRow; ++row)
    {
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            const auto tile = juce::Rectangle<int> (column * tileWidth, row * tileHeight, tileWidth, tileHeight)
                                  .getIntersection (picture.getBounds());

            if (! g.clipRegionIntersects (tile.toFloat().transformedBy (toControl).getSmallestIntegerContainer()))
                continue;

            const auto covered = body.containsRectangle (tile);
            shownTiles.push_back ({ tile, covered });

            if (! covered)
                plateShown.addWithoutMerging (tile);
        }
    }

    if (shownTiles.empty())
        return;

    // The plate as it is now under those tiles, over the window's background.
    const auto area = plateShown.getBounds();
    juce::Image under;

    if (! plateShown.isEmpty())
    {
        // Asked for at the whole picture's size, the kept memory is that of
        // the largest control's picture from the first paint on.
        under = pictures.getScratch (plateScratchKey, picture.getWidth(), picture.getHeight(), juce::Image::RGB,
                                     juce::Image::BitmapData (picture, juce::Image::BitmapData::readOnly).pixelStride)
                    .getClippedImage (area.withZeroOrigin());
        // Under the body, where the control covers the plate, a known
        // background (not the scratch image's leftovers) keeps a slip visible.
        juce::Graphics plateGraphics (under);
        plateGraphics.setOrigin (-area.getPosition());
        plateGraphics.reduceClipRegion (plateShown);
        plateGraphics.fillAll (ui::palette::background);

        for (const auto& band : body)
            plateGraphics.excludeClipRegion (band);

        plateGraphics.addTransform (juce::AffineTransform::translation ((float) -control.getX(), (float) -control.getY())
                                        .followedBy (*placement));
        paintPlate (plateGraphics);
    }

    // The tiles whose plate changed, or that the control asked to repaint,
    // take the plate as it is now.
    std::vector<juce::Rectangle<int>> redraw;

    auto bodyInUnder = body;
    bodyInUnder.offsetAll (-area.getPosition());

    for (const auto& [tile, covered] : shownTiles)
    {
        const auto plateNow = covered ? noPixels : fingerprint (under, tile - area.getPosition(), bodyInUnder);
        const auto index = (size_t) ((tile.getY() / tileHeight) * tileColumns + tile.getX() / tileWidth);

        if (drawn[index] && plateNow == plateUnder[index])
            continue;

        if (! covered)
            copyPixels (under, tile.getPosition() - area.getPosition(), picture, tile);

        drawn[index] = true;
        plateUnder[index] = plateNow;
        redraw.push_back (tile);
    }

    if (redraw.empty())
        return;

    // A clip of many tiles makes every fill and image cost more than the tiles save.
    const auto redrawn = joinTiles (redraw);

    // Tiles the body covers whole keep the control's last picture under its
    // new one: it paints them opaque.
    const auto bounds = redrawn.getBounds();
    const auto rowsPerBand = redrawing == Redraw::inBands ? juce::jmax (1, maxPixelsPerBand / bounds.getWidth())
                                                       : bounds.getHeight();

    for (int y = bounds.getY(); y < bounds.getBottom(); y += rowsPerBand)
    {
        auto band = redrawn;
        band.clipTo (bounds.withTop (y).withHeight (rowsPerBand));

        if (band.isEmpty())
            continue;

        juce::Graphics over (picture);
        over.reduceClipRegion (band);
        over.addTransform (*placement);
        // As the window clips the control to its bounds.
        over.reduceClipRegion (control.getLocalBounds());
        control.paintEntireComponent (over, false);
    }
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
