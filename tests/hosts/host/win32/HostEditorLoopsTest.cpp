// A host that closes the editor, or destroys the whole instance, from its timer while one of the editor's
// modal loops runs: each loop is opened by real input at the positions of the layout tool's dump, and the
// close arrives through the host window's idle tick, which the loop's own message pump delivers.

#include "HostEntries.h"
#include "HostScreen.h"
#include "HostTestPaths.h"
#include "HostWindow.h"
#include "support/win32/NProcessResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using nthost::Entry;
using nthost::HostWindow;

using hosttest::LibraryPath;

/// The records of one layout dump that the loops need: the shown controls' middles by id path, and the
/// items of the window that the dump opened by pressing a control (relative to that window).
class LayoutDump {
public:
    /// Empty when there is no such file.
    static std::optional<LayoutDump> Read(const std::string& path) {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        LayoutDump dump;
        std::string line;
        bool inWindow = false;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == "control") {
                std::string id;
                int x = 0, y = 0, width = 0, height = 0, shown = 0;
                fields >> id >> x >> y >> width >> height >> shown;
                if (shown != 0)
                    (inWindow ? dump.windowControls_ : dump.controls_)
                        .push_back({id, {x + width / 2, y + height / 2}});
            } else if (kind == "window") {
                inWindow = true;
            } else if (kind == "item") {
                std::string window;
                int index = 0, x = 0, y = 0, width = 0, height = 0;
                fields >> window >> index >> x >> y >> width >> height;
                dump.items_.push_back({index, {x + width / 2, y + height / 2}});
            } else if (kind == "plot") {
                int x = 0, y = 0, width = 0, height = 0;
                fields >> x >> y >> width >> height;
                dump.plot_ = POINT{x + width / 2, y + height / 2};
            }
        }
        return dump;
    }

    /// The middle of the first shown control of the editor whose id path ends in `tail`.
    std::optional<POINT> Control(const std::string& tail) const { return Find(controls_, tail); }
    /// The same among the controls of the windows that the dump opened (relative to that window).
    std::optional<POINT> WindowControl(const std::string& tail) const { return Find(windowControls_, tail); }

    std::optional<POINT> Item(int index) const {
        for (const Indexed& item : items_)
            if (item.index == index)
                return item.middle;
        return std::nullopt;
    }

    std::optional<POINT> Plot() const { return plot_; }

private:
    struct Named {
        std::string id;
        POINT middle;
    };
    struct Indexed {
        int index;
        POINT middle;
    };
    static std::optional<POINT> Find(const std::vector<Named>& controls, const std::string& tail) {
        for (const Named& control : controls)
            if (control.id.size() >= tail.size() && control.id.ends_with(tail))
                return control.middle;
        return std::nullopt;
    }

    std::vector<Named> controls_;
    std::vector<Named> windowControls_;
    std::vector<Indexed> items_;
    std::optional<POINT> plot_;
};

/// One thing the user does to reach a loop. `target` is an id path's tail in the editor's dump ("plot" for
/// the curve's middle); with `item` >= 0 it is the item of the window the previous gesture opened, as the
/// dump named `target` shows it, and with `control` a control of that window by its id path's tail.
struct Gesture {
    enum class Kind { Click, DoubleClick };
    Kind kind = Kind::Click;
    const char* target = "";
    int item = -1;
    const char* control = nullptr;
    /// False for a switch: the gesture opens nothing, and the next one acts in the same window.
    bool opensWindow = true;
};

/// A modal loop of the editor and the way the user opens it.
struct ModalLoop {
    const char* name;
    std::vector<Gesture> gestures;
};

/// The loop as opened a second time in the same instance: a switch pressed on the way stays as the first
/// time left it (the MIDI settings' changes act at once and stay), so it is not pressed again.
ModalLoop AgainIn(const ModalLoop& loop) {
    ModalLoop again = loop;
    std::erase_if(again.gestures, [](const Gesture& gesture) { return !gesture.opensWindow; });
    return again;
}

std::string DumpPath(const std::string& name) {
    return std::string(NT_LAYOUT_DUMPS) + "/" + name + ".txt";
}

std::vector<HWND> ShownWindows() {
    std::vector<HWND> windows;
    for (void* window : nthost::ProcessWindowHandles())
        windows.push_back(HWND(window));
    return windows;
}

