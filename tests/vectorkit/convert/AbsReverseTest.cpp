// Absolute values and reversal on every processor index, against bit operations and std::reverse.

#include "vectorkit/convert/vkAbs.h"
#include "vectorkit/convert/vkReverse.h"

#include "ThresholdTestSupport.h"

#include <algorithm>
#include <random>

namespace {

// Checks absolute values and reversal through the table rows that the fixtures' Row() selects, out
// of place and in place. Inputs go into guarded Placed buffers at varied byte offsets, and outputs
// are compared with masked bits, saturated integers or std::reverse. Floating-point inputs come
// from RandomPatterns, which makes the special values frequent. CheckReverse is shared by the
// three element widths and takes the two functions as lambdas, so the same lengths and offsets
// apply to each.
class Absolute : public OnEveryIndex {
protected:
    const VkAbsRow& Row() const { return vkRowOf(vkAbsTable); }
};

class Reverse : public OnEveryIndex {
protected:
    const VkReverseRow& Row() const { return vkRowOf(vkReverseTable); }
};

/// Random bit patterns: NaNs with payloads, infinities, zeros and subnormals of both signs among them.
template <class E, class Bits> std::vector<E> RandomPatterns(std::mt19937_64& random, size_t count) {
    // The mask covers the exponent field, bits 23 to 30 of a float or 52 to 62 of a double. Bits
    // must be an unsigned type of the same size as E.
    const Bits exponent = sizeof(E) == 4 ? Bits{0x7F800000u} : static_cast<Bits>(0x7FF0000000000000u);
    std::vector<E> values(count);
    for (E& x : values) {
        auto bits = static_cast<Bits>(random());
        // Uniform bits would rarely produce special exponents, so one value in four is forced.
        // From 0x3FC00000, setting the field gives the NaN 0x7FC00000 and clearing it gives the
        // subnormal 0x00400000.
        if (random() % 4 == 0) // exponent all ones or all zeros
            bits = random() & 1 ? bits | exponent : bits & ~exponent;
        std::memcpy(&x, &bits, sizeof x);
    }
    return values;
}

TEST_P(Absolute, FloatsLoseTheirSignBitOnly) {
    std::mt19937_64 random(3);
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            const std::vector<float> values =
                RandomPatterns<float, uint32_t>(random, static_cast<size_t>(len));
            // The source lies 4 bytes further on than the destination, modulo 16 (12 becomes 0),
            // so the two never share a 16-byte alignment.
            Placed<float> src(values.size(), (offset + 4) % 16);
            src.Fill(values);
            Placed<float> dst(values.size(), offset);
            ASSERT_EQ(Row().abs(src.data(), dst.data(), len), vkOk);
            Placed<float> inPlace(values.size(), offset);
            inPlace.Fill(values);
            ASSERT_EQ(Row().absInPlace(inPlace.data(), len), vkOk);
            ASSERT_TRUE(dst.GuardsIntact() && inPlace.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i) {
                // Comparing bits shows that only the sign is cleared: -0 becomes +0 and a NaN
                // keeps its payload.
                ASSERT_EQ(Bits(dst.Get(i)), Bits(values[i]) & 0x7FFFFFFFu) << len << " at " << offset;
                ASSERT_EQ(Bits(inPlace.Get(i)), Bits(values[i]) & 0x7FFFFFFFu) << len << " in place";
            }
        }
    }
}

TEST_P(Absolute, DoublesLoseTheirSignBitOnly) {
    std::mt19937_64 random(4);
    for (const int32_t len : {1, 2, 3, 5, 8, 9, 17, 100}) {
        // Offset 4 puts the doubles off their own 8-byte alignment; the other offsets keep it.
        for (const size_t offset : {0, 8, 16, 24, 4}) {
            const std::vector<double> values =
                RandomPatterns<double, uint64_t>(random, static_cast<size_t>(len));
            Placed<double> src(values.size(), 8);
            src.Fill(values);
            Placed<double> dst(values.size(), offset);
            Row().absDouble(src.data(), dst.data(), len);
            Placed<double> inPlace(values.size(), offset);
            inPlace.Fill(values);
            Row().absDoubleInPlace(inPlace.data(), len);
            ASSERT_TRUE(dst.GuardsIntact() && inPlace.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i) {
                ASSERT_EQ(Bits(dst.Get(i)), Bits(values[i]) & ~(uint64_t{1} << 63))
                    << len << " at " << offset;
                ASSERT_EQ(Bits(inPlace.Get(i)), Bits(values[i]) & ~(uint64_t{1} << 63));
            }
        }
    }
}

