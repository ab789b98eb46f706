/*
 * Builds the kernels in layers: lane rules, array loops over those rules, free function templates
 * with fixed signatures, and one row of their addresses per traits type. A call through a row
 * lands in a free function, which forwards to VkThresholdValueRules; that wraps the rule in a
 * lambda and hands it to VkWalk, which runs it on single elements and on whole vectors. Because
 * both widths go through the same rule, an element's result does not depend on where it falls in
 * the array. The only data with static storage is constant, so calls share no mutable state.
 */
#pragma once

// The threshold unit's replacement and magnitude forms for float, double, int16 and int32 vectors. None has
// an entry point; they are reached through vkThresholdValueTable and give the same bits on every index.
//
// - One-sided replacement: the floating-point below form keeps an element only where the level compares
//   less than or equal to it and stores the value elsewhere (so a NaN element gets the value); the above
//   form stores the value where the level compares less than the element (a NaN element stays). The int16
//   forms compare exactly. An element equal to the level is never replaced.
// - Two-sided replacement: below levelLT becomes valueLT, above levelGT becomes valueGT, the rest stays; a
//   floating-point NaN gets valueLT. levelLT must not lie above levelGT.
// - Magnitude forms (a level that is not negative): the above form limits the element to [-level, level]
//   (by the kit's minimum, then maximum: a floating-point NaN becomes the level); the below form raises a
//   magnitude below the level to the level and keeps the sign: for floating point the sign bit is set
//   aside and put back (-0 becomes -level, a NaN the level with the NaN's sign), for integers zero counts as
//   positive. The floating-point magnitude kernels take the level by address.
//
// Sources may be their destinations; no alignment is required.

#include "vectorkit/convert/vkThresholdLanes.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>
#include <type_traits>

