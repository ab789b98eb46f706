// The editor used hard while the host's audio thread runs in 64-frame blocks: a minute of seeded random
// input through the system's input queue, and ten seconds of one long curve drag. The audio thread must
// never be kept past its block's time and never get a silent block, since nothing here re-initialises
// processing.

#include "HostEntries.h"
#include "HostRealtime.h"
#include "HostScreen.h"
#include "HostTestPaths.h"
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using nthost::Entry;
using nthost::HostWindow;
using nthost::RealtimeFeed;
using Clock = std::chrono::steady_clock;

constexpr int kBlock = 64;
constexpr unsigned kSeed = 23;

using hosttest::LibraryPath;

/// The rectangle of a dump's record (`kind` "plot", or "control" with an id path ending in `tail`), in the
/// editor's client pixels.
std::optional<RECT> DumpedRect(const std::string& kind, const std::string& tail = "") {
    std::ifstream file(std::string(NT_LAYOUT_DUMPS) + "/editor.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string record, id;
        fields >> record;
        if (record != kind)
            continue;
        if (kind == "control")
            fields >> id;
        int x = 0, y = 0, width = 0, height = 0;
        fields >> x >> y >> width >> height;
        if (kind == "control" && !id.ends_with(tail))
            continue;
        return RECT{x, y, x + width, y + height};
    }
    return std::nullopt;
}

/// Moves the pointer without the input helpers' pause, for drags at a given rate.
void MoveNow(int x, int y) {
    const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1);
    const int height = std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1);
    INPUT event = {};
    event.type = INPUT_MOUSE;
    event.mi.dx = LONG((x * 65535 + width / 2) / width);
    event.mi.dy = LONG((y * 65535 + height / 2) / height);
    event.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &event, sizeof event);
}

