#include "SampleBank.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace
{
    bool isPianoResource (const juce::String& name)
    {
        return name.startsWithChar ('p') && name.endsWith ("_ogg");
    }
}

SampleBank loadPianoSamples()
{
    juce::OggVorbisAudioFormat format;
    SampleBank bank;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);

        if (! isPianoResource (name))
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        const auto note = name.retainCharacters ("0123456789").getIntValue();

        if (data == nullptr || size <= 0 || note < 1 || note > 127)
            continue;

        auto* stream = new juce::MemoryInputStream (data, static_cast<size_t> (size), false);
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));

        if (reader == nullptr)
            continue;

        SampleZone zone;
        zone.note = note;
        zone.isHard = ! name.contains ("soft");
        zone.sampleRate = reader->sampleRate;

        const auto length = static_cast<int> (reader->lengthInSamples);
        zone.samples.setSize (1, length);
        reader->read (&zone.samples, 0, length, 0, true, false);

        bank.push_back (std::move (zone));
    }

    std::stable_sort (bank.begin(), bank.end(),
                      [] (const SampleZone& a, const SampleZone& b) { return a.note < b.note; });
    return bank;
}

const SampleBank& getSampleBank()
{
    static SampleBank bank;
    static std::once_flag loaded;

    // A throwing load leaves the flag unset, so the next call tries again.
    std::call_once (loaded, [] { bank = loadPianoSamples(); });
    return bank;
}

const SampleZone* findNearestSample (const SampleBank& bank, int note, bool wantHard)
{
    const SampleZone* wanted = nullptr;
    const SampleZone* other = nullptr;

    for (const auto& zone : bank)
    {
        auto& best = zone.isHard == wantHard ? wanted : other;

        if (best == nullptr || std::abs (zone.note - note) < std::abs (best->note - note))
            best = &zone;
    }

    return wanted != nullptr ? wanted : other;
}

const SampleZone* findNearestSample (int note, bool wantHard)
{
    return findNearestSample (getSampleBank(), note, wantHard);
}
