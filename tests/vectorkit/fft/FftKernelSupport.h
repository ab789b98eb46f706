#pragma once

// What the tests of the vector indices' FFT kernels share: a parameterised suite over indices 1 to 5, the
// tables of a complex order in each index's layout, in arrays of exactly their length, buffers at chosen
// misalignments with guard values after them, and the long-double DFT of interleaved floats.

#include "FftOracle.h"

#include "vectorkit/VectorKit.h"
#include "vectorkit/fft/vkFftRadix4.h"
#include "vectorkit/fft/vkFftSpec.h"
#include "vectorkit/fft/vkFftTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fft_kernels {

/// A test over the vector indices, skipping those this processor cannot run.
class VectorIndex : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    int32_t Index() const { return GetParam(); }
};

inline std::string IndexName(const ::testing::TestParamInfo<int32_t>& info) {
    return vkCpuIndexSuffix(info.param);
}

/// The base sine table that the set-up reads for tables of order `order`.
class SineTable {
public:
    explicit SineTable(int32_t order) {
        if (order > 10) {
            computed_.resize(static_cast<size_t>(vkFftSineReserve(order) / 4));
            vkFftInitSineTable(order, computed_.data());
            sines_ = {computed_.data(), order};
        }
    }
    const VkFftSines& Sines() const { return sines_; }

private:
    std::vector<float> computed_;
    VkFftSines sines_{vkFftSineTable1024, 10};
};

/// The forward and inverse split tables of real order `order` (5 or more) in the vector indices' layout,
/// n = 2^(order - 1) floats each.
struct SplitTables {
    std::vector<float> forward;
    std::vector<float> inverse;
};

inline SplitTables SplitTablesFor(int32_t order) {
    const SineTable sines(order);
    const size_t floats = size_t{1} << (order - 1);
    SplitTables tables{std::vector<float>(floats), std::vector<float>(floats)};
    vkFftInitForwardSplitTwiddles(VkFftTableFormat::Vector, order, sines.Sines(), tables.forward.data());
    vkFftInitInverseSplitTwiddles(VkFftTableFormat::Vector, order, sines.Sines(), tables.inverse.data());
    return tables;
}

/// The floats of the twiddle table of complex order c at an index: 2n - 8, or 2n - 16 where an odd order
/// takes its radix-2 factor first (index 1); none for n = 8.
inline size_t TwiddleFloats(int32_t index, int32_t c) {
    const int64_t n = int64_t{1} << c;
    if (c < 4)
        return 0;
    return static_cast<size_t>(2 * n -
                               (vkFftPlans[index].format == VkFftTableFormat::Sse2 && c % 2 != 0 ? 16 : 8));
}

/// The permutation and twiddle tables of complex order c (3 or more) as index `index` builds them.
struct ComplexTables {
    std::vector<int32_t> bitReverse;
    std::vector<float> twiddles;
};

inline ComplexTables TablesFor(int32_t index, int32_t c) {
    const int64_t n = int64_t{1} << c;
    const SineTable sines(c);
    std::vector<float> twiddles(static_cast<size_t>(vkFftTwiddleReserve(c) / 4));
    std::vector<int32_t> bitReverse(static_cast<size_t>(vkFftBitReverseReserve(c) / 4));
    vkFftInitRadix4Twiddles(vkFftPlans[index].format, c, sines.Sines(), twiddles.data());
    vkFftInitBitReverseTable(c, bitReverse.data());
    // Copies of exactly the tables' lengths, so that a kernel reading past them meets the sanitizer.
    const auto twiddleEnd = twiddles.begin() + static_cast<std::ptrdiff_t>(TwiddleFloats(index, c));
    return {std::vector<int32_t>(bitReverse.begin(), bitReverse.begin() + n / 4 + 1),
            std::vector<float>(twiddles.begin(), twiddleEnd)};
}

/// The interleaved complete transform of n = 2^c points at an index, in place (the reference of the other
/// layouts).
inline std::vector<float> InterleavedComplete(int32_t index, int32_t c, int sign, std::vector<float> data) {
    const ComplexTables tables = TablesFor(index, c);
    const VkFftRadix4Row& row = *vkFftRadix4Table[index];
    std::vector<float> work(data.size() + 8);
    float* aligned = work.data() + (32 - reinterpret_cast<uintptr_t>(work.data()) % 32) % 32 / 4;
    (sign < 0 ? row.forwardComplex : row.inverseComplex)(
        data.data(), data.data(), 1 << c, tables.twiddles.data(), tables.bitReverse.data(), aligned);
    return data;
}

/// Floats at a chosen distance from a 32-byte boundary, followed by guard values that no kernel may write.
class Buffer {
public:
    static constexpr size_t kGuard = 8;

    Buffer(size_t floats, size_t offset)
        : floats_(floats), storage_(floats + offset + kGuard + 8, kGuardValue) {
        const auto address = reinterpret_cast<uintptr_t>(storage_.data());
        data_ = storage_.data() + ((32 - address % 32) % 32) / 4 + offset;
    }

    float* data() { return data_; }
    const float* data() const { return data_; }
    size_t size() const { return floats_; }
    void Fill(const std::vector<float>& values) {
        std::memcpy(data_, values.data(), floats_ * sizeof(float));
    }
    std::vector<float> Values() const { return std::vector<float>(data_, data_ + floats_); }
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i)
            if (std::memcmp(&data_[floats_ + i], &kGuardValue, sizeof(float)) != 0)
                return false;
        return true;
    }

private:
    static constexpr float kGuardValue = -12345.0f;
    size_t floats_;
    std::vector<float> storage_;
    float* data_;
};

/// The DFT with e^(sign·2πi·jk/n) of n interleaved complex floats, flattened to 2n long doubles.
inline std::vector<long double> DftOf(const std::vector<float>& interleaved, int sign) {
    std::vector<fft_oracle::Complex> x(interleaved.size() / 2);
    for (size_t j = 0; j < x.size(); ++j)
        x[j] = {interleaved[2 * j], interleaved[2 * j + 1]};
    const std::vector<fft_oracle::Complex> y = fft_oracle::Dft(x, sign);
    std::vector<long double> flat(interleaved.size());
    for (size_t k = 0; k < y.size(); ++k) {
        flat[2 * k] = y[k].real();
        flat[2 * k + 1] = y[k].imag();
    }
    return flat;
}

/// x in bit-reversed order: element p holds x[reversal of p over c bits].
inline std::vector<float> BitReversed(const std::vector<float>& interleaved, int32_t c) {
    std::vector<float> out(interleaved.size());
    for (uint32_t p = 0; p < (1u << c); ++p) {
        uint32_t r = 0;
        for (int32_t bit = 0; bit < c; ++bit)
            r |= ((p >> bit) & 1u) << (c - 1 - bit);
        out[2 * p] = interleaved[2 * r];
        out[2 * p + 1] = interleaved[2 * r + 1];
    }
    return out;
}

/// Interleaved elements from the 4-wide split layout (four real parts, then four imaginary parts).
inline std::vector<float> FromBlocks(const std::vector<float>& blocks) {
    std::vector<float> out(blocks.size());
    for (size_t e = 0; e < blocks.size() / 2; ++e) {
        out[2 * e] = blocks[8 * (e / 4) + e % 4];
        out[2 * e + 1] = blocks[8 * (e / 4) + 4 + e % 4];
    }
    return out;
}

inline uint32_t BitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

} // namespace fft_kernels
