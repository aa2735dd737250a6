#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two moving parts of the hardware style: the push-key cap and the rotary
    knob. Both leave the last colour or gradient they set on the graphics. */
namespace ui
{
    /** A dark rounded key that lights up in litColour by litAmount (0..1).
        Returns the colour to draw the key's label in, readable on the lit face. */
    juce::Colour drawKeyCap (juce::Graphics& g, juce::Rectangle<float> bounds, float litAmount,
                             juce::Colour litColour, bool highlighted, bool down);

    /** A knob travelling 270 degrees from 7:30 to 4:30 o'clock; proportion 0..1.
        A bipolar knob's value arc starts at 12 o'clock. */
    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, float proportion,
                   juce::Colour colour, bool bipolar);
}
