/*
 * Checks the helpers that read and change the two floating-point control registers, MXCSR for SSE
 * and the x87 control word, along with the x87 status flags and the number class tests. The
 * fixture saves both registers before a test and loads them back afterwards, because rounding and
 * exception masks would otherwise carry over into later tests on the thread. Within a test the
 * order of calls matters: a setter returns the value from before it, and the next expectation
 * builds on what it left.
 */
#include "vectorkit/dispatch/vkFpEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

/// Restores both control registers after a test that changes them.
class FpEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        x87_ = vkGetX87Control();
        mxcsr_ = vkGetMxcsr();
    }
    void TearDown() override {
        vkLoadX87Control(x87_);
        vkLoadMxcsr(mxcsr_);
        // Drops the exception flags a test raised, which are held in the status word and not in
        // the control words loaded above.
        vkClearX87Status();
    }

private:
    uint32_t x87_ = 0;
    uint32_t mxcsr_ = 0;
};

TEST_F(FpEnvironment, MxcsrSettersReturnTheOldValueAndChangeOnlyTheirBits) {
    const uint32_t start = vkResetMxcsr();
    EXPECT_EQ(vkGetMxcsr() & 0xFFFF, vkMxcsrDefault);
    // The arguments are value and mask. 0x8040 is flush-to-zero together with denormals-are-zero.
    EXPECT_EQ(vkSetMxcsrBits(0x8040, 0x8040) & 0xFFFF, vkMxcsrDefault);
    EXPECT_EQ(vkGetMxcsr() & 0xFFFF, vkMxcsrDefault | 0x8040);
    EXPECT_EQ(vkSetMxcsrRounding(0x6000) & 0x6000, 0u);
    EXPECT_EQ(vkGetMxcsr() & 0x6000, 0x6000u);
    // The rounding field must be replaced, not merged: setting 0x2000 over 0x6000 has to leave
    // 0x2000, and the 0x8040 bits must survive.
    EXPECT_EQ(vkSetMxcsrRounding(0x2000) & 0xFFFF, vkMxcsrDefault | 0x8040 | 0x6000);
    EXPECT_EQ(vkGetMxcsr() & 0xFFFF, vkMxcsrDefault | 0x8040 | 0x2000);
    vkLoadMxcsr(start);
    EXPECT_EQ(vkGetMxcsr(), start);
}

TEST_F(FpEnvironment, RoundingSetThroughMxcsrReachesSseArithmetic) {
    // Volatile keeps the compiler from working out the quotients itself, which would ignore the
    // rounding mode set at run time.
    volatile float one = 1.0f;
    volatile float three = 3.0f;
    vkSetMxcsrRounding(0x2000); // down
    const float down = one / three;
    vkSetMxcsrRounding(0x4000); // up
    const float up = one / three;
    vkSetMxcsrRounding(0);
    // One third has no exact float, so rounding down and rounding up give two neighbouring values.
    EXPECT_EQ(std::nextafter(down, 1.0f), up);
}

TEST_F(FpEnvironment, X87ControlWordTranslatesBothWays) {
    struct Case {
        uint32_t x87;
        uint32_t abstract;
    };
    // In 0x0F20 the bits 0x0300 select 64-bit precision, 0x0C00 selects chopping and 0x20 masks
    // the inexact exception. 64-bit precision and rounding to nearest are zero in the abstract
    // form, so they do not appear in the second column.
    const std::vector<Case> cases{
        {0x037F, 0x1F | 0x80000},                               // 64-bit, nearest, all masked
        {0x027F, 0x1F | 0x80000 | vkFp87Precision53},           // 53-bit
        {0x007F, 0x1F | 0x80000 | vkFp87Precision24},           // 24-bit
        {0x0F00 | 0x20, vkFp87Inexact | vkFp87RoundTowardZero}, // 64-bit, chop
        {0x0700 | 0x01, vkFp87Invalid | vkFp87RoundDown},       // down
        {0x1B00 | 0x04, vkFp87ZeroDivide | vkFp87RoundUp | vkFp87InfinityAffine},
        {0x0310 | 0x08 | 0x02, vkFp87Underflow | vkFp87Overflow | vkFp87Denormal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vkAbstractFromX87Control(c.x87), c.abstract) << std::hex << c.x87;
        // Bits 6 and 7 have no abstract counterpart and are lost on the way back: 0x037F returns
        // as 0x033F.
        EXPECT_EQ(vkX87ControlFromAbstract(c.abstract), c.x87 & 0x1F3F) << std::hex << c.x87;
    }
    // The reserved precision 1 reads as 64-bit; the whole precision field loads 24-bit.
    EXPECT_EQ(vkAbstractFromX87Control(0x013F) & vkFp87PrecisionField, 0u);
    EXPECT_EQ(vkX87ControlFromAbstract(vkFp87PrecisionField) & 0x300, 0u);
}

