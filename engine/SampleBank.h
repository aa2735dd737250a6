#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** One decoded piano recording. */
struct SampleZone
{
    int note = 60;
    bool isHard = true;
    double sampleRate = 48000.0;
    juce::AudioBuffer<float> samples;
};

/** The decoded recordings, sorted by note; loaded once and read-only afterwards. */
using SampleBank = std::vector<SampleZone>;

/** The process-wide bank. The first call decodes the embedded recordings; callers
    on other threads wait for it, and a load that throws is tried again next time. */
const SampleBank& getSampleBank();

/** How many threads decode the recordings: one per core. */
int defaultDecodeThreads();

/** Decodes the embedded recordings into a new bank, sorted by note. The recordings
    are shared out among numThreads threads (this one included); the bank is the
    same whatever the number. */
SampleBank loadPianoSamples (int numThreads = defaultDecodeThreads());

/** The zone to play for a note: the nearest of the wanted layer, else of the other
    one; the lower note wins a tie. Null only when the bank is empty. */
const SampleZone* findNearestSample (int note, bool wantHard);
const SampleZone* findNearestSample (const SampleBank& bank, int note, bool wantHard);
