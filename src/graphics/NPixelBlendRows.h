#pragma once

// The per-pixel steps of graphics/NPixelBlend.h applied to a run of pixels of one row. Alphablend, the
// operation nearly everything is drawn with, goes four pixels at a time where the processor has SSE2; those
// paths give the same bytes as the scalar rule (in 16-bit lanes, as no sum of the rule exceeds 255 x 255).
// Every other operation runs the scalar step; the compiler keeps the loop free of any test of the operation.

#include "graphics/NColor.h"
#include "graphics/NPixelBlend.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace NPixelBlendRows {

#if defined(__SSE2__)
namespace Detail {

/// mix(s, d, a) in each 16-bit lane, with `rest` = 255 - a (or 256 where a is 0, which keeps d).
inline __m128i Mix(__m128i s, __m128i d, __m128i a, __m128i rest) noexcept {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, rest)), 8);
}

/// mix(s, d, a) in each 16-bit lane.
inline __m128i Mix(__m128i s, __m128i d, __m128i a) noexcept {
    return Mix(s, d, a, _mm_sub_epi16(_mm_set1_epi16(255), a));
}

/// Whether the four pixels of `a` and the four of `b` all have the alpha byte of `alpha` (each pixel of
/// which has only that byte set).
inline bool AlphaIs(__m128i a, __m128i b, __m128i alpha) noexcept {
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(a, alphaBytes), alpha),
                                       _mm_cmpeq_epi32(_mm_and_si128(b, alphaBytes), alpha));
    return _mm_movemask_epi8(same) == 0xFFFF;
}

/// The alpha byte of each of four pixels, in place; the colour bytes from `blended`.
inline __m128i KeepAlpha(__m128i blended, __m128i original) noexcept {
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_or_si128(_mm_andnot_si128(alphaBytes, blended), _mm_and_si128(alphaBytes, original));
}

inline __m128i Load(const NColor* pixels) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

inline void Store(NColor* pixels, __m128i value) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

} // namespace Detail
#endif

/// `step` on `count` pixels: target[i] blended with source[i]. The two runs must not overlap partly.
template <NColorOp Op>
void Blend(NColor* target, const NColor* source, int32_t count, NPixelBlendSource<Op> step) noexcept {
    int32_t i = 0;
#if defined(__SSE2__)
    if constexpr (Op == NColorOp::Alphablend) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i opacity = _mm_set1_epi16(step.opacity);
        // At opacity 255 the weight is the source alpha itself: (255 (Sa + 1)) >> 8 = Sa.
        const bool opaque = step.opacity == 255;
        // a = (opacity x (Sa + 1)) >> 8, each pixel's weight spread over its four lanes.
        const auto weights = [&](__m128i pixels) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
            return opaque ? alpha : _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(alpha, one), opacity), 8);
        };
        const auto blend = [&](__m128i s, __m128i d) {
            const __m128i sLow = _mm_unpacklo_epi8(s, zero);
            const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
            const __m128i low = Detail::Mix(sLow, _mm_unpacklo_epi8(d, zero), weights(sLow));
            const __m128i high = Detail::Mix(sHigh, _mm_unpackhi_epi8(d, zero), weights(sHigh));
            return Detail::KeepAlpha(_mm_packus_epi16(low, high), d);
        };
        // Below opacity 255, source pixels of the first one's alpha all weigh the same, which spares the
        // weights: a translucent image of one alpha drawn over the picture, as a rule. The alpha lanes
        // weigh the source 0 and the destination 256, which keeps the destination's alpha.
        const uint8_t runAlpha = count > 0 ? source[0].alpha : 0;
        const __m128i runBytes = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(runAlpha) << 24));
        const auto w = static_cast<short>(NEffectiveAlpha(step.opacity, runAlpha));
        const auto r = static_cast<short>(255 - w);
        const __m128i runWeight = _mm_setr_epi16(w, w, w, 0, w, w, w, 0);
        const __m128i runRest = _mm_setr_epi16(r, r, r, 256, r, r, r, 256);
        const auto blendRun = [&](__m128i s, __m128i d) {
            const __m128i low =
                Detail::Mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), runWeight, runRest);
            const __m128i high =
                Detail::Mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), runWeight, runRest);
            return _mm_packus_epi16(low, high);
        };
        for (; i + 8 <= count; i += 8) {
            const __m128i s0 = Detail::Load(source + i);
            const __m128i s1 = Detail::Load(source + i + 4);
            const __m128i d0 = Detail::Load(target + i);
            const __m128i d1 = Detail::Load(target + i + 4);
            if (!opaque && Detail::AlphaIs(s0, s1, runBytes)) {
                Detail::Store(target + i, blendRun(s0, d0));
                Detail::Store(target + i + 4, blendRun(s1, d1));
                continue;
            }
            const __m128i first = blend(s0, d0);
            const __m128i second = blend(s1, d1);
            Detail::Store(target + i, first);
            Detail::Store(target + i + 4, second);
        }
        for (; i + 4 <= count; i += 4)
            Detail::Store(target + i, blend(Detail::Load(source + i), Detail::Load(target + i)));
    }
