#pragma once

#include "ChordModel.h"
#include "ChordSynth.h"
#include "ClickGenerator.h"
#include "MidiOutputHolder.h"
#include "Voicing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <deque>
#include <vector>

/** The audio processor and owner of all engine state. Members are public: the
    window writes the settings directly and polls the published status. */
class ChordsProcessor : public juce::AudioProcessor,
                        public juce::Timer
{
public:
    ChordsProcessor();

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override;

    /** Standalone and undefined wrappers count as standalone; every other one is a plug-in. */
    bool isStandalone() const noexcept;

    //==============================================================================
    // Series operations, message thread.
    Chord randomChord();
    void roll();
    void holdPlayingSeries();
    void trimHistory();
    void restoreFromHistory (int index);
    void setSeriesLength (int length);
    void togglePin (int slot);
    void revertHeldRoll();
    void cancelAutoRoll();
    void cancelPendingRoll();

    // Voicing and its hand-off to the audio thread.
    void rebuildVoicing (bool restart);
    int swapInPendingVoicing();

    // Chord MIDI and the host's clock, audio thread.
    void allNotesOff (juce::MidiBuffer& midi, int sampleOffset);
    void chordNotesOn (juce::MidiBuffer& midi, int sampleOffset);
    void advanceHostTransport (juce::MidiBuffer& midi, int numSamples, double sampleRate,
                               double ppqPosition, double clampedBpm);
    void advanceStandaloneClock (juce::MidiBuffer& midi, int numSamples, double sampleRate, double clampedBpm);

    // Where the chords go: a built-in sound key, a MIDI device identifier, or empty for the host.
    void setOutput (const juce::String& key);
    juce::String getOutputName() const;

    // Demonstration setups for the standalone's "--pose" option.
    void applyPose (const juce::String& name);

    //==============================================================================
    // Message-thread settings and series.
    int seriesLength = 4;
    bool useSevenths = false;
    bool simplify = true;
    bool sus = false;
    bool ninths = false;
    bool pinned[8] {};
    std::vector<Chord> series;
    std::deque<std::vector<Chord>> history;
    int changeCounter = 0;
    std::atomic<int> rollCounter { 0 };

    // Shared settings and published status.
    std::atomic<bool> playing { false };
    std::atomic<float> bpm { 60.0f };
    std::atomic<int> barsPerChord { 1 };
    std::atomic<int> octaveMask { 2 };
    std::atomic<bool> smoothVoicing { false };
    std::atomic<bool> openVoicing { false };
    std::atomic<bool> bassNote { false };
    std::atomic<int> currentChordIndex { -1 };
    std::atomic<float> chordProgress { 0.0f };
    std::atomic<bool> earMode { false };
    std::atomic<bool> metronome { false };
    std::atomic<float> clickVol { 0.0f };
    std::atomic<bool> autoRoll { true };
    std::atomic<int> autoRollLoops { 2 };
    std::vector<Chord> heldSeries;
    std::atomic<bool> freeze { false };
    std::atomic<bool> panicRequested { false };
    std::atomic<int> jumpRequest { -1 };
    std::atomic<juce::uint64> soundingMaskLow { 0 };
    std::atomic<juce::uint64> soundingMaskHigh { 0 };
    std::atomic<bool> builtInSound { true };
    std::atomic<int> soundId { 4 };
    std::atomic<float> synthVol { 0.0f };
    std::atomic<int> noteVelocity { 91 };
    std::atomic<float> outputPeak { 0.0f };
    juce::Random random;
    std::vector<Chord> spareChords;

    // The voicing mailbox: the message thread enters the lock, the audio thread only tries it.
    juce::CriticalSection voicingLock;
    std::vector<VoicedChord> pendingVoicing;
    std::atomic<bool> hasPendingVoicing { false };
    std::atomic<bool> restartOnSwap { false };
    std::atomic<bool> switchPending { false };
    std::atomic<int> switchCounter { 0 };   // bumped by the audio thread as each held series gives way
    bool autoRollInProgress = false;
    bool pendingIsAutoRoll = false;

    // Audio-thread state.
    std::vector<VoicedChord> activeVoicing;
    int chordIndex = 0;
    juce::int64 samplesIntoChord = 0;
    juce::int64 samplesIntoBeat = 0;
    int loopCount = 0;
    bool wasPlaying = false;
    bool forceChordChange = false;
    int soundingNotes[16] {};
    int numSoundingNotes = 0;
    bool synthSounding = false;   // a built-in sound plays, or rings out after being left
    std::atomic<bool> autoRollRequested { false };
    ClickGenerator click;

    // This block's generated MIDI. It keeps its storage from block to block,
    // reserved in prepareToPlay, so adding events never allocates.
    juce::MidiBuffer blockMidi;

    MidiOutputHolder midiOut;
    ChordSynth synth;

private:
    // The steps of processBlock, in their order.
    double readHostPosition();
    void handleStartAndStop (bool isPlaying, bool standalone);
    void handlePanic();
    void handleJump (bool isPlaying, bool standalone);
    void runClock (bool isPlaying, bool standalone, int numSamples, double sampleRate, double ppqPosition);
    void outputBlockMidi (juce::AudioBuffer<float>& buffer, bool standalone, double sampleRate);
    void renderSynth (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);
    void renderMetronome (juce::AudioBuffer<float>& buffer);
    void replaceHostMidi (juce::MidiBuffer& midiMessages, int numSamples);

    /** Sets the length and cuts or lengthens the series to it, re-voicing with a
        restart; holds nothing, so a state load leaves a waiting change as it was. */
    void fitSeriesToLength (int length);

    void requestAutoRollAtLastChord();
    double clampedTempo() const noexcept;
    int clampedBars() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordsProcessor)
};
