/*
 * Loads the plug-in's shared object with dlopen and looks at it from outside, as a host does:
 * first at the names it offers, then at effects and components created, used and closed over five
 * loads. SharedObject ties the library handle to a scope, so function pointers and objects taken
 * from it are good only while it lives. A round that passes calls ModuleEntry before it creates
 * anything and ModuleExit once both effects, the component and the factory are gone; only then
 * does the handle close.
 */
#include "../EntriesTestSupport.h"

#include "hosts/vst3/NAudioPluginVST3Factory.h"
#include "hosts/vst3/NVST3ProcessorInterfaces.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using namespace entriestest;

/// The shared object, loaded for one test and unloaded at its end.
class SharedObject {
public:
    // RTLD_NOW resolves undefined symbols during the load, so a missing one gives a null handle
    // here and not a crash at a later call. RTLD_LOCAL keeps the library's names out of the
    // lookups of libraries loaded later.
    SharedObject() : handle_(dlopen(NT_SHARED_OBJECT, RTLD_NOW | RTLD_LOCAL)) {}
    ~SharedObject() {
        if (handle_ != nullptr)
            dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void* Handle() const { return handle_; }
    void* Find(const char* name) const { return dlsym(handle_, name); }

private:
    void* handle_;
};

TEST(SharedObject, ExportsTheEntriesAndNothingElse) {
    SharedObject library;
    ASSERT_NE(library.Handle(), nullptr) << dlerror();
    for (const char* name :
         {"VSTPluginMain", "main", "GetPluginFactory", "NPlotShaperAudioEffectPluginInterface", "InitDll",
          "ExitDll", "NLibraryDLLInitialize", "ModuleEntry", "ModuleExit"})
        EXPECT_NE(library.Find(name), nullptr) << name;
    EXPECT_EQ(library.Find("main"), library.Find("VSTPluginMain")) << "one function under two names";
    EXPECT_EQ(library.Find("ExitDll"), library.Find("InitDll"));
    // Internal functions stay inside, so that they cannot clash with a host's or another plug-in's.
    // (The names as the compiler writes them: NReportError(const NString&), NGroupHostChannels(...).)
    EXPECT_EQ(library.Find("_Z12NReportErrorRK7NString"), nullptr);
    EXPECT_EQ(library.Find("_Z18NGroupHostChannelsPKPfiiPS_"), nullptr);
}

TEST(SharedObject, InstancesOfBothFamiliesComeAndGoAcrossRepeatedLoads) {
    using Main = nt::vst2::Effect* (*)(nt::vst2::HostCallback);
    using Factory = vst3::IPluginFactory* (*)();
    using ModuleEntry = bool (*)(void*);
    using ModuleExit = bool (*)();
    for (int round = 0; round < 5; ++round) {
        // Declared inside the loop, so its destructor closes the library at the end of each round
        // and the next round loads it again.
        SharedObject library;
        ASSERT_NE(library.Handle(), nullptr) << dlerror();
        auto entry = reinterpret_cast<ModuleEntry>(library.Find("ModuleEntry"));
        auto exit = reinterpret_cast<ModuleExit>(library.Find("ModuleExit"));
        auto main = reinterpret_cast<Main>(library.Find("VSTPluginMain"));
        auto factoryEntry = reinterpret_cast<Factory>(library.Find("GetPluginFactory"));
        ASSERT_TRUE(entry != nullptr && exit != nullptr && main != nullptr && factoryEntry != nullptr);
        ASSERT_TRUE(entry(library.Handle()));

        nt::vst2::Effect* first = main(&MinimalHost::Callback);
        vst3::IPluginFactory* factory = factoryEntry();
        ASSERT_NE(first, nullptr) << round;
        ASSERT_NE(factory, nullptr) << round;
        void* object = nullptr;
        ASSERT_EQ(
            factory->createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object),
            vst3::kResultOk);
        nt::vst2::Effect* second = main(&MinimalHost::Callback);
        ASSERT_NE(second, nullptr) << round;
        EXPECT_LT(ProcessSine(first, 256, 8), 10.0);
        // Each family's instances leave in turn; the module stays while any instance of either is left.
        Dispatch(first, nt::vst2::EffectOpcode::Close);
        // The object was asked for by the id of IComponent, so the untyped pointer must be cast
        // back to that same interface.
        static_cast<vst3::IComponent*>(object)->release();
        EXPECT_LT(ProcessSine(second, 256, 8), 10.0) << "the module outlives the other instances";
        Dispatch(second, nt::vst2::EffectOpcode::Close);
        factory->release();
        EXPECT_TRUE(exit());
    }
}

} // namespace
