/*
 * Synthesizes metronome clicks for one audio block: the clock queues offsets with addEvent, then
 * renderClick walks the block, restarting a decaying sine at each queued offset and adding it to
 * the first two channels. Phase and envelope carry over between blocks, so a click rings on into
 * the next one.
 */
#include "ClickGenerator.h"

#include <cmath>

void ClickGenerator::addEvent (int sampleOffset, bool accent) noexcept
{
    if (numEvents < static_cast<int> (events.size()))
        events[static_cast<size_t> (numEvents++)] = { sampleOffset, accent };
}

void ClickGenerator::startClick (bool accent, float gain) noexcept
{
    // A click that starts while another rings restarts the tone.
    phase = 0.0;
    // Radians per sample: at 44100 Hz a plain 1397 Hz click advances about 0.199.
    phaseIncrement = juce::MathConstants<double>::twoPi * (accent ? 2093.0 : 1397.0) / sampleRate;
    envelope = 1.0f;
    amplitude = (accent ? 0.3f : 0.2f) * gain;
}

void ClickGenerator::renderClick (juce::AudioBuffer<float>& buffer, float clickVolDb) noexcept
{
    const auto gain = juce::Decibels::decibelsToGain (clickVolDb, -100.0f);
    const auto numChannels = buffer.getNumChannels();
    auto* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    int next = 0;

    for (int j = 0; j < buffer.getNumSamples(); ++j)
    {
        while (next < numEvents && events[static_cast<size_t> (next)].sampleOffset == j)
            startClick (events[static_cast<size_t> (next++)].accent, gain);

        // Multiplied by 0.9975 each sample, the envelope drops below this after about 2760
        // samples, roughly 63 ms at 44100 Hz.
        if (envelope > 0.001f)
        {
            const auto v = static_cast<float> (std::sin (phase)) * (amplitude * envelope);

            if (left != nullptr)
                left[j] += v;

            if (right != nullptr)
                right[j] += v;

            phase += phaseIncrement;
            envelope *= 0.9975f;
        }
    }

    numEvents = 0;
}
