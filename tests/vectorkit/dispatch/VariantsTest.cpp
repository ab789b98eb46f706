// The checked variants over recording kernels: the checks in their order, the special values, the routing
// by object kind and the extremum-with-index scan, for any processor index.

#include "vectorkit/dispatch/vkVariants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

/// A processor index of its own, whose kernels record what they were asked to do.
struct RecordingTraits {
    // The variants take their traits as a template argument, so the specialisations below apply to
    // this type alone and leave the kernels of other traits types untouched.
    static constexpr int32_t kIndex = vkIndexSse2;
};
using R = RecordingTraits;

// Log of the kernel calls, separated by spaces. An empty log means that no kernel recorded a call,
// which is how tests see that a check stopped it or that a short cut was taken.
std::string gCalls;
void Record(const std::string& call) {
    // The separator goes in front of later entries only, so expected strings have no space at
    // either end.
    gCalls += gCalls.empty() ? call : " " + call;
}

/// Block kernels that read denormals as zero, as the SIMD ones do with MXCSR's DAZ bit set.
bool gDenormalsAreZero = false;
// The check looks at the class of the number, so a denormal of either sign becomes +0, while
// normal values and a true -0 pass through unchanged.
float Read(float x) {
    return gDenormalsAreZero && std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x;
}

} // namespace

