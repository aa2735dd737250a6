#include "SynthKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The oscillator kernels pass vectors by value between functions of this file only,
// so the calling convention that the compiler warns about never meets other code.
#if defined (__GNUC__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

// GCC on Intel also compiles the oscillator kernels for AVX2 and for AVX-512. For
// Windows this file is assembled with unaligned vector moves (engine/CMakeLists.txt).
#if defined (__GNUC__) && ! defined (__clang__) && (defined (__x86_64__) || defined (__i386__))
 #define HARMONAUT_WIDE_KERNELS 1
#else
 #define HARMONAUT_WIDE_KERNELS 0
#endif

#if HARMONAUT_WIDE_KERNELS
 #include <immintrin.h>
#endif

namespace oscillators
{
namespace
{
    // Vectors of samples side by side, one per lane.
   #define HARMONAUT_LANES(count) \
    constexpr int lanes = count; \
    typedef double Doubles __attribute__ ((vector_size (lanes * sizeof (double)))); \
    typedef float Floats __attribute__ ((vector_size (lanes * sizeof (float))));

    namespace generic
    {
        HARMONAUT_LANES (4)

        inline Doubles multiplySubtract (Doubles a, Doubles b, Doubles c) noexcept  { return a * b - c; }
        inline Floats divideBy (Floats values, float divisor) noexcept               { return values / divisor; }

        #include "SynthKernels.inl"
    }

   #if HARMONAUT_WIDE_KERNELS
    // With fused multiply-adds, a division by a small whole number is the product
    // with its reciprocal corrected once, which rounds exactly as the division does
    // (checked for every normal float up to 1, the range of the sines divided).
    #pragma GCC push_options
    #pragma GCC target ("avx2,fma")
    namespace avx2
    {
        HARMONAUT_LANES (4)

        inline Doubles multiplySubtract (Doubles a, Doubles b, Doubles c) noexcept
        {
            return (Doubles) _mm256_fmsub_pd ((__m256d) a, (__m256d) b, (__m256d) c);
        }

        inline Floats divideBy (Floats values, float divisor) noexcept
        {
            const auto reciprocal = _mm_set1_ps (1.0f / divisor);
            const auto quotient = _mm_mul_ps ((__m128) values, reciprocal);
            const auto remainder = _mm_fnmadd_ps (quotient, _mm_set1_ps (divisor), (__m128) values);
            return (Floats) _mm_fmadd_ps (remainder, reciprocal, quotient);
        }

        #include "SynthKernels.inl"
    }
    #pragma GCC pop_options

    #pragma GCC push_options
    #pragma GCC target ("avx512f,fma")
    namespace avx512
    {
        HARMONAUT_LANES (8)

        inline Doubles multiplySubtract (Doubles a, Doubles b, Doubles c) noexcept
        {
            return (Doubles) _mm512_fmsub_pd ((__m512d) a, (__m512d) b, (__m512d) c);
        }

        inline Floats divideBy (Floats values, float divisor) noexcept
        {
            const auto reciprocal = _mm256_set1_ps (1.0f / divisor);
            const auto quotient = _mm256_mul_ps ((__m256) values, reciprocal);
            const auto remainder = _mm256_fnmadd_ps (quotient, _mm256_set1_ps (divisor), (__m256) values);
            return (Floats) _mm256_fmadd_ps (remainder, reciprocal, quotient);
        }

        #include "SynthKernels.inl"
    }
    #pragma GCC pop_options
   #endif

   #undef HARMONAUT_LANES
}

SynthKernels widestKernels()
{
   #if HARMONAUT_WIDE_KERNELS
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("fma"))
        return SynthKernels::avx512;

    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return SynthKernels::avx2;
   #endif

    return SynthKernels::plain;
}

const KernelTable& kernelTableFor (SynthKernels kernels)
{
    static const KernelTable plain { generic::renderRun, generic::fillVibratoSteps, generic::softClip };

   #if HARMONAUT_WIDE_KERNELS
    static const KernelTable wide[] {
        { avx2::renderRun, avx2::fillVibratoSteps, avx2::softClip },
        { avx512::renderRun, avx512::fillVibratoSteps, avx512::softClip },
    };

    if (kernels == SynthKernels::avx2)
        return wide[0];

    if (kernels == SynthKernels::avx512)
        return wide[1];
   #endif

    juce::ignoreUnused (kernels);
    return plain;
}
}
