#include "ChordSynth.h"

#include "SampleBank.h"
#include "SynthKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The voices of the built-in synthesizer: the ten sounds' settings, starting and
// releasing notes, and rendering each voice through its envelopes and oscillators.

using namespace oscillators;

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Phases are reduced only when the main one passes 1024 cycles.
    constexpr double phaseLimit = twoPi * 1024.0;

    constexpr double tremoloRadiansPerSecond = 28.902652413026093;  // 4.6 Hz
    constexpr double vibratoRadiansPerSecond = 37.69911184307752;   // 6 Hz

    // Velocity from 80 upwards asks for the hard piano layer.
    constexpr float hardLayerVelocity = 0.62992126f;

    struct SoundSettings
    {
        float attack, decay, sustain;
        float releaseBase;
        bool releaseGrows;
        float modAttack, modDecay, modSustain, modRelease;
        float delaySend;
        bool pianoCurve;
    };

    constexpr SoundSettings soundSettings[] {
        { 0.012f, 0.25f, 0.8f,  0.9f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },  // pad
        { 0.003f, 0.25f, 0.8f,  0.45f, true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },  // saw
        { 0.006f, 0.25f, 0.8f,  0.65f, true,  0.002f, 0.5f,  0.25f, 1.0f, 0.25f, false },  // sine
        { 0.006f, 0.25f, 0.8f,  0.5f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 0.25f, false },  // triangle
        { 0.001f, 0.1f,  1.0f,  0.18f, false, 0.002f, 0.5f,  0.25f, 1.0f, 0.0f,  true  },  // piano
        { 0.002f, 1.2f,  0.35f, 0.35f, true,  0.001f, 0.45f, 0.03f, 0.5f, 0.8f,  false },  // e-piano
        { 0.004f, 0.05f, 1.0f,  0.09f, false, 0.002f, 0.5f,  0.25f, 1.0f, 0.35f, false },  // organ
        { 0.28f,  0.25f, 0.8f,  0.8f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },  // strings
        { 0.001f, 0.1f,  1.0f,  0.25f, false, 0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },  // pluck
        { 0.001f, 3.5f,  0.0f,  0.35f, false, 0.001f, 0.9f,  0.0f,  0.6f, 0.8f,  false },  // bells
    };

    // No such id reaches the synthesizer; it would play like the pad with a shorter release.
    constexpr SoundSettings unknownSoundSettings { 0.012f, 0.25f, 0.8f, 0.35f, true, 0.002f, 0.5f, 0.25f, 1.0f, 1.0f, false };

    const SoundSettings& settingsFor (int sound) noexcept
    {
        return sound >= 0 && sound < (int) std::size (soundSettings) ? soundSettings[sound] : unknownSoundSettings;
    }

    /** The next numSamples samples of an envelope, taken one by one until it shows
        its sustain level; from there JUCE's own shortcut for a held sustain fills the
        rest (and goes on step by step should it not be holding after all). It works
        on a copy, which the compiler can keep in registers. */
    void takeEnvelope (juce::ADSR& envelope, float* samples, int numSamples) noexcept
    {
        auto copy = envelope;
        const float sustain = copy.getParameters().sustain;
        int i = 0;

        while (i < numSamples)
        {
            const float value = copy.getNextSample();
            samples[i++] = value;

            if (value == sustain)
                break;
        }

        if (i < numSamples)
        {
            std::fill (samples + i, samples + numSamples, 1.0f);
            float* channels[] { samples };
            juce::AudioBuffer<float> view (channels, 1, numSamples);
            copy.applyEnvelopeToBuffer (view, i, numSamples - i);
        }

        envelope = copy;
    }

    /** The sounds that take their mod envelope: pad, e-piano and bells, and the
        unknown ids that play like the pad. */
    bool takesModulation (int sound) noexcept
    {
        return sound != saw && sound != sine && sound != triangle && sound != piano
            && sound != organ && sound != strings && sound != pluck;
    }

    /** A voice's three phases, advanced per sample in registers. */
    struct Phases
    {
        Phases (const SynthVoice& voice, double increment) noexcept
            : phase (voice.phase), phaseUp (voice.phaseUp), phaseDown (voice.phaseDown),
              step (increment), upStep (increment * upRatio), downStep (increment * downRatio)
        {
        }

        void advance() noexcept
        {
            phase += step;
            phaseUp += upStep;
            phaseDown += downStep;

            if (phase > phaseLimit)
                reduce();
        }

        /** Up to count steps with the main phase taking the given steps, stopping after
            one that reduces the phases; returns how many were taken, and the main phase
            at each of them. */
        int advanceBentSteps (const double* mainSteps, double* mainPhases, int count, bool& reduced) noexcept
        {
            double main = phase;
            int taken = 0;

            while (taken < count && main <= phaseLimit)
            {
                mainPhases[taken] = main;
                main += mainSteps[taken++];
            }

            phase = main;
            return followMainPhase (taken, reduced);
        }

        /** Up to count plain steps, stopping after one that reduces the phases; returns
            how many were taken. */
        int advanceSteps (int count, bool& reduced) noexcept
        {
            const int taken = addRepeatedly (phase, step, count, phaseLimit);
            return followMainPhase (taken, reduced);
        }

        /** Moves the two side phases on by the steps the main phase took, and reduces
            all three when the main phase passed its limit; returns taken. */
        int followMainPhase (int taken, bool& reduced) noexcept
        {
            addRepeatedly (phaseUp, upStep, taken);
            addRepeatedly (phaseDown, downStep, taken);
            reduced = phase > phaseLimit;

            if (reduced)
                reduce();

            return taken;
        }

        void reduce() noexcept
        {
            phase = std::fmod (phase, twoPi);
            phaseUp = std::fmod (phaseUp, twoPi);
            phaseDown = std::fmod (phaseDown, twoPi);
        }

        void storeTo (SynthVoice& voice) const noexcept
        {
            voice.phase = phase;
            voice.phaseUp = phaseUp;
            voice.phaseDown = phaseDown;
        }

        double phase, phaseUp, phaseDown;
        const double step, upStep, downStep;
    };
}

