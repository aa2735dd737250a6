/*
 * Turns a chord, given as a root spelling, a quality number, a seventh number and a ninth flag,
 * into semitone intervals, MIDI notes, a display name and spelled note names. chordDegrees is the
 * single list of degrees and semitones that intervals, notes and spelling all read; chordName
 * builds its text from the numbers separately. Spelling steps letters up from the root's letter
 * and then picks the accidental that reaches the sounding pitch class.
 */
#include "ChordModel.h"

#include <array>

namespace
{
    // Letters in the order C D E F G A B.
    constexpr std::array<int, 7> naturalPitchClass { 0, 2, 4, 5, 7, 9, 11 };
    // Indexed in step with naturalPitchClass, so one index gives a letter and its plain pitch
    // class.
    constexpr std::array<char, 7> letterNames { 'C', 'D', 'E', 'F', 'G', 'A', 'B' };

    // A letter as text. JUCE's character type is unsigned on Windows, signed elsewhere.
    juce::String letterText (char letter)
    {
        return juce::String::charToString (static_cast<juce::juce_wchar> (letter));
    }

    struct Degree
    {
        int degree;
        int semitones;
    };

    // A 9 is spelled one letter up, as a 2 is; the root, and any other degree, keeps the root's
    // letter.
    int letterStepOfDegree (int degree) noexcept
    {
        switch (degree)
        {
            case 2: case 9: return 1;
            case 3: return 2;
            case 4: return 3;
            case 5: return 4;
            case 7: return 6;
            default: return 0;
        }
    }

    // Quality 1 with seventh 3 lowers the fifth to 6 semitones, and quality 2 with seventh 1 takes
    // a seventh of 9 rather than 10; numbers outside the cases add nothing.
    juce::Array<Degree> chordDegrees (const Chord& chord)
    {
        juce::Array<Degree> degrees;
        degrees.add ({ 1, 0 });

        switch (chord.quality)
        {
            case 0: degrees.add ({ 3, 4 }); degrees.add ({ 5, 7 }); break;
            case 1: degrees.add ({ 3, 3 }); degrees.add ({ 5, chord.seventh == 3 ? 6 : 7 }); break;
            case 2: degrees.add ({ 3, 3 }); degrees.add ({ 5, 6 }); break;
            case 3: degrees.add ({ 3, 4 }); degrees.add ({ 5, 8 }); break;
            case 4: degrees.add ({ 2, 2 }); degrees.add ({ 5, 7 }); break;
            case 5: degrees.add ({ 4, 5 }); degrees.add ({ 5, 7 }); break;
            default: break;
        }

        switch (chord.seventh)
        {
            case 1: degrees.add ({ 7, chord.quality == 2 ? 9 : 10 }); break;
            case 2: degrees.add ({ 7, 11 }); break;
            case 3: degrees.add ({ 7, 10 }); break;
            default: break;
        }

        if (chord.ninth)
            degrees.add ({ 9, 14 });

        return degrees;
    }

    // Empty where no plain letter has this pitch class.
    juce::String letterWithNaturalPitchClass (int pitchClass, const char* accidental)
    {
        for (size_t letter = 0; letter < naturalPitchClass.size(); ++letter)
            if (naturalPitchClass[letter] == pitchClass)
                return letterText (letterNames[letter]) + accidental;

        return {};
    }
}

// Spellings compare as text, so C# and Db roots are different chords.
bool Chord::operator== (const Chord& other) const noexcept
{
    return root == other.root && quality == other.quality
        && seventh == other.seventh && ninth == other.ninth;
}

juce::Array<int> chordIntervals (const Chord& chord)
{
    juce::Array<int> intervals;

    for (const auto& d : chordDegrees (chord))
        intervals.add (d.semitones);

    return intervals;
}

// A trailing '#' or 'b' moves the letter by one semitone; adding 12 before the modulo lets Cb wrap
// to 11 instead of -1.
int rootPitchClass (const Chord& chord)
{
    // Letter values from A to G.
    static constexpr std::array<int, 7> letterValue { 9, 11, 0, 2, 4, 5, 7 };

    const auto first = static_cast<int> (chord.root[0]);
    const auto index = juce::jlimit (0, 6, first - static_cast<int> ('A'));
    auto pitchClass = letterValue[static_cast<size_t> (index)];

    if (chord.root.endsWithChar ('#'))
        ++pitchClass;
    else if (chord.root.endsWithChar ('b'))
        --pitchClass;

    return (pitchClass + 12) % 12;
}

