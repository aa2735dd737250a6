/*
 * Helpers for the engine tests: gtest's PrintTo hook shows a Chord by name with its quality,
 * seventh and ninth, and the others build chords and turn voicings into plain note lists that
 * EXPECT_EQ can compare.
 */
#pragma once

#include "engine/ChordsProcessor.h"

#include <ostream>
#include <vector>

// Readable chords in failure messages.
inline void PrintTo (const Chord& chord, std::ostream* os)
{
    *os << chordName (chord).toStdString() << " {q" << chord.quality << " s" << chord.seventh
        << (chord.ninth ? " 9" : "") << "}";
}

inline Chord makeChord (const char* root, int quality, int seventh = 0, bool ninth = false)
{
    return { root, quality, seventh, ninth };
}

inline std::vector<int> notesOf (const VoicedChord& voiced)
{
    // Only the first count entries of notes are real notes.
    return { voiced.notes.begin(), voiced.notes.begin() + voiced.count };
}

inline std::vector<std::vector<int>> notesOf (const std::vector<VoicedChord>& voicings)
{
    std::vector<std::vector<int>> result;

    for (const auto& voiced : voicings)
        result.push_back (notesOf (voiced));

    return result;
}
