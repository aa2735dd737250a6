/*
 * Tests ui::drawLogo and ui::getLogoImage by rendering into offscreen images and reading single
 * pixels back. Two solid 100 × 25 images of different colours are drawn as logos, so the colour of
 * a pixel shows which image a draw actually used, and so whether the drawn-size cache was rebuilt.
 * Other checks place a white logo on grey to find where it lands and where its shadow falls. They
 * also confirm that the embedded artwork has alpha and compares equal on a second call, and that
 * an empty image leaves the ground black.
 */
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Logo.h>

using testing_ui::render;

namespace
{
    juce::Image solidImage (juce::Colour colour)
    {
        // Passing false leaves the pixels uninitialised; the clear on the next line fills every
        // one of them.
        juce::Image image (juce::Image::ARGB, 100, 25, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // A pixel counts as red only with red above 0xf0 and green below 0x10, and green the other way
    // round, so a blend of the two images fails both tests.
    bool isRed (juce::Colour c)     { return c.getRed() > 0xf0 && c.getGreen() < 0x10; }
    bool isGreen (juce::Colour c)   { return c.getGreen() > 0xf0 && c.getRed() < 0x10; }

    juce::Colour logoPixel (const juce::Image& logo, juce::Rectangle<int> area, juce::Point<int> at)
    {
        // Each call renders a fresh 300 × 120 black picture, so nothing drawn by one call can show
        // up in the next.
        return render (300, 120, [&] (juce::Graphics& g) { ui::drawLogo (g, logo, area); }).getPixelAt (at.x, at.y);
    }
}

TEST (Logo, CacheIsRebuiltOnlyWhenTheDrawnSizeChanges)
{
    // The cache follows the drawn size only, so a second image of the same size
    // shows whether a call rebuilt it. 83 × 40 draws a 100 × 25 image 83 × 21, at y + 9.
    const auto red = solidImage (juce::Colour (0xffff0000));
    const auto green = solidImage (juce::Colour (0xff00ff00));
    const juce::Rectangle<int> area (10, 20, 83, 40);

    // (50, 39) lies inside the drawn logo, which covers columns 10..92 and rows 29..49.
    EXPECT_TRUE (isRed (logoPixel (red, area, { 50, 39 })));
    EXPECT_TRUE (isRed (logoPixel (green, area, { 50, 39 }))) << "same size: not rebuilt";
    // Moving the area by (40, 30) moves the sample point the same way, from (50, 39) to (90, 69).
    EXPECT_TRUE (isRed (logoPixel (green, area + juce::Point<int> (40, 30), { 90, 69 }))) << "moved: not rebuilt";
    // One pixel wider changes the drawn size, so the green image must now show.
    EXPECT_TRUE (isGreen (logoPixel (green, area.withWidth (84), { 50, 39 }))) << "wider: rebuilt";
}

TEST (Logo, LandsInTheAreaWithItsShadowBelowIt)
{
    const auto logo = solidImage (juce::Colour (0xffffffff));
    const juce::Rectangle<int> area (20, 10, 200, 80); // drawn 200 × 50 from y = 25
    const auto image = render (300, 120, [&] (juce::Graphics& g) { ui::drawLogo (g, logo, area); }, juce::Colour (0xff808080));

    // (22, 27) is two pixels in from the logo's top-left corner at (20, 25), and (217, 72) is just
    // inside its bottom-right corner at (220, 75).
    EXPECT_GT (image.getPixelAt (22, 27).getRed(), 0xf8) << "the logo's top left";
    EXPECT_GT (image.getPixelAt (217, 72).getRed(), 0xf8) << "its bottom right";
    EXPECT_EQ (image.getPixelAt (120, 10), juce::Colour (0xff808080)) << "nothing above";
    // Row 76 is just below the logo's last row, 74, where the shadow must darken the 0x80 grey.
    EXPECT_LT (image.getPixelAt (120, 76).getRed(), 0x80) << "shadow falls below the logo";
}

TEST (Logo, EmbeddedLogoDecodesOnceAndNullDrawsNothing)
{
    const auto logo = ui::getLogoImage();
    ASSERT_TRUE (logo.isValid());
    EXPECT_TRUE (logo.hasAlphaChannel());
    EXPECT_TRUE (ui::getLogoImage() == logo) << "decoded once";

    // An empty Image goes in, and the picture must stay the black it was cleared to.
    const auto image = render (50, 50, [] (juce::Graphics& g) { ui::drawLogo (g, {}, { 0, 0, 50, 50 }); });
    EXPECT_EQ (image.getPixelAt (25, 25), juce::Colour (0xff000000));
}