//==============================================================================
int addRepeatedly (double& x, double step, int count, double limit)
{
    // Within one binade every addition rounds to the same multiple of the binade's
    // unit, so a run of additions that stays clear of the binade's top (and of the
    // limit) is one exact multiply-add. Near those edges, for small x, and when the
    // step sits exactly halfway between two units, it goes one addition at a time.
    int taken = 0;

    auto addOnce = [&]
    {
        x += step;
        ++taken;
        return x > limit;
    };

    while (taken < count)
    {
        if (! (x >= step) || step <= 0.0)
        {
            if (addOnce())
                break;

            continue;
        }

        int exponent = 0;
        std::frexp (x, &exponent);
        const double top = std::min (std::ldexp (1.0, exponent), limit);
        const double unit = std::ldexp (1.0, exponent - 53);
        const double rounded = (x + step) - x;
        const double bulk = std::floor ((top - x - step - unit) / rounded) - 1.0;

        if (std::abs (step - rounded) == 0.5 * unit || ! (bulk >= 1.0))
        {
            if (addOnce())
                break;

            continue;
        }

        const int steps = (int) std::min (bulk, (double) (count - taken));
        x += steps * rounded;
        taken += steps;
    }

    return taken;
}

int harmonicCount (double frequency, double sampleRate)
{
    return juce::jlimit (3, 9, (int) (sampleRate * 0.35 / std::max (frequency, 20.0)));
}

float delaySendForSound (int sound)
{
    return sound >= 0 && sound < (int) std::size (soundSettings) ? soundSettings[sound].delaySend : 1.0f;
}

