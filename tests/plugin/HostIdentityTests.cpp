/*
 * Checks the built VST3 as a host sees it: its description, buses, programs and editor, which
 * output layouts it accepts, and how stopped blocks behave at two sample rates. Each test loads
 * its own instance; only the last prepares it, once for each rate, before processing.
 */
#include "HostTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Any nonzero sample on any channel makes the buffer not silent; a buffer with no channels or
    // no samples counts as silent.
    bool isSilent (const juce::AudioBuffer<float>& audio)
    {
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (audio.getSample (ch, i) != 0.0f)
                    return false;

        return true;
    }
}

TEST (HostedPlugin, Identity)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& d = plugin->description;

    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "Virel Harmonaut");
    EXPECT_EQ (d.manufacturerName, "Virel Audio");
    EXPECT_EQ (d.version, "0.7.0");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    auto& instance = *plugin->instance;
    EXPECT_TRUE (instance.acceptsMidi());
    EXPECT_TRUE (instance.producesMidi());
    EXPECT_EQ (instance.getBusCount (true), 0);
    EXPECT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (plugin->vst3ProgramNames(), juce::StringArray { "Default" });
    EXPECT_TRUE (instance.hasEditor());
}

TEST (HostedPlugin, OutputLayouts)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Each case offers a layout with that one output bus alone: mono and stereo are accepted, 5.1
    // is refused.
    const std::pair<juce::AudioChannelSet, bool> cases[] {
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& [set, supported] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        EXPECT_EQ (plugin->instance->checkBusesLayoutSupported (layout), supported) << set.getDescription();
    }
}

TEST (HostedPlugin, RunsBlocksAtBothRatesAndPassesNoIncomingMidi)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    for (const auto rate : { 44100.0, 48000.0 })
    {
        // The same instance is prepared again for each rate, so it runs at 44.1 kHz and then at 48
        // kHz.
        plugin->prepare (rate, 512);
        plugin->transport.playing = false;

        // With the transport stopped, neither the note-on nor the controller may come back out,
        // and the block stays silent.
        juce::MidiBuffer input;
        input.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10);
        input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 20);

        const auto block = plugin->process (512, input);
        EXPECT_TRUE (block.midi.empty()) << rate;
        EXPECT_TRUE (isSilent (block.audio)) << rate;
    }
}
