// The threshold unit's replacement and magnitude forms on every processor index, against their rules
// written element by element.

#include "vectorkit/convert/vkThresholdValue.h"

#include "ThresholdTestSupport.h"

#include <functional>
#include <random>
#include <type_traits>

namespace {

// Row() is given no index, so the kernels a test reaches depend on the index that the base class
// forces for as long as the fixture lives.
class ThresholdToValue : public OnEveryIndex {
protected:
    const VkThresholdValueRow& Row() const { return vkRowOf(vkThresholdValueTable); }
};

// A suite of its own, so the magnitude tests run and filter under a separate name. It inherits
// Row() and the index handling, but not the instantiation, which needs its own line at the end.
class ThresholdMagnitude : public ThresholdToValue {};

/// Elements around ±4: some equal to ±level exactly, zeros of both signs and, for floating point,
/// infinities and NaNs of both signs.
template <class E> std::vector<E> Elements(std::mt19937& random, size_t count, E level) {
    std::vector<E> values(count);
    for (E& x : values) {
        // One draw in ten picks the kind. Each special kind therefore makes up about a tenth of
        // the elements, and the rest are ordinary values, so even the longer arrays mix lanes that
        // are replaced with lanes that are kept.
        const unsigned kind = random() % 10;
        if constexpr (std::is_floating_point_v<E>) {
            // Exact hits on the level separate < from <=, which uniform values would almost never
            // do. With a level of 0.0 the negated level is -0.0, another signed zero.
            if (kind == 0)
                x = random() & 1 ? level : -level;
            else if (kind == 1)
                x = random() & 1 ? E(0.0) : E(-0.0);
            else if (kind == 2)
                x = random() & 1 ? std::numeric_limits<E>::quiet_NaN() : -std::numeric_limits<E>::quiet_NaN();
            else if (kind == 3)
                x = random() & 1 ? std::numeric_limits<E>::infinity() : -std::numeric_limits<E>::infinity();
            else
                x = std::uniform_real_distribution<E>(-8, 8)(random);
        } else {
            // Negating an int16_t promotes it to int, hence the cast. For a level of -32768 the
            // negation is 32768, which wraps back to -32768, so both choices then give the level
            // itself. The last branch shifts a full-width random value right by 0 to 15 bits for
            // int16_t, or 0 to 31 for int32_t, so small magnitudes of either sign turn up as well
            // as large ones.
            if (kind == 0)
                x = static_cast<E>(random() & 1 ? level : -level);
            else if (kind == 1)
                x = random() & 1 ? std::numeric_limits<E>::min() : std::numeric_limits<E>::max();
            else if (kind == 2)
                x = 0;
            else
                x = static_cast<E>(static_cast<E>(random()) >> (random() % (8 * sizeof(E))));
        }
    }
    return values;
}

// With == a NaN would differ from itself and -0.0 would pass for 0.0. Comparing bit patterns makes
// a rule that passes its element through demand the very same NaN and the same zero sign.
template <class E> bool Same(E a, E b) {
    if constexpr (std::is_floating_point_v<E>)
        return Bits(a) == Bits(b);
    else
        return a == b;
}

/// Runs `kernel` (src, dst, len) over elements at several lengths and offsets, in place where
/// `inPlace`, and compares each result with `rule` of its element.
template <class E>
void Check(std::mt19937& random, E level, bool inPlace,
           const std::function<void(const E*, E*, int32_t)>& kernel, const std::function<E(E)>& rule) {
    for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 130}) {
        // These offsets apply to the destination, while the source stays 16 bytes past a boundary.
        // Offsets 2 and 1 put float and double elements off their own grid, and 4 and 12 already
        // do so for double.
        for (const size_t offset : {0, 4, 8, 12, 2, 1}) {
            // The input is kept apart from both placed arrays because an in-place run overwrites
            // its source, and the rule needs the original element afterwards. The generator
            // carries on from one case to the next, so each gets new values, yet a fixed seed
            // repeats the whole sequence.
            const std::vector<E> values = Elements(random, static_cast<size_t>(len), level);
            Placed<E> src(values.size(), 16);
            src.Fill(values);
            Placed<E> dst(values.size(), offset);
            // In place, the kernel gets the destination as both arguments, so reads and writes
            // share the tested offset. A kernel without a source parameter is wrapped in a lambda
            // that ignores the first pointer, so the destination must be filled beforehand.
            if (inPlace) {
                dst.Fill(values);
                kernel(dst.data(), dst.data(), len);
            } else {
                kernel(src.data(), dst.data(), len);
            }
            // A failed ASSERT returns from Check and not from the test, so the test's later Check
            // calls still run.
            ASSERT_TRUE(dst.GuardsIntact()) << len << " at " << offset;
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_TRUE(Same(dst.Get(i), rule(values[i])))
                    << +values[i] << " gave " << +dst.Get(i) << ", len " << len << " at " << offset;
        }
    }
}

