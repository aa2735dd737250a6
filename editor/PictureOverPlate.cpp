#include "PictureOverPlate.h"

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
        hole = hole.getIntersection (area.withZeroOrigin());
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
}

PictureOverPlate::PictureOverPlate (juce::Component& c, PaintPlate p, std::shared_ptr<juce::Image> s, std::optional<int> inset)
    : control (c), paintPlate (std::move (p)), scratch (std::move (s)), bodyInset (inset)
{
}

void PictureOverPlate::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto size = (control.getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();

    if (size.isEmpty())
        return;

    if (scratch->getWidth() < size.getWidth() || scratch->getHeight() < size.getHeight())
        *scratch = juce::Image (juce::Image::RGB, juce::jmax (size.getWidth(), scratch->getWidth()),
                                juce::jmax (size.getHeight(), scratch->getHeight()), false, juce::SoftwareImageType());

    // The body in device pixels, rounded inward.
    juce::Rectangle<int> body;

    if (bodyInset.has_value())
    {
        const auto b = control.getLocalBounds().reduced (*bodyInset).toFloat() * scale;
        body = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (b.getX()), (int) std::ceil (b.getY()),
                                                         (int) std::floor (b.getRight()), (int) std::floor (b.getBottom()));
    }

    // The plate as it is now under the control, over the window's background.
    {
        juce::Graphics under (*scratch);
        under.reduceClipRegion (size);
        under.excludeClipRegion (body);
        under.fillAll (ui::palette::background);
        under.addTransform (juce::AffineTransform::translation ((float) -control.getX(), (float) -control.getY()).scaled (scale));
        paintPlate (under);
    }

    const auto plateNow = fingerprint (*scratch, size, body);

    if (! valid || picture.getBounds() != size || plateNow != plateUnder)
    {
        picture = scratch->getClippedImage (size).createCopy();
        plateUnder = plateNow;
        valid = true;

        // The body's pixels in the scratch image are another control's: the
        // control covers them, but a known background keeps a slip visible.
        juce::Graphics over (picture);
        over.setColour (ui::palette::background);
        over.fillRect (body);
        over.addTransform (juce::AffineTransform::scale (scale));
        control.paintEntireComponent (over, false);
    }

    // Opaque pixels: the picture replaces what lies beneath, exactly.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
}

bool PictureOverPlate::invalidateAll()
{
    valid = false;
    return true;
}

bool PictureOverPlate::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void PictureOverPlate::releaseResources()
{
    picture = {};
    valid = false;
}
