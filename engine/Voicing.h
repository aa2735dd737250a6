#pragma once

#include <array>
#include <vector>

/** One voiced chord as the audio thread plays it: up to 16 unique MIDI notes,
    the bass note first when there is one. */
struct VoicedChord
{
    std::array<int, 16> notes {};
    int count = 0;
};

/** How far apart two voicings are: each note's distance to the nearest note of
    the other list, summed both ways. A note facing an empty list counts 128. */
int voiceLeadingCost (const std::vector<int>& a, const std::vector<int>& b);
