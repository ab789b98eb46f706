// The real library's editor in a window of the test host's, through both families' editor calls: many
// openings without growing resources, sizes, windows that a host throws away, and keys the host forwards.

#include "HostEntries.h"
#include "HostScreen.h"
#include "HostTestPaths.h"
#include "HostWindow.h"
#include "support/win32/NProcessResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using nthost::EditorSize;
using nthost::Entry;
using nthost::HostWindow;

using hosttest::LibraryPath;

/// What the memory budgets measure: the process's private memory, the editor's over its bare instance.
class MemoryBudget {
public:
    static constexpr size_t kMiB = 1024 * 1024;
    /// The update thread's stack reservation (the library's, declared anew).
    static constexpr size_t kUpdateThreadStack = 128 * 1024;

    /// Another instance's editor, opened and closed first, makes what the process keeps for all editors:
    /// window system, style, fonts.
    MemoryBudget(const nthost::Library& library, Entry entry) : keeper_(nthost::OpenEffect(library, entry)) {
        HostWindow warm(*keeper_);
        EXPECT_TRUE(warm.OpenEditor());
        warm.Pump(200);
    }

    /// The private bytes once `window` has had its messages for half a second.
    static size_t Settled(HostWindow& window) {
        window.Pump(500);
        return NMeasureProcessResources().privateBytes;
    }

    static double Over(size_t bytes, size_t bare) { return (double(bytes) - double(bare)) / kMiB; }

    /// What a closed editor may add: 2 MiB, and one idle thread: the instance's update thread runs from
    /// its first editor on, also while that is closed. Windows commits the few pages such a thread
    /// touches; Wine commits every thread's stack whole, and at least 1 MiB of it.
    size_t Closed() const { return 2 * kMiB + threadCost_; }

private:
    static DWORD WINAPI WaitForEvent(void* event) { return WaitForSingleObject(HANDLE(event), INFINITE); }

    /// The private memory that one more idle thread with the update thread's stack costs here.
    static size_t MeasureThreadCost() {
        HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        const size_t before = NMeasureProcessResources().privateBytes;
        HANDLE thread = CreateThread(nullptr, kUpdateThreadStack, &WaitForEvent, stop,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        Sleep(50);
        const size_t after = NMeasureProcessResources().privateBytes;
        SetEvent(stop);
        if (thread != nullptr) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        CloseHandle(stop);
        return after > before ? after - before : 0;
    }

    std::unique_ptr<nthost::Effect> keeper_;
    size_t threadCost_ = MeasureThreadCost();
};

/// One instance through one family, with its host window.
class HostEditor : public testing::TestWithParam<Entry> {
protected:
    HostEditor() : library_(LibraryPath()), effect_(nthost::OpenEffect(library_, GetParam())) {}

    nthost::Effect& Effect() { return *effect_; }
    const nthost::Library& Library() const { return library_; }

    static bool Visible(void* window) { return window != nullptr && IsWindowVisible(HWND(window)) != FALSE; }

private:
    nthost::Library library_;
    std::unique_ptr<nthost::Effect> effect_;
};

TEST_P(HostEditor, TwoHundredOpeningsLeaveTheProcessAsTheyFoundIt) {
    ASSERT_TRUE(Effect().HasEditor());
    HostWindow window(Effect());
    // The first opening makes the window system, the style and the fonts; they stay for the process.
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(60);
    window.CloseEditor();
    window.Pump(60);
    const NProcessResources before = NMeasureProcessResources();
    for (int cycle = 0; cycle < 200; ++cycle) {
        ASSERT_TRUE(window.OpenEditor()) << cycle;
        ASSERT_TRUE(Visible(window.EditorWindow())) << cycle;
        window.Pump(5);
        window.CloseEditor();
    }
    window.Pump(100);
    const NProcessResources after = NMeasureProcessResources();
    std::printf("  before/after 200 openings: %s\n", NDescribeResources(before, after).c_str());
    // Counted for real, also where the system's own counters answer 0 (Wine).
    EXPECT_GT(before.gdiObjects, 0);
    EXPECT_GT(before.userObjects, 0);
    EXPECT_GT(before.kernelHandles, 0);
    EXPECT_GT(before.privateBytes, 0u);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles + 2);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_LE(after.privateBytes, before.privateBytes + 2 * 1024 * 1024);
}

