#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The embedded logo, decoded on first use and kept until exit; a null
        image when it cannot be decoded. */
    juce::Image getLogoImage();

    /** The logo at the area's left edge, scaled to the area's width and centred
        vertically, with a soft drop shadow. The shadowed logo is rendered at three
        times the drawn size and kept until the drawn size changes; the rendering
        is keyed by size only, as the program has one logo. Leaves the image
        resampling quality at high. */
    void drawLogo (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<int> area);
}
