#pragma once

#include <juce_graphics/juce_graphics.h>

/** The width of text in a font, laid out on one line without a width limit,
    whitespace included: what the window sizes card names and history groups by. */
float measureTextWidth (const juce::Font& font, const juce::String& text);
