/*
 * Renders the built-in synthesizer block by block. prepare sizes each voice's pluck loop, the two
 * echo lines and the dry and send mixes, and resets the reverb; it must run before rendering,
 * since renderSynthBlock returns the old peak untouched until the echo lines exist. Each block is
 * cut at its MIDI events: voices are rendered up to an event's sample before the event is applied,
 * so notes start and stop on their exact samples. Voices sum into dryMix and sendMix, mixEchoes
 * turns these into buffer output and reverb, and clipAndMeasure keeps the peak that isSounding
 * reads.
 */
#include "ChordSynth.h"

#include "SynthKernels.h"

#include <algorithm>

SynthKernels ChordSynth::widestKernels()
{
    // A function-local static, so detection runs once, on the first call.
    static const auto widest = oscillators::widestKernels();
    return widest;
}

ChordSynth::ChordSynth()
{
    useKernels (widestKernels());
}

SynthKernels ChordSynth::useKernels (SynthKernels wanted)
{
    // Scoped enums compare by their declared order, so asking for avx512 where only avx2 runs
    // gives avx2.
    const auto used = std::min (wanted, widestKernels());
    kernels = &oscillators::kernelTableFor (used);
    return used;
}

//==============================================================================
void ChordSynth::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // At least 1024 samples, else an eighth of a second: 5512 at 44100 Hz.
    const auto pluckSize = (size_t) std::max (1024, (int) (sampleRate * 0.125));

    for (auto& voice : voices)
    {
        voice.ampEnv.setSampleRate (sampleRate);
        voice.ampEnv.setParameters ({ 0.012f, 0.25f, 0.8f, 2.2f });
        voice.ampEnv.reset();
        voice.modEnv.setSampleRate (sampleRate);
        voice.modEnv.setParameters ({ 0.002f, 0.5f, 0.25f, 1.0f });
        voice.modEnv.reset();
        voice.phase = voice.phaseUp = voice.phaseDown = voice.lfoPhase = 0.0;
        voice.note = -1;
        voice.sampleData = nullptr;
        voice.pluckBuffer.assign (pluckSize, 0.0f);
    }

    nextSteal = 0;
    // 320 ms and 480 ms of samples: 14112 and 21168 at 44100 Hz.
    delayLeft.assign ((size_t) std::max (1, (int) (sampleRate * 0.32)), 0.0f);
    delayRight.assign ((size_t) std::max (1, (int) (sampleRate * 0.48)), 0.0f);
    delayLeftPos = delayRightPos = 0;
    // A first size only; renderSynthBlock grows both mixes when a block is longer.
    dryMix.assign (8192, 0.0f);
    sendMix.assign (8192, 0.0f);

    reverb.setSampleRate (sampleRate);
    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.7f;
    parameters.damping = 0.35f;
    parameters.wetLevel = 0.33f;
    parameters.dryLevel = 0.85f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters);
    reverb.reset();
}

//==============================================================================
float ChordSynth::renderSynthBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int soundId, float gain)
{
    const int numSamples = buffer.getNumSamples();

    // Nothing to render into, or not prepared yet (the delay lines and pluck loops are sized there).
    if (sampleRate <= 0.0 || numSamples < 1 || buffer.getNumChannels() < 1 || delayLeft.empty())
        return peak;

    if ((int) dryMix.size() < numSamples)
    {
        dryMix.resize ((size_t) numSamples);
        sendMix.resize ((size_t) numSamples);
    }

    std::fill_n (dryMix.begin(), numSamples, 0.0f);
    std::fill_n (sendMix.begin(), numSamples, 0.0f);
    // renderVoices renders from renderedUpTo, so each block starts again at sample 0.
    renderedUpTo = 0;
    blockGain = gain;

    for (const auto event : midi)
    {
        // Positions outside the block are clamped; two events on one sample render nothing between
        // them.
        renderVoices (juce::jlimit (0, numSamples, event.samplePosition));
        handleMidiEvent (event.data, event.numBytes, soundId);
    }

    renderVoices (numSamples);
    mixEchoes (buffer, numSamples);
    peak = clipAndMeasure (buffer, numSamples);
    return peak;
}

