// Rows gigabytes apart, at steps of the largest magnitudes, on every processor index: the row offsets of
// the image operations go past 32 bits, and only the rows' own pages exist.

#include "ImageTestSupport.h"
#include "ReservedSpan.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class LargeStride : public EveryIndex {};

constexpr int32_t kWidth = 5;
constexpr size_t kRowBytes = 4 * kWidth;
constexpr int32_t kHeight = 4;
/// Room before the first and after the last row, within the rows' pages, that must stay zero.
constexpr size_t kMargin = 64;

/// `kHeight` rows at `step` in a reserved range, with their pages made usable.
class StridedRows {
public:
    explicit StridedRows(int32_t step)
        : step_(step),
          reach_(static_cast<uint64_t>(step < 0 ? -static_cast<int64_t>(step) : step) * (kHeight - 1)),
          span_(reach_ <= SIZE_MAX - 2 * kMargin - kRowBytes
                    ? static_cast<size_t>(reach_) + 2 * kMargin + kRowBytes
                    : 0) {}

    /// False when this process cannot hold the range.
    bool Reserve() {
        if (span_ == 0)
            return false;
        range_ = std::make_unique<ReservedSpan>(span_);
        if (range_->data() == nullptr)
            return false;
        for (int32_t r = 0; r < kHeight; ++r) {
            if (!range_->Commit(Offset(r) - kMargin, kRowBytes + 2 * kMargin))
                return false;
        }
        return true;
    }

    /// The offset of row `r` in the range: the first row lowest for a positive step, highest for a negative.
    size_t Offset(int32_t r) const {
        const int64_t first = static_cast<int64_t>(kMargin) + (step_ < 0 ? static_cast<int64_t>(reach_) : 0);
        return static_cast<size_t>(first + static_cast<int64_t>(r) * step_);
    }
    unsigned char* Row(int32_t r) const { return range_->data() + Offset(r); }
    int32_t Step() const { return step_; }

    /// Every byte of the margins around the rows is still zero.
    bool MarginsUntouched() const {
        for (int32_t r = 0; r < kHeight; ++r) {
            for (size_t i = 1; i <= kMargin; ++i) {
                if (Row(r)[-static_cast<ptrdiff_t>(i)] != 0 || Row(r)[kRowBytes + i - 1] != 0)
                    return false;
            }
        }
        return true;
    }

private:
    int32_t step_;
    uint64_t reach_;
    size_t span_;
    std::unique_ptr<ReservedSpan> range_;
};

TEST_P(LargeStride, CopyAndFillReachRowsGigabytesApart) {
    // INT32_MIN walks upward 2 GiB a row; INT32_MAX leaves the rows at odd offsets.
    StridedRows src(INT32_MIN), dst(INT32_MAX), filled(-INT32_MAX + 63);
    if (!src.Reserve() || !dst.Reserve() || !filled.Reserve())
        GTEST_SKIP() << "this process has no room for rows gigabytes apart";
    std::mt19937 random(41);
    for (int32_t r = 0; r < kHeight; ++r) {
        for (size_t i = 0; i < kRowBytes; ++i)
            src.Row(r)[i] = static_cast<unsigned char>(random() | 1);
    }
    ASSERT_EQ(vkImageCopy4(src.Row(0), src.Step(), dst.Row(0), dst.Step(), kWidth, kHeight), vkOk);
    for (int32_t r = 0; r < kHeight; ++r)
        EXPECT_EQ(std::memcmp(dst.Row(r), src.Row(r), kRowBytes), 0) << "row " << r;
    EXPECT_TRUE(dst.MarginsUntouched());

    const unsigned char pixel[4] = {0x31, 0x42, 0x53, 0x64};
    ASSERT_EQ(vkImageSet4(pixel, filled.Row(0), filled.Step(), kWidth, kHeight), vkOk);
    for (int32_t r = 0; r < kHeight; ++r) {
        for (size_t i = 0; i < kRowBytes; ++i)
            ASSERT_EQ(filled.Row(r)[i], pixel[i % 4]) << "row " << r << " byte " << i;
    }
    EXPECT_TRUE(filled.MarginsUntouched());
}

VK_ON_EVERY_INDEX(LargeStride);

} // namespace
