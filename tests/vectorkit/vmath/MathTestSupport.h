#pragma once

// What the vector-maths tests share: the operations by name, a fixture over every processor index this
// machine runs, bit patterns, and the error of a result in units in the last place of a long-double
// oracle (the C library's expl, logl, log10l and sqrtl).

#include "vectorkit/VectorKit.h"
#include "vectorkit/vmath/vkExp.h"
#include "vectorkit/vmath/vkLn.h"
#include "vectorkit/vmath/vkLog10.h"
#include "vectorkit/vmath/vkSqrt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vmathtest {

using MathOp = VkStatus (*)(const float*, float*, int32_t) noexcept;

/// The eight one-source operations of the current processor index, by name.
struct NamedOp {
    const char* name;
    MathOp (*of)();
    long double (*exact)(long double);
};
inline const NamedOp kOps[] = {
    {"exp", [] { return vkRowOf(vkExpTable).exp; }, [](long double x) { return expl(x); }},
    {"expFast", [] { return vkRowOf(vkExpTable).expFast; }, [](long double x) { return expl(x); }},
    {"ln", [] { return vkRowOf(vkLnTable).ln; }, [](long double x) { return logl(x); }},
    {"lnFast", [] { return vkRowOf(vkLnTable).lnFast; }, [](long double x) { return logl(x); }},
    {"log10", [] { return vkRowOf(vkLog10Table).log10; }, [](long double x) { return log10l(x); }},
    {"log10Fast", [] { return vkRowOf(vkLog10Table).log10Fast; }, [](long double x) { return log10l(x); }},
    {"sqrt", [] { return vkRowOf(vkSqrtTable).sqrt; }, [](long double x) { return sqrtl(x); }},
    {"sqrtFast", [] { return vkRowOf(vkSqrtTable).sqrtFast; }, [](long double x) { return sqrtl(x); }},
};

inline uint32_t Bits(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
inline float FromBits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

/// The distance of `result` from `exact` in units in the last place of the float binade of `exact` (the
/// subnormal unit below the normal range). Infinite when the result is off by a whole binade or more.
inline double Ulps(float result, long double exact) {
    if (std::isnan(result) || std::isnan(exact))
        return std::isnan(result) && std::isnan(exact) ? 0.0 : INFINITY;
    if (std::isinf(exact) || std::isinf(result))
        return static_cast<long double>(result) == exact ? 0.0 : INFINITY;
    const long double magnitude = fabsl(exact);
    const int binade = magnitude > 0 ? ilogbl(magnitude) : -149;
    const long double ulp = ldexpl(1.0L, (binade < -126 ? -126 : binade) - 23);
    return static_cast<double>(fabsl(static_cast<long double>(result) - exact) / ulp);
}

/// Runs one operation on `src` and returns the results and the status.
struct Outcome {
    std::vector<float> values;
    VkStatus status;
};
inline Outcome Apply(MathOp op, const std::vector<float>& src) {
    Outcome outcome{std::vector<float>(src.size()), vkOk};
    outcome.status = op(src.data(), outcome.values.data(), static_cast<int32_t>(src.size()));
    return outcome;
}

/// A fixture parameterised by the processor index, which it forces for the test.
class EveryIndex : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    bool Plain() const { return GetParam() == vkIndexX87; }
    VkForcedCpuIndex forced_{GetParam()};
};

inline std::string IndexName(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

} // namespace vmathtest

#define VMATH_EVERY_INDEX(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(EveryIndex, Suite, ::testing::Range(0, vkIndexCount), vmathtest::IndexName)