//==============================================================================
void ChordSynth::renderVoice (SynthVoice& voice, int start, int numSamples)
{
    const float level = (blockGain * 0.16f) * voice.velocityGain;
    const float send = delaySendForSound (voice.sound);

    for (int done = 0; done < numSamples;)
    {
        const int length = std::min (sliceLength, numSamples - done);

        // The envelope is taken first: a piano voice that runs out resets it in
        // nextVoiceSamples, after its last sample has been shaped.
        takeEnvelope (voice.ampEnv, envelopeRun.data(), length);

        if (takesModulation (voice.sound))
            takeEnvelope (voice.modEnv, modulationRun.data(), length);

        nextVoiceSamples (voice, modulationRun.data(), oscillatorRun.data(), length);

        auto* dry = dryMix.data() + start + done;
        auto* wet = sendMix.data() + start + done;

        for (int i = 0; i < length; ++i)
        {
            const float y = oscillatorRun[(size_t) i] * (level * envelopeRun[(size_t) i]);
            dry[i] += y;
            wet[i] += y * send;
        }

        done += length;
    }

    if (voice.note >= 0)
        voice.heldSamples += std::min (numSamples, std::numeric_limits<int>::max() - voice.heldSamples);
}

//==============================================================================
void ChordSynth::nextVoiceSamples (SynthVoice& voice, const float* modulation, float* output, int numSamples)
{
    switch (voice.sound)
    {
        case piano:  renderPiano (voice, output, numSamples); break;
        case pluck:  renderPluck (voice, output, numSamples); break;
        default:     renderOscillators (voice, modulation, output, numSamples); break;
    }
}

void ChordSynth::renderOscillators (SynthVoice& voice, const float* modulation, float* output, int numSamples)
{

    const double increment = voice.frequency * twoPi / sampleRate;
    const bool vibrato = voice.sound == organ;
    const double lfoIncrement = vibrato ? vibratoRadiansPerSecond / sampleRate
                              : voice.sound == epiano ? tremoloRadiansPerSecond / sampleRate
                              : 0.0;
    const int harmonics = harmonicCount (voice.frequency, sampleRate);
    Phases phases (voice, increment);
    double lfoPhase = voice.lfoPhase;

    // The organ's vibrato bends each step of its main phase.
    if (vibrato)
        kernels->fillVibratoSteps (lfoPhase, lfoIncrement, increment, stepRun.data(), numSamples);

    for (int done = 0; done < numSamples;)
    {
        const RunStart run { phases.phase, phases.phaseUp, phases.phaseDown, lfoPhase, increment, harmonics, voice.velocity };

        // The phases advance exactly as sample by sample. A run ends where they are
        // reduced, since the partials that are not whole multiples jump there.
        int length = 0;
        bool reduced = false;

        if (vibrato)
            length = phases.advanceBentSteps (stepRun.data() + done, phaseRun.data(), numSamples - done, reduced);
        else
            length = phases.advanceSteps (numSamples - done, reduced);

        if (lfoIncrement > 0.0)
            addRepeatedly (lfoPhase, lfoIncrement, length);

        kernels->renderRun (voice.sound, run, lfoIncrement, modulation + done, phaseRun.data(), output + done, length);
        done += length;
    }

    phases.storeTo (voice);
    voice.lfoPhase = lfoPhase;
}

void ChordSynth::renderPiano (SynthVoice& voice, float* output, int numSamples)
{
    Phases phases (voice, voice.frequency * twoPi / sampleRate);
    const auto* data = voice.sampleData;
    const double end = data != nullptr ? data->getNumSamples() - 2 : 0.0;
    const float* samples = data != nullptr ? data->getReadPointer (0) : nullptr;
    double position = voice.samplePosition;
    int i = 0;

    for (; i < numSamples && samples != nullptr && position < end; ++i)
    {
        const auto index = (int) position;
        const auto frac = (float) (position - index);
        output[i] = ((samples[index + 1] - samples[index]) * frac + samples[index]) * 1.35f;
        position += voice.sampleStep;
        phases.advance();
    }

    voice.samplePosition = position;
    phases.storeTo (voice);

    // The recording has run out: the voice ends here.
    if (i < numSamples)
    {
        voice.ampEnv.reset();
        std::fill (output + i, output + numSamples, 0.0f);
    }
}

