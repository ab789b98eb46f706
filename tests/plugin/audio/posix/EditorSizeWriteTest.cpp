#include "../../PluginTestSupport.h"
#include "../EditorTestSupport.h"
#include "data/module/NConfiguration.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using testsupport::Utf8;

std::unique_ptr<NModule> MakeModule() {
    auto module = std::make_unique<NModule>();
    module->SetName("Editor Size Test");
    return module;
}

/// The library's module and an editor link for one test; the global configuration file is a named pipe, so
/// that a change of the configuration waits in its read until the test writes the file's text.
class EditorSizeWrite : public ::testing::Test {
protected:
    void SetUp() override {
        NSetAudioPluginEditorLink(&link_);
        NSetModuleFactory(&MakeModule);
        NCreateModuleInstance();
        ASSERT_NE(NGetModule(), nullptr);
        path_ = Utf8(NGetGlobalConfigurationPath(*NGetModule()));
        std::filesystem::create_directories(path_.parent_path());
        std::filesystem::remove(path_);
        ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
        // The reader may close the pipe before the whole text is written.
        previousPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        std::signal(SIGPIPE, previousPipeHandler_);
        std::filesystem::remove(path_);
        NDestroyModuleInstance();
        NSetModuleFactory(nullptr);
        NSetAudioPluginEditorLink(nullptr);
    }

    /// The pipe's writing end, once a reader has it open; -1 when none comes within ten seconds.
    int OpenOnceRead() const {
        for (int wait = 0; wait < 10000; ++wait) {
            const int pipe = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (pipe >= 0) {
                fcntl(pipe, F_SETFL, fcntl(pipe, F_GETFL) & ~O_NONBLOCK);
                return pipe;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    audiotest::FakeLink link_;
    std::filesystem::path path_;
    void (*previousPipeHandler_)(int) = SIG_DFL;
};

} // namespace

// A slow configuration file keeps nobody else out of the editor while the default size is saved.
TEST_F(EditorSizeWrite, TheFileIsWrittenWithoutTheEditorLock) {
    audiotest::EditorPlugin plugin;
    ASSERT_TRUE(plugin.CreateEditor());
    plugin.GetEditor()->SetSize({640, 480});
    bool written = false;
    std::thread gui([&] { written = plugin.SaveDefaultEditorSize(); });
    // The pipe opens for writing once the save has opened the file to read it.
    const int pipe = OpenOnceRead();
    const bool editorFree = plugin.GetEditorLock().TryLock();
    if (editorFree)
        plugin.GetEditorLock().Unlock();
    if (pipe >= 0) {
        const char text[] = "<Configuration/>";
        EXPECT_GE(write(pipe, text, sizeof text - 1), 0);
        close(pipe);
    }
    gui.join();
    EXPECT_GE(pipe, 0);
    EXPECT_TRUE(editorFree);
    EXPECT_TRUE(written);
    const NAudioPluginConfiguration configuration(*NGetModule(), plugin.GetProductKey(),
                                                  NEditorMode::Sliders);
    EXPECT_EQ(configuration.GetDefaultSize(std::nullopt), (NEditorSize{640, 480}));
    plugin.DestroyEditor();
}
