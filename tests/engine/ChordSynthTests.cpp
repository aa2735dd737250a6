/*
 * Tests the chord synthesizer in two ways. A parameterised suite feeds every instruction-set
 * kernel this processor runs, plus a reference synthesizer, the same pseudo-random MIDI, and
 * requires their output samples and voice state to agree. Single tests pin down buffer sizes,
 * pitch and velocity curves, harmonic counts, pluck loops, release times, delay sends, stealing,
 * note-off handling, gain, peaks, buffer growth and piano zones. The last group runs the whole
 * block renderer through TransportRig and checks that the processor's synthesizer gets the block
 * MIDI at the level setting, and stops taking notes once the output moves away.
 */
#include "ReferenceSynth.h"
#include "TransportRig.h"

#include "engine/BuiltInSounds.h"
#include "engine/ChordSynth.h"
#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    // Returns a zeroed buffer, so every comparison starts from silence whether the renderer adds
    // to the buffer or overwrites it.
    juce::AudioBuffer<float> block (int channels, int length)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        buffer.clear();
        return buffer;
    }

    /** A pseudo-random performance: chords, single notes, note-offs on any channel,
        note-ons with velocity 0, all-notes-off, more notes than voices, notes from the
        lowest to the highest, and blocks of many lengths, one longer than the mix buffers. */
    struct Performance
    {
        // The seeded generator repeats the same blocks and events for a given seed, so a failure
        // can be reproduced.
        explicit Performance (int seed) : random (seed) {}

        int nextBlockLength()
        {
            ++blockCount;

            // The seventh block is 9000 samples, more than the 8192 that prepare gives the mix
            // buffers, so buffer growth happens mid-performance. Other blocks are 1 to 699
            // samples, because nextInt's upper bound is exclusive.
            if (blockCount == 7)
                return 9000;

            return random.nextInt ({ 1, 700 });
        }

        juce::MidiBuffer nextEvents (int length)
        {
            juce::MidiBuffer midi;
            // About four blocks in ten carry 1 to 11 events and the rest none, so voices also run
            // across empty blocks.
            const int count = random.nextInt (100) < 40 ? random.nextInt ({ 1, 12 }) : 0;

            for (int e = 0; e < count; ++e)
            {
                const int position = random.nextInt (length);
                // Channels run from 1 to 16; releases ignore the channel, so a note-off may land
                // on a different channel from its note-on.
                const int channel = random.nextInt ({ 1, 17 });
                const int choice = random.nextInt (100);

                // Choices below 55 start notes. Note-offs and velocity-0 note-ons take 55 to 89
                // only while notes are held; with nothing held, choices 55 to 92 all become
                // all-notes-off. Choices from 93 send controller 64.
                if (choice < 55)
                {
                    // One note in ten is drawn from the whole range 0 to 127, the rest from 21 to
                    // 108. Velocity runs from 1 to 127, so these note-ons never have velocity 0.
                    const int note = random.nextInt (100) < 10 ? random.nextInt (128) : random.nextInt ({ 21, 109 });
                    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) random.nextInt ({ 1, 128 })), position);
                    // Pitches are tracked without channel and duplicates are kept, so a repeated
                    // pitch can be released more than once.
                    held.push_back (note);
                }
                else if (choice < 90 && ! held.empty())
                {
                    // Removing the chosen pitch means each release matches an earlier note-on from
                    // this list.
                    const auto index = (size_t) random.nextInt ((int) held.size());
                    const int note = held[index];
                    held.erase (held.begin() + (long) index);

                    if (choice < 80)
                        midi.addEvent (juce::MidiMessage::noteOff (channel, note), position);
                    else
                        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0), position);
                }
                else if (choice < 93)
                {
                    midi.addEvent (juce::MidiMessage::allNotesOff (channel), position);
                    held.clear();
                }
                else
                {
                    // The synthesizer takes no action on this controller, as
                    // NoteOffsAndAllNotesOffOnAnyChannel checks.
                    midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 127), position);
                }
            }

            return midi;
        }

        juce::Random random;
        int blockCount = 0;
        std::vector<int> held;
    };

    // One suite run: the sound id, the sample rate, the channel count and the length of the
    // performance in seconds.
    struct Setting
    {
        int sound;
        double rate;
        int channels;
        double seconds;
    };

    std::string nameOf (const testing::TestParamInfo<Setting>& info)
    {
        // Test names may hold only letters, digits and underscores, so the colon in a sound key
        // becomes an underscore; rate and mono or stereo are appended.
        return juce::String (soundKeyForId (info.param.sound)).replaceCharacter (':', '_').toStdString()
             + "_" + std::to_string ((int) info.param.rate) + (info.param.channels == 1 ? "_mono" : "_stereo");
    }

    std::vector<Setting> settings()
    {
        std::vector<Setting> result;

        // Ten sounds, each run at 48 kHz stereo for 4 s and at 44.1 kHz mono for 1.5 s, give
        // twenty instantiations.
        for (int sound = 0; sound < 10; ++sound)
        {
            result.push_back ({ sound, 48000.0, 2, 4.0 });
            result.push_back ({ sound, 44100.0, 1, 1.5 });
        }

        return result;
    }
}

