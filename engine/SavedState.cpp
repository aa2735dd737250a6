#include "ChordsProcessor.h"

#include <algorithm>
#include <cmath>

// The block is JUCE's binary XML container: magic number, text length, the
// single-line XML text, one zero byte. Hosts keep it in their projects, so every
// key, order, default and clamp here is part of a file format.

namespace
{
    constexpr juce::uint32 magicNumber = 0x21324356;

    // Element types and property names, made once.
    namespace ids
    {
        const juce::Identifier ChordsState ("ChordsState");
        const juce::Identifier Series ("Series");
        const juce::Identifier Chord ("Chord");
        const juce::Identifier seriesLength ("seriesLength");
        const juce::Identifier useSevenths ("useSevenths");
        const juce::Identifier simplify ("simplify");
        const juce::Identifier sus ("sus");
        const juce::Identifier ninths ("ninths");
        const juce::Identifier bpm ("bpm");
        const juce::Identifier barsPerChord ("barsPerChord");
        const juce::Identifier octave ("octave");
        const juce::Identifier octaves ("octaves");
        const juce::Identifier smoothVoicing ("smoothVoicing");
        const juce::Identifier openVoicing ("openVoicing");
        const juce::Identifier bassNote ("bassNote");
        const juce::Identifier earMode ("earMode");
        const juce::Identifier metronome ("metronome");
        const juce::Identifier clickVol ("clickVol");
        const juce::Identifier autoRoll ("autoRoll");
        const juce::Identifier autoRollLoops ("autoRollLoops");
        const juce::Identifier output ("output");
        const juce::Identifier synthVol ("synthVol");
        const juce::Identifier noteVelocity ("noteVelocity");
        const juce::Identifier root ("root");
        const juce::Identifier quality ("quality");
        const juce::Identifier seventh ("seventh");
        const juce::Identifier ninth ("ninth");
        const juce::Identifier pinned ("pinned");
    }

    // A real state holds a dozen elements. The framework's XML reader recurses once
    // per nesting level, so a block with thousands of nested elements would run
    // the thread out of stack; every element needs a '<', so this caps the depth.
    constexpr int maxMarkupCharacters = 512;

    /** True when the text ends inside a hexadecimal character reference: "&#x" and at
        most eight hex digits. The framework's reader steps over the end of such a text. */
    bool endsInHexReference (const char* text, const char* end)
    {
        auto* digits = end;

        while (digits != text && end - digits <= 8 && juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (digits[-1])) >= 0)
            --digits;

        return end - digits <= 8 && digits - text >= 3
               && digits[-3] == '&' && digits[-2] == '#' && (digits[-1] == 'x' || digits[-1] == 'X');
    }

    /** True when every byte is a single-byte character or part of a whole multi-byte
        sequence. The framework's reader moves over a sequence by its lead byte alone
        and back over it by its continuation bytes, so a broken one takes it past the
        terminator or into the middle of other characters. */
    bool isUtf8InForm (const char* text, const char* end)
    {
        for (auto* p = text; p != end;)
        {
            const auto lead = static_cast<juce::uint8> (*p++);

            if (lead < 0x80)
                continue;

            if (lead < 0xc0 || lead >= 0xf8)
                return false;

            const auto continuationBytes = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;

            for (int i = 0; i < continuationBytes; ++i)
                if (p == end || (static_cast<juce::uint8> (*p++) & 0xc0) != 0x80)
                    return false;
        }

        return true;
    }

    /** True when "<?" appears anywhere but in a leading XML declaration. Inside an
        element, the framework's reader loops forever on a processing instruction
        that is followed by text. */
    bool hasProcessingInstructionAfterDeclaration (const char* text, const char* end)
    {
        static constexpr char open[] = "<?";
        static constexpr char close[] = "?>";

        auto* start = std::find_if_not (text, end, [] (char c) { return juce::CharacterFunctions::isWhitespace (c); });

        if (std::search (start, end, open, open + 2) == start)
        {
            const auto* declarationEnd = std::search (start + 2, end, close, close + 2);
            start = declarationEnd == end ? end : declarationEnd + 2;
        }

        return std::search (start, end, open, open + 2) != end;
    }

    /** Refuses text that the framework's XML reader cannot be trusted with: too much
        markup to bound its recursion, a document type declaration (whose entity
        definitions that reader expands recursively without a limit), a processing
        instruction after the declaration, or bytes that make it read past the end of
        the text. The reader stops at the first zero byte, so the checks do too. */
    bool isSafeToParse (const char* text, int numBytes)
    {
        const auto* end = std::find (text, text + numBytes, '\0');

        if (std::count (text, end, '<') > maxMarkupCharacters || ! isUtf8InForm (text, end)
            || endsInHexReference (text, end) || hasProcessingInstructionAfterDeclaration (text, end))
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
        return tree.hasType (ids::ChordsState) ? tree : juce::ValueTree();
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
        p.seriesLength = readInt (state, ids::seriesLength, 4, 1, 8);
        p.useSevenths = readBool (state, ids::useSevenths, false);
        p.simplify = readBool (state, ids::simplify, true);
        p.sus = readBool (state, ids::sus, false);
        p.ninths = readBool (state, ids::ninths, false);
        p.bpm = readFloat (state, ids::bpm, 60.0, 30.0f, 300.0f);
        p.barsPerChord = readInt (state, ids::barsPerChord, 1, 1, 4);

        // Older blocks held one octave number; it only supplies the default mask.
        const auto legacyOctave = readInt (state, ids::octave, 3, 2, 4);
        p.octaveMask = readInt (state, ids::octaves, 1 << (legacyOctave - 2), 1, 7);

        p.smoothVoicing = readBool (state, ids::smoothVoicing, false);
        p.openVoicing = readBool (state, ids::openVoicing, false);
        p.bassNote = readBool (state, ids::bassNote, false);
        p.metronome = readBool (state, ids::metronome, false);
        p.earMode = readBool (state, ids::earMode, false);
        p.clickVol = readFloat (state, ids::clickVol, 0.0, -12.0f, 12.0f);
        p.autoRoll = readBool (state, ids::autoRoll, true);
        p.autoRollLoops = readInt (state, ids::autoRollLoops, 2, 1, 8);
        p.synthVol = readFloat (state, ids::synthVol, 0.0, -24.0f, 6.0f);
        p.noteVelocity = readInt (state, ids::noteVelocity, 91, 1, 127);
        p.setOutput (state.getProperty (ids::output, p.isStandalone() ? "piano" : "").toString());
    }

    /** Every child of "Series" is a chord, whatever its type; only the first eight carry pins. */
    std::vector<Chord> readSeries (ChordsProcessor& p, const juce::ValueTree& state)
    {
        std::vector<Chord> chords;
        const auto seriesTree = state.getChildWithName (ids::Series);

        for (const auto& child : seriesTree)
        {
            Chord chord;
            chord.root = child.getProperty (ids::root, "C").toString();
            chord.quality = readInt (child, ids::quality, 0, 0, 5);
            chord.seventh = readInt (child, ids::seventh, 0, 0, 3);
            chord.ninth = readBool (child, ids::ninth, false);

            if (chords.size() < 8)
                p.pinned[chords.size()] = readBool (child, ids::pinned, false);

            chords.push_back (std::move (chord));
        }

        return chords;
    }
}

void ChordsProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state (ids::ChordsState);
    state.setProperty (ids::seriesLength, seriesLength, nullptr);
    state.setProperty (ids::useSevenths, useSevenths, nullptr);
    state.setProperty (ids::simplify, simplify, nullptr);
    state.setProperty (ids::sus, sus, nullptr);
    state.setProperty (ids::ninths, ninths, nullptr);
    state.setProperty (ids::bpm, static_cast<double> (bpm.load()), nullptr);
    state.setProperty (ids::barsPerChord, barsPerChord.load(), nullptr);
    state.setProperty (ids::octaves, octaveMask.load(), nullptr);
    state.setProperty (ids::smoothVoicing, smoothVoicing.load(), nullptr);
    state.setProperty (ids::openVoicing, openVoicing.load(), nullptr);
    state.setProperty (ids::bassNote, bassNote.load(), nullptr);
    state.setProperty (ids::earMode, earMode.load(), nullptr);
    state.setProperty (ids::metronome, metronome.load(), nullptr);
    state.setProperty (ids::clickVol, static_cast<double> (clickVol.load()), nullptr);
    state.setProperty (ids::autoRoll, autoRoll.load(), nullptr);
    state.setProperty (ids::autoRollLoops, autoRollLoops.load(), nullptr);
    state.setProperty (ids::output, getOutputName(), nullptr);
    state.setProperty (ids::synthVol, static_cast<double> (synthVol.load()), nullptr);
    state.setProperty (ids::noteVelocity, noteVelocity.load(), nullptr);

    juce::ValueTree seriesTree (ids::Series);

    for (size_t i = 0; i < series.size(); ++i)
    {
        juce::ValueTree chord (ids::Chord);
        chord.setProperty (ids::root, series[i].root, nullptr);
        chord.setProperty (ids::quality, series[i].quality, nullptr);
        chord.setProperty (ids::seventh, series[i].seventh, nullptr);
        chord.setProperty (ids::ninth, series[i].ninth, nullptr);
        chord.setProperty (ids::pinned, i < 8 && pinned[i], nullptr);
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

    // The new series is cut or lengthened to the length just read, cut chords going
    // spare. The player's length change would hold the block's uncut chords as the
    // sounding ones, for a stop to bring back; a load holds nothing, so a change that
    // waits keeps its held series and a stop keeps the loaded series and length.
    if (! chords.empty())
    {
        series = std::move (chords);
        fitSeriesToLength (seriesLength);
    }

    rebuildVoicing (true);
    ++changeCounter;
}
