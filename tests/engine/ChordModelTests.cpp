/*
 * Checks the chord model's free functions against tables of expected results. It covers the
 * semitone intervals that a chord's quality, seventh and ninth settings produce, the pitch class
 * of a root spelling, MIDI notes at a clamped octave, printed names, note spellings, the two root
 * lists, and equality. Each table test loops over its cases and tags a failure with the chord's
 * name or root, so the failing entry shows in the output.
 */
#include "engine/ChordModel.h"

#include <gtest/gtest.h>

namespace
{
    // Fills the Chord in member order root, quality, seventh, ninth; the defaults give a plain
    // triad with no seventh and no ninth.
    Chord chord (const char* root, int quality, int seventh = 0, bool ninth = false)
    {
        return { root, quality, seventh, ninth };
    }

    // Copies into standard containers so EXPECT_EQ compares whole lists and prints them element by
    // element on failure.
    std::vector<int> toVector (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

    std::vector<std::string> toVector (const juce::StringArray& a)
    {
        std::vector<std::string> v;
        for (const auto& s : a)
            v.push_back (s.toStdString());
        return v;
    }
}

TEST (ChordModel, Intervals)
{
    struct Case { Chord c; std::vector<int> expected; };
    // Qualities 0 to 5 give the thirds and fifths of major, minor, diminished, augmented, sus2 and
    // sus4, matching the names tested below. Seventh 1 adds 10, or 9 on diminished. Seventh 2 adds
    // 11, and a ninth adds 14. Seventh 3 adds 10, and on minor also moves the fifth from 7 to 6.
    const Case cases[] {
        { chord ("C", 0), { 0, 4, 7 } },
        { chord ("C", 1), { 0, 3, 7 } },
        { chord ("C", 1, 3), { 0, 3, 6, 10 } },
        { chord ("C", 2, 1), { 0, 3, 6, 9 } },
        { chord ("C", 3, 2), { 0, 4, 8, 11 } },
        { chord ("C", 4, 2), { 0, 2, 7, 11 } },   // sus keeps its seventh note though the name hides it
        { chord ("C", 5, 3), { 0, 5, 7, 10 } },
        { chord ("C", 0, 3), { 0, 4, 7, 10 } },   // seventh 3 flattens the fifth only on minor
        { chord ("C", 0, 1, true), { 0, 4, 7, 10, 14 } },
        { chord ("C", 9, 1, true), { 0, 10, 14 } }, // unknown quality adds no third or fifth
    };

    for (const auto& c : cases)
        EXPECT_EQ (toVector (chordIntervals (c.c)), c.expected) << chordName (c.c);
}

TEST (ChordModel, RootPitchClass)
{
    // A sharp or flat moves the letter's class by one and wraps round twelve, so Cb gives 11 and
    // E# gives 5. An empty or unrecognised root still yields a class from 0 to 11.
    const std::pair<const char*, int> cases[] {
        { "C", 0 }, { "A", 9 }, { "Bb", 10 }, { "F#", 6 }, { "G#", 8 }, { "Ab", 8 },
        { "Cb", 11 }, { "E#", 5 }, { "", 9 }, { "0", 9 }, { "Z", 7 },
    };

    for (const auto& [root, expected] : cases)
        EXPECT_EQ (rootPitchClass (chord (root, 0)), expected) << root;
}

TEST (ChordModel, MidiNotesClampTheOctave)
{
    // Octave 3 puts C at 48, that is 12 × (3 + 1). B at octave 4 gives 71, 75, 78 with no wrap
    // back into the octave. Octaves 0 and 9 give the same notes as 2 and 4.
    EXPECT_EQ (toVector (chordMidiNotes (chord ("C", 0), 3)), (std::vector<int> { 48, 52, 55 }));
    EXPECT_EQ (chordMidiNotes (chord ("A", 1, 1), 0), chordMidiNotes (chord ("A", 1, 1), 2));
    EXPECT_EQ (chordMidiNotes (chord ("A", 1, 1), 9), chordMidiNotes (chord ("A", 1, 1), 4));
    EXPECT_EQ (toVector (chordMidiNotes (chord ("B", 0), 4)), (std::vector<int> { 71, 75, 78 }));
}

TEST (ChordModel, Names)
{
    // A ninth turns Maj7 into Maj9 and 7 into 9, and reads add9 without a seventh. Sus names and
    // seventh 3 with a ninth leave out notes that the intervals hold. An unknown quality prints no
    // quality text.
    const std::pair<Chord, const char*> cases[] {
        { chord ("A", 1, 1), "Am7" },
        { chord ("D", 1, 2), "Dm(Maj7)" },
        { chord ("B", 2, 2), "Bdim(Maj7)" },
        { chord ("E", 3, 2), "E+Maj7" },
        { chord ("C", 0, 2), "CMaj7" },
        { chord ("F#", 1, 3), "F#m7b5" },
        { chord ("C", 0, 3), "C7b5" },
        { chord ("G", 5, 1), "G7sus4" },
        { chord ("G", 4, 0), "Gsus2" },
        { chord ("G", 4, 2), "Gsus2" },
        { chord ("G", 5, 3, true), "Gsus4" },
        { chord ("C", 1, 0, true), "Cm(add9)" },
        { chord ("C", 0, 0, true), "Cadd9" },
        { chord ("C", 2, 0, true), "Cdimadd9" },
        { chord ("F", 0, 1, true), "F9" },
        { chord ("F", 0, 2, true), "FMaj9" },
        { chord ("F", 1, 3, true), "Fm" },
        { chord ("D", 2, 1), "Ddim7" },
        { chord ("C", 7, 1), "C7" },
    };

    for (const auto& [c, expected] : cases)
        EXPECT_EQ (chordName (c), juce::String (expected));
}

TEST (ChordModel, Spelling)
{
    struct Case { Chord c; std::vector<std::string> expected; };
    // The cases fix accidentals note by note, including E#, Fb and B#. Quality 9 spells only the
    // root and the seventh it adds.
    const Case cases[] {
        { chord ("C", 2, 1), { "C", "Eb", "Gb", "A" } },
        { chord ("B", 2, 1), { "B", "D", "F", "Ab" } },
        { chord ("A#", 0), { "A#", "D", "E#" } },
        { chord ("Bb", 1, 3), { "Bb", "Db", "Fb", "Ab" } },
        { chord ("G#", 3, 2), { "G#", "B#", "E", "G" } },
        { chord ("C", 0, 1, true), { "C", "E", "G", "Bb", "D" } },
        { chord ("D", 4, 0), { "D", "E", "A" } },
        { chord ("F", 5, 1), { "F", "Bb", "C", "Eb" } },
        { chord ("", 0), { "A", "Db", "E" } },    // an empty root spells from letter C at pitch class 9
        { chord ("C", 9, 2), { "C", "B" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (toVector (spellChordNotes (c.c)), c.expected) << chordName (c.c);
}

TEST (ChordModel, RootLists)
{
    EXPECT_EQ (toVector (simplifiedRootNames()),
               (std::vector<std::string> { "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab" }));
    // The simplified list has twelve entries starting from A; the full list has seventeen
    // spellings grouped by letter. The address check shows that each call returns the same object.
    EXPECT_EQ (toVector (allRootSpellings()),
               (std::vector<std::string> { "A", "Ab", "A#", "B", "Bb", "C", "C#", "D", "Db", "D#",
                                           "E", "Eb", "F", "F#", "G", "Gb", "G#" }));
    EXPECT_EQ (&simplifiedRootNames(), &simplifiedRootNames());
}

TEST (ChordModel, Equality)
{
    // Equality looks at the ninth flag as well as root, quality and seventh; C and B# compare
    // unequal.
    EXPECT_EQ (chord ("C", 0, 1), chord ("C", 0, 1));
    EXPECT_NE (chord ("C", 0, 1), chord ("C", 0, 1, true));
    EXPECT_NE (chord ("C", 0), chord ("B#", 0));
}