juce::Array<int> chordMidiNotes (const Chord& chord, int octave)
{
    // The octave is clamped to 2 through 4 and offset by one, as MIDI numbers octaves: C at octave
    // 4 gives base 60, so a major triad there is 60, 64, 67.
    const auto base = rootPitchClass (chord) + 12 * (juce::jlimit (2, 4, octave) + 1);
    juce::Array<int> notes;

    for (auto interval : chordIntervals (chord))
        notes.add (interval + base);

    return notes;
}

juce::String chordName (const Chord& chord)
{
    auto name = chord.root;

    // Suspended chords name only a seventh of 1 before the suffix, so G with quality 5 and seventh
    // 1 reads G7sus4; the ninth is left out.
    if (chord.quality == 4 || chord.quality == 5)
    {
        if (chord.seventh == 1)
            name << "7";

        return name + (chord.quality == 4 ? "sus2" : "sus4");
    }

    switch (chord.quality)
    {
        case 1: name << "m"; break;
        case 2: name << "dim"; break;
        case 3: name << "+"; break;
        default: break;
    }

    const auto minorOrDiminished = chord.quality == 1 || chord.quality == 2;

    if (chord.ninth)
    {
        switch (chord.seventh)
        {
            case 0: name << (chord.quality == 1 ? "(add9)" : "add9"); break;
            case 1: name << "9"; break;
            case 2: name << "Maj9"; break;
            default: break;
        }
    }
    else
    {
        switch (chord.seventh)
        {
            case 1: name << "7"; break;
            case 2: name << (minorOrDiminished ? "(Maj7)" : "Maj7"); break;
            case 3: name << "7b5"; break;
            default: break;
        }
    }

    return name;
}

juce::StringArray spellChordNotes (const Chord& chord)
{
    const auto rootLetter = juce::jmax (0, juce::String ("CDEFGAB").indexOfChar (chord.root[0]));
    const auto rootClass = rootPitchClass (chord);
    juce::StringArray names;

    for (const auto& d : chordDegrees (chord))
    {
        const auto letter = static_cast<size_t> ((rootLetter + letterStepOfDegree (d.degree)) % 7);
        const auto sounding = (rootClass + d.semitones) % 12;
        // Shifted by 6 so that 5 means one flat, 6 none and 7 one sharp: for Eb major's fifth,
        // letter B (11) against sounding 10 gives (10 - 11 + 18) % 12 = 5, so Bb.
        const auto offset = (sounding - naturalPitchClass[letter] + 18) % 12;

        if (offset >= 5 && offset <= 7)
        {
            names.add (letterText (letterNames[letter])
                       + (offset == 5 ? "b" : offset == 7 ? "#" : ""));
            continue;
        }

        // A double accidental: respell on the nearest plain letter, or on the
        // sharp or flat side the offset points to when the note is a black key.
        auto name = letterWithNaturalPitchClass (sounding, "");

        // A black key's neighbours are plain letters, so this always finds one: in Db diminished
        // seventh the seventh lands on letter C at sounding 10, offset 4, and reads Bb.
        if (name.isEmpty())
            name = offset < 6 ? letterWithNaturalPitchClass ((sounding + 1) % 12, "b")
                              : letterWithNaturalPitchClass ((sounding + 11) % 12, "#");

        names.add (name);
    }

    return names;
}

const juce::StringArray& simplifiedRootNames()
{
    // One spelling per pitch class, counted upward from A, so index 3 is C.
    static const juce::StringArray names { "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab" };
    return names;
}

const juce::StringArray& allRootSpellings()
{
    // Each letter plain, flat, then sharp, minus the four spellings that sound as another plain
    // letter: 17 in all, built once.
    static const juce::StringArray names = []
    {
        const juce::StringArray excluded { "B#", "Cb", "E#", "Fb" };
        juce::StringArray result;

        for (auto letter = 'A'; letter <= 'G'; ++letter)
            for (auto* accidental : { "", "b", "#" })
            {
                const auto spelling = letterText (letter) + accidental;

                if (! excluded.contains (spelling))
                    result.add (spelling);
            }

        return result;
    }();

    return names;
}
