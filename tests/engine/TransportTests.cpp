/*
 * Tests the chord processor's transport in the standalone and plugin wrappers through
 * TransportRig, which renders blocks, collects the MIDI events the processor sends out and can
 * record its audio. The helpers at the top build the expected event lists: note-ons for a voiced
 * chord, note-offs, joined lists and the all-notes-off controller. They also analyse the recorded
 * metronome audio by finding click onsets, estimating pitch from zero crossings and measuring
 * peaks. Standalone tests drive the processor's own fields, such as bpm, playing, freeze and
 * jumpRequest. Host tests drive the rig's ppq, hostPlaying and hostBpm instead.
 */
#include "TransportRig.h"

#include <gtest/gtest.h>

namespace
{
    using Wrapper = TransportRig::Wrapper;

    // Makes one note-on (status 0x90) per voiced note, all at the same sample offset, in the
    // chord's note order. Only the first count entries of notes are used, so unused slots never
    // appear.
    std::vector<Event> notesOn (const VoicedChord& chord, int offset, int velocity = 91)
    {
        std::vector<Event> result;

        for (int i = 0; i < chord.count; ++i)
            result.push_back ({ offset, 0x90, chord.notes[static_cast<size_t> (i)], velocity });

        return result;
    }

    // Note-offs (status 0x80, velocity 0) in the order given. Tests pass a snapshot of the
    // sounding notes, so the expected order is the processor's own.
    std::vector<Event> notesOff (const std::vector<int>& notes, int offset)
    {
        std::vector<Event> result;

        for (auto note : notes)
            result.push_back ({ offset, 0x80, note, 0 });

        return result;
    }

    // Takes only the first count notes of the chord, like notesOn.
    std::vector<Event> notesOff (const VoicedChord& chord, int offset)
    {
        return notesOff (std::vector<int> (chord.notes.begin(), chord.notes.begin() + chord.count), offset);
    }

