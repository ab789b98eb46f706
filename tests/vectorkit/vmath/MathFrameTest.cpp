// The frame of the vector maths: argument checks, warnings and error-hook calls (over traits rows of the
// test's own, whose hook records), the control guard, the exceptions that each index's hook raises, and
// lengths, alignments and in-place calls of every operation.

#include "MathTestSupport.h"

#include <algorithm>
#include <random>
#include <tuple>

namespace {

/// A processor index of the test's own: the same code as index K, with a hook that records its calls.
template <int K> struct RecordingRow { static constexpr int32_t kIndex = K; };

// The defaulted comparison looks at addresses, for the name as well: a hook call must pass the
// very pointer that is expected, and a different string with equal text would not match.
struct HookCall {
    int32_t code;
    int32_t index;
    const float* src1;
    const float* src2;
    float* dst1;
    float* dst2;
    const char* name;
    bool operator==(const HookCall&) const = default;
};
// The hook is a plain function without a context argument, so its calls have to be collected in a
// global. SetUp empties it before each MathFrame test, and a test that checks several calls clears
// it in between.
std::vector<HookCall> gHookCalls;

void RecordHook(int32_t code, int32_t index, const float* src1, const float* src2, float* dst1, float* dst2,
                const char* name) noexcept {
    gHookCalls.push_back({code, index, src1, src2, dst1, dst2, name});
}

} // namespace

// Specialises the hook for one recording row. A specialisation must stand in a namespace that
// encloses the primary template, which is why the unnamed namespace is closed before it, and it
// must be declared before anything instantiates the hook for that row, so these lines have to
// precede the fixture and its tests.
#define VMATH_RECORDING_HOOK(K)                                                                              \
    template <>                                                                                              \
    void vkMathErrorHook<RecordingRow<K>>(int32_t code, int32_t index, const float* src1, const float* src2, \
                                          float* dst1, float* dst2, const char* name) noexcept {             \
        RecordHook(code, index, src1, src2, dst1, dst2, name);                                               \
    }
VMATH_RECORDING_HOOK(0)
VMATH_RECORDING_HOOK(1)
VMATH_RECORDING_HOOK(2)
VMATH_RECORDING_HOOK(3)
VMATH_RECORDING_HOOK(4)
VMATH_RECORDING_HOOK(5)

