/*
 * Exercises how numeric values behave when they are built, stepped, moved by position and typed
 * into, for plain numbers, numbers on a grid and values seen through a power curve. The tests
 * construct their own values, so nothing carries over from one to the next. Input enters through
 * Set, SetNormalized, a step method or text, and Get then shows what was left after range and grid
 * were applied. Many checks also look at the returned flag, which for the plain setters means that
 * the stored number changed.
 */
#include "values/NValueNumber.h"
#include "values/NValueScale.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

TEST(NumberValue, ConstructionClampsAndDerivesTheSteps) {
    // In these three ranges the coarse step is ten times the fine one. A width of 10000 gives
    // 10000 / 1000 = 10, while 100 / 1000 would be 0.1, which an int cannot hold, so the fine step
    // there is 1.
    NValueDouble unit(0.5, 0, 1);
    EXPECT_DOUBLE_EQ(unit.GetFineStep(), 0.001);
    EXPECT_DOUBLE_EQ(unit.GetCoarseStep(), 0.01);
    NValueInt percent(NValueRef<int>(), 0, 100);
    EXPECT_EQ(percent.GetFineStep(), 1);
    EXPECT_EQ(percent.GetCoarseStep(), 10);
    NValueInt wide(NValueRef<int>(), 0, 10000);
    EXPECT_EQ(wide.GetFineStep(), 10);
    EXPECT_EQ(wide.GetCoarseStep(), 100);
    // With minimum equal to maximum there is no width to divide by: the step becomes 1 and the
    // position 0 instead of 0 / 0.
    NValueDouble empty(3, 3, 3);
    EXPECT_EQ(empty.GetFineStep(), 1);
    EXPECT_EQ(empty.GetNormalized(), 0);

    // The default is clamped together with the value, so a later reset cannot leave the range.
    NValueDouble above(5, 0, 1);
    EXPECT_EQ(above.Get(), 1);
    EXPECT_EQ(above.GetDefaultValue(), 1);
    // While being constructed a value has no earlier default to fall back on, so NaN becomes the
    // minimum.
    NValueDouble notANumber(std::nan(""), -1, 1);
    EXPECT_EQ(notANumber.Get(), -1);
}

TEST(NumberValue, BoundValueIsTheOwnersVariable) {
    int owner = 250;
    // Binding clamps the owner's variable at once: 250 is written back as 100, and the default is
    // taken after that.
    NValueInt value(NValueRef<int>::Bind(owner), 0, 100);
    EXPECT_EQ(owner, 100);
    EXPECT_EQ(value.GetDefaultValue(), 100);
    EXPECT_TRUE(value.SetNormalized(0.5));
    EXPECT_EQ(owner, 50);
    // The owner may write directly, without telling the value, because Get reads the bound
    // variable itself.
    owner = 7;
    EXPECT_EQ(value.Get(), 7);

    int other = 3;
    // After rebinding, steps reach only the new variable; the old one keeps its 7.
    value.SetReference(NValueRef<int>::Bind(other));
    value.StepFine(1);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(owner, 7);
}

TEST(NumberValue, AcceleratedStepsDoubleUpToTheCoarseStep) {
    NValueDouble value(0, 0, 1);
    value.StepAccelerated(1, 0);
    EXPECT_NEAR(value.Get(), 0.001, 1e-15);
    // Five doublings would make 0.001 * 32 = 0.032, which is cut to the coarse step of 0.01, so
    // 0.001 becomes 0.011. The next call moves back by 2 * 0.002.
    value.StepAccelerated(1, 5);
    EXPECT_NEAR(value.Get(), 0.011, 1e-15);
    value.StepAccelerated(-2, 1);
    EXPECT_NEAR(value.Get(), 0.007, 1e-15);
    // An acceleration far beyond the coarse step neither overflows nor leaves the range.
    NValueInt integer(NValueRef<int>(), 0, 10000);
    integer.StepAccelerated(1, 2000);
    EXPECT_EQ(integer.Get(), 100);
    // The step count times the step size exceeds an int, so the sum must be limited before it is
    // stored.
    integer.StepAccelerated(std::numeric_limits<int>::max(), 3);
    EXPECT_EQ(integer.Get(), 10000);
}

