#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace ui
{
    /** A piano keyboard strip over lowestNote..highestNote (inclusive) in a dark
        case. noteLevel gives each note's light: 0 or less unlit, above 0 a rise
        from the bottom of the key, 0.999 or more fully lit; it is called several
        times per note and must answer the same each time. Lit keys glow in
        litColour. Leaves the last colour or gradient it set on the graphics. */
    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, int lowestNote, int highestNote,
                       const std::function<float (int)>& noteLevel, juce::Colour litColour);
}
