// The workers' choice of method by order and index, over recording kernel families of traits rows of the
// test's own (the plans of indices 1 and 5): which family runs, with which sizes and buffers, where the
// scaling falls, and that the fold and unfold of point 0 surround the split passes.

#include "vectorkit/fft/vkFft.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Replaces the stages of the FFT with stubs that log their calls, and checks the workers'
// decisions as one string. Two row types carry an index to vkFftForwardKernel and
// vkFftInverseKernel; the stages specialised for them compute no transform but append their sizes,
// buffers or scale to gCalls, and those handed a work pointer keep it in gWork. ExpectCalls builds
// a bare specification, runs one worker in each direction and compares the log with the expected
// text. The log is global, so it has to be emptied before each worker call.
template <int32_t I> struct Recording {
    static constexpr int32_t kIndex = I;
    using Scalar = VkF32x1<Recording>;
};
using RecordingSse2 = Recording<vkIndexSse2>;
using RecordingAvx = Recording<vkIndexAvx>;

// Holds the stages of one worker call in the order they ran. A stage that is missing, repeated or
// out of place changes the string, so a single comparison covers both the choice of stages and
// their sequence.
std::string gCalls;
// The last work pointer a stage received. It is not reset between cases, and the small kernels and
// split passes leave it alone, so it is meaningful only after a call that ran a stage with a work
// buffer.
const void* gWork = nullptr;

void Record(const std::string& call) {
    // The blank goes in front of an entry and only when something is already logged, so expected
    // strings start and end without one.
    gCalls += gCalls.empty() ? call : " " + call;
}

// Compares start addresses only: two ranges that overlap without starting together would be logged
// as a copy.
std::string Where(const float* src, const float* dst) {
    return src == dst ? "in place" : "copy";
}

// Group is the position of the kernel's group in the table: 0 for real and 2 for complex, both
// unscaled. The empty name keeps place 1, which belongs to a scaled group, so Plain<2, 4> logs
// "complex4".
template <int Group, int Order> void Plain(const float* src, float* dst) noexcept {
    static const char* const kGroups[] = {"real", "", "complex"};
    Record(std::string(kGroups[Group]) + std::to_string(Order) + " " + Where(src, dst));
}

// The scaled counterpart at table positions 1 and 3. The factor is logged through std::to_string,
// which prints six decimals, so 0.5 appears as "0.500000" in the expected strings.
template <int Group, int Order> void Scaled(const float* src, float* dst, float scale) noexcept {
    static const char* const kGroups[] = {"", "real", "", "complex"};
    Record(std::string(kGroups[Group]) + std::to_string(Order) + " scaled " + std::to_string(scale) + " " +
           Where(src, dst));
}

// Expands the sequence once per group, so entry O of each array is the kernel instantiated for
// order O. The four braces must stay in the order real, real scaled, complex, complex scaled,
// since Group is the position a stub names itself by.
template <int... O> constexpr VkFftKernelTable TableOf(std::integer_sequence<int, O...>) {
    return {{&Plain<0, O>...}, {&Scaled<1, O>...}, {&Plain<2, O>...}, {&Scaled<3, O>...}};
}

// Six entries cover orders 0 to 5. A real transform of order 6 reaches the last complex one, as it
// works on 2^5 complex points. Both directions return this same table, so a small kernel logs the
// same name forward and inverse.
constexpr VkFftKernelTable kRecordingTable = TableOf(std::make_integer_sequence<int, 6>());

/// What the split passes see of point 0, which the worker folds or unfolds before them.
std::string PointZero(const float* data) {
    // The casts drop any fraction, which is harmless for the small whole numbers used here. Point
    // 0 holding 5 and 3 is logged as (8,2) once folded, being 5 + 3 and 5 - 3.
    return "(" + std::to_string(static_cast<int>(data[0])) + "," + std::to_string(static_cast<int>(data[1])) +
           ")";
}

} // namespace