#endif
    for (; i < count; ++i)
        step.Apply(target[i], source[i]);
}

/// `step` at coverage 255 on `count` pixels: the solid colour blended into a run.
template <NColorOp Op> void Fill(NColor* target, int32_t count, NPixelBlendColor<Op> step) noexcept {
    int32_t i = 0;
#if defined(__SSE2__)
    if constexpr (Op == NColorOp::Alphablend) {
        // The colour and its weight are the same for every pixel: d' = (d m + k) >> 8 with m = 255 - a and
        // k = s a in the colour lanes, and m = 256, k = 0 in the alpha lane, which keeps the alpha (d 256
        // fits 16 bits). Colour lanes: d m + k <= 255 (255 - a) + 255 a.
        const int a = NEffectiveAlpha(255, step.color.alpha);
        const NColor c = step.color;
        const __m128i factor = _mm_setr_epi16(static_cast<short>(255 - a), static_cast<short>(255 - a),
                                              static_cast<short>(255 - a), 256, static_cast<short>(255 - a),
                                              static_cast<short>(255 - a), static_cast<short>(255 - a), 256);
        const auto term = [a](uint8_t channel) { return static_cast<short>(channel * a); };
        const __m128i offset = _mm_setr_epi16(term(c.blue), term(c.green), term(c.red), 0, term(c.blue),
                                              term(c.green), term(c.red), 0);
        const __m128i zero = _mm_setzero_si128();
        const auto blend = [&](__m128i d) {
            const __m128i low =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor), offset), 8);
            const __m128i high =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor), offset), 8);
            return _mm_packus_epi16(low, high);
        };
        for (; i + 8 <= count; i += 8) {
            const __m128i first = Detail::Load(target + i);
            const __m128i second = Detail::Load(target + i + 4);
            Detail::Store(target + i, blend(first));
            Detail::Store(target + i + 4, blend(second));
        }
        for (; i + 4 <= count; i += 4)
            Detail::Store(target + i, blend(Detail::Load(target + i)));
    }
#endif
    for (; i < count; ++i)
        step.Apply(target[i], 255);
}

/// `step` on `count` pixels, pixel i at coverage `coverage[i]`: a colour through a run of mask values.
template <NColorOp Op>
void Cover(NColor* target, const uint8_t* coverage, int32_t count, NPixelBlendColor<Op> step) noexcept {
    int32_t i = 0;
#if defined(__SSE2__)
    if constexpr (Op == NColorOp::Alphablend) {
        const NColor c = step.color;
        const __m128i zero = _mm_setzero_si128();
        const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(NColorValue(c))), zero);
        // a = (coverage x (A + 1)) >> 8; coverage x 256 still fits a 16-bit lane.
        const __m128i alphaPlusOne = _mm_set1_epi16(static_cast<short>(c.alpha + 1));
        const auto blend = [&](__m128i d, __m128i lanes) {
            const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(lanes, alphaPlusOne), 8);
            return Detail::Mix(colour, d, a);
        };
        for (; i + 4 <= count; i += 4) {
            int32_t four;
            __builtin_memcpy(&four, coverage + i, sizeof four);
            // Each pixel's coverage spread over its four lanes: c0 c0 c0 c0 c1 c1 c1 c1, then c2 ... c3.
            const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
            const __m128i pairs = _mm_unpacklo_epi16(words, words);
            const __m128i d = Detail::Load(target + i);
            const __m128i low = blend(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
            const __m128i high = blend(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
            Detail::Store(target + i, Detail::KeepAlpha(_mm_packus_epi16(low, high), d));
        }
    }
#endif
    for (; i < count; ++i)
        step.Apply(target[i], coverage[i]);
}

} // namespace NPixelBlendRows
