#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The embedded Space Grotesk Medium face, made once per process, with the
        midline ellipsis "⋯" that the font file lacks. */
    juce::Typeface::Ptr getEmbeddedTypeface();

    /** A font of the given height in the embedded face; bold draws that face
        with heavier strokes and italic slants it. Every font of the interface
        comes from here, so text looks the same whether or not the look-and-feel
        is installed. */
    juce::Font fontOfHeight (float height, bool bold = false, bool italic = false);
}