void ChordSynth::renderPluck (SynthVoice& voice, float* output, int numSamples)
{
    Phases phases (voice, voice.frequency * twoPi / sampleRate);
    const int length = std::max (voice.pluckLength, 1);
    const float feedback = (voice.note < 0 ? voice.pluckDecay * 0.9985f : voice.pluckDecay) * 0.5f;
    auto* loop = voice.pluckBuffer.data();
    int index = voice.pluckIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        const int next = index + 1 == length ? 0 : index + 1;
        const float y = loop[index];
        loop[index] = (y + loop[next]) * feedback;
        index = next;
        output[i] = y * 0.95f;
        phases.advance();
    }

    voice.pluckIndex = index;
    phases.storeTo (voice);
}

//==============================================================================
void ChordSynth::startVoice (SynthVoice& voice, int note, float velocity, int sound)
{
    const auto& settings = settingsFor (sound);

    voice.frequency = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    voice.velocity = velocity;
    voice.velocityGain = settings.pianoCurve ? std::pow (velocity, 1.35f) * 0.92f + 0.08f
                                             : std::pow (velocity, 1.7f) * 0.94f + 0.06f;
    voice.note = note;
    voice.heldSamples = 0;
    voice.sound = sound;
    voice.phase = voice.phaseUp = voice.phaseDown = voice.lfoPhase = 0.0;
    voice.sampleData = nullptr;

    // The release is set at note-off.
    voice.ampEnv.setParameters ({ settings.attack, settings.decay, settings.sustain, voice.ampEnv.getParameters().release });
    voice.modEnv.setParameters ({ settings.modAttack, settings.modDecay, settings.modSustain, settings.modRelease });

    if (sound == pluck)
    {
        const int size = (int) voice.pluckBuffer.size();
        const int length = (int) (sampleRate / voice.frequency);
        voice.pluckLength = length < 2 ? 2 : std::min (length, size - 1);
        voice.pluckIndex = 0;

        // Low-passed noise, brighter for louder notes; the same note and velocity
        // always give the same excitation.
        juce::Random random ((juce::int64) note * 7919 + (juce::int64) (velocity * 127.0f));
        const float brightness = velocity * 0.75f + 0.2f;
        float z = 0.0f;

        for (int i = 0; i < voice.pluckLength; ++i)
        {
            const float r = random.nextFloat();
            z += (r * 2.0f - 1.0f - z) * brightness;
            voice.pluckBuffer[(size_t) i] = z;
        }

        // The loop falls by 60 dB over the ring time.
        const double ringTime = juce::jlimit (0.8, 3.0, 750.0 / voice.frequency + 0.6);
        voice.pluckDecay = (float) std::pow (0.001, 1.0 / (ringTime * voice.frequency));
    }

    if (sound == piano)
    {
        if (const auto* zone = findNearestSample (note, velocity >= hardLayerVelocity))
        {
            voice.sampleData = &zone->samples;
            voice.samplePosition = 0.0;
            voice.sampleStep = std::pow (2.0, (note - zone->note) / 12.0) * zone->sampleRate / sampleRate;
        }
    }

    voice.ampEnv.noteOn();
    voice.modEnv.noteOn();
}

void ChordSynth::releaseVoice (SynthVoice& voice)
{
    const auto& settings = settingsFor (voice.sound);
    float release = settings.releaseBase;

    // A long-held note rings out for longer: 1.1 times the held time, up to 2.6 s.
    if (settings.releaseGrows)
    {
        const float held = (float) voice.heldSamples * 1.1f / (float) sampleRate;

        if (release <= held)
            release = std::min (2.6f, held);
    }

    auto parameters = voice.ampEnv.getParameters();
    parameters.release = release;
    voice.ampEnv.setParameters (parameters);
    voice.ampEnv.noteOff();
    voice.modEnv.noteOff();
    voice.note = -1;
}
