/*
 * Fixes the format of ChordsProcessor's saved state. The writer wraps one line of XML in JUCE's
 * binary container: a magic int, a length, the text and a zero byte. The reader either refuses a
 * block whole or applies it, converting and clamping every setting. Helpers build blocks with any
 * length field, set or check every saved setting, and read golden files from the test data
 * directory. ProcessorSnapshot comparisons prove that refusals change nothing. changeCounter, the
 * pending-voicing flags and spareChords show how a load fits the loaded chords to seriesLength.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The wrapper type decides the default output: a standalone processor expects "piano", while a
    // plug-in expects an empty name and writes the output attribute empty.
    constexpr auto standalone = juce::AudioProcessor::wrapperType_Undefined;
    constexpr auto plugin = juce::AudioProcessor::wrapperType_VST3;

    // Prepended to every hand-built block so the text starts exactly as the writer's does,
    // declaration and trailing space included.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

    /** A block as the container lays it out, with a chosen length field. */
    juce::MemoryBlock containerOf (const std::string& text, int lengthField, bool terminated = true)
    {
        // writeInt writes little-endian. The length field is taken as given, so tests can declare
        // lengths that lie about the text.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (lengthField);
        out.write (text.data(), text.size());

        // Leaving out the zero byte lets a test check that the reader does not depend on it.
        if (terminated)
            out.writeByte (0);

        return out.getMemoryBlock();
    }

    juce::MemoryBlock blockOf (const std::string& xml)
    {
        const auto text = header + xml;
        // The length counts the text without its terminator, which is why the written block's
        // length field equals its size minus 9 (8 header bytes plus the zero).
        return containerOf (text, static_cast<int> (text.size()));
    }

    void load (ChordsProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // Initialisers are root, quality, seventh and ninth, in the order the chord attributes are
    // written.
    const std::vector<Chord> fourChords { { "C", 0, 0, false }, { "A", 1, 0, false }, { "F", 0, 0, false }, { "G", 0, 1, false } };

    // Ten chords, more than the eight slots, so that tests reach the cutting to length, the spare
    // chords and the pins beyond slot eight.
    const std::vector<Chord> tenChords { { "C", 0, 2, true },  { "Db", 1, 1, false }, { "F#", 2, 2, false }, { "G", 3, 0, false },
                                         { "Bb", 4, 1, false }, { "E", 5, 0, false },  { "Ab", 1, 3, false }, { "B", 0, 1, true },
                                         { "D", 1, 2, false },  { "Eb", 2, 1, false } };

    /** Every saved setting away from its default, pins on slots 0, 2 and 7 and ten chords. */
    void setFullState (ChordsProcessor& p)
    {
        // Every value here differs from the one expectDefaultSettings checks, so a load that skips
        // any setting shows up as a failure.
        p.seriesLength = 8;
        p.useSevenths = true;
        p.simplify = false;
        p.sus = true;
        p.ninths = true;
        p.bpm = 132.5f;
        p.barsPerChord = 3;
        p.octaveMask = 5;
        p.smoothVoicing = true;
        p.openVoicing = true;
        p.bassNote = true;
        p.earMode = true;
        p.metronome = true;
        p.clickVol = -4.5f;
        p.autoRoll = false;
        p.autoRollLoops = 6;
        p.setOutput ("synth:bells");
        p.synthVol = -7.25f;
        p.noteVelocity = 100;
        p.series = tenChords;
        // All pins are cleared first, so that pinnedSlots sees exactly slots 0, 2 and 7.
        std::fill (std::begin (p.pinned), std::end (p.pinned), false);
        p.pinned[0] = p.pinned[2] = p.pinned[7] = true;
    }

    void expectFullSettings (ChordsProcessor& p)
    {
        EXPECT_EQ (p.seriesLength, 8);
        EXPECT_TRUE (p.useSevenths);
        EXPECT_FALSE (p.simplify);
        EXPECT_TRUE (p.sus);
        EXPECT_TRUE (p.ninths);
        EXPECT_EQ (p.bpm, 132.5f);
        EXPECT_EQ (p.barsPerChord, 3);
        EXPECT_EQ (p.octaveMask, 5);
        EXPECT_TRUE (p.smoothVoicing && p.openVoicing && p.bassNote && p.earMode && p.metronome);
        EXPECT_EQ (p.clickVol, -4.5f);
        EXPECT_FALSE (p.autoRoll);
        EXPECT_EQ (p.autoRollLoops, 6);
        EXPECT_EQ (p.getOutputName(), "synth:bells");
        EXPECT_EQ (p.synthVol, -7.25f);
        EXPECT_EQ (p.noteVelocity, 100);
    }

    // The output is a parameter because its default depends on the wrapper type.
    void expectDefaultSettings (ChordsProcessor& p, const juce::String& output)
    {
        EXPECT_EQ (p.seriesLength, 4);
        EXPECT_FALSE (p.useSevenths);
        EXPECT_TRUE (p.simplify);
        EXPECT_FALSE (p.sus);
        EXPECT_FALSE (p.ninths);
        EXPECT_EQ (p.bpm, 60.0f);
        EXPECT_EQ (p.barsPerChord, 1);
        EXPECT_EQ (p.octaveMask, 2);
        EXPECT_FALSE (p.smoothVoicing || p.openVoicing || p.bassNote || p.earMode || p.metronome);
        EXPECT_EQ (p.clickVol, 0.0f);
        EXPECT_TRUE (p.autoRoll);
        EXPECT_EQ (p.autoRollLoops, 2);
        EXPECT_EQ (p.getOutputName(), output);
        EXPECT_EQ (p.synthVol, 0.0f);
        EXPECT_EQ (p.noteVelocity, 91);
    }

    // Returns the pinned chords themselves rather than their indices, so processors whose series
    // differ can still be compared. Only the first eight slots are looked at.
    std::vector<Chord> pinnedSlots (const ChordsProcessor& p)
    {
        std::vector<Chord> chords;

        for (size_t i = 0; i < 8 && i < p.series.size(); ++i)
            if (p.pinned[i])
                chords.push_back (p.series[i]);

        return chords;
    }

    juce::MemoryBlock golden (const char* name)
    {
        juce::MemoryBlock block;
        const auto file = juce::File (HARMONAUT_TEST_DATA_DIR).getChildFile ("state").getChildFile (name);
        // EXPECT, not ASSERT: a missing file returns an empty block, and the comparisons that
        // follow then fail with the path already reported.
        EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        return block;
    }
}

