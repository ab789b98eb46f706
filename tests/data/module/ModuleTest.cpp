/*
 * Covers the module classes from services, data folders and documentation to hooks, resource
 * packs, window-manager sharing and loaded libraries. Most tests create a local module, call it by
 * hand and let its destructor run inside a block, because much of what is checked happens at
 * teardown. Hooks, callbacks and the observer are plain functions, so they reach their test
 * through global pointers or records that are valid for that test's duration. Files are written
 * below the redirected data root or beside the test program.
 */
#include "data/module/Module.h"
#include "data/module/NDynamicLibrary.h"
#include "data/module/NGlobalResources.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/module/NPluginCallArgs.h"
#include "data/module/NWindowsModule.h"

#include "../support/DataTestSupport.h"
#include "ModuleTestSupport.h"
#include "PackTestSupport.h"
#include "data/files/NSystemPath.h"
#include "foundation/NRuntime.h"
#include "foundation/text/NCodecRegistry.h"
#include "foundation/text/NTranslation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::Thrown;
using testsupport::Utf8;

// Size() counts bytes, so half of it is the number of UTF-16 units that make up the path.
std::filesystem::path Native(const NString& path) {
    const NSharedBytes wide = path.ToWide(false);
    return std::u16string(reinterpret_cast<const char16_t*>(wide.Data()),
                          static_cast<size_t>(wide.Size()) / 2);
}

// Keeps each text it is given, so a test can see that the service call reached the virtual method.
class RecordingModule : public NModule {
public:
    void RegisterAllPlugins(const NString& text) override { registered.push_back(Utf8(text)); }
    std::vector<std::string> registered;
};

// Adds the first argument to 7, so a result of 8 shows that both the service was found and the
// value 1 got through.
int32_t AnswerSeven(NModule&, NPluginCallArgs& args) {
    return 7 + static_cast<int32_t>(args.GetValue(0));
}

TEST(Module, ServicesAreFoundByNameInAnyCase) {
    RecordingModule module;
    module.RegisterService("NTestService", AnswerSeven);
    auto args = NPluginCallArgs::WithFirst(static_cast<intptr_t>(1));
    EXPECT_EQ(module.CallService("ntestservice", args), 8);
    // One letter short of the registered name: a prefix is no match, and -1 stands for an unknown
    // service.
    EXPECT_EQ(module.CallService("NTestServic", args), -1);
    EXPECT_EQ(module.CallService("", args), -1);

    auto text = NPluginCallArgs::WithFirst("all of them");
    EXPECT_EQ(module.CallService("nregisterallplugins", text), 0);
    // A null argument still reaches the method, as an empty text.
    auto none = NPluginCallArgs::WithFirst(nullptr);
    EXPECT_EQ(module.CallService("NRegisterAllPlugins", none), 0);
    EXPECT_EQ(module.registered, (std::vector<std::string>{"all of them", ""}));
}

TEST(Module, DataFoldersAreMadeBelowTheMakersFolder) {
    RecordingModule module;
    module.SetName("Test Module");
    const NString own = module.GetOwnDataPath();
    EXPECT_EQ(Utf8(own), testsupport::DataRoot() + "/UserAppData/Nimbrel/Test Module");
    EXPECT_TRUE(std::filesystem::is_directory(Native(own)));
    // Both levels are created in one call, and the module's own name is not part of this path.
    EXPECT_EQ(Utf8(module.GetDataPath("a/b")), testsupport::DataRoot() + "/UserAppData/Nimbrel/a/b");
    EXPECT_TRUE(std::filesystem::is_directory(Native(module.GetDataPath("a/b"))));
    const NString global = module.GetGlobalDataPath();
    EXPECT_EQ(Utf8(global), testsupport::DataRoot() + "/UserAppData/Nimbrel/Data");
    EXPECT_TRUE(std::filesystem::is_directory(Native(global)));
}