/// Waits up to 4 s for a shown top-level window of this process that is not in `known`.
HWND WaitForNewWindow(const std::vector<HWND>& known) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < end) {
        for (HWND window : ShownWindows())
            if (std::find(known.begin(), known.end(), window) == known.end())
                return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return nullptr;
}

bool Shown(HWND window) {
    return window != nullptr && IsWindow(window) && IsWindowVisible(window);
}

/// Plays the gestures of `loop` with real input on a thread of its own and answers the window that the
/// last one opened (null when one opened nothing). `editor` is the editor's client area on the screen.
class LoopOpener {
public:
    LoopOpener(const ModalLoop& loop, nthost::ScreenRect editor, std::vector<HWND> known)
        : thread_([this, loop, editor, known]() mutable { Play(loop, editor, std::move(known)); }) {}
    ~LoopOpener() { thread_.join(); }

    bool Done() const noexcept { return done_.load(); }
    /// The loop's window once it is shown, else null.
    HWND Opened() const noexcept { return opened_.load(); }
    const std::string& Failure() const noexcept { return failure_; }

private:
    void Play(const ModalLoop& loop, nthost::ScreenRect editor, std::vector<HWND> known) {
        HWND previous = nullptr;
        for (const Gesture& gesture : loop.gestures) {
            POINT at = {};
            if (gesture.item >= 0 || gesture.control != nullptr) {
                const auto dump = LayoutDump::Read(DumpPath(gesture.target));
                const auto item = !dump                        ? std::nullopt
                                  : gesture.control != nullptr ? dump->WindowControl(gesture.control)
                                                               : dump->Item(gesture.item);
                if (!item || previous == nullptr) {
                    failure_ = std::string("no ") +
                               (gesture.control != nullptr ? gesture.control : std::to_string(gesture.item)) +
                               " in " + gesture.target;
                    break;
                }
                // A menu's items lie in its window as the dump has them; a window's controls in its client
                // area.
                const nthost::ScreenRect window = gesture.control != nullptr
                                                      ? nthost::ClientRectOnScreen(previous)
                                                      : nthost::WindowRectOnScreen(previous);
                at = {window.x + item->x, window.y + item->y};
            } else {
                const auto dump = LayoutDump::Read(DumpPath("editor"));
                const auto middle = !dump                                   ? std::nullopt
                                    : std::string(gesture.target) == "plot" ? dump->Plot()
                                                                            : dump->Control(gesture.target);
                if (!middle) {
                    failure_ = std::string("no control ") + gesture.target + " in the editor's layout";
                    break;
                }
                at = {editor.x + middle->x, editor.y + middle->y};
            }
            if (gesture.control != nullptr) // a window just shown settles first, as a user's eyes would
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            nthost::input::MoveTo(at.x, at.y);
            nthost::input::Press();
            nthost::input::Release();
            if (gesture.kind == Gesture::Kind::DoubleClick) {
                nthost::input::Press();
                nthost::input::Release();
            }
            if (!gesture.opensWindow) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                continue;
            }
            previous = WaitForNewWindow(known);
            if (previous == nullptr) {
                failure_ = std::string("nothing opened at ") + gesture.target;
                break;
            }
            known.push_back(previous);
        }
        if (failure_.empty())
            opened_ = previous;
        done_ = true;
    }

    std::atomic<bool> done_{false};
    std::atomic<HWND> opened_{nullptr};
    std::string failure_;
    std::thread thread_;
};

enum class HostAction { CloseEditor, DestroyInstance };

struct Case {
    Entry entry;
    ModalLoop loop;
};

void PrintTo(const Case& item, std::ostream* out) {
    *out << nthost::EntryName(item.entry) << " " << item.loop.name;
}

// The caption's buttons in order: presets, their two arrows, Bypass, "!", the channel mode, Settings.
constexpr const char* kChannelModeButton = "CaptionPanel/Button5";
constexpr const char* kMainMenuButton = "CaptionPanel/Button6";
/// The main menu's rows: Settings, MIDI settings, Style, a separator, Set default editor size, Reset ....
constexpr int kMidiSettingsItem = 1;
constexpr int kResetItem = 5;

