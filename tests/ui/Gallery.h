#pragma once

#include <ui/Fonts.h>
#include <ui/Palette.h>
#include <ui/Panels.h>

// The gallery's pages share its captions.
namespace gallery
{
    inline void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setFont (ui::fontOfHeight (11.0f, true));
        ui::drawEmbossedText (g, text.toUpperCase(), area, juce::Justification::centred, ui::palette::muted);
    }

    /** The widgets page: every widget of the kit in its main states, as real
        components in the hardware look-and-feel. Its open menu needs a display
        at least 768 pixels high. */
    constexpr int widgetPageHeight = 768;
    void drawWidgetPage (juce::Graphics& g, juce::Rectangle<int> area);
}
