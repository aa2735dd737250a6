#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** One row of the built-in sound table. */
struct BuiltInSound
{
    int id;
    int category;  // 0 synthesizer sound, 1 instrument
    const char* key;
    const char* displayName;
};

const std::array<BuiltInSound, 10>& getBuiltInSounds();

/** The id of the row whose key equals the text exactly, or -1. */
int soundIdForKey (const juce::String& key);

/** The key of the row with that id, or "synth" for an unknown id. */
juce::String soundKeyForId (int id);

const char* soundCategoryName (int category);
