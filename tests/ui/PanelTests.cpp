/*
 * Tests the drawing primitives by rendering each one offscreen and reading pixels back. Section
 * panels are checked for when the accent tab appears, how the tab's alpha blends it, and where the
 * title starts. The fonts are checked to make sure bold keeps the embedded face and adds ink. Then
 * every primitive gets an area too small for its parts and must keep all of its ink within the
 * glow's reach of that area. Finally a keyboard with no room or no white key must leave only its
 * dark case.
 */
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Fonts.h>
#include <ui/Glow.h>
#include <ui/KeyCaps.h>
#include <ui/Keyboard.h>
#include <ui/Logo.h>
#include <ui/Palette.h>
#include <ui/Panels.h>
#include <ui/Switches.h>

using testing_ui::render;

TEST (SectionPanel, AccentTabOnlyWhenTheAccentIsNotFullyTransparent)
{
    // The tab is the 20 × 4 bar at (x + 22, y + 13); the title then starts at x + 50.
    const auto panel = [] (juce::Colour accent, float accentAlpha)
    {
        // An empty title keeps the text out of the picture, so the tab is the only part that
        // changes between calls.
        return render (200, 60, [=] (juce::Graphics& g) { ui::drawSectionPanel (g, { 0, 0, 200, 60 }, "", accent, accentAlpha); });
    };

    // (32, 15) lies within the tab, which spans columns 22..41 and rows 13..16.
    EXPECT_EQ (panel (ui::palette::accent, 1.0f).getPixelAt (32, 15), ui::palette::accent);
    // An accent whose own alpha is zero suppresses the tab, even with accentAlpha at 1.
    EXPECT_NE (panel (ui::palette::accent.withAlpha ((juce::uint8) 0), 1.0f).getPixelAt (32, 15), ui::palette::accent);

    // With accentAlpha at 0.5 the red tab is blended over the panel, so its red must fall strictly
    // between 0x70 and 0xc0, neither full nor absent.
    const auto halfTab = panel (ui::palette::red, 0.5f).getPixelAt (32, 15);
    EXPECT_GT (halfTab.getRed(), 0x70);
    EXPECT_LT (halfTab.getRed(), 0xc0);
}

TEST (SectionPanel, TitleMovesRightOfTheTab)
{
    // Returns the first column where the titled panel differs from the untitled one within rows
    // 5..26, or -1 when the two never differ.
    const auto leftmostInk = [] (juce::Colour accent)
    {
        const auto withTitle = render (300, 40, [=] (juce::Graphics& g) { ui::drawSectionPanel (g, { 0, 0, 300, 40 }, "MONITOR", accent, 1.0f); });
        const auto without = render (300, 40, [=] (juce::Graphics& g) { ui::drawSectionPanel (g, { 0, 0, 300, 40 }, "", accent, 1.0f); });

        for (int x = 0; x < 300; ++x)
            for (int y = 5; y < 27; ++y)
                if (withTitle.getPixelAt (x, y) != without.getPixelAt (x, y))
                    return x;

        return -1;
    };

    // A transparent accent draws no tab, so the title starts at the tab's own x of 22 instead of
    // 50.
    EXPECT_NEAR (leftmostInk (juce::Colours::transparentBlack), 22, 2);
    EXPECT_NEAR (leftmostInk (ui::palette::accent), 50, 2);
}

