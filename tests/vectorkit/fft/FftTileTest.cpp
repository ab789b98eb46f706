// The tile routines of the vector indices' large-size drivers: the byte copy's statuses, gather and
// scatter between strided interleaved rows and a tile (with and without the change to interleaved pairs),
// the planar forms, and the radix-2 and radix-4 passes against the same single-precision arithmetic
// written out, forward and inverse, with their records restarting in every group.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include "vectorkit/fft/vkFftTile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace fft_test;

// An index above the one the processor supports is skipped in SetUp, and GoogleTest then leaves
// the test body out, so Row() is not reached for it.
class FftTile : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    // The table entry is dereferenced without a null check, so each index from 1 to vkIndexCount -
    // 1 that the processor runs needs an entry in the table.
    const VkFftTileRow& Row() const { return *vkFftTileTable[GetParam()]; }
};

/// A 32-byte aligned tile of `floats` floats.
struct AlignedFloats {
    // Data() skips at most 28 bytes, or 7 floats, to reach a 32-byte boundary, so 8 spare floats
    // keep the last requested one inside the storage.
    explicit AlignedFloats(size_t floats) : storage(floats + 8) {}
    float* Data() {
        const auto address = reinterpret_cast<uintptr_t>(storage.data());
        // The outer remainder covers storage that is already aligned. An address with remainder 16
        // skips 16 bytes, or 4 floats; with remainder 0 the inner term is 32 and the skip comes
        // out as 0.
        return storage.data() + ((32 - address % 32) % 32) / 4;
    }
    std::vector<float> storage;
};

TEST_P(FftTile, ByteCopyChecksItsPointersBeforeItsLength) {
    unsigned char src[37];
    unsigned char dst[37] = {};
    // The source holds 1 to 37, so no byte equals the zeros of the destination and a stray write
    // can be told from an untouched byte.
    for (int i = 0; i < 37; ++i)
        src[i] = static_cast<unsigned char>(i + 1);
    // Both the pointer and the length are bad here, so the status returned shows which check comes
    // first.
    EXPECT_EQ(Row().copyBytes(nullptr, dst, 0), vkErrNullPointer);
    EXPECT_EQ(Row().copyBytes(src, nullptr, 5), vkErrNullPointer);
    EXPECT_EQ(Row().copyBytes(src, dst, 0), vkErrSize);
    EXPECT_EQ(Row().copyBytes(src, dst, -3), vkErrSize);
    EXPECT_EQ(dst[0], 0);
    // Source and destination start at different odd offsets. The 33 bytes fill dst[3] to dst[35],
    // which makes dst[36] the first byte that must stay zero.
    EXPECT_EQ(Row().copyBytes(src + 1, dst + 3, 33), vkOk);
    EXPECT_EQ(std::memcmp(src + 1, dst + 3, 33), 0);
    EXPECT_EQ(dst[36], 0);
}