TEST(Module, DocumentationTextsComeFromTheDocumentationFolder) {
    RecordingModule module;
    EXPECT_EQ(Utf8(module.GetDocumentationFolder()), "Doc");
    // The documentation folder is a name relative to the global data folder.
    const std::filesystem::path folder = Native(module.GetGlobalDataPath()) / "Doc";
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder / "Knob.txt", std::ios::binary);
        // The length 11 is given because the text holds a zero byte, where a plain C string would
        // end. Loading turns both the "\r\n" pair and the zero into a single line feed.
        file << std::string("Turn\r\nit\0up", 11);
    }
    EXPECT_EQ(Utf8(module.LoadDocumentation("Knob")), "Turn\nit\nup");
    EXPECT_EQ(Utf8(module.LoadDocumentation("Missing")), "");
    // The file is still in "Doc", so an empty result shows that the new folder name takes effect
    // at once.
    module.SetDocumentationFolder("Elsewhere");
    EXPECT_EQ(Utf8(module.LoadDocumentation("Knob")), "");
}

TEST(Module, DocumentationFileWinsOverTheEmbeddedTextAndIsReadOnlyUpToItsLimit) {
    RecordingModule module;
    // Puts the built-in pack back before loading, whatever an earlier test has set.
    NResetGlobalResources();
    NLoadGlobalResources(module);
    // Nothing has been created under this name yet, so the first lookups have to fall back to the
    // embedded text.
    module.SetDocumentationFolder("Fallback");
    const std::string embedded = Utf8(module.LoadDocumentation("FAGC"));
    EXPECT_EQ(embedded.rfind("<name>AGC button</name>", 0), 0U) << embedded;
    EXPECT_EQ(Utf8(module.LoadDocumentation("fagc")), embedded) << "resource names ignore case";

    const std::filesystem::path folder = Native(module.GetGlobalDataPath()) / "Fallback";
    std::filesystem::create_directories(folder);
    // Truncates, so each call replaces the former content. The stream closes on return, which gets
    // the bytes to disk before the module reads them.
    const auto write = [&](const std::string& bytes) {
        std::ofstream file(folder / "FAGC.txt", std::ios::binary | std::ios::trunc);
        file << bytes;
    };
    write("");
    EXPECT_EQ(Utf8(module.LoadDocumentation("FAGC")), embedded) << "an empty file leaves no help empty";
    write("<name>AGC</name> of my own.");
    EXPECT_EQ(Utf8(module.LoadDocumentation("FAGC")), "<name>AGC</name> of my own.");

    // A binary file far beyond the limit: control bytes go, the text ends at the limit.
    std::string huge = std::string("\x01\x02<b>", 5) + std::string(400 * 1024, 'z');
    write(huge);
    const std::string capped = Utf8(module.LoadDocumentation("FAGC"));
    // The two control bytes count towards the limit but are dropped from the text, hence the 2
    // less.
    EXPECT_EQ(capped.size(), static_cast<size_t>(NModule::kMaxDocumentationBytes) - 2);
    EXPECT_EQ(capped.rfind("<b>zzz", 0), 0U);

    std::filesystem::remove(folder / "FAGC.txt");
    // A folder of the same name exists but cannot be read as a file, so the embedded text is used
    // again.
    std::filesystem::create_directories(folder / "FAGC.txt");
    EXPECT_EQ(Utf8(module.LoadDocumentation("FAGC")), embedded) << "a folder in the file's place";
}

TEST(Module, TeardownDeletesTheTranslationsAndReleasesTheCodeTables) {
    // The table belongs to the process, not to a module, yet the end of the module below must
    // delete it.
    auto table = std::make_unique<NTranslationTable>();
    table->Add("Documentation", "", "Dokumentation");
    NInstallTranslationTable(std::move(table));
    // Looked up before the teardown so that the registry is filled and there is something to
    // release. The pointer must not be used once the module is gone.
    const NEncoding::Codec* before = NEncoding::GetCodec("KOI8-R");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(Utf8(NTranslate("Documentation")), "Dokumentation");
    { RecordingModule module; }
    EXPECT_EQ(Utf8(NTranslate("Documentation")), "Documentation");
    const NEncoding::Codec* after = NEncoding::GetCodec("koi8-r");
    ASSERT_NE(after, nullptr) << "the registry fills again";
    // In KOI8-R the byte C1 is the letter U+0430, which is D0 B0 in UTF-8. Decoding and encoding
    // it uses the table in both directions.
    uint8_t koi8 = 0xC1;
    EXPECT_EQ(Utf8(after->Decode(NSharedBytes::Borrow(&koi8, 1))), "\xD0\xB0") << "with its tables";
    const NSharedBytes encoded = after->Encode(u"\u0430", false);
    ASSERT_EQ(encoded.Size(), 1);
    EXPECT_EQ(encoded.Data()[0], 0xC1) << "and its reverse table";
}

