// The complex threshold kernels on every processor index: selection by squared magnitude, rescaling
// against the exact magnitude in long double, and the value forms.

#include "vectorkit/convert/vkThresholdComplex.h"

#include "ThresholdTestSupport.h"

#include <random>

// Found by argument-dependent lookup, so beside the type in the global namespace; internal to this test.
static bool operator==(VkComplex16 a, VkComplex16 b) {
    return a.re == b.re && a.im == b.im;
}

// GoogleTest uses this operator to print elements in failure messages; it has to be visible beside
// the type for the same lookup reason as the comparison.
static std::ostream& operator<<(std::ostream& out, VkComplex16 c) {
    return out << "(" << c.re << ", " << c.im << ")";
}

namespace {

class ThresholdComplex : public OnEveryIndex {
protected:
    // The tests call the kernels through this table row, so a new kernel has to be reachable from
    // the row before it can be tested here.
    const VkThresholdComplexRow& Row() const { return vkRowOf(vkThresholdComplexTable); }
};

TEST_P(ThresholdComplex, KnownElements) {
    const auto& row = Row();
    struct Case {
        VkComplex16 in;
        int16_t level;
        int32_t greater;
        VkComplex16 out;
    };
    // {7, 7} has magnitude 9.899, so at level 5 each part becomes 3.54: the greater form truncates
    // to 3, while {1, 1} in the less form reaches the same 3.54 and rounds up to 4. {3, 4} lies
    // exactly at level 5 and stays in both forms. The flag 7 acts like 1 here. For {-32768,
    // -32768} the squared magnitude is 2^31, one more than int32 can hold; scaled to 32767 each
    // part is 23169.77, truncated to 23169.
    for (const Case& c :
         {Case{{6, 8}, 5, 1, {3, 4}}, Case{{7, 7}, 5, 1, {3, 3}}, Case{{1, 1}, 5, 0, {4, 4}},
          Case{{0, 0}, 5, 0, {5, 0}}, Case{{0, 2}, 5, 0, {0, 5}}, Case{{3, 4}, 5, 1, {3, 4}},
          Case{{3, 4}, 5, 0, {3, 4}}, Case{{-6, 8}, 5, 7, {-3, 4}}, Case{{-1, 0}, 32767, 0, {-32767, 0}},
          Case{{-32768, -32768}, 32767, 1, {-23169, -23169}},
          Case{{-32768, -32768}, 32767, 0, {-32768, -32768}},
          Case{{-32768, -32768}, 0, 0, {-32768, -32768}}}) {
        VkComplex16 out{};
        row.complexInt16(c.level, &c.in, &out, 1, c.greater);
        EXPECT_EQ(out, c.out) << c.in << " level " << c.level << " greater " << c.greater;
    }
    // {6, 8} has magnitude 10 and is halved to reach level 5; {3, 4} is doubled to reach level 10.
    // Both factors are exact, so plain equality is fair.
    const VkComplex64 big{6, 8};
    VkComplex64 d{};
    row.complexDouble(5.0, &big, &d, 1, 1);
    EXPECT_EQ(d.re, 3.0);
    EXPECT_EQ(d.im, 4.0);
    const VkComplex64 small{3, 4};
    row.complexDouble(10.0, &small, &d, 1, 0);
    EXPECT_EQ(d.re, 6.0);
    EXPECT_EQ(d.im, 8.0);
    // Zero has no direction to keep, so the less form puts the whole level into the real part.
    const VkComplex64 zero{0, 0};
    row.complexDouble(10.0, &zero, &d, 1, 0);
    EXPECT_EQ(d.re, 10.0);
    EXPECT_EQ(d.im, 0.0);
    // The first element checks that a zero keeps the sign of its imaginary part when its real part
    // becomes the level. The second uses a tolerance because some indices rescale with an
    // estimate.
    VkComplex32 f[2] = {{0.0f, -0.0f}, {3.0f, 4.0f}};
    row.complexFloatInPlace(10.0f, f, 2, 0);
    EXPECT_EQ(Bits(f[0].re), Bits(10.0f));
    EXPECT_EQ(Bits(f[0].im), Bits(-0.0f));
    EXPECT_NEAR(f[1].re, 6.0f, 1e-5f);
    EXPECT_NEAR(f[1].im, 8.0f, 1e-5f);
    // At level 5 the squared limit is 25: {3, 4} reaches it exactly and stays, {3, 3} has 18 and
    // is replaced.
    const VkComplex16 values[2] = {{3, 4}, {3, 3}};
    VkComplex16 replaced[2];
    row.belowToValueComplexInt16(values, replaced, 2, 5, {1, -1});
    EXPECT_EQ(replaced[0], (VkComplex16{3, 4}));
    EXPECT_EQ(replaced[1], (VkComplex16{1, -1}));
}

/// Complex int16 elements of every size, the extremes among them.
std::vector<VkComplex16> Int16Elements(std::mt19937& random, size_t count) {
    std::vector<VkComplex16> values(count);
    for (auto& c : values) {
        // One shift for both parts spreads the elements over all magnitudes. Without it nearly all
        // random elements would be large and low levels would hardly be tested from below.
        const int shift = static_cast<int>(random() % 16);
        c = {static_cast<int16_t>(static_cast<int16_t>(random()) >> shift),
             static_cast<int16_t>(static_cast<int16_t>(random()) >> shift)};
        // About one element in sixteen gets extreme parts. With both at -32768 the squared
        // magnitude is 2^31, which catches a signed 32-bit sum.
        if (random() % 16 == 0)
            c = {static_cast<int16_t>(random() & 1 ? -32768 : 0),
                 static_cast<int16_t>(random() & 1 ? -32768 : 32767)};
    }
    return values;
}

/// trunc(|c|·level/|element| + k), limited to 32767, with the sign of c; where the exact value comes within
/// the double computation's error of a step, either neighbour.
bool RescaledPart(int16_t part, int16_t c, long double factor, bool greater) {
    // A zero part has to stay zero even in the less form, where the offset of almost one rounds
    // other fractions up.
    if (c == 0)
        return part == 0;
    // The offset turns truncation into rounding towards the level. A magnitude of 3.54 gives 3
    // with the tiny offset and 4.54, hence 4, with the one just below 1. An exact 3 remains 3 in
    // both cases, since 3.99999999996 still truncates to 3.
    const long double k = greater ? 1.25e-11L : 0.9999999999582077L;
    const long double magnitude = std::fabs(static_cast<long double>(c)) * factor + k;
    const long double whole = std::min(std::floor(magnitude), 32767.0L);
    // Within 1e-9 of a whole number the kernel's double arithmetic may land on the other side of
    // the step. An exact 3 in the less form is such a case, as its sum is about 4e-11 short of 4.
    const bool nearStep =
        magnitude - std::floor(magnitude) < 1e-9L || std::ceil(magnitude) - magnitude < 1e-9L;
    const long double got = std::fabs(static_cast<long double>(part));
    // A part that truncated to zero has no sign to compare; other parts must keep the sign of
    // their input.
    if (part != 0 && (part < 0) != (c < 0))
        return false;
    // The last condition is needed because the limit of 32767 would otherwise admit 32768, that is
    // a part of -32768, as a neighbour.
    return got == whole || (nearStep && std::fabs(got - whole) <= 1 && got <= 32767);
}

TEST_P(ThresholdComplex, Int16ElementsRescaleToTheLevelRoundingTowardsIt) {
    std::mt19937 random(61);
    const auto& row = Row();
    // At level 0 the less form selects nothing, as no squared magnitude is below zero, and the
    // greater form shrinks every nonzero element to zero.
    for (const int16_t level :
         {int16_t{0}, int16_t{1}, int16_t{5}, int16_t{1000}, int16_t{23170}, int16_t{32767}}) {
        for (const int32_t greater : {0, 1}) {
            for (const int32_t len : {1, 3, 4, 5, 9, 64}) {
                for (const size_t offset : {0, 4, 8, 12, 2}) {
                    const std::vector<VkComplex16> values = Int16Elements(random, static_cast<size_t>(len));
                    Placed<VkComplex16> data(values.size(), offset);
                    data.Fill(values);
                    row.complexInt16(level, data.data(), data.data(), len, greater);
                    // The destination gets a different offset from the in-place array, so the
                    // equality below also shows that placement does not change results.
                    Placed<VkComplex16> out(values.size(), (offset + 4) % 16);
                    row.complexInt16(level, values.data(), out.data(), len, greater);
                    ASSERT_TRUE(data.GuardsIntact() && out.GuardsIntact());
                    for (size_t i = 0; i < values.size(); ++i) {
                        const VkComplex16 c = values[i];
                        const VkComplex16 r = data.Get(i);
                        ASSERT_EQ(out.Get(i), r) << "in place and to a destination differ";
                        // The sum can reach 2^31, so it is built in 64 bits; a 32-bit sum would
                        // turn negative and select the wrong elements.
                        const int64_t p = int64_t{c.re} * c.re + int64_t{c.im} * c.im;
                        const int64_t l2 = int64_t{level} * level;
                        // Both comparisons are strict, so an element exactly at the level must
                        // come back unchanged in either mode.
                        if (!(greater ? p > l2 : p < l2)) {
                            ASSERT_EQ(r, c) << "level " << level << " greater " << greater;
                        } else if (p == 0) {
                            // Just the less form gets here, since a squared magnitude of zero
                            // cannot exceed the squared level.
                            ASSERT_EQ(r, (VkComplex16{level, 0}));
                        } else {
                            // The root is taken in long double from the exact integer sum, so the
                            // reference error stays far below the 1e-9 margin used by
                            // RescaledPart.
                            const long double factor = level / std::sqrt(static_cast<long double>(p));
                            ASSERT_TRUE(RescaledPart(r.re, c.re, factor, greater) &&
                                        RescaledPart(r.im, c.im, factor, greater))
                                << c << " gave " << r << " level " << level << " greater " << greater;
                        }
                    }
                }
            }
        }
    }
}

/// Complex floats with magnitudes from 2^-30 to 2^30, exactly at the level, zero, and beyond the range
/// where the squared magnitude stays a normal float.
std::vector<VkComplex32> FloatElements(std::mt19937& random, size_t count, float level) {
    std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<VkComplex32> values(count);
    for (auto& c : values) {
        const float a = angle(random);
        // The first factor lies from 1 to just under 2 and the exponent from -30 to 30, so
        // magnitudes are spread evenly over the powers of two rather than crowding at the top.
        float magnitude = std::ldexp(1.0f + static_cast<float>(random() % 1000) / 1000.0f, exponent(random));
        switch (random() % 10) {
        case 0:
            // Since 0.36 + 0.64 = 1, the squared magnitude meets the squared level up to rounding,
            // which exercises the boundary of the strict comparison. The continue skips the
            // assignment after the switch, which would overwrite the element.
            c = {0.6f * level, 0.8f * level};
            continue;
        case 1:
            c = {random() & 1 ? 0.0f : -0.0f, random() & 1 ? 0.0f : -0.0f};
            continue;
        case 2:
            // In float the square of 3e25 overflows to infinity and the square of 3e-25 underflows
            // to zero, although the elements themselves are ordinary numbers. The break leads on
            // to the assignment with the random phase.
            magnitude = random() & 1 ? 3e25f : 3e-25f;
            break;
        case 3:
            // Here 1e38 is close to the largest float and 1e-40 is already subnormal.
            magnitude = random() & 1 ? 1e38f : 1e-40f;
            break;
        }
        c = {magnitude * std::cos(a), magnitude * std::sin(a)};
    }
    return values;
}

TEST_P(ThresholdComplex, FloatElementsRescaleToTheLevelKeepingTheirPhase) {
    std::mt19937 random(67);
    const auto& row = Row();
    // Index 0 rescales exactly (rounded once); the estimate leaves a few units of 2^-23 relative.
    const float tolerance = Index() == vkIndexX87 ? 1.2e-7f : 1e-6f;
    for (const float level : {1.0f, 5.0f, 1e-3f, 1e6f}) {
        // In contrast to the int16 and double kernels, the float kernels take the greater form
        // just for the value 1, so flag 2 has to behave like 0.
        for (const int32_t greater : {0, 1, 2}) {
            for (const int32_t len : {1, 3, 4, 5, 8, 9, 64}) {
                for (const size_t offset : {0, 4, 8, 12, 2}) {
                    const std::vector<VkComplex32> values =
                        FloatElements(random, static_cast<size_t>(len), level);
                    Placed<VkComplex32> data(values.size(), offset);
                    data.Fill(values);
                    row.complexFloatInPlace(level, data.data(), len, greater);
                    Placed<VkComplex32> out(values.size(), (offset + 8) % 16);
                    row.complexFloat(level, values.data(), out.data(), len, greater);
                    ASSERT_TRUE(data.GuardsIntact() && out.GuardsIntact());
                    for (size_t i = 0; i < values.size(); ++i) {
                        const VkComplex32 c = values[i];
                        const VkComplex32 r = data.Get(i);
                        ASSERT_EQ(Bits(out.Get(i).re), Bits(r.re));
                        ASSERT_EQ(Bits(out.Get(i).im), Bits(r.im));
                        // The same element is processed alone and must match bit for bit. Results
                        // may therefore not depend on whether an element falls into the vector
                        // body or the remainder.
                        VkComplex32 alone;
                        row.complexFloat(level, &c, &alone, 1, greater);
                        ASSERT_EQ(Bits(alone.re), Bits(r.re)) << "lanes and single elements differ";
                        ASSERT_EQ(Bits(alone.im), Bits(r.im));
                        // Selection is judged in float, as overflow and underflow are part of the
                        // rule: 3e25 gives infinity and counts as above the level, 3e-25 gives
                        // zero and counts as below.
                        const float p = c.re * c.re + c.im * c.im;
                        const bool selected = greater == 1 ? p > level * level : p < level * level;
                        if (!selected) {
                            ASSERT_EQ(Bits(r.re), Bits(c.re));
                            ASSERT_EQ(Bits(r.im), Bits(c.im));
                        } else if (c.re == 0.0f && c.im == 0.0f) {
                            // The branch looks at the parts, not at p. An element of 3e-25 has p
                            // equal to zero too, but it has a direction and must be rescaled in
                            // the branch below.
                            ASSERT_EQ(r.re, level);
                            ASSERT_EQ(Bits(r.im), Bits(c.im));
                        } else {
                            // The magnitude comes from hypot in long double, so the elements whose
                            // float square overflows or vanishes still get a usable reference.
                            const long double magnitude = std::hypot(static_cast<long double>(c.re), c.im);
                            const long double re = c.re * (level / magnitude);
                            const long double im = c.im * (level / magnitude);
                            // A rescaled element has the level as its magnitude, so the allowed
                            // error grows with the level and not with the input.
                            ASSERT_LE(std::fabs(r.re - re), tolerance * level)
                                << c.re << ", " << c.im << " level " << level;
                            ASSERT_LE(std::fabs(r.im - im), tolerance * level)
                                << c.re << ", " << c.im << " level " << level;
                        }
                    }
                }
            }
        }
    }
}

TEST_P(ThresholdComplex, DoubleElementsRescaleToTheLevel) {
    std::mt19937 random(71);
    std::uniform_real_distribution<double> part(-100.0, 100.0);
    const auto& row = Row();
    // Here -3 stands for the nonzero flags other than 1, which the double kernel also takes as the
    // greater form.
    for (const int32_t greater : {0, 1, -3}) {
        std::vector<VkComplex64> values(41);
        for (auto& c : values)
            c = {part(random), part(random)};
        // 900 + 1600 is exactly 2500, the squared level, so this element must stay unchanged in
        // both forms.
        values[0] = {30.0, 40.0};
        values[1] = {0.0, 0.0};
        // The square overflows to infinity, yet the greater form must give finite parts, about
        // 35.36 and -35.36.
        values[2] = {1e300, -1e300};
        // The square of this subnormal is zero. The less form must still see a nonzero element and
        // scale it up to {50, 0} instead of dividing by a zero magnitude.
        values[3] = {3e-320, 0.0};
        Placed<VkComplex64> data(values.size(), 8);
        data.Fill(values);
        row.complexDouble(50.0, data.data(), data.data(), static_cast<int32_t>(values.size()), greater);
        for (size_t i = 0; i < values.size(); ++i) {
            const VkComplex64 c = values[i];
            const VkComplex64 r = data.Get(i);
            const double p = c.re * c.re + c.im * c.im;
            if (!(greater != 0 ? p > 2500.0 : p < 2500.0)) {
                EXPECT_EQ(Bits(r.re), Bits(c.re));
                EXPECT_EQ(Bits(r.im), Bits(c.im));
            } else if (p == 0 && c.re == 0) {
                EXPECT_EQ(r.re, 50.0);
                EXPECT_EQ(Bits(r.im), Bits(0.0));
            } else {
                const long double magnitude = std::hypot(static_cast<long double>(c.re), c.im);
                // Doubles between 32 and 64 are 7.1e-15 apart, so the tolerance allows about
                // fourteen steps at the largest results.
                EXPECT_NEAR(r.re, c.re * (50.0L / magnitude), 1e-13) << c.re << ", " << c.im;
                EXPECT_NEAR(r.im, c.im * (50.0L / magnitude), 1e-13) << c.re << ", " << c.im;
            }
        }
    }
}

TEST_P(ThresholdComplex, InfinitePartsRescaleAlongTheirDirection) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto& row = Row();
    // With two infinite parts the direction is the diagonal, so each part becomes 5 / sqrt(2),
    // about 3.54.
    const float h = 5.0f / std::sqrt(2.0f);
    struct Case {
        VkComplex32 in, out;
    };
    // With one infinite part the finite one contributes nothing to the direction and goes to zero,
    // while the infinite one becomes the level with its sign. Dividing infinity by an infinite
    // magnitude would give NaN instead.
    for (const Case& c : {Case{{inf, 1.0f}, {5.0f, 0.0f}}, Case{{-2.0f, -inf}, {-0.0f, -5.0f}},
                          Case{{inf, -inf}, {h, -h}}, Case{{-inf, 0.0f}, {-5.0f, 0.0f}}}) {
        // The filler has a squared magnitude of 0.5, below 25, so the greater form leaves it alone
        // and just the element at position 6 is rescaled.
        std::vector<VkComplex32> data(9, VkComplex32{0.5f, 0.5f});
        data[6] = c.in; // in the vector body
        row.complexFloatInPlace(5.0f, data.data(), 9, 1);
        EXPECT_NEAR(data[6].re, c.out.re, 1e-5f) << c.in.re << ", " << c.in.im;
        EXPECT_NEAR(data[6].im, c.out.im, 1e-5f) << c.in.re << ", " << c.in.im;
        const VkComplex64 in{c.in.re, c.in.im};
        VkComplex64 out{};
        row.complexDouble(5.0, &in, &out, 1, 1);
        EXPECT_NEAR(out.re, c.out.re, 1e-6);
        EXPECT_NEAR(out.im, c.out.im, 1e-6);
    }
}

