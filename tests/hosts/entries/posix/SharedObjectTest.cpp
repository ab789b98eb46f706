#include "../EntriesTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using namespace entriestest;

/// The shared object, loaded for one test and unloaded at its end.
class SharedObject {
public:
    SharedObject() : handle_(dlopen(NT_SHARED_OBJECT, RTLD_NOW | RTLD_LOCAL)) {}
    ~SharedObject() {
        if (handle_ != nullptr)
            dlclose(handle_);
    }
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

TEST(SharedObject, InstancesComeAndGoAcrossRepeatedLoads) {
    using Main = nt::vst2::Effect* (*)(nt::vst2::HostCallback);
    using ModuleEntry = bool (*)(void*);
    using ModuleExit = bool (*)();
    for (int round = 0; round < 5; ++round) {
        SharedObject library;
        ASSERT_NE(library.Handle(), nullptr) << dlerror();
        auto entry = reinterpret_cast<ModuleEntry>(library.Find("ModuleEntry"));
        auto exit = reinterpret_cast<ModuleExit>(library.Find("ModuleExit"));
        auto main = reinterpret_cast<Main>(library.Find("VSTPluginMain"));
        ASSERT_TRUE(entry != nullptr && exit != nullptr && main != nullptr);
        ASSERT_TRUE(entry(library.Handle()));
        nt::vst2::Effect* first = main(&MinimalHost::Callback);
        nt::vst2::Effect* second = main(&MinimalHost::Callback);
        ASSERT_NE(first, nullptr) << round;
        ASSERT_NE(second, nullptr) << round;
        EXPECT_LT(ProcessSine(first, 256, 8), 10.0);
        Dispatch(first, nt::vst2::EffectOpcode::Close);
        EXPECT_LT(ProcessSine(second, 256, 8), 10.0) << "the module outlives the first instance";
        Dispatch(second, nt::vst2::EffectOpcode::Close);
        EXPECT_TRUE(exit());
    }
}

} // namespace
