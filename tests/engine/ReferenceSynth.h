/*
 * A per-sample reference model of the built-in synthesizer. prepare must run first: it sets the
 * rate, resets all 32 voices, and sizes the pluck buffers, delay lines and mix buffers. render
 * splits each block at its MIDI events. It renders every active voice into a dry mix and a send
 * mix up to each event, then starts, steals or releases voices for that event. Finally it feeds
 * the send mix through one feedback delay per channel, adds everything to the buffer, runs the
 * reverb, soft-clips, and returns the peak. The sound id given to render is fixed onto each voice
 * at note-on, so voices keep their sound even if later blocks pass another id.
 */
#pragma once

#include "engine/SampleBank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

/** The built-in synthesizer written the plain way, straight from its formulas: one
    std::sin per partial per sample. The real one renders in vectors; the tests hold
    it to this within 1e-6 per output sample. */
class ReferenceSynth
{
public:
    /* Per-voice state. note is -1 once the key is released, while ampEnv may still be ringing.
       heldSamples counts only the samples rendered while the key is held. */
    struct Voice
    {
        juce::ADSR ampEnv, modEnv;
        double phase = 0.0, phaseUp = 0.0, phaseDown = 0.0, frequency = 440.0, lfoPhase = 0.0;
        float velocityGain = 0.0f, velocity = 0.0f;
        int note = -1, heldSamples = 0, sound = 0;
        std::vector<float> pluckBuffer;
        int pluckLength = 0, pluckIndex = 0;
        float pluckDecay = 0.0f;
        const juce::AudioBuffer<float>* sampleData = nullptr;
        double samplePosition = 0.0, sampleStep = 1.0;
    };

    /* One row per sound id. grows lets the release stretch with how long the key was held. send is
       the fraction of the voice fed to the delays. pianoCurve selects the velocity-to-gain curve. */
    struct Sound
    {
        float attack, decay, sustain, release;
        bool grows;
        float modAttack, modDecay, modSustain, modRelease, send;
        bool pianoCurve;
    };

    /* Ids 0 to 9 index the table directly. Any other id uses row 0 with its release shortened to
       0.35 s. */
    static Sound sound (int id)
    {
        static const Sound table[] {
            { 0.012f, 0.25f, 0.8f,  0.9f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },
            { 0.003f, 0.25f, 0.8f,  0.45f, true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },
            { 0.006f, 0.25f, 0.8f,  0.65f, true,  0.002f, 0.5f,  0.25f, 1.0f, 0.25f, false },
            { 0.006f, 0.25f, 0.8f,  0.5f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 0.25f, false },
            { 0.001f, 0.1f,  1.0f,  0.18f, false, 0.002f, 0.5f,  0.25f, 1.0f, 0.0f,  true  },
            { 0.002f, 1.2f,  0.35f, 0.35f, true,  0.001f, 0.45f, 0.03f, 0.5f, 0.8f,  false },
            { 0.004f, 0.05f, 1.0f,  0.09f, false, 0.002f, 0.5f,  0.25f, 1.0f, 0.35f, false },
            { 0.28f,  0.25f, 0.8f,  0.8f,  true,  0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },
            { 0.001f, 0.1f,  1.0f,  0.25f, false, 0.002f, 0.5f,  0.25f, 1.0f, 1.0f,  false },
            { 0.001f, 3.5f,  0.0f,  0.35f, false, 0.001f, 0.9f,  0.0f,  0.6f, 0.8f,  false },
        };

        if (id >= 0 && id < 10)
            return table[id];

        auto unknown = table[0];
        unknown.release = 0.35f;
        return unknown;
    }