// The anonymous namespace is closed for these specialisations because they must be declared in a
// namespace that encloses the kernel templates. They must also stand before the first use of a
// variant with R, which would otherwise instantiate the general form. The value is logged as its
// bit pattern, so that -0 and +0 differ in the log.
template <> void vkSetKernel<R>(uint32_t bits, float*, int32_t len) noexcept {
    Record("set " + std::to_string(bits) + " " + std::to_string(len));
}
template <> void vkSet64Kernel<R>(uint64_t, uint64_t*, int32_t len) noexcept {
    Record("set64 " + std::to_string(len));
}
template <> void vkZeroBytesKernel<R>(void* dst, size_t bytes) noexcept {
    Record("zero " + std::to_string(bytes));
    // Small requests are carried out so that tests can look at the result. Larger ones are only
    // recorded, because one test passes a length far beyond the array it hands over.
    if (bytes <= 4096)
        std::memset(dst, 0, bytes);
}
template <> void vkCopyBytesKernel<R>(const void* src, void* dst, size_t bytes) noexcept {
    // The copy is done with memmove since the tests pass ranges that overlap, such as f and f + 1.
    Record("copy " + std::to_string(bytes));
    if (bytes <= 4096)
        std::memmove(dst, src, bytes);
}
template <> void vkMoveBytesKernel<R>(const void*, void*, size_t bytes) noexcept {
    Record("move " + std::to_string(bytes));
}
template <> void vkAddKernel<R>(const float*, const float*, float*, int32_t) noexcept {
    Record("add");
}
template <> void vkAddInPlaceKernel<R>(const float*, float*, int32_t) noexcept {
    Record("addInPlace");
}
template <> void vkAddConstantKernel<R>(const float*, float, float*, int32_t) noexcept {
    Record("addConstant");
}
template <> void vkAddConstantInPlaceKernel<R>(float, float*, int32_t) noexcept {
    Record("addConstantInPlace");
}
template <> void vkSubKernel<R>(const float*, const float*, float*, int32_t) noexcept {
    Record("sub");
}
template <> void vkSubInPlaceKernel<R>(const float*, float*, int32_t) noexcept {
    Record("subInPlace");
}
template <> void vkMulConstantInPlaceKernel<R>(float, float*, int32_t) noexcept {
    Record("mulConstantInPlace");
}
template <> void vkMulConstantKernel<R>(const float*, float, float*, int32_t) noexcept {
    Record("mulConstant");
}
template <> void vkAddProductKernel<R>(const float*, const float*, float*, int32_t) noexcept {
    Record("addProduct");
}
// Comparing the two pointers lets the log tell the in-place form from the one with separate
// arrays.
template <> void vkSquareKernel<R>(const float* src, float* dst, int32_t) noexcept {
    Record(src == dst ? "square inPlace" : "square");
}
template <> void vkMaxEveryInPlaceKernel<R>(const float*, float*, int32_t) noexcept {
    Record("maxEvery");
}
template <> void vkThresholdKernel<R>(float, float*, int32_t, int32_t greater) noexcept {
    Record("threshold " + std::to_string(greater));
}
template <> void vkConvertInt16ToFloatKernel<R>(const int16_t*, float*, int32_t) noexcept {
    Record("int16");
}
template <> void vkConvertInt32ToFloatKernel<R>(const int32_t*, float*, int32_t) noexcept {
    Record("int32");
}
template <> void vkAbsKernel<R>(const float* src, float* dst, int32_t) noexcept {
    Record(src == dst ? "abs inPlace" : "abs");
}
template <> void vkReverseKernel<R>(const int32_t*, int32_t*, int32_t) noexcept {
    Record("reverse");
}
template <> void vkReverseInPlaceKernel<R>(int32_t*, int32_t) noexcept {
    Record("reverseInPlace");
}
template <> void vkDotProductKernel<R>(const float*, const float*, int32_t, float*) noexcept {
    Record("dot");
}
// Does the work as well as recording it, because a test checks the maximum that comes back when no
// index is asked for.
template <> void vkMaxKernel<R>(const float* src, int32_t len, float* max) noexcept {
    Record("max");
    *max = *std::max_element(src, src + len);
}
template <> void vkMinKernel<R>(const float* src, int32_t len, float* min) noexcept {
    Record("min");
    *min = *std::min_element(src, src + len);
}
template <> void vkMinMaxKernel<R>(const float*, int32_t, float*, float*) noexcept {
    Record("minMax");
}
// Works out the maximum of one block without recording a call, so the extremum scans can be tested
// by their results alone. Its answer is the value as read: with denormals taken as zero, it can be
// a +0 that stands nowhere in the block.
template <> void vkMaxBlockKernel<R>(const float* src, int32_t count, float* max) noexcept {
    float best = Read(src[0]);
    for (int32_t i = 1; i < count; ++i)
        best = Read(src[i]) > best ? Read(src[i]) : best;
    *max = best;
}
template <> void vkMinBlockKernel<R>(const float* src, int32_t count, float* min) noexcept {
    float best = Read(src[0]);
    for (int32_t i = 1; i < count; ++i)
        best = Read(src[i]) < best ? Read(src[i]) : best;
    *min = best;
}
// Compares bit patterns, not values, so +0 matches neither -0 nor a denormal. When nothing matches
// it returns count, one past the last element, and a caller must test for that before using the
// result as a position.
template <> int32_t vkFindFirstEqualKernel<R>(const float* src, int32_t count, const float* value) noexcept {
    for (int32_t i = 0; i < count; ++i) {
        if (std::memcmp(&src[i], value, 4) == 0)
            return i;
    }
    return count;
}
template <>
void vkMulComplexKernel<R>(const VkComplex32*, const VkComplex32*, VkComplex32*, int32_t) noexcept {
    Record("mulComplex");
}
template <> void vkMagnitudeKernel<R>(const VkComplex32*, float*, int32_t) noexcept {
    Record("magnitude");
}
template <> void vkPhaseKernel<R>(const VkComplex32*, float*, int32_t) noexcept {
    Record("phase");
}
template <> void vkWindowBartlettKernel<R>(float*, int32_t len) noexcept {
    Record("bartlett " + std::to_string(len));
}
template <> void vkWindowHannKernel<R>(float*, int32_t len) noexcept {
    Record("hann " + std::to_string(len));
}
template <> void vkWindowBlackmanGeneralKernel<R>(float*, int32_t len, float alpha) noexcept {
    // The alpha is compared exactly, so "standard" appears only if the variant passes the very
    // float -0.16f.
    Record("blackman " + std::to_string(len) + (alpha == -0.16f ? " standard" : " other"));
}
template <> VkStatus vkFftCreateKernel<R>(VkFftSpec**, int32_t order, int32_t flag, int32_t) noexcept {
    Record("fftCreate " + std::to_string(order) + " " + std::to_string(flag));
    // An unusual status for a call that was let through: a test that sees it knows the answer came
    // from the kernel and not from the checks in front of it.
    return vkErrMemory;
}
template <> VkStatus vkFftForwardKernel<R>(const float* src, float* dst, const VkFftSpec*, void*) noexcept {
    Record(src == dst ? "forward inPlace" : "forward");
    return vkOk;
}
template <> VkStatus vkFftInverseKernel<R>(const float* src, float* dst, const VkFftSpec*, void*) noexcept {
    Record(src == dst ? "inverse inPlace" : "inverse");
    return vkOk;
}
template <> int32_t vkFftWorkBufferBytes<R>(const VkFftSpec* spec) noexcept {
    // Reads the third 32-bit word of the object, which is words[0] of FakeObject, behind the kind
    // and the owned mark.
    return reinterpret_cast<const int32_t*>(spec)[2];
}
template <>
VkStatus vkIirCreateBiquadState<R>(VkIirState**, const float*, int32_t sections, const float*,
                                   VkObjectKind kind) noexcept {
    Record("createBiquad " + std::to_string(sections) + " " + std::to_string(kind));
    // The error lets the creation test see that the variant hands on the kernel's status. The
    // 64-bit form below returns vkOk instead.
    return vkErrDivByZero;
}
template <>
VkStatus vkIirCreateBiquad64State<R>(VkIirState**, const double*, int32_t sections, const double*,
                                     VkObjectKind kind) noexcept {
    Record("createBiquad64 " + std::to_string(sections) + " " + std::to_string(kind));
    return vkOk;
}
template <> VkStatus vkIirSetTapsBiquad<R>(const float*, VkIirState*) noexcept {
    Record("setTapsBiquad");
    return vkOk;
}
template <> VkStatus vkIirSetTapsBiquadAlt<R>(const float*, VkIirState*) noexcept {
    Record("setTapsBiquadAlt");
    return vkOk;
}
template <> VkStatus vkIirSetTapsAr<R>(const float*, VkIirState*) noexcept {
    Record("setTapsAr");
    // The only one of the tap-setting kernels here that fails, so the routing test must expect a
    // different status for this kind.
    return vkErrDivByZero;
}
template <> VkStatus vkIirSetTapsBiquad64<R>(const double*, VkIirState*) noexcept {
    Record("setTapsBiquad64");
    return vkOk;
}
template <> VkStatus vkIirSetTapsAr64<R>(const double*, VkIirState*) noexcept {
    Record("setTapsAr64");
    return vkOk;
}
template <> VkStatus vkIirFilterBiquad<R>(const float*, float*, int32_t, VkIirState*) noexcept {
    Record("filterBiquad");
    return vkOk;
}
template <> VkStatus vkIirFilterBiquadAlt<R>(const float*, float*, int32_t, VkIirState*) noexcept {
    Record("filterBiquadAlt");
    return vkOk;
}
template <> VkStatus vkIirFilterAr<R>(const float*, float*, int32_t, VkIirState*) noexcept {
    Record("filterAr");
    return vkOk;
}
template <> VkStatus vkIirFilterBiquad64<R>(const float*, float*, int32_t, VkIirState*) noexcept {
    Record("filterBiquad64");
    return vkOk;
}
template <> VkStatus vkIirFilterAr64<R>(const float*, float*, int32_t, VkIirState*) noexcept {
    Record("filterAr64");
    return vkOk;
}