//==============================================================================
class SynthAgainstReference : public testing::TestWithParam<Setting> {};

TEST_P (SynthAgainstReference, EveryOutputSampleWithinOneMillionth)
{
    const auto setting = GetParam();
    ReferenceSynth reference;
    reference.prepare (setting.rate);

    // One synthesizer per instruction set that this processor runs, all fed alike.
    std::vector<std::unique_ptr<ChordSynth>> synths;

    for (auto kernels : { SynthKernels::plain, SynthKernels::avx2, SynthKernels::avx512 })
    {
        // Skipping by comparison relies on the enumerators rising with width, so only kernels up
        // to widestKernels are built.
        if (kernels > ChordSynth::widestKernels())
            continue;

        synths.push_back (std::make_unique<ChordSynth>());
        synths.back()->useKernels (kernels);
        synths.back()->prepare (setting.rate);
    }

    // Adding the sound id to the seed gives each sound a different but repeatable performance.
    Performance performance (1234 + setting.sound);
    const auto total = (int) (setting.rate * setting.seconds);
    std::vector<float> largest (synths.size());

    for (int done = 0; done < total;)
    {
        // Clamping to what remains makes the last block end exactly at total.
        const int length = std::min (performance.nextBlockLength(), total - done);
        const auto midi = performance.nextEvents (length);
        // Past the midpoint the gain jumps to 2.5, so louder output and a mid-performance gain
        // change are compared too.
        const float gain = done > total / 2 ? 2.5f : 1.0f;
        auto expected = block (setting.channels, length);
        const float expectedPeak = reference.render (expected, midi, setting.sound, gain);

        for (size_t k = 0; k < synths.size(); ++k)
        {
            auto actual = block (setting.channels, length);
            // The peak is asserted per block, so the run stops at the first block whose peak
            // differs.
            ASSERT_NEAR (synths[k]->renderSynthBlock (actual, midi, setting.sound, gain), expectedPeak, 1.0e-6f);

            // Keeps the worst absolute difference per kernel across all blocks and channels; the
            // bound is checked at the end, so the report gives the largest error rather than the
            // first.
            for (int channel = 0; channel < setting.channels; ++channel)
                for (int i = 0; i < length; ++i)
                    largest[k] = std::max (largest[k], std::abs (actual.getSample (channel, i) - expected.getSample (channel, i)));
        }

        done += length;
    }

    for (size_t k = 0; k < synths.size(); ++k)
    {
        const auto& synth = *synths[k];
        EXPECT_LE (largest[k], 1.0e-6f) << "kernels " << k;
        // The internal state must agree as well: the next voice to steal, the left delay position,
        // and for each voice its note, envelope activity, phase within 1e-9 and held sample count,
        // from which release time is chosen.
        EXPECT_EQ (synth.nextSteal, reference.nextSteal);
        EXPECT_EQ (synth.delayLeftPos, reference.delayLeftPos);

        for (size_t v = 0; v < synth.voices.size(); ++v)
        {
            EXPECT_EQ (synth.voices[v].note, reference.voices[v].note) << v;
            EXPECT_EQ (synth.voices[v].ampEnv.isActive(), reference.voices[v].ampEnv.isActive()) << v;
            EXPECT_NEAR (synth.voices[v].phase, reference.voices[v].phase, 1.0e-9) << v;
            EXPECT_EQ (synth.voices[v].heldSamples, reference.voices[v].heldSamples) << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (AllSounds, SynthAgainstReference, testing::ValuesIn (settings()), nameOf);

//==============================================================================
namespace
{
    // Adds events in list order; MidiBuffer puts an event after those already at the same
    // position, so ties keep the order given.
    juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;

        for (const auto& [message, position] : events)
            midi.addEvent (message, position);

        return midi;
    }

    // Renders one block into a fresh buffer and returns its peak; the defaults are 512 samples,
    // unity gain and stereo.
    float render (ChordSynth& synth, const juce::MidiBuffer& midi, int sound, int length = 512, float gain = 1.0f, int channels = 2)
    {
        auto buffer = block (channels, length);
        return synth.renderSynthBlock (buffer, midi, sound, gain);
    }

    // A released voice has note -1 while its envelope still rings, so this counts held notes, not
    // sounding voices.
    int heldNotes (const ChordSynth& synth)
    {
        int count = 0;

        for (const auto& voice : synth.voices)
            count += voice.note >= 0 ? 1 : 0;

        return count;
    }

    // Throws rather than returning, so a missing zone fails the test that asked for it.
    const SampleZone& zoneOf (int note, bool hard)
    {
        for (const auto& zone : getSampleBank())
            if (zone.note == note && zone.isHard == hard)
                return zone;

        throw std::runtime_error ("no such zone");
    }
}

TEST (ChordSynth, BuffersSizedForTheRate)
{
    // Left delay holds 0.32 s and right 0.48 s of samples, for example 44100 × 0.32 = 14112. Pluck
    // buffers are 5512 at 44.1 kHz, 6000 at 48 kHz and 1024 at 8 kHz. Mix buffers are 8192 at
    // every rate.
    const struct { double rate; size_t left, right, pluck; } cases[] {
        { 44100.0, 14112, 21168, 5512 },
        { 48000.0, 15360, 23040, 6000 },
        { 8000.0,  2560,  3840,  1024 },
    };

    for (const auto& c : cases)
    {
        ChordSynth synth;
        // Before prepare nothing is allocated.
        EXPECT_TRUE (synth.delayLeft.empty() && synth.dryMix.empty());
        synth.prepare (c.rate);
        EXPECT_EQ (synth.delayLeft.size(), c.left) << c.rate;
        EXPECT_EQ (synth.delayRight.size(), c.right) << c.rate;
        EXPECT_EQ (synth.dryMix.size(), 8192u);
        EXPECT_EQ (synth.sendMix.size(), 8192u);

        for (const auto& voice : synth.voices)
            EXPECT_EQ (voice.pluckBuffer.size(), c.pluck) << c.rate;
    }
}

TEST (ChordSynth, NoteFrequencyAndVelocityCurves)
{
    ChordSynth synth;
    synth.prepare (44100.0);
    auto& voice = synth.voices[0];

    // Pitch is equal-tempered from 440 Hz at note 69, so note 60 gives 440 × 2^(-9/12) ≈ 261.626
    // Hz and note 21 gives 27.5 Hz. Velocity gain depends on the sound: velocity 91 gives 0.593 on
    // sound 0 but 0.667 on sound 4, and velocity 127 gives 1.
    const struct { int note; int velocity; int sound; double frequency; float gain; } cases[] {
        { 69, 91, 0, 440.0,          0.59337f },
        { 60, 91, 4, 261.6255653006, 0.66662f },
        { 60, 127, 7, 261.6255653006, 1.0f },
        { 21, 1, 4, 27.5,            0.08133f },
        { 108, 1, 2, 4186.009044809, 0.06025f },
    };

    for (const auto& c : cases)
    {
        synth.startVoice (voice, c.note, (float) c.velocity * (1.0f / 127.0f), c.sound);
        EXPECT_NEAR (voice.frequency, c.frequency, 1.0e-9) << c.note;
        EXPECT_NEAR (voice.velocityGain, c.gain, 1.0e-5f) << c.note << " " << c.velocity;
        EXPECT_EQ (voice.note, c.note);
        EXPECT_EQ (voice.sound, c.sound);
        EXPECT_TRUE (voice.ampEnv.isActive());
    }
}

TEST (ChordSynth, HarmonicCounts)
{
    // The count falls from 9 for low notes as frequency nears the rate's limit, and stays at 3
    // even for 12000 Hz at 44.1 kHz or 1000 Hz at 8 kHz. The same frequency can get different
    // counts at different rates.
    const struct { double frequency, rate; int harmonics; } cases[] {
        { 440.0, 44100.0, 9 }, { 2000.0, 44100.0, 7 }, { 5000.0, 44100.0, 3 }, { 12000.0, 44100.0, 3 },
        { 10.0, 44100.0, 9 }, { 3000.0, 48000.0, 5 }, { 1800.0, 48000.0, 9 }, { 1000.0, 8000.0, 3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (harmonicCount (c.frequency, c.rate), c.harmonics) << c.frequency << " Hz at " << c.rate;
}

TEST (ChordSynth, PluckLoopLengthAndDecay)
{
    // Sound 8 sets up a pluck loop whose length is the rate over the frequency, truncated: 44100 /
    // 261.63 ≈ 168.6 gives 168, 48000 / 261.63 gives 183, and note 127 gives 3. Decay per loop is
    // the same for a note at both rates and rises towards one for higher notes.
    const struct { double rate; int note; int length; float decay; } cases[] {
        { 44100.0, 60, 168,  0.99124f },
        { 44100.0, 21, 1603, 0.91968f },
        { 48000.0, 60, 183,  0.99124f },
        { 44100.0, 127, 3,   0.99931f },
    };

    for (const auto& c : cases)
    {
        ChordSynth synth;
        synth.prepare (c.rate);
        synth.startVoice (synth.voices[0], c.note, 0.5f, 8);
        synth.startVoice (synth.voices[1], c.note, 0.5f, 8);
        EXPECT_EQ (synth.voices[0].pluckLength, c.length) << c.note;
        EXPECT_NEAR (synth.voices[0].pluckDecay, c.decay, 1.0e-5f) << c.note;

        // The same note and velocity always give the same excitation.
        EXPECT_TRUE (std::equal (synth.voices[0].pluckBuffer.begin(), synth.voices[0].pluckBuffer.begin() + c.length,
                                 synth.voices[1].pluckBuffer.begin()));
    }
}

TEST (ChordSynth, ReleaseTimes)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    auto& voice = synth.voices[0];

    // Sound 0's release grows with held time, from 0.9 s at half a second to 2.6 s at three
    // seconds, and no further at 100 s. Sound 7 matches it at one second, and an id outside 0 to
    // 9, such as 12, gets 0.35 s.
    const struct { int sound; double heldSeconds; float release; } cases[] {
        { 0, 0.5, 0.9f }, { 0, 1.0, 1.1f }, { 0, 3.0, 2.6f }, { 0, 100.0, 2.6f },
        { 1, 0.1, 0.45f }, { 7, 1.0, 1.1f }, { 5, 0.0, 0.35f },
        { 4, 10.0, 0.18f }, { 6, 10.0, 0.09f }, { 8, 10.0, 0.25f }, { 9, 10.0, 0.35f },
        { 12, 0.1, 0.35f },
    };

    for (const auto& c : cases)
    {
        synth.startVoice (voice, 64, 0.7f, c.sound);
        // Setting heldSamples directly skips rendering the held time; releaseVoice reads it to
        // pick the release and clears the note.
        voice.heldSamples = (int) (c.heldSeconds * 48000.0);
        synth.releaseVoice (voice);
        EXPECT_NEAR (voice.ampEnv.getParameters().release, c.release, 1.0e-6f) << c.sound << " held " << c.heldSeconds;
        EXPECT_EQ (voice.note, -1);
    }
}

TEST (ChordSynth, DelaySends)
{
    // Each of sounds 0 to 9 sends a fixed share to the delay, with sound 4 sending none; ids
    // outside the table send fully.
    const float expected[] { 1.0f, 1.0f, 0.25f, 0.25f, 0.0f, 0.8f, 0.35f, 1.0f, 1.0f, 0.8f };

    for (int sound = 0; sound < 10; ++sound)
        EXPECT_EQ (delaySendForSound (sound), expected[sound]) << sound;

    EXPECT_EQ (delaySendForSound (-1), 1.0f);
    EXPECT_EQ (delaySendForSound (10), 1.0f);
}

TEST (ChordSynth, StealsRoundRobinOnceAllVoicesAreBusy)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    juce::MidiBuffer chord;

    // Thirty-two notes fill the voices in order from index 0; each has its own sample position.
    for (int i = 0; i < 32; ++i)
        chord.addEvent (juce::MidiMessage::noteOn (1, 30 + i, (juce::uint8) 100), i);

    render (synth, chord, 0);

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (synth.voices[(size_t) i].note, 30 + i);

    render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 100, (juce::uint8) 100), 10 } }), 0);
    // With every voice busy, the next note takes voice 0 and nextSteal moves on to 1.
    EXPECT_EQ (synth.voices[0].note, 100);
    EXPECT_EQ (synth.nextSteal, 1);

    // Released voices still ring, so they are stolen too, in the same order.
    render (synth, midiOf ({ { juce::MidiMessage::allNotesOff (1), 0 },
                             { juce::MidiMessage::noteOn (1, 101, (juce::uint8) 100), 1 },
                             { juce::MidiMessage::noteOn (1, 102, (juce::uint8) 100), 1 } }), 0);
    EXPECT_EQ (synth.voices[1].note, 101);
    EXPECT_EQ (synth.voices[2].note, 102);
    EXPECT_EQ (synth.nextSteal, 3);
}

