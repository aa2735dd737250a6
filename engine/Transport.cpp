#include "ChordsProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    void addMessage (juce::MidiBuffer& midi, int status, int data1, int data2, int sampleOffset)
    {
        const juce::uint8 bytes[] { static_cast<juce::uint8> (status),
                                    static_cast<juce::uint8> (data1 & 0x7f),
                                    static_cast<juce::uint8> (data2 & 0x7f) };
        midi.addEvent (bytes, 3, sampleOffset);
    }

    // Controller 123, all notes off, on channel 1.
    void addAllNotesOffController (juce::MidiBuffer& midi, int sampleOffset)
    {
        addMessage (midi, 0xb0, 0x7b, 0, sampleOffset);
    }

    // Room for the busiest block: the note-offs and controller of a stop and of
    // a panic, plus 32 notes for every chord start. A chord lasts at least four
    // beats at 300 bpm; three starts more cover the chord at the block's start,
    // a jump and a series that shrank under the host's clock. Each event is
    // counted at a generous 16 bytes.
    size_t blockMidiBytesFor (double sampleRate, int maximumBlockSize)
    {
        const auto shortestChord = std::max (1.0, sampleRate * 60.0 / 300.0 * 4.0);
        const auto chordStarts = 3 + static_cast<size_t> (std::max (0, maximumBlockSize) / shortestChord);
        return (2 * 17 + 32 * chordStarts) * 16;
    }
}

void ChordsProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    click.sampleRate = sampleRate;
    synth.prepare (sampleRate);

    // The sounding notes are kept: the next block that is stopped, or the
    // next chord start, still turns them off.
    wasPlaying = false;
    samplesIntoChord = 0;
    samplesIntoBeat = 0;
    chordIndex = 0;
    loopCount = 0;
    click.numEvents = 0;
    click.envelope = 0.0f;

    blockMidi.ensureSize (blockMidiBytesFor (sampleRate, maximumExpectedSamplesPerBlock));
    activeVoicing.reserve (8);
}

void ChordsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();

    if (numSamples < 1 || sampleRate <= 0.0)
    {
        // Even an empty block must not hand the host's own MIDI back to it.
        if (! isStandalone())
            midiMessages.clear();

        return;
    }

    const auto standalone = isStandalone();
    blockMidi.clear();

    const auto ppq = standalone ? 0.0 : readHostPosition();
    const auto isPlaying = playing.load();

    handleStartAndStop (isPlaying, standalone);
    handlePanic();
    click.numEvents = 0;
    handleJump (isPlaying, standalone);
    runClock (isPlaying, standalone, numSamples, sampleRate, ppq);
    outputBlockMidi (buffer, standalone, sampleRate);
    renderMetronome (buffer);

    if (! standalone)
        replaceHostMidi (midiMessages, numSamples);
}

//==============================================================================
double ChordsProcessor::readHostPosition()
{
    auto* head = getPlayHead();
    const auto position = head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (! position.hasValue())
    {
        playing = false;
        return 0.0;
    }

    if (const auto tempo = position->getBpm())
        bpm = static_cast<float> (*tempo);

    playing = position->getIsPlaying();
    return position->getPpqPosition().orFallback (0.0);
}

void ChordsProcessor::handleStartAndStop (bool isPlaying, bool standalone)
{
    // After a re-prepare, notes can still sound without a stop edge; they end as at a stop.
    const auto stopping = ! isPlaying && (wasPlaying || numSoundingNotes > 0);

    if (isPlaying && ! wasPlaying)
    {
        chordIndex = 0;
        samplesIntoChord = 0;
        samplesIntoBeat = 0;
        loopCount = 0;
        forceChordChange = ! standalone;

        // A restart that waits is used up here: playback starts at chord 0 anyway.
        swapInPendingVoicing();
    }
    else if (stopping)
    {
        allNotesOff (blockMidi, 0);
        addAllNotesOffController (blockMidi, 0);
        forceChordChange = false;
    }

    wasPlaying = isPlaying;
}

void ChordsProcessor::handlePanic()
{
    if (! panicRequested.exchange (false))
        return;

    allNotesOff (blockMidi, 0);
    addAllNotesOffController (blockMidi, 0);
    click.envelope = 0.0f;
}

void ChordsProcessor::handleJump (bool isPlaying, bool standalone)
{
    const auto card = jumpRequest.exchange (-1);

    if (card < 0 || ! isPlaying || ! standalone)
        return;

    swapInPendingVoicing();

    if (! activeVoicing.empty())
    {
        chordIndex = std::min (card, static_cast<int> (activeVoicing.size()) - 1);
        samplesIntoChord = 0;
    }
}