namespace {

using namespace vmathtest;

template <class Row> class MathFrame : public ::testing::Test {
protected:
    void SetUp() override { gHookCalls.clear(); }
    /// The eight operations of the row, in the order of kOps.
    static std::vector<MathOp> Ops() {
        return {&vkExpVariant<Row>,   &vkExpFastVariant<Row>,   &vkLnVariant<Row>,   &vkLnFastVariant<Row>,
                &vkLog10Variant<Row>, &vkLog10FastVariant<Row>, &vkSqrtVariant<Row>, &vkSqrtFastVariant<Row>};
    }
};
using Rows = ::testing::Types<RecordingRow<0>, RecordingRow<1>, RecordingRow<2>, RecordingRow<3>,
                              RecordingRow<4>, RecordingRow<5>>;
TYPED_TEST_SUITE(MathFrame, Rows);

TYPED_TEST(MathFrame, ChecksTheLengthFirstThenTheArraysInOrder) {
    for (const MathOp op : TestFixture::Ops()) {
        float src[2] = {1.0f, 2.0f};
        float dst[2] = {7.0f, 7.0f};
        // Null arrays together with length 0 give the size error, which shows that the length is
        // looked at before the pointers.
        EXPECT_EQ(op(nullptr, nullptr, 0), vkErrSize);
        EXPECT_EQ(op(nullptr, nullptr, -5), vkErrSize);
        EXPECT_EQ(op(src, dst, 0), vkErrSize);
        EXPECT_EQ(op(nullptr, dst, 1), vkErrNullPointer);
        EXPECT_EQ(op(src, nullptr, 1), vkErrNullPointer);
        // A refused call must leave the destination alone; 7 is its starting value.
        EXPECT_EQ(dst[0], 7.0f);
        EXPECT_EQ(dst[1], 7.0f);
    }
    EXPECT_TRUE(gHookCalls.empty());
}

// One call to try: which elements to replace by which values, the status it must return, and the
// hook calls it must make. As the table below shows, the hook's codes are 12 for overflow, 17 for
// underflow, 18 for a singularity and 19 for a domain error.
struct Flagged {
    size_t op; ///< into kOps
    std::vector<std::pair<int32_t, float>> specials;
    VkStatus status;
    std::vector<std::pair<int32_t, int32_t>> calls; ///< (code, index)
};

TYPED_TEST(MathFrame, ReportsEveryFlaggedElementOnceInIndexOrderAndReturnsTheLastWarning) {
    // The third row swaps the order of the first: underflow at index 1 and overflow at 17 must be
    // reported as 17 then 12 and return overflow. The status thus follows the last flagged
    // position, not the kind of warning.
    const Flagged cases[] = {
        {0, {{3, 100.0f}, {10, -100.0f}}, vkWarnUnderflow, {{12, 3}, {17, 10}}},
        {1, {{3, 100.0f}, {10, -100.0f}}, vkWarnUnderflow, {{12, 3}, {17, 10}}},
        {0, {{1, -120.0f}, {17, 90.0f}}, vkWarnOverflow, {{17, 1}, {12, 17}}},
        {2, {{2, 0.0f}, {6, -5.0f}}, vkWarnDomain, {{18, 2}, {19, 6}}},
        {3, {{2, 0.0f}, {6, -5.0f}}, vkWarnDomain, {{18, 2}, {19, 6}}},
        {4, {{2, 0.0f}, {5, -1.0f}}, vkWarnDomain, {{18, 2}, {19, 5}}},
        {5, {{2, -1.0f}, {5, -0.0f}}, vkWarnSingularity, {{19, 2}, {18, 5}}},
        {6, {{8, -1.0f}}, vkWarnDomain, {{19, 8}}},
        {7, {{8, -INFINITY}}, vkWarnDomain, {{19, 8}}},
        {6, {{0, -1.0f}, {4, -2.0f}, {16, -3.0f}}, vkWarnDomain, {{19, 0}, {19, 4}, {19, 16}}},
    };
    const std::vector<MathOp> ops = TestFixture::Ops();
    for (const Flagged& c : cases) {
        for (const int32_t len : {9, 18, 21}) {
            // Drops a case whose positions do not fit: at length 9 the rows with elements at 10,
            // 16 or 17 are skipped, and they run at 18 and 21.
            if (std::any_of(c.specials.begin(), c.specials.end(),
                            [&](const auto& s) { return s.first >= len; }))
                continue;
            std::vector<float> src(len, 1.5f);
            for (const auto& [at, value] : c.specials)
                src[at] = value;
            // The extra element guards the end. No result here equals -7, so a -7 left inside the
            // array means that an element was never written.
            std::vector<float> dst(len + 1, -7.0f);
            gHookCalls.clear();
            EXPECT_EQ(ops[c.op](src.data(), dst.data(), len), c.status) << kOps[c.op].name << " " << len;
            std::vector<HookCall> expected;
            // These operations have one source and one destination, and the hook receives each
            // twice. The pointers are the starts of the arrays; only the index tells which element
            // was flagged.
            for (const auto& [code, index] : c.calls)
                expected.push_back(
                    {code, index, src.data(), src.data(), dst.data(), dst.data(), vkMathEmptyName});
            EXPECT_EQ(gHookCalls, expected) << kOps[c.op].name << " " << len;
            EXPECT_EQ(std::count(dst.begin(), dst.end() - 1, -7.0f), 0) << "an element was left unwritten";
            EXPECT_EQ(dst[len], -7.0f) << "wrote past the end";
        }
    }
}

TYPED_TEST(MathFrame, OrdinaryInputsCallNoHook) {
    std::vector<float> src(37, 0.75f);
    std::vector<float> dst(37);
    for (const MathOp op : TestFixture::Ops()) {
        EXPECT_EQ(op(src.data(), dst.data(), 37), vkOk);
    }
    EXPECT_TRUE(gHookCalls.empty());
}

class MathOps : public EveryIndex {};

/// Ordinary inputs of an operation's domain: the same bits whether in a block or alone, for every family.
std::vector<float> OrdinaryInputs(const NamedOp& op, int32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> exponent(-80.0f, 80.0f);
    std::uniform_int_distribution<uint32_t> positive(0x00800000, 0x7F7FFFFF);
    std::vector<float> x(count);
    // rfind with position 0 tests for a prefix, so this matches the exponential and its twin. Both
    // need inputs within 80 of zero, where results stay normal, while the other operations take
    // any positive normal float.
    const bool isExp = std::string(op.name).rfind("exp", 0) == 0;
    for (float& v : x)
        v = isExp ? exponent(random) : FromBits(positive(random));
    return x;
}

TEST_P(MathOps, EveryLengthOffsetAndInPlaceCallGivesTheElementwiseResults) {
    for (const NamedOp& named : kOps) {
        const MathOp op = named.of();
        const std::vector<float> x = OrdinaryInputs(named, 1200, 5);
        // Results of calls with one element serve as the reference for the longer calls below.
        std::vector<float> alone(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(op(&x[i], &alone[i], 1), vkOk);
        }
        std::vector<float> src(1300);
        std::vector<float> dst(1300);
        // The lengths lie on and around multiples of 4 and 8, so whole blocks occur with and
        // without leftover elements. The largest access is at destination index 1044, within the
        // 1300 elements.
        for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1037}) {
            for (const int offset : {0, 1, 3}) {
                std::copy(x.begin(), x.begin() + len, src.begin() + offset);
                std::fill(dst.begin(), dst.end(), -7.0f);
                // Offsets 0, 1 and 3 in the source pair with 1, 3 and 7 in the destination, so the
                // two arrays never have the same displacement.
                ASSERT_EQ(op(src.data() + offset, dst.data() + 2 * offset + 1, len), vkOk);
                for (int32_t i = 0; i < len; ++i) {
                    ASSERT_EQ(Bits(dst[2 * offset + 1 + i]), Bits(alone[i]))
                        << named.name << " " << len << " " << i;
                }
                EXPECT_EQ(dst[2 * offset + 1 + len], -7.0f) << named.name << ": wrote past the end";
                // The call in place comes last because it overwrites the source, which the next
                // round fills again from x.
                ASSERT_EQ(op(src.data() + offset, src.data() + offset, len), vkOk);
                for (int32_t i = 0; i < len; ++i) {
                    ASSERT_EQ(Bits(src[offset + i]), Bits(alone[i])) << named.name << " in place " << len;
                }
            }
        }
    }
}