TEST_P(HostEditor, TheEditorFillsTheHostWindowAndResizesThroughTheHost) {
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(30);
    const EditorSize opening = window.GetClientSize();
    EXPECT_GE(opening.width, 550);
    EXPECT_GE(opening.height, 400);
    RECT editor = {};
    GetClientRect(HWND(window.EditorWindow()), &editor);
    EXPECT_EQ(editor.right, opening.width);
    EXPECT_EQ(editor.bottom, opening.height);
    if (GetParam() == Entry::Vst3) {
        // 20 sizes from the minimum to 1920 x 1200 and back, each held by checkSizeConstraint first.
        for (int step = 0; step < 20; ++step) {
            const int t = step < 10 ? step : 19 - step;
            const EditorSize wanted{opening.width + t * (1920 - opening.width) / 9,
                                    opening.height + t * (1200 - opening.height) / 9};
            const EditorSize held = Effect().ResizeEditor(wanted);
            EXPECT_EQ(held, wanted) << step;
            window.SetClientSize(held);
            window.Pump(5);
            GetClientRect(HWND(window.EditorWindow()), &editor);
            EXPECT_EQ(editor.right, held.width) << step;
            EXPECT_EQ(editor.bottom, held.height) << step;
        }
        const EditorSize least = Effect().ResizeEditor({10, 10});
        EXPECT_GE(least.width, 550);
        EXPECT_GE(least.height, 400);
        const EditorSize most = Effect().ResizeEditor({100000, 100000});
        EXPECT_EQ(most, (EditorSize{16384, 16384}));
    }
    window.CloseEditor();
}

TEST_P(HostEditor, AHostThatThrowsItsWindowAwayWithoutClosingGetsTheEditorAgain) {
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(30);
    // VST 2.4: the window goes with the editor inside; VST 3: the view is released without `removed`.
    if (GetParam() == Entry::Vst3)
        window.CloseEditor(false);
    window.Recreate();
    window.Pump(30);
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(window.OpenEditor()) << cycle;
        window.Pump(30);
        EXPECT_TRUE(Visible(window.EditorWindow())) << cycle;
        window.CloseEditor();
    }
}

TEST_P(HostEditor, AForwardedKeyIsUsedOnlyWhileTheEditorsWindowLacksTheFocus) {
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(30);
    // With the host's window focused the forwarded key is the only one the editor gets (the bare root uses
    // the arrows for its focus walk); with the editor's window focused the system delivers the key there,
    // so the forwarded copy must not be used a second time.
    struct Key {
        char16_t character;
        int virtualKey;
        bool shift;
    };
    const Key keys[] = {{u'a', 0, false}, {u'1', 0, true}, {0, 11, false}, {u' ', 7, false}};
    SetFocus(HWND(window.Handle()));
    for (const Key& key : keys) {
        const bool down = Effect().ForwardKey(true, key.character, key.virtualKey, key.shift);
        const bool up = Effect().ForwardKey(false, key.character, key.virtualKey, key.shift);
        std::printf("  key %d/%d%s with the host focused: %s, %s\n", int(key.character), key.virtualKey,
                    key.shift ? " +Shift" : "", down ? "used" : "passed on", up ? "used" : "passed on");
    }
    SetFocus(HWND(window.EditorWindow()));
    window.Pump(10);
    EXPECT_EQ(GetFocus(), HWND(window.EditorWindow()));
    for (const Key& key : keys)
        EXPECT_FALSE(Effect().ForwardKey(true, key.character, key.virtualKey, key.shift));
    window.CloseEditor();
}

