/*
 * Gives the platform tests scratch folders and small file helpers. A TestFolder makes a randomly
 * named folder when constructed and passes it to RemoveTree when destroyed. Setting up a folder
 * reports trouble as a test failure, while clearing it away drops the results of its removals.
 */
#include "TestSupport.h"

#include "platform/NPlatformFile.h"
#include "platform/NPlatformFolder.h"
#include "platform/NPlatformRandom.h"
#include "platform/NPlatformShell.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace nt::platform::test {

TestFolder::TestFolder() {
    auto temporary = GetShellFolder(ShellFolder::Temporary);
    EXPECT_TRUE(temporary.Ok());
    // 32 random bits make it unlikely that two runs meet in one folder.
    std::uint32_t suffix = 0;
    EXPECT_TRUE(FillSecureRandom(&suffix, sizeof suffix).Ok());
    path_ = temporary.Value() + u"/nt-platform-test-";
    // Takes four bits at a time from the top, so 0x2A becomes "0000002a", with eight digits for
    // any value.
    for (int shift = 28; shift >= 0; shift -= 4)
        path_ += u"0123456789abcdef"[(suffix >> shift) & 0xF];
    EXPECT_TRUE(CreateFolderPath(path_).Ok());
}

TestFolder::~TestFolder() {
    RemoveTree(path_);
}

std::u16string TestFolder::operator/(std::u16string_view name) const {
    std::u16string path = path_;
    path += u'/';
    path += name;
    return path;
}

void RemoveTree(std::u16string_view path) {
    FolderListing listing;
    if (listing.Open(path).Ok()) {
        FolderEntry entry;
        while (listing.Next(entry)) {
            std::u16string child(path);
            child += u'/';
            child += entry.name;
            // Only a real folder is descended into. A link to a folder is removed as an entry of
            // its own, otherwise the content of its target would be deleted.
            if (entry.info.directory && !entry.info.link) {
                RemoveTree(child);
            } else if (entry.info.directory) {
                (void)RemoveFolder(child);
            } else {
                (void)ClearAttributes(child);
                (void)RemoveFile(child);
            }
        }
    }
    (void)RemoveFolder(path);
}

bool WriteWholeFile(std::u16string_view path, std::string_view content) {
    File file;
    return file.Open(path, FileAccess::ReadWrite, FileCreation::CreateOrTruncate).Ok() &&
           file.Write(content.data(), content.size()).Ok();
}

std::string ReadWholeFile(std::u16string_view path) {
    File file;
    if (!file.Open(path, FileAccess::Read, FileCreation::OpenExisting))
        return {};
    std::string content;
    char buffer[4096];
    for (;;) {
        auto got = file.Read(buffer, sizeof buffer);
        // A read error ends the loop just as the end of the file does, and returns what was read
        // up to there.
        if (!got || got.Value() == 0)
            return content;
        content.append(buffer, got.Value());
    }
}

std::vector<std::u16string> ListNames(std::u16string_view folder) {
    std::vector<std::u16string> names;
    FolderListing listing;
    if (listing.Open(folder)) {
        FolderEntry entry;
        while (listing.Next(entry))
            names.push_back(entry.name);
    }
    // Sorted so that a test can compare names whatever order the listing gives them in.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace nt::platform::test
