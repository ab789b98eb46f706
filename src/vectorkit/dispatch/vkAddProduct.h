#pragma once

// srcdst += src1 × src2: the multiply-add family, one kernel for all six processor indices.

#include "vectorkit/dispatch/vkTable.h"
#include "vectorkit/dispatch/vkVariants.h"

#include <cstdint>

template <class T> struct VkAddProductSteps {
    using Scalar = typename T::Scalar;
    using Vector = typename T::Float;

    /// One element at the index's scalar precision: index 0 rounds once, the others round the product and
    /// then the sum to float.
    static void One(const float* src1, const float* src2, float* srcdst, int32_t i) noexcept {
        (Scalar::Load(srcdst + i) + Scalar::Load(src1 + i) * Scalar::Load(src2 + i)).Store(srcdst + i);
    }

    static void Ones(const float* src1, const float* src2, float* srcdst, int32_t begin,
                     int32_t end) noexcept {
        for (int32_t i = begin; i < end; ++i)
            One(src1, src2, srcdst, i);
    }

    /// Arrays overlap when their start addresses lie at most len × 4 bytes apart.
    static bool Overlap(const float* a, const float* b, int32_t len) noexcept {
        const auto x = reinterpret_cast<uintptr_t>(a);
        const auto y = reinterpret_cast<uintptr_t>(b);
        return (x > y ? x - y : y - x) <= static_cast<uintptr_t>(len) * 4;
    }
};

template <class T>
void vkAddProductKernel(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept {
    using Steps = VkAddProductSteps<T>;
    using Vector = typename Steps::Vector;
    if constexpr (T::kIndex == vkIndexX87) {
        Steps::Ones(src1, src2, srcdst, 0, len);
    } else {
        // An element written early must be the one read later: overlapping arrays go in index order.
        if (Steps::Overlap(srcdst, src1, len) || Steps::Overlap(srcdst, src2, len) ||
            reinterpret_cast<uintptr_t>(srcdst) % 4 != 0) {
            Steps::Ones(src1, src2, srcdst, 0, len);
            return;
        }
        const int32_t head = vkElementsToAlignment<T>(srcdst, Vector::kBytes, 4);
        if (len < head + Vector::kLanes) {
            Steps::Ones(src1, src2, srcdst, 0, len);
            return;
        }
        Steps::Ones(src1, src2, srcdst, 0, head);
        int32_t i = head;
        for (; i + Vector::kLanes <= len; i += Vector::kLanes) {
            const Vector sum =
                Vector::LoadAligned(srcdst + i) + Vector::Load(src1 + i) * Vector::Load(src2 + i);
            sum.StoreAligned(srcdst + i);
        }
        Steps::Ones(src1, src2, srcdst, i, len);
    }
}

struct VkAddProductRow {
    VkStatus (*addProduct)(const float* src1, const float* src2, float* srcdst, int32_t len) noexcept;
};

template <class T> struct VkAddProductVariants { static const VkAddProductRow row; };

template <class T> const VkAddProductRow VkAddProductVariants<T>::row{&vkAddProductVariant<T>};

VK_VARIANTS_IN_INDEX_UNITS(VkAddProductVariants);

extern const VkTable<VkAddProductRow> vkAddProductTable;