TEST_P(HostEditor, AKeyTheFocusedEditorDoesNotUseGoesToTheHostsWindow) {
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(30);
    SetForegroundWindow(HWND(window.Handle()));
    SetFocus(HWND(window.EditorWindow()));
    window.Pump(10);
    ASSERT_EQ(GetFocus(), HWND(window.EditorWindow()));
    const int before = window.ForwardedKeys();
    // "Q" is no key of the editor's: the system delivers it to the editor's window, which hands it on.
    INPUT presses[2] = {};
    for (INPUT& press : presses) {
        press.type = INPUT_KEYBOARD;
        press.ki.wVk = 'Q';
    }
    presses[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, presses, sizeof(INPUT));
    window.Pump(60);
    EXPECT_EQ(window.ForwardedKeys() - before, 2);
    window.CloseEditor();
}

TEST_P(HostEditor, EachTypedKeyArrivesOnceWhicheverWindowHasTheFocus) {
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(30);
    SetForegroundWindow(HWND(window.Handle()));
    struct Key {
        const char* name;
        int virtualKey;
        bool shift;
    };
    const Key keys[] = {
        {"a", 'A', false}, {"Shift+1", '1', true}, {"Left", VK_LEFT, false}, {"Space", VK_SPACE, false}};
    for (const bool editorFocused : {false, true}) {
        for (const Key& key : keys) {
            SetFocus(HWND(editorFocused ? window.EditorWindow() : window.Handle()));
            window.Pump(20);
            ASSERT_EQ(GetFocus(), HWND(editorFocused ? window.EditorWindow() : window.Handle()));
            const int forwarded = window.ForwardedKeys();
            const int used = window.UsedKeys();
            nthost::input::Key(key.virtualKey, key.shift);
            window.Pump(80);
            const int reached = window.ForwardedKeys() - forwarded;
            const int usedAgain = window.UsedKeys() - used;
            std::printf("  %s with the %s focused: %d of its messages reached the host, %d used there\n",
                        key.name, editorFocused ? "editor" : "host", reached, usedAgain);
            if (editorFocused) {
                // The system delivers it to the editor; what the editor leaves goes to the host once, and the
                // host's forwarded copy is not used a second time.
                EXPECT_TRUE(reached == 0 || reached == 2) << key.name << ": " << reached;
                EXPECT_EQ(usedAgain, 0) << key.name;
            } else {
                // Down and up reach the host's window once each and go to the editor once each.
                EXPECT_EQ(reached, 2) << key.name;
            }
        }
    }
    window.CloseEditor();
}

TEST_P(HostEditor, AnEditorOpenedWhileProcessingIsSuspendedWorksWhenItResumes) {
    constexpr int kBlock = 256;
    std::vector<float> left(kBlock), right(kBlock);
    float* channels[] = {left.data(), right.data()};
    const auto blocks = [&](int count) {
        double energy = 0.0;
        for (int block = 0; block < count; ++block) {
            for (int n = 0; n < kBlock; ++n)
                left[size_t(n)] = right[size_t(n)] = 0.25f * float(std::sin(0.13 * (block * kBlock + n)));
            Effect().Process(channels, channels, kBlock);
            for (int n = 0; n < kBlock; ++n)
                energy += double(left[size_t(n)]) * left[size_t(n)];
        }
        return energy;
    };
    Effect().Start(48000.0, kBlock);
    blocks(20);
    Effect().Stop();
    HostWindow window(Effect());
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(100);
    Effect().Start(48000.0, kBlock);
    blocks(100); // past the latency
    EXPECT_GT(blocks(20), 1.0);
    window.Pump(100);
    EXPECT_TRUE(Visible(window.EditorWindow()));
    Effect().Stop();
    window.CloseEditor();
}