namespace {

/// A state or specification of some kind, with room behind its header.
struct FakeObject {
    // The kind in the header decides the routing, and the words behind it are there for the
    // kernels that read them.
    VkObjectHeader header;
    int32_t words[6];
};

VkIirState* AsState(FakeObject& object) {
    return reinterpret_cast<VkIirState*>(&object);
}
VkFftSpec* AsSpec(FakeObject& object) {
    return reinterpret_cast<VkFftSpec*>(&object);
}

/// Buffers for every operation; a refused call must leave all of them as they were.
struct Buffers {
    // Arrays that can serve as source and destination start with different contents, so a stray
    // copy would show up in the comparison. Their lengths of 8 and 16 leave room for the 5
    // elements that the general tests ask for.
    float f1[16] = {1, 2, 3, 4, 5};
    float f2[16] = {6, 7, 8, 9, 10};
    float f3[16] = {11, 12, 13, 14, 15};
    uint64_t e1[8] = {1, 2, 3};
    uint64_t e2[8] = {4, 5, 6};
    int16_t i16[8] = {1, -2};
    int32_t i1[8] = {3, -4};
    int32_t i2[8] = {5, -6};
    VkComplex32 c1[8] = {{1, 2}};
    VkComplex32 c2[8] = {{3, 4}};
    VkComplex32 c3[8] = {{5, 6}};
    float out1 = 7;
    float out2 = 8;
    int32_t index = 9;
    // A kind that vkIirFilterVariant accepts, so that the filter entry fails only for the pointer
    // or length under test.
    FakeObject state{{IirKindBiquad, 0}, {}};
};

/// One operation under the general rule: its required pointers, each present or null.
struct CheckedCase {
    const char* name;
    // How many flags of the array the call makes use of. The null-pointer test counts through the
    // combinations of this many bits, so a number larger than the lambda uses would expect an
    // error that never comes.
    int pointers;
    // Flag i tells whether required pointer i is passed or replaced by null; the last argument is
    // the length.
    std::function<VkStatus(Buffers&, const std::array<bool, 4>&, int32_t)> call;
    // The smallest length that is accepted. It is 3 for the windows, where 2 must already be
    // refused.
    int32_t shortest = 1;
    bool recordsKernel = true; // the extremum scans of a short array call no kernel
};

// Turns a flag into an argument, so one lambda covers each combination of present and missing
// pointers.
template <class P> P* Pick(bool present, P* pointer) {
    return present ? pointer : nullptr;
}

// Builds the table that the null-pointer and short-length tests share, so an operation added here
// is put through both. The lambda must use each flag below its pointer count exactly for its
// required pointers, and the operation must succeed with length 5 when they are present.
std::vector<CheckedCase> GeneralRuleCases() {
    using B = Buffers;
    using P = std::array<bool, 4>;
    return {
        {"Set", 1, [](B& b, const P& p, int32_t n) { return vkSetVariant<R>(1, Pick(p[0], b.f1), n); }},
        {"Set64", 1, [](B& b, const P& p, int32_t n) { return vkSet64Variant<R>(1, Pick(p[0], b.e1), n); }},
        {"Zero", 1, [](B& b, const P& p, int32_t n) { return vkZeroVariant<R>(Pick(p[0], b.f1), n); }},
        {"Zero64", 1, [](B& b, const P& p, int32_t n) { return vkZero64Variant<R>(Pick(p[0], b.e1), n); }},
        {"Copy", 2,
         [](B& b, const P& p, int32_t n) { return vkCopyVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n); }},
        {"Copy64", 2,
         [](B& b, const P& p, int32_t n) {
             return vkCopy64Variant<R>(Pick(p[0], b.e1), Pick(p[1], b.e2), n);
         }},
        {"Move", 2,
         [](B& b, const P& p, int32_t n) { return vkMoveVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n); }},
        {"Add", 3,
         [](B& b, const P& p, int32_t n) {
             return vkAddVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), Pick(p[2], b.f3), n);
         }},
        {"AddInPlace", 2,
         [](B& b, const P& p, int32_t n) {
             return vkAddInPlaceVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n);
         }},
        {"AddConstant", 2,
         [](B& b, const P& p, int32_t n) {
             return vkAddConstantVariant<R>(Pick(p[0], b.f1), 2, Pick(p[1], b.f2), n);
         }},
        {"AddConstantInPlace", 1,
         [](B& b, const P& p, int32_t n) { return vkAddConstantInPlaceVariant<R>(2, Pick(p[0], b.f1), n); }},
        {"Sub", 3,
         [](B& b, const P& p, int32_t n) {
             return vkSubVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), Pick(p[2], b.f3), n);
         }},
        {"SubInPlace", 2,
         [](B& b, const P& p, int32_t n) {
             return vkSubInPlaceVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n);
         }},
        {"MulConstantInPlace", 1,
         [](B& b, const P& p, int32_t n) { return vkMulConstantInPlaceVariant<R>(2, Pick(p[0], b.f1), n); }},
        {"MulConstant", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMulConstantVariant<R>(Pick(p[0], b.f1), 2, Pick(p[1], b.f2), n);
         }},
        {"AddProduct", 3,
         [](B& b, const P& p, int32_t n) {
             return vkAddProductVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), Pick(p[2], b.f3), n);
         }},
        {"Square", 2,
         [](B& b, const P& p, int32_t n) {
             return vkSquareVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n);
         }},
        {"SquareInPlace", 1,
         [](B& b, const P& p, int32_t n) { return vkSquareInPlaceVariant<R>(Pick(p[0], b.f1), n); }},
        {"MaxEveryInPlace", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMaxEveryInPlaceVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n);
         }},
        {"ThresholdBelowInPlace", 1,
         [](B& b, const P& p, int32_t n) {
             // The length comes before the level here, so n is the second argument and 3 is the
             // threshold.
             return vkThresholdBelowInPlaceVariant<R>(Pick(p[0], b.f1), n, 3);
         }},
        {"ConvertInt16ToFloat", 2,
         [](B& b, const P& p, int32_t n) {
             return vkConvertInt16ToFloatVariant<R>(Pick(p[0], b.i16), Pick(p[1], b.f1), n);
         }},
        {"ConvertInt32ToFloat", 2,
         [](B& b, const P& p, int32_t n) {
             return vkConvertInt32ToFloatVariant<R>(Pick(p[0], b.i1), Pick(p[1], b.f1), n);
         }},
        {"Abs", 2,
         [](B& b, const P& p, int32_t n) { return vkAbsVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n); }},
        {"AbsInPlace", 1,
         [](B& b, const P& p, int32_t n) { return vkAbsInPlaceVariant<R>(Pick(p[0], b.f1), n); }},
        {"Reverse", 2,
         [](B& b, const P& p, int32_t n) {
             return vkReverseVariant<R>(Pick(p[0], b.i1), Pick(p[1], b.i2), n);
         }},
        {"ReverseInPlace", 1,
         [](B& b, const P& p, int32_t n) { return vkReverseInPlaceVariant<R>(Pick(p[0], b.i1), n); }},
        {"DotProduct", 3,
         [](B& b, const P& p, int32_t n) {
             return vkDotProductVariant<R>(Pick(p[0], b.f1), Pick(p[1], b.f2), n, Pick(p[2], &b.out1));
         }},
        {"Max", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMaxVariant<R>(Pick(p[0], b.f1), n, Pick(p[1], &b.out1));
         }},
        {"Min", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMinVariant<R>(Pick(p[0], b.f1), n, Pick(p[1], &b.out1));
         }},
        {"MinMax", 3,
         [](B& b, const P& p, int32_t n) {
             return vkMinMaxVariant<R>(Pick(p[0], b.f1), n, Pick(p[1], &b.out1), Pick(p[2], &b.out2));
         }},
        {"MaxIndex", 2,
         [](B& b, const P& p, int32_t n) {
             // The index pointer is passed in each call and has no flag, because a null there is
             // allowed: it asks for the extremum alone.
             return vkMaxIndexVariant<R>(Pick(p[0], b.f1), n, Pick(p[1], &b.out1), &b.index);
         },
         1, false},
        {"MinIndex", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMinIndexVariant<R>(Pick(p[0], b.f1), n, Pick(p[1], &b.out1), &b.index);
         },
         1, false},
        {"MulComplex", 3,
         [](B& b, const P& p, int32_t n) {
             return vkMulComplexVariant<R>(Pick(p[0], b.c1), Pick(p[1], b.c2), Pick(p[2], b.c3), n);
         }},
        {"Magnitude", 2,
         [](B& b, const P& p, int32_t n) {
             return vkMagnitudeVariant<R>(Pick(p[0], b.c1), Pick(p[1], b.f1), n);
         }},
        {"Phase", 2,
         [](B& b, const P& p, int32_t n) {
             return vkPhaseVariant<R>(Pick(p[0], b.c1), Pick(p[1], b.f1), n);
         }},
        {"WindowBartlett", 1,
         [](B& b, const P& p, int32_t n) { return vkWindowBartlettVariant<R>(Pick(p[0], b.f1), n); }, 3},
        {"WindowBlackman", 1,
         [](B& b, const P& p, int32_t n) { return vkWindowBlackmanVariant<R>(Pick(p[0], b.f1), n); }, 3},
        {"WindowHann", 1,
         [](B& b, const P& p, int32_t n) { return vkWindowHannVariant<R>(Pick(p[0], b.f1), n); }, 3},
        {"IirFilter", 3,
         [](B& b, const P& p, int32_t n) {
             // Flag 0 stands for the state and flags 1 and 2 for the arrays. The order of flags
             // does not matter to the tests, as long as each required pointer has one.
             return vkIirFilterVariant<R>(Pick(p[1], b.f1), Pick(p[2], b.f2), n,
                                          Pick(p[0], AsState(b.state)));
         }},
    };
}