TEST (SavedState, WritesTheContainerWithSingleLineXml)
{
    auto p = makeProcessor (standalone);
    p->series = fourChords;
    p->pinned[1] = true;

    const auto block = stateOf (*p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The size is read little-endian from bytes 4 to 7 and must count everything except the 8
    // header bytes and the final zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const std::string text (reinterpret_cast<const char*> (bytes) + 8, block.getSize() - 9);
    // Attribute order, the "octaves" spelling, bpm with one decimal and a pin flag on each chord
    // are all part of the format.
    EXPECT_EQ (text,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
               "<ChordsState seriesLength=\"4\" useSevenths=\"0\" simplify=\"1\" sus=\"0\" ninths=\"0\" bpm=\"60.0\" "
               "barsPerChord=\"1\" octaves=\"2\" smoothVoicing=\"0\" openVoicing=\"0\" bassNote=\"0\" earMode=\"0\" "
               "metronome=\"0\" clickVol=\"0.0\" autoRoll=\"1\" autoRollLoops=\"2\" output=\"piano\" synthVol=\"0.0\" "
               "noteVelocity=\"91\"><Series>"
               "<Chord root=\"C\" quality=\"0\" seventh=\"0\" ninth=\"0\" pinned=\"0\"/>"
               "<Chord root=\"A\" quality=\"1\" seventh=\"0\" ninth=\"0\" pinned=\"1\"/>"
               "<Chord root=\"F\" quality=\"0\" seventh=\"0\" ninth=\"0\" pinned=\"0\"/>"
               "<Chord root=\"G\" quality=\"0\" seventh=\"1\" ninth=\"0\" pinned=\"0\"/>"
               "</Series></ChordsState>");
}

// Every pin is set, but only the first eight chords may be written pinned. The "absent" default
// tells a missing output attribute apart from an empty one.
TEST (SavedState, WritesSlotsBeyondEightUnpinnedAndTheHostOutputEmpty)
{
    auto p = makeProcessor (plugin);
    p->series = tenChords;
    std::fill (std::begin (p->pinned), std::end (p->pinned), true);

    const auto block = stateOf (*p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("output", "absent"), "");

    const auto* seriesXml = xml->getChildByName ("Series");
    ASSERT_NE (seriesXml, nullptr);
    ASSERT_EQ (seriesXml->getNumChildElements(), 10);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (seriesXml->getChildElement (i)->getStringAttribute ("pinned"), i < 8 ? "1" : "0") << i;
}

TEST (SavedState, IgnoresBlocksThatAreNotItsOwn)
{
    const auto valid = blockOf ("<ChordsState bpm=\"90\"/>");

    // Copies the valid block and changes one byte, so each case differs from a block that loads in
    // exactly one place.
    auto withByte = [&] (size_t index, juce::uint8 value)
    {
        auto block = valid;
        static_cast<juce::uint8*> (block.getData())[index] = value;
        return block;
    };

    // 600 nested elements; a block this deep must be refused as a whole, not half-applied.
    std::string deepNesting;
    for (int i = 0; i < 600; ++i)
        deepNesting += "<a>";
    for (int i = 0; i < 600; ++i)
        deepNesting += "</a>";

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "another magic number", withByte (0, 0x57) },
        { "length field 0", containerOf (header + "<ChordsState bpm=\"90\"/>", 0) },
        { "negative length field", containerOf (header + "<ChordsState bpm=\"90\"/>", -1) },
        { "not XML", blockOf ("bpm=90") },
        { "unclosed element", blockOf ("<ChordsState bpm=\"90\"><Series>") },
        { "another root", blockOf ("<PluginState bpm=\"90\"/>") },
        { "root in other letter case", blockOf ("<chordsstate bpm=\"90\"/>") },
        { "document type", blockOf ("<!DOCTYPE ChordsState [<!ENTITY t \"90\">]><ChordsState bpm=\"&t;\"/>") },
        { "deep nesting", blockOf ("<ChordsState bpm=\"90\">" + deepNesting + "</ChordsState>") },
        { "end inside a character reference", blockOf ("<ChordsState bpm=\"90\">&#x4") },
        { "processing instruction in an element", blockOf ("<ChordsState bpm=\"90\"><?pi?>text</ChordsState>") },
        { "broken UTF-8", blockOf ("<ChordsState bpm=\"90\" output=\"\xc3\"/>") },
        { "stray continuation byte", blockOf ("<ChordsState bpm=\"90\" output=\"\x80\"/>") },
    };

    for (const auto& [name, block] : cases)
    {
        auto p = makeProcessor (standalone);
        // Cleared so that a load which set them, as an accepted load does, would show up in the
        // snapshot comparison.
        p->hasPendingVoicing = false;
        p->restartOnSwap = false;
        const ProcessorSnapshot before (*p);

        load (*p, block);
        EXPECT_TRUE (ProcessorSnapshot (*p) == before) << name;
        // bpm 90 in each block must never reach the processor; 60 is its default.
        EXPECT_EQ (p->bpm, 60.0f) << name;
    }

    auto p = makeProcessor (standalone);
    const ProcessorSnapshot before (*p);
    // A null pointer with a nonzero size must be refused without reading.
    p->setStateInformation (nullptr, 100);
    EXPECT_TRUE (ProcessorSnapshot (*p) == before);
}

