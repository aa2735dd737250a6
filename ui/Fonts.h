#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The embedded Space Grotesk Medium face, made once per process. */
    juce::Typeface::Ptr getEmbeddedTypeface();

    /** A regular font of the given height in the embedded face. */
    juce::Font fontOfHeight (float height);
}
