#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one look-and-feel of the hardware style. It draws text buttons as key
    caps, toggle buttons as slide switches, the combo box in a well, popup
    section headings over a coloured rule, the linear slider named "bpm" as a
    tempo display and rotary sliders as knobs, all in the embedded face, which
    it also makes the default sans-serif typeface.

    Two component properties steer it:
    - "litAmt" (0..1): how lit a key cap or switch is drawn; absent means the
      button's toggle state.
    - "fontSize": a text button's label height when above 0; otherwise
      min(0.5 × button height, 13). */
namespace ui
{
    /** The process-wide instance, made on first use. */
    juce::LookAndFeel_V4& getHardwareLookAndFeel();
}
