/*
 * Writes through a symbolic link with NStdFileStream and NReplacingFileStream and checks that the
 * file behind the link stays as it was. Both tests start from a LinkedFile, save new content under
 * the name of the link, and then compare both sides.
 */
#include "../../support/DataTestSupport.h"

#include "data/streams/NReplacingFileStream.h"
#include "data/streams/NStdFileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testsupport::TempFolder;

namespace {

namespace fs = std::filesystem;

/// A read-only file outside the folder and a link to it inside.
struct LinkedFile {
    LinkedFile() {
        outside.WriteFile("real.cfg", "outside");
        // With the write permission gone, a stream that changed this mode in order to write
        // through the link would be noticed in ExpectUntouched.
        fs::permissions(outside.Native("real.cfg"), fs::perms::owner_read);
        fs::create_symlink(outside.Native("real.cfg"), folder.Native("link.cfg"));
    }
    /// The linked file kept its content and stayed read-only.
    void ExpectUntouched() const {
        EXPECT_EQ(outside.ReadFile("real.cfg"), "outside");
        EXPECT_EQ(fs::status(outside.Native("real.cfg")).permissions() & fs::perms::owner_write,
                  fs::perms::none);
    }

    // Two separate folders keep the target away from the place where the streams create and
    // replace files.
    TempFolder outside;
    TempFolder folder;
};

} // namespace

TEST(StdFileStream, CreatingOverALinkReplacesTheLinkAndLeavesWhatItLeadsTo) {
    LinkedFile linked;
    {
        NStdFileStream file(linked.folder.Path("link.cfg"), NStdFileStream::kCreateForWriting);
        file.Write("new", 3);
        file.Close();
    }
    // The name now belongs to a regular file holding the new bytes; the link itself is gone.
    EXPECT_FALSE(fs::is_symlink(linked.folder.Native("link.cfg")));
    EXPECT_EQ(linked.folder.ReadFile("link.cfg"), "new");
    linked.ExpectUntouched();
}

TEST(ReplacingFileStream, SavingOverALinkLeavesWhatItLeadsTo) {
    LinkedFile linked;
    NReplacingFileStream file(linked.folder.Path("link.cfg"));
    file.Write("new", 3);
    file.Commit();
    EXPECT_EQ(linked.folder.ReadFile("link.cfg"), "new");
    linked.ExpectUntouched();
}
