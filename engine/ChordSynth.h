#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>
#include <vector>

/** One voice of the built-in synthesizer. */
struct SynthVoice
{
    juce::ADSR ampEnv;   // the voice is free exactly when this is idle
    juce::ADSR modEnv;   // heard in the pad, e-piano and bells
    double phase = 0.0;
    double phaseUp = 0.0;     // runs 1.0055 times as fast as phase
    double phaseDown = 0.0;   // runs 0.9965 times as fast as phase
    double frequency = 440.0;
    double lfoPhase = 0.0;    // e-piano tremolo, organ vibrato
    float velocityGain = 0.0f;
    float velocity = 0.0f;
    int note = -1;            // -1 when free, or released and ringing out
    int heldSamples = 0;
    int sound = 0;
    std::vector<float> pluckBuffer;
    int pluckLength = 0;
    int pluckIndex = 0;
    float pluckDecay = 0.0f;
    const juce::AudioBuffer<float>* sampleData = nullptr;   // a piano zone of the sample bank
    double samplePosition = 0.0;
    double sampleStep = 1.0;
};

/** How much of a sound goes to the echoes. */
float delaySendForSound (int sound);

/** Adds step to x count times, rounding after each addition exactly as a loop of
    additions would, but in far fewer operations; stops early after the addition that
    takes x above limit. Returns the number of additions made. */
int addRepeatedly (double& x, double step, int count,
                   double limit = std::numeric_limits<double>::infinity());

/** How many harmonics the sawtooth sounds give a note: 3 to 9, its highest staying
    at or below 0.35 × the sample rate where it can. */
int harmonicCount (double frequency, double sampleRate);

namespace oscillators { struct KernelTable; }

/** The instruction sets that the synthesizer's vector code is built for, narrowest first. */
enum class SynthKernels { plain, avx2, avx512 };

/** The processor's own 32-voice synthesizer: ten sounds, two echo lines, a reverb
    and a soft clip. Touched only by the audio thread. */
class ChordSynth
{
public:
    static constexpr int numVoices = 32;

    /** Starts on the widest kernels that this processor runs. */
    ChordSynth();

    /** The widest kernels that this processor and its system run. */
    static SynthKernels widestKernels();

    /** Renders with the given kernels, or the widest below them that this processor
        runs; returns the ones now in use. All of them give the same sound; the
        benchmark and the tests compare them. */
    SynthKernels useKernels (SynthKernels wanted);

    /** Sizes every buffer for the rate and drops whatever was sounding. */
    void prepare (double newSampleRate);

    /** Adds one block of the synthesizer to the buffer's first one or two channels,
        playing the block's MIDI on its exact samples; returns the block's peak. */
    float renderSynthBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int soundId, float gain);

    /** Renders every sounding voice from where the block got to up to endSample. */
    void renderVoices (int endSample);

    /** The voice's next numSamples oscillator samples, advancing its state. The pad,
        e-piano and bells hear `modulation`, their mod envelope's next samples. A piano
        voice whose recording runs out ends there: its envelope is reset. The output
        needs room for 7 samples past numSamples. */
    void nextVoiceSamples (SynthVoice& voice, const float* modulation, float* output, int numSamples);

    void startVoice (SynthVoice& voice, int note, float velocity, int sound);
    void releaseVoice (SynthVoice& voice);

    /** Releases every held note with its sound's release, as all notes off does. */
    void releaseHeldVoices();

    /** Whether a voice still sounds or the last block was loud enough to hear. */
    bool isSounding() const noexcept;

    std::array<SynthVoice, numVoices> voices;
    int nextSteal = 0;
    double sampleRate = 44100.0;
    std::vector<float> delayLeft;
    std::vector<float> delayRight;
    int delayLeftPos = 0;
    int delayRightPos = 0;
    std::vector<float> dryMix;
    std::vector<float> sendMix;
    juce::Reverb reverb;
    float peak = 0.0f;

private:
    void handleMidiEvent (const juce::uint8* data, int numBytes, int soundId);
    SynthVoice& pickVoice();
    void renderVoice (SynthVoice& voice, int start, int numSamples);
    void mixEchoes (juce::AudioBuffer<float>& buffer, int numSamples);
    float clipAndMeasure (juce::AudioBuffer<float>& buffer, int numSamples);

    void renderPiano (SynthVoice& voice, float* output, int numSamples);
    void renderPluck (SynthVoice& voice, float* output, int numSamples);
    void renderOscillators (SynthVoice& voice, const float* modulation, float* output, int numSamples);

    // Voices render in slices of this many samples, through these scratch runs:
    // envelope, oscillator and mod envelope samples, the organ's steps and phases.
    static constexpr int sliceLength = 512;

    const oscillators::KernelTable* kernels = nullptr;
    int renderedUpTo = 0;    // of the block being rendered
    float blockGain = 0.0f;  // of the block being rendered
    std::array<float, sliceLength> envelopeRun {};
    std::array<float, sliceLength + 8> oscillatorRun {};
    std::array<float, sliceLength + 8> modulationRun {};
    std::array<double, sliceLength + 8> stepRun {};
    std::array<double, sliceLength + 8> phaseRun {};
};