TEST(NumberValue, IntegerFineStepsGrowWithFastTurns) {
    struct Case {
        int steps;
        int expected;
    };
    // The number of steps is not simply multiplied by the fine step of 1: three steps still move
    // by 1 and eight by 2. The sign is kept, and zero moves nothing.
    const Case cases[] = {{1, 51}, {3, 51}, {8, 52}, {-8, 48}, {0, 50}};
    for (const Case& c : cases) {
        NValueInt value(50, 0, 100);
        value.StepFine(c.steps);
        EXPECT_EQ(value.Get(), c.expected) << c.steps << " steps";
    }
}

TEST(NumberValue, IntegerPositionsRoundHalfUp) {
    NValueInt value(0, 0, 100);
    // Both ends count, so 0 to 100 has 101 positions.
    EXPECT_EQ(value.GetStepCount(), 101);
    // 0.505 * 100 is 50.5, and the half goes up to 51.
    EXPECT_TRUE(value.SetNormalized(0.505));
    EXPECT_EQ(value.Get(), 51);
    EXPECT_EQ(value.GetDiscreteIndex(), 51);
    // A NaN position is refused and leaves the value alone, whereas Set turns NaN into the
    // default.
    EXPECT_FALSE(value.SetNormalized(std::nan("")));
    EXPECT_EQ(value.Get(), 51);
    // Converting a double this large to int without limiting it first would be undefined
    // behaviour.
    value.SetNormalized(1e300);
    EXPECT_EQ(value.Get(), 100);
    EXPECT_EQ(Utf8(value.GetStepText(7)), "7");
    EXPECT_EQ(Utf8(value.GetTextAtPosition(0.25)), "25");
}

TEST(NumberValue, ChangedReportsTheStoredValue) {
    NValueDouble value(1, 0, 1);
    EXPECT_FALSE(value.StepFine(1)); // clamped back onto the maximum
    EXPECT_FALSE(value.SetNormalized(1));
    EXPECT_TRUE(value.SetNormalized(0.5));
    EXPECT_TRUE(value.SetDefault());
    EXPECT_FALSE(value.SetDefault());
}

TEST(NumberValue, NotANumberBecomesTheDefault) {
    NValueDouble value(0.25, 0, 1);
    value.SetNormalized(0.75);
    EXPECT_TRUE(value.Set(std::nan("")));
    EXPECT_EQ(value.Get(), 0.25);
    // Infinity can still be ordered against the range, so it clamps to the maximum and does not
    // count as NaN.
    value.Set(std::numeric_limits<double>::infinity());
    EXPECT_EQ(value.Get(), 1);
}

