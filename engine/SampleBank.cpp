#include "SampleBank.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace
{
    bool isPianoResource (const juce::String& name)
    {
        return name.startsWithChar ('p') && name.endsWith ("_ogg");
    }

    /** The zone of one embedded recording, or nothing when it is missing, named
        outside notes 1..127 or not decodable. */
    std::optional<SampleZone> decodeRecording (juce::OggVorbisAudioFormat& format, const char* resourceName)
    {
        const juce::String name (resourceName);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resourceName, size);
        const auto note = name.retainCharacters ("0123456789").getIntValue();

        if (data == nullptr || size <= 0 || note < 1 || note > 127)
            return {};

        auto* stream = new juce::MemoryInputStream (data, static_cast<size_t> (size), false);
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));

        if (reader == nullptr)
            return {};

        SampleZone zone;
        zone.note = note;
        zone.isHard = ! name.contains ("soft");
        zone.sampleRate = reader->sampleRate;

        const auto length = static_cast<int> (reader->lengthInSamples);
        zone.samples.setSize (1, length);
        reader->read (&zone.samples, 0, length, 0, true, false);
        return zone;
    }
}

int defaultDecodeThreads()
{
    return (int) std::max (1u, std::thread::hardware_concurrency());
}

SampleBank loadPianoSamples (int numThreads)
{
    std::vector<const char*> names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (isPianoResource (BinaryData::namedResourceList[i]))
            names.push_back (BinaryData::namedResourceList[i]);

    // Each thread takes the next recording still to do; every result lands in its
    // name's slot, so the bank comes out the same however the work was shared.
    std::vector<std::optional<SampleZone>> decoded (names.size());
    std::atomic<size_t> nextName { 0 };
    std::exception_ptr failure;
    std::mutex failureLock;

    auto decodeSome = [&]
    {
        try
        {
            juce::OggVorbisAudioFormat format;

            for (auto i = nextName++; i < names.size(); i = nextName++)
                decoded[i] = decodeRecording (format, names[i]);
        }
        catch (...)
        {
            // The load fails as a whole: the other threads need not decode any further.
            nextName = names.size();
            const std::lock_guard<std::mutex> guard (failureLock);
            failure = std::current_exception();
        }
    };

    std::vector<std::thread> helpers;
    const auto numWorkers = std::min ((size_t) std::max (numThreads, 1), std::max (names.size(), (size_t) 1));

    auto joinHelpers = [&helpers]
    {
        for (auto& helper : helpers)
            helper.join();
    };

    // Should the system refuse a thread, the ones already running do its share. Any
    // other failure ends the load; the helpers that started are stopped and joined
    // first, since a running thread left unjoined ends the whole process.
    try
    {
        while (helpers.size() + 1 < numWorkers)
            helpers.emplace_back (decodeSome);
    }
    catch (const std::system_error&) {}
    catch (...)
    {
        nextName = names.size();
        joinHelpers();
        throw;
    }

    decodeSome();
    joinHelpers();

    if (failure != nullptr)
        std::rethrow_exception (failure);

    SampleBank bank;

    for (auto& zone : decoded)
        if (zone.has_value())
            bank.push_back (std::move (*zone));

    std::stable_sort (bank.begin(), bank.end(),
                      [] (const SampleZone& a, const SampleZone& b) { return a.note < b.note; });
    return bank;
}

const SampleBank& getSampleBank()
{
    static SampleBank bank;
    static std::mutex loading;
    static std::atomic<bool> loaded { false };

    // Once loaded, the bank is read without the lock. A throwing load leaves it
    // unmarked, so the next call tries again. (std::call_once would promise the
    // same, but with mingw's threads a throwing call leaves it locked for good.)
    if (! loaded.load (std::memory_order_acquire))
    {
        const std::lock_guard<std::mutex> guard (loading);

        if (! loaded.load (std::memory_order_relaxed))
        {
            bank = loadPianoSamples();
            loaded.store (true, std::memory_order_release);
        }
    }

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