const ModalLoop kLoops[] = {
    {"Areas", {{Gesture::Kind::Click, "EqualizerEditor/Graph/Buttons/Areas"}}},
    {"AnalyzerSettings", {{Gesture::Kind::Click, "EqualizerEditor/Graph/Buttons/Settings"}}},
    {"Morph", {{Gesture::Kind::Click, "container/Morph"}}},
    {"AGCMeasurement", {{Gesture::Kind::Click, "container/SetAGC"}}},
    {"ChannelModeMenu", {{Gesture::Kind::Click, kChannelModeButton}}},
    {"MainMenu", {{Gesture::Kind::Click, kMainMenuButton}}},
    {"ResetQuestion",
     {{Gesture::Kind::Click, kMainMenuButton}, {Gesture::Kind::Click, "mainmenu", kResetItem}}},
    {"TypedValue", {{Gesture::Kind::DoubleClick, "fillcontainer/Range"}}},
    // The controllers' table switched on ("Enable"), then its "Parameter" button.
    {"ParameterSelector",
     {{Gesture::Kind::Click, kMainMenuButton},
      {Gesture::Kind::Click, "mainmenu", kMidiSettingsItem},
      {Gesture::Kind::Click, "midisettings", -1, "Controllers/CaptionPanel/Button0", false},
      {Gesture::Kind::Click, "midisettings", -1, "Controllers/Parameter"}}},
};

const ModalLoop kShellSettings = {
    "ShellSettings", {{Gesture::Kind::Click, kMainMenuButton}, {Gesture::Kind::Click, "mainmenu", 0}}};

/// One instance through one family, its editor open in a host window, ready to be driven into a loop.
class HostedEditor {
public:
    HostedEditor(const nthost::Library& library, Entry entry)
        : effect_(nthost::OpenEffect(library, entry)), window_(std::make_unique<HostWindow>(*effect_)) {}
    ~HostedEditor() {
        window_.reset();
        effect_.reset();
    }

    HostWindow& Window() { return *window_; }
    bool Alive() const noexcept { return effect_ != nullptr; }

    /// Opens the loop by input, then lets the host's timer do `action` while it runs. Answers the loop's
    /// window, or null with a failure.
    HWND EnterAndInterrupt(const ModalLoop& loop, HostAction action) {
        return EnterAndThen(loop, [this, action](HWND) {
            if (action == HostAction::CloseEditor) {
                window_->CloseEditor();
            } else {
                window_->ForgetEffect();
                effect_.reset();
            }
        });
    }

    /// Opens the loop by input and runs `act` (with the loop's window) from the host's timer inside it;
    /// `act` must end the loop. Answers the loop's window, or null with a failure.
    HWND EnterAndThen(const ModalLoop& loop, const std::function<void(HWND)>& act) {
        SetForegroundWindow(HWND(window_->Handle()));
        window_->Pump(200);
        LoopOpener opener(loop, nthost::ClientRectOnScreen(window_->EditorWindow()), ShownWindows());
        std::atomic<bool> acted{false};
        std::string caption;
        window_->OnIdleTick([&] {
            if (opener.Opened() == nullptr)
                return opener.Done(); // nothing to interrupt: give up waiting
            // A moment inside the loop first, as a user's host would take.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            char text[128] = {};
            GetWindowTextA(opener.Opened(), text, sizeof text);
            caption = text;
            act(opener.Opened());
            acted = true;
            return true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(12);
        while (!(opener.Done() && (acted || opener.Opened() == nullptr)) &&
               std::chrono::steady_clock::now() < end)
            window_->Pump(20);
        window_->OnIdleTick(nullptr);
        window_->Pump(300);
        EXPECT_TRUE(opener.Failure().empty()) << opener.Failure();
        EXPECT_TRUE(acted.load()) << "the host never got to act inside the loop";
        std::printf("  %s: the host acted inside \"%s\"\n", loop.name, caption.c_str());
        return opener.Opened();
    }

private:
    std::unique_ptr<nthost::Effect> effect_;
    std::unique_ptr<HostWindow> window_;
};

class HostEditorLoops : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!LayoutDump::Read(DumpPath("editor")))
            GTEST_SKIP() << "no layout dump in " << NT_LAYOUT_DUMPS
                         << ": the native layout tool (tools/build asan ntessella-layout) makes it";
    }
    nthost::Library library_{LibraryPath()};
};