    // Joins two lists in order. EXPECT_EQ compares whole sequences, so writing offs + ons also
    // checks that note-offs come before note-ons.
    std::vector<Event> operator+ (std::vector<Event> a, const std::vector<Event>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Controller 123 (all notes off) on MIDI channel 1 at offset 0. Every stop and panic
    // expectation ends with it, after the note-offs.
    const Event allNotesOffController { 0, 0xb0, 0x7b, 0 };

    // Copies the first numSoundingNotes entries. Tests take this snapshot before stopping or
    // rolling, because those clear the array they then check.
    std::vector<int> soundingNotes (const ChordsProcessor& p)
    {
        return { p.soundingNotes, p.soundingNotes + p.numSoundingNotes };
    }

    // Keeps only note-ons (0x90) and drops note-offs and controllers, so a strike can be counted
    // by its note-ons alone.
    std::vector<Event> noteOns (const std::vector<Event>& events)
    {
        std::vector<Event> result;
        std::copy_if (events.begin(), events.end(), std::back_inserter (result), [] (auto& e) { return e.status == 0x90; });
        return result;
    }

    // A click starts at phase 0, so its first sample is exactly 0 after silence.
    std::vector<int> clickOnsets (const std::vector<float>& audio)
    {
        std::vector<int> onsets;

        // An onset is a zero sample that follows another zero (or starts the audio) and precedes a
        // nonzero one. The extra look back stops a single exact zero inside a ringing click from
        // counting. The loop ends one short of the end because it reads s + 1.
        for (size_t s = 0; s + 1 < audio.size(); ++s)
            if (audio[s + 1] != 0.0f && audio[s] == 0.0f && (s == 0 || audio[s - 1] == 0.0f))
                onsets.push_back (static_cast<int> (s));

        return onsets;
    }

    // The pitch of a click from its zero crossings over its first 1000 samples.
    double clickFrequency (const std::vector<float>& audio, int onset, double sampleRate)
    {
        // Each period has two sign changes, so the frequency is crossings * rate / (2 * span). At
        // 2093 Hz and 44100 Hz, 1000 samples hold about 47.5 periods, or 95 crossings, giving 95 *
        // 44100 / 2000 ≈ 2095. The scan starts at onset + 2 so the zero at the onset is never
        // compared. The caller must have recorded at least onset + span samples.
        constexpr int span = 1000;
        int crossings = 0;

        for (int i = onset + 2; i < onset + 1 + span; ++i)
            if ((audio[static_cast<size_t> (i - 1)] < 0.0f) != (audio[static_cast<size_t> (i)] < 0.0f))
                ++crossings;

        return crossings * sampleRate / (2.0 * span);
    }

    float peakOver (const std::vector<float>& audio, int from, int length)
    {
        float peak = 0.0f;

        // Largest absolute sample in [from, from + length); the range must lie inside the
        // recording.
        for (int i = from; i < from + length; ++i)
            peak = std::max (peak, std::abs (audio[static_cast<size_t> (i)]));

        return peak;
    }

    /** A standalone rig with four chords, playing from its next block. */
    struct PlayingStandalone : TransportRig
    {
        // Setting the tempo and series before playing = true means the first render strikes chord
        // 0 at offset 0.
        explicit PlayingStandalone (float bpm = 120.0f, double sampleRate = 44100.0)
            : TransportRig (Wrapper::standalone, sampleRate)
        {
            processor->bpm = bpm;
            setSeries (fourChords());
            processor->playing = true;
        }
    };
}

//==============================================================================
TEST (StandaloneClock, BeatsAndChordsFallOnTheirSamples)
{
    // samplesPerBeat is 60 * rate / the clamped tempo, truncated: 60 * 44100 / 120 = 22050, and 60
    // * 48000 / 110 = 26181.8, giving 26181. beatsPerChord is four per bar after bars is raised to
    // at least 1.
    struct Case { double sampleRate; float bpm; int bars; juce::int64 samplesPerBeat; int beatsPerChord; };
    const Case cases[] {
        { 44100.0, 120.0f, 1, 22050, 4 },
        { 44100.0, 120.0f, 4, 22050, 16 },
        { 48000.0, 110.0f, 1, 26181, 4 },  // 26181.8 truncated
        { 44100.0, 20.0f, 3, 88200, 12 },  // tempo clamped up to 30, three bars kept
        { 44100.0, 400.0f, 0, 8820, 4 },   // tempo clamped down to 300, bars raised to 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.bpm << " bpm, " << c.bars << " bars");

        PlayingStandalone rig (c.bpm, c.sampleRate);
        rig.processor->barsPerChord = c.bars;
        rig.processor->metronome = true;
        rig.recordAudio = true;

        const auto samplesPerChord = c.samplesPerBeat * c.beatsPerChord;
        // Rendering two samples past one chord, in 4096-sample chunks, brings in the strike of
        // chord 1 at offset samplesPerChord. That makes six note-ons: three from each chord.
        const auto events = noteOns (rig.renderSamples (samplesPerChord + 2, 4096));

        ASSERT_EQ (events.size(), 6u);
        EXPECT_EQ (events.front().offset, 0);
        EXPECT_EQ (events.back().offset, samplesPerChord);

        std::vector<int> expectedOnsets;
        // Beat k is expected at exactly k * samplesPerBeat. The truncated beat length is
        // multiplied, not summed from fractional steps, so no drift builds up over the chord.
        for (int beat = 0; beat <= c.beatsPerChord; ++beat)
            expectedOnsets.push_back (static_cast<int> (beat * c.samplesPerBeat));

        EXPECT_EQ (clickOnsets (rig.audio), expectedOnsets);
    }
}

TEST (StandaloneClock, ChordBoundaryInsideABlockCarriesNotesAndAnAccentedClick)
{
    PlayingStandalone rig;
    rig.processor->metronome = true;
    rig.recordAudio = true;

    // At the default 120 bpm and 44100 Hz, four beats of 22050 samples make 88200 samples per
    // chord.
    constexpr int samplesPerChord = 88200;
    // Stopping 100 samples short of the boundary puts the change at offset 100 of the next
    // 512-sample block.
    rig.renderSamples (samplesPerChord - 100);

    const auto block = rig.render (512);
    EXPECT_EQ (block, notesOff (rig.voiced (0), 100) + notesOn (rig.voiced (1), 100));

    // Goes past the next beat by 2000 samples so the onset at samplesPerChord + 22050 has the 1000
    // samples clickFrequency reads.
    rig.renderSamples (22050 + 2000);

    const auto onsets = clickOnsets (rig.audio);
    ASSERT_GE (onsets.size(), 6u);
    // Onsets 0 to 3 are chord 0's beats, so onset 4 is the first beat of chord 1. It is the
    // accented click: higher in pitch (about 2093 Hz) and louder (0.3) than the 1397 Hz, 0.2 click
    // that follows.
    ASSERT_EQ (onsets[4], samplesPerChord);
    EXPECT_NEAR (clickFrequency (rig.audio, onsets[4], 44100.0), 2093.0, 25.0);
    EXPECT_NEAR (peakOver (rig.audio, onsets[4], 100), 0.3f, 0.01f);

    // The next beat of the chord is unaccented.
    ASSERT_EQ (onsets[5], samplesPerChord + 22050);
    EXPECT_NEAR (clickFrequency (rig.audio, onsets[5], 44100.0), 1397.0, 25.0);
    EXPECT_NEAR (peakOver (rig.audio, onsets[5], 100), 0.2f, 0.01f);
}

TEST (StandaloneClock, ClickVolumeAndSilenceAfterItsDecay)
{
    struct Case { float clickVolDb; float expectedPeak; };
    // -6 dB is a gain of 10^(-6/20) ≈ 0.501187 on the 0.3 peak. At -100 dB the expectation is an
    // exact zero: the 3% tolerance of a zero peak is zero, and no sample may be nonzero.
    const Case cases[] { { 0.0f, 0.3f }, { -6.0f, 0.3f * 0.501187f }, { -100.0f, 0.0f } };

    for (const auto& c : cases)
    {
        PlayingStandalone rig;
        rig.processor->metronome = true;
        rig.processor->clickVol = c.clickVolDb;
        rig.recordAudio = true;
        // 4000 samples stay well inside the first 22050-sample beat, so only the click at sample 0
        // is recorded.
        rig.renderSamples (4000);

        EXPECT_NEAR (peakOver (rig.audio, 0, 100), c.expectedPeak, c.expectedPeak * 0.03f) << c.clickVolDb;

        // 0.9975 per sample falls below 0.001 after 2760 samples.
        int lastSounding = -1;
        for (int i = 0; i < static_cast<int> (rig.audio.size()); ++i)
            if (rig.audio[static_cast<size_t> (i)] != 0.0f)
                lastSounding = i;

        // With the decay in the comment above, a sounding click is last nonzero at index 2759. A
        // muted one leaves the index at -1.
        EXPECT_EQ (lastSounding, c.expectedPeak > 0.0f ? 2759 : -1) << c.clickVolDb;
    }
}

//==============================================================================
TEST (StandaloneTransport, StartStrikesChordZeroAtOffsetZero)
{
    TransportRig rig (Wrapper::standalone);
    rig.processor->bpm = 120.0f;
    rig.setSeries (fourChords());
    // A render while stopped selects no chord, so currentChordIndex stays at -1.
    rig.render (512);
    EXPECT_EQ (rig.processor->currentChordIndex, -1);

    rig.processor->playing = true;
    const auto block = rig.render (512);

    EXPECT_EQ (block, notesOn (rig.voiced (0), 0));
    EXPECT_EQ (rig.processor->loopCount, 0);
    EXPECT_EQ (rig.processor->currentChordIndex, 0);
    // The masks set one bit per sounding note. Chord 0 sounds 48, 52 and 55, which are all set in
    // the low mask, and the high mask stays empty.
    EXPECT_EQ (rig.processor->soundingMaskLow, (1ull << 48) | (1ull << 52) | (1ull << 55));
    EXPECT_EQ (rig.processor->soundingMaskHigh, 0u);
    // Progress is the fraction of the chord rendered: 512 / 88200 after the first block.
    EXPECT_FLOAT_EQ (rig.processor->chordProgress, 512.0f / 88200.0f);
}

TEST (StandaloneTransport, AutoRollRequestRisesAtTheLastChordOfTheLastPass)
{
    for (const auto loops : { 1, 2, 3 })
    {
        // At 300 bpm and 44100 Hz a beat is 8820 samples, so a four-beat chord is 35280.
        PlayingStandalone rig (300.0f);
        rig.processor->autoRollLoops = loops;

        constexpr juce::int64 samplesPerChord = 35280;
        // The request rises as the last chord of the last pass starts, at chord index 4 * loops -
        // 1. With two loops that is 7 * 35280 = 246960. Checking after every 512-sample block pins
        // the flag to the first block that passes that sample.
        const auto rise = (4 * loops - 1) * samplesPerChord;

        while (rig.samplesRendered <= rise + 1024)
        {
            rig.render (512);
            ASSERT_EQ (rig.processor->autoRollRequested.load(), rise < rig.samplesRendered)
                << loops << " loops, at sample " << rig.samplesRendered;
        }
    }

    PlayingStandalone rig (300.0f);
    // With autoRoll off, two whole passes raise no request.
    rig.processor->autoRoll = false;
    rig.renderSamples (8 * 35280);
    EXPECT_FALSE (rig.processor->autoRollRequested);
}

TEST (StandaloneTransport, RollWhilePlayingRestartsAtChordZeroAtTheNextChordStart)
{
    PlayingStandalone rig (300.0f);
    constexpr int samplesPerChord = 35280;
    // 2.5 chords of 35280 samples is 88200 samples, halfway through chord 2.
    rig.renderSamples (samplesPerChord * 5 / 2);  // halfway through chord 2
    ASSERT_EQ (rig.processor->chordIndex, 2);

    const auto sounding = soundingNotes (*rig.processor);
    // A roll while playing only stores a new voicing and sets switchPending. The sounding notes
    // change at the next chord start, not at once.
    rig.processor->roll();
    ASSERT_TRUE (rig.processor->switchPending);
    const auto rolledFirstChord = rig.processor->pendingVoicing.front();

    // These are the samples left until chord 3 would start. Nothing may be emitted before then.
    const auto untilSwitch = 3 * samplesPerChord - rig.samplesRendered;
    EXPECT_TRUE (rig.renderSamples (untilSwitch).empty());

    const auto block = rig.render (512);
    // At that boundary the rolled voicing's chord 0 replaces chord 3. The loop count also goes
    // back to 0.
    EXPECT_EQ (block, notesOff (sounding, 0) + notesOn (rolledFirstChord, 0));
    EXPECT_EQ (rig.processor->chordIndex, 0);
    EXPECT_EQ (rig.processor->loopCount, 0);
    EXPECT_FALSE (rig.processor->switchPending);
}

TEST (StandaloneTransport, StopSendsNoteOffsForTheSoundingNotesThenController123)
{
    PlayingStandalone rig;
    rig.renderSamples (1000);
    const auto sounding = soundingNotes (*rig.processor);
    ASSERT_EQ (sounding.size(), 3u);

    // Stopping sends the sounding notes' note-offs and then controller 123, resets the chord
    // state, and later blocks stay empty.
    rig.processor->playing = false;
    const auto block = rig.render (512);

    EXPECT_EQ (block, notesOff (sounding, 0) + std::vector<Event> { allNotesOffController });
    EXPECT_EQ (rig.processor->currentChordIndex, -1);
    EXPECT_EQ (rig.processor->chordProgress, 0.0f);
    EXPECT_EQ (rig.processor->soundingMaskLow, 0u);
    EXPECT_TRUE (rig.render (512).empty());
}

TEST (StandaloneTransport, PanicSilencesNotesAndClickAndTheLoopGoesOn)
{
    PlayingStandalone rig;
    rig.processor->metronome = true;
    rig.recordAudio = true;
    rig.renderSamples (1000);
    const auto sounding = soundingNotes (*rig.processor);

    // Panic sends the same events as a stop but leaves playing set. The transport keeps its
    // position, so chord 1 still starts at sample 88200 with note-ons only, since nothing was left
    // sounding.
    rig.processor->panicRequested = true;
    const auto block = rig.render (512);

    EXPECT_EQ (block, notesOff (sounding, 0) + std::vector<Event> { allNotesOffController });
    EXPECT_FALSE (rig.processor->panicRequested);
    EXPECT_EQ (peakOver (rig.audio, 1000, 512), 0.0f);  // the ringing click stopped at once
    EXPECT_EQ (rig.processor->numSoundingNotes, 0);

    // Renders through one sample past 88200 so the block that holds chord 1's strike is included.
    const auto rest = rig.renderSamples (88200 - rig.samplesRendered + 1);
    EXPECT_EQ (rest, notesOn (rig.voiced (1), 88200));
}

TEST (StandaloneTransport, JumpToACardBeyondTheSeriesStartsTheLastChord)
{
    TransportRig rig (Wrapper::standalone);
    rig.setSeries ({ makeChord ("C"), makeChord ("F#"), makeChord ("D", 1) });

    rig.processor->jumpRequest = 1;  // while stopped: used up and ignored
    rig.render (512);
    EXPECT_EQ (rig.processor->jumpRequest, -1);

    rig.processor->playing = true;
    rig.renderSamples (1000);
    // Index 5 is past the three-chord series, so the jump goes to the last chord, index 2. Chord
    // 0's notes end at offset 0 of the same block.
    rig.processor->jumpRequest = 5;
    const auto block = rig.render (512);

    EXPECT_EQ (block, notesOff (rig.voiced (0), 0) + notesOn (rig.voiced (2), 0));
    EXPECT_EQ (rig.processor->currentChordIndex, 2);
    EXPECT_EQ (rig.processor->jumpRequest, -1);
}

TEST (StandaloneTransport, FreezeHoldsEverythingAndResumesOnTheSameSample)
{
    PlayingStandalone rig;
    rig.renderSamples (10000);
    const auto progress = rig.processor->chordProgress.load();
    const auto maskLow = rig.processor->soundingMaskLow.load();

    // While frozen, 200000 samples give no events and leave the chord index, progress and mask
    // untouched.
    rig.processor->freeze = true;
    EXPECT_TRUE (rig.renderSamples (200000).empty());
    EXPECT_EQ (rig.processor->currentChordIndex, 0);
    EXPECT_EQ (rig.processor->chordProgress, progress);
    EXPECT_EQ (rig.processor->soundingMaskLow, maskLow);

    rig.processor->freeze = false;
    const auto start = rig.samplesRendered;
    // After the freeze the chord change comes 88200 - 10000 samples later. Time spent frozen is
    // not counted toward the chord.
    const auto events = rig.renderSamples (88200 - 10000 + 1);
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.front().offset - start, 88200 - 10000);
}

