#pragma once

#include <juce_graphics/juce_graphics.h>

/** The named colours of the hardware style, shared by the kit and the window.
    A colour only one painter uses stays a literal in that painter. */
namespace ui::palette
{
    inline const juce::Colour accent     { 0xff06b6d4 }; // cyan: the lit colour of most controls
    inline const juce::Colour violet     { 0xff7c3aed }; // chord cards and the monitor keyboard
    inline const juce::Colour green      { 0xff22c55e }; // playing; LED meter segments 0 to 8
    inline const juce::Colour emerald    { 0xff10b981 }; // button-on, tick and slider colour
    inline const juce::Colour amber      { 0xfff59e0b }; // pinned marker; LED meter segments 9 and 10
    inline const juce::Colour red        { 0xffef4444 }; // warnings; LED meter segment 11
    inline const juce::Colour panel      { 0xff12121a }; // dialog background
    inline const juce::Colour text       { 0xffe8e8f0 }; // light text
    inline const juce::Colour white      { 0xffffffff }; // highlights, always at an alpha
    inline const juce::Colour black      { 0xff000000 }; // shadows and covers, always at an alpha
    inline const juce::Colour background { 0xff0a0a0f }; // editor background
    inline const juce::Colour muted      { 0xff868ba0 }; // grey labels and captions
    inline const juce::Colour keyText    { 0xffc0c4d0 }; // key-cap text when unlit
    inline const juce::Colour litText    { 0xff07120d }; // dark text on a lit key cap
    inline const juce::Colour dim        { 0xff8888a0 }; // dim text and links
}
