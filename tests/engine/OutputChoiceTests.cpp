/*
 * Checks the built-in sound table and how ChordsProcessor chooses between a built-in sound and a
 * MIDI output. The table tests walk the ten rows in id order, check key and id lookups in both
 * directions, and check the fallbacks for unknown keys, ids and categories. The output tests call
 * setOutput with a sequence of keys, once on a processor made as a standalone and once on one made
 * as a VST3 plug-in. After each call they check the built-in flag, the sound id, the reported
 * output name, and that no MIDI device id is set.
 */
#include "engine/BuiltInSounds.h"
#include "engine/ChordsProcessor.h"
#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Builds the processor as a VST3 wrapper would. The wrapper type is reset to undefined right
    // after construction, so processors made later in the same run are not affected.
    std::unique_ptr<ChordsProcessor> makePlugin()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto plugin = std::make_unique<ChordsProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return plugin;
    }
}

TEST (BuiltInSounds, TableInMenuOrder)
{
    // Expected rows indexed by id. Category 0 names SYNTH and category 1 names INSTRUMENT,
    // matching the soundCategoryName checks below.
    const struct { int category; const char* key; const char* name; } rows[] {
        { 0, "synth", "Warm Pad" }, { 0, "synth:saw", "Soft Saw" }, { 0, "synth:sine", "Pure Sine" },
        { 0, "synth:triangle", "Triangle" }, { 1, "piano", "Piano" }, { 1, "synth:epiano", "E-Piano" },
        { 1, "synth:organ", "Organ" }, { 1, "synth:strings", "Strings" }, { 1, "synth:pluck", "Pluck" },
        { 1, "synth:bells", "Bells" },
    };

    const auto& table = getBuiltInSounds();
    ASSERT_EQ (table.size(), 10u);

    // Each row must sit at the index equal to its id, and key-to-id and id-to-key lookups must
    // round-trip.
    for (int id = 0; id < 10; ++id)
    {
        const auto& row = table[(size_t) id];
        EXPECT_EQ (row.id, id);
        EXPECT_EQ (row.category, rows[id].category) << id;
        EXPECT_STREQ (row.key, rows[id].key);
        EXPECT_STREQ (row.displayName, rows[id].name);
        EXPECT_EQ (soundIdForKey (row.key), id);
        EXPECT_EQ (soundKeyForId (id), row.key);
    }
}

TEST (BuiltInSounds, Lookups)
{
    // Only exact keys match. A case difference, a trailing space, a bare "synth:" prefix, or
    // "organ" without its prefix all give -1.
    const struct { const char* key; int id; } keys[] {
        { "synth:saw", 1 }, { "piano", 4 }, { "synth:bells", 9 },
        { "", -1 }, { "Piano", -1 }, { "synth ", -1 }, { "synth:", -1 }, { "organ", -1 },
    };

    for (const auto& k : keys)
        EXPECT_EQ (soundIdForKey (k.key), k.id) << "'" << k.key << "'";

    EXPECT_EQ (soundKeyForId (9), "synth:bells");
    // Out-of-range ids fall back to "synth", the key of row 0. Any category other than 1 names
    // SYNTH.
    EXPECT_EQ (soundKeyForId (10), "synth");
    EXPECT_EQ (soundKeyForId (-1), "synth");

    EXPECT_STREQ (soundCategoryName (0), "SYNTH");
    EXPECT_STREQ (soundCategoryName (7), "SYNTH");
    EXPECT_STREQ (soundCategoryName (-1), "SYNTH");
    EXPECT_STREQ (soundCategoryName (1), "INSTRUMENT");
}

// A processor made with no wrapper set starts on sound 4 (piano), and the sample bank holds 66
// zones once it exists.
TEST (OutputChoice, StandaloneStartsOnThePianoWithTheBankLoaded)
{
    ChordsProcessor processor;
    EXPECT_TRUE (processor.builtInSound);
    EXPECT_EQ (processor.soundId, 4);
    EXPECT_EQ (processor.getOutputName(), "piano");
    EXPECT_EQ (getSampleBank().size(), 66u);
}

TEST (OutputChoice, StandaloneKeys)
{
    // The cases run in order on one processor, so each row depends on the one before. For example,
    // "" after organ turns the built-in sound off but leaves soundId at 6, because the id only
    // changes when a sound key is chosen.
    const struct { const char* key; bool builtIn; int soundId; const char* name; } cases[] {
        { "synth:organ", true, 6, "synth:organ" },
        { "", false, 6, "" },
        { "synth", true, 0, "synth" },
        { "no-such-midi-device", false, 0, "" },   // no device opens: no output
        { "Piano", false, 0, "" },                  // not a sound key, so a device identifier
        { "piano", true, 4, "piano" },
        { "piano", true, 4, "piano" },              // choosing it again decodes nothing again
        { "synth:bells", true, 9, "synth:bells" },
    };

    ChordsProcessor processor;
    const auto* bank = &getSampleBank();
    // These pointers are kept so the test can later confirm that repeated setOutput calls kept the
    // same bank object and the same first sample data.
    const auto* firstSamples = bank->front().samples.getReadPointer (0);

    for (const auto& c : cases)
    {
        processor.setOutput (c.key);
        EXPECT_EQ (processor.builtInSound.load(), c.builtIn) << c.key;
        EXPECT_EQ (processor.soundId.load(), c.soundId) << c.key;
        EXPECT_EQ (processor.getOutputName(), c.name) << c.key;
        // No device opens in these tests, so the device id stays empty even for keys that are
        // treated as device identifiers.
        EXPECT_EQ (processor.midiOut.getDeviceId(), "") << c.key;
    }

    EXPECT_EQ (&getSampleBank(), bank);
    EXPECT_EQ (getSampleBank().front().samples.getReadPointer (0), firstSamples);
}

TEST (OutputChoice, PluginSendsToTheHostAndNeverOpensADevice)
{
    // A plug-in starts with no built-in sound and an empty output name.
    auto plugin = makePlugin();
    EXPECT_FALSE (plugin->builtInSound);
    EXPECT_EQ (plugin->getOutputName(), "");

    // As in the standalone, a key that is not a sound key gives an empty name, and here it must
    // never open a device.
    const struct { const char* key; bool builtIn; const char* name; } cases[] {
        { "synth:pluck", true, "synth:pluck" },
        { "some-device-identifier", false, "" },
        { "piano", true, "piano" },
        { "", false, "" },
    };

    for (const auto& c : cases)
    {
        plugin->setOutput (c.key);
        EXPECT_EQ (plugin->builtInSound.load(), c.builtIn) << c.key;
        EXPECT_EQ (plugin->getOutputName(), c.name) << c.key;
        EXPECT_EQ (plugin->midiOut.getDeviceId(), "") << c.key;
    }
}