    /* Resets every voice and sizes the buffers from the rate. At 44100 Hz the left delay is 14112
       samples, the right is 21168, and each pluck buffer is 5512, since that exceeds the 1024
       minimum. */
    void prepare (double rate)
    {
        sampleRate = rate;

        for (auto& v : voices)
        {
            v.ampEnv.setSampleRate (rate);
            /* A 2.2 s release is the starting value. startVoice keeps whatever release the
               envelope already holds, and releaseVoice replaces it at note-off. */
            v.ampEnv.setParameters ({ 0.012f, 0.25f, 0.8f, 2.2f });
            v.ampEnv.reset();
            v.modEnv.setSampleRate (rate);
            v.modEnv.setParameters ({ 0.002f, 0.5f, 0.25f, 1.0f });
            v.modEnv.reset();
            v.phase = v.phaseUp = v.phaseDown = v.lfoPhase = 0.0;
            v.note = -1;
            v.sampleData = nullptr;
            v.pluckBuffer.assign ((size_t) std::max (1024, (int) (rate * 0.125)), 0.0f);
        }

        nextSteal = 0;
        delayLeft.assign ((size_t) std::max (1, (int) (rate * 0.32)), 0.0f);
        delayRight.assign ((size_t) std::max (1, (int) (rate * 0.48)), 0.0f);
        delayLeftPos = delayRightPos = 0;
        /* The mix buffers start at 8192 samples and grow in render when a block is longer. */
        dryMix.assign (8192, 0.0f);
        sendMix.assign (8192, 0.0f);
        reverb.setSampleRate (rate);
        juce::Reverb::Parameters p;
        p.roomSize = 0.7f;
        p.damping = 0.35f;
        p.wetLevel = 0.33f;
        p.dryLevel = 0.85f;
        p.width = 1.0f;
        p.freezeMode = 0.0f;
        reverb.setParameters (p);
        reverb.reset();
    }

    /* Returns the previous peak unchanged, and writes nothing, if the rate is not positive, the
       block is empty, or there are no channels. blockGain scales every voice in this block. */
    float render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int soundId, float blockGain)
    {
        const int n = buffer.getNumSamples();

        if (sampleRate <= 0.0 || n < 1 || buffer.getNumChannels() < 1)
            return peak;

        if ((int) dryMix.size() < n)
        {
            dryMix.resize ((size_t) n);
            sendMix.resize ((size_t) n);
        }

        std::fill_n (dryMix.begin(), n, 0.0f);
        std::fill_n (sendMix.begin(), n, 0.0f);
        position = 0;
        gain = blockGain;

        /* Voices are rendered up to each event's position, clamped to the block, before the event
           applies. A note therefore starts at its exact sample offset. */
        for (const auto event : midi)
        {
            renderVoices (juce::jlimit (0, n, event.samplePosition));
            const auto* d = event.data;
            const int status = d[0] & 0xf0;

            /* A note-on with velocity 0 skips this branch and is handled below as a note-off. */
            if (status == 0x90 && d[2] > 0)
            {
                Voice* picked = nullptr;

                /* Takes the first voice whose envelope is idle. If all 32 are busy, voices are
                   stolen in round-robin order. */
                for (auto& v : voices)
                    if (! v.ampEnv.isActive())
                    {
                        picked = &v;
                        break;
                    }

                if (picked == nullptr)
                {
                    picked = &voices[(size_t) nextSteal];
                    nextSteal = (nextSteal + 1) % 32;
                }

                startVoice (*picked, d[1], (float) d[2] * (1.0f / 127.0f), soundId);
            }
            else if (status == 0x80 || status == 0x90 || (status == 0xb0 && d[1] == 123))
            {
                for (auto& v : voices)
                    if (v.note >= 0 && (status == 0xb0 || v.note == d[1]))
                        releaseVoice (v);
            }
        }

        renderVoices (n);

        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;

        /* Each channel has its own feedback delay. It reads the old sample, writes back 0.35 of it
           plus this sample's send, and advances with wrap-around; 0.3 of the delayed sample joins
           the output. A mono buffer uses only the left delay. */
        for (int i = 0; i < n; ++i)
        {
            const float d = delayLeft[(size_t) delayLeftPos];
            delayLeft[(size_t) delayLeftPos] = d * 0.35f + sendMix[(size_t) i];
            delayLeftPos = (delayLeftPos + 1) % (int) delayLeft.size();
            left[i] += dryMix[(size_t) i] + d * 0.3f;

            if (right != nullptr)
            {
                const float e = delayRight[(size_t) delayRightPos];
                delayRight[(size_t) delayRightPos] = e * 0.35f + sendMix[(size_t) i];
                delayRightPos = (delayRightPos + 1) % (int) delayRight.size();
                right[i] += dryMix[(size_t) i] + e * 0.3f;
            }
        }

        if (right != nullptr)
            reverb.processStereo (left, right, n);
        else
            reverb.processMono (left, n);

        /* tanh soft-clips both channels. The peak is the largest absolute value after clipping. */
        peak = 0.0f;

        for (auto* channel : { left, right })
            if (channel != nullptr)
                for (int i = 0; i < n; ++i)
                {
                    channel[i] = std::tanh (channel[i]);
                    peak = std::max (peak, std::abs (channel[i]));
                }

        return peak;
    }

    /* Sums sin(k·phase)/k for k from 1 to harmonics, scaled by 0.62. For example, with 3
       harmonics: sin x + sin 2x/2 + sin 3x/3. */
    static float bandLimitedSaw (double phase, int harmonics)
    {
        float sum = 0.0f;

        for (int k = 1; k <= harmonics; ++k)
            sum += (float) std::sin (k * phase) / (float) k;

        return 0.62f * sum;
    }

    std::array<Voice, 32> voices;
    int nextSteal = 0;
    double sampleRate = 44100.0;
    std::vector<float> delayLeft, delayRight;
    int delayLeftPos = 0, delayRightPos = 0;
    std::vector<float> dryMix, sendMix;
    juce::Reverb reverb;
    float peak = 0.0f;

