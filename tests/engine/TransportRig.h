#pragma once

#include "engine/ChordsProcessor.h"

#include <memory>
#include <vector>

/** A play head that a test moves by hand, as a host's transport would. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        return info;
    }

    bool hasPosition = true;
    PositionInfo info;
};

/** One MIDI event of a block: its sample offset and three bytes. */
struct Event
{
    int offset;
    int status, data1, data2;

    bool operator== (const Event& o) const
    {
        return offset == o.offset && status == o.status && data1 == o.data1 && data2 == o.data2;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "{" << e.offset << ": " << std::hex << e.status << " " << std::dec << e.data1 << " " << e.data2 << "}";
}

/** A processor played block by block, in the standalone or as a plug-in with
    a host play head that moves on by each block's length while it plays. */
class TransportRig
{
public:
    enum class Wrapper { standalone, plugin };

    explicit TransportRig (Wrapper wrapper, double sampleRate = 44100.0, int maximumBlockSize = 4096)
    {
        if (wrapper == Wrapper::plugin)
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);

        processor = std::make_unique<ChordsProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        // Chords go out as MIDI only, so the output holds nothing but clicks.
        processor->builtInSound = false;
        processor->setPlayHead (&head);
        prepare (sampleRate, maximumBlockSize);
    }

    ~TransportRig() { processor->setPlayHead (nullptr); }

    void prepare (double sampleRate, int maximumBlockSize)
    {
        processor->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        processor->prepareToPlay (sampleRate, maximumBlockSize);
        buffer.setSize (2, maximumBlockSize);
        hostMidi.ensureSize (8192);
    }

    /** Sets a series of chords and voices it with a restart, as a roll does. */
    void setSeries (const std::vector<Chord>& chords)
    {
        processor->series = chords;
        processor->seriesLength = static_cast<int> (chords.size());
        processor->rebuildVoicing (true);
        ++processor->changeCounter;
    }

    /** Renders one block; returns its generated MIDI (the host's buffer in the plug-in). */
    std::vector<Event> render (int numSamples)
    {
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        head.info.setPpqPosition (ppq);
        head.info.setBpm (hostBpm > 0.0 ? juce::Optional<double> (hostBpm) : juce::nullopt);
        head.info.setIsPlaying (hostPlaying);

        processor->processBlock (buffer, hostMidi);

        if (recordAudio)
            audio.insert (audio.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples);

        if (hostPlaying && hostBpm > 0.0)
            ppq += numSamples * hostBpm / (60.0 * processor->getSampleRate());

        samplesRendered += numSamples;
        return events (processor->isStandalone() ? processor->blockMidi : hostMidi);
    }

    /** Renders a stretch in blocks, keeping every event at its absolute sample. */
    std::vector<Event> renderSamples (juce::int64 total, int blockSize = 512)
    {
        std::vector<Event> all;

        while (total > 0)
        {
            const auto n = static_cast<int> (std::min<juce::int64> (blockSize, total));
            const auto start = samplesRendered;

            for (auto e : render (n))
            {
                e.offset += static_cast<int> (start);
                all.push_back (e);
            }

            total -= n;
        }

        return all;
    }

    static std::vector<Event> events (const juce::MidiBuffer& midi)
    {
        std::vector<Event> result;

        for (const auto metadata : midi)
        {
            const auto* d = metadata.data;
            result.push_back ({ metadata.samplePosition, d[0], metadata.numBytes > 1 ? d[1] : 0, metadata.numBytes > 2 ? d[2] : 0 });
        }

        return result;
    }

    const VoicedChord& voiced (int index) const { return processor->activeVoicing.at (static_cast<size_t> (index)); }

    std::unique_ptr<ChordsProcessor> processor;
    TestPlayHead head;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer hostMidi;

    bool recordAudio = false;
    std::vector<float> audio;  // channel 0 of every block rendered while recording

    double ppq = 0.0;
    double hostBpm = 120.0;  // 0 for a host that gives no tempo
    bool hostPlaying = false;
    juce::int64 samplesRendered = 0;
};

inline Chord makeChord (const char* root, int quality = 0)
{
    return { root, quality, 0, false };
}

/** Four plain chords; neighbours share no note, so every change shows note by note. */
inline std::vector<Chord> fourChords()
{
    return { makeChord ("C"), makeChord ("F#"), makeChord ("D", 1), makeChord ("Ab") };
}