TEST (ChordSynth, NoteOffsAndAllNotesOffOnAnyChannel)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    // The repeated note 60 takes a second voice, so one note-off must release both.
    render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                             { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0 },
                             { juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0 },
                             { juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0 } }), 0);
    ASSERT_EQ (heldNotes (synth), 4);

    // A note-off on another channel releases every voice holding that note.
    render (synth, midiOf ({ { juce::MidiMessage::noteOff (9, 60), 5 } }), 0);
    EXPECT_EQ (heldNotes (synth), 2);
    // The two released voices still have active envelopes.
    EXPECT_TRUE (synth.voices[0].ampEnv.isActive() && synth.voices[1].ampEnv.isActive());

    // So does a note-on with velocity 0; other controllers do nothing.
    render (synth, midiOf ({ { juce::MidiMessage::noteOn (3, 64, (juce::uint8) 0), 5 },
                             { juce::MidiMessage::controllerEvent (1, 64, 127), 6 } }), 0);
    EXPECT_EQ (heldNotes (synth), 1);

    render (synth, midiOf ({ { juce::MidiMessage::allNotesOff (16), 0 } }), 0);
    EXPECT_EQ (heldNotes (synth), 0);
    EXPECT_TRUE (synth.voices[3].ampEnv.isActive());  // released voices ring out
}