bool SameBytes(const Buffers& a, const Buffers& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class VariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log and the denormal switch are globals, so what one test leaves in them would
        // otherwise be seen by the next.
        gCalls.clear();
        gDenormalsAreZero = false;
    }
};

TEST_F(VariantsTest, NullPointersGiveMinus8BeforeTheLengthAndTouchNothing) {
    for (const CheckedCase& entry : GeneralRuleCases()) {
        // Counts through the combinations with at least one null and stops before the one where
        // all are present. For three pointers the masks are 0 to 6; mask 5 passes the first and
        // third and makes the second null.
        for (int mask = 0; mask < (1 << entry.pointers) - 1; ++mask) {
            const std::array<bool, 4> present{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, false};
            // Length 0 is an error as well, so getting the null-pointer status for it shows that
            // the pointers are checked first.
            for (const int32_t len : {0, 5}) {
                // Fresh buffers for each call, so that a change can be traced to this combination.
                Buffers buffers;
                const Buffers before = buffers;
                EXPECT_EQ(entry.call(buffers, present, len), vkErrNullPointer)
                    << entry.name << " mask " << mask;
                EXPECT_TRUE(SameBytes(buffers, before)) << entry.name;
                EXPECT_EQ(gCalls, "") << entry.name;
            }
        }
    }
}

TEST_F(VariantsTest, ShortLengthsGiveMinus6AndTouchNothing) {
    constexpr std::array<bool, 4> all{true, true, true, true};
    for (const CheckedCase& entry : GeneralRuleCases()) {
        gCalls.clear();
        // For most entries the first length is 0, for the windows it is 2. The most negative value
        // covers a length that would turn into a huge count if it were converted to bytes before
        // the check.
        for (const int32_t len : {entry.shortest - 1, -1, std::numeric_limits<int32_t>::min()}) {
            Buffers buffers;
            const Buffers before = buffers;
            EXPECT_EQ(entry.call(buffers, all, len), vkErrSize) << entry.name << " len " << len;
            EXPECT_TRUE(SameBytes(buffers, before)) << entry.name;
            EXPECT_EQ(gCalls, "") << entry.name;
        }
        // The counterpart to the refusals: the same arguments with a valid length must succeed.
        // This also shows that the errors above came from the length and not from a badly set up
        // entry.
        Buffers buffers;
        EXPECT_EQ(entry.call(buffers, all, 5), vkOk) << entry.name;
        // Both sides are compared as true or false, so an extremum scan that did call a recording
        // kernel for 5 elements would fail too.
        EXPECT_EQ(gCalls != "", entry.recordsKernel) << entry.name;
    }
}

