#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <vector>

namespace testing_support
{
    /** How an image a window paints into lays out its pixels in memory. */
    struct PixelLayout
    {
        const char* name;
        juce::Image::PixelFormat format;
        int pixelStride;
        bool bottomUp;
    };

    /** The layouts of JUCE's windows. On Linux an opaque window's image has
        RGB pixels 3 bytes apart, a translucent one's ARGB pixels. On Windows
        the rows run bottom-up, and an opaque window's RGB pixels lie 4 bytes
        apart on every display of more than 24 bits per pixel (3 bytes only on
        a 16-bit display). */
    inline std::vector<PixelLayout> windowLayouts()
    {
        return { { "RGB, 3-byte pixels, top-down (Linux)", juce::Image::RGB, 3, false },
                 { "RGB, 4-byte pixels, bottom-up (Windows)", juce::Image::RGB, 4, true },
                 { "RGB, 3-byte pixels, bottom-up (Windows at 16 bits)", juce::Image::RGB, 3, true },
                 { "ARGB, top-down (Linux, translucent)", juce::Image::ARGB, 4, false },
                 { "ARGB, bottom-up (Windows, translucent)", juce::Image::ARGB, 4, true } };
    }

    /** The layout of the image this platform's opaque window paints into. */
    inline PixelLayout opaqueWindowLayout()
    {
       #if JUCE_WINDOWS
        return windowLayouts()[1];
       #else
        return windowLayouts()[0];
       #endif
    }

    /** Pixels in a layout of the test's choosing, as a window's image keeps
        them. What a layout leaves unused (the fourth byte of a 4-byte RGB
        pixel, the padding of a row) holds stray bytes, as a window's
        uncleared image does. */
    class LaidOutPixels : public juce::ImagePixelData
    {
    public:
        LaidOutPixels (PixelLayout l, int w, int h)
            : juce::ImagePixelData (l.format, w, h), layout (l),
              rowBytes ((l.pixelStride * juce::jmax (1, w) + 3) & ~3)
        {
            memory.allocate ((size_t) rowBytes * (size_t) juce::jmax (1, h), false);
            std::memset (memory.get(), 0x5a, (size_t) rowBytes * (size_t) juce::jmax (1, h));
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            bitmap.data = rowStart (y) + x * layout.pixelStride;
            bitmap.size = (size_t) rowBytes * (size_t) height;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = layout.bottomUp ? -rowBytes : rowBytes;
            bitmap.pixelStride = layout.pixelStride;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* copy = new LaidOutPixels (layout, width, height);
            std::memcpy (copy->memory.get(), memory.get(), (size_t) rowBytes * (size_t) juce::jmax (1, height));
            return *copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override   { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        juce::uint8* rowStart (int y) const
        {
            return memory.get() + (size_t) rowBytes * (size_t) (layout.bottomUp ? height - 1 - y : y);
        }

        const PixelLayout layout;
        const int rowBytes;
        juce::HeapBlock<juce::uint8> memory;
    };

    inline juce::Image makeImage (PixelLayout layout, int width, int height)
    {
        return juce::Image (*new LaidOutPixels (layout, width, height));
    }
}