TEST (Fonts, BoldIsTheEmbeddedFaceWithHeavierStrokes)
{
    // Asking fontOfHeight for bold must keep the embedded typeface name, the height of 20 and the
    // ascent, and only set the bold flag.
    const auto regular = ui::fontOfHeight (20.0f);
    const auto bold = ui::fontOfHeight (20.0f, true);

    EXPECT_EQ (regular.getTypefaceName(), ui::getEmbeddedTypeface()->getName());
    EXPECT_EQ (bold.getTypefaceName(), regular.getTypefaceName());
    EXPECT_TRUE (bold.isBold());
    EXPECT_FLOAT_EQ (bold.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (bold.getAscent(), regular.getAscent());

    // Measures ink as the sum of the red channel over white text drawn on black; bold must carry
    // more than 10 % more ink than regular.
    const auto ink = [] (const juce::Font& font)
    {
        const auto image = render (200, 40, [&] (juce::Graphics& g)
        {
            g.setFont (font);
            g.setColour (juce::Colours::white);
            g.drawText ("Harmonaut", juce::Rectangle<int> (0, 0, 200, 40), juce::Justification::centredLeft, false);
        });

        int64_t sum = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getRed();

        return sum;
    };

    EXPECT_GT ((double) ink (bold), 1.1 * (double) ink (regular));
    EXPECT_GT (bold.getStringWidthFloat ("Harmonaut"), regular.getStringWidthFloat ("Harmonaut"));
}

TEST (TinyAreas, ClampInsteadOfDrawingOutsideOrFailing)
{
    // Each primitive gets an area at (50, 50) too small for its parts; nothing may
    // land more than the widest glow's reach (20 pixels) away from it.
    const std::function<void (juce::Graphics&)> calls[] = {
        [] (juce::Graphics& g) { ui::drawPanel (g, { 50.0f, 50.0f, 0.5f, 0.4f }, 16.0f, false); },
        [] (juce::Graphics& g) { ui::drawPanel (g, { 50.0f, 50.0f, 0.5f, 0.4f }, 10.0f, true); },
        [] (juce::Graphics& g) { ui::drawSectionPanel (g, { 50, 50, 0, 0 }, "", ui::palette::accent, 1.0f); },
        [] (juce::Graphics& g) { ui::drawInsetWell (g, { 50.0f, 50.0f, 0.3f, 0.3f }, 4.0f); },
        [] (juce::Graphics& g) { ui::drawScrew (g, { 50.0f, 50.0f }, 30.0f, 0.4f); },
        [] (juce::Graphics& g) { ui::drawLedMeter (g, { 50.0f, 50.0f, 14.0f, 20.0f }, 1.0f); },
        [] (juce::Graphics& g) { ui::drawScanlines (g, { 50.0f, 50.0f, 0.0f, 0.0f }); },
        [] (juce::Graphics& g) { ui::drawJewel (g, { 50.0f, 50.0f }, 1.0f, ui::palette::green, 1.0f); },
        [] (juce::Graphics& g) { ui::drawKeyCap (g, { 50.0f, 50.0f, 0.5f, 0.5f }, 1.0f, ui::palette::accent, true, true); },
        [] (juce::Graphics& g) { ui::drawKnob (g, { 50.0f, 50.0f, 0.0f, 0.0f }, 0.7f, ui::palette::accent, false); },
        [] (juce::Graphics& g) { ui::drawToggleSwitch (g, { 50.0f, 50.0f, 1.0f, 0.5f }, 1.0f, ui::palette::accent); },
        [] (juce::Graphics& g) { ui::drawLcdScreen (g, { 50.0f, 50.0f, 0.5f, 0.5f }, ui::palette::green); },
        [] (juce::Graphics& g) { ui::drawLogo (g, ui::getLogoImage(), { 50, 50, 0, 10 }); },
        [] (juce::Graphics& g) { ui::drawGlowingText (g, "", { 50, 50, 0, 0 }, juce::Justification::centred, ui::palette::accent, 8); },
        [] (juce::Graphics& g) { ui::drawKeyboard (g, { 50.0f, 50.0f, 8.0f, 8.0f }, 24, 96, [] (int) { return 1.0f; }, ui::palette::violet); },
        [] (juce::Graphics& g) { ui::drawKeyboard (g, { 50.0f, 50.0f, 40.0f, 20.0f }, 60, 59, [] (int) { return 1.0f; }, ui::palette::violet); },
    };

    // The cases include zero-sized and sub-pixel areas, a logo area of width 0, an empty glowing
    // text, and a keyboard whose lowest note, 60, is above its highest, 59.
    for (size_t i = 0; i < std::size (calls); ++i)
    {
        SCOPED_TRACE (i);
        const auto image = render (140, 140, calls[i]);
        // The square from 30 to 109 on both axes covers 20 pixels beyond each area here. The
        // widest area is the 40 × 20 keyboard, which ends at x = 90.
        const juce::Rectangle<int> reach (30, 30, 80, 80);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (! reach.contains (x, y))
                {
                    // ASSERT ends the whole test at the first stray pixel, so the primitives after
                    // a failing one go unchecked.
                    ASSERT_EQ (image.getPixelAt (x, y), juce::Colour (0xff000000)) << x << ", " << y;
                }
    }
}

TEST (TinyAreas, KeyboardWithoutRoomForKeysDrawsOnlyItsCase)
{
    // Too narrow (8 pixels leave a bed of width 0) or no white key in the range:
    // every pixel stays as dark as the case.
    const std::pair<juce::Rectangle<float>, juce::Point<int>> strips[] = {
        { { 0.0f, 0.0f, 8.0f, 60.0f }, { 24, 96 } },
        { { 0.0f, 0.0f, 60.0f, 60.0f }, { 61, 61 } },
        { { 0.0f, 0.0f, 60.0f, 60.0f }, { 72, 60 } },
    };

    // Each strip pairs an area with a note range written as (lowest, highest). 61..61 is a single
    // black key, and 72..60 runs backwards, so neither range holds a white key.
    for (const auto& strip : strips)
    {
        const auto image = render (60, 60, [&] (juce::Graphics& g)
        {
            ui::drawKeyboard (g, strip.first, strip.second.x, strip.second.y, [] (int) { return 1.0f; }, ui::palette::violet);
        });

        // Every pixel of the 60 × 60 picture is checked, including the part left of the 8-pixel
        // strip's edge, which was cleared to black.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_LT (image.getPixelAt (x, y).getBrightness(), 0.15f) << x << ", " << y;
    }
}