TEST_P(ThresholdComplex, NaNPartsAndNaNLevelsSelectNothing) {
    const float nan = std::nanf("");
    const auto& row = Row();
    // Comparisons with NaN are false, so neither form selects an element with a NaN part, nor any
    // element against a NaN level.
    VkComplex32 f[5] = {{nan, 1.0f}, {1.0f, nan}, {100.0f, 0.0f}, {0.0f, 0.0f}, {nan, nan}};
    row.complexFloatInPlace(2.0f, f, 2, 1);
    EXPECT_TRUE(std::isnan(f[0].re) && f[0].im == 1.0f && f[1].re == 1.0f && std::isnan(f[1].im));
    // Both modes run over the same two elements. A kernel that tested the negated comparison would
    // select here, and 100 or 0 would change.
    row.complexFloatInPlace(nan, f + 2, 2, 1);
    row.complexFloatInPlace(nan, f + 2, 2, 0);
    EXPECT_EQ(f[2].re, 100.0f);
    EXPECT_EQ(f[3].re, 0.0f);
    VkComplex64 d[2] = {{std::nan(""), 3.0}, {7.0, 0.0}};
    row.complexDouble(1.0, d, d, 1, 1);
    row.complexDouble(std::nan(""), d + 1, d + 1, 1, 0);
    EXPECT_EQ(d[0].im, 3.0);
    EXPECT_EQ(d[1].re, 7.0);
}

