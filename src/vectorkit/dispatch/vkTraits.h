#pragma once

// The traits rows: one per processor index, each in the namespace of the units built for that index
// (vk::x87, vk::sse2, vk::sse3, vk::ssse3, vk::sse41, vk::avx). A kernel is a template over the row and
// reads its vector types and index from it; see docs/vectorkit.md.

#include "vectorkit/dispatch/vkIndex.h"
#include "vectorkit/dispatch/vkVector.h"

#include <array>
#include <cstdint>

/// Which processor indices give the same results in a kernel family: entry k is the lowest index whose
/// results index k reproduces. A kernel picks its arithmetic by `groups[T::kIndex]`.
using VkIndexGroups = std::array<int32_t, vkIndexCount>;

/// Every index computes alike (element-wise operations within single-precision rounding).
inline constexpr VkIndexGroups vkGroupsAllAlike{0, 0, 0, 0, 0, 0};
/// The plain index on its own, the vector indices alike: double biquads, the Blackman window, vector maths.
inline constexpr VkIndexGroups vkGroupsPlainAndVector{0, 1, 1, 1, 1, 1};
/// The real FFT.
inline constexpr VkIndexGroups vkGroupsFft{0, 1, 2, 2, 4, 4};
/// The float biquad cascade.
inline constexpr VkIndexGroups vkGroupsFloatBiquad{0, 1, 1, 3, 3, 3};
/// The vector square root: indices 4 and 5 give the results of index 0.
inline constexpr VkIndexGroups vkGroupsSqrt{0, 1, 2, 2, 0, 0};

namespace vk {

namespace x87 {
/// Index 0: scalar code, float lanes widened to double.
struct Traits {
    static constexpr int32_t kIndex = vkIndexX87;
    using Scalar = VkF32Wide<Traits>;
    using Float = VkF32Wide<Traits>;
    using Double = VkF64x1<Traits>;
};
} // namespace x87

namespace sse2 {
struct Traits {
    static constexpr int32_t kIndex = vkIndexSse2;
    using Scalar = VkF32x1<Traits>;
    using Float = VkF32x4<Traits>;
    using Float4 = VkF32x4<Traits>;
    using Double = VkF64x2<Traits>;
    using Double2 = VkF64x2<Traits>;
};
} // namespace sse2

namespace sse3 {
struct Traits {
    static constexpr int32_t kIndex = vkIndexSse3;
    using Scalar = VkF32x1<Traits>;
    using Float = VkF32x4<Traits>;
    using Float4 = VkF32x4<Traits>;
    using Double = VkF64x2<Traits>;
    using Double2 = VkF64x2<Traits>;
};
} // namespace sse3

namespace ssse3 {
struct Traits {
    static constexpr int32_t kIndex = vkIndexSsse3;
    using Scalar = VkF32x1<Traits>;
    using Float = VkF32x4<Traits>;
    using Float4 = VkF32x4<Traits>;
    using Double = VkF64x2<Traits>;
    using Double2 = VkF64x2<Traits>;
};
} // namespace ssse3

namespace sse41 {
struct Traits {
    static constexpr int32_t kIndex = vkIndexSse41;
    using Scalar = VkF32x1<Traits>;
    using Float = VkF32x4<Traits>;
    using Float4 = VkF32x4<Traits>;
    using Double = VkF64x2<Traits>;
    using Double2 = VkF64x2<Traits>;
};
} // namespace sse41

namespace avx {
/// Index 5: 32-byte vectors where a family's results allow them, 16-byte ones where its grouping needs them.
struct Traits {
    static constexpr int32_t kIndex = vkIndexAvx;
    using Scalar = VkF32x1<Traits>;
    using Float = VkF32x8<Traits>;
    using Float4 = VkF32x4<Traits>;
    using Double = VkF64x4<Traits>;
    using Double2 = VkF64x2<Traits>;
};
} // namespace avx

} // namespace vk