// Specialises each stage for one row type. It has to be expanded outside the unnamed namespace,
// because the templates belong to the global one, and ahead of the first use that would
// instantiate them. The forward complete transform is the one stage that changes data: it leaves 3
// and 1 in point 0, so a fold after it gives (4,2), whereas a fold of the caller's untouched 5 and
// 3 gives (8,2). That difference shows that the fold comes after the complex stage and reads its
// output.
#define VK_FFT_RECORDING_FAMILIES(R)                                                                         \
    template <> const VkFftKernelTable& vkFftForwardKernels<R>() noexcept {                                  \
        return kRecordingTable;                                                                              \
    }                                                                                                        \
    template <> const VkFftKernelTable& vkFftInverseKernels<R>() noexcept {                                  \
        return kRecordingTable;                                                                              \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftForwardComplex<R>(const float* src, float* dst, int32_t n, const float*, const int32_t*,       \
                                void* work) noexcept {                                                       \
        gWork = work;                                                                                        \
        dst[0] = 3.0f;                                                                                       \
        dst[1] = 1.0f;                                                                                       \
        Record("complete " + std::to_string(n) + " " + Where(src, dst));                                     \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftInverseComplex<R>(const float* src, float* dst, int32_t n, const float*, const int32_t*,       \
                                void* work) noexcept {                                                       \
        gWork = work;                                                                                        \
        Record("inverse complete " + std::to_string(n) + " " + Where(src, dst));                             \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftForwardRadix4Passes<R>(float*, int32_t n, const float*, void* work,                            \
                                     int32_t interleave) noexcept {                                          \
        gWork = work;                                                                                        \
        Record("passes " + std::to_string(n) + " interleave " + std::to_string(interleave));                 \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftInverseRadix4Passes<R>(float*, int32_t n, const float*, void* work,                            \
                                     int32_t interleave) noexcept {                                          \
        gWork = work;                                                                                        \
        Record("inverse passes " + std::to_string(n) + " interleave " + std::to_string(interleave));         \
    }                                                                                                        \
    template <> void vkFftBitReverseInPlace<R>(float*, int32_t n, const int32_t*) noexcept {                 \
        Record("reverse " + std::to_string(n) + " in place");                                                \
    }                                                                                                        \
    template <> void vkFftBitReverseCopy<R>(const float*, float*, int32_t n, const int32_t*) noexcept {      \
        Record("reverse " + std::to_string(n) + " copy");                                                    \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftForwardLarge<R>(const VkFftSpec*, const float* src, float* dst, int32_t m,                     \
                              void* work) noexcept {                                                         \
        gWork = work;                                                                                        \
        Record("large " + std::to_string(m) + " " + Where(src, dst));                                        \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftInverseLarge<R>(const VkFftSpec*, const float* src, float* dst, int32_t m,                     \
                              void* work) noexcept {                                                         \
        gWork = work;                                                                                        \
        Record("inverse large " + std::to_string(m) + " " + Where(src, dst));                                \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftForwardSplitPass<R>(float* data, int32_t n, int32_t direction, const float*) noexcept {        \
        Record("split " + std::to_string(n) + " " + std::to_string(direction) + " " + PointZero(data));      \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftInverseSplitPass<R>(const float* src, float* dst, int32_t n, int32_t direction,                \
                                  const float*) noexcept {                                                   \
        Record("inverse split " + std::to_string(n) + " " + std::to_string(direction) + " " +                \
               PointZero(dst) + " " + Where(src, dst));                                                      \
    }                                                                                                        \
    template <> void vkMulConstantInPlaceKernel<R>(float value, float*, int32_t len) noexcept {              \
        Record("scale " + std::to_string(len) + " by " + std::to_string(value));                             \
    }                                                                                                        \
    template <> void vkZeroBytesKernel<R>(void*, size_t) noexcept {                                          \
        Record("zero");                                                                                      \
    }

// Each row needs its own expansion, since a specialisation holds for one type only. The logged
// text is the same for both rows; what differs between them is the order at which the worker
// changes method.
VK_FFT_RECORDING_FAMILIES(RecordingSse2)
VK_FFT_RECORDING_FAMILIES(RecordingAvx)

namespace {

// One expected case. The two strings come from the same specification, so a scaling flag for one
// direction also checks that the other direction stays unscaled.
struct Call {
    int32_t order;
    int32_t flag; ///< 8 none, 1 forward scaled, 2 inverse scaled
    std::string forward;
    std::string inverse;
};

// Fills in only the plain fields and leaves the rest zeroed by the braces, table pointers
// included. That is enough because the recording stages ignore the tables they are passed; a real
// kernel could not run on this specification.
VkFftSpec FakeSpec(int32_t order, int32_t flag) {
    VkFftSpec spec{};
    spec.header.kind = vkKindFftSpec;
    spec.order = order;
    spec.scaleForward = flag == 1 ? 1 : 0;
    spec.scaleInverse = flag == 2 ? 1 : 0;
    // One half is exact in a float, so its logged form has no rounding digits. Without a scaling
    // flag the factor is 0, which would show up in the log if a scaled kernel were picked by
    // mistake.
    spec.scale = flag == 8 ? 0.0f : 0.5f;
    // Orders 0 to 6 are served by the small kernels, with a split pass from order 5 on, and ask
    // for no work buffer. From order 7 on a nonzero size stands for the buffer that the complex
    // stage is handed.
    spec.workBufferSize = order >= 7 ? 64 : 0;
    return spec;
}

// Runs both directions of one case in place. A failed ASSERT leaves only this helper, so the loop
// in the calling test still goes on to the next case.
template <class R> void ExpectCalls(const Call& c) {
    // All cases fail on the same source lines of this helper, so the trace is what tells which
    // index, order and flag was running.
    SCOPED_TRACE(testing::Message() << "index " << R::kIndex << " order " << c.order << " flag " << c.flag);
    const VkFftSpec spec = FakeSpec(c.order, c.flag);
    // The array starts on a 32-byte boundary and the worker is given buffer + 4, so rounding up
    // must land on buffer + 32. The 64 bytes of work then end at byte 96, inside the 128.
    alignas(32) unsigned char buffer[128];
    // Two floats suffice even for order 27, because the stubs touch nothing beyond point 0 and the
    // sizes are merely logged.
    float data[2] = {5.0f, 3.0f};
    gCalls.clear();
    ASSERT_EQ(vkFftForwardKernel<R>(data, data, &spec, buffer + 4), vkOk);
    EXPECT_EQ(gCalls, c.forward);
    // Cases without a work buffer are left out, as gWork would still hold the pointer of an
    // earlier case or null.
    if (spec.workBufferSize > 0) {
        EXPECT_EQ(gWork, buffer + 32) << "the caller's buffer, aligned up";
    }
    // The forward call has folded point 0 and may have replaced it, so the input is restored; the
    // inverse strings rely on 5 and 3 unfolding to (8,2).
    data[0] = 5.0f;
    data[1] = 3.0f;
    gCalls.clear();
    ASSERT_EQ(vkFftInverseKernel<R>(data, data, &spec, buffer + 4), vkOk);
    EXPECT_EQ(gCalls, c.inverse);
}

// The cases sit on both sides of each change of method, so moving a threshold in a plan means
// changing these rows. Stage sizes count complex points, 2^(order - 1), while the scale length
// counts floats: order 7 gives "complete 64" and "scale 128". The large stage is given the complex
// order instead, 18 for order 19, and no separate scale call follows it even with the flag set.
TEST(FftWorkers, VectorIndicesPickTheMethodOfEachOrderAndScaleOnlyAfterTheCompleteAndTwoStepMethods) {
    // At this index the complete method lasts through order 17, order 18 takes the separate
    // reversal and passes, and order 19 is the first large one. In the forward direction the scale
    // call falls between the complex stage and the split pass; in the inverse it comes last.
    const Call avx[] = {
        {0, 8, "real0 in place", "real0 in place"},
        {4, 1, "real4 scaled 0.500000 in place", "real4 in place"},
        {4, 2, "real4 in place", "real4 scaled 0.500000 in place"},
        {5, 8, "complex4 in place split 16 1 (8,2)", "inverse split 16 -1 (8,2) in place complex4 in place"},
        {6, 1, "complex5 scaled 0.500000 in place split 32 1 (8,2)",
         "inverse split 32 -1 (8,2) in place complex5 in place"},
        {7, 1, "complete 64 in place scale 128 by 0.500000 split 64 1 (4,2)",
         "inverse split 64 -1 (8,2) in place inverse complete 64 in place"},
        {17, 2, "complete 65536 in place split 65536 1 (4,2)",
         "inverse split 65536 -1 (8,2) in place inverse complete 65536 in place scale 131072 by 0.500000"},
        {18, 1,
         "reverse 131072 in place passes 131072 interleave 1 scale 262144 by 0.500000 split 131072 1 (8,2)",
         "inverse split 131072 -1 (8,2) in place reverse 131072 in place inverse passes 131072 interleave 1"},
        {19, 1, "large 18 in place split 262144 1 (8,2)",
         "inverse split 262144 -1 (8,2) in place inverse large 18 in place"},
        {27, 2, "large 26 in place split 67108864 1 (8,2)",
         "inverse split 67108864 -1 (8,2) in place inverse large 26 in place"},
    };
    for (const Call& c : avx)
        ExpectCalls<RecordingAvx>(c);
    // The same sequence of methods with earlier changes: order 15 is still complete, 16 is in two
    // steps and 17 is large, an order which the other row runs as a complete transform.
    const Call sse2[] = {
        {15, 8, "complete 16384 in place split 16384 1 (4,2)",
         "inverse split 16384 -1 (8,2) in place inverse complete 16384 in place"},
        {16, 2, "reverse 32768 in place passes 32768 interleave 1 split 32768 1 (8,2)",
         "inverse split 32768 -1 (8,2) in place reverse 32768 in place inverse passes 32768 interleave 1 "
         "scale 65536 by 0.500000"},
        {17, 8, "large 16 in place split 65536 1 (8,2)",
         "inverse split 65536 -1 (8,2) in place inverse large 16 in place"},
    };
    for (const Call& c : sse2)
        ExpectCalls<RecordingSse2>(c);
}

// Distinct source and destination show which stage does the copying. Only one entry per direction
// may read "copy"; the stages after it must work on the destination.
TEST(FftWorkers, OutOfPlaceForwardReadsTheSourceOnlyInItsComplexStage) {
    const VkFftSpec spec = FakeSpec(18, 8);
    // The two arrays hold different values, so the logged point 0 reveals which one was read. The
    // reversal stub copies nothing, hence the forward fold sees the zeros of dst and logs (0,0).
    float src[2] = {1.0f, 2.0f};
    float dst[2] = {0.0f, 0.0f};
    alignas(32) unsigned char buffer[96];
    gCalls.clear();
    ASSERT_EQ(vkFftForwardKernel<RecordingAvx>(src, dst, &spec, buffer), vkOk);
    EXPECT_EQ(gCalls, "reverse 131072 copy passes 131072 interleave 1 split 131072 1 (0,0)");
    gCalls.clear();
    // Here the unfold is the first to read the source: 1 + 2 and 1 - 2 put (3,-1) into dst before
    // the split pass runs. That pass then takes the remaining points from src, and the reversal is
    // in place.
    ASSERT_EQ(vkFftInverseKernel<RecordingAvx>(src, dst, &spec, buffer), vkOk);
    EXPECT_EQ(
        gCalls,
        "inverse split 131072 -1 (3,-1) copy reverse 131072 in place inverse passes 131072 interleave 1");
}

} // namespace