private:
    /* Renders each active voice from position up to end, then moves position to end. render calls
       this once per event and once at block end, so every sample is rendered exactly once. */
    void renderVoices (int end)
    {
        for (auto& v : voices)
        {
            if (! v.ampEnv.isActive())
                continue;

            /* The send comes from the voice's own sound, chosen at note-on, not from the soundId
               passed to this block. */
            const float send = sound (v.sound).send;

            for (int i = position; i < end; ++i)
            {
                const float e = v.ampEnv.getNextSample();
                const float s = nextVoiceSample (v);
                const float y = s * (((gain * 0.16f) * v.velocityGain) * e);
                dryMix[(size_t) i] += y;
                sendMix[(size_t) i] += y * send;
            }

            /* Held time grows only while the key is down. releaseVoice reads it to stretch the
               release. */
            if (v.note >= 0)
                v.heldSamples += std::max (0, end - position);
        }

        position = end;
    }

    float nextVoiceSample (Voice& v)
    {
        /* The harmonic count is sampleRate·0.35/frequency, clamped to 3..9, with frequencies below
           20 Hz treated as 20. At 44100 Hz, 440 Hz gives 35 and so 9; 2000 Hz gives 7.7 and so 7. */
        const int harmonics = juce::jlimit (3, 9, (int) (sampleRate * 0.35 / std::max (v.frequency, 20.0)));
        const double inc = v.frequency * juce::MathConstants<double>::twoPi / sampleRate;
        const double x = v.phase, xu = v.phaseUp, xd = v.phaseDown;
        const float vel = v.velocity;
        auto sine = [] (double a) { return (float) std::sin (a); };
        double step = inc;
        float value = 0.0f;

        switch (v.sound)
        {
            case 1:
                value = bandLimitedSaw (x, harmonics) * 0.75f;
                break;
            case 2:
                value = sine (x) * 0.9f;
                break;
            case 3:
                value = sine (x) - sine (3 * x) / 9.0f;
                if (harmonics > 4) value += sine (5 * x) / 25.0f;
                if (harmonics > 6) value -= sine (7 * x) / 49.0f;
                value *= 0.85f;
                break;
            case 4:
            {
                /* With no sample, or within two samples of its end, the envelope is reset so the
                   voice goes idle. The interpolation below never reads past ch[i + 1]. */
                if (v.sampleData == nullptr || v.samplePosition >= v.sampleData->getNumSamples() - 2)
                {
                    v.ampEnv.reset();
                    return 0.0f;
                }

                const auto* ch = v.sampleData->getReadPointer (0);
                const int i = (int) v.samplePosition;
                const auto frac = (float) (v.samplePosition - i);
                /* Linear interpolation between neighbouring samples at the fractional read
                   position. */
                value = ((ch[i + 1] - ch[i]) * frac + ch[i]) * 1.35f;
                v.samplePosition += v.sampleStep;
                break;
            }
            case 5:
            {
                const float m = v.modEnv.getNextSample();
                value = (sine (2 * x) * 0.12f + sine (x) * 0.8f + m * (0.55f * vel * vel + 0.15f) * sine (3.58 * x))
                      * (sine (v.lfoPhase) * 0.12f + 1.0f);
                v.lfoPhase += 28.902652413026093 / sampleRate;
                break;
            }
            case 6:
                value = (sine (0.5 * x) * 0.3f + sine (x) * 0.55f + sine (2 * x) * 0.28f + sine (3 * x) * 0.18f + sine (4 * x) * 0.14f) * 0.55f;
                /* Only this sound bends step, giving a slow pitch wobble. phaseUp and phaseDown
                   still advance by the plain increment. */
                step = inc * (1.0 + 0.0035 * sine (v.lfoPhase));
                v.lfoPhase += 37.69911184307752 / sampleRate;
                break;
            case 7:
                value = (bandLimitedSaw (xu, harmonics) + bandLimitedSaw (x, harmonics) + bandLimitedSaw (xd, harmonics)) * 0.42f;
                break;
            case 8:
            {
                const int length = std::max (v.pluckLength, 1);
                /* Once the key is released, the string loses energy faster through an extra 0.9985
                   factor per sample. */
                const float g = v.note < 0 ? v.pluckDecay * 0.9985f : v.pluckDecay;
                const float y = v.pluckBuffer[(size_t) v.pluckIndex];
                /* Averages each sample with its neighbour and scales by g. This Karplus-Strong
                   loop loses high frequencies first. */
                v.pluckBuffer[(size_t) v.pluckIndex] = (y + v.pluckBuffer[(size_t) ((v.pluckIndex + 1) % length)]) * (g * 0.5f);
                v.pluckIndex = (v.pluckIndex + 1) % length;
                value = y * 0.95f;
                break;
            }
            case 9:
            {
                const float m = v.modEnv.getNextSample();
                value = ((sine (5.43 * x) * 0.24f + sine (2.74 * x) * 0.5f) * m + sine (x) + sine (8.9 * x) * (m * m * 0.1f)) * 0.8f;
                break;
            }
            default:
            {
                const float m = v.modEnv.getNextSample();
                value = ((sine (xu) + sine (x)) * 0.44f + sine (xd) * 0.16f + sine (0.5 * x) * 0.28f
                         + sine (2 * x) * (m * (vel * 0.14f) + 0.22f) + sine (3 * x) * 0.08f) / 1.55f;
                break;
            }
        }

        /* phaseUp runs slightly sharp and phaseDown slightly flat. They are the detuned copies
           read by sound 7 and by the default sound. */
        v.phase += step;
        v.phaseUp += inc * 1.0055;
        v.phaseDown += inc * 0.9965;

        /* Once the main phase passes this bound, all three phases are reduced modulo 2π to keep
           their values small. */
        if (v.phase > 6433.981754551896)
        {
            v.phase = std::fmod (v.phase, juce::MathConstants<double>::twoPi);
            v.phaseUp = std::fmod (v.phaseUp, juce::MathConstants<double>::twoPi);
            v.phaseDown = std::fmod (v.phaseDown, juce::MathConstants<double>::twoPi);
        }

        return value;
    }

    void startVoice (Voice& v, int note, float velocity, int soundId)
    {
        const auto s = sound (soundId);
        /* Equal temperament with note 69 at 440 Hz. For example, note 81 gives 880 Hz. */
        v.frequency = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        v.velocity = velocity;
        /* Both curves give full gain at velocity 1 (0.92 + 0.08 and 0.94 + 0.06). They differ in
           their exponent and in the floor kept at low velocity. */
        v.velocityGain = s.pianoCurve ? std::pow (velocity, 1.35f) * 0.92f + 0.08f : std::pow (velocity, 1.7f) * 0.94f + 0.06f;
        v.note = note;
        v.heldSamples = 0;
        v.sound = soundId;
        v.phase = v.phaseUp = v.phaseDown = v.lfoPhase = 0.0;
        v.sampleData = nullptr;
        /* Keeps the envelope's current release. releaseVoice sets the real one at note-off. */
        v.ampEnv.setParameters ({ s.attack, s.decay, s.sustain, v.ampEnv.getParameters().release });
        v.modEnv.setParameters ({ s.modAttack, s.modDecay, s.modSustain, s.modRelease });

        if (soundId == 8)
        {
            /* The string length is one period in samples, at least 2 and at most the buffer size
               minus 1. For example, 44100/440 gives 100. */
            const int length = (int) (sampleRate / v.frequency);
            v.pluckLength = length < 2 ? 2 : std::min (length, (int) v.pluckBuffer.size() - 1);
            v.pluckIndex = 0;
            /* Seeded from note and velocity, so the same note at the same velocity always gets the
               same excitation. */
            juce::Random random ((juce::int64) note * 7919 + (juce::int64) (velocity * 127.0f));
            const float a = velocity * 0.75f + 0.2f;
            float z = 0.0f;

            for (int i = 0; i < v.pluckLength; ++i)
            {
                const float r = random.nextFloat();
                /* A one-pole lowpass over white noise. Higher velocity raises a, which lets more
                   high frequencies into the string. */
                z += (r * 2.0f - 1.0f - z) * a;
                v.pluckBuffer[(size_t) i] = z;
            }

            /* The decay time d is 750/f + 0.6 seconds, clamped to 0.8..3.0; 440 Hz gives about 2.3
               s. Applying g once per period, over d·f periods, reduces the amplitude to 0.001. */
            const double d = juce::jlimit (0.8, 3.0, 750.0 / v.frequency + 0.6);
            v.pluckDecay = (float) std::pow (0.001, 1.0 / (d * v.frequency));
        }

        if (soundId == 4)
            if (const auto* zone = findNearestSample (note, velocity >= 0.62992126f))
            {
                v.sampleData = &zone->samples;
                v.samplePosition = 0.0;
                v.sampleStep = std::pow (2.0, (note - zone->note) / 12.0) * zone->sampleRate / sampleRate;
            }

        v.ampEnv.noteOn();
        v.modEnv.noteOn();
    }

    void releaseVoice (Voice& v)
    {
        const auto s = sound (v.sound);
        float t = s.release;

        if (s.grows)
        {
            /* For growing sounds, held seconds × 1.1 replace the release when they reach it,
               capped at 2.6 s. Held for 1 s, sound 0's 0.9 s release becomes 1.1 s. */
            const float h = (float) v.heldSamples * 1.1f / (float) sampleRate;

            if (t <= h)
                t = std::min (2.6f, h);
        }

        auto p = v.ampEnv.getParameters();
        p.release = t;
        v.ampEnv.setParameters (p);
        v.ampEnv.noteOff();
        v.modEnv.noteOff();
        /* Marking the voice released stops its held-sample count and keeps later note-offs from
           releasing it again. */
        v.note = -1;
    }

    /* Sample index within the current block up to which every voice has already been rendered. */
    int position = 0;
    float gain = 0.0f;
};
