#include "Logo.h"

#include "Palette.h"

#include <BinaryData.h>

#include <vector>

namespace ui
{
    namespace
    {
        // The soft shadow, in the window's pixels: it blurs by 2, falls 1 right
        // and 2 down, and the kept image leaves 6 around the logo for it.
        constexpr float shadowRadius = 2.0f;
        constexpr float shadowOffsetX = 1.0f, shadowOffsetY = 2.0f;
        constexpr float shadowMargin = 6.0f;

        /** Which source pixels make up each target pixel along one axis, and by
            how much: the share of the target pixel's span that each covers. */
        struct Tap
        {
            int source;
            float weight;
        };

        std::vector<std::vector<Tap>> areaTaps (int sourceSize, int targetSize)
        {
            std::vector<std::vector<Tap>> taps ((size_t) targetSize);
            const auto step = (double) sourceSize / (double) targetSize;

            for (int i = 0; i < targetSize; ++i)
            {
                const auto start = i * step, end = (i + 1) * step;

                for (auto s = (int) start; s < sourceSize && s < end; ++s)
                {
                    const auto covered = std::min (end, s + 1.0) - std::max (start, (double) s);

                    if (covered > 0.0)
                        taps[(size_t) i].push_back ({ s, (float) (covered / step) });
                }
            }

            return taps;
        }

        /** The image at a smaller size, each pixel the average of the source area
            it covers. JUCE's resampling reads only the four source pixels nearest
            to each target pixel, so drawn far smaller a stroke thinner than the
            step between them comes and goes at random; averaging keeps every
            stroke at its share of ink. Premultiplied, as JUCE keeps ARGB images. */
        juce::Image averagedDown (const juce::Image& image, int width, int height)
        {
            const auto source = image.convertedToFormat (juce::Image::ARGB);
            const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
            const auto columns = areaTaps (in.width, width);
            const auto rows = areaTaps (in.height, height);

            // Across first, into one row of four channels per source row.
            std::vector<float> across ((size_t) (in.height * width * 4));

            for (int y = 0; y < in.height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    auto* sum = &across[(size_t) ((y * width + x) * 4)];

                    for (const auto& tap : columns[(size_t) x])
                    {
                        const auto& p = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (tap.source, y));
                        sum[0] += tap.weight * p.getAlpha();
                        sum[1] += tap.weight * p.getRed();
                        sum[2] += tap.weight * p.getGreen();
                        sum[3] += tap.weight * p.getBlue();
                    }
                }
            }

            juce::Image result (juce::Image::ARGB, width, height, true, juce::NativeImageType());
            juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    float sum[4] = {};

                    for (const auto& tap : rows[(size_t) y])
                        for (int c = 0; c < 4; ++c)
                            sum[c] += tap.weight * across[(size_t) ((tap.source * width + x) * 4 + c)];

