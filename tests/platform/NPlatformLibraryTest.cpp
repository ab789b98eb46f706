/*
 * These tests load a real system library, look up its exports and free it, then check module paths
 * and COM apartments. Library owns its handle: moving hands it over, and freeing it ends every
 * lookup.
 */
#include "platform/NPlatformLibrary.h"

#include "TestSupport.h"
#include "platform/NPlatformCom.h"
#include "platform/NPlatformFolder.h"
#include "platform/NPlatformThread.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

TEST(Library, LoadsFindsExportsAndFrees) {
    const test::SystemLibrary system = test::AnySystemLibrary();
    Library library;
    ASSERT_TRUE(library.Load(system.path).Ok());
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_NE(library.FindSymbol(system.symbol), nullptr);
    EXPECT_EQ(library.FindSymbol("NoSuchExportAnywhere"), nullptr);
    // After the move only the new object may find symbols; the old one must report itself
    // unloaded, so that the handle has one owner.
    Library moved = std::move(library);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(moved.FindSymbol(system.symbol), nullptr);
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.FindSymbol(system.symbol), nullptr);
}

TEST(Library, LoadingAMissingFileFails) {
    test::TestFolder folder;
    Library library;
    const Status status = library.Load(folder / u"missing.library");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Code(), 0u);
    EXPECT_FALSE(library.IsLoaded());
}

TEST(Library, OwnModuleIsTheProgramThatHoldsThisCode) {
    ASSERT_NE(OwnModule(), nullptr);
    const auto own = ModulePath(OwnModule());
    const auto main = ModulePath(MainModule());
    ASSERT_TRUE(own.Ok());
    ASSERT_TRUE(main.Ok());
    EXPECT_EQ(own.Value(), main.Value()) << "the layer is linked into the test program";
    // This ties the test to the program's file name: renaming the executable needs a change here.
    EXPECT_NE(own.Value().find(u"platform_tests"), std::u16string::npos);
    const auto info = QueryPathInfo(own.Value());
    ASSERT_TRUE(info.Ok());
    EXPECT_GT(info.Value().size, 0);
}

TEST(ComApartment, InitialisesEveryThreadAndNests) {
    ComApartment outer;
    EXPECT_TRUE(outer.IsInitialized());
    {
        ComApartment inner;
        EXPECT_TRUE(inner.IsInitialized());
    }
    Thread thread;
    // The apartment is created, asked and dropped on the new thread itself, so exit code 1 shows
    // that this thread was initialised and not just the main one.
    ASSERT_TRUE(thread.Create([] { return ComApartment().IsInitialized() ? 1 : 0; }).Ok());
    ASSERT_TRUE(thread.Resume().Ok());
    ASSERT_TRUE(thread.Join(10000));
    EXPECT_EQ(thread.ExitCode(), 1);
}

} // namespace
} // namespace nt::platform