// In each case the declared text is read only as far as the block allows: a length past the end is
// cut, a missing terminator is tolerated, and bytes after the declared length are ignored. Each
// still reaches bpm 90.
TEST (SavedState, ReadsTheDeclaredTextCutToTheBlock)
{
    const auto text = header + "<ChordsState bpm=\"90\"/>";
    const auto textLength = static_cast<int> (text.size());

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "length beyond the block", containerOf (text, textLength + 1000) },
        { "no terminator", containerOf (text, textLength, false) },
        { "bytes after the declared text", containerOf (text + "<garbage", textLength) },
    };

    for (const auto& [name, block] : cases)
    {
        auto p = makeProcessor (standalone);
        load (*p, block);
        EXPECT_EQ (p->bpm, 90.0f) << name;
    }
}

TEST (SavedState, AnEmptyStateSetsEveryDefaultAndKeepsTheSeries)
{
    for (const auto type : { standalone, plugin })
    {
        auto p = makeProcessor (type);
        setFullState (*p);
        p->series = { tenChords[0], tenChords[1], tenChords[2] };
        p->seriesLength = 6;
        p->hasPendingVoicing = false;
        p->restartOnSwap = false;
        // Recorded so the test can show an empty state counts as exactly one change.
        const auto changes = p->changeCounter;

        load (*p, blockOf ("<ChordsState/>"));

        expectDefaultSettings (*p, type == standalone ? "piano" : "");
        // The three chords stay, even though the default length is 4: without chords the series is
        // not fitted to the length.
        EXPECT_EQ (p->series, std::vector<Chord> ({ tenChords[0], tenChords[1], tenChords[2] }));
        EXPECT_TRUE (pinnedSlots (*p).empty());
        // An accepted load always asks for a new voicing and a restart, even when it brings no
        // chords.
        EXPECT_TRUE (p->hasPendingVoicing);
        EXPECT_TRUE (p->restartOnSwap);
        EXPECT_EQ (p->changeCounter, changes + 1);
    }
}