TEST_P(MathOps, CallerRoundingAndFlushModesChangeNothingAndComeBackExactly) {
    const uint32_t savedMxcsr = vkGetMxcsr();
    const uint32_t savedX87 = vkGetX87Control();
    // Round toward zero, flush to zero and, where the processor has it, denormals are zero; the x87 unit at
    // 24-bit precision rounding down.
    const uint32_t mxcsr = (vkMxcsrDefault | 0x6000 | 0x8000 | (vkCpuHasDaz() != 0 ? 0x40u : 0u));
    const uint32_t x87 = (savedX87 & ~0x0F00u) | 0x0400;
    for (const NamedOp& named : kOps) {
        const MathOp op = named.of();
        std::vector<float> x = OrdinaryInputs(named, 203, 6);
        if (std::string(named.name).find("Fast") == std::string::npos)
            x.push_back(FromBits(0x00001234)); // the x87 paths of the twins follow the caller's precision
        // The reference is computed before the modes change.
        const Outcome expected = Apply(op, x);
        std::vector<float> out(x.size());
        vkLoadMxcsr(mxcsr);
        vkLoadX87Control(x87);
        const VkStatus status = op(x.data(), out.data(), static_cast<int32_t>(x.size()));
        // Both registers are read right after the call and then restored before any expectation
        // runs, so the comparisons and the test framework never work under the altered modes.
        const uint32_t mxcsrAfter = vkGetMxcsr();
        const uint32_t x87After = vkGetX87Control();
        vkLoadX87Control(savedX87);
        vkLoadMxcsr(savedMxcsr);
        EXPECT_EQ(status, expected.status) << named.name;
        // The whole register is compared, sticky exception flags included, so the call may not
        // leave a new flag behind either.
        EXPECT_EQ(mxcsrAfter, mxcsr) << named.name;
        EXPECT_EQ(x87After, x87) << named.name;
        for (size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(Bits(out[i]), Bits(expected.values[i])) << named.name << " " << x[i];
        }
    }
}

