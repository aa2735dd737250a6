/*
 * Holds a fixed table of ten built-in sounds and translates between a sound's key text and its id
 * by scanning the rows in order.
 */
#include "BuiltInSounds.h"

namespace
{
    // Ids run 0 to 9 in row order and every key is distinct, so each lookup matches at most one
    // row.
    constexpr std::array<BuiltInSound, 10> builtInSounds { {
        { 0, 0, "synth", "Warm Pad" },
        { 1, 0, "synth:saw", "Soft Saw" },
        { 2, 0, "synth:sine", "Pure Sine" },
        { 3, 0, "synth:triangle", "Triangle" },
        { 4, 1, "piano", "Piano" },
        { 5, 1, "synth:epiano", "E-Piano" },
        { 6, 1, "synth:organ", "Organ" },
        { 7, 1, "synth:strings", "Strings" },
        { 8, 1, "synth:pluck", "Pluck" },
        { 9, 1, "synth:bells", "Bells" },
    } };
}

const std::array<BuiltInSound, 10>& getBuiltInSounds()
{
    return builtInSounds;
}

int soundIdForKey (const juce::String& key)
{
    for (const auto& sound : builtInSounds)
        if (key == juce::String::fromUTF8 (sound.key))
            return sound.id;

    return -1;
}

juce::String soundKeyForId (int id)
{
    for (const auto& sound : builtInSounds)
        if (sound.id == id)
            return juce::String::fromUTF8 (sound.key);

    // An unknown id falls back to the first row's key.
    return "synth";
}

// Any category but 1, out-of-range values included, is named as a synthesizer.
const char* soundCategoryName (int category)
{
    return category == 1 ? "INSTRUMENT" : "SYNTH";
}