// Hooks stay added for the whole program: they act only while a test lets them.
std::vector<std::string>* gHookLog = nullptr;
void Log(const std::string& entry) {
    if (gHookLog != nullptr)
        gHookLog->push_back(entry);
}
void StartA(NModule&) {
    Log("start A");
}
void InitializeA(NModule&) {
    Log("initialize A");
}
void StopA(NModule&) {
    Log("stop A");
}
// Throws while a log is set, so other tests that initialize a module are not disturbed by this
// hook.
void StartB(NModule&) {
    Log("start B");
    if (gHookLog != nullptr)
        throw NException("B cannot start");
}
void StopB(NModule&) {
    Log("stop B");
}
void StartC(NModule&) {
    Log("start C");
}
void StopC(NModule&) {
    Log("stop C");
}

TEST(Module, HooksStartWithTheModuleAndStopInReverse) {
    NModule::AddHook({"A", StartA, InitializeA, StopA});
    NModule::AddHook({"B", StartB, nullptr, StopB});
    NModule::AddHook({"C", StartC, nullptr, StopC});
    // Has the same functions as the first hook under another name, and must not run a second time.
    NModule::AddHook({"A again", StartA, InitializeA, StopA});
    std::vector<std::string> log;
    gHookLog = &log;
    {
        RecordingModule module;
        module.Initialize();
    }
    // Cleared after the block, since the stop hooks write to the log while the module is
    // destroyed, and before the local log ends.
    gHookLog = nullptr;
    // All starts come before the first initialize. B failed to start, so it is not stopped, while
    // C still starts after it. The stops run backwards: C, then A.
    EXPECT_EQ(
        log, (std::vector<std::string>{"start A", "start B", "start C", "initialize A", "stop C", "stop A"}));
}

TEST(Module, InitializeTakesPathAndNameFromTheLibraryFileAndLoadsTheGlobalPack) {
    RecordingModule module;
    // The instance must be set before Initialize, which finds the library file through it.
    module.SetInstance(nt::platform::MainModule());
    module.Initialize();
    const NString program = testsupport::ProgramPath();
    EXPECT_EQ(Utf8(module.GetPath()), Utf8(program));
    // The name comes from the program's file name, as none was set beforehand.
    EXPECT_EQ(Utf8(module.GetName()), "data_tests");
    EXPECT_TRUE(module.GetResources().HasResource("logo"));
}

TEST(Module, WithoutAnEmbeddedPackThePackBesideTheLibraryIsLoaded) {
    const std::u16string besides = testsupport::BesideProgram(u"data_tests.nrf");
    {
        std::ofstream file(std::filesystem::path(besides), std::ios::binary);
        // A pack with a single resource of one byte, "b", at offset 0.
        file << testsupport::Pack(testsupport::Index("<resource id=\"beside\" offset=\"0\" size=\"1\"/>"),
                                  "b");
    }
    // Takes the embedded pack away, so that Initialize has to look for the file with the program's
    // name and the ending .nrf.
    NSetGlobalResources({nullptr, 0});
    RecordingModule module;
    module.SetName("Kept");
    module.SetInstance(nt::platform::MainModule());
    module.Initialize();
    // Restores the embedded pack for the tests that follow.
    NResetGlobalResources();
    std::filesystem::remove(std::filesystem::path(besides));
    EXPECT_TRUE(module.GetResources().HasResource("beside"));
    // A name set before Initialize is not replaced by the one from the file, "data_tests".
    EXPECT_EQ(Utf8(module.GetName()), "Kept");
}

