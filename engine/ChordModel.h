#pragma once

#include <juce_core/juce_core.h>

/** One chord of a progression. Copies share the root text as juce::String does. */
struct Chord
{
    juce::String root;  // "C", "Bb", "F#", ... as rolled
    int quality = 0;    // 0 major, 1 minor, 2 diminished, 3 augmented, 4 sus2, 5 sus4
    int seventh = 0;    // 0 none, 1 minor (dim7 on a diminished triad), 2 major, 3 half-diminished
    bool ninth = false;

    bool operator== (const Chord& other) const noexcept;
    bool operator!= (const Chord& other) const noexcept { return ! (*this == other); }
};

/** Semitones above the root, in the order root, quality notes, seventh, ninth. */
juce::Array<int> chordIntervals (const Chord& chord);

int rootPitchClass (const Chord& chord);
juce::Array<int> chordMidiNotes (const Chord& chord, int octave);
juce::String chordName (const Chord& chord);
juce::StringArray spellChordNotes (const Chord& chord);

/** The twelve roots offered when the player asks for simplified spelling. */
const juce::StringArray& simplifiedRootNames();

/** The seventeen plain, flat and sharp spellings, without B#, Cb, E# and Fb. */
const juce::StringArray& allRootSpellings();