TEST_P(FftTile, GatherAndScatterMoveStridedRowsAtAnyFloatAlignment) {
    const int32_t rows = 5;
    const int32_t rowLength = 16;
    // Stride and row length count complex elements: a row starts every 80 floats and uses its
    // first 32, which leaves a gap of 48 floats.
    const int32_t stride = 40;
    for (const size_t offset : {size_t{0}, size_t{1}, size_t{2}}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        std::vector<float> array(2 * rows * stride + offset + 8);
        // Each float holds its own index, which is exact at this size, so a value fetched from a
        // wrong place cannot match by chance.
        for (size_t i = 0; i < array.size(); ++i)
            array[i] = static_cast<float>(i);
        float* base = array.data() + offset;
        AlignedFloats tile(2 * rows * rowLength);
        Row().gather(base, tile.Data(), stride, rows, rowLength);
        // Rows are packed without gaps in the tile: row r starts at float 32r there, against 80r
        // in the array.
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t x = 0; x < 2 * rowLength; ++x)
                ASSERT_EQ(tile.Data()[2 * r * rowLength + x], base[2 * r * stride + x]) << r << " " << x;
        // Back unchanged (any interleave other than 1), then as pairs: per 32 bytes re0..re3, im0..im3.
        std::vector<float> copy(array.size(), -1.0f);
        Row().scatter(copy.data() + offset, tile.Data(), stride, rows, rowLength, 2);
        std::vector<float> pairs(array.size(), -1.0f);
        Row().scatter(pairs.data() + offset, tile.Data(), stride, rows, rowLength, 1);
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t x = 0; x < 2 * rowLength; ++x) {
                // This block undoes the split layout by hand. For x = 10 the block is 1 and the
                // lane 1, so the real part comes from float 9 of the tile row; x = 11 takes the
                // imaginary part from float 13.
                const size_t at = offset + 2 * r * stride + x;
                EXPECT_EQ(copy[at], array[at]);
                const int32_t block = x / 8;
                const int32_t lane = x % 8 / 2;
                const float* split = tile.Data() + 2 * r * rowLength + 8 * block;
                EXPECT_EQ(pairs[at], x % 2 == 0 ? split[lane] : split[4 + lane]);
            }
            // The first float of the gap after each row keeps its fill. The gathered values are
            // all zero or more, so -1 cannot have come from the tile.
            EXPECT_EQ(copy[offset + 2 * r * stride + 2 * rowLength], -1.0f) << "only the row's own elements";
        }
    }
}

TEST_P(FftTile, PlanarFormsInterleaveFourRealsAndFourImaginaryParts) {
    const int32_t rows = 3;
    const int32_t rowLength = 8;
    // In the planar form the stride counts floats of each plane, so row r starts at 11r in both re
    // and im. The extra element in each vector makes room for the start at index 1.
    const int32_t stride = 11;
    std::vector<float> re(rows * stride + 1);
    std::vector<float> im(rows * stride + 1);
    for (size_t i = 0; i < re.size(); ++i) {
        re[i] = static_cast<float>(i);
        // Imaginary values are negative and end in a half, while real ones are whole and not
        // negative, so swapped planes would be noticed.
        im[i] = -static_cast<float>(i) - 0.5f;
    }
    AlignedFloats tile(2 * rows * rowLength);
    Row().gatherPlanar(re.data() + 1, im.data() + 1, tile.Data(), stride, rows, rowLength);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t x = 0; x < rowLength; ++x) {
            // Element x = 6 lies in the second block of its row: its real part is float 8 + 2 = 10
            // and its imaginary part float 8 + 4 + 2 = 14.
            const float* block = tile.Data() + 2 * r * rowLength + 8 * (x / 4);
            EXPECT_EQ(block[x % 4], re[1 + r * stride + x]);
            EXPECT_EQ(block[4 + x % 4], im[1 + r * stride + x]);
        }
    }
    std::vector<float> backRe(re.size(), 0.0f);
    std::vector<float> backIm(im.size(), 0.0f);
    // The elements compared below are nonzero in both planes, since the rows start at index 1, so
    // a position left at its zero fill fails.
    Row().scatterPlanar(backRe.data() + 1, backIm.data() + 1, tile.Data(), stride, rows, rowLength);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t x = 0; x < rowLength; ++x) {
            EXPECT_EQ(backRe[1 + r * stride + x], re[1 + r * stride + x]);
            EXPECT_EQ(backIm[1 + r * stride + x], im[1 + r * stride + x]);
        }
    }
}

/// Element k of a split-layout array.
struct SplitRef {
    // The view does not own the floats. Blocks of eight hold four real parts and then their four
    // imaginary parts, so element 6 has its real part at 10 and its imaginary part at 14.
    float* data;
    float& Re(int32_t k) const { return data[8 * (k / 4) + k % 4]; }
    float& Im(int32_t k) const { return data[8 * (k / 4) + 4 + k % 4]; }
};

/// The factor of element k of a record run: record k/4, part `part` (0 for W1, 1 for W2, 2 for W3).
void FactorOf(const float* records, int32_t floatsPerRecord, int32_t k, int32_t part, float& re, float& im) {
    // A record is 8 floats per factor: 8 in all for radix 2 and 24 for radix 4. For k = 5, part 2
    // of a radix-4 run, r starts at 24 + 16 = 40, the real part is at 41 and the imaginary part at
    // 45.
    const float* r = records + floatsPerRecord * (k / 4) + 8 * part;
    re = r[k % 4];
    im = r[4 + k % 4];
}

