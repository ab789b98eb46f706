#include "hosts/vst3/NVST3ControllerInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unknwn.h>

namespace {

// On Windows the ids are GUIDs: the system's own GUID records are the reference.
TEST(VST3InterfaceIds, AreLaidOutAsTheSystemLaysOutGuids) {
    EXPECT_EQ(std::memcmp(&IID_IUnknown, vst3::FUnknown::iid.bytes.data(), 16), 0);
    const GUID component = {0xE831FF31, 0xF2D5, 0x4301, {0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02}};
    EXPECT_EQ(std::memcmp(&component, vst3::IComponent::iid.bytes.data(), 16), 0);
    const GUID frame = {0x367FAF01, 0xAFA9, 0x4693, {0x8D, 0x4D, 0xA2, 0xA0, 0xED, 0x08, 0x82, 0xA3}};
    EXPECT_EQ(std::memcmp(&frame, vst3::IPlugFrame::iid.bytes.data(), 16), 0);
}

} // namespace
