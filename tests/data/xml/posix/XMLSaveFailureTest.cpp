/*
 * Saves a large document over a small existing file while a 64 KiB file size limit makes the write
 * fail, then checks the error, the old file's bytes and the folder's contents.
 */
#include "../../support/posix/FileSizeLimit.h"
#include "../XMLTestSupport.h"

#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

using testsupport::FileSizeLimit;

TEST(XMLDocument, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<old/>\n";
    folder.WriteFile("library.xml", old);
    const NString path = folder.Path("library.xml");
    NXMLItem library("library");
    // Even at about 20 bytes per item, 20000 items need some 400 KB, so both formats run into the
    // limit.
    for (int i = 0; i < 20000; ++i)
        library.AddSubItem("preset")->SetAttributeInt("index", i);
    for (bool compact : {false, true}) {
        FileSizeLimit limit(64 * 1024);
        const NException e = Thrown([&] { library.SaveToFile(path, compact, "utf-8"); });
        EXPECT_EQ(Utf8(e.Message()), "Error writing to file \"" + Utf8(path) + "\". Probably disk full.");
        EXPECT_EQ(e.Code(), 256);
    }
    EXPECT_EQ(folder.ReadFile("library.xml"), old);
    // A partly written temporary file left behind would show up here.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"library.xml"});
}
