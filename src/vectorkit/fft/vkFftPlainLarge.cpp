// Index 0's large-size transforms, complex orders 11 and up. No butterfly pass runs over more than 1024
// points: orders 11 and 12 transform 1024-point blocks and merge them by combine passes; larger orders are
// a matrix of 2^L rows (L by the plan's outer order) whose rows are transformed first (themselves by the
// passes, the block form or once more as a matrix), then its columns, four at a time through the work
// buffer after their twiddles. The data are bit-reversed once, as a whole, so each row holds one residue
// class in bit-reversed order and each column's factors come in bit-reversed row order; the result is in
// natural order. Scaling multiplies every leaf transform, so every point once.

#include "vectorkit/convert/vkSubtractScale.h"
#include "vectorkit/fft/vkFftFamilies.h"
#include "vectorkit/fft/vkFftPlain.h"

#include <cstring>

namespace {

using Plain = vk::x87::Traits;

constexpr int32_t kBlockPoints = 1024;
constexpr int32_t kCombineRun = 256;

using Direction = VkFftDirection;

template <Direction D> void Passes(float* data, int32_t n, const float* twiddles) noexcept {
    if constexpr (D == Direction::Forward)
        vkFftForwardRadix4PassesX87(data, n, twiddles);
    else
        vkFftInverseRadix4PassesX87(data, n, twiddles);
}

template <Direction D> void ScaleLeaf(const VkFftSpec* spec, float* data, int64_t points) noexcept {
    const int32_t scaled = D == Direction::Forward ? spec->scaleForward : spec->scaleInverse;
    if (scaled != 0)
        vkMulConstantInPlaceVariant<Plain>(spec->scale, data, static_cast<int32_t>(2 * points));
}

/// A level of 2^11 or 2^12 points: its 1024-point blocks from the last to the first, then the merge.
template <Direction D> void BlockForm(const VkFftSpec* spec, float* level, int32_t m) noexcept {
    const int32_t n = 1 << m;
    for (int32_t block = n / kBlockPoints - 1; block >= 0; --block) {
        float* data = level + 2 * static_cast<int64_t>(block) * kBlockPoints;
        Passes<D>(data, kBlockPoints, spec->radix4Twiddles);
        ScaleLeaf<D>(spec, data, kBlockPoints);
    }
    if constexpr (D == Direction::Forward)
        vkFftForwardCombinePasses(level, n, kBlockPoints, spec->combineTwiddles, kCombineRun);
    else
        vkFftInverseCombinePasses(level, n, kBlockPoints, spec->combineTwiddles, kCombineRun);
}

/// x·t (forward) or x·conj(t) (inverse), rounded to float into `out`.
template <Direction D> void TwiddleInto(float* out, const float* x, const float* t) noexcept {
    const double xr = x[0];
    const double xi = x[1];
    const double tr = t[0];
    const double ti = t[1];
    if constexpr (D == Direction::Forward) {
        out[0] = static_cast<float>(xr * tr - xi * ti);
        out[1] = static_cast<float>(xr * ti + xi * tr);
    } else {
        out[0] = static_cast<float>(xr * tr + xi * ti);
        out[1] = static_cast<float>(xi * tr - xr * ti);
    }
}

/// One matrix level of 2^m bit-reversed points in place, at `depth`.
template <Direction D>
void RowColumn(const VkFftSpec* spec, float* data, int32_t m, int32_t depth, float* work) noexcept {
    const VkFftPlan& plan = vkFftPlans[vkIndexX87];
    const int32_t rowBits = plan.outerOrder[m];
    const int32_t rowOrder = m - rowBits;
    const int64_t rowLength = int64_t{1} << rowOrder;
    const int32_t rows = 1 << rowBits;
    for (int32_t j = 0; j < rows; ++j) {
        float* row = data + 2 * j * rowLength;
        if (rowOrder <= plan.leafLimit) {
            Passes<D>(row, static_cast<int32_t>(rowLength), spec->radix4Twiddles);
            ScaleLeaf<D>(spec, row, rowLength);
        } else if (plan.outerOrder[rowOrder] != 0) {
            RowColumn<D>(spec, row, rowOrder, depth + 1, work);
        } else {
            BlockForm<D>(spec, row, rowOrder);
        }
    }
    const float* twiddles = spec->levelTwiddles[depth];
    for (int64_t column = 0; column < rowLength; column += 4) {
        for (int32_t j = 0; j < rows; ++j) {
            const float* point = data + 2 * (j * rowLength + column);
            for (int32_t q = 0; q < 4; ++q, twiddles += 2)
                TwiddleInto<D>(work + 2 * (q * rows + j), point + 2 * q, twiddles);
        }
        for (int32_t q = 0; q < 4; ++q)
            Passes<D>(work + 2 * q * rows, rows, spec->outerTwiddles[depth]);
        for (int32_t j = 0; j < rows; ++j)
            for (int32_t q = 0; q < 4; ++q)
                std::memcpy(data + 2 * (j * rowLength + column + q), work + 2 * (q * rows + j), 8);
    }
}

template <Direction D>
void Large(const VkFftSpec* spec, const float* src, float* dst, int32_t m, void* work) noexcept {
    const int32_t n = 1 << m;
    if (src == dst)
        vkFftBitReverseInPlace<Plain>(dst, n, spec->bitReverse);
    else
        vkFftBitReverseCopy<Plain>(src, dst, n, spec->bitReverse);
    if (vkFftPlans[vkIndexX87].outerOrder[m] != 0)
        RowColumn<D>(spec, dst, m, 0, static_cast<float*>(work));
    else
        BlockForm<D>(spec, dst, m);
}

} // namespace

template <>
void vkFftForwardLarge<Plain>(const VkFftSpec* spec, const float* src, float* dst, int32_t m,
                              void* work) noexcept {
    Large<Direction::Forward>(spec, src, dst, m, work);
}

template <>
void vkFftInverseLarge<Plain>(const VkFftSpec* spec, const float* src, float* dst, int32_t m,
                              void* work) noexcept {
    Large<Direction::Inverse>(spec, src, dst, m, work);
}
