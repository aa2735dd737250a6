/*
 * Exercises ui::TransportButton as a 76 × 28 toggle that a click flips between play and stop. Each
 * case clicks and hovers a fresh button, paints it, and counts pixels matching the expected colour
 * inside the icon and label areas. A further test samples the top-right corner to compare the
 * stopped key's green tint with and without hover.
 */
#include "ComponentTesting.h"

#include <gtest/gtest.h>
#include <ui/Palette.h>
#include <ui/TransportButton.h>

using testing_ui::click;
using testing_ui::hover;
using testing_ui::paintOf;

namespace
{
    // The window's transport key: 76 × 28, a click flips play and stop.
    struct Transport : ui::TransportButton
    {
        Transport() : ui::TransportButton ("transport")
        {
            setBounds (0, 0, 76, 28);
            setVisible (true);
            // Makes each click in the tests flip the toggle state, which stands for playing.
            setClickingTogglesState (true);
        }
    };

    // Pixels within a tolerance of a colour in every channel: 0 counts exact matches.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 0)
    {
        // A pixel matches only if each of red, green and blue is within the tolerance; alpha is
        // not compared.
        const auto near = [&] (juce::Colour c)
        {
            return std::abs (c.getRed() - colour.getRed()) <= tolerance
                && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance;
        };

        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += near (image.getPixelAt (x, y)) ? 1 : 0;
        return count;
    }
}

TEST (TransportButton, InkAndTintFollowPlayStateAndHover)
{
    const auto stoppedInk = ui::palette::green.brighter (0.45f);
    // These rectangles hold the play or stop icon and the text label; the label takes the right
    // part of the key.
    const juce::Rectangle<int> icon (10, 7, 12, 14), label (26, 0, 47, 28);

    struct Case { const char* name; int clicks; bool hovered; juce::Colour ink; };
    const Case cases[] = {
        { "stopped", 0, false, stoppedInk },
        { "stopped, hovered", 0, true, stoppedInk },
        { "playing", 1, false, ui::palette::litText },
        { "playing, hovered", 1, true, ui::palette::litText },
        { "stopped again", 2, false, stoppedInk },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Transport button;
        for (int i = 0; i < c.clicks; ++i)
            click (button, { 38.0f, 14.0f });
        if (c.hovered)
            hover (button);

        EXPECT_EQ (button.getToggleState(), c.clicks % 2 == 1);
        const auto image = paintOf (button);
        EXPECT_GT (countPixels (image, icon, c.ink), 30) << "triangle or square";
        // The label uses a tolerance of 40 because its thin anti-aliased strokes seldom reach the
        // exact ink colour.
        EXPECT_GT (countPixels (image, label, c.ink, 40), 20) << "label, thin strokes";
    }
}

TEST (TransportButton, StoppedKeyCarriesAGreenTintThatHoverRaises)
{
    Transport plain, hovered;
    hover (hovered);

    // Top right, clear of the icon and label: the tint is strongest at the top.
    const auto tint = [] (Transport& b) { return paintOf (b).getPixelAt (70, 3); };
    const auto plainTint = tint (plain), hoveredTint = tint (hovered);

    // Green must exceed red by more than 10 to count as a green tint.
    EXPECT_GT (plainTint.getGreen(), plainTint.getRed() + 10);
    EXPECT_GT (hoveredTint.getGreen(), plainTint.getGreen());
}