// Comparing bits tells -0 from +0 and lets identical NaNs count as equal, which operator== on
// floating-point parts would not.
template <class C> bool SameElement(C a, C b) {
    return Bits(a.re) == Bits(b.re) && Bits(a.im) == Bits(b.im);
}
// For int16 elements overload resolution prefers this function to the template.
bool SameElement(VkComplex16 a, VkComplex16 b) {
    return a == b;
}

/// Runs a value kernel in place and to a destination over `values`, against selection by `selected`.
template <class C, class Kernel, class InPlace, class Selected>
void CheckValues(const std::vector<C>& values, C value, Kernel kernel, InPlace inPlace, Selected selected) {
    for (const size_t offset : {0, 4, 8, 12, 2}) {
        Placed<C> out(values.size(), offset);
        kernel(values.data(), out.data(), static_cast<int32_t>(values.size()));
        // The in-place run starts at another offset than the destination run, so one pass covers
        // two placements.
        Placed<C> data(values.size(), (offset + 4) % 16);
        data.Fill(values);
        inPlace(data.data(), static_cast<int32_t>(values.size()));
        // A failed ASSERT leaves this helper but not the test that called it, so the following
        // CheckValues calls still run.
        ASSERT_TRUE(out.GuardsIntact() && data.GuardsIntact());
        for (size_t i = 0; i < values.size(); ++i) {
            // The expected element depends on the untouched input alone, so it serves both runs.
            // Unselected elements must come back with their bits intact.
            const C expected = selected(values[i]) ? value : values[i];
            ASSERT_TRUE(SameElement(out.Get(i), expected)) << i << " at " << offset;
            ASSERT_TRUE(SameElement(data.Get(i), expected)) << i << " in place at " << offset;
        }
    }
}