TEST (Transport, VelocityIsClampedIntoMidiRange)
{
    // Pairs of velocity setting and velocity sent: 0 is raised to 1, and 200 is lowered to 127.
    const std::pair<int, int> cases[] { { 0, 1 }, { 1, 1 }, { 64, 64 }, { 127, 127 }, { 200, 127 } };

    for (const auto wrapper : { Wrapper::standalone, Wrapper::plugin })
    {
        for (const auto& [setting, sent] : cases)
        {
            TransportRig rig (wrapper);
            rig.setSeries (fourChords());
            rig.processor->noteVelocity = setting;
            rig.processor->playing = true;
            // Both flags are set, so the same code plays in either wrapper.
            rig.hostPlaying = true;

            const auto block = rig.render (512);
            ASSERT_EQ (block.size(), 3u);

            for (const auto& e : block)
                EXPECT_EQ (e.data2, sent) << setting;
        }
    }
}

//==============================================================================
TEST (HostTransport, StartStrikesTheChordAtTheHostPosition)
{
    TransportRig rig (Wrapper::plugin);
    rig.setSeries ({ makeChord ("C"), makeChord ("F#") });
    // With four beats per chord, ppq 7.5 lies in chord 1 (beats 4 to 8). The first block therefore
    // strikes chord 1 and never chord 0.
    rig.ppq = 7.5;
    rig.hostPlaying = true;

    const auto block = rig.render (512);

    EXPECT_EQ (block, notesOn (rig.voiced (1), 0));
    EXPECT_TRUE (rig.processor->playing);
    EXPECT_EQ (rig.processor->currentChordIndex, 1);
    EXPECT_EQ (rig.processor->loopCount, 0);
}

