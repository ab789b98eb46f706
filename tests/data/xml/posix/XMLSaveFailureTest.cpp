#include "../XMLTestSupport.h"

#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

/// Limits the size of files this process writes, so that a write beyond the limit fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

} // namespace

TEST(XMLDocument, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<old/>\n";
    folder.WriteFile("library.xml", old);
    const NString path = folder.Path("library.xml");
    NXMLItem library("library");
    for (int i = 0; i < 20000; ++i)
        library.AddSubItem("preset")->SetAttributeInt("index", i);
    for (bool compact : {false, true}) {
        FileSizeLimit limit(64 * 1024);
        const NException e = Thrown([&] { library.SaveToFile(path, compact, "utf-8"); });
        EXPECT_EQ(Utf8(e.Message()), "Error writing to file \"" + Utf8(path) + "\". Probably disk full.");
        EXPECT_EQ(e.Code(), 256);
    }
    EXPECT_EQ(folder.ReadFile("library.xml"), old);
    EXPECT_EQ(folder.List(), std::vector<std::string>{"library.xml"});
}
