// The oscillator kernels of the computed sounds. SynthKernels.cpp includes this file
// once per instruction set, so the same source is compiled for plain SSE2 and for
// AVX2 with FMA and for AVX-512, and the synthesizer picks one at run time. The
// includer defines `lanes`, the vector types Doubles and Floats of that many lanes,
// multiplySubtract (a × b - c) and divideBy (an exactly rounded division); each
// kernel renders `lanes` samples at a time, one sample per lane.

inline Floats toFloats (Doubles values) noexcept
{
    return __builtin_convertvector (values, Floats);
}

inline Doubles toDoubles (Floats values) noexcept
{
    return __builtin_convertvector (values, Doubles);
}

inline void store (float* destination, Floats values) noexcept
{
    std::memcpy (destination, &values, sizeof (values));
}

inline Floats load (const float* source) noexcept
{
    Floats values;
    std::memcpy (&values, source, sizeof (values));
    return values;
}

/** sin and cos of start + n × step for n = 0, 1, 2 ...: one phasor per lane, all
    turned by the same rotation each group, so a group costs a few multiplies
    instead of a sine per sample. */
class Sweep
{
public:
    Sweep (double start, double step) noexcept
    {
        const double c = std::cos (step), s = std::sin (step);
        double rc = std::cos (start), rs = std::sin (start);
        double gc = 1.0, gs = 0.0;

        for (int m = 0; m < lanes; ++m)
        {
            cosines[m] = rc;
            sines[m] = rs;
            const double nextCos = rc * c - rs * s;
            rs = rs * c + rc * s;
            rc = nextCos;
            const double nextGroupCos = gc * c - gs * s;
            gs = gs * c + gc * s;
            gc = nextGroupCos;
        }

        groupCos = gc;
        groupSin = gs;
    }

    void next (Doubles& sinesOut, Doubles& cosinesOut) noexcept
    {
        sinesOut = sines;
        cosinesOut = cosines;
        advance();
    }

    Doubles nextSines() noexcept
    {
        const auto result = sines;
        advance();
        return result;
    }

private:
    void advance() noexcept
    {
        const Doubles c = cosines * groupCos - sines * groupSin;
        sines = sines * groupCos + cosines * groupSin;
        cosines = c;
    }

    Doubles sines, cosines;
    double groupCos, groupSin;
};

/** sin(k x) for k = 1, 2, 3 ... from sin x and cos x, by
    sin((k + 1) x) = 2 cos x sin(k x) - sin((k - 1) x). */
class Harmonics
{
public:
    Harmonics (Doubles sines, Doubles cosines) noexcept
        : twoCos (cosines + cosines), current (sines)
    {
    }

    Doubles next() noexcept
    {
        const Doubles following = multiplySubtract (twoCos, current, previous);
        previous = current;
        current = following;
        return following;
    }

private:
    Doubles twoCos, previous {}, current;
};

/** 0.62 × the sum of sin(k x) / k for k = 1..harmonics, each term and the sum in float. */
template <int harmonics>
Floats bandLimitedSaw (Doubles sines, Doubles cosines) noexcept
{
    Harmonics h (sines, cosines);
    Floats sum = toFloats (sines);

    for (int k = 2; k <= harmonics; ++k)
    {
        const auto term = toFloats (h.next());
        sum += (k & (k - 1)) == 0 ? term * (1.0f / (float) k) : divideBy (term, (float) k);
    }

    return 0.62f * sum;
}

inline void renderPad (const RunStart& run, const float* modulation, float* output, int numSamples) noexcept
{
    Sweep half (0.5 * run.phase, 0.5 * run.increment);
    Sweep up (run.phaseUp, run.increment * upRatio);
    Sweep down (run.phaseDown, run.increment * downRatio);
    const float brightness = run.velocity * 0.14f;

    for (int i = 0; i < numSamples; i += lanes)
    {
        Doubles sh, ch;
        half.next (sh, ch);
        const Doubles s1 = 2.0 * sh * ch;
        const Doubles c1 = ch * ch - sh * sh;
        Harmonics h (s1, c1);
        const auto s2 = toFloats (h.next());
        const auto s3 = toFloats (h.next());
        const auto su = toFloats (up.nextSines());
        const auto sd = toFloats (down.nextSines());
        const auto mod = load (modulation + i);

        store (output + i, ((su + toFloats (s1)) * 0.44f + sd * 0.16f + toFloats (sh) * 0.28f
                            + s2 * (mod * brightness + 0.22f) + s3 * 0.08f) / 1.55f);
    }
}