TEST (ChordSynth, NotesStartOnTheirSample)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    auto buffer = block (2, 512);
    // Sound 2 at note 69, starting at sample 300, leaves samples 0 to 299 exactly zero. A sample
    // two past the start must be non-zero, which allows the first output samples of the note to be
    // zero.
    synth.renderSynthBlock (buffer, midiOf ({ { juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 300 } }), 2, 1.0f);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;

    EXPECT_NE (buffer.getSample (0, 302), 0.0f);
}

TEST (ChordSynth, MonoUsesOnlyTheLeftEcho)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    const float peak = render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 0, 4096, 1.0f, 1);
    EXPECT_GT (peak, 0.0f);
    // Only the left delay line is written, so its position moves on by the block length, 4096,
    // while the right stays at 0.
    EXPECT_EQ (synth.delayLeftPos, 4096);
    EXPECT_EQ (synth.delayRightPos, 0);
}

TEST (ChordSynth, ZeroGainSilencesNewNotesButNotTails)
{
    // Two synthesizers play the same note; one is then given a second note at zero
    // gain. The tails carry on in both, and the muted note adds nothing.
    ChordSynth a, b;
    a.prepare (48000.0);
    b.prepare (48000.0);
    const auto first = midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 },
                                 { juce::MidiMessage::noteOff (1, 60), 4000 } });
    render (a, first, 0, 8192);
    render (b, first, 0, 8192);

    auto withNote = block (2, 8192);
    auto without = block (2, 8192);
    a.renderSynthBlock (withNote, midiOf ({ { juce::MidiMessage::noteOn (1, 72, (juce::uint8) 127), 0 } }), 0, 0.0f);
    b.renderSynthBlock (without, {}, 0, 0.0f);

    // The muted note still takes voice 1 and counts held samples, so it affects later stealing and
    // release times though it adds no sound.
    EXPECT_EQ (a.voices[1].note, 72);
    EXPECT_GT (a.voices[1].heldSamples, 0);
    // The tail must be audible, or the equality below would hold trivially.
    EXPECT_GT (without.getMagnitude (0, 8192), 0.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 8192; ++i)
            ASSERT_EQ (withNote.getSample (channel, i), without.getSample (channel, i));

    // From silence, zero gain gives exact silence.
    ChordSynth quiet;
    quiet.prepare (48000.0);
    EXPECT_EQ (render (quiet, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0 } }), 7, 4096, 0.0f), 0.0f);
}

