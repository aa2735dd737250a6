#include "ChordsProcessor.h"

#include <algorithm>
#include <cmath>

// The block is JUCE's binary XML container: magic number, text length, the
// single-line XML text, one zero byte. Hosts keep it in their projects, so every
// key, order, default and clamp here is part of a file format.

namespace
{
    constexpr juce::uint32 magicNumber = 0x21324356;

    // A real state holds a dozen elements. The framework's XML reader recurses once
    // per nesting level, so a block with thousands of nested elements would run
    // the thread out of stack; every element needs a '<', so this caps the depth.
    constexpr int maxMarkupCharacters = 512;

    /** Refuses text that the framework's XML reader cannot be trusted with: too much
        markup to bound its recursion, or a document type declaration, whose entity
        definitions that reader expands recursively without a limit. The reader stops
        at the first zero byte, so the check does too. */
    bool isSafeToParse (const char* text, int numBytes)
    {
        const auto* end = std::find (text, text + numBytes, '\0');

        if (std::count (text, end, '<') > maxMarkupCharacters)
            return false;

        static constexpr char doctype[] = "<!DOCTYPE";
        return std::search (text, end, doctype, doctype + sizeof (doctype) - 1) == end;
    }

    /** The block's element tree, or an invalid tree when the block is to be ignored. */
    juce::ValueTree readStateTree (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicNumber)
            return {};

        const auto declaredLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

        if (declaredLength <= 0)
            return {};

        // A declared length beyond the block is cut to the block; no terminator is needed.
        const auto* text = static_cast<const char*> (data) + 8;
        const auto length = std::min (sizeInBytes - 8, declaredLength);

        if (! isSafeToParse (text, length))
            return {};

        const auto xml = juce::parseXML (juce::String::fromUTF8 (text, length));

        if (xml == nullptr)
            return {};

        auto tree = juce::ValueTree::fromXml (*xml);
        return tree.hasType ("ChordsState") ? tree : juce::ValueTree();
    }

    int readInt (const juce::ValueTree& tree, const juce::Identifier& key, int defaultValue, int low, int high)
    {
        return juce::jlimit (low, high, static_cast<int> (tree.getProperty (key, defaultValue)));
    }

    bool readBool (const juce::ValueTree& tree, const juce::Identifier& key, bool defaultValue)
    {
        return static_cast<bool> (tree.getProperty (key, defaultValue));
    }

    /** Reads a double and narrows it into the float range. The limits are floats, so
        clamping before narrowing gives what narrowing first would, without the
        undefined conversion of a huge double; "nan" reads as 0 as other non-numbers do. */
    float readFloat (const juce::ValueTree& tree, const juce::Identifier& key, double defaultValue, float low, float high)
    {
        auto value = static_cast<double> (tree.getProperty (key, defaultValue));

        if (std::isnan (value))
            value = 0.0;

        return static_cast<float> (juce::jlimit (static_cast<double> (low), static_cast<double> (high), value));
    }

    void readSettings (ChordsProcessor& p, const juce::ValueTree& state)
    {
        p.seriesLength = readInt (state, "seriesLength", 4, 1, 8);
        p.useSevenths = readBool (state, "useSevenths", false);
        p.simplify = readBool (state, "simplify", true);
        p.sus = readBool (state, "sus", false);
        p.ninths = readBool (state, "ninths", false);
        p.bpm = readFloat (state, "bpm", 60.0, 30.0f, 300.0f);
        p.barsPerChord = readInt (state, "barsPerChord", 1, 1, 4);

        // Older blocks held one octave number; it only supplies the default mask.
        const auto legacyOctave = readInt (state, "octave", 3, 2, 4);
        p.octaveMask = readInt (state, "octaves", 1 << (legacyOctave - 2), 1, 7);

        p.smoothVoicing = readBool (state, "smoothVoicing", false);
        p.openVoicing = readBool (state, "openVoicing", false);
        p.bassNote = readBool (state, "bassNote", false);
        p.metronome = readBool (state, "metronome", false);
        p.earMode = readBool (state, "earMode", false);
        p.clickVol = readFloat (state, "clickVol", 0.0, -12.0f, 12.0f);
        p.autoRoll = readBool (state, "autoRoll", true);
        p.autoRollLoops = readInt (state, "autoRollLoops", 2, 1, 8);
        p.synthVol = readFloat (state, "synthVol", 0.0, -24.0f, 6.0f);
        p.noteVelocity = readInt (state, "noteVelocity", 91, 1, 127);
        p.setOutput (state.getProperty ("output", p.isStandalone() ? "piano" : "").toString());
    }

    /** Every child of "Series" is a chord, whatever its type; only the first eight carry pins. */
    std::vector<Chord> readSeries (ChordsProcessor& p, const juce::ValueTree& state)
    {
        std::vector<Chord> chords;
        const auto seriesTree = state.getChildWithName ("Series");

        for (const auto& child : seriesTree)
        {
            Chord chord;
            chord.root = child.getProperty ("root", "C").toString();
            chord.quality = readInt (child, "quality", 0, 0, 5);
            chord.seventh = readInt (child, "seventh", 0, 0, 3);
            chord.ninth = readBool (child, "ninth", false);

            if (chords.size() < 8)
                p.pinned[chords.size()] = readBool (child, "pinned", false);

            chords.push_back (std::move (chord));
        }

        return chords;
    }
}

void ChordsProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state ("ChordsState");
    state.setProperty ("seriesLength", seriesLength, nullptr);
    state.setProperty ("useSevenths", useSevenths, nullptr);
    state.setProperty ("simplify", simplify, nullptr);
    state.setProperty ("sus", sus, nullptr);
    state.setProperty ("ninths", ninths, nullptr);
    state.setProperty ("bpm", static_cast<double> (bpm.load()), nullptr);
    state.setProperty ("barsPerChord", barsPerChord.load(), nullptr);
    state.setProperty ("octaves", octaveMask.load(), nullptr);
    state.setProperty ("smoothVoicing", smoothVoicing.load(), nullptr);
    state.setProperty ("openVoicing", openVoicing.load(), nullptr);
    state.setProperty ("bassNote", bassNote.load(), nullptr);
    state.setProperty ("earMode", earMode.load(), nullptr);
    state.setProperty ("metronome", metronome.load(), nullptr);
    state.setProperty ("clickVol", static_cast<double> (clickVol.load()), nullptr);
    state.setProperty ("autoRoll", autoRoll.load(), nullptr);
    state.setProperty ("autoRollLoops", autoRollLoops.load(), nullptr);
    state.setProperty ("output", getOutputName(), nullptr);
    state.setProperty ("synthVol", static_cast<double> (synthVol.load()), nullptr);
    state.setProperty ("noteVelocity", noteVelocity.load(), nullptr);

    juce::ValueTree seriesTree ("Series");

    for (size_t i = 0; i < series.size(); ++i)
    {
        juce::ValueTree chord ("Chord");
        chord.setProperty ("root", series[i].root, nullptr);
        chord.setProperty ("quality", series[i].quality, nullptr);
        chord.setProperty ("seventh", series[i].seventh, nullptr);
        chord.setProperty ("ninth", series[i].ninth, nullptr);
        chord.setProperty ("pinned", i < 8 && pinned[i], nullptr);
        seriesTree.appendChild (chord, nullptr);
    }

    state.appendChild (seriesTree, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ChordsProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = readStateTree (data, sizeInBytes);

    if (! state.isValid())
        return;

    readSettings (*this, state);

    std::fill (std::begin (pinned), std::end (pinned), false);
    auto chords = readSeries (*this, state);

    // The new series is cut or lengthened to the length just read, cut chords going spare.
    if (! chords.empty())
    {
        series = std::move (chords);
        setSeriesLength (seriesLength);
    }

    rebuildVoicing (true);
    ++changeCounter;
}