TEST(NumberValue, TextIsReadAgainstTheFormat) {
    // One text read against one format, with a separate verdict per type. The types part ways on
    // text without a number: double and 64-bit values take "abc" as 0, while int and 16-bit values
    // refuse it. A missing trailing literal is accepted, but a missing leading one, a second
    // placeholder or empty text is not.
    struct Case {
        const char* format;
        const char* text;
        bool doubleReads;
        double doubleValue;
        bool intReads;
        bool int64Reads;
        long long int64Value;
    };
    const Case cases[] = {
        {"{0} ms", "12", true, 12, true, true, 12},  {"{0} ms", "12 ms", true, 12, true, true, 12},
        {"{0} ms", "abc", true, 0, false, true, 0},  {"[{0}]", "x12", false, 0, false, false, 0},
        {"[{0}]", "[12]", true, 12, true, true, 12}, {"{0} to {1}", "1 to 2", false, 0, false, false, 0},
        {"{0}", "", false, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        // The start of 50 differs from the 0 and 12 that the cases read, so a refused text can be
        // told from an accepted one.
        NValueDouble number(50, 0, 100);
        number.SetFormat(c.format);
        // ParseText reports a change, not a successful reading, hence the extra comparison with
        // the starting value.
        EXPECT_EQ(number.ParseText(c.text), c.doubleReads && c.doubleValue != 50)
            << c.format << " / " << c.text;
        EXPECT_EQ(number.Get(), c.doubleReads ? c.doubleValue : 50) << c.format << " / " << c.text;

        NValueInt integer(50, 0, 100);
        integer.SetFormat(c.format);
        integer.ParseText(c.text);
        EXPECT_EQ(integer.Get(), c.intReads ? static_cast<int>(c.doubleValue) : 50)
            << c.format << " / " << c.text;
        NValueInt16 shortInteger(50, 0, 100);
        shortInteger.SetFormat(c.format);
        shortInteger.ParseText(c.text);
        EXPECT_EQ(shortInteger.Get(), c.intReads ? static_cast<short>(c.doubleValue) : 50);

        NValueInt64 longInteger(50, 0, 100);
        longInteger.SetFormat(c.format);
        longInteger.ParseText(c.text);
        EXPECT_EQ(longInteger.Get(), c.int64Reads ? c.int64Value : 50) << c.format << " / " << c.text;
    }
}

TEST(NumberValue, DisplayTextFillsTheFormat) {
    NValueDouble value(1.5, 0, 10);
    EXPECT_EQ(Utf8(value.GetText()), "1.5000");
    // The part after the semicolon sets the decimals, here one instead of the usual four.
    value.SetFormat("{0;.1} s");
    EXPECT_EQ(Utf8(value.GetText()), "1.5 s");
    EXPECT_EQ(Utf8(value.GetTextAtPosition(0.5)), "5.0 s");
    EXPECT_TRUE(value.SetText("2.5 s"));
    EXPECT_EQ(value.Get(), 2.5);
    value.SetFormat("");
    EXPECT_EQ(Utf8(value.GetText()), "2.5000");
    // A continuous number shows the minimum for every step.
    EXPECT_EQ(value.GetStepCount(), 0);
    EXPECT_EQ(Utf8(value.GetStepText(3)), "0.0000");
}

TEST(NumberValue, TextCallbackReplacesTheOwnConversion) {
    NValueDouble value(0.5, 0, 1);
    NString lastInput;
    // One callback serves both directions: empty input asks for the display text, other input is
    // text to apply. What it returns in the second case is not shown anywhere.
    value.SetTextCallback([&](const NString& input) -> NString {
        if (input.IsEmpty())
            return "shown";
        lastInput = input;
        value.Set(2); // validated by SetText as well
        return "dropped";
    });
    EXPECT_EQ(Utf8(value.GetText()), "shown");
    // FormatText goes past the callback and gives the value's own conversion.
    EXPECT_EQ(Utf8(value.FormatText()), "0.5000");
    EXPECT_TRUE(value.SetText("anything"));
    EXPECT_EQ(Utf8(lastInput), "anything");
    EXPECT_EQ(value.Get(), 1);
    EXPECT_TRUE(value.SetText("again")); // true even though nothing changed
}

TEST(NumberValue, SixteenBitValuesSaturateInsteadOfWrapping) {
    NValueInt16 value(32000, -32768, 32767);
    // The sum lies well above 32767, and wrapped into 16 bits it could come out negative.
    value.StepAccelerated(100, 20);
    EXPECT_EQ(value.Get(), 32767);
    value.Set(-1000000);
    EXPECT_EQ(value.Get(), -32768);
    // The count of 65536 does not fit the value's own 16-bit type, so it needs a wider one.
    EXPECT_EQ(value.GetStepCount(), 65536);
}

TEST(NumberValue, SinglePrecisionValuesStepInFloat) {
    NValueFloat value(0, 0, 1);
    for (int i = 0; i < 10; ++i)
        value.StepFine(1);
    // The expected sum is built up in float too, since rounding after every addition can end on
    // another number than one rounded double sum.
    float expected = 0;
    for (int i = 0; i < 10; ++i)
        expected += 0.001f;
    EXPECT_EQ(value.Get(), expected);
}

TEST(StepDouble, ValidationSnapsToTheGridHalfUpThenClamps) {
    struct Case {
        double value;
        double snapped;
    };
    // With a grid of 0.25, 0.375 is 1.5 cells and goes up to 2, giving 0.5. The order shows at
    // 1.2, which snaps to 1.25 and only then clamps to 1.
    const Case cases[] = {{0.3, 0.25}, {0.375, 0.5}, {0.124, 0}, {1.2, 1}, {-0.4, 0}};
    for (const Case& c : cases) {
        NValueStepDouble value(NValueRef<double>(), 0.25, 0, 1);
        value.Set(c.value);
        EXPECT_DOUBLE_EQ(value.Get(), c.snapped) << c.value;
    }
    // A default off the grid is where a NaN goes, and it snaps there too.
    NValueStepDouble value(0.3, 0.25, 0, 1);
    value.Set(std::nan(""));
    EXPECT_DOUBLE_EQ(value.Get(), 0.25);
}

TEST(StepDouble, StepsFollowTheGrid) {
    NValueStepDouble fine(NValueRef<double>(), 0.05, 0, 10);
    EXPECT_DOUBLE_EQ(fine.GetFineStep(), 0.05);
    EXPECT_DOUBLE_EQ(fine.GetCoarseStep(), 0.5);
    NValueStepDouble coarse(NValueRef<double>(), 0.25, 0, 1);
    // A grid of only four cells does not set the fine step, which stays at a hundredth of the
    // range; the finer grid above does set it.
    EXPECT_DOUBLE_EQ(coarse.GetFineStep(), 0.01);
    EXPECT_DOUBLE_EQ(coarse.GetCoarseStep(), 0.1);
}

TEST(StepDouble, AStepOfZeroDoesNotSnap) {
    // A step of 0 means no grid, as rounding to multiples of it would divide by zero.
    NValueStepDouble value(NValueRef<double>(), 0, 0, 1);
    value.Set(0.3);
    EXPECT_DOUBLE_EQ(value.Get(), 0.3);
    EXPECT_GT(value.GetFineStep(), 0);
    value.SetSnapStep(0.25);
    // Validate applies the new grid to the number already held, moving 0.3 to 0.25.
    value.Validate();
    EXPECT_DOUBLE_EQ(value.Get(), 0.25);
    value.SetSnapStep(0);
    value.Set(0.7);
    EXPECT_DOUBLE_EQ(value.Get(), 0.7);
}

TEST(Scale, SquareScaleMovesFinelyNearTheMinimum) {
    NValueDouble inner(25, 0, 100);
    NValueScaleSqr scale(inner);
    // The inner position is 0.25 and its square root 0.5; going back, 0.1 squared times 100 gives
    // 1.
    EXPECT_DOUBLE_EQ(scale.GetNormalized(), 0.5);
    scale.SetNormalized(0.1);
    EXPECT_DOUBLE_EQ(inner.Get(), 1);
    EXPECT_EQ(Utf8(scale.GetTextAtPosition(0.5)), "25.0000");
    EXPECT_EQ(Utf8(scale.GetText()), "1.0000");
    EXPECT_TRUE(scale.SetText("4"));
    EXPECT_DOUBLE_EQ(scale.GetNormalized(), 0.2);
    // Steps move the outer position, not the inner number: 100 * 0.001 takes 0.2 to 0.3, and 0.09
    // * 100 is 9.
    scale.StepFine(100);
    EXPECT_NEAR(scale.GetNormalized(), 0.3, 1e-12);
    EXPECT_NEAR(inner.Get(), 9, 1e-9);
}

TEST(Scale, FourthPowerScaleOwnsItsInnerValue) {
    auto inner = std::make_unique<NValueDouble>(6.25, 0, 100);
    // The scale takes over the inner value, so this plain pointer may be used only while the scale
    // lives.
    NValueDouble* seen = inner.get();
    NValueScalePower<4> scale(std::move(inner));
    EXPECT_DOUBLE_EQ(scale.GetNormalized(), 0.5);
    scale.SetNormalized(1);
    EXPECT_DOUBLE_EQ(seen->Get(), 100);
    EXPECT_EQ(scale.GetValueType(), NValueType::Floating);
}
