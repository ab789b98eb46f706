#pragma once

// Extrema: vkMaxEveryInPlace and vkMax, and beside them the element-wise minimum in place and the maxima
// of double and int16 arrays, which no entry point selects (vkCompareTable).
//
// The comparison rule of the vector indices: max(a, b) is a when a > b, else b; min(a, b) is a when
// a < b, else b, with a the running or first-named value. A NaN or an equal pair therefore gives b. The
// element-wise forms give the same results on every index (a NaN in either array and an equal pair keep
// the destination's element, bit for bit). vkMax keeps four lanes in four accumulators, so a NaN shows in
// the result only when it is the last value to reach its lane and survives the final reduction, and of
// equal values the later one wins; index 0 scans once and never takes a NaN (the result is NaN only when
// the first element is), and of equal values the earlier one wins.

#include "vectorkit/basic/vkBytes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <immintrin.h>

#include <cstdint>

template <class T> struct VkCompareSteps {
    template <class E> static E Larger(E a, E b) noexcept { return a > b ? a : b; }
    template <class E> static E Smaller(E a, E b) noexcept { return a < b ? a : b; }

    /// srcdst[i] = pick(src[i], srcdst[i]), element by element in float registers (index 0 too: no
    /// widening, so the kept element keeps its bits).
    template <class Pick, class PickVector>
    static void EveryInPlace(const float* src, float* srcdst, int32_t len, Pick pick,
                             PickVector pickVector) noexcept {
        int32_t i = 0;
        if constexpr (T::kIndex != vkIndexX87) {
            using V = typename T::Float;
            constexpr int32_t L = V::kLanes;
            if (vkIsAligned<T>(srcdst, 4)) {
                const int32_t head = vkElementsToAlignment<T>(srcdst, V::kBytes, 4);
                if (len >= head) {
                    for (; i < head; ++i)
                        vkStoreFloat<T>(srcdst + i,
                                        pick(vkLoadFloat<T>(src + i), vkLoadFloat<T>(srcdst + i)));
                }
                for (; i + 4 * L <= len; i += 4 * L) {
                    V x[4];
                    for (int k = 0; k < 4; ++k)
                        x[k] = pickVector(V::Load(src + i + k * L), V::LoadAligned(srcdst + i + k * L));
                    for (int k = 0; k < 4; ++k)
                        x[k].StoreAligned(srcdst + i + k * L);
                }
                for (; i + L <= len; i += L)
                    pickVector(V::Load(src + i), V::LoadAligned(srcdst + i)).StoreAligned(srcdst + i);
            }
        }
        for (; i < len; ++i)
            vkStoreFloat<T>(srcdst + i, pick(vkLoadFloat<T>(src + i), vkLoadFloat<T>(srcdst + i)));
    }

    /// Index 0: the first element, replaced by every later one that is strictly greater.
    static float MaxPlain(const float* src, int32_t len) noexcept {
        float r = vkLoadFloat<T>(src);
        for (int32_t i = 1; i < len; ++i) {
            const float x = vkLoadFloat<T>(src + i);
            if (x > r)
                r = x;
        }
        return r;
    }

    /// Lane 0 of the running value takes in the elements from `i` on, one at a time.
    static float MaxTail(float r0, const float* src, int32_t i, int32_t len) noexcept {
        for (; i < len; ++i)
            r0 = Larger(r0, vkLoadFloat<T>(src + i));
        return r0;
    }

    template <class V> static float Reduce(V r) noexcept {
        float lanes[4];
        r.Store(lanes);
        return Larger(Larger(lanes[0], lanes[2]), Larger(lanes[1], lanes[3]));
    }

    /// The vector indices: the running value starts as the first element in all four lanes, and every
    /// element, the first included, is taken in once.
    static float MaxVector(const float* src, int32_t len) noexcept {
        using V = typename T::Float4;
        V r = V::Splat(vkLoadFloat<T>(src));
        int32_t i = 0;
        if (!vkIsAligned<T>(src, 4)) {
            for (; i + 4 <= len; i += 4)
                r = Max(r, V::Load(src + i));
            return MaxTail(Reduce(r), src, i, len);
        }
        // Up to the first 16-byte boundary one element at a time into lane 0; an array that ends there
        // ends with lane 0.
        float r0 = r.First();
        while (!vkIsAligned<T>(src + i, 16)) {
            r0 = Larger(r0, vkLoadFloat<T>(src + i));
            if (++i == len)
                return r0;
        }
        r = V{_mm_move_ss(r.v, _mm_set_ss(r0))}; // lane 0 as far as the head took it, the others src[0]
        if (!vkIsAligned<T>(src + i, 32)) {
            if (len - i < 4)
                return MaxTail(r0, src, i, len);
            r = Max(r, V::LoadAligned(src + i));
            i += 4;
            if (i == len)
                return Reduce(r);
        }
        if (len - i >= 16) {
            V a[4] = {r, r, r, r};
            for (; i + 16 <= len; i += 16) {
                if constexpr (T::kIndex >= vkIndexSse3)
                    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(src + i) + 128),
                                 _MM_HINT_T0);
                for (int k = 0; k < 4; ++k)
                    a[k] = Max(a[k], V::LoadAligned(src + i + 4 * k));
            }
            r = Max(Max(a[0], a[2]), Max(a[1], a[3]));
        }
        for (; i + 4 <= len; i += 4)
            r = Max(r, V::LoadAligned(src + i));
        return MaxTail(Reduce(r), src, i, len);
    }

    /// The largest double: index 0 scans like MaxPlain; the vector indices keep two lanes in four
    /// accumulators, skipping the first element (already in every lane) when that aligns the rest.
    static double MaxDouble(const double* src, int32_t len) noexcept {
        double first;
        __builtin_memcpy(&first, src, 8);
        if constexpr (T::kIndex == vkIndexX87) {
            double r = first;
            for (int32_t i = 1; i < len; ++i) {
                double x;
                __builtin_memcpy(&x, src + i, 8);
                r = x > r ? x : r;
            }
            return r;
        } else {
            using V = typename T::Double2;
            V r = V::Splat(first);
            int32_t i = (reinterpret_cast<uintptr_t>(src) & 15) == 8 ? 1 : 0;
            if (len - i >= 8) {
                V a[4] = {r, r, r, r};
                for (; i + 8 <= len; i += 8) {
                    for (int k = 0; k < 4; ++k)
                        a[k] = Max(a[k], V::Load(src + i + 2 * k));
                }
                r = Max(Max(a[0], a[2]), Max(a[1], a[3]));
            }
            for (; i + 2 <= len; i += 2)
                r = Max(r, V::Load(src + i));
            double lanes[2];
            r.Store(lanes);
            double r0 = Larger(lanes[0], lanes[1]);
            for (; i < len; ++i) {
                double x;
                __builtin_memcpy(&x, src + i, 8);
                r0 = Larger(r0, x);
            }
            return r0;
        }
    }

    /// The largest int16, exact on every index: 32 elements a step in four accumulators of eight lanes.
    static int16_t MaxInt16(const int16_t* src, int32_t len) noexcept {
        int32_t i = 0;
        int16_t best;
        __builtin_memcpy(&best, src, 2);
        if constexpr (T::kIndex != vkIndexX87) {
            if (len >= 8) {
                const auto at = [src](int32_t k) {
                    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
                };
                __m128i a[4] = {at(0), at(0), at(0), at(0)};
                for (; i + 32 <= len; i += 32) {
                    for (int k = 0; k < 4; ++k)
                        a[k] = _mm_max_epi16(a[k], at(i + 8 * k));
                }
                for (; i + 8 <= len; i += 8)
                    a[0] = _mm_max_epi16(a[0], at(i));
                const __m128i m = _mm_max_epi16(_mm_max_epi16(a[0], a[1]), _mm_max_epi16(a[2], a[3]));
                int16_t lanes[8];
                _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), m);
                for (const int16_t x : lanes)
                    best = Larger(best, x);
            }
        }
        for (; i < len; ++i) {
            int16_t x;
            __builtin_memcpy(&x, src + i, 2);
            best = Larger(best, x);
        }
        return best;
    }
};