/// x·w, or x·conj(w) for the inverse, in the passes' single-precision grouping.
void Multiply(bool forward, float xr, float xi, float wr, float wi, float& yr, float& yi) {
    // Results are compared bit for bit, so the products and the one sum of each line must keep
    // this form; another grouping may round differently.
    if (forward) {
        yr = xr * wr - xi * wi;
        yi = xi * wr + xr * wi;
    } else {
        yr = xr * wr + xi * wi;
        yi = xi * wr - xr * wi;
    }
}

TEST_P(FftTile, Radix2PassIsTheButterflyOfEachGroupWithItsRecordsFromTheStart) {
    // h is half a group, in complex elements. A group therefore takes 4h = 48 floats, and its 12
    // factors fill three records of 8 floats, or 2h.
    const int32_t h = 12;
    const int32_t groups = 3;
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "inverse");
        AlignedFloats src(4 * h * groups);
        AlignedFloats dst(4 * h * groups);
        AlignedFloats twiddles(2 * h);
        // The factors are random numbers and not roots of unity, so the pass is checked as plain
        // arithmetic, with no help from a factor's modulus being one.
        const std::vector<float> values = fft_oracle::RandomSignal(4 * h * groups + 2 * h, 7);
        std::copy(values.begin(), values.begin() + 4 * h * groups, src.Data());
        std::copy(values.begin() + 4 * h * groups, values.end(), twiddles.Data());
        (forward ? Row().forwardRadix2 : Row().inverseRadix2)(src.Data(), dst.Data(), h, groups,
                                                              twiddles.Data());
        for (int32_t g = 0; g < groups; ++g) {
            const SplitRef in{src.Data() + 4 * h * g};
            const SplitRef out{dst.Data() + 4 * h * g};
            for (int32_t k = 0; k < h; ++k) {
                float wr, wi, tr, ti;
                // The record depends on k and not on g, which is how the test demands that each
                // group starts again at the first record.
                FactorOf(twiddles.Data(), 8, k, 0, wr, wi);
                Multiply(forward, in.Re(h + k), in.Im(h + k), wr, wi, tr, ti);
                EXPECT_EQ(BitsOf(out.Re(k)), BitsOf(in.Re(k) + tr)) << g << " " << k;
                EXPECT_EQ(BitsOf(out.Im(k)), BitsOf(in.Im(k) + ti)) << g << " " << k;
                EXPECT_EQ(BitsOf(out.Re(h + k)), BitsOf(in.Re(k) - tr)) << g << " " << k;
                EXPECT_EQ(BitsOf(out.Im(h + k)), BitsOf(in.Im(k) - ti)) << g << " " << k;
            }
        }
    }
}

