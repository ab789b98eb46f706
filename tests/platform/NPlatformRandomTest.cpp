/*
 * These tests check that secure random bytes fill the whole buffer and that GUIDs carry the
 * version and variant bits of a random GUID.
 */
#include "platform/NPlatformRandom.h"

#include <cstring>
#include <gtest/gtest.h>

namespace nt::platform {
namespace {

TEST(SecureRandom, FillsEveryByteWithFreshValues) {
    unsigned char first[4099] = {};
    unsigned char second[4099] = {};
    ASSERT_TRUE(FillSecureRandom(first, sizeof first).Ok());
    ASSERT_TRUE(FillSecureRandom(second, sizeof second).Ok());
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    // Each value has a chance of 1 in 256, so 4099 bytes hold about 16 zeros; an unfilled stretch
    // would push the count up.
    int zeros = 0;
    for (const unsigned char byte : first)
        zeros += byte == 0;
    EXPECT_LT(zeros, 100) << "about 16 expected";
    EXPECT_NE(first[sizeof first - 1] | first[sizeof first - 2] | first[sizeof first - 3], 0)
        << "tail filled";
    EXPECT_TRUE(FillSecureRandom(first, 0).Ok());
}

TEST(SecureRandom, GuidsAreRandomVersionFourAndDiffer) {
    auto a = CreateGuid();
    auto b = CreateGuid();
    ASSERT_TRUE(a.Ok());
    ASSERT_TRUE(b.Ok());
    EXPECT_EQ(a.Value().data3 >> 12, 4);
    // The top two bits must be 1 and 0, so this byte lies between 0x80 and 0xBF.
    EXPECT_EQ(a.Value().data4[0] & 0xC0, 0x80);
    EXPECT_NE(std::memcmp(&a.Value(), &b.Value(), sizeof(Guid)), 0);
    static_assert(sizeof(Guid) == 16);
}

} // namespace
} // namespace nt::platform