TEST (HostTransport, LoopsOfTheHostCountOnlyFromLastChordToFirst)
{
    struct Case { double loopEnd; int strikes; int loops; };
    const Case cases[] {
        { 8.0, 7, 3 },  // the start, then chords 1 and 0 in every pass
        { 4.0, 1, 0 },  // inside chord 0: struck once and held
    };

    for (const auto& c : cases)
    {
        TransportRig rig (Wrapper::plugin);
        rig.setSeries ({ makeChord ("C"), makeChord ("F#") });
        rig.hostPlaying = true;
        int strikes = 0;

        // 441 samples at 120 bpm is 0.02 beats: blocks end on the loop's end, as hosts split them.
        // Three passes of eight beats, 400 blocks each, and the first block of the fourth.
        for (int block = 0; block < 1201; ++block)
        {
            // The tolerance absorbs rounding in the summed 0.02-beat steps, so the wrap happens on
            // the block that reaches the loop end.
            if (rig.ppq >= c.loopEnd - 1e-9)
                rig.ppq = 0.0;

            const auto events = rig.render (441);

            if (! events.empty())
            {
                ++strikes;
                // Blocks end exactly on chord boundaries, so every strike falls at offset 0 of the
                // next block.
                EXPECT_EQ (noteOns (events).front().offset, 0);
            }
        }

        EXPECT_EQ (strikes, c.strikes) << c.loopEnd;
        EXPECT_EQ (rig.processor->loopCount, c.loops) << c.loopEnd;
    }
}