TEST_P(HostEditor, AnEditorStaysWithinItsMemoryBudgetOpenAndClosed) {
    const MemoryBudget budget(Library(), GetParam());
    HostWindow window(Effect());
    const size_t bare = budget.Settled(window);
    // The editor's controls, made by the size query and never shown: kept for good once made.
    Effect().GetEditorSize();
    const size_t made = budget.Settled(window);
    ASSERT_TRUE(window.OpenEditor());
    const size_t open = budget.Settled(window);
    window.CloseEditor();
    const size_t closed = budget.Settled(window);
    std::printf(
        "  private memory over the bare instance at 1.0: controls made %.1f MiB, open %.1f MiB, closed "
        "%.1f MiB (budget %.1f MiB)\n",
        MemoryBudget::Over(made, bare), MemoryBudget::Over(open, bare), MemoryBudget::Over(closed, bare),
        MemoryBudget::Over(budget.Closed(), 0));
    EXPECT_LE(open, bare + 20 * MemoryBudget::kMiB);
    EXPECT_LE(closed, bare + budget.Closed());
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, HostEditor, testing::Values(Entry::Vst2, Entry::Vst3),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return std::string(nthost::EntryName(info.param));
                         });

} // namespace

namespace {

/// The user drags the editor's bottom-right corner by (dx, dy) through the system's input queue.
void DragCorner(HostWindow& window, int dx, int dy) {
    HWND editor = HWND(window.EditorWindow());
    RECT client = {};
    GetClientRect(editor, &client);
    POINT corner = {client.right - 2, client.bottom - 2};
    ClientToScreen(editor, &corner);
    SetForegroundWindow(GetAncestor(editor, GA_ROOT));
    const auto send = [](DWORD flags) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    };
    SetCursorPos(corner.x, corner.y);
    window.Pump(30);
    send(MOUSEEVENTF_LEFTDOWN);
    window.Pump(30);
    for (int step = 1; step <= 4; ++step) {
        SetCursorPos(corner.x + dx * step / 4, corner.y + dy * step / 4);
        send(MOUSEEVENTF_MOVE);
        window.Pump(30);
    }
    send(MOUSEEVENTF_LEFTUP);
    window.Pump(60);
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

/// A host that grants the editor's resize requests or refuses them, so that the editor resizes the host's
/// windows itself, and the form of the host's window around the editor. `ownerMargin` above 0 makes the
/// host's main window that much larger than a floating editor window on each axis, as little as a frame.
struct GripCase {
    const char* name;
    bool hostGrants;
    nthost::HostFrame frame;
    int ownerMargin = 0;
};

void PrintTo(const GripCase& which, std::ostream* out) {
    *out << which.name;
}

class HostEditorGrip : public testing::TestWithParam<GripCase> {};

TEST_P(HostEditorGrip, TheGripGrowsTheVst2EditorThroughTheHostOrByResizingItsWindowsDirectly) {
    nthost::Library library(LibraryPath());
    const std::unique_ptr<nthost::Effect> effect = nthost::OpenEffect(library, Entry::Vst2);
    const GripCase& which = GetParam();
    HostWindow window(*effect, which.hostGrants, which.frame);
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(60);
    const EditorSize before = window.GetClientSize();
    HWND frame = GetAncestor(HWND(window.Handle()), GA_ROOT);
    HWND owner = GetWindow(frame, GW_OWNER);
    if (which.ownerMargin > 0) {
        const RECT popup = WindowRect(frame);
        SetWindowPos(owner, nullptr, 0, 0, popup.right - popup.left + which.ownerMargin,
                     popup.bottom - popup.top + which.ownerMargin,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const RECT ownerBefore = WindowRect(owner);
    DragCorner(window, 100, 60);
    RECT editor = {};
    GetClientRect(HWND(window.EditorWindow()), &editor);
    RECT holder = {};
    GetClientRect(HWND(window.Handle()), &holder);
    std::printf("  host %s: editor %d x %d -> %ld x %ld, its window %ld x %ld, host window %d x %d, "
                "%zu requests\n",
                which.hostGrants ? "grants" : "refuses", before.width, before.height, editor.right,
                editor.bottom, holder.right, holder.bottom, window.GetClientSize().width,
                window.GetClientSize().height, effect->Record().editorResizes.size());
    ASSERT_FALSE(effect->Record().editorResizes.empty());
    // The corner keeps its distance to the pointer from the press: it moves as far as the pointer did,
    // which it does only where the host's windows followed.
    EXPECT_EQ(editor.right, before.width + 100);
    EXPECT_EQ(editor.bottom, before.height + 60);
    // Whoever resized the host's window, the editor fills it and is no larger. A host's child window
    // between them is sized by the chain's rule, which leaves it one pixel over the editor.
    const int over = which.frame == nthost::HostFrame::ChildOfOwnedPopup ? 1 : 0;
    EXPECT_EQ(holder.right, editor.right + over);
    EXPECT_EQ(holder.bottom, editor.bottom + over);
    EXPECT_EQ(window.GetClientSize().width, holder.right);
    EXPECT_EQ(window.GetClientSize().height, holder.bottom);
    // The host's main window, which owns a floating editor window, is not the editor's to size.
    if (owner != nullptr) {
        const RECT ownerAfter = WindowRect(owner);
        EXPECT_EQ(ownerAfter.right - ownerAfter.left, ownerBefore.right - ownerBefore.left);
        EXPECT_EQ(ownerAfter.bottom - ownerAfter.top, ownerBefore.bottom - ownerBefore.top);
    }
    window.CloseEditor();
}

INSTANTIATE_TEST_SUITE_P(
    HostsAndWindows, HostEditorGrip,
    testing::Values(GripCase{"Granted", true, nthost::HostFrame::TopLevel},
                    GripCase{"Refused", false, nthost::HostFrame::TopLevel},
                    GripCase{"RefusedInAnOwnedPopup", false, nthost::HostFrame::OwnedPopup},
                    GripCase{"RefusedInAPopupOwnedByASmallWindow", false, nthost::HostFrame::OwnedPopup, 40},
                    GripCase{"RefusedInAChildOfAnOwnedPopup", false, nthost::HostFrame::ChildOfOwnedPopup}),
    [](const testing::TestParamInfo<GripCase>& info) { return std::string(info.param.name); });

/// Writes the style configuration of the light style at size factor `factor` where the library reads it
/// when its window system starts (with this program's first editor): the data root's folder of the maker
/// and product. False without a data root or when it cannot be written.
bool WriteStyleConfiguration(const char* factor) {
    char root[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("NTESSELLA_DATA_ROOT", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    std::string folder = root;
    for (const char* part : {"UserAppData", "Nimbrel", "Nimbrel NTessella"}) {
        folder += std::string("\\") + part;
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    FILE* file = std::fopen((folder + "\\Style.cfg").c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StyleConfiguration Style=\"Default (light)\" "
                 "ResizeX=\"%s\" ResizeY=\"%s\"/>\n",
                 factor, factor);
    return std::fclose(file) == 0;
}

/// Its own program run: the size factor is read once, when the process's first editor starts the window
/// system, so this case writes it before any other case opens an editor.
class HostEditorAtSize15 : public testing::TestWithParam<Entry> {};

TEST_P(HostEditorAtSize15, At1600x1000AnOpenEditorAddsAtMost48MBAndClosedGivesItBack) {
    ASSERT_TRUE(WriteStyleConfiguration("1.5"));
    const nthost::Library library(LibraryPath());
    const MemoryBudget budget(library, GetParam());
    const std::unique_ptr<nthost::Effect> effect = nthost::OpenEffect(library, GetParam());
    HostWindow window(*effect);
    const size_t bare = MemoryBudget::Settled(window);
    ASSERT_TRUE(window.OpenEditor());
    window.Pump(60);
    const EditorSize opening = window.GetClientSize();
    // At 1.0 the editor opens at about 650 pixels wide, at 1.5 at about 920.
    ASSERT_GT(opening.width, 800) << "the size factor 1.5 did not reach the editor";
    const EditorSize wanted{1600, 1000};
    if (GetParam() == Entry::Vst3)
        window.SetClientSize(effect->ResizeEditor(wanted));
    else
        DragCorner(window, wanted.width - opening.width, wanted.height - opening.height);
    const size_t large = MemoryBudget::Settled(window);
    const EditorSize reached = window.GetClientSize();
    window.CloseEditor();
    const size_t closed = MemoryBudget::Settled(window);
    std::printf("  private memory over the bare instance at 1.5: opened at %d x %d, at 1600 x 1000 %.1f MiB, "
                "closed %.1f MiB (budget %.1f MiB)\n",
                opening.width, opening.height, MemoryBudget::Over(large, bare),
                MemoryBudget::Over(closed, bare), MemoryBudget::Over(budget.Closed(), 0));
    EXPECT_LE(large, bare + 48 * MemoryBudget::kMiB);
    EXPECT_LE(closed, bare + budget.Closed());
    EXPECT_EQ(reached.width, wanted.width);
    EXPECT_EQ(reached.height, wanted.height);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, HostEditorAtSize15, testing::Values(Entry::Vst2, Entry::Vst3),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return std::string(nthost::EntryName(info.param));
                         });

} // namespace

namespace {

TEST(HostEditorInstances, FiftyInstancesOfBothFamiliesMadeOpenedClosedAndDestroyedInTurn) {
    nthost::Library library(LibraryPath());
    const auto cycle = [&library](int index) {
        const std::unique_ptr<nthost::Effect> effect =
            nthost::OpenEffect(library, index % 2 == 0 ? Entry::Vst2 : Entry::Vst3);
        HostWindow window(*effect);
        ASSERT_TRUE(window.OpenEditor()) << index;
        window.Pump(5);
        window.CloseEditor();
    };
    cycle(0);
    const NProcessResources before = NMeasureProcessResources();
    for (int index = 1; index <= 50; ++index)
        cycle(index);
    const NProcessResources after = NMeasureProcessResources();
    std::printf("  before/after 50 instances: %s\n", NDescribeResources(before, after).c_str());
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles + 2);
    EXPECT_LE(after.privateBytes, before.privateBytes + 2 * 1024 * 1024);
}

TEST(HostEditorInstances, FourEditorsOpenAtOnceWithProcessingStartedAfterwards) {
    nthost::Library library(LibraryPath());
    std::vector<std::unique_ptr<nthost::Effect>> effects;
    std::vector<std::unique_ptr<HostWindow>> windows;
    for (int index = 0; index < 4; ++index) {
        effects.push_back(nthost::OpenEffect(library, index % 2 == 0 ? Entry::Vst2 : Entry::Vst3));
        windows.push_back(std::make_unique<HostWindow>(*effects.back()));
        ASSERT_TRUE(windows.back()->OpenEditor()) << index;
    }
    windows.front()->Pump(50);
    constexpr int kBlock = 256;
    std::vector<float> left(kBlock, 0.1f), right(kBlock, -0.1f);
    float* channels[] = {left.data(), right.data()};
    for (auto& effect : effects) {
        effect->Start(48000.0, kBlock);
        for (int block = 0; block < 20; ++block)
            effect->Process(channels, channels, kBlock);
    }
    // One closes while the others stay open and go on processing.
    windows[1]->CloseEditor();
    windows.front()->Pump(50);
    for (auto& effect : effects)
        effect->Process(channels, channels, kBlock);
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(windows[size_t(index)]->EditorWindow() != nullptr && index != 1,
                  index != 1 && IsWindowVisible(HWND(windows[size_t(index)]->EditorWindow())) != FALSE)
            << index;
    for (auto& effect : effects)
        effect->Stop();
    windows.clear();
}

} // namespace