TEST_F(VariantsTest, ByteKernelsGetTheLengthInBytesOfTheElementType) {
    float f[4] = {};
    uint64_t e[4] = {};
    // Three floats make 12 bytes and three 64-bit elements make 24. A variant that passed the
    // element count on would log 3.
    EXPECT_EQ(vkZeroVariant<R>(f, 3), vkOk);
    EXPECT_EQ(vkZero64Variant<R>(e, 3), vkOk);
    EXPECT_EQ(vkCopyVariant<R>(f, f + 1, 3), vkOk);
    EXPECT_EQ(vkCopy64Variant<R>(e, e + 1, 3), vkOk);
    EXPECT_EQ(vkMoveVariant<R>(f, f + 1, 3), vkOk);
    EXPECT_EQ(gCalls, "zero 12 zero 24 copy 12 copy 24 move 12");
    // With a 32-bit size_t the product could not be represented, so the check is made only where
    // the count is 64 bits wide.
    if constexpr (sizeof(size_t) == 8) {
        // Beyond 2^31 bytes the count needs more than 32 bits; the kernel only records it here.
        gCalls.clear();
        // 2147483647 elements of 8 bytes are 17179869176 bytes. The array has four elements, which
        // works only because the recording kernel writes nothing for a count this large.
        EXPECT_EQ(vkZero64Variant<R>(e, std::numeric_limits<int32_t>::max()), vkOk);
        EXPECT_EQ(gCalls, "zero 17179869176");
    }
}

TEST_F(VariantsTest, SetPassesTheValueBitForBit) {
    float dst[2];
    const float negativeZero = -0.0f;
    // -0 has just the sign bit set, which is 2147483648 as an integer. Passing it on by a
    // comparison with zero would lose the sign and log 0.
    vkSetVariant<R>(negativeZero, dst, 2);
    EXPECT_EQ(gCalls, "set 2147483648 2");
}

// Adding zero and multiplying by one or zero must not reach the arithmetic kernels. Each case
// gives the expected log and the bytes that must stand in the destination afterwards.
TEST_F(VariantsTest, ZeroValuesAndUnitFactorsTakeTheirShortCuts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<VkStatus(const float*, float*)> call;
        const char* calls;
        std::array<float, 3> result; // for src {-0, NaN, 5} and dst {inf, NaN, -0}
    };
    // The values are chosen so that a short cut differs from the arithmetic it replaces: -0 + 0 is
    // +0 in a real addition, while the copy keeps -0.
    const std::array<float, 3> source{-0.0f, nan, 5};
    // Infinity and NaN times zero would be NaN, yet the expected result for factor 0 is three
    // zeros. Where a case expects this array back, either nothing ran or the kernel only recorded
    // the call.
    const std::array<float, 3> target{inf, nan, -0.0f};
    // A constant of -0 takes the same path as +0, since the two compare equal. NaN compares equal
    // to nothing, so adding it goes to the kernel.
    const std::vector<Case> cases{
        {"AddConstant 0", [](const float* s, float* d) { return vkAddConstantVariant<R>(s, 0.0f, d, 3); },
         "copy 12", source},
        {"AddConstant -0", [](const float* s, float* d) { return vkAddConstantVariant<R>(s, -0.0f, d, 3); },
         "copy 12", source},
        {"AddConstant NaN", [nan](const float* s, float* d) { return vkAddConstantVariant<R>(s, nan, d, 3); },
         "addConstant", target},
        {"AddConstantInPlace 0",
         [](const float*, float* d) { return vkAddConstantInPlaceVariant<R>(0.0f, d, 3); }, "", target},
        {"AddConstantInPlace -0",
         [](const float*, float* d) { return vkAddConstantInPlaceVariant<R>(-0.0f, d, 3); }, "", target},
        {"MulConstantInPlace 1",
         [](const float*, float* d) { return vkMulConstantInPlaceVariant<R>(1.0f, d, 3); }, "", target},
        {"MulConstantInPlace 0",
         [](const float*, float* d) { return vkMulConstantInPlaceVariant<R>(0.0f, d, 3); },
         "zero 12",
         {0, 0, 0}},
        {"MulConstantInPlace -0",
         [](const float*, float* d) { return vkMulConstantInPlaceVariant<R>(-0.0f, d, 3); },
         "zero 12",
         {0, 0, 0}},
        {"MulConstantInPlace 2",
         [](const float*, float* d) { return vkMulConstantInPlaceVariant<R>(2.0f, d, 3); },
         "mulConstantInPlace", target},
        {"MulConstant 1", [](const float* s, float* d) { return vkMulConstantVariant<R>(s, 1.0f, d, 3); },
         "copy 12", source},
        {"MulConstant 0",
         [](const float* s, float* d) { return vkMulConstantVariant<R>(s, 0.0f, d, 3); },
         "zero 12",
         {0, 0, 0}},
    };
    for (const Case& entry : cases) {
        gCalls.clear();
        // Starts again from the target each time, because the zeroing and copying cases overwrite
        // it.
        std::array<float, 3> dst = target;
        EXPECT_EQ(entry.call(source.data(), dst.data()), vkOk) << entry.name;
        EXPECT_EQ(gCalls, entry.calls) << entry.name;
        // Compares bytes because NaN is not equal to itself and -0 is equal to +0, so a comparison
        // by value would fail on the first and miss the second.
        EXPECT_EQ(std::memcmp(dst.data(), entry.result.data(), sizeof dst), 0) << entry.name;
    }
}

