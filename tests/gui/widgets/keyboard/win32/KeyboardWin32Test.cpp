// The edit's keyboard window on the real desktop: a pop-up owned by the editor embedded in a host window,
// placed over the edit and inside the work area wherever the edit lies, typed into with real clicks,
// copying its text back when another window takes the activation, shown as laid out, and opened again
// and again without leaking.
#include "../KeyboardTestSupport.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

/// A left click of the system's input queue at a screen point.
void ClickScreen(POINT point) {
    ::SetCursorPos(point.x, point.y);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

POINT MiddleOnScreen(HWND window, const NControl& control) {
    return NScreenPointIn(window, control, control.GetWidth() / 2, control.GetHeight() / 2);
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

/// Every key of `control`'s tree, depth first.
void CollectKeys(const NControl& control, std::vector<const NKeyboardKey*>& keys) {
    for (const NControl* child : control.GetChildren()) {
        if (const auto* key = dynamic_cast<const NKeyboardKey*>(child))
            keys.push_back(key);
        CollectKeys(*child, keys);
    }
}

/// An editor without caption embedded in a host window at the host's client origin, 280 x 100, holding
/// an edit of 200 x 20 at (10, 10); a second plain window stands by to take the activation.
class KeyboardInARealWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        host_ = NMakeTestHostWindow(300, 130);
        other_ = NMakeTestHostWindow(200, 100);
    }
    static void TearDownTestSuite() {
        ::DestroyWindow(other_);
        ::DestroyWindow(host_);
        other_ = host_ = nullptr;
        NPumpTestMessages();
    }
    void SetUp() override {
        ASSERT_TRUE(host_ != nullptr && other_ != nullptr);
        work_ = WorkAreaOf(host_);
        MoveHost(work_.left + 300, work_.top + 200);
        ::SetWindowPos(other_, HWND_TOP, work_.left + 10, work_.top + 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        window_ = std::make_unique<NWindow>(nullptr, "editor", "Editor", false);
        window_->SetCaptionType(NCaptionType::None);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
    }
    void TearDown() override {
        edit_ = nullptr;
        window_.reset();
        NDestroyWindowManager();
        NPumpTestMessages();
    }

    /// Adds the edit (of `E`, with the text), embeds the editor in the host and activates the host.
    template <class E = NEdit> E& Embed(const char* text) {
        auto& edit = window_->AddChild<E>("edit", NString::FromNarrow(text));
        edit.StorePosition(10, 10);
        edit.StoreSize(200, 20);
        edit_ = &edit;
        window_->AttachToHostWindow(host_);
        window_->ShowWindow();
        window_->SetWindowRectangle({0, 0, 279, 99});
        NPumpTestMessages();
        ::SetForegroundWindow(host_);
        NPumpTestMessages();
        return edit;
    }
    void MoveHost(int32_t left, int32_t top) const {
        ::SetWindowPos(host_, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
        NPumpTestMessages();
    }
    HWND Handle(const NControl& control) const {
        return static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(control));
    }
    /// Opens the edit's keyboard window and works off its showing; its system window.
    HWND OpenKeyboard() {
        edit_->ShowKeyboard();
        NPumpTestMessages();
        NKeyboardControl* keyboard = edit_->GetKeyboardWindow();
        return keyboard != nullptr ? Handle(*keyboard) : nullptr;
    }
    NKeyboardControl& Keyboard() const { return *edit_->GetKeyboardWindow(); }

    static inline HWND host_ = nullptr;
    static inline HWND other_ = nullptr;
    RECT work_{};
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
    NEdit* edit_ = nullptr;
};

TEST_F(KeyboardInARealWindow, APopUpOwnedByTheEditorThatCopiesBackWhenItLosesTheActivation) {
    NEdit& edit = Embed("note");
    const HWND editor = Handle(*window_);
    ASSERT_NE(editor, nullptr);
    const HWND popUp = OpenKeyboard();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(::IsWindowVisible(popUp));
    const LONG_PTR style = ::GetWindowLongPtrW(popUp, GWL_STYLE);
    EXPECT_EQ(style & WS_CHILD, 0);
    EXPECT_NE(style & WS_POPUP, 0);
    // The embedded editor's top-level window owns it: only a top-level owner keeps it above and takes it
    // along.
    EXPECT_EQ(::GetWindow(popUp, GW_OWNER), host_);

    // A real click on a key types into the copy, which holds the focus; the edit waits for the close.
    NEdit* copy = Keyboard().GetTargetEdit();
    ASSERT_NE(copy, nullptr);
    copy->SetCursorPosition(4);
    ClickScreen(MiddleOnScreen(popUp, *Keyboard().FindCharacterKey(u'S')));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return copy->GetText().GetLength() == 5; }));
    EXPECT_EQ(Utf8(copy->GetText()), "notes");
    EXPECT_EQ(Utf8(edit.GetText()), "note");

    // Another window takes the activation: the keyboard closes and the edit has the text.
    POINT elsewhere{100, 50};
    ::ClientToScreen(other_, &elsewhere);
    ClickScreen(elsewhere);
    EXPECT_TRUE(
        NPumpTestMessagesUntil([&] { return !::IsWindowVisible(popUp) && edit.GetText().GetLength() == 5; }));
    EXPECT_EQ(Utf8(edit.GetText()), "notes");
}