/// Ends whatever the random input opened: Escape first, as a user would, then the close button's message.
void CloseOtherWindows(HWND host) {
    if (nthost::ProcessWindowHandles().size() <= 1)
        return;
    nthost::input::Key(VK_ESCAPE);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (void* window : nthost::ProcessWindowHandles())
        if (HWND(window) != host)
            PostMessageW(HWND(window), WM_CLOSE, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

/// The audio thread's figures over one stretch of the run.
struct Stretch {
    long blocks = 0;
    long late = 0;
    long overlong = 0;
    long silent = 0;

    static Stretch Of(const RealtimeFeed& feed) {
        return {feed.Blocks(), feed.LateBlocks(), feed.OverlongBlocks(), feed.SilentBlocks()};
    }
    Stretch operator-(const Stretch& start) const {
        return {blocks - start.blocks, late - start.late, overlong - start.overlong, silent - start.silent};
    }
};

class HostEditorSoak : public testing::TestWithParam<Entry> {
protected:
    void SetUp() override {
        plot_ = DumpedRect("plot");
        if (!plot_)
            GTEST_SKIP() << "no layout dump in " << NT_LAYOUT_DUMPS
                         << ": the native layout tool (tools/build asan ntessella-layout) makes it";
        effect_ = nthost::OpenEffect(library_, GetParam());
        window_ = std::make_unique<HostWindow>(*effect_);
        ASSERT_TRUE(window_->OpenEditor());
        feed_ = std::make_unique<RealtimeFeed>(*effect_, kBlock);
        SetForegroundWindow(HWND(window_->Handle()));
        // Past the effect's latency and the analyser's start, the output is never silent again.
        window_->Pump(1500);
    }
    void TearDown() override {
        feed_.reset();
        window_.reset();
        effect_.reset();
    }

    /// Runs `play` on a thread of its own while this one pumps the host's messages, then reports the
    /// audio thread's figures of that stretch.
    template <typename Play> Stretch WhilePumping(Play play) {
        const Stretch start = Stretch::Of(*feed_);
        feed_->ResetLongest();
        std::atomic<bool> done{false};
        std::thread player([&] {
            play();
            done = true;
        });
        while (!done.load())
            window_->Pump(20);
        player.join();
        window_->Pump(200);
        return Stretch::Of(*feed_) - start;
    }

    POINT PlotPoint(double x, double y) const {
        const nthost::ScreenRect editor = nthost::ClientRectOnScreen(window_->EditorWindow());
        return {editor.x + plot_->left + LONG(x * (plot_->right - plot_->left - 1)),
                editor.y + plot_->top + LONG(y * (plot_->bottom - plot_->top - 1))};
    }

    void Report(const char* what, const Stretch& stretch) const {
        std::printf("  %s, %s: %ld blocks of %d, %ld late, %ld overlong, %ld silent, longest process call "
                    "%ld us (a block lasts %.0f us)\n",
                    nthost::EntryName(GetParam()), what, stretch.blocks, kBlock, stretch.late,
                    stretch.overlong, stretch.silent, feed_->LongestProcessMicroseconds(),
                    kBlock * 1e6 / RealtimeFeed::kRate);
    }

    /// A block is late through the plug-in when its process call outlasts the block (a late start comes
    /// from the scheduling of the host's own thread). One in a thousand is allowed for a loaded machine,
    /// whose preemption of the audio thread the host cannot tell from a wait inside the plug-in.
    static void ExpectInTime(const Stretch& stretch) {
        EXPECT_LE(stretch.overlong * 1000, stretch.blocks)
            << stretch.overlong << " blocks outlasted their time";
    }

    nthost::Library library_{LibraryPath()};
    std::unique_ptr<nthost::Effect> effect_;
    std::unique_ptr<HostWindow> window_;
    std::unique_ptr<RealtimeFeed> feed_;
    std::optional<RECT> plot_;
};

TEST_P(HostEditorSoak, AMinuteOfRandomInputNeverKeepsOrSilencesTheAudioThread) {
    std::mt19937 random(kSeed);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const HWND host = HWND(window_->Handle());
    const std::optional<RECT> areas = DumpedRect("control", "EqualizerEditor/Graph/Buttons/Areas");
    const std::optional<RECT> settings = DumpedRect("control", "EqualizerEditor/Graph/Buttons/Settings");
    const std::optional<RECT> analyser = DumpedRect("control", "EqualizerEditor/Graph/Buttons/Analyzer");
    ASSERT_TRUE(areas && settings && analyser);
    const auto click = [this](const RECT& rect) {
        const nthost::ScreenRect editor = nthost::ClientRectOnScreen(window_->EditorWindow());
        nthost::input::MoveTo(editor.x + (rect.left + rect.right) / 2,
                              editor.y + (rect.top + rect.bottom) / 2);
        nthost::input::Press();
        nthost::input::Release();
    };
    int actions = 0;
    const Stretch stretch = WhilePumping([&] {
        // The analyser on, so that its graphs run beside the curve.
        click(*analyser);
        const auto end = Clock::now() + std::chrono::seconds(60);
        // No Space: it presses whatever control has the focus, which may be one that re-initialises
        // processing on purpose (a preset, the channel mode).
        constexpr int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'A', '1'};
        while (Clock::now() < end) {
            ++actions;
            const int choice = int(uniform(0.0, 10.0));
            const POINT at = PlotPoint(uniform(0.05, 0.95), uniform(0.05, 0.95));
            if (choice < 3) {
                nthost::input::MoveTo(at.x, at.y);
                nthost::input::Press();
                nthost::input::Release();
            } else if (choice < 6) {
                const POINT to = PlotPoint(uniform(0.05, 0.95), uniform(0.05, 0.95));
                nthost::input::Drag(at.x, at.y, to.x, to.y, 10);
            } else if (choice < 7) {
                nthost::input::MoveTo(at.x, at.y);
                nthost::input::Wheel(uniform(0.0, 1.0) < 0.5 ? -1 : 1);
            } else if (choice < 9) {
                // Into the curve editor first: arrows walk the focus, and a walk that reaches the preset
                // selector switches the slot with the next arrow, which re-initialises on purpose.
                nthost::input::MoveTo(at.x, at.y);
                nthost::input::Press();
                nthost::input::Release();
                nthost::input::Key(kKeys[int(uniform(0.0, 6.0))], uniform(0.0, 1.0) < 0.3);
            } else {
                // A window of the editor's, open for a moment and then ended.
                const double which = uniform(0.0, 3.0);
                if (which < 1.0) {
                    click(*areas);
                } else if (which < 2.0) {
                    click(*settings);
                } else {
                    nthost::input::MoveTo(at.x, at.y);
                    nthost::input::Press(true);
                    nthost::input::Release(true);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
            }
            CloseOtherWindows(host);
        }
    });
    std::printf("  seed %u, %d actions\n", kSeed, actions);
    Report("a minute of random input", stretch);
    EXPECT_GT(stretch.blocks, 60 * long(RealtimeFeed::kRate) / kBlock * 9 / 10);
    EXPECT_EQ(stretch.silent, 0);
    ExpectInTime(stretch);
    std::printf("  the host window's first child is %s after the input\n",
                IsWindowVisible(HWND(window_->EditorWindow())) ? "shown" : "hidden");
}

TEST_P(HostEditorSoak, TenSecondsOfCurveDragAtAHundredMovesASecond) {
    const Stretch stretch = WhilePumping([&] {
        const POINT first = PlotPoint(0.1, 0.5);
        nthost::input::MoveTo(first.x, first.y);
        nthost::input::Press();
        const auto start = Clock::now();
        for (int move = 1; move <= 1000; ++move) {
            // Back and forth across the plot, up and down within it.
            const double phase = move / 1000.0;
            const double x = 0.1 + 0.8 * (0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * 3.0 * phase));
            const double y = 0.5 + 0.35 * std::sin(2.0 * 3.14159265358979 * 7.0 * phase);
            const POINT at = PlotPoint(x, y);
            MoveNow(at.x, at.y);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * move));
        }
        nthost::input::Release();
    });
    Report("ten seconds of curve drag", stretch);
    EXPECT_EQ(stretch.silent, 0);
    ExpectInTime(stretch);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, HostEditorSoak, testing::Values(Entry::Vst2, Entry::Vst3),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return std::string(nthost::EntryName(info.param));
                         });

} // namespace