TEST_F(VariantsTest, ThresholdTakesModes0And4AndRefusesOthersAfterPointerAndLength) {
    float data[4] = {1, 2, 3, 4};
    EXPECT_EQ(vkThresholdInPlaceVariant<R>(data, 4, 2, vkThresholdLess), vkOk);
    EXPECT_EQ(vkThresholdInPlaceVariant<R>(data, 4, 2, vkThresholdGreater), vkOk);
    EXPECT_EQ(vkThresholdBelowInPlaceVariant<R>(data, 4, 2), vkOk);
    // The accepted modes reach the kernel as a flag: 0 for the lower threshold and 1 for the upper
    // one. The form without a mode behaves as the lower one.
    EXPECT_EQ(gCalls, "threshold 0 threshold 1 threshold 0");
    gCalls.clear();
    // With a bad mode in each call, the two other errors show the order of the checks: pointer,
    // then length, then mode.
    for (const int32_t mode : {-1, 1, 2, 3, 5, 8}) {
        EXPECT_EQ(vkThresholdInPlaceVariant<R>(data, 4, 2, mode), vkErrBadArgument) << mode;
        EXPECT_EQ(vkThresholdInPlaceVariant<R>(nullptr, 4, 2, mode), vkErrNullPointer) << mode;
        EXPECT_EQ(vkThresholdInPlaceVariant<R>(data, 0, 2, mode), vkErrSize) << mode;
    }
    EXPECT_EQ(gCalls, "");
}

TEST_F(VariantsTest, InPlaceFormsPassOneArrayAsSourceAndDestination) {
    float data[4] = {};
    vkSquareInPlaceVariant<R>(data, 4);
    // Source and destination overlap here but start at different addresses, so this counts as the
    // two-array form.
    vkSquareVariant<R>(data, data + 1, 3);
    vkAbsInPlaceVariant<R>(data, 4);
    vkAbsVariant<R>(data, data + 1, 3);
    EXPECT_EQ(gCalls, "square inPlace square abs inPlace abs");
}

TEST_F(VariantsTest, WindowsOfLength3ClearTheEndsAndLongerOnesRunTheKernel) {
    float data[5] = {7, 8, 9, 10, 11};
    // The three instantiations have the same signature, so one pointer type holds them and the
    // same checks run on each.
    for (auto* window : {&vkWindowBartlettVariant<R>, &vkWindowBlackmanVariant<R>, &vkWindowHannVariant<R>}) {
        // At length 3 the window keeps the middle sample and clears both ends: {7, 8, 9} becomes
        // {0, 8, 0}. This happens without a kernel, so the log below has entries for length 4
        // only.
        float three[3] = {7, 8, 9};
        EXPECT_EQ(window(three, 3), vkOk);
        EXPECT_EQ(three[0], 0.0f);
        EXPECT_EQ(three[1], 8.0f);
        EXPECT_EQ(three[2], 0.0f);
        float two[2] = {7, 8};
        EXPECT_EQ(window(two, 2), vkErrSize);
        // The refused call must not have cleared the first sample.
        EXPECT_EQ(two[0], 7.0f);
        EXPECT_EQ(window(data, 4), vkOk);
    }
    EXPECT_EQ(gCalls, "bartlett 4 blackman 4 standard hann 4");
}

TEST_F(VariantsTest, MaxIndexWithoutIndexPointerIsTheMaximumOfTheSameIndex) {
    float data[4] = {1, 5, 5, 2};
    float max = 0;
    int32_t index = -7;
    // With no place for an index the variant goes to the plain maximum kernel, which the log
    // confirms.
    EXPECT_EQ(vkMaxIndexVariant<R>(data, 4, &max, nullptr), vkOk);
    EXPECT_EQ(gCalls, "max");
    EXPECT_EQ(max, 5.0f);
    EXPECT_EQ(vkMaxIndexVariant<R>(data, 4, &max, &index), vkOk);
    // The value 5 stands at positions 1 and 2, and the first of them is reported.
    EXPECT_EQ(index, 1);
    gCalls.clear();
    // The variable named max receives the minimum here, which is 1.
    EXPECT_EQ(vkMinIndexVariant<R>(data, 4, &max, nullptr), vkOk);
    EXPECT_EQ(gCalls, "min");
    EXPECT_EQ(max, 1.0f);
    EXPECT_EQ(vkMaxIndexVariant<R>(nullptr, 4, &max, &index), vkErrNullPointer);
    EXPECT_EQ(vkMaxIndexVariant<R>(data, 4, nullptr, &index), vkErrNullPointer);
}

/// The scan that the block path must reproduce: strictly beyond replaces.
std::pair<float, int32_t> PlainExtremum(const float* src, int32_t len, bool greater) {
    // The array may be only byte-aligned: read each element by copying it.
    const auto element = [src](int32_t i) {
        float x;
        std::memcpy(&x, reinterpret_cast<const unsigned char*>(src) + 4 * i, 4);
        return x;
    };
    // Element 0 is the first candidate, so the caller must pass a length of at least 1.
    float best = element(0);
    int32_t at = 0;
    for (int32_t i = 1; i < len; ++i) {
        // An equal value does not replace the candidate, so the first occurrence wins. For {1, 5,
        // 5, 2} the maximum is taken at 1 and the second 5 leaves it there.
        if (greater ? element(i) > best : element(i) < best) {
            best = element(i);
            at = i;
        }
    }
    return {best, at};
}

