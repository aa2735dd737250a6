#pragma once

#include <juce_graphics/juce_graphics.h>

/** The surfaces of the hardware style: metal panels, section panels with screws
    and a title, screw heads, recessed wells and text with a drop shadow. Each
    leaves the last colour or gradient it set on the graphics. */
namespace ui
{
    /** A bevelled panel when raised, else the brushed-metal plate. */
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool raised);

    /** A raised panel with two screws and a bold title; a tab in the accent
        (its alpha multiplied by accentAlpha) unless the accent is fully
        transparent. Leaves the title font set. */
    void drawSectionPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title,
                           juce::Colour accent, float accentAlpha);

    /** A slotted screw head turned by angleDegrees. */
    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float angleDegrees, float diameter);

    /** The recess behind controls. */
    void drawInsetWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

    /** Text with a dark shadow one pixel down and right, in the caller's font. */
    void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                           juce::Justification justification, juce::Colour colour);
}