TEST_P(ThresholdToValue, OneSidedFormsReplaceBeyondTheLevel) {
    std::mt19937 random(41);
    const auto& row = Row();
    Check<float>(
        random, 0.5f, false,
        [&](const float* s, float* d, int32_t n) { row.belowToValue(s, d, n, 0.5f, -7.0f); },
        [](float x) { return 0.5f <= x ? x : -7.0f; });
    Check<float>(
        random, 0.5f, false,
        [&](const float* s, float* d, int32_t n) { row.aboveToValue(s, d, n, 0.5f, -7.0f); },
        [](float x) { return 0.5f < x ? -7.0f : x; });
    // A negative level shows that the comparison is signed and does not look at magnitude: -2.0
    // lies below -1.25 and becomes 3.0, while 0.0 stays.
    Check<double>(
        random, -1.25, false,
        [&](const double* s, double* d, int32_t n) { row.belowToValueDouble(s, d, n, -1.25, 3.0); },
        [](double x) { return -1.25 <= x ? x : 3.0; });
    Check<double>(
        random, -1.25, false,
        [&](const double* s, double* d, int32_t n) { row.aboveToValueDouble(s, d, n, -1.25, 3.0); },
        [](double x) { return -1.25 < x ? 3.0 : x; });
    // The in-place kernels take no source pointer, so these cases must pass true to Check.
    Check<double>(
        random, 2.0, true,
        [&](const double*, double* d, int32_t n) { row.belowToValueDoubleInPlace(d, n, 2.0, 0.0); },
        [](double x) { return 2.0 <= x ? x : 0.0; });
    Check<double>(
        random, 2.0, true,
        [&](const double*, double* d, int32_t n) { row.aboveToValueDoubleInPlace(d, n, 2.0, 0.0); },
        [](double x) { return 2.0 < x ? 0.0 : x; });
    // The end levels give one-sided extremes. Nothing is below -32768, so the below form must copy
    // its input, while the above form replaces every element except -32768. At 32767 the roles
    // swap.
    for (const int16_t level : {int16_t{-32768}, int16_t{-5}, int16_t{0}, int16_t{100}, int16_t{32767}}) {
        Check<int16_t>(
            random, level, false,
            [&](const int16_t* s, int16_t* d, int32_t n) { row.belowToValueInt16(s, d, n, level, 9); },
            [level](int16_t x) { return x < level ? int16_t{9} : x; });
        Check<int16_t>(
            random, level, false,
            [&](const int16_t* s, int16_t* d, int32_t n) { row.aboveToValueInt16(s, d, n, level, -9); },
            [level](int16_t x) { return x > level ? int16_t{-9} : x; });
    }
}

