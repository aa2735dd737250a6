#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** One metronome click of the current block. */
struct ClickEvent
{
    int sampleOffset = 0;
    bool accent = false;
};

/** The metronome: the clock queues this block's clicks, then renderClick adds
    them to the output. A click is a sine burst that decays per sample. */
struct ClickGenerator
{
    std::array<ClickEvent, 32> events {};
    int numEvents = 0;
    double sampleRate = 44100.0;
    double phase = 0.0;
    double phaseIncrement = 0.0;
    float envelope = 0.0f;
    float amplitude = 0.0f;

    /** Queues a click; offsets must rise within a block. Beyond 32 clicks the rest are dropped. */
    void addEvent (int sampleOffset, bool accent) noexcept;

    /** Adds the queued clicks and the ringing tail to the buffer, then empties the queue. */
    void renderClick (juce::AudioBuffer<float>& buffer, float clickVolDb) noexcept;

private:
    void startClick (bool accent, float gain) noexcept;
};