TEST_F(VariantsTest, ExtremumIndexFindsTheFirstOccurrenceOnEveryPath) {
    // With equal values throughout, a later block that replaced the best value on a tie would
    // report an index other than 0.
    std::vector<float> equal(4097, 3.0f);
    std::vector<float> twice(3000, 0.0f);
    // The maximum occurs twice, far from the start, so the search must report the earlier
    // position, 2500.
    twice[2500] = twice[2900] = 9.0f;
    float max = 0;
    int32_t index = -1;
    vkMaxIndexVariant<R>(equal.data(), 4097, &max, &index);
    EXPECT_EQ(index, 0);
    vkMaxIndexVariant<R>(twice.data(), 3000, &max, &index);
    EXPECT_EQ(max, 9.0f);
    EXPECT_EQ(index, 2500);

    // Random data with repeated values, at every start alignment, across the short, head, block and
    // tail paths; the vector path starts aligned, at 4 bytes off, and at 1 byte off (all scalar).
    std::mt19937 random(7);
    // There are only 81 different values, so the longer arrays are bound to hold repeats and the
    // rule for ties gets tested.
    std::uniform_int_distribution<int> value(-40, 40);
    // Aligned to 16, so that the offset added below alone decides the alignment of the data. The
    // 64 spare bytes leave room for the largest offset, 12.
    alignas(16) static unsigned char storage[4 * 5000 + 64];
    for (const int32_t len : {1, 2, 33, 34, 35, 41, 2048 + 37, 4096 + 3, 5000}) {
        for (const int offset : {0, 1, 4, 8, 12}) {
            auto* src = reinterpret_cast<float*>(storage + offset);
            for (int32_t i = 0; i < len; ++i) {
                const float x = static_cast<float>(value(random));
                // Written as bytes because at offset 1 the address is not a valid place for a
                // float.
                std::memcpy(storage + offset + 4 * i, &x, 4);
            }
            for (const bool greater : {true, false}) {
                float best = 0;
                // A negative start value shows that the index was written, even when the right
                // answer is 0.
                int32_t at = -1;
                if (greater)
                    vkMaxIndexVariant<R>(src, len, &best, &at);
                else
                    vkMinIndexVariant<R>(src, len, &best, &at);
                // The plain scan gives the reference, so the expected position follows the random
                // data and both directions are judged by the same rule.
                const auto [expected, expectedAt] = PlainExtremum(src, len, greater);
                EXPECT_EQ(best, expected) << len << " " << offset;
                EXPECT_EQ(at, expectedAt) << len << " " << offset << (greater ? " max" : " min");
            }
        }
    }
}

TEST_F(VariantsTest, ExtremumIndexFallsBackToValuesWhenTheBlockExtremumDoesNotOccur) {
    // With denormals read as zero the block kernels report +0 for a block of denormals, a pattern that
    // is not in the block: the search must stop at the block's end and the values decide.
    gDenormalsAreZero = true;
    const float tiny = std::numeric_limits<float>::denorm_min();
    alignas(16) float data[64];
    // Filled with negative denormals, which the block kernel reads as +0. The first element is
    // lower still, so it cannot be the answer by standing first.
    std::fill(data, data + 64, -tiny);
    data[0] = -1.0f;
    // The real maximum is itself a denormal. A scan that trusted the reported +0 would miss it,
    // since no element has that pattern, and only comparing the stored values leads to index 40.
    data[40] = 2 * tiny;
    float max = 0;
    int32_t index = -1;
    EXPECT_EQ(vkMaxIndexVariant<R>(data, 64, &max, &index), vkOk);
    EXPECT_EQ(index, 40);
    EXPECT_EQ(max, 2 * tiny);

    // The same situation for the minimum: the kernel reports +0, while the smallest stored value
    // is the negative denormal at 50.
    std::fill(data, data + 64, tiny);
    data[0] = 1.0f;
    data[50] = -tiny;
    EXPECT_EQ(vkMinIndexVariant<R>(data, 64, &max, &index), vkOk);
    EXPECT_EQ(index, 50);
    EXPECT_EQ(max, -tiny);
}

TEST_F(VariantsTest, FftCreateChecksPointerOrderFlagThenTheOrderLimit) {
    VkFftSpec* spec = nullptr;
    struct Case {
        bool pointer;
        int32_t order;
        int32_t flag;
        VkStatus status;
    };
    // The entries with two errors fix the order of the checks. Order -1 with a null pointer
    // reports the pointer. Order 28 with flag 3 passes the first range check and reports the flag;
    // the same order with the valid flag 1 is then refused by the later limit.
    for (const Case& c : std::vector<Case>{{false, -1, 3, vkErrNullPointer},
                                           {true, -1, 1, vkErrFftOrder},
                                           {true, 31, 1, vkErrFftOrder},
                                           {true, 28, 3, vkErrFftFlag},
                                           {true, 30, 0, vkErrFftFlag},
                                           {true, 5, 16, vkErrFftFlag},
                                           {true, 28, 1, vkErrFftOrder},
                                           {true, 30, 8, vkErrFftOrder}}) {
        EXPECT_EQ(vkFftCreateVariant<R>(c.pointer ? &spec : nullptr, c.order, c.flag, 0), c.status)
            << c.order << " " << c.flag;
    }
    EXPECT_EQ(gCalls, "");
    // 27 is the highest order that gets through. The vkErrMemory expected here is what the
    // recording kernel returns, so it proves that the checks let the call pass.
    for (const int32_t flag : {1, 2, 4, 8})
        EXPECT_EQ(vkFftCreateVariant<R>(&spec, 27, flag, 0), vkErrMemory);
    EXPECT_EQ(vkFftCreateVariant<R>(&spec, 0, 1, 0), vkErrMemory);
    EXPECT_EQ(gCalls, "fftCreate 27 1 fftCreate 27 2 fftCreate 27 4 fftCreate 27 8 fftCreate 0 1");
    EXPECT_EQ(spec, nullptr);
}