TEST_P(ThresholdToValue, TwoSidedFormsReplaceOutsideTheRange) {
    std::mt19937 random(43);
    const auto& row = Row();
    for (const bool inPlace : {false, true}) {
        // The level given to Check is the upper bound. As the range is symmetric, the generated
        // ±level elements land exactly on both bounds and must stay. NaN fails -1 <= x and so
        // takes the lower replacement, -10, whatever its sign.
        Check<float>(
            random, 1.0f, inPlace,
            [&](const float* s, float* d, int32_t n) {
                // The same flag picks the kernel here and the array setup in Check, and the two
                // must agree: the in-place kernel would otherwise run on a destination that still
                // holds its initial bytes.
                if (inPlace)
                    row.outsideToValuesInPlace(d, n, -1.0f, -10.0f, 1.0f, 10.0f);
                else
                    row.outsideToValues(s, d, n, -1.0f, -10.0f, 1.0f, 10.0f);
            },
            [](float x) { return !(-1.0f <= x) ? -10.0f
                                 : 1.0f < x    ? 10.0f
                                               : x; });
        Check<double>(
            random, 1.0, inPlace,
            [&](const double* s, double* d, int32_t n) {
                if (inPlace)
                    row.outsideToValuesDoubleInPlace(d, n, -1.0, -10.0, 1.0, 10.0);
                else
                    row.outsideToValuesDouble(s, d, n, -1.0, -10.0, 1.0, 10.0);
            },
            [](double x) { return !(-1.0 <= x) ? -10.0
                                  : 1.0 < x    ? 10.0
                                               : x; });
        // The replacements lie inside the range, which tells this form from a clamp: 301 becomes 1
        // and not 300, and -301 becomes -1.
        Check<int16_t>(
            random, 300, inPlace,
            [&](const int16_t* s, int16_t* d, int32_t n) {
                if (inPlace)
                    row.outsideToValuesInt16InPlace(d, n, -300, -1, 300, 1);
                else
                    row.outsideToValuesInt16(s, d, n, -300, -1, 300, 1);
            },
            [](int16_t x) { return x < -300  ? int16_t{-1}
                                   : x > 300 ? int16_t{1}
                                             : x; });
        // The bounds do not fit in 16 bits and the replacements are the ends of the type, so the
        // comparison and the stored value both need the full 32 bits.
        Check<int32_t>(
            random, 70000, inPlace,
            [&](const int32_t* s, int32_t* d, int32_t n) {
                if (inPlace)
                    row.outsideToValuesInt32InPlace(d, n, -70000, INT32_MIN, 70000, INT32_MAX);
                else
                    row.outsideToValuesInt32(s, d, n, -70000, INT32_MIN, 70000, INT32_MAX);
            },
            [](int32_t x) { return x < -70000  ? INT32_MIN
                                   : x > 70000 ? INT32_MAX
                                               : x; });
    }
}

/// The floating-point magnitude rules: above, the kit's minimum with the level, then its maximum with the
/// negated level; below, the kit's maximum of the magnitude and the level, with the element's sign bit.
template <class E> E AboveAbs(E x, E level) {
    // The order of the operands decides the odd cases, since a false comparison yields the second
    // one. NaN < 2 is false, so NaN of either sign gives 2, while -3 passes here and is raised to
    // -2 by the next line. With level 0.0 every element ends as -0.0, because 0.0 > -0.0 is false.
    const E limited = x < level ? x : level;
    return limited > -level ? limited : -level;
}
template <class E> E BelowAbs(E x, E level) {
    // NaN fails the comparison and takes the level, then gets its own sign back, so a negative NaN
    // with level 2 gives -2. A -0.0 likewise gives -2, as copysign reads the sign bit and not the
    // value.
    const E raised = std::fabs(x) > level ? std::fabs(x) : level;
    return std::copysign(raised, x);
}

TEST_P(ThresholdMagnitude, FloatingPointFormsBoundTheMagnitudeAndKeepTheSign) {
    std::mt19937 random(47);
    const auto& row = Row();
    // These kernels take the level by address. There is no separate in-place entry here, so the
    // in-place case passes the same pointer twice.
    for (const float level : {0.0f, 2.0f, 1e-3f}) {
        Check<float>(
            random, level, false, [&](const float* s, float* d, int32_t n) { row.aboveAbs(s, d, n, &level); },
            [level](float x) { return AboveAbs(x, level); });
        Check<float>(
            random, level, true, [&](const float*, float* d, int32_t n) { row.belowAbs(d, d, n, &level); },
            [level](float x) { return BelowAbs(x, level); });
    }
    // The arrangement is swapped against the float cases: here the above form runs in place and
    // the below form between two arrays.
    for (const double level : {0.0, 3.5}) {
        Check<double>(
            random, level, true,
            [&](const double*, double* d, int32_t n) { row.aboveAbsDouble(d, d, n, &level); },
            [level](double x) { return AboveAbs(x, level); });
        Check<double>(
            random, level, false,
            [&](const double* s, double* d, int32_t n) { row.belowAbsDouble(s, d, n, &level); },
            [level](double x) { return BelowAbs(x, level); });
    }
}