TEST_P(ThresholdComplex, ValueFormsReplaceTheSelectedElements) {
    std::mt19937 random(73);
    const auto& row = Row();
    const std::vector<VkComplex16> shorts = Int16Elements(random, 37);
    // Level 0 has nothing below it and every nonzero element above it; level 32767 leaves mostly
    // the elements with large parts above.
    for (const int16_t level : {int16_t{0}, int16_t{100}, int16_t{32767}}) {
        const int64_t l2 = int64_t{level} * level;
        const auto power = [](VkComplex16 c) { return int64_t{c.re} * c.re + int64_t{c.im} * c.im; };
        CheckValues<VkComplex16>(
            shorts, {1, -1},
            [&](const VkComplex16* s, VkComplex16* d, int32_t n) {
                // For int16 and float the in-place run passes one pointer as source and
                // destination, so these kernels must tolerate full overlap.
                row.belowToValueComplexInt16(s, d, n, level, {1, -1});
            },
            [&](VkComplex16* d, int32_t n) {
                row.belowToValueComplexInt16(d, d, n, level, {1, -1});
            },
            [&](VkComplex16 c) { return power(c) < l2; });
        CheckValues<VkComplex16>(
            shorts, {-7, 9},
            [&](const VkComplex16* s, VkComplex16* d, int32_t n) {
                row.aboveToValueComplexInt16(s, d, n, level, {-7, 9});
            },
            [&](VkComplex16* d, int32_t n) {
                row.aboveToValueComplexInt16(d, d, n, level, {-7, 9});
            },
            [&](VkComplex16 c) { return power(c) > l2; });
    }
    const std::vector<VkComplex32> floats = FloatElements(random, 41, 5.0f);
    // The sum stays in float like the kernel's selection, so elements whose square overflows count
    // as above and those whose square vanishes count as below.
    const auto floatPower = [](VkComplex32 c) { return c.re * c.re + c.im * c.im; };
    CheckValues<VkComplex32>(
        floats, {1.0f, -1.0f},
        [&](const VkComplex32* s, VkComplex32* d, int32_t n) {
            row.belowToValueComplexFloat(s, d, n, 5.0f, {1.0f, -1.0f});
        },
        [&](VkComplex32* d, int32_t n) {
            row.belowToValueComplexFloat(d, d, n, 5.0f, {1.0f, -1.0f});
        },
        [&](VkComplex32 c) { return floatPower(c) < 25.0f; });
    CheckValues<VkComplex32>(
        floats, {0.0f, 2.0f},
        [&](const VkComplex32* s, VkComplex32* d, int32_t n) {
            row.aboveToValueComplexFloat(s, d, n, 5.0f, {0.0f, 2.0f});
        },
        [&](VkComplex32* d, int32_t n) {
            row.aboveToValueComplexFloat(d, d, n, 5.0f, {0.0f, 2.0f});
        },
        [&](VkComplex32 c) { return floatPower(c) > 25.0f; });
    std::vector<VkComplex64> doubles(29);
    // Parts within 4 put roughly 44 in 100 elements inside the circle of radius 3, so both
    // outcomes occur often.
    std::uniform_real_distribution<double> part(-4.0, 4.0);
    for (auto& c : doubles)
        c = {part(random), part(random)};
    doubles[5] = {1.8, 2.4}; // exactly at the level 3
    const auto doublePower = [](VkComplex64 c) { return c.re * c.re + c.im * c.im; };
    CheckValues<VkComplex64>(
        doubles, {9.0, 9.0},
        [&](const VkComplex64* s, VkComplex64* d, int32_t n) {
            row.belowToValueComplexDouble(s, d, n, 3.0, {9.0, 9.0});
        },
        [&](VkComplex64* d, int32_t n) {
            // The double forms have an in-place entry of their own, which is called here instead
            // of passing the same pointer twice.
            row.belowToValueComplexDoubleInPlace(d, n, 3.0, {9.0, 9.0});
        },
        [&](VkComplex64 c) { return doublePower(c) < 9.0; });
    CheckValues<VkComplex64>(
        doubles, {-1.0, 0.0},
        [&](const VkComplex64* s, VkComplex64* d, int32_t n) {
            row.aboveToValueComplexDouble(s, d, n, 3.0, {-1.0, 0.0});
        },
        [&](VkComplex64* d, int32_t n) {
            row.aboveToValueComplexDoubleInPlace(d, n, 3.0, {-1.0, 0.0});
        },
        [&](VkComplex64 c) { return doublePower(c) > 9.0; });
}

VK_EVERY_INDEX(ThresholdComplex);

} // namespace