template <int harmonics>
void renderSaw (const RunStart& run, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);

    for (int i = 0; i < numSamples; i += lanes)
    {
        Doubles s, c;
        main.next (s, c);
        store (output + i, bandLimitedSaw<harmonics> (s, c) * 0.75f);
    }
}

template <int harmonics>
void renderStrings (const RunStart& run, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);
    Sweep up (run.phaseUp, run.increment * upRatio);
    Sweep down (run.phaseDown, run.increment * downRatio);

    for (int i = 0; i < numSamples; i += lanes)
    {
        Doubles s, c;
        up.next (s, c);
        const auto sawUp = bandLimitedSaw<harmonics> (s, c);
        main.next (s, c);
        const auto sawMain = bandLimitedSaw<harmonics> (s, c);
        down.next (s, c);
        const auto sawDown = bandLimitedSaw<harmonics> (s, c);

        store (output + i, (sawUp + sawMain + sawDown) * 0.42f);
    }
}

template <int harmonics>
struct SawRenderer
{
    static void render (const RunStart& run, float* output, int numSamples) noexcept { renderSaw<harmonics> (run, output, numSamples); }
};

template <int harmonics>
struct StringsRenderer
{
    static void render (const RunStart& run, float* output, int numSamples) noexcept { renderStrings<harmonics> (run, output, numSamples); }
};

/** Runs a renderer built for the voice's number of harmonics, 3 to 9. */
template <template <int> class Renderer>
void withHarmonics (const RunStart& run, float* output, int numSamples) noexcept
{
    switch (run.harmonics)
    {
        case 3:  Renderer<3>::render (run, output, numSamples); break;
        case 4:  Renderer<4>::render (run, output, numSamples); break;
        case 5:  Renderer<5>::render (run, output, numSamples); break;
        case 6:  Renderer<6>::render (run, output, numSamples); break;
        case 7:  Renderer<7>::render (run, output, numSamples); break;
        case 8:  Renderer<8>::render (run, output, numSamples); break;
        default: Renderer<9>::render (run, output, numSamples); break;
    }
}

inline void renderSine (const RunStart& run, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);

    for (int i = 0; i < numSamples; i += lanes)
        store (output + i, toFloats (main.nextSines()) * 0.9f);
}

inline void renderTriangle (const RunStart& run, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);

    for (int i = 0; i < numSamples; i += lanes)
    {
        Doubles s, c;
        main.next (s, c);
        Harmonics h (s, c);
        h.next();
        auto value = toFloats (s) - toFloats (h.next()) / 9.0f;

        if (run.harmonics > 4)
        {
            h.next();
            value += toFloats (h.next()) / 25.0f;
        }

        if (run.harmonics > 6)
        {
            h.next();
            value -= toFloats (h.next()) / 49.0f;
        }

        store (output + i, value * 0.85f);
    }
}

inline void renderEPiano (const RunStart& run, double lfoIncrement, const float* modulation, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);
    Sweep bell (3.58 * run.phase, 3.58 * run.increment);
    Sweep tremolo (run.lfoPhase, lfoIncrement);
    const float depth = 0.55f * run.velocity * run.velocity + 0.15f;

    for (int i = 0; i < numSamples; i += lanes)
    {
        Doubles s, c;
        main.next (s, c);
        const auto s2 = toFloats (2.0 * s * c);
        const auto sb = toFloats (bell.nextSines());
        const auto sl = toFloats (tremolo.nextSines());
        const auto mod = load (modulation + i);

        store (output + i, (s2 * 0.12f + toFloats (s) * 0.8f + mod * depth * sb) * (sl * 0.12f + 1.0f));
    }
}