TEST (HostTransport, ChordChangesInsideABlockAtTheClampedTempo)
{
    TransportRig rig (Wrapper::plugin);
    rig.setSeries ({ makeChord ("C"), makeChord ("F#") });
    rig.hostPlaying = true;
    rig.hostBpm = 400.0;  // clamped to 300 for the clock: 8820 samples per beat
    rig.ppq = 3.5;
    // One sample starts playback in chord 0. Resetting ppq to 3.5 then puts beat 4 half a beat
    // ahead: 0.5 * 8820 = 4410 samples.
    rig.render (1);

    rig.ppq = 3.5;
    const auto block = rig.render (8192);

    EXPECT_EQ (block, notesOff (rig.voiced (0), 4410) + notesOn (rig.voiced (1), 4410));
    EXPECT_EQ (rig.processor->bpm, 400.0f);  // the raw host tempo is still published

    // A host without tempo leaves the last one.
    rig.head.info.setBpm ({});
    // Without a tempo from the host the last published value stays. processBlock is called
    // directly so the cleared head info is what the processor sees.
    rig.hostBpm = 0.0;
    rig.processor->processBlock (rig.buffer, rig.hostMidi);
    EXPECT_EQ (rig.processor->bpm, 400.0f);
}

TEST (HostTransport, ChordChangesOnTheSampleNearestTheBoundary)
{
    struct Case { double bpm, samplesAhead; int offset; };
    const Case cases[] {
        { 120.0, 100.0, 100 },
        { 120.0, 5512.5, 5513 },  // a tie rounds up
        { 128.0, 767.4, 767 },  // 20671.875 samples a beat: boundaries fall between samples
        { 128.0, 767.6, 768 },
        { 120.0, 1.0e-7, 0 },   // a host position a hair before the bar line
        { 120.0, -0.3, 0 },     // or just after it
    };

    for (const auto& c : cases)
    {
        TransportRig rig (Wrapper::plugin);
        rig.setSeries ({ makeChord ("C"), makeChord ("F#") });
        rig.hostPlaying = true;
        rig.hostBpm = c.bpm;
        rig.render (1);

        // Places the host samplesAhead samples before beat 4, as beats = samples * bpm / (60 *
        // rate). At 128 bpm a beat is 20671.875 samples, so 767.4 rounds to 767 and 767.6 to 768.
        // A position just past the line gives offset 0.
        rig.ppq = 4.0 - c.samplesAhead * c.bpm / (60.0 * 44100.0);
        const auto block = rig.render (8192);

        EXPECT_EQ (block, notesOff (rig.voiced (0), c.offset) + notesOn (rig.voiced (1), c.offset))
            << c.bpm << " bpm, " << c.samplesAhead << " samples ahead";
    }
}