// Each case loads one attribute string and reads one value back as a double. "octaves" wins over
// the older "octave". Text that is not a number, nan and -inf all end at the low bpm bound, 30,
// while 1e300 ends at 300. Booleans accept "true", "yes" and "no". "Piano" with a capital is not
// taken as the built-in sound.
TEST (SavedState, ConvertsAndClampsEachSetting)
{
    using Getter = std::function<double (ChordsProcessor&)>;
    const Getter mask = [] (ChordsProcessor& p) { return p.octaveMask.load(); };
    const Getter bpm = [] (ChordsProcessor& p) { return p.bpm.load(); };

    const std::tuple<const char*, Getter, double> cases[] {
        { "octave=\"4\"", mask, 4 },
        { "octave=\"1\"", mask, 1 },
        { "octave=\"3\"", mask, 2 },
        { "octave=\"9\"", mask, 4 },
        { "octave=\"4\" octaves=\"3\"", mask, 3 },
        { "octaves=\"0\"", mask, 1 },
        { "octaves=\"9\"", mask, 7 },
        { "bpm=\"500\"", bpm, 300 },
        { "bpm=\"12.5\"", bpm, 30 },
        { "bpm=\"97.25\"", bpm, 97.25 },
        { "bpm=\"fast\"", bpm, 30 },
        { "bpm=\"nan\"", bpm, 30 },
        { "bpm=\"1e300\"", bpm, 300 },
        { "bpm=\"-inf\"", bpm, 30 },
        { "noteVelocity=\"0\"", [] (ChordsProcessor& p) { return p.noteVelocity.load(); }, 1 },
        { "noteVelocity=\"300\"", [] (ChordsProcessor& p) { return p.noteVelocity.load(); }, 127 },
        { "clickVol=\"-20\"", [] (ChordsProcessor& p) { return p.clickVol.load(); }, -12 },
        { "synthVol=\"10\"", [] (ChordsProcessor& p) { return p.synthVol.load(); }, 6 },
        { "synthVol=\"-30\"", [] (ChordsProcessor& p) { return p.synthVol.load(); }, -24 },
        { "seriesLength=\"0\"", [] (ChordsProcessor& p) { return p.seriesLength; }, 1 },
        { "seriesLength=\"12\"", [] (ChordsProcessor& p) { return p.seriesLength; }, 8 },
        { "barsPerChord=\"9\"", [] (ChordsProcessor& p) { return p.barsPerChord.load(); }, 4 },
        { "autoRollLoops=\"0\"", [] (ChordsProcessor& p) { return p.autoRollLoops.load(); }, 1 },
        { "useSevenths=\"true\"", [] (ChordsProcessor& p) { return p.useSevenths; }, 1 },
        { "sus=\"yes\"", [] (ChordsProcessor& p) { return p.sus; }, 1 },
        { "simplify=\"no\"", [] (ChordsProcessor& p) { return p.simplify; }, 0 },
        { "autoRoll=\"0\"", [] (ChordsProcessor& p) { return p.autoRoll.load(); }, 0 },
        { "output=\"synth:organ\"", [] (ChordsProcessor& p) { return p.soundId.load(); }, 6 },
        { "output=\"Piano\"", [] (ChordsProcessor& p) { return p.builtInSound.load(); }, 0 },
    };

    for (const auto& [attributes, getter, expected] : cases)
    {
        auto p = makeProcessor (standalone);
        load (*p, blockOf (std::string ("<ChordsState ") + attributes + "/>"));
        EXPECT_EQ (getter (*p), expected) << attributes;
    }
}