void ChordsProcessor::runClock (bool isPlaying, bool standalone, int numSamples, double sampleRate, double ppqPosition)
{
    if (! isPlaying)
    {
        currentChordIndex = -1;
        chordProgress = 0.0f;
    }
    else if (freeze)
    {
        // The sounding chord holds and the published status stays as it was.
    }
    else if (standalone)
    {
        advanceStandaloneClock (blockMidi, numSamples, sampleRate, clampedTempo());
    }
    else
    {
        advanceHostTransport (blockMidi, numSamples, sampleRate, ppqPosition, clampedTempo());
    }
}

void ChordsProcessor::outputBlockMidi (juce::AudioBuffer<float>& buffer, bool standalone, double sampleRate)
{
    // With a built-in sound chosen, the synthesizer plays the block MIDI and no device gets it.
    if (builtInSound)
    {
        renderSynth (buffer, blockMidi);
        synthSounding = true;
        return;
    }

    // A built-in sound that was left would keep its notes for ever: their note-offs
    // now go elsewhere. They end here as at a note-off and ring out, hearing no more
    // of the block MIDI.
    if (synthSounding)
    {
        synth.releaseHeldVoices();
        renderSynth (buffer, {});
        synthSounding = synth.isSounding();
    }

    // Every block, with MIDI or without: what a busy device lock held up (a stop's or a
    // panic's note-offs among it) goes out with the first block that gets the lock.
    if (standalone)
        midiOut.sendBlock (blockMidi, sampleRate);
}

void ChordsProcessor::renderSynth (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    const auto volume = synthVol.load();
    const auto gain = volume <= -100.0f ? 0.0f : std::pow (10.0f, 0.05f * volume);
    synth.renderSynthBlock (buffer, midi, soundId, gain);
    outputPeak = synth.peak;
}

void ChordsProcessor::renderMetronome (juce::AudioBuffer<float>& buffer)
{
    if (click.numEvents > 0 || click.envelope > 0.001f)
        click.renderClick (buffer, clickVol);
}

void ChordsProcessor::replaceHostMidi (juce::MidiBuffer& midiMessages, int numSamples)
{
    // The host receives exactly the generated events; its own MIDI never passes through.
    midiMessages.clear();
    midiMessages.addEvents (blockMidi, 0, numSamples, 0);
}

//==============================================================================
void ChordsProcessor::allNotesOff (juce::MidiBuffer& midi, int sampleOffset)
{
    for (int i = 0; i < numSoundingNotes; ++i)
        addMessage (midi, 0x80, soundingNotes[i], 0, sampleOffset);

    numSoundingNotes = 0;
    soundingMaskLow = 0;
    soundingMaskHigh = 0;
}

void ChordsProcessor::chordNotesOn (juce::MidiBuffer& midi, int sampleOffset)
{
    allNotesOff (midi, sampleOffset);

    if (activeVoicing.empty())
        return;

    if (chordIndex >= static_cast<int> (activeVoicing.size()))
        chordIndex = 0;

    const auto& chord = activeVoicing[static_cast<size_t> (chordIndex)];
    juce::uint64 low = 0, high = 0;

    for (int i = 0; i < chord.count; ++i)
    {
        const auto note = chord.notes[static_cast<size_t> (i)] & 0x7f;
        addMessage (midi, 0x90, note, juce::jlimit (1, 127, noteVelocity.load()), sampleOffset);
        soundingNotes[numSoundingNotes++] = note;
        (note < 64 ? low : high) |= juce::uint64 { 1 } << (note & 63);
    }

    soundingMaskLow = low;
    soundingMaskHigh = high;
}

//==============================================================================
double ChordsProcessor::clampedTempo() const noexcept
{
    // Written so that a host's NaN tempo ends up inside the range too.
    const auto tempo = static_cast<double> (bpm.load());
    return tempo < 30.0 ? 30.0 : std::min (300.0, tempo);
}

int ChordsProcessor::clampedBars() const noexcept
{
    return juce::jlimit (1, 4, barsPerChord.load());
}

void ChordsProcessor::requestAutoRollAtLastChord()
{
    if (autoRoll && ! autoRollRequested && ! hasPendingVoicing
        && chordIndex == static_cast<int> (activeVoicing.size()) - 1
        && loopCount >= autoRollLoops - 1)
        autoRollRequested = true;
}