TEST (HostTransport, HostWithoutPositionHoldsTheFirstChord)
{
    TransportRig rig (Wrapper::plugin);
    rig.setSeries ({ makeChord ("C"), makeChord ("F#") });
    rig.processor->metronome = true;
    rig.hostPlaying = true;
    rig.recordAudio = true;

    // The host reports playing and a tempo but no position. The blocks below go through
    // processBlock directly with this info.
    rig.head.info.setIsPlaying (true);
    rig.head.info.setBpm (120.0);
    rig.head.info.setPpqPosition ({});
    std::vector<Event> events;

    for (int block = 0; block < 1000; ++block)
    {
        rig.buffer.setSize (2, 512, false, false, true);
        rig.processor->processBlock (rig.buffer, rig.hostMidi);
        const auto blockEvents = TransportRig::events (rig.hostMidi);
        events.insert (events.end(), blockEvents.begin(), blockEvents.end());
        // The metronome is on, but with the host's clock the output stays silent in every block.
        EXPECT_EQ (rig.buffer.getMagnitude (0, 512), 0.0f);  // no clicks on the host's clock
    }

    // Over all 1000 blocks only chord 0 is struck, once, at the start.
    EXPECT_EQ (events, notesOn (rig.voiced (0), 0));
    EXPECT_EQ (rig.processor->currentChordIndex, 0);
}

