#pragma once

// Dispatch tables. A kernel family is a row struct of function pointers (one member per operation), a
// class template `Variants<T>` whose static member `row` holds the family's variants for traits row T,
// and a table of six row pointers that the entry points index with `vkCpuIndex`:
//
//     struct VkFooRow { VkStatus (*foo)(const float*, float*, int32_t) noexcept; };
//     template <class T> struct VkFooVariants { static const VkFooRow row; };
//     template <class T> const VkFooRow VkFooVariants<T>::row{&vkFooVariant<T>};
//     VK_VARIANTS_IN_INDEX_UNITS(VkFooVariants);
//
// Each index from 1 up instantiates its row in its own unit (foo_sse2.cpp: `template struct
// VkFooVariants<vk::sse2::Traits>;`), index 0 in the family's base unit, which also holds the table
// (`constinit const VkTable<VkFooRow> vkFooTable = vkTableOf<VkFooVariants>();`) and the entry points.

#include "vectorkit/dispatch/vkTraits.h"

#include <array>
#include <type_traits>

template <class Row> using VkTable = std::array<const Row*, vkIndexCount>;

/// The row of the current processor index: one load of `vkCpuIndex`, one of the row.
template <class Row> inline const Row& vkRowOf(const VkTable<Row>& table) noexcept {
    return *table[vkCurrentCpuIndex()];
}

/// The table of a family whose every index has its own row.
template <template <class> class Variants> constexpr auto vkTableOf() noexcept {
    using Row = std::remove_const_t<decltype(Variants<vk::x87::Traits>::row)>;
    return VkTable<Row>{&Variants<vk::x87::Traits>::row,   &Variants<vk::sse2::Traits>::row,
                        &Variants<vk::sse3::Traits>::row,  &Variants<vk::ssse3::Traits>::row,
                        &Variants<vk::sse41::Traits>::row, &Variants<vk::avx::Traits>::row};
}

/// Keeps a family's rows of indices 1 to 5 out of every unit but that index's own, where
/// `template struct Variants<vk::INDEX::Traits>;` instantiates them with the index's instruction set.
#define VK_VARIANTS_IN_INDEX_UNITS(Variants)                                                                 \
    extern template struct Variants<vk::sse2::Traits>;                                                       \
    extern template struct Variants<vk::sse3::Traits>;                                                       \
    extern template struct Variants<vk::ssse3::Traits>;                                                      \
    extern template struct Variants<vk::sse41::Traits>;                                                      \
    extern template struct Variants<vk::avx::Traits>