template <class T> void vkMaxEveryInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept {
    using Steps = VkCompareSteps<T>;
    Steps::EveryInPlace(
        src, srcdst, len, [](float s, float d) { return Steps::Larger(s, d); },
        [](auto s, auto d) { return Max(s, d); });
}

template <class T> void vkMaxKernel(const float* src, int32_t len, float* max) noexcept {
    using Steps = VkCompareSteps<T>;
    if constexpr (T::kIndex == vkIndexX87)
        vkStoreFloat<T>(max, Steps::MaxPlain(src, len));
    else
        vkStoreFloat<T>(max, Steps::MaxVector(src, len));
}

/// srcdst = min(src, srcdst).
template <class T> void vkMinEveryInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept {
    using Steps = VkCompareSteps<T>;
    Steps::EveryInPlace(
        src, srcdst, len, [](float s, float d) { return Steps::Smaller(s, d); },
        [](auto s, auto d) { return Min(s, d); });
}

/// No entry point: srcdst = the smaller of src and srcdst.
template <class T> VkStatus vkMinEveryInPlaceVariant(const float* src, float* srcdst, int32_t len) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, srcdst); status != vkOk)
        return status;
    vkMinEveryInPlaceKernel<T>(src, srcdst, len);
    return vkOk;
}

/// No entry point: the largest of `len` doubles.
template <class T> VkStatus vkMaxDoubleVariant(const double* src, int32_t len, double* max) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, max); status != vkOk)
        return status;
    const double result = VkCompareSteps<T>::MaxDouble(src, len);
    __builtin_memcpy(max, &result, 8);
    return vkOk;
}

/// No entry point: the largest of `len` int16 values.
template <class T> VkStatus vkMaxInt16Variant(const int16_t* src, int32_t len, int16_t* max) noexcept {
    if (const VkStatus status = vkCheckArguments(len, src, max); status != vkOk)
        return status;
    const int16_t result = VkCompareSteps<T>::MaxInt16(src, len);
    __builtin_memcpy(max, &result, 2);
    return vkOk;
}

struct VkCompareRow {
    VkStatus (*maxEveryInPlace)(const float* src, float* srcdst, int32_t len) noexcept;
    VkStatus (*max)(const float* src, int32_t len, float* max) noexcept;
    VkStatus (*minEveryInPlace)(const float* src, float* srcdst, int32_t len) noexcept;
    VkStatus (*maxDouble)(const double* src, int32_t len, double* max) noexcept;
    VkStatus (*maxInt16)(const int16_t* src, int32_t len, int16_t* max) noexcept;
};

template <class T> struct VkCompareVariants { static const VkCompareRow row; };

template <class T>
const VkCompareRow VkCompareVariants<T>::row{&vkMaxEveryInPlaceVariant<T>, &vkMaxVariant<T>,
                                             &vkMinEveryInPlaceVariant<T>, &vkMaxDoubleVariant<T>,
                                             &vkMaxInt16Variant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkCompareVariants);

extern const VkTable<VkCompareRow> vkCompareTable;