TEST (HostTransport, EveryWayOfStoppingEndsTheNotes)
{
    enum class Stop { hostStops, noPosition, noPlayHead };

    for (const auto how : { Stop::hostStops, Stop::noPosition, Stop::noPlayHead })
    {
        TransportRig rig (Wrapper::plugin);
        rig.setSeries (fourChords());
        rig.hostPlaying = true;
        rig.render (512);
        const auto sounding = soundingNotes (*rig.processor);

        if (how == Stop::hostStops)
            rig.hostPlaying = false;
        else if (how == Stop::noPosition)
            rig.head.hasPosition = false;
        else
            rig.processor->setPlayHead (nullptr);

        const auto block = rig.render (512);

        EXPECT_EQ (block, notesOff (sounding, 0) + std::vector<Event> { allNotesOffController });
        EXPECT_FALSE (rig.processor->playing);
        EXPECT_EQ (rig.processor->currentChordIndex, -1);
    }
}

TEST (HostTransport, HostGetsExactlyTheGeneratedEvents)
{
    for (const auto builtIn : { false, true })
    {
        TransportRig rig (Wrapper::plugin);
        rig.setSeries (fourChords());
        rig.processor->builtInSound = builtIn;

        // Host input events, a note-on and a controller, that must not reach the output.
        const auto fillWithHostMidi = [&rig]
        {
            rig.hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
            rig.hostMidi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 10);
        };

        fillWithHostMidi();
        EXPECT_TRUE (rig.render (512).empty());

        fillWithHostMidi();
        // A zero-length block must still empty the MIDI buffer.
        rig.buffer.setSize (2, 0, false, false, true);
        rig.processor->processBlock (rig.buffer, rig.hostMidi);
        EXPECT_TRUE (rig.hostMidi.isEmpty()) << "an empty block";

        fillWithHostMidi();
        rig.hostPlaying = true;
        const auto block = rig.render (512);
        // Whether or not the built-in sound is on, the output holds only the processor's own
        // note-ons.
        EXPECT_EQ (block, notesOn (rig.voiced (0), 0)) << "built-in sound " << builtIn;
    }
}

