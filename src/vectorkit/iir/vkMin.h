#pragma once

// The minimum of a vector: the float kernel behind the minimum and the minimum with index (neither has an
// entry point), and the double and int16 kernels, which nothing calls.
//
// Every combining step of the float kernels is m(a, b) = a < b ? a : b with a the running value and b the
// newcomer, lane by lane as the packed minimum computes it: a NaN newcomer replaces the running value, a
// NaN running value gives way to the next newcomer of its lane, and of two equal values the newcomer wins.
// Which element meets which follows from the lane layout below, so for NaNs and signed zeros the layout is
// part of the result. Index 0 scans in order and keeps the running value unless an element is strictly
// smaller.

#include "vectorkit/convert/vkExtrema.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"
#include "vectorkit/iir/vkIirAccess.h"

#include <immintrin.h>

#include <cstdint>

template <class T> inline float vkMinOf(float running, float newcomer) noexcept {
    return running < newcomer ? running : newcomer;
}

/// Four lanes of 32 bits (all vector indices; 16-byte vectors also at index 5).
template <class T> struct VkMinFloat {
    using V = typename T::Float4;

    static V Group(V running, const float* p) noexcept { return Min(running, V::Load(p)); }

    /// (lane 0, lane 2) and (lane 1, lane 3), then the two.
    static float Reduce(V v) noexcept {
        const float s0 = vkMinOf<T>(v.First(), vkIirBroadcast<T, 2>(v).First());
        const float s1 = vkMinOf<T>(vkIirBroadcast<T, 1>(v).First(), vkIirBroadcast<T, 3>(v).First());
        return vkMinOf<T>(s0, s1);
    }

    static void Run(const float* src, int32_t len, float* min) noexcept {
        const float first = vkIirGet<T>(src);
        V v = V::Splat(first);
        int32_t i = 0;
        float r;
        if (!vkIsAligned<T>(src, 4)) {
            // Element 4g + j meets lane j.
            for (; i + 4 <= len; i += 4)
                v = Group(v, src + i);
            r = Reduce(v);
        } else {
            // Lane 0 alone up to a 16-byte boundary; element 0 meets itself first.
            float lane0 = first;
            for (; i < len && !vkIsAligned<T>(src + i, 16); ++i)
                lane0 = vkMinOf<T>(lane0, vkIirGet<T>(src + i));
            if (i == len) {
                *min = lane0;
                return;
            }
            v = V{_mm_move_ss(v.v, _mm_set_ss(lane0))};
            bool reduce = true;
            if (!vkIsAligned<T>(src + i, 32)) {
                // One group brings the stream to a 32-byte boundary.
                if (len - i < 4) {
                    r = lane0;
                    reduce = false;
                } else {
                    v = Group(v, src + i);
                    i += 4;
                }
            }
            if (reduce) {
                if (len - i >= 16) {
                    V a0 = v, a1 = v, a2 = v, a3 = v;
                    for (; i + 16 <= len; i += 16) {
                        if constexpr (T::kIndex > vkIndexSse2)
                            _mm_prefetch(reinterpret_cast<const char*>(src + i) + 128, _MM_HINT_T0);
                        a0 = Min(a0, V::LoadAligned(src + i));
                        a1 = Min(a1, V::LoadAligned(src + i + 4));
                        a2 = Min(a2, V::LoadAligned(src + i + 8));
                        a3 = Min(a3, V::LoadAligned(src + i + 12));
                    }
                    a0 = Min(a0, a2);
                    a1 = Min(a1, a3);
                    v = Min(a0, a1);
                }
                for (; i + 4 <= len; i += 4)
                    v = Min(v, V::LoadAligned(src + i));
                r = Reduce(v);
            }
        }
        for (; i < len; ++i)
            r = vkMinOf<T>(r, vkIirGet<T>(src + i));
        *min = r;
    }
};

template <class T> void vkMinKernel(const float* src, int32_t len, float* min) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        float r = vkIirGet<T>(src);
        for (int32_t i = 1; i < len; ++i) {
            const float x = vkIirGet<T>(src + i);
            if (x < r)
                r = x;
        }
        *min = r;
    } else {
        VkMinFloat<T>::Run(src, len, min);
    }
}

