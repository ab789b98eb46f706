#include "data/module/NModule.h"

#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemFolders.h"
#include "data/files/NSystemPath.h"
#include "data/module/NDynamicLibrary.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NPluginCallArgs.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NCodecRegistry.h"
#include "foundation/text/NPathText.h"
#include "foundation/text/NTranslation.h"
#include "platform/NPlatformLock.h"

#include <algorithm>
#include <vector>

namespace {

struct HookRegistry {
    nt::platform::RecursiveLock lock;
    std::vector<NModule::Hook> hooks;
};

HookRegistry& Registry() noexcept {
    static HookRegistry registry;
    return registry;
}

/// The hooks as they are now.
std::vector<NModule::Hook> CurrentHooks() {
    HookRegistry& registry = Registry();
    registry.lock.Lock();
    std::vector<NModule::Hook> hooks;
    NCatchAll("CurrentHooks", [&] { hooks = registry.hooks; });
    registry.lock.Unlock();
    return hooks;
}

/// Runs one step of a hook under the boundary convention; false when it threw.
bool RunHookStep(void (*step)(NModule&), NModule& module, const char* name) noexcept {
    if (step == nullptr)
        return true;
    bool ran = false;
    try {
        step(module);
        ran = true;
    } catch (const NException&) {
    } catch (...) {
        NReportSystemException(name);
    }
    return ran;
}

/// The first argument read as an 8-bit text; empty when null.
NString FirstArgumentText(const NPluginCallArgs& args) {
    const auto* text = static_cast<const char*>(args.GetPointer(0));
    return text != nullptr ? NString::FromNarrow(text) : NString();
}

/// `path` with the extension of its file name replaced by `extension`, or the dot and extension appended
/// when the file name has none.
NString ReplaceExtension(const NString& path, const char* extension) {
    const int32_t separator = std::max(path.FindLast(u'/'), path.FindLast(u'\\'));
    const int32_t dot = path.FindLast(u'.');
    NString result = dot > separator ? path.Mid(0, dot) : path;
    result += ".";
    result += extension;
    return result;
}

} // namespace

void NModule::AddHook(const Hook& hook) noexcept {
    HookRegistry& registry = Registry();
    registry.lock.Lock();
    bool known = false;
    for (const Hook& h : registry.hooks)
        known = known || (h.start == hook.start && h.initialize == hook.initialize && h.stop == hook.stop);
    if (!known)
        NCatchAll("NModule::AddHook", [&] { registry.hooks.push_back(hook); });
    registry.lock.Unlock();
}

NModule::NModule() {
    for (const Hook& hook : CurrentHooks())
        if (RunHookStep(hook.start, *this, hook.name))
            startedHooks_.Add(hook);
}

NModule::~NModule() {
    NCatchAll("NModule::NModule", [this] {
        for (int32_t i = startedHooks_.GetCount() - 1; i >= 0; --i)
            RunHookStep(startedHooks_[i].stop, *this, startedHooks_[i].name);
        startedHooks_.Clear();
        NEncoding::ReleaseCodecTables();
        NDeleteTranslationTable();
    });
    // While the library unloads, COM is left as it is: the host may still use it on this thread.
    if (!NRuntime::Get().IsUnloading())
        com_.apartment.~ComApartment();
}

void NModule::DLLLoaded(NDynamicLibrary& library) {
    NCatchAll("NModule::DLLLoaded", [&] {
        const auto initialize =
            reinterpret_cast<NLibraryDLLInitializeFunction>(library.GetProcAddress("NLibraryDLLInitialize"));
        if (initialize == nullptr)
            return;
        const NLibraryInitRecord record{&NMemoryFunctions, &NRuntime::Get().GlobalLock(), library.GetPath()};
        library.SetModule(initialize(&record));
    });
}

void NModule::Initialize() {
    NCatchAll("NModule::Initialize", [this] {
        if (auto file = nt::platform::ModulePath(instance_))
            path_ = NMakeAbsolutePath(NFromSystemPath(file.Value()));
        NLoadGlobalResources(*this);
        if (name_.IsEmpty())
            name_ = NGetFileBaseName(path_);
        LoadPackBesideLibrary();
    });
    for (const Hook& hook : startedHooks_)
        RunHookStep(hook.initialize, *this, hook.name);
}

void NModule::LoadPackBesideLibrary() {
    if (!resources_.GetResources().IsEmpty() || resources_.GetDataSize() != 0 || path_.IsEmpty())
        return;
    const NString pack = ReplaceExtension(path_, "nrf");
    if (NPathExists(pack))
        resources_.LoadFromFile(pack);
}

void NModule::RegisterAllPlugins(const NString&) {}

NString NModule::DataPath(const NString& name, const char* context) const {
    NString path;
    NCatchAll(context, [&] {
        path = NMakeAbsolutePath(NJoinPath(NGetSystemPath(NSystemFolder::UserData), name));
        NCreatePath(path);
    });
    return path;
}

NString NModule::GetDataPath(const NString& name) const {
    return DataPath(name, "NModule::GetDataPath");
}

NString NModule::GetOwnDataPath() const {
    return GetDataPath(name_);
}

NString NModule::GetGlobalDataPath() const {
    return DataPath("Data", "NModule::GetGlobalDataPath");
}

NString NModule::LoadDocumentation(const NString& name) const {
    NString text = LoadDocumentationFile(name);
    return text.IsEmpty() ? LoadEmbeddedDocumentation(name) : text;
}

NString NModule::LoadDocumentationFile(const NString& name) const {
    NString text;
    NCatchAll("NModule::LoadDocumentation", [&] {
        const NString path = NJoinPath(NJoinPath(GetGlobalDataPath(), documentationFolder_), name + ".txt");
        if (!NPathExists(path))
            return;
        NStdFileStream file(path, NStdFileStream::kRead);
        text = file.ReadAllText(true, kMaxDocumentationBytes);
    });
    return text;
}

NString NModule::LoadEmbeddedDocumentation(const NString& name) const {
    NString text;
    NCatchAll("NModule::LoadDocumentation", [&] {
        const NResourcePack::Resource* resource = resources_.FindStoredResource("doc/" + name);
        if (resource == nullptr || resource->IsCompressed())
            return;
        const std::span<const uint8_t> bytes = resource->GetStoredBytes();
        NMemoryStream memory;
        memory.AttachData(
            NSharedBytes::Borrow(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())));
        text = memory.ReadAllText(true, kMaxDocumentationBytes);
    });
    return text;
}

void NModule::RegisterService(const char* name, Service function) {
    const NString key(name);
    for (ServiceEntry& entry : services_) {
        if (NCompareNoCase(entry.name, key) == 0) {
            entry.function = function;
            return;
        }
    }
    services_.Add(ServiceEntry{key, function});
}

int32_t NModule::CallService(const NString& name, NPluginCallArgs& args) {
    if (NCompareNoCase(name, "NRegisterAllPlugins") == 0) {
        RegisterAllPlugins(FirstArgumentText(args));
        return 0;
    }
    for (const ServiceEntry& entry : services_)
        if (NCompareNoCase(entry.name, name) == 0)
            return entry.function(*this, args);
    return -1;
}