                    const auto channel = [&sum] (int c) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (sum[c])); };
                    reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y))->setARGB (channel (0), channel (1), channel (2), channel (3));
                }
            }

            return result;
        }

        /** The logo at exactly width × height pixels. */
        juce::Image resized (const juce::Image& logo, int width, int height)
        {
            if (width < logo.getWidth() && height < logo.getHeight())
                return averagedDown (logo, width, height);

            juce::Image scaled (juce::Image::ARGB, width, height, true, juce::NativeImageType());
            juce::Graphics g (scaled);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (logo, scaled.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            return scaled;
        }

        // The shadow is only wanted around the logo: where the logo is partly
        // transparent (anti-aliased edges), shadow showing through would darken it.
        void knockOutShadowUnder (const juce::Image& scaled, juce::Image& shadowed, int margin)
        {
            const juce::Image::BitmapData source (scaled, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData target (shadowed, juce::Image::BitmapData::readWrite);

            for (int py = 0; py < source.height; ++py)
            {
                for (int px = 0; px < source.width; ++px)
                {
                    const auto logoAlpha = source.getPixelColour (px, py).getFloatAlpha();

                    if (logoAlpha <= 0.0f)
                        continue;

                    const auto shadow = target.getPixelColour (px + margin, py + margin);
                    const auto alpha = juce::jmin (255, juce::roundToInt ((float) shadow.getAlpha() * (1.0f - logoAlpha)));
                    target.setPixelColour (px + margin, py + margin, shadow.withAlpha ((juce::uint8) alpha));
                }
            }
        }

        /** The logo at width × height pixels with its shadow around it, in a
            margin of the given pixels, for a display of the given pixel density. */
        juce::Image renderShadowedLogo (const juce::Image& logo, int width, int height, int margin, float scale)
        {
            const auto scaled = resized (logo, width, height);

            juce::Image shadowed (juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true, juce::NativeImageType());

            {
                juce::Graphics g (shadowed);
                g.setOrigin (margin, margin);
                const juce::DropShadow shadow (palette::black.withAlpha (0.35f), juce::roundToInt (shadowRadius * scale),
                                               { juce::roundToInt (shadowOffsetX * scale), juce::roundToInt (shadowOffsetY * scale) });
                shadow.drawForImage (g, scaled);
            }

            knockOutShadowUnder (scaled, shadowed, margin);

            juce::Graphics g (shadowed);
            g.drawImageAt (scaled, margin, margin);
            return shadowed;
        }

        /** Draws an image made at the display's pixel density one image pixel to
            one display pixel, its corner at the given display pixel, so nothing
            resamples it again. */
        void drawPixelForPixel (juce::Graphics& g, const juce::Image& image, juce::Point<int> corner, float scale)
        {
            g.drawImageTransformed (image, juce::AffineTransform::translation ((float) corner.x, (float) corner.y)
                                               .scaled (1.0f / scale));
        }

        float pixelScaleOf (juce::Graphics& g)
        {
            return g.getInternalContext().getPhysicalPixelScaleFactor();
        }
    }

    juce::Image getLogoImage()
    {
        // Ours rather than JUCE's image cache: the cache keeps a timer running,
        // which a plug-in's module then deletes at unload on whatever thread the
        // host unloads it from. These pixels are simply freed at exit.
        static const juce::Image logo = juce::ImageFileFormat::loadFrom (BinaryData::logo_png, (size_t) BinaryData::logo_pngSize);
        return logo;
    }

    void drawLogo (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<int> area)
    {
        static int cachedLogoWidth = -1;
        static int cachedLogoHeight = -1;
        static int cachedLogoMargin = -1;
        static juce::Image cachedLogo;

        if (logo.isNull())
            return;

        const auto width = area.getWidth();
        const auto height = (int) std::round ((float) logo.getHeight() * (float) width / (float) logo.getWidth());

        // Nothing to show, and no zero-sized image to make.
        if (width <= 0 || height <= 0)
            return;

        // Kept at the display's pixel size, so the small line is averaged down
        // once and never resampled again.
        const auto scale = pixelScaleOf (g);
        const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) width * scale));
        const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) height * scale));
        const auto margin = juce::roundToInt (shadowMargin * scale);

        if (pixelWidth != cachedLogoWidth || pixelHeight != cachedLogoHeight || margin != cachedLogoMargin)
        {
            cachedLogoWidth = pixelWidth;
            cachedLogoHeight = pixelHeight;
            cachedLogoMargin = margin;
            cachedLogo = renderShadowedLogo (logo, pixelWidth, pixelHeight, margin, scale);
        }

        const auto top = area.getY() + (area.getHeight() - height) / 2;
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        const juce::Point<int> corner (juce::roundToInt ((float) area.getX() * scale) - margin,
                                       juce::roundToInt ((float) top * scale) - margin);
        drawPixelForPixel (g, cachedLogo, corner, scale);
    }

    void drawLogoFitted (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<float> area)
    {
        static juce::Image cachedFittedLogo;

        if (logo.isNull())
            return;

        const auto scale = pixelScaleOf (g);
        const auto placed = (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .appliedTo (logo.getBounds().toFloat(), area) * scale).toNearestInt();

        if (placed.isEmpty())
            return;

        if (cachedFittedLogo.getBounds() != placed.withZeroOrigin())
            cachedFittedLogo = resized (logo, placed.getWidth(), placed.getHeight());

        drawPixelForPixel (g, cachedFittedLogo, placed.getPosition(), scale);
    }
}
