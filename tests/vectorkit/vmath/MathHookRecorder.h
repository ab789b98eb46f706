#pragma once

// Traits rows of the tests' own, one per processor index: the code of that index (as far as a row with
// nothing but its index reaches it: the 16-byte lanes at index 5), with an error hook that records its
// calls.

#include "vectorkit/vmath/vkMathFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vmathtest {

template <int K> struct HookRecordingRow { static constexpr int32_t kIndex = K; };

struct RecordedHookCall {
    int32_t code;
    int32_t index;
    const float* src1;
    const float* src2;
    float* dst1;
    float* dst2;
    const char* name;
    bool operator==(const RecordedHookCall&) const = default;
};

inline std::vector<RecordedHookCall> gRecordedHookCalls;

} // namespace vmathtest

#define VMATH_RECORDING_HOOK_OF(K)                                                                           \
    template <>                                                                                              \
    inline void vkMathErrorHook<vmathtest::HookRecordingRow<K>>(                                             \
        int32_t code, int32_t index, const float* src1, const float* src2, float* dst1, float* dst2,         \
        const char* name) noexcept {                                                                         \
        vmathtest::gRecordedHookCalls.push_back({code, index, src1, src2, dst1, dst2, name});                \
    }
VMATH_RECORDING_HOOK_OF(0)
VMATH_RECORDING_HOOK_OF(1)
VMATH_RECORDING_HOOK_OF(2)
VMATH_RECORDING_HOOK_OF(3)
VMATH_RECORDING_HOOK_OF(4)
VMATH_RECORDING_HOOK_OF(5)
#undef VMATH_RECORDING_HOOK_OF

namespace vmathtest {
using HookRecordingRows = ::testing::Types<HookRecordingRow<0>, HookRecordingRow<1>, HookRecordingRow<2>,
                                           HookRecordingRow<3>, HookRecordingRow<4>, HookRecordingRow<5>>;
} // namespace vmathtest