// Each rule name is overloaded: the form taking lanes states the rule, the form taking pointers
// walks an array with it. The calls inside the lambdas reach the lane form through their argument
// count, so keep the counts distinct when adding parameters.
template <class T, class E> struct VkThresholdValueRules {
    using L = VkLanes<T>;
    using Walk = VkWalk<T, E>;
    // Chosen at compile time because the branches do not compile for every lane type: VkLanes has
    // LessEq, Magnitude, SignOf and OrBits for floating-point vectors but not for the integer
    // ones.
    static constexpr bool kFloating = std::is_floating_point_v<E>;

    // With level 2 and value 9, an element of 1 becomes 9, while 2 and 3 stay.
    template <class V> static V BelowToValue(V x, V level, V value) noexcept {
        // The floating-point test asks whether to keep the element, so an unordered comparison
        // falls through to the value. Testing x < level instead, as the integer branch does, would
        // let a NaN stay.
        if constexpr (kFloating)
            return L::Select(L::LessEq(level, x), x, value);
        else
            return L::Select(L::Less(x, level), value, x);
    }

    // One test serves all element types: a comparison with NaN is false, and false selects x. With
    // level 2 and value 9, 3 becomes 9 and 2 stays.
    template <class V> static V AboveToValue(V x, V level, V value) noexcept {
        return L::Select(L::Less(level, x), value, x);
    }

    // Both tests look at the original x, so a replacement is never tested again: with levels -1
    // and 1 and valueLT 7, an element of -2 becomes 7 and stays 7 although it lies above levelGT.
    // The lower test is the outer one and wins if both would match.
    template <class V> static V Outside(V x, V levelLT, V valueLT, V levelGT, V valueGT) noexcept {
        // The outer test is again a keep test, which sends NaN to valueLT before the upper
        // comparison can matter. With -1, -5, 1, 5 as levelLT, valueLT, levelGT, valueGT: -2 gives
        // -5, 0.5 stays, 3 gives 5, NaN gives -5.
        if constexpr (kFloating)
            return L::Select(L::LessEq(levelLT, x), L::Select(L::Less(levelGT, x), valueGT, x), valueLT);
        else
            return L::Select(L::Less(x, levelLT), valueLT, L::Select(L::Less(levelGT, x), valueGT, x));
    }

    // The operand order matters: Min and Max return their second operand for a NaN or an equal
    // pair, so Min(x, level) turns a NaN into the level, and Min(level, x) would pass it on. With
    // level 100, 250 gives 100 and -250 gives -100. A floating-point level of +0 makes every
    // result -0, since the final Max compares equal zeros and returns negativeLevel.
    template <class V> static V AboveAbs(V x, V level, V negativeLevel) noexcept {
        return L::Max(L::Min(x, level), negativeLevel);
    }

    // In the floating-point branch, level 2 takes -0.5 through magnitude 0.5 and maximum 2 to -2,
    // while -3 comes back as -3. OrBits can only set a sign bit, never clear one, so the level's
    // own sign bit must be clear for positive elements to stay positive.
    template <class V> static V BelowAbs(V x, V level, V negativeLevel) noexcept {
        // The integer branch never negates x, so the most negative value cannot overflow: -32768
        // with level 10 gives Min(-32768, -10), which is -32768. Likewise -3 gives -10, and 0
        // takes the other side, Max(0, 10), which is 10.
        if constexpr (kFloating)
            return L::OrBits(L::Max(L::Magnitude(x), level), L::SignOf(x));
        else
            return L::Select(L::Less(x, V::Splat(0)), L::Min(x, negativeLevel), L::Max(x, level));
    }

    // The scalars are captured as plain E and splatted inside the lambda, because the walk calls
    // it with different lane types, one lane wide and vector wide, and V is known only there.
    static void BelowToValue(const E* src, E* dst, int32_t len, E level, E value) noexcept {
        Walk::Map(src, dst, len, [=](auto x) {
            using V = decltype(x);
            return BelowToValue(x, V::Splat(level), V::Splat(value));
        });
    }

    static void AboveToValue(const E* src, E* dst, int32_t len, E level, E value) noexcept {
        Walk::Map(src, dst, len, [=](auto x) {
            using V = decltype(x);
            return AboveToValue(x, V::Splat(level), V::Splat(value));
        });
    }

    // The lower pair comes first, then the upper pair. All four scalars have the same type, so the
    // compiler will not notice swapped arguments.
    static void Outside(const E* src, E* dst, int32_t len, E levelLT, E valueLT, E levelGT,
                        E valueGT) noexcept {
        const auto rule = [=](auto x) {
            using V = decltype(x);
            return Outside(x, V::Splat(levelLT), V::Splat(valueLT), V::Splat(levelGT), V::Splat(valueGT));
        };
        // Must stay a compile-time test: UpdateChanged compares whole vectors with VkLanes::Same,
        // whose only vector overload is for int32 lanes, so instantiating it for the other element
        // types would fail.
        if constexpr (std::is_same_v<E, int32_t>) {
            // Decided from the pointers at run time, so the two-array int32 kernel also takes this
            // path when a caller passes the same array twice.
            if (src == dst) {
                Walk::UpdateChanged(dst, len, rule); // the in-place int32 form writes only what changes
                return;
            }
        }
        Walk::Map(src, dst, len, rule);
    }

    // Above is a constant, yet both arms of the conditional are compiled for every lane type. That
    // works because both rules return V and BelowAbs picks its own floating-point or integer
    // branch.
    template <bool Above> static void Magnitude(const E* src, E* dst, int32_t len, E level) noexcept {
        // Negating an int16_t yields an int, hence the cast back to E. A level that is not
        // negative always has a representable negative (32767 gives -32767), whereas negating the
        // smallest int32 would overflow.
        const auto negativeLevel = static_cast<E>(-level);
        Walk::Map(src, dst, len, [=](auto x) {
            using V = decltype(x);
            return Above ? AboveAbs(x, V::Splat(level), V::Splat(negativeLevel))
                         : BelowAbs(x, V::Splat(level), V::Splat(negativeLevel));
        });
    }
};

