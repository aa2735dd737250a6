#pragma once

#include "PaintCache.h"

/** What lies under a keyboard, kept in the cache together with it. */
struct KeyboardBackground
{
    juce::String key;           // names everything the background depends on
    juce::Rectangle<int> area;  // what it covers, the keyboard included
    PaintCache::Render draw;
};

/** The picture of background.draw followed by ui::drawKeyboard, drawn through
    a paint cache: the background with the case and the unlit white keys, the
    black keys' shadow and the glow of every group of lit keys are kept between
    paints; only the lit keys and the black keys are drawn afresh. Groups of lit
    keys far enough apart that their glows cannot meet are blurred apart, which
    gives the same glow as blurring them together. */
void drawKeyboardCached (juce::Graphics& g, PaintCache& cache, const KeyboardBackground& background,
                         juce::Rectangle<float> area, int lowestNote, int highestNote,
                         const std::function<float (int)>& noteLevel, juce::Colour litColour);
