#include "engine/BuiltInSounds.h"
#include "engine/ChordSynth.h"
#include "engine/ChordsProcessor.h"
#include "engine/SampleBank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

// The built-in synthesizer and the piano sample bank.
//
// Each sound renders ten seconds at 48 kHz in blocks of 512 with 32 voices held,
// all 32 restruck every second (at 240 bpm a chord lasts a second), through the
// echoes, the reverb and the soft clip. The real-time factor is ten seconds over
// the time taken, best of three runs. Every figure is timed on a steady clock
// of high resolution: std::clock ticks in whole milliseconds on Windows.
//
// Then the whole processBlock of the standalone plays each sound: 300 bpm, chords
// spread over three octaves with sevenths, ninths and a bass note (up to 16 notes,
// whose releases ring on into the next chord), with the metronome.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int seconds = 10;
    constexpr int samplesPerChord = 48000;

    void print (const std::string& name, double value, const char* unit)
    {
        std::printf ("%s: %.3f %s\n", name.c_str(), value, unit);
        std::fflush (stdout);
    }

    using Clock = std::chrono::steady_clock;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    /** The 32 notes of chord number `chord`: five octaves, moving each time. */
    int chordNote (int chord, int voice)
    {
        return 33 + voice * 2 + (chord * 5) % 7;
    }

    double renderChords (int soundId, SynthKernels kernels)
    {
        // As in the audio callback.
        const juce::ScopedNoDenormals noDenormals;

        ChordSynth synth;
        synth.useKernels (kernels);
        synth.prepare (sampleRate);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto total = (juce::int64) (sampleRate * seconds);
        int chord = -1;

        const auto start = Clock::now();

        for (juce::int64 blockStart = 0; blockStart < total; blockStart += blockSize)
        {
            const auto length = (int) std::min<juce::int64> (blockSize, total - blockStart);
            const auto nextChordStart = (chord + 1) * (juce::int64) samplesPerChord;
            midi.clear();

            if (nextChordStart < blockStart + length)
            {
                const auto offset = (int) (nextChordStart - blockStart);

                for (int v = 0; v < ChordSynth::numVoices && chord >= 0; ++v)
                    midi.addEvent (juce::MidiMessage::noteOff (1, chordNote (chord, v)), offset);

                ++chord;

                for (int v = 0; v < ChordSynth::numVoices; ++v)
                    midi.addEvent (juce::MidiMessage::noteOn (1, chordNote (chord, v), (juce::uint8) 91), offset);
            }

            buffer.clear();
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, length);
            synth.renderSynthBlock (block, midi, soundId, 1.0f);
        }

        return seconds / secondsSince (start);
    }

    double bestRealTimeFactor (int soundId, SynthKernels kernels)
    {
        double best = 0.0;

        for (int run = 0; run < 3; ++run)
            best = std::max (best, renderChords (soundId, kernels));

        return best;
    }

    double bestDecodeSeconds (int runs, int threads)
    {
        double best = 1.0e9;

        for (int run = 0; run < runs; ++run)
        {
            const auto start = Clock::now();
            loadPianoSamples (threads);
            best = std::min (best, secondsSince (start));
        }

        return best;
    }

    struct ProcessBlockFigures
    {
        double realTimeFactor;
        double busyVoices;  // on average per block
    };

    ProcessBlockFigures processBlocks (const char* soundKey)
    {
        ChordsProcessor processor;
        processor.setOutput (soundKey);
        processor.bpm = 300.0f;
        processor.octaveMask = 7;
        processor.useSevenths = true;
        processor.ninths = true;
        processor.bassNote = true;
        processor.metronome = true;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.roll();
        processor.setSeriesLength (8);
        processor.playing = true;

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer hostMidi;
        const auto numBlocks = (int) (sampleRate * seconds) / blockSize;
        double busy = 0.0;
        double taken = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            const auto start = Clock::now();
            processor.processBlock (buffer, hostMidi);
            taken += secondsSince (start);

            for (const auto& voice : processor.synth.voices)
                busy += voice.ampEnv.isActive() ? 1.0 : 0.0;
        }

        return { numBlocks * blockSize / sampleRate / taken, busy / numBlocks };
    }

    const char* nameOf (SynthKernels kernels)
    {
        switch (kernels)
        {
            case SynthKernels::avx2:   return "avx2";
            case SynthKernels::avx512: return "avx512";
            case SynthKernels::plain:  break;
        }

        return "plain";
    }
}

int main()
{
    // The processor starts a timer, which needs the message manager.
    const juce::ScopedJuceInitialiser_GUI juce;

    // The piano recordings: the process's first load, then fresh decodes, in wall time.
    const auto firstLoadStart = Clock::now();
    const auto zones = getSampleBank().size();
    print ("piano_bank_first_load", secondsSince (firstLoadStart), "s");
    print ("piano_bank_zones", (double) zones, "zones");
    print ("piano_bank_decode_threads", defaultDecodeThreads(), "threads");
    print ("piano_bank_decode", bestDecodeSeconds (5, defaultDecodeThreads()), "s");
    print ("piano_bank_decode_1_thread", bestDecodeSeconds (3, 1), "s");

    // The ten sounds on the widest kernels this processor runs, then on the narrower ones.
    const auto widest = ChordSynth::widestKernels();
    std::printf ("# kernels: %s\n", nameOf (widest));

    for (auto kernels : { SynthKernels::avx512, SynthKernels::avx2, SynthKernels::plain })
    {
        if (kernels > widest)
            continue;

        for (const auto& sound : getBuiltInSounds())
        {
            std::string name ("render_32_voices_");
            name += juce::String (sound.key).replaceCharacter (':', '_').toStdString();

            if (kernels != widest)
                name += std::string ("_") + nameOf (kernels);

            print (name, bestRealTimeFactor (sound.id, kernels), "x_realtime");
        }
    }

    // The whole block renderer with each sound.
    for (const auto& sound : getBuiltInSounds())
    {
        ProcessBlockFigures best { 0.0, 0.0 };

        for (int run = 0; run < 3; ++run)
        {
            const auto figures = processBlocks (sound.key);

            if (figures.realTimeFactor > best.realTimeFactor)
                best = figures;
        }

        const auto name = juce::String (sound.key).replaceCharacter (':', '_').toStdString();
        print ("process_block_" + name, best.realTimeFactor, "x_realtime");
        print ("process_block_" + name + "_busy_voices", best.busyVoices, "voices");
    }

    return 0;
}
