/*
 * Drives the VST 3 plug-in factory as a host would, from reading its class description to creating
 * and releasing a component. The fixture hands the factory a creation function, CreateTestPlugin,
 * whose outcome is picked through the global gCreation, so one factory can be made to succeed,
 * return null or throw. The creation function also records the module user count at the moment it
 * runs. The tests compare that count and the later ones with a baseline taken first, so they don't
 * depend on its absolute value.
 */
#include "VST3TestHost.h"

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "hosts/vst3/NAudioPluginVST3Factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace vst3test;

enum class Creation { Plugin, Nothing, Exception };
Creation gCreation = Creation::Plugin;
/// The module's users while the last plug-in was made.
int32_t gUsersWhileCreating = -1;

// Records the user count before the switch, so the value is taken even when the creation then
// returns null or throws.
std::unique_ptr<NAudioPlugin> CreateTestPlugin() {
    gUsersWhileCreating = NModuleUser::GetCount();
    switch (gCreation) {
    case Creation::Nothing:
        return nullptr;
    case Creation::Exception:
        throw NException(NString("Error creating plugin."));
    default:
        return std::make_unique<TestPlugin>();
    }
}

class VST3Factory : public ::testing::Test {
protected:
    // gCreation outlives a test, and the failure test leaves it at Exception, so it is put back
    // before the factory is used again.
    void SetUp() override {
        gCreation = Creation::Plugin;
        factory = NGetVST3PluginFactory(CreateTestPlugin);
        ASSERT_NE(factory, nullptr);
    }
    // Gives back the reference that SetUp received, so a test must release just the references it
    // took itself.
    void TearDown() override { factory->release(); }

    vst3::IPluginFactory* factory = nullptr;
};

TEST_F(VST3Factory, DescribesTheOneClassInEveryForm) {
    vst3::PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), vst3::kResultOk);
    EXPECT_STREQ(info.vendor, "Nimbrel");
    EXPECT_EQ(std::string(info.url), std::string("http://") + NT_WEB_SERVER);
    EXPECT_EQ(std::string(info.email), std::string("mailto:") + NT_SUPPORT_ADDRESS);
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(factory->countClasses(), 1);

    void* object = nullptr;
    ASSERT_EQ(factory->queryInterface(vst3::IPluginFactory3::iid.Data(), &object), vst3::kResultOk);
    auto* factory3 = static_cast<vst3::IPluginFactory3*>(object);
    vst3::PClassInfo2 second{};
    ASSERT_EQ(factory3->getClassInfo2(0, &second), vst3::kResultOk);
    // The class ID is 16 raw bytes with no terminator, so it is compared by length and not as a
    // string.
    EXPECT_EQ(std::memcmp(second.cid, "bmiNhlevNTqZNTqZ", 16), 0);
    EXPECT_EQ(second.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(second.category, "Audio Module Class");
    EXPECT_STREQ(second.name, "NTessella");
    EXPECT_EQ(second.classFlags, 0u);
    EXPECT_STREQ(second.subCategories, "Fx|EQ");
    EXPECT_STREQ(second.vendor, "");
    EXPECT_STREQ(second.version, "7.10");
    EXPECT_STREQ(second.sdkVersion, "VST 3.5.2");

    vst3::PClassInfo first{};
    ASSERT_EQ(factory3->getClassInfo(0, &first), vst3::kResultOk);
    EXPECT_EQ(std::memcmp(first.cid, second.cid, 16), 0);
    EXPECT_STREQ(first.category, "Audio Module Class");
    EXPECT_STREQ(first.name, "NTessella");
    EXPECT_EQ(first.cardinality, 0x7FFFFFFF);

    vst3::PClassInfoW unicode{};
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &unicode), vst3::kResultOk);
    EXPECT_EQ(std::u16string(unicode.name), u"NTessella");
    EXPECT_EQ(std::u16string(unicode.version), u"7.10");
    EXPECT_EQ(std::u16string(unicode.sdkVersion), u"VST 3.5.2");
    EXPECT_STREQ(unicode.subCategories, "Fx|EQ");

    // With one class the valid index is 0, so -1 and 1 are the nearest values outside the range on
    // either side.
    for (int32_t index : {-1, 1}) {
        EXPECT_EQ(factory3->getClassInfo(index, &first), vst3::kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfo2(index, &second), vst3::kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfoUnicode(index, &unicode), vst3::kInvalidArgument);
    }
    factory3->release();
}

TEST_F(VST3Factory, IsOneObjectThatEachCallHandsOutWithAReference) {
    // addRef returns the new count, so the release leaves before - 1. The second
    // NGetVST3PluginFactory call brings it to before, and the addRef below to before + 1, which
    // shows that the call itself added one. The two releases at the end undo both.
    const uint32_t before = factory->addRef();
    factory->release();
    vst3::IPluginFactory* again = NGetVST3PluginFactory(CreateTestPlugin);
    EXPECT_EQ(again, factory);
    EXPECT_EQ(again->addRef(), before + 1);
    again->release();
    again->release();
}

TEST_F(VST3Factory, CreatesAnAdapterThatCountsAsAModuleUserWhileItLives) {
    const int32_t users = NModuleUser::GetCount();
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object),
              vst3::kResultOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(gUsersWhileCreating, users + 1) << "the module is held while the plug-in is made";
    EXPECT_EQ(NModuleUser::GetCount(), users + 1);
    auto* component = static_cast<vst3::IComponent*>(object);
    EXPECT_EQ(component->initialize(nullptr), vst3::kResultOk);
    // A default TestPlugin has one output group of two channels, seen here as one audio output
    // bus.
    EXPECT_EQ(component->getBusCount(vst3::kAudio, vst3::kOutput), 1);
    // The host's reference is the only one left.
    EXPECT_EQ(component->release(), 0u);
    EXPECT_EQ(NModuleUser::GetCount(), users);
}

TEST_F(VST3Factory, AFailedCreationLeavesNothingBehind) {
    const int32_t users = NModuleUser::GetCount();
    struct Case {
        Creation creation;
        const vst3::Uid* classId;
        const vst3::Uid* interfaceId;
        vst3::tresult expected;
    };
    const vst3::Uid otherClass = vst3::Uid::FromWords(1, 2, 3, 4);
    // The first two cases ask for an unknown class and for an interface the created object doesn't
    // offer. The last two show that a null plug-in and an exception both reach the host as
    // kInternalError, so no exception crosses the interface.
    const Case cases[] = {
        {Creation::Plugin, &otherClass, &vst3::IAudioProcessor::iid, vst3::kNoInterface},
        {Creation::Plugin, &kNTessellaVST3ClassId, &vst3::IPlugView::iid, vst3::kNoInterface},
        {Creation::Nothing, &kNTessellaVST3ClassId, &vst3::IAudioProcessor::iid, vst3::kInternalError},
        {Creation::Exception, &kNTessellaVST3ClassId, &vst3::IAudioProcessor::iid, vst3::kInternalError},
    };
    for (const Case& c : cases) {
        gCreation = c.creation;
        // Starts as a non-null pointer, so the null check below passes only if createInstance
        // cleared it.
        void* object = &gCreation;
        EXPECT_EQ(factory->createInstance(c.classId->Data(), c.interfaceId->Data(), &object), c.expected);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(NModuleUser::GetCount(), users);
    }
}

} // namespace
