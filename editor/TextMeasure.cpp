/*
 * Measures text by laying its glyphs out on one unbounded line and taking their bounding box's
 * width.
 */
#include "TextMeasure.h"

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}