TEST_P(ThresholdMagnitude, IntegerFormsBoundTheMagnitudeWithZeroCountingAsPositive) {
    std::mt19937 random(53);
    const auto& row = Row();
    // The levels are not negative, which keeps the bounds of std::clamp in order and the negated
    // level in range. At 32767 the above form changes one value, -32768, to -32767.
    for (const int16_t level : {int16_t{0}, int16_t{2}, int16_t{1000}, int16_t{32767}}) {
        Check<int16_t>(
            random, level, false,
            [&](const int16_t* s, int16_t* d, int32_t n) { row.aboveAbsInt16(s, d, n, level); },
            [level](int16_t x) { return std::clamp<int16_t>(x, static_cast<int16_t>(-level), level); });
        Check<int16_t>(
            random, level, true,
            [&](const int16_t*, int16_t* d, int32_t n) { row.belowAbsInt16(d, d, n, level); },
            [level](int16_t x) {
                // Zero takes the positive branch, so it becomes +level, unlike a floating-point
                // -0.0. The cast is needed because -level is an int and std::min wants two
                // arguments of one type. With level 32767, -32768 stays as it is.
                return x >= 0 ? std::max(x, level) : std::min(x, static_cast<int16_t>(-level));
            });
    }
    // INT32_MAX negates to -2147483647 without overflow. At that level the below form turns every
    // non-negative element into INT32_MAX and leaves INT32_MIN alone.
    for (const int32_t level : {0, 2, 123456, INT32_MAX}) {
        Check<int32_t>(
            random, level, true,
            [&](const int32_t*, int32_t* d, int32_t n) { row.aboveAbsInt32(d, d, n, level); },
            [level](int32_t x) { return std::clamp(x, -level, level); });
        Check<int32_t>(
            random, level, false,
            [&](const int32_t* s, int32_t* d, int32_t n) { row.belowAbsInt32(s, d, n, level); },
            [level](int32_t x) { return x >= 0 ? std::max(x, level) : std::min(x, -level); });
    }
}

// The expected values are written out by hand, so they also catch a mistake shared by a kernel and
// the rule it is checked against above.
TEST_P(ThresholdToValue, KnownVectorsOfEveryForm) {
    const auto& row = Row();
    std::vector<float> f{-0.5f, 0.0f, 0.5f};
    row.belowToValue(f.data(), f.data(), 3, 0.0f, -1.0f);
    EXPECT_EQ(f, (std::vector<float>{-1.0f, 0.0f, 0.5f}));
    f = {-0.5f, 0.0f, 0.5f};
    row.aboveToValue(f.data(), f.data(), 3, 0.0f, 9.0f);
    EXPECT_EQ(f, (std::vector<float>{-0.5f, 0.0f, 9.0f}));
    std::vector<int16_t> s{-11, -10, 0, 10, 11};
    row.outsideToValuesInt16InPlace(s.data(), 5, -10, -100, 10, 100);
    EXPECT_EQ(s, (std::vector<int16_t>{-100, -10, 0, 10, 100}));
    const float two = 2.0f;
    f = {-3.0f, -1.0f, 1.0f, 3.0f};
    row.aboveAbs(f.data(), f.data(), 4, &two);
    EXPECT_EQ(f, (std::vector<float>{-2.0f, -1.0f, 1.0f, 2.0f}));
    // The two zeros part by sign bit, to -2 and 2, and -5 is already beyond the level and stays.
    f = {-1.0f, -0.0f, 0.0f, 1.0f, -5.0f};
    row.belowAbs(f.data(), f.data(), 5, &two);
    EXPECT_EQ(f, (std::vector<float>{-2.0f, -2.0f, 2.0f, 2.0f, -5.0f}));
    std::vector<int32_t> i{-1, 0, 1, -5};
    row.belowAbsInt32(i.data(), i.data(), 4, 2);
    EXPECT_EQ(i, (std::vector<int32_t>{-2, 2, 2, -5}));
    // Level 0 raises nothing, so the array must come back unchanged, including -32768, whose
    // magnitude has no int16_t value. The next call works on this same array.
    s = {-32768, -1, 0, 1, 32767};
    row.belowAbsInt16(s.data(), s.data(), 5, 0);
    EXPECT_EQ(s, (std::vector<int16_t>{-32768, -1, 0, 1, 32767}));
    row.aboveAbsInt16(s.data(), s.data(), 5, 32767);
    EXPECT_EQ(s, (std::vector<int16_t>{-32767, -1, 0, 1, 32767}));
}

// TEST_P alone produces no runs, so both suites are instantiated. The range excludes vkIndexCount
// itself, and SetUp skips indices above the supported one.
VK_EVERY_INDEX(ThresholdToValue);
VK_EVERY_INDEX(ThresholdMagnitude);

} // namespace