void ChordsProcessor::advanceStandaloneClock (juce::MidiBuffer& midi, int numSamples, double sampleRate, double clampedBpm)
{
    const auto samplesPerBeat = std::max (juce::int64 { 1 }, static_cast<juce::int64> (sampleRate * 60.0 / clampedBpm));
    const auto samplesPerChord = std::max (juce::int64 { 1 }, samplesPerBeat * 4 * clampedBars());
    juce::int64 pos = 0;

    // Steps end at the next beat, the chord's end or the block's end.
    while (! activeVoicing.empty() || hasPendingVoicing)
    {
        if (samplesIntoChord == 0)
        {
            if (swapInPendingVoicing() == 2)
            {
                chordIndex = 0;
                loopCount = 0;
            }

            if (activeVoicing.empty())
                break;

            if (chordIndex >= static_cast<int> (activeVoicing.size()))
                chordIndex = 0;

            chordNotesOn (midi, static_cast<int> (pos));
            samplesIntoBeat = 0;
        }

        // Also catches a beat that a raised tempo has left overlong.
        if (samplesIntoBeat >= samplesPerBeat)
            samplesIntoBeat = 0;

        // The accent falls on the first beat of every chord.
        if (samplesIntoBeat == 0 && metronome)
            click.addEvent (static_cast<int> (pos), samplesIntoChord == 0);

        auto step = std::min ({ numSamples - pos, samplesPerChord - samplesIntoChord, samplesPerBeat - samplesIntoBeat });

        if (step < 1)
            step = 1;

        pos += step;
        samplesIntoChord += step;
        samplesIntoBeat += step;

        // Only a step that began on the chord's first sample may ask for a roll.
        if (samplesIntoBeat == step && samplesIntoChord == step)
            requestAutoRollAtLastChord();

        if (samplesIntoChord >= samplesPerChord)
        {
            samplesIntoChord = 0;

            if (++chordIndex >= static_cast<int> (activeVoicing.size()))
            {
                chordIndex = 0;
                ++loopCount;
            }
        }

        if (pos >= numSamples)
            break;
    }

    currentChordIndex = activeVoicing.empty() ? -1 : chordIndex;
    chordProgress = static_cast<float> (static_cast<double> (samplesIntoChord) / static_cast<double> (samplesPerChord));
}

void ChordsProcessor::advanceHostTransport (juce::MidiBuffer& midi, int numSamples, double sampleRate,
                                            double ppqPosition, double clampedBpm)
{
    const auto beatsPerChord = 4.0 * clampedBars();
    const auto samplesPerBeat = sampleRate * 60.0 / clampedBpm;

    if (activeVoicing.empty())
        swapInPendingVoicing();

    if (activeVoicing.empty())
        return;

    // Every block starts afresh from the host's position; a position the host
    // cannot give sensibly counts as the song's start.
    auto x = std::isfinite (ppqPosition) ? std::max (ppqPosition, 0.0) : 0.0;
    int done = 0;

    // Each sample stands for the half sample around it, so a boundary is taken
    // on the sample nearest to it: neither a rounded step that stops just short
    // of it nor a host position a hair before it holds the old chord longer.
    const auto halfSample = 0.5 / samplesPerBeat;

    while (done < numSamples)
    {
        const auto numChords = std::max (static_cast<int> (activeVoicing.size()), 1);
        const auto ahead = x + halfSample;
        const auto d = std::fmod (ahead, numChords * beatsPerChord);
        const auto slot = juce::jlimit (0, numChords - 1, static_cast<int> (d / beatsPerChord));

        if (slot != chordIndex || forceChordChange)
        {
            if (slot == 0 && chordIndex == numChords - 1 && ! forceChordChange)
                ++loopCount;

            if (swapInPendingVoicing() == 2)
                loopCount = 0;

            chordIndex = std::min (slot, static_cast<int> (activeVoicing.size()) - 1);
            chordNotesOn (midi, done);
            forceChordChange = false;
            requestAutoRollAtLastChord();
        }

        // The pass's start comes first so that whole-beat boundaries stay exact.
        const auto passStart = ahead - d;
        const auto nextBeat = std::floor (ahead) + 1.0;
        const auto nextChord = passStart + (std::floor (d / beatsPerChord) + 1.0) * beatsPerChord;
        const auto rounded = std::llround ((std::min (nextChord, nextBeat) - x) * samplesPerBeat);
        const auto step = rounded >= 1 ? static_cast<int> (std::min<long long> (numSamples - done, rounded)) : 1;

        done += step;
        x += step / samplesPerBeat;
    }

    const auto numChords = std::max (static_cast<int> (activeVoicing.size()), 1);
    currentChordIndex = chordIndex;
    chordProgress = static_cast<float> (std::fmod (std::fmod (x, numChords * beatsPerChord), beatsPerChord) / beatsPerChord);
}
