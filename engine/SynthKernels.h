#pragma once

#include "ChordSynth.h"

/** The oscillator kernels of the computed sounds, compiled for each instruction set
    that ChordSynth offers (SynthKernels.cpp); the synthesizer picks one set at run time. */
namespace oscillators
{
    /** The sound ids of the built-in sound table. */
    enum Sound
    {
        pad = 0, saw = 1, sine = 2, triangle = 3, piano = 4,
        epiano = 5, organ = 6, strings = 7, pluck = 8, bells = 9
    };

    // How much faster the second and third phases run than the main one.
    constexpr double upRatio = 1.0055;
    constexpr double downRatio = 0.9965;

    /** Where one run of an oscillator starts: the phases at its first sample. */
    struct RunStart
    {
        double phase, phaseUp, phaseDown, lfoPhase;
        double increment;
        int harmonics;
        float velocity;
    };

    /** The kernels of one instruction set. */
    struct KernelTable
    {
        void (*renderRun) (int, const RunStart&, double, const float*, const double*, float*, int) noexcept;
        void (*fillVibratoSteps) (double, double, double, double*, int) noexcept;
        float (*softClip) (float*, int) noexcept;
    };

    /** The widest kernels that this processor and its system run. */
    SynthKernels widestKernels();

    /** The kernels of the given instruction set; the plain ones where it is not built. */
    const KernelTable& kernelTableFor (SynthKernels kernels);
}