TEST_P(FftTile, Radix4PassIsTheButterflyOfEachGroupWithItsRecordsFromTheStart) {
    // q is a quarter of a group: 4q complex elements make 64 floats, and the 8 positions need two
    // records of 24 floats, or 6q.
    const int32_t q = 8;
    const int32_t groups = 2;
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "inverse");
        AlignedFloats data(8 * q * groups);
        AlignedFloats twiddles(6 * q);
        const std::vector<float> values = fft_oracle::RandomSignal(8 * q * groups + 6 * q, 9);
        std::copy(values.begin(), values.begin() + 8 * q * groups, data.Data());
        std::copy(values.begin() + 8 * q * groups, values.end(), twiddles.Data());
        // The pass runs in place, so the input has to be saved before the call for the expected
        // values to be computed from it.
        const std::vector<float> before(data.Data(), data.Data() + 8 * q * groups);
        (forward ? Row().forwardRadix4 : Row().inverseRadix4)(data.Data(), data.Data(), q, groups,
                                                              twiddles.Data());
        for (int32_t g = 0; g < groups; ++g) {
            std::vector<float> copy(before.begin() + 8 * q * g, before.begin() + 8 * q * (g + 1));
            const SplitRef in{copy.data()};
            const SplitRef out{data.Data() + 8 * q * g};
            for (int32_t k = 0; k < q; ++k) {
                // The second quarter takes W2, the third W1, the fourth W3.
                float c[4][2];
                c[0][0] = in.Re(k);
                c[0][1] = in.Im(k);
                // The middle quarters arrive swapped, as in bit-reversed order, so quarter 1 takes
                // part 1 (W2) and quarter 2 takes part 0 (W1). The outputs leave in natural order.
                const int32_t parts[4] = {0, 1, 0, 2};
                for (int32_t j = 1; j < 4; ++j) {
                    float wr, wi;
                    FactorOf(twiddles.Data(), 24, k, parts[j], wr, wi);
                    Multiply(forward, in.Re(j * q + k), in.Im(j * q + k), wr, wi, c[j][0], c[j][1]);
                }
                const float sumR = c[0][0] + c[1][0], sumI = c[0][1] + c[1][1];
                const float diffR = c[0][0] - c[1][0], diffI = c[0][1] - c[1][1];
                const float outerR = c[2][0] + c[3][0], outerI = c[2][1] + c[3][1];
                const float odR = c[2][0] - c[3][0], odI = c[2][1] - c[3][1];
                const float sign = forward ? 1.0f : -1.0f;
                // Rows 1 and 3 add -i or +i times the difference od. Since -i(odR + i odI) = odI -
                // i odR, the forward row 1 is diffR + odI and diffI - odR; the inverse exchanges
                // the two rows.
                const float want[4][2] = {
                    {sumR + outerR, sumI + outerI},
                    {sign > 0 ? diffR + odI : diffR - odI, sign > 0 ? diffI - odR : diffI + odR},
                    {sumR - outerR, sumI - outerI},
                    {sign > 0 ? diffR - odI : diffR + odI, sign > 0 ? diffI + odR : diffI - odR}};
                for (int32_t j = 0; j < 4; ++j) {
                    EXPECT_EQ(BitsOf(out.Re(j * q + k)), BitsOf(want[j][0])) << g << " " << k << " " << j;
                    EXPECT_EQ(BitsOf(out.Im(j * q + k)), BitsOf(want[j][1])) << g << " " << k << " " << j;
                }
            }
        }
    }
}

TEST_P(FftTile, Radix4PassWithUnitFactorsIsTheFourPointButterfly) {
    AlignedFloats data(32);
    AlignedFloats twiddles(24);
    for (int32_t i = 0; i < 24; ++i)
        twiddles.Data()[i] = i % 8 < 4 ? 1.0f : 0.0f;
    // Quarters hold a = 1, b = 2 + i, c = 3i, d = -1 in lane 0.
    float* d = data.Data();
    // With q = 4 each quarter is one block of 8 floats, so lane 0 of quarter j has its real part
    // at 8j and its imaginary part at 8j + 4.
    std::fill(d, d + 32, 0.0f);
    d[0] = 1;
    d[8] = 2;
    d[12] = 1;
    d[20] = 3;
    d[24] = -1;
    Row().forwardRadix4(d, d, 4, 1, twiddles.Data());
    // y0 = a + b + c + d, y1 = a - b - i(c - d), y2 = a + b - c - d, y3 = a - b + i(c - d).
    EXPECT_EQ(d[0], 2);
    // The sum of the four is 2 + 4i. For y1, a - b = -1 - i and c - d = 1 + 3i, and -i(c - d) = 3
    // - i gives 2 - 2i.
    EXPECT_EQ(d[4], 4);
    EXPECT_EQ(d[8], -1 + 3);
    EXPECT_EQ(d[12], -1 - 1);
    EXPECT_EQ(d[16], 4);
    EXPECT_EQ(d[20], -2);
    EXPECT_EQ(d[24], -1 - 3);
    EXPECT_EQ(d[28], -1 + 1);
}

// The range leaves out its upper end and index 0. GoogleTest needs distinct test names, so the
// suffixes must differ between indices.
INSTANTIATE_TEST_SUITE_P(VectorIndices, FftTile, ::testing::Range(1, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

} // namespace