TEST(Module, ThePlugInsModuleHasItsNameFoldersAndWindowServices) {
    Module module;
    EXPECT_EQ(Utf8(module.GetName()), "Nimbrel NTessella");
    module.Initialize();
    EXPECT_EQ(Utf8(module.GetName()), "Nimbrel NTessella");
    EXPECT_EQ(Utf8(module.GetDocumentationFolder()), "DocEffects");
    auto args = NPluginCallArgs::WithFirst("Dark");
    EXPECT_EQ(module.CallService("nwindowscreatestyle", args), 0);
    EXPECT_EQ(module.CallService("NWindowsRegisterStyle", args), 0);
    // Sharing the prefix of the window services is not enough; an unknown one still gives -1.
    EXPECT_EQ(module.CallService("NWindowsSomethingElse", args), -1);
}

// The window system's side of the window-manager hooks.
struct WindowSystem {
    // Lends its address as the manager pointer. The hooks in this file pass that pointer on
    // without reading through it.
    int manager = 0;
    NWindows* current = nullptr;
    NWindows* handedIn = nullptr;
    int deleted = 0;
};
// The hooks use this without a null check, so it must be set for as long as they are installed.
WindowSystem* gWindows = nullptr;
NWindows* GetManager() {
    return gWindows->current;
}
void SetManager(NWindows* manager) {
    gWindows->handedIn = manager;
}
void DestroyManager() {
    ++gWindows->deleted;
    gWindows->current = nullptr;
}

class WindowManagerHooks : public ::testing::Test {
protected:
    void SetUp() override {
        gWindows = &windows;
        windows.current = reinterpret_cast<NWindows*>(&windows.manager);
        NWindowsModule::SetWindowManagerHooks({GetManager, SetManager, DestroyManager});
    }
    // Removes the hooks before the pointer they depend on. Modules local to a test body are gone
    // by then.
    void TearDown() override {
        NWindowsModule::SetWindowManagerHooks({nullptr, nullptr, nullptr});
        gWindows = nullptr;
    }
    WindowSystem windows;
};

TEST_F(WindowManagerHooks, AModuleDeletesOnlyTheWindowManagerItMade) {
    { NWindowsModule borrowing; }
    EXPECT_EQ(windows.deleted, 0);
    {
        NWindowsModule owning;
        // Ownership is off unless set, as the block above shows; with it on, the destructor calls
        // DestroyManager once.
        owning.SetOwnsWindowManager(true);
    }
    EXPECT_EQ(windows.deleted, 1);
    EXPECT_EQ(windows.current, nullptr);

    NWindowsModule module;
    module.Initialize();
    // Only the address matters: the service must hand this very pointer to SetManager.
    int other = 0;
    auto args = NPluginCallArgs::WithFirst(&other);
    EXPECT_EQ(module.CallService("NWINDOWSCONFIGURATION", args), 0);
    EXPECT_EQ(windows.handedIn, reinterpret_cast<NWindows*>(&other));
}

// The test library's observer: what its NLibraryDLLInitialize was handed.
struct Observed {
    int calls = 0;
    NMemoryFunctionTable* memoryFunctions = nullptr;
    NSynchronizer* globalLock = nullptr;
    std::string path;
};
// Global because the library calls Observe as a plain function, without a context pointer.
Observed gObserved;
void Observe(const void* record) {
    const auto* init = static_cast<const NLibraryInitRecord*>(record);
    ++gObserved.calls;
    gObserved.memoryFunctions = init->memoryFunctions;
    gObserved.globalLock = init->globalLock;
    // Takes a copy as text, so the check does not depend on the record outliving the call.
    gObserved.path = Utf8(init->path);
}

using FamilySetUp = void (*)(void (*)(const void*), void*);

