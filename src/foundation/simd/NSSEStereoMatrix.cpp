#include "foundation/simd/NSSEStereoMatrix.h"

#include "foundation/simd/NSSELoop.h"

using namespace NSSE;

namespace {

/// Whether a variant scales its inputs and adds to its outputs.
enum class Gain { None, PerSample };
enum class Output { Replace, Accumulate };

template <Gain gain, Output output>
void Matrix(float* outL, float* outR, const float* inL, const float* inR, const float* gains, int n, float a,
            float b, float c, float d) {
    const __m128 va = _mm_set1_ps(a);
    const __m128 vb = _mm_set1_ps(b);
    const __m128 vc = _mm_set1_ps(c);
    const __m128 vd = _mm_set1_ps(d);
    RunLoop(
        outL, n,
        [=](int i) {
            return AllAligned({outR + i, inL + i, inR + i, gain == Gain::None ? inL + i : gains + i});
        },
        [=](int i) {
            float l = inL[i];
            float r = inR[i];
            if constexpr (gain == Gain::PerSample) {
                l *= gains[i];
                r *= gains[i];
            }
            const float left = l * a + r * b;
            const float right = l * c + r * d;
            if constexpr (output == Output::Accumulate) {
                outL[i] += left;
                outR[i] += right;
            } else {
                outL[i] = left;
                outR[i] = right;
            }
        },
        [=](int i, auto alignment) {
            __m128 l = Load(inL + i, alignment);
            __m128 r = Load(inR + i, alignment);
            if constexpr (gain == Gain::PerSample) {
                const __m128 g = Load(gains + i, alignment);
                l = _mm_mul_ps(l, g);
                r = _mm_mul_ps(r, g);
            }
            __m128 left = _mm_add_ps(_mm_mul_ps(l, va), _mm_mul_ps(r, vb));
            __m128 right = _mm_add_ps(_mm_mul_ps(l, vc), _mm_mul_ps(r, vd));
            if constexpr (output == Output::Accumulate) {
                left = _mm_add_ps(_mm_load_ps(outL + i), left);
                right = _mm_add_ps(Load(outR + i, alignment), right);
            }
            _mm_store_ps(outL + i, left);
            Store(outR + i, right, alignment);
        });
}

} // namespace

void NSSEStereoMatrix(float* outL, float* outR, const float* inL, const float* inR, int n, float a, float b,
                      float c, float d) {
    Matrix<Gain::None, Output::Replace>(outL, outR, inL, inR, nullptr, n, a, b, c, d);
}

void NSSEStereoMatrixGain(float* outL, float* outR, const float* inL, const float* inR, const float* gain,
                          int n, float a, float b, float c, float d) {
    Matrix<Gain::PerSample, Output::Replace>(outL, outR, inL, inR, gain, n, a, b, c, d);
}

void NSSEStereoMatrixAccumulate(float* outL, float* outR, const float* inL, const float* inR, int n, float a,
                                float b, float c, float d) {
    Matrix<Gain::None, Output::Accumulate>(outL, outR, inL, inR, nullptr, n, a, b, c, d);
}

void NSSEStereoMatrixGainAccumulate(float* outL, float* outR, const float* inL, const float* inR,
                                    const float* gain, int n, float a, float b, float c, float d) {
    Matrix<Gain::PerSample, Output::Accumulate>(outL, outR, inL, inR, gain, n, a, b, c, d);
}
