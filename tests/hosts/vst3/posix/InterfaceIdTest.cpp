#include "hosts/vst3/NVST3ControllerInterfaces.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Away from Windows the four words are written big-endian, one after the other.
TEST(VST3InterfaceIds, AreFourBigEndianWords) {
    const std::array<uint8_t, 16> component = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                               0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
    EXPECT_EQ(vst3::IComponent::iid.bytes, component);
    const std::array<uint8_t, 16> unknown = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(vst3::FUnknown::iid.bytes, unknown);
}

} // namespace