TEST_P(MathOps, HookRaisesTheMatchingExceptionInTheUnitOfItsIndex) {
    // Bits of both the x87 status word and MXCSR: invalid 1, division by zero 4, overflow 8, underflow 16.
    const std::tuple<MathOp, float, VkStatus, uint32_t> cases[] = {
        {vkRowOf(vkExpTable).exp, 200.0f, vkWarnOverflow, 0x08},
        {vkRowOf(vkExpTable).exp, -200.0f, vkWarnUnderflow, 0x10},
        {vkRowOf(vkLog10Table).log10, 0.0f, vkWarnSingularity, 0x04},
        {vkRowOf(vkSqrtTable).sqrt, -4.0f, vkWarnDomain, 0x01},
    };
    // From this index up the hook must raise its exception through SSE and leave the x87 flags
    // clear; below it, the x87 status word must show the exception.
    const bool sse = GetParam() >= vkIndexSse41;
    const uint32_t savedMxcsr = vkGetMxcsr();
    for (const auto& [op, input, code, flag] : cases) {
        float out = 0;
        vkClearX87Status();
        // Exception flags are sticky, so one left by earlier work would satisfy the check. The
        // mask 0x3F covers the six flags.
        vkLoadMxcsr(savedMxcsr & ~0x3Fu);
        EXPECT_EQ(op(&input, &out, 1), code);
        const uint32_t x87Flags = vkGetX87Status() & 0x3F;
        const uint32_t mxcsrFlags = vkGetMxcsr() & 0x3F;
        vkLoadMxcsr(savedMxcsr);
        if (sse) {
            // Only the matching bit is required, since an overflow or underflow usually sets the
            // inexact flag too.
            EXPECT_NE(mxcsrFlags & flag, 0u) << code;
            EXPECT_EQ(x87Flags, 0u) << code;
        } else {
            EXPECT_NE(x87Flags & flag, 0u) << code;
        }
    }
    // MXCSR is restored in the loop; this keeps the last x87 flags from reaching later tests.
    vkClearX87Status();
}

VMATH_EVERY_INDEX(MathOps);

TEST(MathIndexGroups, IndicesOfOneGroupGiveTheSameBits) {
    // Every index from 1 up computes like index 1, except that the square root's indices 4 and 5 round
    // like index 0 and its indices 2 and 3 form a group of their own.
    std::mt19937 random(9);
    std::uniform_int_distribution<uint32_t> pattern;
    // Arbitrary patterns, NaNs, infinities and negative values among them, so the indices must
    // also agree on special results. The statuses are ignored because many of these inputs warn.
    std::vector<float> x(3001);
    for (float& v : x)
        v = FromBits(pattern(random));
    for (size_t i = 0; i < x.size(); i += 3)
        x[i] = FromBits(pattern(random) & 0x42FFFFFF); // the exponentials' range
    for (const NamedOp& named : kOps) {
        std::vector<std::vector<uint32_t>> bits;
        for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
            // The operation has to be looked up after the index is forced, as the lookup is what
            // depends on it.
            VkForcedCpuIndex forced(index);
            std::vector<float> out(x.size());
            named.of()(x.data(), out.data(), static_cast<int32_t>(x.size()));
            std::vector<uint32_t> b(x.size());
            // Patterns are kept instead of floats because equal NaNs would compare as different.
            std::transform(out.begin(), out.end(), b.begin(), Bits);
            bits.push_back(b);
        }
        const bool sqrtFamily = std::string(named.name).rfind("sqrt", 0) == 0;
        // Index 1 is the usual reference and index 0 has results of its own, so the comparison
        // starts at 2. On a processor that supports fewer indices only those present are compared.
        for (int32_t index = 2; index < static_cast<int32_t>(bits.size()); ++index) {
            // Only the plain square root takes its reference index from the table; its twin is
            // compared with index 1 like the other operations.
            int32_t group = sqrtFamily && std::string(named.name) == "sqrt" ? vkGroupsSqrt[index] : 1;
            if (std::string(named.name) == "sqrtFast")
                group = 1;
            EXPECT_EQ(bits[index], bits[group]) << named.name << " at index " << index;
        }
    }
}

TEST(MathErrorHook, IgnoresCodesThatAreNoWarning) {
    vkClearX87Status();
    const uint32_t savedMxcsr = vkGetMxcsr();
    vkLoadMxcsr(savedMxcsr & ~0x3Fu);
    // None of these is among the warning codes 12, 17, 18 and 19, so neither unit may show an
    // exception flag afterwards.
    for (const int32_t code : {0, -6, 20, 13})
        vkMathErrorHook<vk::x87::Traits>(code, 0, nullptr, nullptr, nullptr, nullptr, vkMathEmptyName);
    EXPECT_EQ(vkGetX87Status() & 0x3F, 0u);
    EXPECT_EQ(vkGetMxcsr() & 0x3F, 0u);
    vkLoadMxcsr(savedMxcsr);
}

} // namespace