void ChordSynth::handleMidiEvent (const juce::uint8* data, int numBytes, int soundId)
{
    if (numBytes < 3)
        return;

    // The channel is never looked at.
    const int type = data[0] & 0xf0;
    const int note = data[1];
    const int value = data[2];

    // Velocity 127 becomes 1.0. A note-on with velocity 0 falls through to the release branch
    // below.
    if (type == 0x90 && value > 0)
    {
        startVoice (pickVoice(), note, (float) value * (1.0f / 127.0f), soundId);
        return;
    }

    // Controller 123 releases every held voice; otherwise every voice on this note is released,
    // duplicates included.
    if (type == 0xb0 && note == 123)
        releaseHeldVoices();
    else if (type == 0x80 || type == 0x90)
        for (auto& voice : voices)
            if (voice.note == note)
                releaseVoice (voice);
}

void ChordSynth::releaseHeldVoices()
{
    for (auto& voice : voices)
        if (voice.note >= 0)
            releaseVoice (voice);
}

bool ChordSynth::isSounding() const noexcept
{
    // About -80 dB: the echoes and the reverb fade out below it.
    constexpr float audible = 1.0e-4f;

    // peak is the previous block's, so the echo and reverb tails keep this true after all
    // envelopes end.
    return peak > audible
        || std::any_of (voices.begin(), voices.end(), [] (const SynthVoice& voice) { return voice.ampEnv.isActive(); });
}

SynthVoice& ChordSynth::pickVoice()
{
    // Released voices still ringing out are busy, since their envelope is active.
    for (auto& voice : voices)
        if (! voice.ampEnv.isActive())
            return voice;

    // All busy: steal round-robin, restarting the stolen voice at once.
    auto& stolen = voices[(size_t) nextSteal];
    nextSteal = (nextSteal + 1) % numVoices;
    return stolen;
}

//==============================================================================
void ChordSynth::renderVoices (int endSample)
{
    // Zero or negative when an event sits at or before the last one; renderedUpTo still moves to
    // endSample.
    const int numSamples = endSample - renderedUpTo;

    if (numSamples > 0)
        for (auto& voice : voices)
            if (voice.ampEnv.isActive())
                renderVoice (voice, renderedUpTo, numSamples);

    renderedUpTo = endSample;
}

//==============================================================================
void ChordSynth::mixEchoes (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Two independent echoes, 320 ms left and 480 ms right, fed by the delay send
    // only; the reverb then works on everything in the buffer.
    auto echo = [numSamples, this] (float* channel, std::vector<float>& line, int& position)
    {
        const int length = (int) line.size();

        for (int i = 0; i < numSamples; ++i)
        {
            // The old sample is read before the slot is overwritten with 0.35 times itself plus
            // the send, so each repeat is 0.35 of the last.
            const float d = line[(size_t) position];
            line[(size_t) position] = d * 0.35f + sendMix[(size_t) i];
            if (++position == length)
                position = 0;

            // The dry mix goes into each channel that gets an echo; the result is added to what
            // the buffer already holds.
            channel[i] += dryMix[(size_t) i] + d * 0.3f;
        }
    };

    auto* left = buffer.getWritePointer (0);

    if (buffer.getNumChannels() >= 2)
    {
        auto* right = buffer.getWritePointer (1);
        echo (left, delayLeft, delayLeftPos);
        echo (right, delayRight, delayRightPos);
        reverb.processStereo (left, right, numSamples);
    }
    else
    {
        // A mono buffer uses only the left echo line.
        echo (left, delayLeft, delayLeftPos);
        reverb.processMono (left, numSamples);
    }
}

float ChordSynth::clipAndMeasure (juce::AudioBuffer<float>& buffer, int numSamples)
{
    float largest = 0.0f;

    // Channels past the second are neither clipped nor measured.
    for (int channel = 0; channel < std::min (2, buffer.getNumChannels()); ++channel)
        largest = std::max (largest, kernels->softClip (buffer.getWritePointer (channel), numSamples));

    return largest;
}