TEST_F(FpEnvironment, Control87ChangesOnlyTheMaskedFields) {
    // An empty mask changes nothing, which makes this call a plain read.
    const uint32_t before = vkControl87(0, 0);
    const uint32_t changed =
        vkControl87(vkFp87RoundTowardZero | vkFp87Precision53, vkFp87RoundingField | vkFp87PrecisionField);
    EXPECT_EQ(changed, (before & ~(vkFp87RoundingField | vkFp87PrecisionField)) | vkFp87RoundTowardZero |
                           vkFp87Precision53);
    // 0x0C00 for chopping plus 0x0200 for 53-bit precision.
    EXPECT_EQ(vkGetX87Control() & 0xF00, 0xE00u);
    EXPECT_EQ(vkSetX87ControlBits(0x0300, 0x0F00) & 0x0F00, 0x0E00u);
    EXPECT_EQ(vkGetX87Control() & 0x0F00, 0x0300u);
    // Already holding the value: nothing is loaded, the old word comes back.
    EXPECT_EQ(vkUpdateX87Control(0x0300, 0x0300) & 0x0F00, 0x0300u);
    // The update returns the old 0x0300; only the 0x0C00 field is replaced, which gives 0x0700.
    EXPECT_EQ(vkUpdateX87Control(0x0400, 0x0C00) & 0x0F00, 0x0300u);
    EXPECT_EQ(vkGetX87Control() & 0x0F00, 0x0700u);
}

TEST_F(FpEnvironment, X87StatusReportsAndClearsRaisedExceptions) {
    vkClearX87Status();
    EXPECT_EQ(vkStatus87(), 0u);
    // 1 / 0 in the x87 unit, masked: raises the division-by-zero flag.
    double result = 0;
    // Two values are pushed, the division pops one and the store pops the other, so the x87 stack
    // is left as it was found.
    __asm__ volatile("fld1\n\tfldz\n\tfdivrp\n\tfstpl %0" : "=m"(result));
    EXPECT_TRUE(std::isinf(result));
    EXPECT_EQ(vkStatus87() & vkFp87ZeroDivide, static_cast<uint32_t>(vkFp87ZeroDivide));
    EXPECT_NE(vkGetX87Status() & 0x04, 0u);
    // The call returns the flags as they stood before clearing them, so one call both reads and
    // resets.
    EXPECT_EQ(vkClear87() & vkFp87ZeroDivide, static_cast<uint32_t>(vkFp87ZeroDivide));
    EXPECT_EQ(vkStatus87(), 0u);
}

TEST_F(FpEnvironment, NanAndFiniteTellTheClassesApart) {
    struct Case {
        double value;
        int nan;
        int finite;
    };
    // An infinity is neither NaN nor finite, so the two tests are not opposites. The negative
    // entries show that the sign bit plays no part, and a denormal counts as finite.
    const std::vector<Case> cases{
        {0.0, 0, 1},
        {-0.0, 0, 1},
        {1e308, 0, 1},
        {std::numeric_limits<double>::denorm_min(), 0, 1},
        {std::numeric_limits<double>::infinity(), 0, 0},
        {-std::numeric_limits<double>::infinity(), 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
        {-std::numeric_limits<double>::signaling_NaN(), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vkIsNan(c.value), c.nan) << c.value;
        EXPECT_EQ(vkIsFinite(c.value), c.finite) << c.value;
    }
}

TEST_F(FpEnvironment, ProcessorsWithSse2SupportDenormalsAreZero) {
    // Every processor since the Pentium 4 reports it in the FXSAVE mask.
    EXPECT_EQ(vkCpuHasDaz(), 1);
}

} // namespace
