/*
 * Round-trips generated pictures through FormatPng and ParsePng, then checks that damaged files
 * and a picture without pixels end in std::runtime_error.
 */
#include "HostPng.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: pixel (1, 1) is 0x070D00.
// The top byte stays 0.
nthost::Picture Gradient(int width, int height) {
    nthost::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(uint32_t(x * 7 % 256) << 16 | uint32_t(y * 13 % 256) << 8 |
                                     uint32_t((x ^ y) & 255));
    return picture;
}

TEST(HostPng, WrittenPicturesReadBackUnchanged) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{640, 480}}) {
        const nthost::Picture picture = Gradient(width, height);
        const nthost::Picture back = nthost::ParsePng(nthost::FormatPng(picture));
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, height);
        EXPECT_EQ(back.pixels, picture.pixels);
    }
}

TEST(HostPng, DamagedFilesAndEmptyPicturesAreRefused) {
    std::vector<uint8_t> file = nthost::FormatPng(Gradient(8, 8));
    std::vector<uint8_t> flipped = file;
    flipped[40] ^= 1; // inside the pixels' chunk
    EXPECT_THROW(nthost::ParsePng(flipped), std::runtime_error);
    // PNG's closing IEND chunk takes 12 bytes; losing 6 leaves its length and half its type name.
    EXPECT_THROW(nthost::ParsePng(std::span(file).first(file.size() - 6)), std::runtime_error);
    EXPECT_THROW(nthost::FormatPng(nthost::Picture{}), std::runtime_error);
}

} // namespace
