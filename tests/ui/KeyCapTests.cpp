/*
 * Tests that drawKeyCap returns a label colour suited to the lit face and ignores negligible or
 * excess lit amounts, and that drawKnob places its pointer and value arc by the clamped
 * proportion. labelOf draws into a throwaway image only to capture the returned colour. pixelAt
 * samples the knob image at a radius and angle. Angles follow JUCE's getPointOnCircumference,
 * where 0 is 12 o'clock and angles grow clockwise, so 1.5π is 9 o'clock.
 */
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/KeyCaps.h>
#include <ui/Palette.h>

using testing_ui::isReddish;
using testing_ui::render;
using testing_ui::sameImages;

namespace
{
    juce::Colour labelOf (float lit, juce::Colour colour, bool highlighted = false)
    {
        juce::Colour label;
        render (60, 30, [&] (juce::Graphics& g) { label = ui::drawKeyCap (g, { 2.0f, 2.0f, 56.0f, 26.0f }, lit, colour, highlighted, false); });
        return label;
    }
}

TEST (KeyCap, ReturnsALabelColourReadableOnTheLitFace)
{
    const juce::Colour highlightedLabel (0xffe8eaf1), lightLabel (0xffd6d9e4);

    struct Case { float lit; juce::Colour colour; bool highlighted; juce::Colour expected; };
    // Lit amounts are clamped, so −1 acts as unlit and 3 as fully lit. A highlighted unlit key
    // gets its own light label. Lit violet gets a different light label from the other colours. At
    // 0.5 the label lies halfway between keyText and litText.
    const Case cases[] = {
        { 0.004f, ui::palette::emerald, false, ui::palette::keyText },
        { -1.0f,  ui::palette::violet,  true,  highlightedLabel },
        { 1.0f,   ui::palette::emerald, false, ui::palette::litText },
        { 3.0f,   ui::palette::emerald, true,  ui::palette::litText },
        { 1.0f,   ui::palette::violet,  false, lightLabel },
        { 1.0f,   ui::palette::green,   false, ui::palette::litText },
        { 1.0f,   ui::palette::accent,  false, ui::palette::litText },
        { 1.0f,   ui::palette::red,     false, ui::palette::litText },
        { 1.0f,   ui::palette::amber,   false, ui::palette::litText },
        { 0.5f,   ui::palette::emerald, false, ui::palette::keyText.interpolatedWith (ui::palette::litText, 0.5f) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (labelOf (c.lit, c.colour, c.highlighted), c.expected) << "lit " << c.lit << " colour " << c.colour.toString();
}

TEST (KeyCap, BarelyLitKeyHasNoColourLayerAndOverOneDrawsAsOne)
{
    const auto key = [] (float lit)
    {
        return render (60, 30, [lit] (juce::Graphics& g) { ui::drawKeyCap (g, { 2.0f, 2.0f, 56.0f, 26.0f }, lit, ui::palette::red, false, false); });
    };

    // The colour layer appears somewhere between lit 0.004 and 0.01. Lit 2 draws the same image as
    // lit 1.
    EXPECT_TRUE (sameImages (key (0.004f), key (0.0f)));
    EXPECT_FALSE (sameImages (key (0.01f), key (0.0f)));
    EXPECT_TRUE (sameImages (key (2.0f), key (1.0f)));
}

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // A 200-pixel knob (g = 100) centred at (100, 100) in pure red.
    juce::Image knob (float proportion, bool bipolar)
    {
        return render (200, 200, [=] (juce::Graphics& g) { ui::drawKnob (g, { 0.0f, 0.0f, 200.0f, 200.0f }, proportion, juce::Colour (0xffff0000), bipolar); });
    }

    juce::Colour pixelAt (const juce::Image& image, float radius, float angle)
    {
        const auto p = juce::Point<float> (100.0f, 100.0f).getPointOnCircumference (radius, angle).roundToInt();
        return image.getPixelAt (p.x, p.y);
    }
}

TEST (Knob, PointerFollowsTheClampedProportionOver270Degrees)
{
    struct Case { float proportion; bool bipolar; float angle; };
    // The pointer angle is 1.25π + 1.5π × the proportion clamped to 0..1. For example, 0.5 gives
    // 2π (12:00), −0.4 acts as 0 (7:30) and 1.6 acts as 1 (4:30).
    const Case cases[] = {
        { 0.0f,  false, 1.25f * pi },   // 7:30
        { 0.5f,  false, 2.0f * pi },    // 12:00
        { 1.0f,  false, 2.75f * pi },   // 4:30
        { 0.5f,  true,  2.0f * pi },
        { -0.4f, false, 1.25f * pi },
        { 1.6f,  true,  2.75f * pi },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("proportion " + std::to_string (c.proportion) + (c.bipolar ? " bipolar" : ""));
        const auto image = knob (c.proportion, c.bipolar);

        // The pointer runs from radius 24 to 65; the cap and skirt around it are grey.
        EXPECT_TRUE (isReddish (pixelAt (image, 50.0f, c.angle)));
        // At radius 50, 0.6 radians to either side is about 30 pixels away from the pointer.
        EXPECT_FALSE (isReddish (pixelAt (image, 50.0f, c.angle + 0.6f)));
        EXPECT_FALSE (isReddish (pixelAt (image, 50.0f, c.angle - 0.6f)));
    }
}

TEST (Knob, ValueArcRunsFromTheStartToTheValue)
{
    // The value arc is sampled at radius 75.3.
    constexpr float track = 75.3f;
    const auto nine = 1.5f * pi, three = 0.5f * pi;

    const auto plain = knob (0.0f, false);
    EXPECT_FALSE (isReddish (pixelAt (plain, track, nine)));
    EXPECT_FALSE (isReddish (pixelAt (plain, track, three)));

    const auto full = knob (1.0f, false);
    EXPECT_TRUE (isReddish (pixelAt (full, track, nine)));
    EXPECT_TRUE (isReddish (pixelAt (full, track, three)));

    const auto centred = knob (0.5f, true);
    // A bipolar knob at its midpoint draws no arc on either side of 12 o'clock.
    EXPECT_FALSE (isReddish (pixelAt (centred, track, 2.0f * pi - 0.4f)));
    EXPECT_FALSE (isReddish (pixelAt (centred, track, 2.0f * pi + 0.4f)));

    const auto bipolarLow = knob (0.0f, true); // from 12 o'clock back to 7:30
    EXPECT_TRUE (isReddish (pixelAt (bipolarLow, track, nine)));
    EXPECT_FALSE (isReddish (pixelAt (bipolarLow, track, three)));
}
