/*
 * Pixel tests for the glow, button-glow, LED-meter and scanline helpers. Each test draws one
 * helper call into an image through render, then checks chosen pixels or compares whole images
 * with sameImages. Together they cover four things: getLitAmount prefers the "litAmt" property
 * over the toggle state; drawGlow has a size cut-off; drawButtonGlow has an amount threshold and
 * clamps at one; and every helper hands the Graphics back with its colour, transform and clip as
 * it found them.
 */
#include "Rendering.h"

#include <gtest/gtest.h>
#include <ui/Glow.h>
#include <ui/Palette.h>

using testing_ui::render;
using testing_ui::sameImages;

TEST (LitAmount, ComesFromThePropertyElseFromTheToggleState)
{
    juce::TextButton button;
    EXPECT_EQ (ui::getLitAmount (button), 0.0f);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (ui::getLitAmount (button), 1.0f);

    // Once "litAmt" is set it decides the result, and the next step shows that turning the toggle
    // off no longer changes it.
    button.getProperties().set ("litAmt", 0.3);
    EXPECT_FLOAT_EQ (ui::getLitAmount (button), 0.3f);

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (ui::getLitAmount (button), 0.3f);
}

TEST (Glow, DrawsNothingWhenItsImageWouldExceed4096Pixels)
{
    // Radius 6 adds 2 × 6 + 4 pixels: 4080 fits exactly, 4081 does not.
    for (const auto& [width, drawn] : { std::pair { 4080, true }, std::pair { 4081, false } })
    {
        juce::Path bar;
        bar.addRectangle (20.0f, 20.0f, (float) width, 10.0f);

        // The 4200-pixel-wide image is wide enough for the bar, which ends at x = 4100 or 4101,
        // plus its glow.
        const auto image = render (4200, 50, [&] (juce::Graphics& g) { ui::drawGlow (g, bar, ui::palette::white, 6); });

        SCOPED_TRACE (width);
        // (2000, 25) lies inside the bar, whose rows run from y = 20 to 30. y = 12 lies 8 pixels
        // above the bar's top edge.
        EXPECT_EQ (image.getPixelAt (2000, 25).getRed() > 100, drawn);
        EXPECT_EQ (image.getPixelAt (2000, 12).getRed() > 0, drawn) << "the glow spreads past the shape";
    }
}

TEST (Glow, ButtonGlowIgnoresTinyOrNegativeAmountsAndCapsAtOne)
{
    juce::Component button;
    button.setBounds (40, 30, 60, 24);

    const auto glowOf = [&] (float amount)
    {
        return render (140, 90, [&] (juce::Graphics& g) { ui::drawButtonGlow (g, button, ui::palette::accent, amount, 4.0f); });
    };

    // A blank render is the baseline for "drew nothing".
    const auto nothing = render (140, 90, [] (juce::Graphics&) {});

    // The cut-off lies between 0.01 and 0.02. The last check shows any amount above one draws
    // exactly like one.
    EXPECT_TRUE (sameImages (glowOf (0.01f), nothing));
    EXPECT_TRUE (sameImages (glowOf (-0.5f), nothing));
    EXPECT_FALSE (sameImages (glowOf (0.02f), nothing));
    EXPECT_TRUE (sameImages (glowOf (2.5f), glowOf (1.0f)));
}

TEST (LedMeter, LightsSegmentsFromTheBottomInGreenAmberAndRed)
{
    // 20 × 88 gives segments 14 wide and exactly 5 tall, 2 apart, the lowest ending at y = 85.
    const auto segmentCentre = [] (int i) { return 85 - 5 * i - 2 * i - 3; };
    const juce::Colour unlit (0xff1e2733);

    // Segments 0–8 light green, 9–10 amber and 11 red.
    const auto litColourOf = [&] (int i)
    {
        return i <= 8 ? ui::palette::green : (i <= 10 ? ui::palette::amber : ui::palette::red);
    };

    // The lit counts match 12 × level rounded up and clamped to 0..12. For example, 0.001 lights
    // one segment, 0.8 gives 9.6 and lights 10, and 1.7 lights all 12.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.001f, 1 }, { 0.5f, 6 }, { 0.8f, 10 },
                                            { 0.99f, 12 }, { 1.7f, 12 }, { -0.2f, 0 } };

    for (const auto& [level, litCount] : cases)
    {
        // The level is copied into the capture because a C++17 lambda cannot capture a structured
        // binding.
        const auto image = render (20, 88, [level = level] (juce::Graphics& g) { ui::drawLedMeter (g, { 0.0f, 0.0f, 20.0f, 88.0f }, level); });

        for (int i = 0; i < 12; ++i)
        {
            SCOPED_TRACE ("level " + std::to_string (level) + ", segment " + std::to_string (i));
            EXPECT_EQ (image.getPixelAt (10, segmentCentre (i)), i < litCount ? litColourOf (i) : unlit);
        }
    }
}

// Each helper runs between setting red and filling a corner it never touches. A leftover colour,
// transform or clip would leave (1, 1) some other colour.
TEST (GraphicsState, GlowsAndScanlinesRestoreColourTransformAndClip)
{
    const std::function<void (juce::Graphics&)> calls[] = {
        [] (juce::Graphics& g) { juce::Path p; p.addEllipse (20, 20, 30, 30); ui::drawGlow (g, p, ui::palette::accent, 8); },
        [] (juce::Graphics& g) { juce::Component c; c.setBounds (20, 20, 40, 20); ui::drawButtonGlow (g, c, ui::palette::green, 1.0f, 4.0f); },
        [] (juce::Graphics& g) { ui::drawScanlines (g, { 20.0f, 20.0f, 50.0f, 30.0f }); },
    };

    for (const auto& call : calls)
    {
        const auto image = render (100, 80, [&] (juce::Graphics& g)
        {
            g.setColour (ui::palette::red);
            call (g);
            g.fillRect (0, 0, 3, 3); // outside anything drawn, so outside any clip the call might leave behind
        });

        EXPECT_EQ (image.getPixelAt (1, 1), ui::palette::red);
    }
}