TEST_F(VariantsTest, FftChecksTheSpecificationBeforeTheData) {
    // The 100 lands in words[0], where the work buffer function reads its byte count.
    FakeObject fft{{vkKindFftSpec, 0}, {100}};
    FakeObject iir{{IirKindBiquad, 0}, {}};
    float data[4] = {};
    EXPECT_EQ(vkFftForwardVariant<R>(nullptr, nullptr, nullptr), vkErrNullPointer);
    // The data pointer is null as well, so the mismatch status shows that the kind is checked
    // before the data.
    EXPECT_EQ(vkFftForwardVariant<R>(nullptr, AsSpec(iir), nullptr), vkErrContextMismatch);
    EXPECT_EQ(vkFftInverseVariant<R>(nullptr, AsSpec(iir), nullptr), vkErrContextMismatch);
    EXPECT_EQ(vkFftForwardVariant<R>(nullptr, AsSpec(fft), nullptr), vkErrNullPointer);
    EXPECT_EQ(gCalls, "");
    // One array serves as input and output, and a null work buffer is accepted.
    EXPECT_EQ(vkFftForwardVariant<R>(data, AsSpec(fft), nullptr), vkOk);
    EXPECT_EQ(vkFftInverseVariant<R>(data, AsSpec(fft), nullptr), vkOk);
    EXPECT_EQ(gCalls, "forward inPlace inverse inPlace");

    int32_t size = -1;
    EXPECT_EQ(vkFftGetBufferSizeVariant<R>(AsSpec(fft), nullptr), vkErrNullPointer);
    EXPECT_EQ(vkFftGetBufferSizeVariant<R>(nullptr, &size), vkErrNullPointer);
    EXPECT_EQ(vkFftGetBufferSizeVariant<R>(AsSpec(iir), &size), vkErrContextMismatch);
    // The refused calls must not have touched the size.
    EXPECT_EQ(size, -1);
    EXPECT_EQ(vkFftGetBufferSizeVariant<R>(AsSpec(fft), &size), vkOk);
    // The reported size is 32 more than the 100 bytes the specification needs.
    EXPECT_EQ(size, 132);
    // A specification that needs no work buffer must report 0, without the additional 32.
    fft.words[0] = 0;
    EXPECT_EQ(vkFftGetBufferSizeVariant<R>(AsSpec(fft), &size), vkOk);
    EXPECT_EQ(size, 0);
}

TEST_F(VariantsTest, IirCreationChecksPointersThenTheSectionCount) {
    VkIirState* state = nullptr;
    const float taps[6] = {1, 0, 0, 1, 0, 0};
    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    // The section count is 0 too, so the null-pointer status shows that pointers are checked
    // first.
    EXPECT_EQ(vkIirCreateBiquadVariant<R>(nullptr, taps, 0, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateBiquadVariant<R>(&state, nullptr, 1, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateBiquadVariant<R>(&state, taps, 0, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateBiquad64Variant<R>(&state, taps64, -3, nullptr), vkErrIirOrder);
    EXPECT_EQ(gCalls, "");
    // The division error comes from the recording kernel and must be passed on unchanged.
    EXPECT_EQ(vkIirCreateBiquadVariant<R>(&state, taps, 2, nullptr), vkErrDivByZero);
    EXPECT_EQ(vkIirCreateBiquad64Variant<R>(&state, taps64, 1, nullptr), vkOk);
    // The log ends in the object kind, which shows that each form asks for a state of its own
    // precision.
    EXPECT_EQ(gCalls, "createBiquad 2 " + std::to_string(IirKindBiquad) + " createBiquad64 1 " +
                          std::to_string(IirKindBiquad64));
}

TEST_F(VariantsTest, IirOperationsRouteByKindAndRefuseTheOtherFamily) {
    const float taps[6] = {};
    const double taps64[6] = {};
    float data[4] = {};
    struct Case {
        // A null name in the columns below means that the operation must refuse this kind. Each of
        // the first five kinds belongs to one precision, and the last two are refused by all four
        // operations.
        VkObjectKind kind;
        const char* setTaps;
        const char* setTaps64;
        const char* filter;
        const char* filter64;
    };
    for (const Case& c : std::vector<Case>{
             {IirKindBiquad, "setTapsBiquad", nullptr, "filterBiquad", nullptr},
             {IirKindBiquadDf1, "setTapsBiquadAlt", nullptr, "filterBiquadAlt", nullptr},
             {IirKindDirect, "setTapsAr", nullptr, "filterAr", nullptr},
             {IirKindBiquad64, nullptr, "setTapsBiquad64", nullptr, "filterBiquad64"},
             {IirKindDirect64, nullptr, "setTapsAr64", nullptr, "filterAr64"},
             {IirKindOther64A, nullptr, nullptr, nullptr, nullptr},
             {vkKindFftSpec, nullptr, nullptr, nullptr, nullptr},
         }) {
        FakeObject object{{c.kind, 1}, {}};
        VkIirState* state = AsState(object);
        // Checks one call by its status and its log, then clears the log so that the next call is
        // judged alone. The third argument is the status expected when the kernel is reached,
        // because not each kernel returns vkOk.
        const auto expect = [&](VkStatus status, const char* call, VkStatus success) {
            EXPECT_EQ(status, call != nullptr ? success : vkErrContextMismatch) << c.kind;
            EXPECT_EQ(gCalls, call != nullptr ? call : "") << c.kind;
            gCalls.clear();
        };
        // The kernel for the direct kind returns vkErrDivByZero, and the variant has to hand it
        // on.
        expect(vkIirSetTapsVariant<R>(taps, state), c.setTaps,
               c.kind == IirKindDirect ? vkErrDivByZero : vkOk);
        expect(vkIirSetTaps64Variant<R>(taps64, state), c.setTaps64, vkOk);
        expect(vkIirFilterVariant<R>(data, data, 4, state), c.filter, vkOk);
        expect(vkIirFilter64Variant<R>(data, data, 4, state), c.filter64, vkOk);
        // The length is checked before the kind.
        EXPECT_EQ(vkIirFilterVariant<R>(data, data, 0, state), vkErrSize);
        EXPECT_EQ(vkIirFilter64Variant<R>(data, data, 0, state), vkErrSize);
        // Null pointers are reported for each kind in the table, including those the operation
        // would refuse, so this check comes before the one on the kind.
        EXPECT_EQ(vkIirSetTapsVariant<R>(nullptr, state), vkErrNullPointer);
        EXPECT_EQ(vkIirSetTaps64Variant<R>(taps64, nullptr), vkErrNullPointer);
    }
}

} // namespace
