#pragma once

// Element-wise arithmetic: vkAdd, vkAddInPlace, vkAddConstant, vkAddConstantInPlace and vkSubInPlace.
// Every element is one correctly rounded single-precision sum or difference on every index (index 0 forms
// it in double and rounds once, which gives the same float), in the operand order the operations name.

#include "vectorkit/basic/vkCopy.h"
#include "vectorkit/basic/vkElementWise.h"
#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

template <class T> struct VkArithmeticSteps {
    /// vkAdd writes around the cache once its steps of 8 elements pass about 1 MiB moved through its three
    /// arrays (512 KiB at index 1), 96 bytes a step.
    static constexpr int32_t kAddStreamAbove = T::kIndex == vkIndexSse2 ? 5461 : 10922;
};

template <class T> void vkAddKernel(const float* src1, const float* src2, float* dst, int32_t len) noexcept {
    VkElementWise<T>::Run(
        VkArrayOperand<T>{src1}, VkArrayOperand<T>{src2}, dst, len, [](auto a, auto b) { return a + b; },
        VkArithmeticSteps<T>::kAddStreamAbove);
}

template <class T> void vkAddInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept {
    VkElementWise<T>::Run(VkArrayOperand<T>{srcdst}, VkArrayOperand<T>{src}, srcdst, len,
                          [](auto a, auto b) { return a + b; });
}

template <class T> void vkAddConstantKernel(const float* src, float value, float* dst, int32_t len) noexcept {
    VkElementWise<T>::Run(VkArrayOperand<T>{src}, VkConstantOperand<T>{value}, dst, len,
                          [](auto a, auto b) { return a + b; });
}

template <class T> void vkAddConstantInPlaceKernel(float value, float* srcdst, int32_t len) noexcept {
    VkElementWise<T>::Run(
        VkArrayOperand<T>{srcdst}, VkConstantOperand<T>{value}, srcdst, len,
        [](auto a, auto b) { return a + b; }, VkElementWise<T>::kNever, vkNonTemporalElements<T>);
}

template <class T> void vkSubInPlaceKernel(const float* src, float* srcdst, int32_t len) noexcept {
    VkElementWise<T>::Run(VkArrayOperand<T>{srcdst}, VkArrayOperand<T>{src}, srcdst, len,
                          [](auto a, auto b) { return a - b; });
}

struct VkArithmeticRow {
    VkStatus (*add)(const float* src1, const float* src2, float* dst, int32_t len) noexcept;
    VkStatus (*addInPlace)(const float* src, float* srcdst, int32_t len) noexcept;
    VkStatus (*addConstant)(const float* src, float value, float* dst, int32_t len) noexcept;
    VkStatus (*addConstantInPlace)(float value, float* srcdst, int32_t len) noexcept;
    VkStatus (*subInPlace)(const float* src, float* srcdst, int32_t len) noexcept;
};

template <class T> struct VkArithmeticVariants { static const VkArithmeticRow row; };

template <class T>
const VkArithmeticRow VkArithmeticVariants<T>::row{&vkAddVariant<T>, &vkAddInPlaceVariant<T>,
                                                   &vkAddConstantVariant<T>, &vkAddConstantInPlaceVariant<T>,
                                                   &vkSubInPlaceVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkArithmeticVariants);

extern const VkTable<VkArithmeticRow> vkArithmeticTable;
