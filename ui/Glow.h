#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The lit-hardware primitives: soft glows, glowing text, the LED jewel, the
    LED level meter and the scanline texture. Each draws into the caller's
    graphics while a component paints; none keeps state. */
namespace ui
{
    /** The button's "litAmt" property, or 1 / 0 from its toggle state when it has none. */
    float getLitAmount (juce::Button& button);

    /** The blurred silhouette of a path in a colour (the colour's alpha sets its
        strength); the path itself is not drawn. Draws nothing when the glow image
        would be empty or exceed 4096 pixels on a side. Leaves the graphics state
        as it found it. */
    void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

    /** Where drawGlow lays the blurred image of a path: the path's bounds and a
        margin of radius + 2 pixels, or an empty rectangle when it draws nothing.
        The image is the path filled in opaque white, blurred as a
        juce::DropShadow of that radius, and drawn in the colour. */
    juce::Rectangle<int> getGlowArea (const juce::Path& path, int radius);

    /** Something that draws as drawGlow does, such as a painter that keeps the
        blurred images between paints. */
    using GlowPainter = std::function<void (juce::Graphics&, const juce::Path&, juce::Colour, int radius)>;

    /** The radius of drawButtonGlow's wide glow, the one that reaches farthest. */
    constexpr int wideButtonGlowRadius = 15;

    /** A wide faint glow and a tight bright one around a component's bounds in
        its parent's coordinates; amount 0..1. Each glow goes through paintGlow.
        Leaves the graphics state as it found it. */
    void drawButtonGlow (juce::Graphics& g, const juce::Component& component, juce::Colour colour,
                         float amount, float cornerRadius, const GlowPainter& paintGlow = drawGlow);

    /** Text in the graphics' current font over a glow of itself, the glow always
        centred vertically in the area and drawn through paintGlow. */
    void drawGlowingText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, juce::Colour colour, int glowRadius,
                          const GlowPainter& paintGlow = drawGlow);

    /** A round LED: dark glass that lights up in a colour by lit (0..1), its
        glow drawn through paintGlow. */
    void drawJewel (juce::Graphics& g, juce::Point<float> centre, float lit, juce::Colour colour, float diameter,
                    const GlowPainter& paintGlow = drawGlow);

    /** Where drawJewel can draw: the glass, and its glow when lit. */
    juce::Rectangle<int> getJewelArea (juce::Point<float> centre, float diameter);

    /** Twelve LED segments stacked from the bottom, lit up to level (0..1). */
    void drawLedMeter (juce::Graphics& g, juce::Rectangle<float> area, float level);

    /** The fine horizontal lines over a small display. Leaves the graphics state
        as it found it. */
    void drawScanlines (juce::Graphics& g, juce::Rectangle<float> area);
}