TEST (ChordSynth, OutputStaysWithinOneAndPeakIsItsLargestSample)
{
    ChordSynth synth;
    synth.prepare (44100.0);
    juce::MidiBuffer chord;

    for (int i = 0; i < 32; ++i)
        chord.addEvent (juce::MidiMessage::noteOn (1, 36 + i, (juce::uint8) 127), 0);

    auto buffer = block (2, 4096);
    // Thirty-two full-velocity notes at gain 20 drive the mix well past one. The returned peak
    // still stays at or below one and above 0.99, equals the largest absolute sample on either
    // channel, and is stored in synth.peak.
    const float peak = synth.renderSynthBlock (buffer, chord, 1, 20.0f);
    EXPECT_LE (peak, 1.0f);
    EXPECT_GT (peak, 0.99f);
    EXPECT_EQ (peak, std::max (buffer.getMagnitude (0, 0, 4096), buffer.getMagnitude (1, 0, 4096)));
    EXPECT_EQ (synth.peak, peak);
}

TEST (ChordSynth, NothingRenderedWithoutRateSamplesOrChannels)
{
    // Not prepared yet: nothing to render with.
    ChordSynth unprepared;
    auto buffer = block (2, 256);
    // Before prepare, a render returns 0 and starts no voice, so that note is dropped.
    EXPECT_EQ (unprepared.renderSynthBlock (buffer, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 8, 1.0f), 0.0f);
    EXPECT_EQ (heldNotes (unprepared), 0);

    ChordSynth synth;
    synth.prepare (48000.0);
    render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 0);
    const float peak = synth.peak;
    ASSERT_GT (peak, 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::AudioBuffer<float> noChannels (0, 64);
    // A zero-length block, a buffer with no channels or a zero sample rate each return the
    // previous peak unchanged.
    EXPECT_EQ (synth.renderSynthBlock (empty, {}, 0, 1.0f), peak);
    EXPECT_EQ (synth.renderSynthBlock (noChannels, {}, 0, 1.0f), peak);

    synth.sampleRate = 0.0;
    EXPECT_EQ (render (synth, {}, 0), peak);
}