TEST_F(WindowManagerHooks, ALoadedLibraryGetsTheMemoryFunctionsTheLockAndTheWindowManager) {
    // The empty u"" makes the joined literal UTF-16, whatever plain string the macro holds.
    const std::u16string path = testsupport::BesideProgram(u"" NT_FAMILY_LIBRARY_FILE);
    nt::platform::Library loaded;
    ASSERT_TRUE(loaded.Load(path).Ok());
    const auto setUp = loaded.FindFunction<FamilySetUp>("FamilySetUp");
    ASSERT_NE(setUp, nullptr);
    // Declared before the library object and therefore destroyed after it, as the loaded library
    // keeps a pointer to it.
    NWindowsModule target;
    target.Initialize();
    // Tells the loaded library whom to notify and which module to return from its
    // NLibraryDLLInitialize.
    setUp(Observe, &target);
    // Starts from zero, so the one call counted below comes from DLLLoaded.
    gObserved = Observed();

    // The handle moves into the library object, which keeps the code loaded; setUp stays callable
    // until that object ends.
    NDynamicLibrary library(NFromSystemPath(path), std::move(loaded));
    NWindowsModule module;
    module.DLLLoaded(library);
    EXPECT_EQ(gObserved.calls, 1);
    EXPECT_EQ(gObserved.memoryFunctions, &NMemoryFunctions);
    EXPECT_EQ(gObserved.globalLock, &NRuntime::Get().GlobalLock());
    EXPECT_EQ(gObserved.path, Utf8(library.GetPath()));
    EXPECT_EQ(library.GetModule(), &target);
    EXPECT_EQ(windows.handedIn, windows.current) << "the loaded library shares the window manager";

    auto args = NPluginCallArgs::WithFirst(static_cast<intptr_t>(0));
    // The service call goes through the module that the library returned, so without one it must
    // be refused.
    library.SetModule(nullptr);
    EXPECT_EQ(Utf8(Thrown([&] { library.CallService("NWindowsRegisterStyle", args); }).Message()),
              "The library does not support Nimbrel service access.");
    EXPECT_NE(library.GetProcAddress("NLibraryDLLInitialize"), nullptr);
    EXPECT_EQ(library.GetProcAddress("NoSuchFunction"), nullptr);
    // Clears the observer and the target inside the library before the objects of this test go
    // away.
    setUp(nullptr, nullptr);
}

TEST(DynamicLibrary, AHandleWithoutALibraryRefusesEveryCall) {
    NDynamicLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    NPluginCallArgs args;
    // The call arguments do not matter: both methods check for a library first and throw the same
    // message with code 0.
    for (const NException& error :
         {Thrown([&] { library.GetProcAddress("x"); }), Thrown([&] { library.CallService("x", args); })}) {
        EXPECT_EQ(Utf8(error.Message()), "Dynamic link library has not been loaded.");
        EXPECT_EQ(error.Code(), 0);
    }
}

// An owned argument is deleted with the record; a plain one is not.
struct Counted : NObject {
    explicit Counted(std::vector<int>& log, int id) : log_(log), id_(id) {}
    // Writes its number on deletion, so the log shows which objects were deleted and in what
    // order. The log is held by reference and must outlive the object.
    ~Counted() override { log_.push_back(id_); }
    std::vector<int>& log_;
    int id_;
};

TEST(PluginCallArgs, OwnedValuesAreDeletedLastSlotFirst) {
    std::vector<int> deleted;
    // Lives on the stack, so a record that deleted it would be an error. Its own entry, 0, is
    // written after the last check.
    Counted plain(deleted, 0);
    {
        NPluginCallArgs args(
            NPluginCallArgs::Kind::Owned, reinterpret_cast<intptr_t>(new Counted(deleted, 1)),
            NPluginCallArgs::Kind::Plain, reinterpret_cast<intptr_t>(&plain), NPluginCallArgs::Kind::Owned,
            reinterpret_cast<intptr_t>(new Counted(deleted, 3)));
        EXPECT_EQ(args.GetPointer(1), &plain);
        // Three values were given, so the fourth slot is empty, and asking for slot 7 gives 0
        // instead of failing.
        EXPECT_EQ(args.GetKind(3), NPluginCallArgs::Kind::Empty);
        EXPECT_EQ(args.GetValue(7), 0);
        // Replacing an owned value deletes the old one at once, so 3 is logged here. The record's
        // end then deletes slot 2 before slot 0, which gives 3, 2, 1.
        args.Set(2, NPluginCallArgs::Kind::Owned, reinterpret_cast<intptr_t>(new Counted(deleted, 2)));
        EXPECT_EQ(deleted, (std::vector<int>{3}));
    }
    EXPECT_EQ(deleted, (std::vector<int>{3, 2, 1}));
}

} // namespace