TEST (HostTransport, AutoRollAndPendingRollFollowTheHostPosition)
{
    TransportRig rig (Wrapper::plugin);
    rig.setSeries (fourChords());
    rig.hostPlaying = true;

    // Two passes of four chords of four beats: the request rises on beat 28.
    while (rig.ppq < 27.9)
    {
        rig.render (441);
        ASSERT_FALSE (rig.processor->autoRollRequested) << rig.ppq;
    }

    while (rig.ppq < 28.1)
        rig.render (441);

    EXPECT_TRUE (rig.processor->autoRollRequested);
    EXPECT_EQ (rig.processor->loopCount, 1);

    // The roll waits for the next change and keeps the chord the position gives.
    rig.processor->timerCallback();
    ASSERT_TRUE (rig.processor->switchPending);
    const auto rolled = rig.processor->pendingVoicing;

    // Past the wrap at beat 32 the pending voicing takes over at chord 0, and the loop count
    // starts over.
    while (rig.ppq < 32.1)
        rig.render (441);

    EXPECT_FALSE (rig.processor->switchPending);
    EXPECT_EQ (rig.processor->chordIndex, 0);
    EXPECT_EQ (rig.processor->loopCount, 0);
    EXPECT_EQ (soundingNotes (*rig.processor), std::vector<int> (rolled[0].notes.begin(), rolled[0].notes.begin() + rolled[0].count));
}

TEST (HostTransport, JumpRequestsAreUsedUpAndIgnored)
{
    TransportRig rig (Wrapper::plugin);
    rig.setSeries (fourChords());
    rig.hostPlaying = true;
    rig.render (512);

    // Jumps have no effect under the host transport. The request is still cleared, so it does not
    // fire later.
    rig.processor->jumpRequest = 2;
    EXPECT_TRUE (rig.render (512).empty());
    EXPECT_EQ (rig.processor->jumpRequest, -1);
    EXPECT_EQ (rig.processor->currentChordIndex, 0);
}

TEST (Transport, EmptyBlockOrNoSampleRateTouchesNothing)
{
    TransportRig rig (Wrapper::standalone);
    rig.setSeries (fourChords());
    rig.processor->playing = true;

    rig.buffer.setSize (2, 0, false, false, true);
    rig.processor->processBlock (rig.buffer, rig.hostMidi);
    EXPECT_FALSE (rig.processor->wasPlaying);

    // A zero sample rate makes the block do nothing but return cleared audio. The 1.0 written
    // before the call comes back as 0.
    rig.processor->setRateAndBufferSizeDetails (0.0, 512);
    rig.buffer.setSize (2, 512, false, false, true);
    rig.buffer.applyGain (0.0f);
    rig.buffer.setSample (0, 0, 1.0f);
    rig.processor->processBlock (rig.buffer, rig.hostMidi);
    EXPECT_FALSE (rig.processor->wasPlaying);
    EXPECT_EQ (rig.buffer.getSample (0, 0), 0.0f);
}

TEST (Transport, ReprepareWhileNotesSoundStillEndsThem)
{
    for (const auto wrapper : { Wrapper::standalone, Wrapper::plugin })
    {
        TransportRig rig (wrapper);
        rig.setSeries (fourChords());
        rig.processor->playing = true;
        rig.hostPlaying = true;
        rig.render (512);
        const auto sounding = soundingNotes (*rig.processor);

        // Re-preparing at a new rate and block size while notes sound must not lose them. The next
        // stopped block still sends their note-offs and controller 123.
        rig.prepare (48000.0, 256);
        rig.processor->playing = false;
        rig.hostPlaying = false;

        EXPECT_EQ (rig.render (256), notesOff (sounding, 0) + std::vector<Event> { allNotesOffController });
    }
}
