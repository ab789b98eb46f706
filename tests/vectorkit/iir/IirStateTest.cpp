// IIR states: creation, set-up in a caller's block, sizes, release, and the taps and tables that setting
// taps leaves in them, on every processor index.

#include "IirOracle.h"

#include "vectorkit/iir/vkIirOperations.h"
#include "vectorkit/iir/vkIirState.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

// Each test builds float and double IIR states through the kit's own calls, then reads the status
// codes and the regions inside the state. Refused calls must deliver no state, so a pointer set
// before the call serves as the witness. Accepted ones are compared with values worked out by hand
// or, once, with the long double cascade. The base fixture forces the processor index before the
// body runs, and every state that a creation call delivers must go back through the release of its
// family.
class IirState : public EveryIndex {};

// The order of a direct form may be 0, so only -1 is refused there, while a cascade needs at least
// one section and refuses 0 as well. That is why the null taps of the direct form can be tried
// with order 0 and still report the pointer.
TEST_P(IirState, CreationRefusesNullPointersAndEmptyCascades) {
    const float taps[6] = {1, 0, 0, 1, 0, 0};
    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    VkIirState* state = nullptr;
    EXPECT_EQ(vkIirCreateBiquad(nullptr, taps, 1, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateBiquad(&state, nullptr, 1, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateBiquad(&state, taps, 0, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateBiquad64(nullptr, taps64, 1, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateBiquad64(&state, taps64, -3, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateBiquadDf1(&state, taps, 0, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateDirect(&state, nullptr, 0, nullptr), vkErrNullPointer);
    EXPECT_EQ(vkIirCreateDirect(&state, taps, -1, nullptr), vkErrIirOrder);
    EXPECT_EQ(vkIirCreateDirect64(&state, taps64, -1, nullptr), vkErrIirOrder);
    // IirKindBiquad is the float cascade, and the double creation refuses a kind outside its own
    // family even though taps and count are good.
    EXPECT_EQ(vkIirCreateBiquad64OfKind(&state, taps64, 1, nullptr, IirKindBiquad), vkErrContextMismatch);
    // One pointer went through all the calls above, so a single write by any refused creation
    // would show here.
    EXPECT_EQ(state, nullptr);
}

TEST_P(IirState, ZeroA0OrB0RefusesCreationAndLeavesTheCallersPointer) {
    struct Case {
        const char* what;
        float b0, a0;
        VkStatus biquad, df1;
    };
    // Direct form I takes b0 = 0 at index 0 only.
    const VkStatus df1ZeroB0 = GetParam() == vkIndexX87 ? vkOk : vkErrDivByZero;
    // Only an exact zero is refused. A negative a0 divides normally, and a NaN compares unequal to
    // zero, so both pass and the state is created.
    const Case cases[] = {{"a0 = 0", 1, 0, vkErrDivByZero, vkErrDivByZero},
                          {"b0 = 0", 0, 1, vkErrDivByZero, df1ZeroB0},
                          {"a0 < 0", 1, -2, vkOk, vkOk},
                          {"a0 NaN", 1, std::numeric_limits<float>::quiet_NaN(), vkOk, vkOk}};
    for (const Case& c : cases) {
        // The bad section is the second: the first has been taken before it is refused.
        const float taps[12] = {1, 0, 0, 1, 0, 0, c.b0, 0.5f, 0, c.a0, 0.25f, 0};
        const double taps64[12] = {1, 0, 0, 1, 0, 0, c.b0, 0.5, 0, c.a0, 0.25, 0};
        // A made-up address that is never dereferenced. Being other than null, it also shows a
        // refusal that clears the caller's pointer, which a null start value would hide.
        VkIirState* const previous = reinterpret_cast<VkIirState*>(uintptr_t{0x1234560});
        VkIirState* state = previous;
        EXPECT_EQ(vkIirCreateBiquad(&state, taps, 2, nullptr), c.biquad) << c.what;
        // Only an accepted call has put a real state in the pointer. After a refusal it still
        // holds the made-up address, which must not reach a release.
        if (c.biquad == vkOk)
            EXPECT_EQ(vkIirFree(state), vkOk);
        else
            EXPECT_EQ(state, previous) << c.what;
        // An accepted creation has left the address of a state that is now freed, so the marker
        // goes back before the next call.
        state = previous;
        EXPECT_EQ(vkIirCreateBiquad64(&state, taps64, 2, nullptr), c.biquad) << c.what;
        if (c.biquad == vkOk)
            EXPECT_EQ(vkIirFree64(state), vkOk);
        else
            EXPECT_EQ(state, previous) << c.what;
        state = previous;
        EXPECT_EQ(vkIirCreateBiquadDf1(&state, taps, 2, nullptr), c.df1) << c.what;
        if (c.df1 == vkOk)
            EXPECT_EQ(vkIirFree(state), vkOk);
        else
            EXPECT_EQ(state, previous) << c.what;
    }
    // The direct forms check their one a0.
    const float direct[4] = {1, 0.5f, 0, 0.25f};
    VkIirState* state = nullptr;
    // With order 1 the taps are b0 b1 a0 a1, so the zero at position 2 is a0. The 0.25 behind it
    // is a1 and does not matter to the refusal.
    EXPECT_EQ(vkIirCreateDirect(&state, direct, 1, nullptr), vkErrDivByZero);
    const double direct64[4] = {1, 0.5, 0, 0.25};
    EXPECT_EQ(vkIirCreateDirect64(&state, direct64, 1, nullptr), vkErrDivByZero);
    EXPECT_EQ(state, nullptr);
}

TEST_P(IirState, ReleasesAcceptOnlyTheirOwnFamily) {
    const float taps[6] = {1, 0, 0, 1, 0, 0};
    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    VkIirState* biquad = nullptr;
    VkIirState* biquad64 = nullptr;
    VkIirState* direct64 = nullptr;
    VkIirState* otherA = nullptr;
    VkIirState* otherB = nullptr;
    ASSERT_EQ(vkIirCreateBiquad(&biquad, taps, 1, nullptr), vkOk);
    ASSERT_EQ(vkIirCreateBiquad64(&biquad64, taps64, 1, nullptr), vkOk);
    // Order 2 takes 2 * (2 + 1) = 6 values, b0 b1 b2 a0 a1 a2, so the taps of one section serve
    // here too.
    ASSERT_EQ(vkIirCreateDirect64(&direct64, taps64, 2, nullptr), vkOk);
    ASSERT_EQ(vkIirCreateBiquad64OfKind(&otherA, taps64, 1, nullptr, IirKindOther64A), vkOk);
    ASSERT_EQ(vkIirCreateBiquad64OfKind(&otherB, taps64, 1, nullptr, IirKindOther64B), vkOk);
    // A refused release must leave the state whole, because each of these states is still released
    // properly at the end of the test.
    EXPECT_EQ(vkIirFree64(biquad), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree64Alt(biquad), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree(biquad64), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree(otherA), vkErrContextMismatch);
    EXPECT_EQ(vkIirFree64(otherB), vkErrContextMismatch);
    // Of the two kinds that share vkIirFree64Alt, only IirKindOther64A carries a second work
    // buffer. Its release has to cope with both layouts.
    EXPECT_EQ(otherB->d.work2, nullptr);
    EXPECT_NE(otherA->d.work2, nullptr);
    // Each goes with its own release (the sanitizer sees any block left over or freed twice).
    EXPECT_EQ(vkIirFree(biquad), vkOk);
    EXPECT_EQ(vkIirFree64(biquad64), vkOk);
    EXPECT_EQ(vkIirFree64(direct64), vkOk);
    EXPECT_EQ(vkIirFree64Alt(otherA), vkOk);
    EXPECT_EQ(vkIirFree64Alt(otherB), vkOk);
}

TEST_P(IirState, SetUpInTheCallersBlockIsNeverFreedByTheKit) {
    const float taps[12] = {0.25f, 0.5f, 0.25f, 1, -1, 0.5f, 1, 0, 0, 1, 0.5f, 0};
    int32_t size = 0;
    ASSERT_EQ(vkIirGetStateSize(IirKindBiquad, 2, &size), vkOk);
    // A block that does not start on a 32-byte boundary: the state starts at the next one.
    std::vector<unsigned char> block(size + 31 + 8);
    VkIirState* state = nullptr;
    // The state is aligned up from the address passed in, which costs at most 31 bytes; together
    // with the offset of 8 this is the 39 bytes added to the block. If the vector's data lies on a
    // multiple of 32, the state starts 24 bytes after the given address, at offset 32.
    ASSERT_EQ(vkIirInitBiquad(&state, taps, 2, nullptr, block.data() + 8, IirKindBiquad), vkOk);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(state) % 32, 0u);
    EXPECT_GE(reinterpret_cast<unsigned char*>(state), block.data() + 8);
    // This mark is what tells a release that the memory belongs to the caller. Here the vector
    // frees the block, so the state must not be used after the vector is gone.
    EXPECT_EQ(state->header.owned, 0);
    const std::vector<float> x = Noise(200, 4);
    std::vector<float> y(200);
    ASSERT_EQ(vkIirFilter(x.data(), y.data(), 200, state), vkOk);
    CascadeOracle oracle({{0.25, 0.5, 0.25, 1, -1, 0.5}, {1, 0, 0, 1, 0.5, 0}});
    EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), 4e-6);
    EXPECT_EQ(vkIirFree(state), vkOk);
    EXPECT_EQ(vkIirFree(state), vkOk) << "an unowned state keeps its kind";

    const double taps64[6] = {1, 0, 0, 1, 0, 0};
    ASSERT_EQ(vkIirGetStateSize(IirKindBiquad64, 1, &size), vkOk);
    std::vector<unsigned char> block64(size + 32);
    EXPECT_EQ(vkIirInitBiquad64(&state, taps64, 1, nullptr, block64.data(), IirKindDirect),
              vkErrContextMismatch);
    // The pointer is simply overwritten: the earlier state lives in the first block and leaves
    // nothing to release.
    ASSERT_EQ(vkIirInitBiquad64(&state, taps64, 1, nullptr, block64.data(), IirKindBiquad64), vkOk);
    EXPECT_EQ(vkIirFree64(state), vkOk);
}

TEST_P(IirState, SizesGrowWithTheCountAndRefuseWhatDoesNotFit) {
    int32_t size = 0;
    EXPECT_EQ(vkIirGetStateSize(IirKindBiquad, 1, nullptr), vkErrNullPointer);
    // The kind must be an IIR kind; a kind from another part of the kit is refused although the
    // count is valid.
    EXPECT_EQ(vkIirGetStateSize(vkKindFftSpec, 1, &size), vkErrContextMismatch);
    EXPECT_EQ(vkIirGetStateSize(IirKindBiquad, 0, &size), vkErrIirOrder);
    EXPECT_EQ(vkIirGetStateSize(IirKindDirect, -1, &size), vkErrIirOrder);
    ASSERT_EQ(vkIirGetStateSize(IirKindDirect, 0, &size), vkOk);
    for (const VkObjectKind kind : {IirKindBiquad, IirKindBiquadDf1, IirKindBiquad64, IirKindOther64A,
                                    IirKindOther64B, IirKindDirect, IirKindDirect64}) {
        int32_t one = 0, two = 0;
        ASSERT_EQ(vkIirGetStateSize(kind, 1, &one), vkOk);
        ASSERT_EQ(vkIirGetStateSize(kind, 2, &two), vkOk);
        EXPECT_GT(two, one) << kind;
        EXPECT_EQ(one % 32, 0) << kind;
        // The size is returned in 32 bits. About 537 million sections or orders need several times
        // that range for the taps alone, so the sum must be caught before it wraps to a small or
        // negative size.
        EXPECT_EQ(vkIirGetStateSize(kind, std::numeric_limits<int32_t>::max() / 4, &size), vkErrMemory)
            << kind;
    }
    int32_t b = 0, a = 0;
    ASSERT_EQ(vkIirGetStateSize(IirKindOther64B, 1, &b), vkOk);
    ASSERT_EQ(vkIirGetStateSize(IirKindOther64A, 1, &a), vkOk);
    // The buffer is 1024 doubles of 8 bytes, 8192 in all.
    EXPECT_EQ(a - b, 1024 * 8) << "only the second work buffer differs";
    // Creation with such a count fails for want of memory and delivers nothing.
    std::vector<float> taps(6, 1.0f);
    VkIirState* state = nullptr;
    // The array holds one section while the count claims 268435456, so the size has to be refused
    // before the coefficients are read through to the end.
    EXPECT_EQ(vkIirCreateBiquad(&state, taps.data(), 1 << 28, nullptr), vkErrMemory);
    EXPECT_EQ(state, nullptr);
}

// The length of the caller's memory depends on the kind: four values per section in direct form I,
// two per section in the other cascades, and as many as the order in the direct forms. Hence 8, 2
// and 3 floats and 6 and 2 doubles are taken here.
TEST_P(IirState, InitialDelayLineIsCopiedOrClearedForEveryKind) {
    const float taps[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    const double taps64[18] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    std::vector<float> memory{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<double> memory64{1, 2, 3, 4, 5, 6};
    StateHolder df1, biquad, direct, biquad64, direct64, clear;
    ASSERT_EQ(vkIirCreateBiquadDf1(df1.Out(), taps, 2, memory.data()), vkOk);
    ASSERT_EQ(vkIirCreateBiquad(biquad.Out(), taps, 1, memory.data()), vkOk);
    const float directTaps[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(vkIirCreateDirect(direct.Out(), directTaps, 3, memory.data()), vkOk);
    ASSERT_EQ(vkIirCreateBiquad64(biquad64.Out(&vkIirFree64), taps64, 3, memory64.data()), vkOk);
    const double direct64Taps[6] = {1, 0, 0, 1, 0, 0};
    ASSERT_EQ(vkIirCreateDirect64(direct64.Out(&vkIirFree64), direct64Taps, 2, memory64.data()), vkOk);
    ASSERT_EQ(vkIirCreateBiquad(clear.Out(), taps, 1, nullptr), vkOk);
    // Overwriting the caller's arrays after creation separates a copy from a kept pointer: a state
    // that still looked at them would show -1 below.
    memory.assign(8, -1.0f);
    memory64.assign(6, -1.0);
    const float* line = df1.get()->f.delayLine;
    EXPECT_EQ(std::vector<float>(line, line + 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(biquad.get()->delayLength, 2);
    EXPECT_EQ(biquad.get()->f.delayLine[1], 2.0f);
    EXPECT_EQ(direct.get()->delayLength, 3);
    // The line has one place more than the order. Only three values are taken from the caller and
    // the fourth is zero, not the 4 that follows in the array.
    EXPECT_EQ(std::vector<float>(direct.get()->f.delayLine, direct.get()->f.delayLine + 4),
              (std::vector<float>{1, 2, 3, 0}));
    EXPECT_EQ(std::vector<double>(biquad64.get()->d.delayLine, biquad64.get()->d.delayLine + 6),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<double>(direct64.get()->d.delayLine, direct64.get()->d.delayLine + 3),
              (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(clear.get()->f.delayLine[0], 0.0f);
    EXPECT_EQ(clear.get()->f.delayLine[1], 0.0f);
}

// Dividing by a0 = 2 gives y = x + 0.5 y[-1]. All table values are then zero, one or powers of
// 0.5, which floats hold exactly, so plain equality is right here.
TEST_P(IirState, OnePoleSectionGetsItsTapsAndTables) {
    const float taps[6] = {2, 0, 0, 2, -1, 0};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquad(state.Out(), taps, 1, nullptr), vkOk);
    const VkIirRegions<float>& r = state.get()->f;
    EXPECT_EQ(std::vector<float>(r.taps, r.taps + 5), (std::vector<float>{1, 0, 0, -0.5f, 0}));
    // The first four values weigh y[-1] in the next four outputs: 0.5, 0.25, 0.125, 0.0625. The
    // next four do the same for y[-2] and vanish because a2 is 0.
    EXPECT_EQ(std::vector<float>(r.feedback[0], r.feedback[0] + 8),
              (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0625f, 0, 0, 0, 0}));
    // Each row of four is the response 1, 0.5, 0.25, 0.125 to one input sample, moved right by one
    // place per sample since no output depends on a later input.
    EXPECT_EQ(std::vector<float>(r.feedback[1] + 8, r.feedback[1] + 20),
              (std::vector<float>{1, 0.5f, 0.25f, 0.125f, 0, 1, 0.5f, 0.25f, 0, 0, 1, 0.5f}));
    EXPECT_EQ(r.feedback[0][8], 0.0f);
    // Row 2 answers the first sample of the block, and row 7 below weighs the last output before
    // it. The rows tested for zero have nothing to carry, as b1, b2 and a2 are zero.
    EXPECT_EQ(std::vector<float>(r.blockMatrix + 8, r.blockMatrix + 12),
              (std::vector<float>{1, 0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(std::vector<float>(r.blockMatrix + 28, r.blockMatrix + 32),
              (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0625f}));
    for (const int row : {0, 1, 6})
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(r.blockMatrix[4 * row + j], 0.0f) << row << " " << j;
    // Feedback is stored with its sign turned: the tap a1 = -0.5 appears here as 0.5, ready to be
    // added.
    EXPECT_EQ(std::vector<float>(r.sectionTable, r.sectionTable + 8),
              (std::vector<float>{1, 0, 0, 0, 0.5f, 0, 0, 0}));
    // b0 is repeated four times, once per float of a vector.
    EXPECT_EQ(std::vector<float>(r.feedForward, r.feedForward + 4), (std::vector<float>{1, 1, 1, 1}));
}

TEST_P(IirState, DirectFormTablesOfOrdersZeroAndOne) {
    const float order0[2] = {3, 2};
    StateHolder zero;
    ASSERT_EQ(vkIirCreateDirect(zero.Out(), order0, 0, nullptr), vkOk);
    EXPECT_EQ(zero.get()->f.taps[0], 1.5f);
    EXPECT_EQ(std::vector<float>(zero.get()->f.feedForward, zero.get()->f.feedForward + 4),
              (std::vector<float>(4, 1.5f)));
    // y = 0.5 x - 0.75 y[-1] with c0 = -0.75.
    const float order1[4] = {1, 0, 2, 1.5f};
    StateHolder one;
    ASSERT_EQ(vkIirCreateDirect(one.Out(), order1, 1, nullptr), vkOk);
    const VkIirRegions<float>& r = one.get()->f;
    EXPECT_EQ(std::vector<float>(r.taps, r.taps + 3), (std::vector<float>{0.5f, 0, 0.75f}));
    const float c = -0.75f;
    // The two tables differ only in the weight of a sample in its own output: 0 in the first, 1 in
    // the second. The powers of -0.75 up to 81/256 are exact in float, so equality holds.
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(std::vector<float>(r.feedback[d], r.feedback[d] + 16),
                  (std::vector<float>{c, c * c, c * c * c, c * c * c * c, float(d), c, c * c, c * c * c, 0,
                                      float(d), c, c * c, 0, 0, float(d), c}))
            << d;
    }
}

// With a0 = 1 the taps must be stored without arithmetic. A division could turn the signaling NaN
// into a quiet one or flush the tiny 1e-40 to zero.
TEST_P(IirState, DirectFormIKeepsTapsOfAnA0OfOneBitForBit) {
    const float nan = std::numeric_limits<float>::signaling_NaN();
    const float taps[6] = {0.1f, nan, 1e-40f, 1.0f, -0.3f, 0.7f};
    StateHolder state;
    ASSERT_EQ(vkIirCreateBiquadDf1(state.Out(), taps, 1, nullptr), vkOk);
    const float expected[5] = {taps[0], taps[1], taps[2], taps[4], taps[5]};
    // Bytes are compared because a NaN is unequal even to itself. The expected list leaves out
    // taps[3], the a0, which is not stored.
    EXPECT_EQ(std::memcmp(state.get()->f.taps, expected, sizeof expected), 0);
}

// The range ends before vkIndexCount, so the indexes run from 0 to vkIndexCount - 1, and those
// above what the processor supports are skipped.
IIR_ON_EVERY_INDEX(IirState);

} // namespace