/// Two lanes of 64 bits: the high lane the running value, the low lane the newcomer at the end.
template <class T> void vkMinDoubleKernel(const double* src, int32_t len, double* min) noexcept {
    using V = typename T::Double2;
    auto load = [](const double* p) {
        double x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    };
    const double first = load(src);
    V v = V::Splat(first);
    int32_t i = 0;
    if ((reinterpret_cast<uintptr_t>(src) & 15) == 8)
        i = 1;
    if (len - i >= 8) {
        V a0 = v, a1 = v, a2 = v, a3 = v;
        for (; i + 8 <= len; i += 8) {
            a0 = Min(a0, V::Load(src + i));
            a1 = Min(a1, V::Load(src + i + 2));
            a2 = Min(a2, V::Load(src + i + 4));
            a3 = Min(a3, V::Load(src + i + 6));
        }
        a0 = Min(a0, a1);
        a2 = Min(a2, a3);
        v = Min(a0, a2);
    }
    if (len - i >= 4) {
        v = Min(v, V::Load(src + i));
        v = Min(v, V::Load(src + i + 2));
        i += 4;
    }
    if (len - i >= 2) {
        v = Min(v, V::Load(src + i));
        i += 2;
    }
    if (len - i == 1)
        v = V{_mm_min_sd(v.v, _mm_set_sd(load(src + i)))};
    const double low = v.First();
    const double high = _mm_cvtsd_f64(_mm_unpackhi_pd(v.v, v.v));
    *min = high < low ? high : low;
}

/// Eight signed 16-bit lanes; the last, partial group overlaps the one before it.
template <class T> void vkMinInt16Kernel(const int16_t* src, int32_t len, int16_t* min) noexcept {
    auto load = [](const int16_t* p) {
        int16_t x;
        __builtin_memcpy(&x, p, sizeof x);
        return x;
    };
    if (len < 8) {
        int16_t r = load(src);
        for (int32_t i = 1; i < len; ++i) {
            const int16_t x = load(src + i);
            r = x < r ? x : r;
        }
        *min = r;
        return;
    }
    auto group = [](const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    __m128i v = group(src);
    int32_t i = 8;
    for (; i + 8 <= len; i += 8)
        v = _mm_min_epi16(v, group(src + i));
    if (i < len)
        v = _mm_min_epi16(v, group(src + len - 8));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)));
    *min = static_cast<int16_t>(_mm_cvtsi128_si32(v));
}

struct VkMinimumRow {
    VkStatus (*min)(const float* src, int32_t len, float* min) noexcept;
    VkStatus (*minIndex)(const float* src, int32_t len, float* min, int32_t* index) noexcept;
    /// Null at index 0, which has no double or int16 kernel.
    void (*minDouble)(const double* src, int32_t len, double* min) noexcept;
    void (*minInt16)(const int16_t* src, int32_t len, int16_t* min) noexcept;
};

template <class T> constexpr auto vkMinDoubleEntry() noexcept {
    if constexpr (T::kIndex == vkIndexX87)
        return static_cast<void (*)(const double*, int32_t, double*) noexcept>(nullptr);
    else
        return &vkMinDoubleKernel<T>;
}

template <class T> constexpr auto vkMinInt16Entry() noexcept {
    if constexpr (T::kIndex == vkIndexX87)
        return static_cast<void (*)(const int16_t*, int32_t, int16_t*) noexcept>(nullptr);
    else
        return &vkMinInt16Kernel<T>;
}

template <class T> struct VkMinimumVariants { static const VkMinimumRow row; };

template <class T>
const VkMinimumRow VkMinimumVariants<T>::row{&vkMinVariant<T>, &vkMinIndexVariant<T>, vkMinDoubleEntry<T>(),
                                             vkMinInt16Entry<T>()};

VK_VARIANTS_IN_INDEX_UNITS(VkMinimumVariants);

/// No entry point reads this table: the kit's code and tests call the rows of the current index.
extern const VkTable<VkMinimumRow> vkMinimumTable;
