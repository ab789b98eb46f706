// Random presets are read from the library while blocks go on: the library here is a pipe, filled only
// once a few blocks have run while the read waits for it.

#include "../../../plugin/PluginTestSupport.h"
#include "../../../plugin/posix/PipeSupport.h"
#include "../ShellTestSupport.h"
#include "presets/NPresetNamePrompt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
#include <string>

namespace {

using shelltest::Shell;
using testsupport::Utf8;

bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

TEST(RandomPresetRead, BlocksGoOnWhileTheLibraryIsRead) {
    Shell shell;
    auto& presets = shell.plugin->GetPresetManager();
    NSetPresetNameDialog(NameEveryPreset);
    for (const double gain : {-12.0, 12.0}) {
        shell.SetGain(gain);
        ASSERT_TRUE(presets.AddPreset());
    }
    NSetPresetNameDialog(nullptr);
    const std::string path = Utf8(presets.GetPresetFilePath());
    std::string library;
    {
        std::ifstream file(path, std::ios::binary);
        library.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(library.empty());
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);

    std::future<int32_t> mixed =
        std::async(std::launch::async, [&] { return shell.plugin->GenerateRandomSettingsSmart(); });
    int pipe = testsupport::OpenWhenRead(path);
    EXPECT_GE(pipe, 0) << "the library was not read";
    // Even so the text goes in, so that a read that comes late does not wait for ever.
    if (pipe < 0)
        pipe = open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    // The read now waits for the library's text.
    const int64_t busyBefore = shell.plugin->GetBusyBlockCount();
    for (int block = 0; block < 8; ++block)
        shell.Block();
    const int64_t busy = shell.plugin->GetBusyBlockCount() - busyBefore;
    EXPECT_TRUE(testsupport::WriteAndClose(pipe, library));
    EXPECT_EQ(mixed.get(), 2);
    unlink(path.c_str());
    EXPECT_EQ(busy, 0);
    EXPECT_TRUE(shell.Gain() == -12.0 || shell.Gain() == 12.0) << shell.Gain();
}

} // namespace
