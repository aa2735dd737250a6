// How many blocks per second the engine renders with the chords going out as
// MIDI only: the clock, the chord MIDI and the metronome, without a synthesizer.

#include "engine/ChordsProcessor.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
    // Reports whatever `info` holds, so the loop below can move the host's play position before
    // each block.
    class RunningPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return info; }
        PositionInfo info;
    };

    // Plays a fresh processor in batches of 1000 blocks until at least half a second has passed,
    // reading the clock only between batches, and returns blocks over elapsed seconds.
    double blocksPerSecond (bool plugin, int blockSize, bool metronome)
    {
        constexpr double sampleRate = 48000.0;

        if (plugin)
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);

        auto processor = std::make_unique<ChordsProcessor>();
        // The wrapper type applies to the next processor created, so it is reset here to keep
        // later standalone runs from being made as VST3.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        RunningPlayHead head;
        head.info.setIsPlaying (true);
        head.info.setBpm (300.0);
        processor->setPlayHead (&head);

        processor->builtInSound = false;
        processor->bpm = 300.0f;  // the fastest tempo changes chords most often
        processor->metronome = metronome;
        processor->playing = true;
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer hostMidi;
        hostMidi.ensureSize (4096);

        // At 48 kHz and 300 bpm, 512 samples is 512 × 300 / 2 880 000 ≈ 0.053 beats; 64 samples is
        // about 0.0067.
        const auto beatsPerBlock = blockSize * 300.0 / (60.0 * sampleRate);
        double ppq = 0.0;
        long long blocks = 0;

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto elapsed = 0.0;

        // The count therefore always grows in whole batches of 1000.
        while (elapsed < 0.5)
        {
            for (int i = 0; i < 1000; ++i)
            {
                // A host hands over a buffer of unknown contents, which the engine must clear.
                buffer.setSample (0, 0, 0.0f);
                head.info.setPpqPosition (ppq);
                processor->processBlock (buffer, hostMidi);
                ppq += beatsPerBlock;
            }

            blocks += 1000;
            elapsed = std::chrono::duration<double> (Clock::now() - start).count();
        }

        // The processor holds a pointer to `head`, which lives on the stack, so it is cleared
        // before returning.
        processor->setPlayHead (nullptr);
        return static_cast<double> (blocks) / elapsed;
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // Four runs without the metronome, standalone and plugin, at 64 and 512 samples; then one
    // standalone run at 512 with it.
    for (const auto plugin : { false, true })
    {
        for (const auto blockSize : { 64, 512 })
        {
            const auto name = juce::String ("transport_") + (plugin ? "plugin" : "standalone") + "_blocks_" + juce::String (blockSize);
            std::printf ("%s: %.0f blocks/s\n", name.toRawUTF8(), blocksPerSecond (plugin, blockSize, false));
        }
    }

    std::printf ("transport_standalone_metronome_blocks_512: %.0f blocks/s\n", blocksPerSecond (false, 512, true));
    return 0;
}