TEST (SavedState, CutsTenChordsToTheLengthAndReadsOnlyEightPins)
{
    juce::String chords;

    for (int i = 0; i < 10; ++i)
        chords << "<Chord root=\"" << tenChords[(size_t) i].root << "\" quality=\"" << tenChords[(size_t) i].quality
               << "\" seventh=\"" << tenChords[(size_t) i].seventh << "\" ninth=\"" << (int) tenChords[(size_t) i].ninth
               << "\" pinned=\"" << (i == 1 || i >= 7 ? 1 : 0) << "\"/>";

    auto p = makeProcessor (standalone);
    // One spare chord beforehand, to show that the two cut chords go in front of it, not after.
    p->spareChords = { fourChords[0] };
    const auto changes = p->changeCounter;

    // Chords 1 and 7 to 9 are pinned in the block, but only slots 1 and 7 fall within the eight
    // slots, so only those two keep their pins.
    load (*p, blockOf ("<ChordsState seriesLength=\"8\"><Series>" + chords.toStdString() + "</Series></ChordsState>"));

    EXPECT_EQ (p->series, std::vector<Chord> (tenChords.begin(), tenChords.begin() + 8));
    EXPECT_EQ (p->spareChords, std::vector<Chord> ({ tenChords[8], tenChords[9], fourChords[0] }));
    EXPECT_EQ (pinnedSlots (*p), std::vector<Chord> ({ tenChords[1], tenChords[7] }));
    EXPECT_EQ (p->changeCounter, changes + 2);  // the length change, then the load itself
}

TEST (SavedState, LengthensAShortSeriesWithSpareThenRandomChords)
{
    auto p = makeProcessor (standalone);
    p->spareChords = { tenChords[9] };

    // Three chords for length 5. Slot 3 takes the one spare chord. Slot 4 finds the spares used
    // up, so it takes a random chord, which is why it is not checked.
    load (*p, blockOf ("<ChordsState seriesLength=\"5\"><Series><Chord root=\"D\"/><Chord root=\"E\"/><Chord root=\"F\"/>"
                       "</Series></ChordsState>"));

    ASSERT_EQ (p->series.size(), 5u);
    EXPECT_EQ (p->series[0].root, "D");
    EXPECT_EQ (p->series[2].root, "F");
    EXPECT_EQ (p->series[3], tenChords[9]);
    EXPECT_TRUE (p->spareChords.empty());
}

TEST (SavedState, ALoadWhilePlayingHoldsNothingAStopCouldBringBack)
{
    const struct { int chords; bool rollWaiting; } cases[] {
        { 10, false }, { 3, false }, { 10, true }, { 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.chords << " chords" << (c.rollWaiting ? ", a roll waiting" : ""));

        auto p = makeProcessor (standalone);
        p->playing = true;
        // Swapping in the voicing makes the current series the one that sounds, which a waiting
        // roll can later return to.
        p->swapInPendingVoicing();
        const auto sounding = p->series;

        if (c.rollWaiting)
            p->roll();

        juce::String chords;

        for (int i = 0; i < c.chords; ++i)
            chords << "<Chord root=\"" << tenChords[(size_t) i].root << "\"/>";

        load (*p, blockOf ("<ChordsState seriesLength=\"8\"><Series>" + chords.toStdString() + "</Series></ChordsState>"));
        ASSERT_EQ (p->series.size(), 8u);
        const auto loaded = p->series;
        // The load neither starts nor cancels a waiting roll.
        EXPECT_EQ (p->switchPending.load(), c.rollWaiting);

        // The window's Stop.
        p->playing = false;
        p->cancelPendingRoll();

        // A waiting roll still goes back to what sounded, taking the unheard load with it.
        EXPECT_EQ (p->series, c.rollWaiting ? sounding : loaded);
        EXPECT_EQ (p->seriesLength, static_cast<int> (p->series.size()));
        // The load added nothing to the history, so Stop has nothing else to restore.
        EXPECT_TRUE (p->history.empty());
    }
}

