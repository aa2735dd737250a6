#include "Logo.h"

#include "Palette.h"

#include <BinaryData.h>

namespace ui
{
    namespace
    {
        constexpr int oversampling = 3;
        constexpr int cacheMargin = 18; // the 6-pixel drawn margin, at three times the size

        juce::Image renderScaledLogo (const juce::Image& logo, int width, int height)
        {
            juce::Image scaled (juce::Image::ARGB, width, height, true, juce::NativeImageType());
            juce::Graphics g (scaled);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (logo, scaled.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            return scaled;
        }

        // The shadow is only wanted around the logo: where the logo is partly
        // transparent (anti-aliased edges), shadow showing through would darken it.
        void knockOutShadowUnder (const juce::Image& scaled, juce::Image& shadowed)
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

                    const auto shadow = target.getPixelColour (px + cacheMargin, py + cacheMargin);
                    const auto alpha = juce::jmin (255, juce::roundToInt ((float) shadow.getAlpha() * (1.0f - logoAlpha)));
                    target.setPixelColour (px + cacheMargin, py + cacheMargin, shadow.withAlpha ((juce::uint8) alpha));
                }
            }
        }

        juce::Image renderShadowedLogo (const juce::Image& logo, int width, int height)
        {
            const auto scaled = renderScaledLogo (logo, oversampling * width, oversampling * height);

            juce::Image shadowed (juce::Image::ARGB, scaled.getWidth() + 2 * cacheMargin, scaled.getHeight() + 2 * cacheMargin,
                                  true, juce::NativeImageType());

            {
                juce::Graphics g (shadowed);
                g.setOrigin (cacheMargin, cacheMargin);
                juce::DropShadow (palette::black.withAlpha (0.35f), 6, { 3, 6 }).drawForImage (g, scaled);
            }

            knockOutShadowUnder (scaled, shadowed);

            juce::Graphics g (shadowed);
            g.drawImageAt (scaled, cacheMargin, cacheMargin);
            return shadowed;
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
        static juce::Image cachedLogo;

        if (logo.isNull())
            return;

        const auto width = area.getWidth();
        const auto height = (int) std::round ((float) logo.getHeight() * (float) width / (float) logo.getWidth());

        // Nothing to show, and no zero-sized image to make.
        if (width <= 0 || height <= 0)
            return;

        if (width != cachedLogoWidth || height != cachedLogoHeight)
        {
            cachedLogoWidth = width;
            cachedLogoHeight = height;
            cachedLogo = renderShadowedLogo (logo, width, height);
        }

        const auto top = area.getY() + (area.getHeight() - height) / 2;
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (cachedLogo, juce::Rectangle<int> (area.getX() - 6, top - 6, width + 12, height + 12).toFloat());
    }
}
