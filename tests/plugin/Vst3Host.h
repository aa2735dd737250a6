#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

/** A host's transport as the plug-in sees it through the play head. Each
    processed block advances it while playing, as a host's song position does. */
struct HostTransport : juce::AudioPlayHead
{
    bool hasPosition = true;  // false: the play head answers with no position
    bool playing = false;
    std::optional<double> bpm = 120.0;
    std::optional<double> ppq = 0.0;
    juce::int64 timeInSamples = 0;

    juce::Optional<PositionInfo> getPosition() const override;
    void advance (int numSamples, double sampleRate);
};

/** One processed block: the audio the plug-in wrote and the MIDI it gave back,
    each event stamped with its sample offset. */
struct ProcessedBlock
{
    juce::AudioBuffer<float> audio;
    std::vector<juce::MidiMessage> midi;
};

/** The built plug-in, loaded from its VST3 bundle through JUCE's VST3 hosting,
    as a DAW loads it. */
class HostedPlugin
{
public:
    /** The bundle (or, on Windows, the module inside it) given to the test on its command line. */
    static juce::String pluginPath();
    static void setPluginPath (const juce::String& path);

    static std::unique_ptr<HostedPlugin> load (juce::String& error, double sampleRate = 44100.0, int blockSize = 512);

    ~HostedPlugin();

    void prepare (double sampleRate, int maximumBlockSize);

    /** Runs one block under the host transport, then advances the transport. */
    ProcessedBlock process (int numSamples, const juce::MidiBuffer& input = {});

    /** Runs blocks of the given size until at least numSamples have been processed. */
    std::vector<ProcessedBlock> run (int numSamples, int blockSize);

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    /** The program names the module publishes through its VST3 unit info. JUCE's
        hosting shows programs only with a program-change parameter, which a
        single program does not get, so validators read them here. */
    juce::StringArray vst3ProgramNames() const;

    /** The play head is given to the plug-in; set it to null to host without one. */
    void usePlayHead (bool use);

    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    HostTransport transport;
    double sampleRate = 44100.0;
    int maximumBlockSize = 512;
};

/** The plug-in's own saved state inside a state that the host keeps. */
std::unique_ptr<juce::XmlElement> pluginStateOf (const juce::MemoryBlock& hostState);

/** The host-kept state with the plug-in's own state replaced by the given one. */
juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::XmlElement& pluginState);
