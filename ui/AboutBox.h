#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: the logo, a rule and a scrolling, read-only text about the
// exercise, the window and its shortcuts, how to get in touch, and credits.

namespace ui
{
    /** The about box's text: 32 lines, paragraphs separated by an empty line,
        no line feed after the last. */
    extern const juce::String aboutText;

    /** Opens a new, fixed-size about box without blocking; it deletes itself
        when closed with its button or Escape. */
    void showAboutDialog (const juce::String& title, float textSize);
}
