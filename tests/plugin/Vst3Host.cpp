/*
 * Hosts the built VST3 through JUCE's VST3 format so tests can drive it as a DAW does. load finds
 * the plug-in at the path stored from the command line, creates an instance and attaches the
 * HostTransport as its play head. prepare readies it to play. Each process call runs one block,
 * returns the output MIDI stamped with sample offsets, and only then moves the transport on, so
 * the next block sees the position after this one. The free functions at the end read or replace
 * the plug-in's own XML inside a host-kept state, using that block's length prefix.
 */
#include "Vst3Host.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
    juce::String& storedPluginPath()
    {
        // A function-local static, made on first use; setPluginPath writes it and load reads it.
        static juce::String path;
        return path;
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostTransport::getPosition() const
{
    // An empty Optional models a host that gives no position at all.
    if (! hasPosition)
        return {};

    PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);

    // A bpm or ppq left unset is left out of the info rather than sent as zero.
    if (bpm.has_value())
        info.setBpm (*bpm);

    if (ppq.has_value())
        info.setPpqPosition (*ppq);

    return info;
}

void HostTransport::advance (int numSamples, double sampleRate)
{
    // A stopped transport keeps its place.
    if (! playing)
        return;

    timeInSamples += numSamples;

    if (ppq.has_value())
        *ppq += numSamples * bpm.value_or (120.0) / (60.0 * sampleRate);
}

juce::String HostedPlugin::pluginPath() { return storedPluginPath(); }
void HostedPlugin::setPluginPath (const juce::String& path) { storedPluginPath() = path; }

std::unique_ptr<HostedPlugin> HostedPlugin::load (juce::String& error, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, pluginPath());

    if (types.isEmpty())
    {
        error = "no plug-in found in " + pluginPath();
        return nullptr;
    }

    // Only the first type the bundle reports is hosted.
    auto hosted = std::make_unique<HostedPlugin>();
    hosted->description = *types[0];
    hosted->instance = format.createInstanceFromDescription (hosted->description, sampleRate, blockSize, error);

    // On failure, createInstanceFromDescription has already filled error.
    if (hosted->instance == nullptr)
        return nullptr;

    hosted->sampleRate = sampleRate;
    hosted->maximumBlockSize = blockSize;
    // The play head is attached by default.
    hosted->usePlayHead (true);
    return hosted;
}

HostedPlugin::~HostedPlugin()
{
    // Resources are released only when an instance was made.
    if (instance != nullptr)
        instance->releaseResources();
}

void HostedPlugin::usePlayHead (bool use)
{
    instance->setPlayHead (use ? &transport : nullptr);
}

void HostedPlugin::prepare (double rate, int blockSize)
{
    sampleRate = rate;
    maximumBlockSize = blockSize;
    // Releasing first lets prepare be called again, for example with a new rate or block size.
    instance->releaseResources();
    instance->setRateAndBufferSizeDetails (rate, blockSize);
    instance->prepareToPlay (rate, blockSize);
}

ProcessedBlock HostedPlugin::process (int numSamples, const juce::MidiBuffer& input)
{
    ProcessedBlock block;
    // The buffer keeps at least one channel. A numSamples of 0 gives an empty block.
    block.audio.setSize (juce::jmax (1, instance->getTotalNumOutputChannels()), numSamples);
    block.audio.clear();

    // The input is copied because processBlock leaves the plug-in's output in this buffer.
    juce::MidiBuffer midi (input);
    instance->processBlock (block.audio, midi);

    for (const auto metadata : midi)
    {
        auto message = metadata.getMessage();
        message.setTimeStamp (metadata.samplePosition);
        block.midi.push_back (message);
    }

    // The transport advances only after the block, so the plug-in saw the position at the block's
    // start.
    transport.advance (numSamples, sampleRate);
    return block;
}

std::vector<ProcessedBlock> HostedPlugin::run (int numSamples, int blockSize)
{
    std::vector<ProcessedBlock> blocks;

    // This rounds up to whole blocks: 1000 samples in blocks of 441 gives three blocks, 1323
    // samples.
    for (int done = 0; done < numSamples; done += blockSize)
        blocks.push_back (process (blockSize));

    return blocks;
}

juce::MemoryBlock HostedPlugin::getState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void HostedPlugin::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

juce::StringArray HostedPlugin::vst3ProgramNames() const
{
    struct Reader : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::Vst::IUnitInfo* units = nullptr;
            auto* component = client.getIComponentPtr();

            // Any failure here leaves names empty. A successful queryInterface hands over a
            // reference, which is released below.
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk
                || units == nullptr)
                return;

            for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Steinberg::Vst::ProgramListInfo info {};

                if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                    continue;

                for (Steinberg::int32 program = 0; program < info.programCount; ++program)
                {
                    Steinberg::Vst::String128 name {};

                    // String128 holds UTF-16 text, converted here.
                    if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                        names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
                }
            }

            units->release();
        }

        juce::StringArray names;
    };

    Reader reader;
    instance->getExtensions (reader);
    return reader.names;
}

//==============================================================================
namespace
{
    // A host keeps the VST3 component's state inside its own XML. In it, the
    // plug-in's block comes first, followed by the wrapper's private data.
    juce::MemoryBlock componentStateOf (const juce::XmlElement& hostXml)
    {
        juce::MemoryBlock component;
        const auto* element = hostXml.getChildByName ("IComponent");
        // A host state with no IComponent child fails the test and yields an empty block.
        EXPECT_NE (element, nullptr);

        if (element != nullptr)
            component.fromBase64Encoding (element->getAllSubText());

        return component;
    }

    size_t pluginBlockSize (const juce::MemoryBlock& component)
    {
        // copyXmlToBinary writes a four-byte magic number, a four-byte little-endian text length,
        // the text and a terminating zero. The plug-in's block therefore spans length + 9 bytes; a
        // length of 100 gives 109. Fewer than 8 bytes gives 0.
        return component.getSize() < 8 ? 0 : juce::ByteOrder::littleEndianInt (component.begin() + 4) + 9;
    }
}

std::unique_ptr<juce::XmlElement> pluginStateOf (const juce::MemoryBlock& hostState)
{
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto component = componentStateOf (*hostXml);
    // Only the plug-in's leading block is parsed; the wrapper's bytes after it are ignored.
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) pluginBlockSize (component));
}

juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::XmlElement& pluginState)
{
    auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto component = componentStateOf (*hostXml);

    juce::MemoryBlock replaced;
    juce::AudioProcessor::copyXmlToBinary (pluginState, replaced);
    const auto oldSize = pluginBlockSize (component);
    // The wrapper's private bytes after the old block are kept, now following the new block.
    replaced.append (component.begin() + oldSize, component.getSize() - oldSize);

    auto* element = hostXml->getChildByName ("IComponent");
    // The component's old base64 text is replaced by the new encoding.
    element->deleteAllChildElements();
    element->addTextElement (replaced.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*hostXml, result);
    return result;
}