TEST (ChordSynth, LongBlocksGrowTheMixBuffers)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    // A 10000-sample block grows both mix buffers to exactly its length. The note at 9000 must be
    // heard, so the grown part of the buffer gets rendered. A later shorter block keeps the larger
    // size.
    EXPECT_GT (render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 9000 } }), 0, 10000), 0.0f);
    EXPECT_EQ (synth.dryMix.size(), 10000u);
    EXPECT_EQ (synth.sendMix.size(), 10000u);
    render (synth, {}, 0, 512);
    EXPECT_EQ (synth.dryMix.size(), 10000u);
}

TEST (ChordSynth, PrepareDropsHeldNotes)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } }), 0);
    // Re-preparing clears held notes and stops envelopes at once, so the next block is silent.
    synth.prepare (44100.0);
    EXPECT_EQ (heldNotes (synth), 0);
    EXPECT_FALSE (synth.voices[0].ampEnv.isActive());
    EXPECT_EQ (render (synth, {}, 0), 0.0f);
}

TEST (ChordSynth, PianoPicksLayerAndZone)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    auto& voice = synth.voices[0];

    // Sound 4 plays recorded zones, and velocity 80 or more chooses the hard layer. Each layer has
    // its own recorded notes: note 60 maps to zone 60 when soft but 59 when hard, and note 120
    // uses zone 108. The step is 2^((note − zone)/12) × 44100 / 48000.
    const struct { int note; int velocity; int zoneNote; bool hard; } cases[] {
        { 60, 79, 60, false }, { 60, 80, 59, true }, { 22, 100, 21, true }, { 45, 127, 47, true },
        { 23, 40, 24, false }, { 120, 100, 108, true },
    };

    for (const auto& c : cases)
    {
        synth.startVoice (voice, c.note, (float) c.velocity * (1.0f / 127.0f), 4);
        const auto& zone = zoneOf (c.zoneNote, c.hard);
        EXPECT_EQ (voice.sampleData, &zone.samples) << c.note << " " << c.velocity;
        EXPECT_EQ (voice.samplePosition, 0.0);
        EXPECT_NEAR (voice.sampleStep, std::pow (2.0, (c.note - c.zoneNote) / 12.0) * 44100.0 / 48000.0, 1.0e-12);
    }
}

