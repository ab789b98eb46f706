// The largest real orders, 22 to 27 (up to 2^27 floats: several GiB with their specification), at every
// index: index 0's whole-array work and large levels, and at the vector indices the tiled bit reversal of
// every size, the column phases of each index's plan and the inner level that orders 25 to 27 take
// (complex order 24 at index 1, 25 at index 2, 26 at indices 3 to 5). The unit run leaves them out: they
// are disabled there and run under the CTest label `large` (configure with
// -DNTESSELLA_LARGEST_FFT_TESTS=ON, then ctest -L large). Without an oracle of that length they check what
// needs none: an impulse against its closed form and back, Parseval's sum, and the round trip under every
// scaling flag.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace fft_oracle;
using namespace fft_test;

class FftLargest : public ::testing::TestWithParam<std::tuple<int32_t, int32_t>> {
protected:
    void SetUp() override {
        if (Index() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << Index();
        forced_ = std::make_unique<VkForcedCpuIndex>(Index());
    }
    int32_t Index() const { return std::get<0>(GetParam()); }
    int32_t Order() const { return std::get<1>(GetParam()); }
    std::unique_ptr<VkForcedCpuIndex> forced_;
};

TEST_P(FftLargest, ImpulseRespondsWithItsClosedFormAndReturns) {
    const int32_t order = Order();
    const int64_t n = int64_t{1} << order;
    const Spec spec = Create(order, 2);
    ASSERT_NE(spec, nullptr);
    std::vector<unsigned char> work = WorkBufferFor(spec.get());
    const int64_t t0 = n / 4 + 777;
    std::vector<float> x(static_cast<size_t>(n), 0.0f);
    x[t0] = 1.0f;
    ASSERT_EQ(vkFftForward(x.data(), spec.get(), DataOrNull(work)), vkOk);
    // The relative error against X[k] = e^(-2πi·k·t0/N), summed without holding the expected spectrum.
    long double error = (x[0] - 1.0L) * (x[0] - 1.0L);
    const long double nyquist = t0 % 2 == 0 ? 1 : -1;
    error += (x[1] - nyquist) * (x[1] - nyquist);
    for (int64_t k = 1; k < n / 2; ++k) {
        const Complex w = Root(k * t0, n, -1);
        error += (x[2 * k] - w.real()) * (x[2 * k] - w.real()) +
                 (x[2 * k + 1] - w.imag()) * (x[2 * k + 1] - w.imag());
    }
    EXPECT_LE(std::sqrt(static_cast<double>(error / (n / 2 + 1))), Bound(order));
    ASSERT_EQ(vkFftInverse(x.data(), spec.get(), DataOrNull(work)), vkOk);
    long double returned = 0;
    for (int64_t t = 0; t < n; ++t)
        returned += (x[t] - (t == t0 ? 1.0L : 0.0L)) * (x[t] - (t == t0 ? 1.0L : 0.0L));
    EXPECT_LE(std::sqrt(static_cast<double>(returned)), 2 * Bound(order));
}

TEST_P(FftLargest, RandomSignalKeepsParsevalsSumAndReturnsUnderEveryFlag) {
    const int32_t order = Order();
    const size_t n = size_t{1} << order;
    const std::vector<float> x = RandomSignal(n, 2000 + order);
    long double energy = 0;
    for (const float v : x)
        energy += static_cast<long double>(v) * v;
    for (const int32_t flag : {1, 2, 4, 8}) {
        SCOPED_TRACE(testing::Message() << "flag " << flag);
        const Spec spec = Create(order, flag);
        ASSERT_NE(spec, nullptr);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        std::vector<float> y = x;
        ASSERT_EQ(vkFftForward(y.data(), spec.get(), DataOrNull(work)), vkOk);
        if (flag == 8) {
            long double spectral =
                static_cast<long double>(y[0]) * y[0] + static_cast<long double>(y[1]) * y[1];
            for (size_t i = 2; i < n; ++i)
                spectral += 2 * static_cast<long double>(y[i]) * y[i];
            EXPECT_NEAR(static_cast<double>(spectral / n / energy), 1.0, 4 * Bound(order));
        }
        ASSERT_EQ(vkFftInverse(y.data(), spec.get(), DataOrNull(work)), vkOk);
        const long double factor = flag == 8 ? static_cast<long double>(n) : 1.0L;
        EXPECT_LE(RelativeError(y.data(), std::vector<long double>(x.begin(), x.end()), factor),
                  2 * Bound(order));
    }
}

INSTANTIATE_TEST_SUITE_P(DISABLED_Orders, FftLargest,
                         ::testing::Combine(::testing::Range(0, vkIndexCount), ::testing::Range(22, 28)),
                         [](const auto& info) {
                             return std::string(vkCpuIndexSuffix(std::get<0>(info.param))) + "Order" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