inline void renderBells (const RunStart& run, const float* modulation, float* output, int numSamples) noexcept
{
    Sweep main (run.phase, run.increment);
    Sweep low (2.74 * run.phase, 2.74 * run.increment);
    Sweep mid (5.43 * run.phase, 5.43 * run.increment);
    Sweep high (8.9 * run.phase, 8.9 * run.increment);

    for (int i = 0; i < numSamples; i += lanes)
    {
        const auto s = toFloats (main.nextSines());
        const auto sl = toFloats (low.nextSines());
        const auto sm = toFloats (mid.nextSines());
        const auto shi = toFloats (high.nextSines());
        const auto mod = load (modulation + i);

        store (output + i, ((sm * 0.24f + sl * 0.5f) * mod + s + shi * (mod * mod * 0.1f)) * 0.8f);
    }
}

/** The organ's main phase takes each sample's own step, bent by the vibrato, so its
    phases come from the caller. Lane m of a group is the group's first phase turned
    by m plain steps and by the small remainder, which a short series gives to full
    precision; everything works on half the phase, the organ's lowest partial. */
inline void renderOrgan (const RunStart& run, const double* phases, float* output, int numSamples) noexcept
{
    auto turnBy = [] (auto angle, auto& sine, auto& cosine)
    {
        const auto a2 = angle * angle;
        sine = angle * (1.0 - a2 * (1.0 / 6.0) * (1.0 - a2 * (1.0 / 20.0) * (1.0 - a2 * (1.0 / 42.0))));
        cosine = 1.0 - a2 * 0.5 * (1.0 - a2 * (1.0 / 12.0) * (1.0 - a2 * (1.0 / 30.0) * (1.0 - a2 * (1.0 / 56.0))));
    };

    Doubles plainTurnSin, plainTurnCos, plainSteps {};
    Sweep (0.0, 0.5 * run.increment).next (plainTurnSin, plainTurnCos);

    for (int m = 0; m < lanes; ++m)
        plainSteps[m] = m * run.increment;

    const double groupTurnCos = std::cos (0.5 * lanes * run.increment);
    const double groupTurnSin = std::sin (0.5 * lanes * run.increment);
    // The group's first phasor, the same in every lane, so it never leaves the vector registers.
    Doubles baseCos = Doubles {} + std::cos (0.5 * phases[0]);
    Doubles baseSin = Doubles {} + std::sin (0.5 * phases[0]);

    for (int i = 0; i < numSamples; i += lanes)
    {
        const double first = phases[i];
        Doubles laneMain;
        std::memcpy (&laneMain, phases + i, sizeof (laneMain));

        Doubles restSin, restCos;
        turnBy (((laneMain - first) - plainSteps) * 0.5, restSin, restCos);
        const Doubles turnCos = plainTurnCos * restCos - plainTurnSin * restSin;
        const Doubles turnSin = plainTurnSin * restCos + plainTurnCos * restSin;
        const Doubles halfCos = baseCos * turnCos - baseSin * turnSin;
        const Doubles halfSin = baseSin * turnCos + baseCos * turnSin;

        const Doubles s1 = 2.0 * halfSin * halfCos;
        const Doubles c1 = halfCos * halfCos - halfSin * halfSin;
        Harmonics h (s1, c1);
        const auto s2 = h.next();
        const auto s3 = h.next();
        const auto s4 = h.next();

        store (output + i, (toFloats (halfSin) * 0.3f + toFloats (s1) * 0.55f + toFloats (s2) * 0.28f
                            + toFloats (s3) * 0.18f + toFloats (s4) * 0.14f) * 0.55f);

        if (i + lanes < numSamples)
        {
            double groupRestSin, groupRestCos;
            turnBy (((phases[i + lanes] - first) - lanes * run.increment) * 0.5, groupRestSin, groupRestCos);
            const double c = groupTurnCos * groupRestCos - groupTurnSin * groupRestSin;
            const double s = groupTurnSin * groupRestCos + groupTurnCos * groupRestSin;
            const Doubles nextCos = baseCos * c - baseSin * s;
            baseSin = baseSin * c + baseCos * s;
            baseCos = nextCos;
        }
    }
}