TEST (ChordSynth, PianoVoiceEndsWithItsRecording)
{
    ChordSynth synth;
    synth.prepare (48000.0);
    const auto& zone = zoneOf (108, true);
    // At unit pitch the recording lasts its length × 48000 / 44100 output samples; one extra block
    // lets the voice run past its end.
    const int length = (int) std::ceil (zone.samples.getNumSamples() * 48000.0 / 44100.0) + 512;

    render (synth, midiOf ({ { juce::MidiMessage::noteOn (1, 108, (juce::uint8) 100), 0 } }), 4, 512);
    ASSERT_TRUE (synth.voices[0].ampEnv.isActive());

    for (int done = 512; done < length; done += 512)
        render (synth, {}, 4, 512);

    // Free again, though its note is held until a note-off finds it.
    EXPECT_FALSE (synth.voices[0].ampEnv.isActive());
    EXPECT_EQ (synth.voices[0].note, 108);
    render (synth, midiOf ({ { juce::MidiMessage::noteOff (1, 108), 0 } }), 4);
    EXPECT_EQ (synth.voices[0].note, -1);
}

TEST (ChordSynth, RepeatedAdditionMatchesALoop)
{
    juce::Random random (99);

    // addRepeatedly must return the same count and the bit-identical value as adding step once at
    // a time. Stopping comes just after passing limit, with the crossing step counted, so any
    // faster method must reproduce each rounding. Starting values include zero, tiny ones and
    // values just below powers of two, where the rounding unit changes.
    for (int trial = 0; trial < 20000; ++trial)
    {
        double x = 0.0;

        switch (trial % 4)
        {
            case 0:  x = random.nextDouble() * 7000.0; break;
            case 1:  x = std::ldexp (1.0, random.nextInt ({ -3, 13 })) - random.nextDouble() * 0.01; break;
            case 2:  x = 0.0; break;
            default: x = random.nextDouble() * 1.0e-3; break;
        }

        double step = random.nextDouble() * std::ldexp (1.0, random.nextInt ({ -12, 2 }));

        if (trial % 7 == 0)  // exactly halfway between two units of some binades
            step = std::ldexp (3.0, random.nextInt ({ -45, -38 }));

        const int count = random.nextInt ({ 0, 3000 });
        // Every third trial has a finite limit, so early stops are tested alongside full runs; a
        // count of 0 is possible.
        const double limit = trial % 3 == 0 ? 6433.981754551896 : std::numeric_limits<double>::infinity();

        double looped = x;
        int loops = 0;

        while (loops < count)
        {
            looped += step;
            ++loops;

            if (looped > limit)
                break;
        }

        double fast = x;
        const int taken = addRepeatedly (fast, step, count, limit);
        ASSERT_EQ (taken, loops) << trial;
        ASSERT_EQ (fast, looped) << trial << " x " << x << " step " << step;
    }
}

//==============================================================================
// The block renderer hands each block's chord MIDI to the synthesizer.