TEST_F(KeyboardInARealWindow, LiesOverTheEditAndInsideTheWorkAreaAtEveryEdgeAndCorner) {
    NEdit& edit = Embed("note");
    // Host positions that put the edit past each edge and into each corner of the work area (the host's
    // left and top edges may lie off the screen), and one in the open.
    struct Case {
        const char* where;
        int32_t left;
        int32_t top;
    };
    const int32_t right = work_.right - 250;
    const int32_t bottom = work_.bottom - 60;
    const int32_t middleX = (work_.left + work_.right) / 2 - 150;
    const int32_t middleY = (work_.top + work_.bottom) / 2 - 60;
    const Case cases[] = {
        {"open", middleX, middleY},
        {"left", work_.left - 120, middleY},
        {"right", right, middleY},
        {"top", middleX, work_.top - 40},
        {"bottom", middleX, bottom},
        {"top left", work_.left - 120, work_.top - 40},
        {"top right", right, work_.top - 40},
        {"bottom left", work_.left - 120, bottom},
        {"bottom right", right, bottom},
    };
    for (const Case& c : cases) {
        MoveHost(c.left, c.top);
        const NPoint at = edit.GetScreenPosition();
        POINT origin{edit.GetWindowX(), edit.GetWindowY()};
        ::ClientToScreen(Handle(*window_), &origin);
        EXPECT_EQ(at.x, origin.x) << c.where << ": the edit's place follows the host";
        EXPECT_EQ(at.y, origin.y) << c.where;

        const HWND popUp = OpenKeyboard();
        ASSERT_NE(popUp, nullptr) << c.where;
        RECT place{};
        ::GetWindowRect(popUp, &place);
        const LONG width = place.right - place.left;
        const LONG height = place.bottom - place.top;
        ASSERT_LE(width, work_.right - work_.left) << c.where;
        ASSERT_LE(height, work_.bottom - work_.top) << c.where;
        // Centred over the edit with its top on the edit's, then shifted no further than into the area.
        const LONG centred = at.x + (edit.GetWidth() / 2 - width / 2);
        const LONG wantedLeft = std::clamp(centred, work_.left, work_.right - width);
        const LONG wantedTop = std::clamp(LONG{at.y}, work_.top, work_.bottom - height);
        EXPECT_EQ(place.left, wantedLeft) << c.where;
        EXPECT_EQ(place.top, wantedTop) << c.where;
        EXPECT_TRUE(place.left >= work_.left && place.top >= work_.top && place.right <= work_.right &&
                    place.bottom <= work_.bottom)
            << c.where;
        Keyboard().CloseWindow(kModalCancelled);
        NPumpTestMessages();
    }
}

TEST_F(KeyboardInARealWindow, TheSystemShowsEveryKeyWhereTheLayoutPutIt) {
    Embed<NMultiLineEdit>("Lines");
    const HWND popUp = OpenKeyboard();
    ASSERT_NE(popUp, nullptr);
    ::UpdateWindow(popUp);
    const NBitmap shown = NReadWindowPixels(popUp);
    std::printf("keyboard window: %s\n", Utf8(NSaveWindowScreenshot(popUp, "keyboard")).c_str());

    std::vector<const NKeyboardKey*> keys;
    CollectKeys(Keyboard(), keys);
    // Letters, digits, special characters, Backspace, Delete, Tab, Enter and the space bar.
    EXPECT_EQ(keys.size(), 26u + 12u + 20u + 5u);
    const NColor fill = NTestStyle::FillColor(NControlType::Button);
    for (size_t i = 0; i < keys.size(); ++i) {
        const NKeyboardKey& key = *keys[i];
        const NRect place{key.GetWindowX(), key.GetWindowY(), key.GetWindowX() + key.GetWidth() - 1,
                          key.GetWindowY() + key.GetHeight() - 1};
        const std::string id = Utf8(key.GetID());
        ASSERT_TRUE(place.left >= 0 && place.top >= 0 && place.right < shown.Width() &&
                    place.bottom < shown.Height())
            << id << " lies outside the window";
        // Inside the frame, before any text: the key's own fill, as the system shows it.
        const NColor pixel = shown.Pixels()[place.left + NTestStyle::kBorder +
                                            (place.top + NTestStyle::kBorder) * shown.Width()];
        EXPECT_EQ(NRgbOf(pixel), NRgbOf(fill)) << id;
        for (size_t j = 0; j < i; ++j) {
            const NKeyboardKey& other = *keys[j];
            const bool apart =
                place.right < other.GetWindowX() || other.GetWindowX() + other.GetWidth() <= place.left ||
                place.bottom < other.GetWindowY() || other.GetWindowY() + other.GetHeight() <= place.top;
            EXPECT_TRUE(apart) << id << " overlaps " << Utf8(other.GetID());
        }
    }
}

TEST_F(KeyboardInARealWindow, OpeningAndClosingAgainAndAgainLeavesNothingBehind) {
    Embed("note");
    // Each round builds a new window (the edit deletes the one before), paints it and closes it with an
    // Escape that the system delivers; the edit keeps the last one, hidden.
    const auto rounds = [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            const HWND popUp = OpenKeyboard();
            ASSERT_NE(popUp, nullptr);
            ::UpdateWindow(popUp);
            ::PostMessageW(popUp, WM_KEYDOWN, VK_ESCAPE, 0);
            ::PostMessageW(popUp, WM_KEYUP, VK_ESCAPE, 0);
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return !::IsWindowVisible(popUp); }))
                << "round " << round;
        }
    };
    // A back buffer left a round (some 600 x 200 pixels, 4 bytes each: 480 KB) shows within three rounds;
    // the heap may take a new segment of its own once.
    NExpectNoLeaks("keyboard windows", 10, 1024 * 1024, rounds);
}

} // namespace
