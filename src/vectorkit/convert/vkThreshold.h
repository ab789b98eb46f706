#pragma once

// The threshold clamps: every element below a level becomes the level (the less-than form), or every
// element above it (the greater-than form), for float, double, int16 and int32 vectors, in place and from a
// source to a destination. vkThresholdKernel in place is the kernel of vkThresholdInPlace, which the entry
// vkThresholdBelowInPlace runs in its less-than form; the other kernels have no entry point and are reached
// through vkThresholdTable.
//
// Floating-point rules. Indices 1 to 5 clamp by the kit's maximum and minimum: the less-than form keeps the
// element only when it compares greater than the level, so a NaN element becomes the level, an equal
// element is stored as the level (a zero takes the level's sign) and a NaN level turns every element into
// that NaN; the greater-than form likewise with less-than. Index 0 compares instead: an element below (above)
// the level becomes the level, and equal elements, NaN elements and all elements under a NaN level stay as
// they are. Integer forms compare exactly on every index; equal elements keep their value.
//
// The float kernels take the greater-than form only for greater == 1, the double and int16 kernels for any
// non-zero value. Source and destination may be one array; no alignment is required.

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>
#include <type_traits>

/// The clamp rule of element type E at index T.
template <class T, class E> struct VkThresholdClamp {
    using L = VkLanes<T>;
    /// Index 0 compares floating-point elements instead of clamping them.
    static constexpr bool kCompares = std::is_floating_point_v<E> && vkGroupsPlainAndVector[T::kIndex] == 0;

    /// An element below the level becomes the level.
    template <class V> static V Below(V x, V level) noexcept {
        if constexpr (kCompares)
            return L::Max(level, x); // level only where level > x: NaNs and equal elements stay
        else
            return L::Max(x, level); // x only where x > level
    }

    /// An element above the level becomes the level.
    template <class V> static V Above(V x, V level) noexcept {
        if constexpr (kCompares)
            return L::Min(level, x);
        else
            return L::Min(x, level);
    }

    static void Run(E level, const E* src, E* dst, int32_t len, bool greater) noexcept {
        if (greater)
            VkWalk<T, E>::Map(src, dst, len, [level](auto x) { return Above(x, decltype(x)::Splat(level)); });
        else
            VkWalk<T, E>::Map(src, dst, len, [level](auto x) { return Below(x, decltype(x)::Splat(level)); });
    }
};

/// In place: the kernel of vkThresholdInPlace (declared in vkKernels.h).
template <class T> void vkThresholdKernel(float level, float* srcdst, int32_t len, int32_t greater) noexcept {
    VkThresholdClamp<T, float>::Run(level, srcdst, srcdst, len, greater == 1);
}

template <class T>
void vkThresholdKernel(float level, const float* src, float* dst, int32_t len, int32_t greater) noexcept {
    VkThresholdClamp<T, float>::Run(level, src, dst, len, greater == 1);
}

template <class T>
void vkThresholdDoubleInPlaceKernel(double level, double* srcdst, int32_t len, int32_t greater) noexcept {
    VkThresholdClamp<T, double>::Run(level, srcdst, srcdst, len, greater != 0);
}

template <class T>
void vkThresholdDoubleKernel(double level, const double* src, double* dst, int32_t len,
                             int32_t greater) noexcept {
    VkThresholdClamp<T, double>::Run(level, src, dst, len, greater != 0);
}

template <class T>
void vkThresholdInt16Kernel(int16_t level, const int16_t* src, int16_t* dst, int32_t len,
                            int32_t greater) noexcept {
    VkThresholdClamp<T, int16_t>::Run(level, src, dst, len, greater != 0);
}

/// The in-place int32 kernels write only the elements they change.
template <class T>
void vkThresholdBelowInt32InPlaceKernel(int32_t* srcdst, int32_t len, int32_t level) noexcept {
    using Clamp = VkThresholdClamp<T, int32_t>;
    VkWalk<T, int32_t>::UpdateChanged(srcdst, len,
                                      [level](auto x) { return Clamp::Below(x, decltype(x)::Splat(level)); });
}

template <class T>
void vkThresholdBelowInt32Kernel(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept {
    VkThresholdClamp<T, int32_t>::Run(level, src, dst, len, false);
}

template <class T>
void vkThresholdAboveInt32InPlaceKernel(int32_t* srcdst, int32_t len, int32_t level) noexcept {
    using Clamp = VkThresholdClamp<T, int32_t>;
    VkWalk<T, int32_t>::UpdateChanged(srcdst, len,
                                      [level](auto x) { return Clamp::Above(x, decltype(x)::Splat(level)); });
}

template <class T>
void vkThresholdAboveInt32Kernel(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept {
    VkThresholdClamp<T, int32_t>::Run(level, src, dst, len, true);
}

/// The clamp unit of one index. `thresholdInPlace` and `thresholdBelowInPlace` are the checked variants of
/// vkThresholdInPlace and vkThresholdBelowInPlace (-8, -6, then -5 for a mode other than 0 or 4); the
/// other members are kernels, which check nothing: pointers must be valid and len at least 1.
struct VkThresholdRow {
    VkStatus (*thresholdInPlace)(float* srcdst, int32_t len, float level, int32_t mode) noexcept;
    VkStatus (*thresholdBelowInPlace)(float* srcdst, int32_t len, float level) noexcept;
    void (*threshold)(float level, const float* src, float* dst, int32_t len, int32_t greater) noexcept;
    void (*thresholdDoubleInPlace)(double level, double* srcdst, int32_t len, int32_t greater) noexcept;
    void (*thresholdDouble)(double level, const double* src, double* dst, int32_t len,
                            int32_t greater) noexcept;
    void (*thresholdInt16)(int16_t level, const int16_t* src, int16_t* dst, int32_t len,
                           int32_t greater) noexcept;
    void (*thresholdBelowInt32InPlace)(int32_t* srcdst, int32_t len, int32_t level) noexcept;
    void (*thresholdBelowInt32)(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept;
    void (*thresholdAboveInt32InPlace)(int32_t* srcdst, int32_t len, int32_t level) noexcept;
    void (*thresholdAboveInt32)(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept;
};

template <class T> struct VkThresholdVariants { static const VkThresholdRow row; };

template <class T>
const VkThresholdRow VkThresholdVariants<T>::row{
    &vkThresholdInPlaceVariant<T>,
    &vkThresholdBelowInPlaceVariant<T>,
    &vkThresholdKernel<T>,
    &vkThresholdDoubleInPlaceKernel<T>,
    &vkThresholdDoubleKernel<T>,
    &vkThresholdInt16Kernel<T>,
    &vkThresholdBelowInt32InPlaceKernel<T>,
    &vkThresholdBelowInt32Kernel<T>,
    &vkThresholdAboveInt32InPlaceKernel<T>,
    &vkThresholdAboveInt32Kernel<T>,
};

VK_VARIANTS_IN_INDEX_UNITS(VkThresholdVariants);

extern const VkTable<VkThresholdRow> vkThresholdTable;