TEST (BlockRendererSynth, PlaysTheBlockMidiAtTheLevelSetting)
{
    // 10 raised to 0.05 × the setting, in float; nothing at all from -100 dB down.
    const struct { float synthVol; float gain; } cases[] {
        { 0.0f, 1.0f }, { -6.0f, std::pow (10.0f, 0.05f * -6.0f) }, { 6.0f, std::pow (10.0f, 0.05f * 6.0f) },
        { -99.0f, std::pow (10.0f, 0.05f * -99.0f) }, { -100.0f, 0.0f }, { -150.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh rig for each level means earlier cases leave no voices or delay tails behind.
        TransportRig rig (TransportRig::Wrapper::standalone, 48000.0, 512);
        auto& p = *rig.processor;
        rig.setSeries (fourChords());
        p.setOutput ("synth:strings");
        p.synthVol = c.synthVol;
        // At 240 bpm the 200 blocks of 512 samples, about 2.13 s, span many beats.
        p.bpm = 240.0f;
        p.playing = true;

        // The same MIDI, block by block, into a synthesizer of its own.
        ChordSynth expected;
        expected.prepare (48000.0);

        for (int index = 0; index < 200; ++index)
        {
            rig.render (512);
            auto mine = block (2, 512);
            const juce::ScopedNoDenormals noDenormals;  // as in the block renderer
            // Sound 7 is the synthesizer sound that the renderer plays for synth:strings here,
            // since samples must match exactly.
            expected.renderSynthBlock (mine, p.blockMidi, 7, c.gain);

            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (rig.buffer.getSample (0, i), mine.getSample (0, i)) << c.synthVol << " dB, block " << index;

            // The processor's output peak is exactly the synthesizer's block peak.
            ASSERT_EQ (p.outputPeak.load(), expected.peak);
        }

        if (c.gain == 0.0f)
            EXPECT_EQ (p.outputPeak.load(), 0.0f) << c.synthVol;
        else
            EXPECT_GT (p.outputPeak.load(), 0.0f) << c.synthVol;

        // The voices hold the sounding chord.
        int held = 0;

        for (const auto& voice : p.synth.voices)
            held += voice.note >= 0 ? 1 : 0;

        // The held voices must equal the sounding chord in count, so no notes are left held from
        // earlier chords.
        EXPECT_EQ (held, p.numSoundingNotes);
    }
}

TEST (BlockRendererSynth, ALeftSoundRingsOutAndHearsNoMoreMidi)
{
    TransportRig rig (TransportRig::Wrapper::standalone, 48000.0, 512);
    auto& p = *rig.processor;
    rig.setSeries (fourChords());
    p.setOutput ("piano");
    p.playing = true;
    rig.recordAudio = true;
    // One second of the piano output, recorded so the samples can be checked.
    rig.renderSamples (48000);

    EXPECT_GT (p.outputPeak.load(), 0.0f);
    float largest = 0.0f;

    for (auto sample : rig.audio)
    {
        ASSERT_TRUE (std::isfinite (sample));
        largest = std::max (largest, std::abs (sample));
    }

    EXPECT_GT (largest, 0.01f);
    EXPECT_LE (largest, 1.0f);
    ASSERT_EQ (heldNotes (p.synth), p.numSoundingNotes);

    // Switched to MIDI: the held notes end as at a note-off and ring out with the
    // piano's release, and the chord that starts meanwhile never reaches the voices.
    p.setOutput ("");
    rig.audio.clear();

    // Four seconds of blocks after the switch, with no note held in any of them.
    for (int block = 0; block < 4 * 48000 / 512; ++block)
    {
        rig.render (512);
        ASSERT_EQ (heldNotes (p.synth), 0) << "block " << block;
    }

    // The first block after switching still carries sound from the released voices ringing out.
    const auto firstBlock = std::max_element (rig.audio.begin(), rig.audio.begin() + 512,
                                              [] (float a, float b) { return std::abs (a) < std::abs (b); });
    EXPECT_GT (std::abs (*firstBlock), 0.001f);

    // Once it has faded, the synthesizer is left alone and the output is silent.
    EXPECT_FALSE (p.synth.isSounding());
    EXPECT_TRUE (std::all_of (rig.audio.end() - 48000, rig.audio.end(), [] (float sample) { return sample == 0.0f; }));
}

TEST (BlockRendererSynth, NotesOfASoundLeftAndChosenAgainDoNotHang)
{
    // Each sound is left mid-chord and then chosen again; afterwards the held notes must be
    // exactly the sounding chord.
    for (const auto* sound : { "synth", "synth:organ", "piano" })
    {
        SCOPED_TRACE (sound);
        TransportRig rig (TransportRig::Wrapper::standalone, 48000.0, 512);
        auto& p = *rig.processor;
        rig.setSeries (fourChords());
        p.setOutput (sound);
        p.bpm = 240.0f;
        p.playing = true;

        // Half a chord on the sound, a chord change with no output, then two more on the sound.
        rig.renderSamples (24000);
        p.setOutput ("");
        rig.renderSamples (48000);
        p.setOutput (sound);
        rig.renderSamples (2 * 48000);

        std::vector<int> held, sounding (p.soundingNotes, p.soundingNotes + p.numSoundingNotes);

        for (const auto& voice : p.synth.voices)
            if (voice.note >= 0)
                held.push_back (voice.note);

        // Sorting compares the pitches regardless of voice order, while duplicates still have to
        // match in count.
        std::sort (held.begin(), held.end());
        std::sort (sounding.begin(), sounding.end());
        EXPECT_EQ (held, sounding);
    }
}
