// The script runner with the real library's editor: a step the host's thread must make while a modal loop
// holds that thread.

#include "HostScriptRunner.h"
#include "HostEntries.h"
#include "HostScript.h"
#include "HostTestPaths.h"
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

using nthost::Entry;
using nthost::HostWindow;

/// A message box of the host's thread, opened from a timer as an editor's handler opens its dialogs: its
/// modal loop holds the thread until the box is answered.
void __stdcall OpenMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    MessageBoxW(nullptr, L"Held", L"Left open", MB_OK);
}

TEST(HostScriptRunner, AHostStepDuringAModalLoopFailsInTimeNamingTheWindowAndTheRunGoesOn) {
    nthost::Library library(hosttest::LibraryPath());
    const std::unique_ptr<nthost::Effect> effect = nthost::OpenEffect(library, Entry::Vst3);
    HostWindow window(*effect);
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(100);
    const nthost::EditorSize size = window.GetClientSize();
    const auto steps = nthost::ParseScript(
        "wait 300\nresize " + std::to_string(size.width + 40) + " " + std::to_string(size.height + 20) +
        "\nresize " + std::to_string(size.width) + " " + std::to_string(size.height) + "\n");
    SetTimer(nullptr, 0, 50, &OpenMessageBox);
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    try {
        nthost::RunScript(window, *effect, nullptr, steps, ".");
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);
    EXPECT_NE(failure.find("1 steps failed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("line 2 (resize)"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\"Left open\""), std::string::npos) << failure;
    // The box was answered for the failed step: the last step reached the editor.
    EXPECT_EQ(window.GetClientSize().width, size.width);
    window.CloseEditor();
}

} // namespace
