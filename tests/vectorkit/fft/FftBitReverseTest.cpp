// The bit-reversal permutations of the vector indices against a plain permutation: by the permutation
// table and by the swap-pair table, in place and copied, for 4-, 8- and 16-byte elements, from 1 element
// to beyond the copies' switch sizes, at aligned and misaligned addresses.

#include "FftTestSupport.h"

#include "vectorkit/fft/vkFftBitReverse.h"
#include "vectorkit/fft/vkFftTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace fft_test;

// Bit b of the index moves to bit bits - 1 - b, so with 3 bits index 1 (001) becomes 4 (100) and 3
// (011) becomes 6 (110). With 0 bits the loop does not run and the result is 0, which is right for
// a single element.
int64_t Reverse(int64_t i, int32_t bits) {
    int64_t r = 0;
    for (int32_t b = 0; b < bits; ++b)
        r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

// Smallest c with 2^c >= n: 1 gives 0 and 8 gives 3. Only powers of two are passed in this file,
// so the result is exact.
int32_t Log2(int64_t n) {
    int32_t c = 0;
    while ((int64_t{1} << c) < n)
        ++c;
    return c;
}

/// The permutation table of 2^c points, or none below 16 points (the forms do not read it there).
std::vector<int32_t> PermutationTable(int32_t c) {
    if (c < 4)
        return {};
    // The reserve is a byte count; dividing by 4 gives the number of int32_t entries.
    std::vector<int32_t> table(static_cast<size_t>(vkFftBitReverseReserve(c) / 4));
    vkFftInitBitReverseTable(c, table.data());
    return table;
}

std::vector<int32_t> SwapTable(int32_t c) {
    // Sizes below 4 points reserve as for c = 2, while the table itself is still built for the
    // real c. The extra entry and the -1 fill leave a value that is no valid index wherever the
    // initialiser does not write.
    std::vector<int32_t> table(static_cast<size_t>(vkFftBitReverseReserve(c < 2 ? 2 : c) / 4) + 1, -1);
    vkFftInitSwapPairTable(c, table.data());
    return table;
}

/// n elements of `bytes` each, every byte distinct enough to show a misplaced element, `offset` bytes into
/// the buffer.
struct Elements {
    Elements(int64_t n, int32_t bytes, size_t offset) : bytes(bytes), offset(offset) {
        // The 16 bytes after the last element are a guard zone: At(n) points at its start, and the
        // copy test compares all of it.
        storage.resize(static_cast<size_t>(n * bytes) + offset + 16);
        // The fill depends on the position in the buffer, not on the element. The second term
        // makes neighbouring 256-byte blocks differ: byte 0 holds 1 and byte 256 holds 8.
        for (size_t i = 0; i < storage.size(); ++i)
            storage[i] = static_cast<unsigned char>(i * 131 + (i >> 8) * 7 + 1);
    }
    // Worked out from the object's own storage at each call, so a copied Elements points into its
    // own buffer at the same offset.
    void* Data() { return storage.data() + offset; }
    const unsigned char* At(int64_t i) const { return storage.data() + offset + i * bytes; }

    int32_t bytes;
    size_t offset;
    std::vector<unsigned char> storage;
};

/// Whether `out` holds element i of `in` at rev(i) for every i.
::testing::AssertionResult IsReversal(const Elements& in, const Elements& out, int64_t n) {
    const int32_t c = Log2(n);
    for (int64_t i = 0; i < n; ++i) {
        if (std::memcmp(in.At(i), out.At(Reverse(i, c)), in.bytes) != 0)
            return ::testing::AssertionFailure() << "element " << i << " of " << n;
    }
    return ::testing::AssertionSuccess();
}

class FftBitReverse : public ::testing::TestWithParam<int32_t> {
protected:
    // Skipping here keeps the test body from running, so no function of a row above the supported
    // index is called.
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    const VkFftBitReverseRow& Row() const { return *vkFftBitReverseTable[GetParam()]; }
};

// One element size with the two functions under test; copy is null where a size has no copying
// form.
struct Form {
    int32_t bytes;
    VkFftBitReverseRow::InPlace inPlace;
    VkFftBitReverseRow::Copy copy;
};

TEST_P(FftBitReverse, TableFormsReverseEveryElementInPlaceAndCopiedAcrossTheSwitchSizes) {
    const Form forms[] = {{4, Row().inPlace32, Row().copy32},
                          {8, Row().inPlace64, Row().copy64},
                          {16, Row().inPlace128, Row().copy128}};
    std::vector<int64_t> sizes;
    for (int32_t c = 0; c <= 12; ++c)
        sizes.push_back(int64_t{1} << c);
    for (const int64_t n : {32768, 65536, 131072, 262144})
        sizes.push_back(n);
    for (const Form& form : forms) {
        for (const int64_t n : sizes) {
            // 131072 elements of 16 bytes are 2 MiB, the same as the largest 8-byte case.
            if (form.bytes == 16 && n > 131072)
                continue;
            const std::vector<int32_t> table = PermutationTable(Log2(n));
            for (const size_t offset : {size_t{0}, size_t{4}, size_t{8}}) {
                SCOPED_TRACE(testing::Message()
                             << form.bytes << "-byte elements, n " << n << ", offset " << offset);
                const Elements original(n, form.bytes, offset);
                Elements data = original;
                // An empty table is passed as an explicit null, since data() of an empty vector
                // need not be null.
                form.inPlace(data.Data(), static_cast<int32_t>(n), table.empty() ? nullptr : table.data());
                EXPECT_TRUE(IsReversal(original, data, n));
                Elements src = original;
                // The destination offset is 12, 8 or 4 for source offsets 0, 4 and 8, so the two
                // never match. The destination therefore starts with other bytes than the source
                // at the same index, and source and destination are misaligned differently.
                Elements dst(n, form.bytes, 12 - offset);
                const Elements untouched = dst;
                form.copy(src.Data(), dst.Data(), static_cast<int32_t>(n),
                          table.empty() ? nullptr : table.data());
                EXPECT_TRUE(IsReversal(original, dst, n));
                EXPECT_EQ(src.storage, original.storage) << "the source is only read";
                EXPECT_EQ(std::memcmp(dst.At(n), untouched.At(n), 16), 0) << "nothing written past the end";
            }
        }
    }
}

TEST_P(FftBitReverse, SwapPairFormsReverseEveryElementInPlaceAndCopied) {
    const Form forms[] = {{4, Row().swapInPlace32, Row().swapCopy32},
                          {8, Row().swapInPlace64, Row().swapCopy64},
                          {16, Row().swapInPlace128, nullptr}};
    for (const Form& form : forms) {
        for (int32_t c = 0; c <= 14; ++c) {
            const int64_t n = int64_t{1} << c;
            const std::vector<int32_t> table = SwapTable(c);
            for (const size_t offset : {size_t{0}, size_t{4}, size_t{8}}) {
                SCOPED_TRACE(testing::Message()
                             << form.bytes << "-byte elements, n " << n << ", offset " << offset);
                const Elements original(n, form.bytes, offset);
                Elements data = original;
                form.inPlace(data.Data(), static_cast<int32_t>(n), table.data());
                EXPECT_TRUE(IsReversal(original, data, n));
                // The 16-byte swap form works in place only, so the copying half is left out for
                // it.
                if (form.copy == nullptr)
                    continue;
                Elements dst(n, form.bytes, offset);
                // Data() is not const, so the address inside the const original is formed by hand.
                form.copy(original.storage.data() + offset, dst.Data(), static_cast<int32_t>(n),
                          table.data());
                EXPECT_TRUE(IsReversal(original, dst, n));
            }
        }
    }
}

TEST_P(FftBitReverse, FewElementsTakeTheFixedMovesWithoutATable) {
    // n = 4 by the permutation table: the moves of the swap forms, 1 and 2 exchanged.
    uint32_t four[4] = {10, 11, 12, 13};
    Row().inPlace32(four, 4, nullptr);
    EXPECT_EQ(four[1], 12u);
    EXPECT_EQ(four[2], 11u);
    uint64_t copied[4] = {};
    const uint64_t source[4] = {20, 21, 22, 23};
    Row().copy64(source, copied, 4, nullptr);
    EXPECT_EQ(copied[0], 20u);
    EXPECT_EQ(copied[1], 22u);
    EXPECT_EQ(copied[2], 21u);
    EXPECT_EQ(copied[3], 23u);
    // n = 8: elements 1 and 4, 3 and 6 exchanged, no table read.
    uint64_t eight[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    Row().inPlace64(eight, 8, nullptr);
    // Each value starts equal to its own index, so the expected array is the reversal itself; 0,
    // 2, 5 and 7 read the same in both directions and stay.
    const uint64_t reversed[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    EXPECT_EQ(std::memcmp(eight, reversed, sizeof eight), 0);
    // Two elements stay where they are.
    uint64_t two[2] = {5, 6};
    Row().inPlace64(two, 2, nullptr);
    // A one-bit index is its own reversal, so the swap-pair form must also leave both values
    // alone, here with a null table.
    Row().swapInPlace64(two, 2, nullptr);
    EXPECT_EQ(two[0], 5u);
    EXPECT_EQ(two[1], 6u);
}

// Range excludes its end, so the indices run from 1 to vkIndexCount - 1 and index 0 is not tested.
// The suffix becomes part of the test name and must be unique for each index.
INSTANTIATE_TEST_SUITE_P(VectorIndices, FftBitReverse, ::testing::Range(1, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

} // namespace
