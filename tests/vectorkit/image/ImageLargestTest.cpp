// Contiguous images of more than 2 GiB on every processor index: their run lengths need more than 32 bits.
// Each run takes two such images, over 4 GiB of memory: the unit run leaves it out (the suite is disabled)
// and it runs under the CTest label `large` (configure with -DNTESSELLA_LARGEST_FFT_TESTS=ON, then
// ctest -L large).

#include "ImageTestSupport.h"
#include "ReservedSpan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ImageLargest : public EveryIndex {};

/// 2^15 pixels by 2^14 + 1 rows, back to back: 2^31 + 2^17 bytes, beyond a signed 32-bit length.
constexpr int32_t kWidth = 1 << 15;
constexpr int32_t kHeight = (1 << 14) + 1;
constexpr int32_t kRowBytes = 4 * kWidth;
constexpr size_t kBytes = size_t{4} * kWidth * kHeight;
/// Zero bytes before and after the image that must stay zero.
constexpr size_t kMargin = 64;

/// One image and its margins, committed; null when this process cannot hold it.
std::unique_ptr<ReservedSpan> Image() {
    auto span = std::make_unique<ReservedSpan>(kBytes + 2 * kMargin);
    if (span->data() == nullptr || !span->Commit(0, kBytes + 2 * kMargin))
        return nullptr;
    return span;
}

bool MarginsAreZero(const unsigned char* image) {
    const auto zero = [](unsigned char b) { return b == 0; };
    return std::all_of(image - kMargin, image, zero) &&
           std::all_of(image + kBytes, image + kBytes + kMargin, zero);
}

TEST_P(ImageLargest, ContiguousImagesBeyondTwoGibibytesAreFilledAndCopiedWhole) {
    const std::unique_ptr<ReservedSpan> a = Image();
    const std::unique_ptr<ReservedSpan> b = a != nullptr ? Image() : nullptr;
    if (b == nullptr)
        GTEST_SKIP() << "this process has no room for two images of " << kBytes << " bytes";
    unsigned char* filled = a->data() + kMargin;
    unsigned char* copied = b->data() + kMargin;

    const unsigned char pixel[4] = {0x5A, 0xC3, 0x0F, 0x96};
    ASSERT_EQ(vkImageSet4(pixel, filled, kRowBytes, kWidth, kHeight), vkOk);
    std::vector<unsigned char> expected(kRowBytes);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = pixel[i % 4];
    for (int32_t r = 0; r < kHeight; ++r)
        ASSERT_EQ(std::memcmp(filled + size_t{kRowBytes} * r, expected.data(), kRowBytes), 0) << "row " << r;
    EXPECT_TRUE(MarginsAreZero(filled));

    // Marks on either side of 2^31 bytes and at both ends, which a copy that wraps or stops short would miss.
    for (const size_t at : {size_t{0}, (size_t{1} << 31) - 4, size_t{1} << 31, kBytes - 4})
        std::memcpy(filled + at, "mark", 4);
    ASSERT_EQ(vkImageCopy4(filled, kRowBytes, copied, kRowBytes, kWidth, kHeight), vkOk);
    for (int32_t r = 0; r < kHeight; ++r) {
        const size_t row = size_t{kRowBytes} * r;
        ASSERT_EQ(std::memcmp(copied + row, filled + row, kRowBytes), 0) << "row " << r;
    }
    EXPECT_TRUE(MarginsAreZero(copied));
}

INSTANTIATE_TEST_SUITE_P(DISABLED_EveryIndex, ImageLargest, ::testing::Range(0, vkIndexCount), IndexName);

} // namespace