TEST_P(Absolute, IntegersSaturateTheirMostNegativeValue) {
    std::vector<int16_t> shorts;
    for (int32_t x = -32768; x <= 32767; ++x)
        shorts.push_back(static_cast<int16_t>(x));
    // The offset is used twice: as the destination's byte offset and as the number of leading
    // values dropped, which moves each value to another position in a block. The value -32768
    // comes first and so appears only at offset 0.
    for (const size_t offset : {0, 2, 6, 1}) {
        Placed<int16_t> src(shorts.size() - offset, 4);
        src.Fill({shorts.begin() + static_cast<ptrdiff_t>(offset), shorts.end()});
        Placed<int16_t> dst(src.size(), offset);
        Row().absInt16(src.data(), dst.data(), static_cast<int32_t>(src.size()));
        ASSERT_TRUE(dst.GuardsIntact());
        for (size_t i = 0; i < src.size(); ++i) {
            // Widened to 32 bits, because the magnitude of -32768 does not fit in int16_t.
            const int32_t x = src.Get(i);
            ASSERT_EQ(dst.Get(i), x == -32768 ? 32767 : std::abs(x)) << x;
        }
    }
    std::mt19937 random(8);
    std::vector<int32_t> ints{INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX};
    // Shifting right by 0 to 30 bits mixes large and small magnitudes of both signs, where plain
    // random words would nearly all be large.
    for (int i = 0; i < 200; ++i)
        ints.push_back(static_cast<int32_t>(random()) >> (random() % 31));
    for (const size_t offset : {0, 4, 8, 12, 2}) {
        Placed<int32_t> data(ints.size(), offset);
        data.Fill(ints);
        // The same pointer serves as source and destination, so this also covers in-place use.
        Row().absInt32(data.data(), data.data(), static_cast<int32_t>(ints.size()));
        ASSERT_TRUE(data.GuardsIntact());
        // INT32_MIN is handled apart because std::abs has no defined result for it.
        for (size_t i = 0; i < ints.size(); ++i)
            ASSERT_EQ(data.Get(i), ints[i] == INT32_MIN ? INT32_MAX : std::abs(ints[i])) << ints[i];
    }
}

TEST_P(Absolute, RefusesNullPointersAndShortLengthsWithoutWriting) {
    float a[2] = {-3.0f, -4.0f};
    float d[2] = {7.0f, 7.0f};
    // The null pointer takes precedence over the zero length.
    EXPECT_EQ(Row().abs(nullptr, d, 0), vkErrNullPointer);
    EXPECT_EQ(Row().abs(a, nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(Row().abs(a, d, 0), vkErrSize);
    EXPECT_EQ(Row().absInPlace(nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(Row().absInPlace(a, -2), vkErrSize);
    // The sentinel 7 in the destination and the negative input must both survive the refused
    // calls.
    EXPECT_EQ(d[0], 7.0f);
    EXPECT_EQ(a[0], -3.0f);
}

/// Reverses `len` elements of E out of place and in place at several offsets, against std::reverse.
template <class E, class Out, class In> void CheckReverse(Out reverse, In reverseInPlace) {
    std::mt19937 random(12);
    // Every length from 1 to 40, then 49, 58 and 67, so each tail size occurs without testing all
    // longer arrays.
    for (int32_t len = 1; len <= 70; len += len < 40 ? 1 : 9) {
        for (const size_t offset : {0, 4, 8, 12, 1, 2}) {
            std::vector<E> values(static_cast<size_t>(len));
            for (E& x : values)
                x = static_cast<E>(random());
            // The expected order is built before the calls, from values that the functions under
            // test never touch.
            std::vector<E> expected = values;
            std::reverse(expected.begin(), expected.end());
            Placed<E> src(values.size(), (offset + 4) % 16);
            src.Fill(values);
            Placed<E> dst(values.size(), offset);
            reverse(src.data(), dst.data(), len);
            Placed<E> inPlace(values.size(), offset);
            inPlace.Fill(values);
            reverseInPlace(inPlace.data(), len);
            ASSERT_TRUE(dst.GuardsIntact() && inPlace.GuardsIntact()) << len << " at " << offset;
            ASSERT_EQ(dst.Values(), expected) << len << " at " << offset;
            ASSERT_EQ(inPlace.Values(), expected) << len << " in place at " << offset;
            // The out-of-place form must leave its source as it was.
            ASSERT_EQ(src.Values(), values);
        }
    }
}

TEST_P(Reverse, ElementsOfEveryWidthComeInReverseOrder) {
    // ASSERT_EQ works inside the lambdas because they return void. A failure there leaves only the
    // lambda, and CheckReverse goes on to compare the contents.
    CheckReverse<int32_t>(
        [this](const int32_t* s, int32_t* d, int32_t n) { ASSERT_EQ(Row().reverse(s, d, n), vkOk); },
        [this](int32_t* a, int32_t n) { ASSERT_EQ(Row().reverseInPlace(a, n), vkOk); });
    // For the 16-bit and 8-bit forms no status is checked; they are judged by their output and
    // guards alone.
    CheckReverse<int16_t>([this](const int16_t* s, int16_t* d, int32_t n) { Row().reverse16(s, d, n); },
                          [this](int16_t* a, int32_t n) { Row().reverseInPlace16(a, n); });
    CheckReverse<uint8_t>([this](const uint8_t* s, uint8_t* d, int32_t n) { Row().reverse8(s, d, n); },
                          [this](uint8_t* a, int32_t n) { Row().reverseInPlace8(a, n); });
}

TEST_P(Reverse, RefusesNullPointersAndShortLengthsWithoutWriting) {
    int32_t a[2] = {1, 2};
    int32_t d[2] = {7, 7};
    // Null with length 0 must report the pointer, the same order of checks as for the absolute
    // values.
    EXPECT_EQ(Row().reverse(nullptr, d, 0), vkErrNullPointer);
    EXPECT_EQ(Row().reverse(a, nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(Row().reverse(a, d, 0), vkErrSize);
    EXPECT_EQ(Row().reverseInPlace(nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(Row().reverseInPlace(a, 0), vkErrSize);
    // A reversal carried out despite the refusal would have changed these first elements, to 2 for
    // a copy of both values or for a swap in place.
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(a[0], 1);
}

VK_EVERY_INDEX(Absolute);
VK_EVERY_INDEX(Reverse);

} // namespace