// The kernels from here on add no logic of their own. They exist so that a row can hold ordinary
// function pointers with fixed signatures, one function per traits type.
template <class T>
void vkThresholdBelowToValueKernel(const float* src, float* dst, int32_t len, float level,
                                   float value) noexcept {
    VkThresholdValueRules<T, float>::BelowToValue(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueKernel(const float* src, float* dst, int32_t len, float level,
                                   float value) noexcept {
    VkThresholdValueRules<T, float>::AboveToValue(src, dst, len, level, value);
}
template <class T>
void vkThresholdBelowToValueDoubleKernel(const double* src, double* dst, int32_t len, double level,
                                         double value) noexcept {
    VkThresholdValueRules<T, double>::BelowToValue(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueDoubleKernel(const double* src, double* dst, int32_t len, double level,
                                         double value) noexcept {
    VkThresholdValueRules<T, double>::AboveToValue(src, dst, len, level, value);
}
// The in-place forms pass one pointer as both source and destination, which relies on the walk
// reading each element or vector before it writes it.
template <class T>
void vkThresholdBelowToValueDoubleInPlaceKernel(double* srcdst, int32_t len, double level,
                                                double value) noexcept {
    VkThresholdValueRules<T, double>::BelowToValue(srcdst, srcdst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueDoubleInPlaceKernel(double* srcdst, int32_t len, double level,
                                                double value) noexcept {
    VkThresholdValueRules<T, double>::AboveToValue(srcdst, srcdst, len, level, value);
}
template <class T>
void vkThresholdBelowToValueInt16Kernel(const int16_t* src, int16_t* dst, int32_t len, int16_t level,
                                        int16_t value) noexcept {
    VkThresholdValueRules<T, int16_t>::BelowToValue(src, dst, len, level, value);
}
template <class T>
void vkThresholdAboveToValueInt16Kernel(const int16_t* src, int16_t* dst, int32_t len, int16_t level,
                                        int16_t value) noexcept {
    VkThresholdValueRules<T, int16_t>::AboveToValue(src, dst, len, level, value);
}

template <class T>
void vkThresholdOutsideToValuesInPlaceKernel(float* srcdst, int32_t len, float levelLT, float valueLT,
                                             float levelGT, float valueGT) noexcept {
    VkThresholdValueRules<T, float>::Outside(srcdst, srcdst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesKernel(const float* src, float* dst, int32_t len, float levelLT, float valueLT,
                                      float levelGT, float valueGT) noexcept {
    VkThresholdValueRules<T, float>::Outside(src, dst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesDoubleInPlaceKernel(double* srcdst, int32_t len, double levelLT,
                                                   double valueLT, double levelGT, double valueGT) noexcept {
    VkThresholdValueRules<T, double>::Outside(srcdst, srcdst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesDoubleKernel(const double* src, double* dst, int32_t len, double levelLT,
                                            double valueLT, double levelGT, double valueGT) noexcept {
    VkThresholdValueRules<T, double>::Outside(src, dst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesInt16InPlaceKernel(int16_t* srcdst, int32_t len, int16_t levelLT,
                                                  int16_t valueLT, int16_t levelGT,
                                                  int16_t valueGT) noexcept {
    VkThresholdValueRules<T, int16_t>::Outside(srcdst, srcdst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesInt16Kernel(const int16_t* src, int16_t* dst, int32_t len, int16_t levelLT,
                                           int16_t valueLT, int16_t levelGT, int16_t valueGT) noexcept {
    VkThresholdValueRules<T, int16_t>::Outside(src, dst, len, levelLT, valueLT, levelGT, valueGT);
}
// Passing srcdst twice makes the pointer test in Outside succeed, so elements and vectors that
// already lie within the levels are read but not written.
template <class T>
void vkThresholdOutsideToValuesInt32InPlaceKernel(int32_t* srcdst, int32_t len, int32_t levelLT,
                                                  int32_t valueLT, int32_t levelGT,
                                                  int32_t valueGT) noexcept {
    VkThresholdValueRules<T, int32_t>::Outside(srcdst, srcdst, len, levelLT, valueLT, levelGT, valueGT);
}
template <class T>
void vkThresholdOutsideToValuesInt32Kernel(const int32_t* src, int32_t* dst, int32_t len, int32_t levelLT,
                                           int32_t valueLT, int32_t levelGT, int32_t valueGT) noexcept {
    VkThresholdValueRules<T, int32_t>::Outside(src, dst, len, levelLT, valueLT, levelGT, valueGT);
}

// The level is copied out once, before the walk starts. The pointer therefore needs no alignment,
// and it may even point into dst: overwriting that element later does not change the limit used
// for the rest.
template <class T>
void vkThresholdAboveAbsKernel(const float* src, float* dst, int32_t len, const float* level) noexcept {
    VkThresholdValueRules<T, float>::template Magnitude<true>(src, dst, len, vkElementAt<T>(level, 0));
}
template <class T>
void vkThresholdBelowAbsKernel(const float* src, float* dst, int32_t len, const float* level) noexcept {
    VkThresholdValueRules<T, float>::template Magnitude<false>(src, dst, len, vkElementAt<T>(level, 0));
}
template <class T>
void vkThresholdAboveAbsDoubleKernel(const double* src, double* dst, int32_t len,
                                     const double* level) noexcept {
    VkThresholdValueRules<T, double>::template Magnitude<true>(src, dst, len, vkElementAt<T>(level, 0));
}
template <class T>
void vkThresholdBelowAbsDoubleKernel(const double* src, double* dst, int32_t len,
                                     const double* level) noexcept {
    VkThresholdValueRules<T, double>::template Magnitude<false>(src, dst, len, vkElementAt<T>(level, 0));
}
// Unlike the floating-point forms, the integer magnitude kernels take the level by value.
template <class T>
void vkThresholdAboveAbsInt16Kernel(const int16_t* src, int16_t* dst, int32_t len, int16_t level) noexcept {
    VkThresholdValueRules<T, int16_t>::template Magnitude<true>(src, dst, len, level);
}
template <class T>
void vkThresholdBelowAbsInt16Kernel(const int16_t* src, int16_t* dst, int32_t len, int16_t level) noexcept {
    VkThresholdValueRules<T, int16_t>::template Magnitude<false>(src, dst, len, level);
}
template <class T>
void vkThresholdAboveAbsInt32Kernel(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept {
    VkThresholdValueRules<T, int32_t>::template Magnitude<true>(src, dst, len, level);
}
template <class T>
void vkThresholdBelowAbsInt32Kernel(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept {
    VkThresholdValueRules<T, int32_t>::template Magnitude<false>(src, dst, len, level);
}

/// The replacement and magnitude kernels of one index; they check nothing (valid pointers, len at least 1).
struct VkThresholdValueRow {
    // The below and above fields of a pair have identical types, so exchanging them, here or in
    // the initializer, compiles and silently swaps the two operations.
    void (*belowToValue)(const float* src, float* dst, int32_t len, float level, float value) noexcept;
    void (*aboveToValue)(const float* src, float* dst, int32_t len, float level, float value) noexcept;
    void (*belowToValueDouble)(const double* src, double* dst, int32_t len, double level,
                               double value) noexcept;
    void (*aboveToValueDouble)(const double* src, double* dst, int32_t len, double level,
                               double value) noexcept;
    void (*belowToValueDoubleInPlace)(double* srcdst, int32_t len, double level, double value) noexcept;
    void (*aboveToValueDoubleInPlace)(double* srcdst, int32_t len, double level, double value) noexcept;
    void (*belowToValueInt16)(const int16_t* src, int16_t* dst, int32_t len, int16_t level,
                              int16_t value) noexcept;
    void (*aboveToValueInt16)(const int16_t* src, int16_t* dst, int32_t len, int16_t level,
                              int16_t value) noexcept;

    // In-place and two-array forms are separate fields because their signatures differ; they share
    // the same rule and give the same results.
    void (*outsideToValuesInPlace)(float* srcdst, int32_t len, float levelLT, float valueLT, float levelGT,
                                   float valueGT) noexcept;
    void (*outsideToValues)(const float* src, float* dst, int32_t len, float levelLT, float valueLT,
                            float levelGT, float valueGT) noexcept;
    void (*outsideToValuesDoubleInPlace)(double* srcdst, int32_t len, double levelLT, double valueLT,
                                         double levelGT, double valueGT) noexcept;
    void (*outsideToValuesDouble)(const double* src, double* dst, int32_t len, double levelLT, double valueLT,
                                  double levelGT, double valueGT) noexcept;
    void (*outsideToValuesInt16InPlace)(int16_t* srcdst, int32_t len, int16_t levelLT, int16_t valueLT,
                                        int16_t levelGT, int16_t valueGT) noexcept;
    void (*outsideToValuesInt16)(const int16_t* src, int16_t* dst, int32_t len, int16_t levelLT,
                                 int16_t valueLT, int16_t levelGT, int16_t valueGT) noexcept;
    void (*outsideToValuesInt32InPlace)(int32_t* srcdst, int32_t len, int32_t levelLT, int32_t valueLT,
                                        int32_t levelGT, int32_t valueGT) noexcept;
    void (*outsideToValuesInt32)(const int32_t* src, int32_t* dst, int32_t len, int32_t levelLT,
                                 int32_t valueLT, int32_t levelGT, int32_t valueGT) noexcept;

    // The floating-point level pointer is dereferenced without a check and must be valid for the
    // read even though len is passed separately.
    void (*aboveAbs)(const float* src, float* dst, int32_t len, const float* level) noexcept;
    void (*belowAbs)(const float* src, float* dst, int32_t len, const float* level) noexcept;
    void (*aboveAbsDouble)(const double* src, double* dst, int32_t len, const double* level) noexcept;
    void (*belowAbsDouble)(const double* src, double* dst, int32_t len, const double* level) noexcept;
    void (*aboveAbsInt16)(const int16_t* src, int16_t* dst, int32_t len, int16_t level) noexcept;
    void (*belowAbsInt16)(const int16_t* src, int16_t* dst, int32_t len, int16_t level) noexcept;
    void (*aboveAbsInt32)(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept;
    void (*belowAbsInt32)(const int32_t* src, int32_t* dst, int32_t len, int32_t level) noexcept;
};

// Wrapping the row in a class template lets vkTableOf receive the whole family as one template
// argument. Explicitly instantiating the class for a traits type also instantiates its row, and
// through the addresses in it every kernel of that type.
template <class T> struct VkThresholdValueVariants { static const VkThresholdValueRow row; };

// The initializer is positional: entries must follow the field order of VkThresholdValueRow
// exactly, and a new kernel needs its field and its entry at the same place. It holds nothing but
// function addresses, so the row is initialized statically and can be read before any dynamic
// initialization runs.
template <class T>
const VkThresholdValueRow VkThresholdValueVariants<T>::row{
    &vkThresholdBelowToValueKernel<T>,
    &vkThresholdAboveToValueKernel<T>,
    &vkThresholdBelowToValueDoubleKernel<T>,
    &vkThresholdAboveToValueDoubleKernel<T>,
    &vkThresholdBelowToValueDoubleInPlaceKernel<T>,
    &vkThresholdAboveToValueDoubleInPlaceKernel<T>,
    &vkThresholdBelowToValueInt16Kernel<T>,
    &vkThresholdAboveToValueInt16Kernel<T>,
    &vkThresholdOutsideToValuesInPlaceKernel<T>,
    &vkThresholdOutsideToValuesKernel<T>,
    &vkThresholdOutsideToValuesDoubleInPlaceKernel<T>,
    &vkThresholdOutsideToValuesDoubleKernel<T>,
    &vkThresholdOutsideToValuesInt16InPlaceKernel<T>,
    &vkThresholdOutsideToValuesInt16Kernel<T>,
    &vkThresholdOutsideToValuesInt32InPlaceKernel<T>,
    &vkThresholdOutsideToValuesInt32Kernel<T>,
    &vkThresholdAboveAbsKernel<T>,
    &vkThresholdBelowAbsKernel<T>,
    &vkThresholdAboveAbsDoubleKernel<T>,
    &vkThresholdBelowAbsDoubleKernel<T>,
    &vkThresholdAboveAbsInt16Kernel<T>,
    &vkThresholdBelowAbsInt16Kernel<T>,
    &vkThresholdAboveAbsInt32Kernel<T>,
    &vkThresholdBelowAbsInt32Kernel<T>,
};

VK_VARIANTS_IN_INDEX_UNITS(VkThresholdValueVariants);

// Defined as constinit in vkThresholdValue.cpp, so other units may use it even from their own
// static initializers.
extern const VkTable<VkThresholdValueRow> vkThresholdValueTable;