TEST_P(HostEditorLoops, ClosingTheEditorEndsTheLoopAndTheEditorOpensAgainAndWorks) {
    const Case& item = GetParam();
    HostedEditor hosted(library_, item.entry);
    ASSERT_TRUE(hosted.Window().OpenEditor());
    const HWND loop = hosted.EnterAndInterrupt(item.loop, HostAction::CloseEditor);
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(Shown(loop)) << "the loop's window stays after the editor closed";
    EXPECT_FALSE(Shown(HWND(hosted.Window().EditorWindow())));
    // The editor comes back, and the same loop opens (and is ended the same way) again.
    ASSERT_TRUE(hosted.Window().OpenEditor());
    hosted.Window().Pump(200);
    EXPECT_TRUE(Shown(HWND(hosted.Window().EditorWindow())));
    const HWND again = hosted.EnterAndInterrupt(AgainIn(item.loop), HostAction::CloseEditor);
    EXPECT_NE(again, nullptr);
    EXPECT_FALSE(Shown(again));
}

TEST_P(HostEditorLoops, DestroyingTheInstanceInsideTheLoopLeavesNothingAndTheNextInstanceOpens) {
    const Case& item = GetParam();
    // A first instance makes what stays for the process (window system, style, fonts, threads), and its
    // loop what that kind of window makes once for the process.
    {
        HostedEditor warm(library_, item.entry);
        ASSERT_TRUE(warm.Window().OpenEditor());
        ASSERT_NE(warm.EnterAndInterrupt(item.loop, HostAction::CloseEditor), nullptr);
    }
    const NProcessResources before = NMeasureProcessResources();
    {
        HostedEditor hosted(library_, item.entry);
        ASSERT_TRUE(hosted.Window().OpenEditor());
        const HWND loop = hosted.EnterAndInterrupt(item.loop, HostAction::DestroyInstance);
        ASSERT_NE(loop, nullptr);
        EXPECT_FALSE(hosted.Alive());
        EXPECT_FALSE(Shown(loop)) << "the loop's window outlives its instance";
        EXPECT_FALSE(Shown(HWND(hosted.Window().EditorWindow())));
    }
    {
        HostedEditor next(library_, item.entry);
        ASSERT_TRUE(next.Window().OpenEditor());
        next.Window().Pump(200);
        EXPECT_TRUE(Shown(HWND(next.Window().EditorWindow())));
        EXPECT_NE(next.EnterAndInterrupt(item.loop, HostAction::CloseEditor), nullptr);
    }
    const NProcessResources after = NMeasureProcessResources();
    std::printf("  %s: %s\n", item.loop.name, NDescribeResources(before, after).c_str());
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Entry entry : {Entry::Vst2, Entry::Vst3})
        for (const ModalLoop& loop : kLoops)
            cases.push_back({entry, loop});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLoopBothFamilies, HostEditorLoops, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(nthost::EntryName(info.param.entry)) + "_" +
                                    info.param.loop.name;
                         });

TEST(HostEditorBeside, OneEditorClosesWhileAnotherInstancesSettingsWindowIsOpen) {
    if (!LayoutDump::Read(DumpPath("editor")))
        GTEST_SKIP() << "no layout dump in " << NT_LAYOUT_DUMPS;
    nthost::Library library(LibraryPath());
    HostedEditor first(library, Entry::Vst2);
    HostedEditor second(library, Entry::Vst3);
    ASSERT_TRUE(first.Window().OpenEditor());
    ASSERT_TRUE(second.Window().OpenEditor());
    bool settingsStayed = false;
    bool firstHidden = false;
    const HWND settings = second.EnterAndThen(kShellSettings, [&](HWND window) {
        first.Window().CloseEditor();
        first.Window().Pump(100);
        settingsStayed = Shown(window);
        firstHidden = !Shown(HWND(first.Window().EditorWindow()));
        second.Window().CloseEditor();
    });
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settingsStayed) << "another instance's closing ended this one's settings window";
    EXPECT_TRUE(firstHidden);
    EXPECT_FALSE(Shown(settings));
    for (HostedEditor* hosted : {&first, &second}) {
        ASSERT_TRUE(hosted->Window().OpenEditor());
        hosted->Window().Pump(100);
        EXPECT_TRUE(Shown(HWND(hosted->Window().EditorWindow())));
    }
}

} // namespace