TEST (SavedState, ReadsEveryChildOfTheFirstSeriesAsAChord)
{
    auto p = makeProcessor (standalone);

    // Only the first Series counts and every child of it is read, whatever its tag name. Other
    // elements beside it are ignored.
    load (*p, blockOf ("<ChordsState seriesLength=\"2\"><Other/>"
                       "<Series><Chord quality=\"9\" seventh=\"-1\"/><Note root=\"Bb\" quality=\"1\" seventh=\"3\" ninth=\"1\" pinned=\"1\"/></Series>"
                       "<Series><Chord root=\"E\"/></Series></ChordsState>"));

    // The missing root becomes "C", quality 9 is clamped to 5 and seventh -1 to 0.
    EXPECT_EQ (p->series, std::vector<Chord> ({ { "C", 5, 0, false }, { "Bb", 1, 3, true } }));
    EXPECT_FALSE (p->pinned[0]);
    EXPECT_TRUE (p->pinned[1]);
}

TEST (SavedState, AnEmptySeriesKeepsTheCurrentChords)
{
    auto p = makeProcessor (standalone);
    p->series = fourChords;
    p->pinned[0] = true;

    // An empty Series behaves like no Series: the four chords stay although the length is now 2,
    // and all pins are cleared.
    load (*p, blockOf ("<ChordsState seriesLength=\"2\"><Series/></ChordsState>"));

    EXPECT_EQ (p->series, fourChords);
    EXPECT_EQ (p->seriesLength, 2);
    EXPECT_FALSE (p->pinned[0]);
}

TEST (SavedState, RoundTripRestoresTheSavedAndKeepsTheRest)
{
    for (const auto type : { standalone, plugin })
    {
        auto source = makeProcessor (type);
        setFullState (*source);
        // Cut to eight chords so the written length matches the series, which lets the block read
        // back to the very same bytes.
        source->series.resize (8);
        const auto written = stateOf (*source);

        auto target = makeProcessor (type);
        // The target's history, roll count, freeze and spare chords differ from the source,
        // showing that a load leaves everything outside the saved state alone.
        target->roll();
        target->freeze = true;
        target->spareChords = { fourChords[3] };
        target->hasPendingVoicing = false;
        const ProcessorSnapshot before (*target);

        load (*target, written);

        EXPECT_EQ (stateOf (*target), written);
        expectFullSettings (*target);
        EXPECT_EQ (target->series, source->series);
        EXPECT_EQ (pinnedSlots (*target), pinnedSlots (*source));
        EXPECT_EQ (target->history, before.history);
        EXPECT_EQ (target->rollCounter, before.rollCounter);
        EXPECT_EQ (target->spareChords, before.spareChords);
        EXPECT_FALSE (target->playing);
        EXPECT_TRUE (target->freeze);
        EXPECT_FALSE (target->switchPending);
        EXPECT_TRUE (target->heldSeries.empty());
    }
}

TEST (SavedState, WriterStillProducesTheStoredBlocks)
{
    auto p = makeProcessor (standalone);
    p->series = fourChords;
    // The writer must reproduce the stored files byte for byte; any change in format, attribute
    // order or number formatting fails here.
    EXPECT_EQ (stateOf (*p), golden ("default.bin"));

    setFullState (*p);
    EXPECT_EQ (stateOf (*p), golden ("full.bin"));
}

TEST (SavedState, StoredBlocksStillLoad)
{
    {
        // A plug-in processor still gets "piano", because default.bin carries that output
        // explicitly, having been written by a standalone processor.
        auto p = makeProcessor (plugin);
        setFullState (*p);
        load (*p, golden ("default.bin"));
        expectDefaultSettings (*p, "piano");
        EXPECT_EQ (p->series, fourChords);
        EXPECT_TRUE (pinnedSlots (*p).empty());
    }

    {
        auto p = makeProcessor (standalone);
        load (*p, golden ("full.bin"));
        expectFullSettings (*p);
        EXPECT_EQ (p->series, std::vector<Chord> (tenChords.begin(), tenChords.begin() + 8));
        // full.bin holds all ten chords, so the two beyond the length are kept as spare chords.
        EXPECT_EQ (p->spareChords, std::vector<Chord> ({ tenChords[8], tenChords[9] }));
        EXPECT_EQ (pinnedSlots (*p), std::vector<Chord> ({ tenChords[0], tenChords[2], tenChords[7] }));
    }

    {
        auto p = makeProcessor (standalone);
        // This block uses the older single-octave attribute, which is converted to a mask on the
        // way in.
        load (*p, golden ("legacy-octave.bin"));
        EXPECT_EQ (p->octaveMask, 4);
        EXPECT_EQ (p->bpm, 84.0f);
        EXPECT_EQ (p->getOutputName(), "synth:strings");
        EXPECT_EQ (p->series, fourChords);
    }
}
