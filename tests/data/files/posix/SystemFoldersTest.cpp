/*
 * Points the data root at a temporary folder through an environment variable, then checks which
 * path each folder kind yields below it. The variable is set per test and restored at its end, so
 * the user's real folders are not what the expected paths name.
 */
#include "../../support/DataTestSupport.h"
#include "EnvironmentVariable.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "platform/NPlatformShell.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::EnvironmentVariable;
using testsupport::StartsWith;
using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

TEST(SystemFolders, KindsNameTheirFoldersBelowTheRedirectedRoot) {
    TempFolder root;
    EnvironmentVariable redirect(nt::platform::kDataRootVariable, root.Native("").string());
    // The expected paths start from the library's own spelling of the root, so the comparison does
    // not depend on how the system writes it.
    const std::string r = Utf8(root.Path());
    const struct {
        NSystemFolder kind;
        std::string path;
    } cases[] = {
        {NSystemFolder::UserData, r + "/UserAppData/Nimbrel"},
        {NSystemFolder::CommonData, r + "/CommonAppData/Nimbrel"},
        {NSystemFolder::User, r},
        {NSystemFolder::UserDocuments, r + "/UserDocuments"},
        {NSystemFolder::CommonDocuments, r + "/CommonDocuments"},
        {NSystemFolder::Fonts, r + "/Fonts"},
        {NSystemFolder::Temporary, r + "/Temporary"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(NGetSystemPath(c.kind)), c.path) << static_cast<int>(c.kind);
    // A kind may also be given as a plain number; 12 leads to the desktop folder.
    EXPECT_EQ(Utf8(NGetSystemPath(12)), r + "/UserDesktop");
    // The test never creates this folder itself, so the lookup has to leave it existing.
    EXPECT_TRUE(NDirectoryExists(NGetSystemPath(NSystemFolder::UserDocuments)));
}

TEST(SystemFolders, UnknownKindsCannotBeRetrieved) {
    TempFolder root;
    EnvironmentVariable redirect(nt::platform::kDataRootVariable, root.Native("").string());
    // Covers a negative number, 16 and a far larger one; each must throw rather than return an
    // empty path.
    for (int32_t kind : {-1, 16, 1000}) {
        const NException e = Thrown([&] { NGetSystemPath(kind); });
        EXPECT_TRUE(StartsWith(Utf8(e.Message()), "Could not retrieve system path.")) << kind;
    }
}
