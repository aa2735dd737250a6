#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
    /** The embedded logo, decoded on first use and kept until exit; a null
        image when it cannot be decoded. */
    juce::Image getLogoImage();

    /** The logo at the area's left edge, scaled to the area's width and centred
        vertically, with a soft drop shadow. The shadowed logo is made at the
        display's pixel size (the artwork averaged down, so its thin strokes
        survive) and kept until that size changes; it is keyed by size only, as
        the program has one logo. Leaves the image resampling quality at high. */
    void drawLogo (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<int> area);

    /** The logo scaled to fit the area and centred in it, without a shadow,
        averaged down to the display pixels it covers; the scaled logo is kept
        until that size changes. */
    void drawLogoFitted (juce::Graphics& g, const juce::Image& logo, juce::Rectangle<float> area);
}