/** e^y for 0 <= y <= 20, to double precision: y = n ln 2 + r with |r| <= ln 2 / 2. */
inline Doubles expOfSmallPositive (Doubles y) noexcept
{
    // Adding 1.5 × 2^52 rounds to an integer, which then sits in the low bits.
    const Doubles shifter = Doubles {} + 6755399441055744.0;
    const Doubles shifted = y * 1.4426950408889634 + shifter;
    const Doubles n = shifted - shifter;
    const Doubles r = (y - n * 6.93147180369123816490e-01) - n * 1.90821492927058770002e-10;

    Doubles p = 1.0 + r * (1.0 / 13.0);

    for (int k = 12; k >= 1; --k)
        p = 1.0 + r * (1.0 / k) * p;

    typedef long long Integers __attribute__ ((vector_size (lanes * sizeof (long long))));
    const Integers exponent = ((Integers) shifted - (Integers) shifter + 1023) << 52;
    return p * (Doubles) exponent;
}

/** Replaces every sample by its tanh, computed in double so that it rounds as tanhf
    does but many samples at a time; returns the largest magnitude afterwards. */
inline float softClip (float* samples, int numSamples) noexcept
{
    Floats largest {};

    for (int i = 0; i < numSamples; i += lanes)
    {
        // The last group may be partly past the end: it is worked on in a copy.
        const int used = std::min (lanes, numSamples - i);
        float group[lanes] {};
        float* const target = used == lanes ? samples + i : group;

        if (used < lanes)
            std::copy (samples + i, samples + numSamples, group);

        const Doubles x = toDoubles (load (target));
        const Doubles a = x < 0.0 ? -x : x;
        const Doubles clamped = a < 10.0 ? a : 10.0;
        const Doubles e = expOfSmallPositive (clamped + clamped);
        const Doubles a2 = a * a;
        const Doubles small = a * (1.0 - a2 * (1.0 / 3.0) * (1.0 - a2 * 0.4));
        const Doubles magnitude = a < 0.01 ? small : (e - 1.0) / (e + 1.0);
        const auto result = toFloats (x < 0.0 ? -magnitude : magnitude);

        store (target, result);

        if (used < lanes)
            std::copy (group, group + used, samples + i);

        const Floats size = toFloats (magnitude);
        largest = size > largest ? size : largest;
    }

    float peak = 0.0f;

    for (int m = 0; m < lanes; ++m)
        peak = std::max (peak, largest[m]);

    return peak;
}

/** The organ's main-phase steps, bent by its vibrato: increment × (1 + 0.0035 ×
    sin(lfo)), with lfo = lfoStart + n × lfoStep and the sine used in float. */
inline void fillVibratoSteps (double lfoStart, double lfoStep, double increment, double* steps, int numSamples) noexcept
{
    Sweep lfo (lfoStart, lfoStep);

    for (int i = 0; i < numSamples; i += lanes)
    {
        const Doubles bent = increment * (1.0 + 0.0035 * toDoubles (toFloats (lfo.nextSines())));
        std::memcpy (steps + i, &bent, sizeof (bent));
    }
}

/** Renders one run of a computed sound (not the piano or pluck) on one set of phases:
    no reduction of the phases falls inside it. `modulation` holds the run's mod
    envelope samples, `bentPhases` the organ's main phase per sample. */
inline void renderRun (int sound, const RunStart& run, double lfoIncrement, const float* modulation,
                       const double* bentPhases, float* output, int numSamples) noexcept
{
    switch (sound)
    {
        case organ:    renderOrgan (run, bentPhases, output, numSamples); break;
        case saw:      withHarmonics<SawRenderer> (run, output, numSamples); break;
        case sine:     renderSine (run, output, numSamples); break;
        case triangle: renderTriangle (run, output, numSamples); break;
        case epiano:   renderEPiano (run, lfoIncrement, modulation, output, numSamples); break;
        case strings:  withHarmonics<StringsRenderer> (run, output, numSamples); break;
        case bells:    renderBells (run, modulation, output, numSamples); break;
        default:       renderPad (run, modulation, output, numSamples); break;
    }
}
