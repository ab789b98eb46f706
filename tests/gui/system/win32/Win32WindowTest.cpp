// A control tree embedded in a plain window of another program's kind, driven with the system's own
// messages and judged by the pixels read back from the window.
#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>
// After windows.h, which they build on.
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWindowWidth = 300;
constexpr int32_t kWindowHeight = 200;
/// Where the two probes sit in the window's client area.
constexpr NRect kLeftProbe{10, 10, 109, 69};
constexpr NRect kRightProbe{130, 10, 229, 69};

/// A control that records the input reaching it.
class Probe : public NControl {
public:
    Probe(NControl* parent, NString id, NControlType type, const NRect& place)
        : NControl(parent, std::move(id)) {
        SetControlType(type);
        EditState().acceptsDroppedFiles = true;
        StorePosition(place.left, place.top);
        StoreSize(place.right - place.left + 1, place.bottom - place.top + 1);
    }

    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        events.push_back(event);
        if (event.type == NSystemEventType::LeftButtonDown)
            CaptureMouse();
        if (event.type == NSystemEventType::LeftButtonUp)
            ReleaseMouse();
        // Double clicks are left to the window system, which sends them again as presses.
        return !event.IsPress() || !(event.type >= NSystemEventType::LeftDoubleClick &&
                                     event.type <= NSystemEventType::MiddleDoubleClick);
    }
    bool OnFilesDropped(const NStringList& paths) override {
        dropped = paths;
        return true;
    }
    void OnTimer() override { ++ticks; }

    std::vector<NSystemEvent> TakeEvents() { return std::exchange(events, {}); }
    int32_t Count(NSystemEventType type) const {
        int32_t count = 0;
        for (const NSystemEvent& event : events)
            count += event.type == type ? 1 : 0;
        return count;
    }

    std::vector<NSystemEvent> events;
    NStringList dropped;
    int32_t ticks = 0;
};

uint32_t RgbAt(const NBitmap& image, int32_t x, int32_t y) {
    return NRgbOf(image.Row(y)[x]);
}

/// A drop of `paths` as the shell hands it to a window: one block, wide names, a double terminator.
HGLOBAL MakeDrop(const std::vector<std::wstring>& paths) {
    size_t units = 1;
    for (const std::wstring& path : paths)
        units += path.size() + 1;
    HGLOBAL memory =
        ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths) {
        std::memcpy(names, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        names += path.size() + 1;
    }
    ::GlobalUnlock(memory);
    return memory;
}

/// A point `dx`, `dy` inside a control, in its window's client coordinates.
NPoint At(const NControl& control, int32_t dx, int32_t dy) {
    return {control.GetWindowX() + dx, control.GetWindowY() + dy};
}

class Win32Window : public testing::Test {
protected:
    /// One host window for all cases: the system takes seconds to destroy a top-level window under Wine.
    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(kWindowWidth + 200, kWindowHeight + 200); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
    }

    void TearDown() override {
        root_.reset();
        NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    NWindowSystemMSWindows& System() const {
        return static_cast<NWindowSystemMSWindows&>(manager_->GetWindowSystem());
    }

    /// A window with two probes (and what `addMore` adds), embedded in the host at (20, 30) and shown.
    void OpenTree(const std::function<void(NWindow&)>& addMore = {}) {
        root_ = std::make_unique<NWindow>(nullptr, "root", "Tree", false);
        left_ = &root_->AddChild<Probe>("left", NControlType::Button, kLeftProbe);
        right_ = &root_->AddChild<Probe>("right", NControlType::Edit, kRightProbe);
        if (addMore)
            addMore(*root_);
        root_->AttachToHostWindow(host_);
        root_->ShowWindow();
        root_->SetWindowRectangle({20, 30, 20 + kWindowWidth - 1, 30 + kWindowHeight - 1});
        window_ = static_cast<HWND>(System().GetWindowHandle(*root_));
        ASSERT_NE(window_, nullptr);
        NPumpTestMessages();
    }

    static inline HWND host_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> root_;
    Probe* left_ = nullptr;
    Probe* right_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(Win32Window, EmbeddedTreePaintsIntoTheHostWindow) {
    OpenTree();
    EXPECT_EQ(::GetParent(window_), host_);
    EXPECT_TRUE(::GetWindowLongPtrW(window_, GWL_STYLE) & WS_CHILD);
    RECT inHost{};
    ::GetWindowRect(window_, &inHost);
    ::MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&inHost), 2);
    EXPECT_EQ(inHost.left, 20);
    EXPECT_EQ(inHost.top, 30);

    const NBitmap pixels = NReadWindowPixels(window_);
    ASSERT_EQ(pixels.Width(), kWindowWidth);
    // A picture of the window to look at.
    if (const char* path = std::getenv("NTESSELLA_SCREENSHOT"))
        NSavePNGFile(pixels, NString::FromNarrow(path));
    const auto pixelAt = [&](const NControl& control, int32_t dx, int32_t dy) {
        const NPoint point = At(control, dx, dy);
        return RgbAt(pixels, point.x, point.y);
    };
    EXPECT_EQ(pixelAt(*left_, 50, 30), NRgbOf(NTestStyle::FillColor(NControlType::Button)));
    EXPECT_EQ(pixelAt(*right_, 50, 30), NRgbOf(NTestStyle::FillColor(NControlType::Edit)));
    EXPECT_EQ(pixelAt(*left_, 0, 0), NRgbOf(NTestStyle::FrameColor(NControlType::Button)));
    EXPECT_EQ(pixelAt(*right_, 99, 59), NRgbOf(NTestStyle::FrameColor(NControlType::Edit)));
    EXPECT_EQ(RgbAt(pixels, 150, 150), NRgbOf(NTestStyle::FillColor(root_->GetControlType())));
}

TEST_F(Win32Window, APaintCopiesTheBackBufferOnlyWithinTheUpdateRectangle) {
    OpenTree();
    // The screen shows the back buffer pixel for pixel.
    NBitmap captured;
    ASSERT_TRUE(System().CaptureWindowImage(*root_, captured));
    const NBitmap shown = NReadWindowPixels(window_);
    ASSERT_EQ(captured.Width(), shown.Width());
    ASSERT_EQ(captured.Height(), shown.Height());
    int32_t differing = 0;
    for (int32_t y = 0; y < shown.Height(); ++y)
        for (int32_t x = 0; x < shown.Width(); ++x)
            differing += RgbAt(captured, x, y) != RgbAt(shown, x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);

    // Two marks put into the back buffer behind the tree's back; the system asks for one of them. Nothing of
    // the tree is dirty, so nothing is painted over them, and only the asked rectangle reaches the screen.
    NBitmap& buffer = NWindowDescriptor::Find(*root_)->GetBackBuffer();
    const NColor mark{1, 2, 250, 255};
    buffer.Row(150)[40] = mark;
    buffer.Row(150)[240] = mark;
    const RECT asked{30, 140, 50, 160};
    ::InvalidateRect(window_, &asked, FALSE);
    ::UpdateWindow(window_);
    const NBitmap after = NReadWindowPixels(window_);
    EXPECT_EQ(RgbAt(after, 40, 150), NRgbOf(mark));
    EXPECT_EQ(RgbAt(after, 240, 150), RgbAt(shown, 240, 150));
    EXPECT_EQ(NRgbOf(buffer.Row(150)[240]), NRgbOf(mark));
}

TEST_F(Win32Window, ClicksDragsAndTheWheelReachTheControlUnderThePointer) {
    OpenTree();
    // A press activates an inactive window first; it still arrives.
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 10, 10));
    ::SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(*right_, 10, 10));
    ::SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, NMessagePointIn(*left_, 240, 100));
    ::SendMessageW(window_, WM_LBUTTONUP, MK_SHIFT, NMessagePointIn(*left_, 240, 100));
    NPumpTestMessages();
    // The drag stays with the probe that was pressed, beyond its edges (capture).
    ASSERT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 1);
    ASSERT_EQ(left_->Count(NSystemEventType::LeftButtonUp), 1);
    EXPECT_EQ(right_->Count(NSystemEventType::LeftButtonUp), 0);
    std::vector<NSystemEvent> moves;
    for (const NSystemEvent& event : left_->events) {
        if (event.type == NSystemEventType::MouseMove)
            moves.push_back(event);
    }
    ASSERT_GE(moves.size(), 2U);
    EXPECT_EQ(moves.back().x, At(*left_, 240, 100).x);
    EXPECT_EQ(moves.back().y, At(*left_, 240, 100).y);
    EXPECT_EQ(moves.back().modifiers & (kModLeftButton | kModShift), kModLeftButton | kModShift);

    // The wheel's position is the pointer's.
    NMovePointerTo(window_, *right_, 5, 5);
    right_->TakeEvents();
    ::SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    NPumpTestMessages();
    ASSERT_EQ(right_->Count(NSystemEventType::MouseWheel), 1);
    for (const NSystemEvent& event : right_->events) {
        if (event.type == NSystemEventType::MouseWheel) {
            EXPECT_EQ(event.wheelDelta, -120);
        }
    }

    // A double click nobody takes arrives again as a press.
    NMovePointerTo(window_, *left_, 20, 20);
    left_->TakeEvents();
    ::SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, NMessagePointIn(*left_, 20, 20));
    EXPECT_EQ(left_->Count(NSystemEventType::LeftDoubleClick), 1);
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 1);

    // The system's notice that the pointer left the window ends the hover, unless mouse input is off.
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 20, 20));
    ::SendMessageW(window_, WM_MOUSEMOVE, 0, NMessagePointIn(*left_, 21, 21));
    System().EnableInput(false, true);
    left_->TakeEvents();
    ::SendMessageW(window_, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(left_->Count(NSystemEventType::MouseLeave), 0);
    System().EnableInput(true, true);
    ::SendMessageW(window_, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(left_->Count(NSystemEventType::MouseLeave), 1);
}

TEST_F(Win32Window, InputFromTheSystemQueueReachesTheTree) {
    OpenTree();
    // Pointer and keys as the user gives them: through the system's input queue, with its hit tests,
    // activation, focus and translation of keys into characters.
    // Other programs may show windows on the same desktop meanwhile: the host stays above them.
    const NKeepAboveOthers above(host_);
    NMovePointerTo(window_, *right_, 30, 30);
    NPumpTestMessages();
    POINT pointer{};
    ::GetCursorPos(&pointer);
    ASSERT_EQ(::WindowFromPoint(pointer), window_);
    right_->TakeEvents();
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return right_->Count(NSystemEventType::LeftButtonUp) == 1; }));
    EXPECT_EQ(right_->Count(NSystemEventType::LeftButtonDown), 1);
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 0);
    EXPECT_EQ(::GetFocus(), window_);

    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_WHEEL, -WHEEL_DELTA)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return right_->Count(NSystemEventType::MouseWheel) == 1; }));
    for (const NSystemEvent& event : right_->events) {
        if (event.type == NSystemEventType::MouseWheel) {
            EXPECT_EQ(event.wheelDelta, -WHEEL_DELTA);
            EXPECT_EQ(event.x, At(*right_, 30, 30).x);
            EXPECT_EQ(event.y, At(*right_, 30, 30).y);
        }
    }

    right_->SetFocus();
    right_->TakeEvents();
    ASSERT_TRUE(NSendTestInput({NKeyInput('Q'), NKeyInput('Q', KEYEVENTF_KEYUP)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return right_->Count(NSystemEventType::KeyUp) == 1; }));
    EXPECT_EQ(right_->Count(NSystemEventType::KeyDown), 1);
    ASSERT_EQ(right_->Count(NSystemEventType::Character), 1);
    for (const NSystemEvent& event : right_->events) {
        if (event.type == NSystemEventType::Character) {
            EXPECT_EQ(event.character, u'q');
        }
    }
    EXPECT_EQ(left_->Count(NSystemEventType::KeyDown), 0);
}

TEST_F(Win32Window, KeysCarryTheModifiersHeldWhenTheyWereTyped) {
    OpenTree();
    const NKeepAboveOthers above(host_);
    NMovePointerTo(window_, *right_, 30, 30);
    NPumpTestMessages();
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)}));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return ::GetFocus() == window_; }));
    right_->SetFocus();
    right_->TakeEvents();
    // All of it queued before the first key is handled, as when the window is busy while the user types:
    // by then no modifier is down any more.
    INPUT typed[] = {NKeyInput(VK_CONTROL),
                     NKeyInput('V'),
                     NKeyInput('V', KEYEVENTF_KEYUP),
                     NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP),
                     NKeyInput(VK_SHIFT),
                     NKeyInput('Q'),
                     NKeyInput('Q', KEYEVENTF_KEYUP),
                     NKeyInput(VK_SHIFT, KEYEVENTF_KEYUP),
                     NKeyInput('W'),
                     NKeyInput('W', KEYEVENTF_KEYUP)};
    ASSERT_EQ(::SendInput(static_cast<UINT>(std::size(typed)), typed, sizeof(INPUT)), std::size(typed));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] {
        for (const NSystemEvent& event : right_->events) {
            if (event.type == NSystemEventType::KeyUp && event.key == 'W')
                return true;
        }
        return false;
    }));
    struct Expected {
        uint32_t key;
        uint8_t modifiers;
    };
    const Expected expected[] = {{'V', kModCtrl}, {'Q', kModShift}, {'W', 0}};
    std::vector<Expected> downs;
    for (const NSystemEvent& event : right_->events) {
        if (event.type == NSystemEventType::KeyDown && event.key >= 'A' && event.key <= 'Z')
            downs.push_back(
                {event.key, static_cast<uint8_t>(event.modifiers & (kModCtrl | kModShift | kModAlt))});
    }
    ASSERT_EQ(downs.size(), std::size(expected));
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].key, expected[i].key);
        EXPECT_EQ(downs[i].modifiers, expected[i].modifiers) << static_cast<char>(expected[i].key);
    }
}

TEST_F(Win32Window, KeysReachTheFocusedControl) {
    OpenTree();
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*right_, 3, 3));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*right_, 3, 3));
    right_->SetFocus();
    right_->TakeEvents();
    ::SendMessageW(window_, WM_KEYDOWN, 'A', 0);
    ::SendMessageW(window_, WM_CHAR, u'a', 0);
    ::SendMessageW(window_, WM_KEYUP, 'A', 0);
    NPumpTestMessages();
    ASSERT_EQ(right_->Count(NSystemEventType::KeyDown), 1);
    ASSERT_EQ(right_->Count(NSystemEventType::Character), 1);
    ASSERT_EQ(right_->Count(NSystemEventType::KeyUp), 1);
    for (const NSystemEvent& event : right_->events) {
        if (event.type == NSystemEventType::KeyDown) {
            EXPECT_EQ(event.key, static_cast<uint32_t>('A'));
        }
        if (event.type == NSystemEventType::Character) {
            EXPECT_EQ(event.character, u'a');
        }
    }
    EXPECT_EQ(left_->Count(NSystemEventType::KeyDown), 0);

    // With the keyboard off, keys are dropped without the default procedure.
    System().EnableInput(true, false);
    EXPECT_EQ(::SendMessageW(window_, WM_KEYDOWN, 'B', 0), 0);
    EXPECT_EQ(right_->Count(NSystemEventType::KeyDown), 1);
    System().EnableInput(true, true);
}

TEST_F(Win32Window, AResizeOfTheSystemWindowReachesTheTreeAndThePixels) {
    OpenTree();
    ::SetWindowPos(window_, nullptr, 0, 0, 340, 230, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    NPumpTestMessages();
    EXPECT_EQ(root_->GetWidth(), 340);
    EXPECT_EQ(root_->GetHeight(), 230);
    ::InvalidateRect(window_, nullptr, FALSE);
    NPumpTestMessages();
    const NBitmap pixels = NReadWindowPixels(window_);
    ASSERT_EQ(pixels.Width(), 340);
    ASSERT_EQ(pixels.Height(), 230);
    // The window's own frame now lies at its new right and bottom edges.
    EXPECT_EQ(RgbAt(pixels, 339, 150), NRgbOf(NTestStyle::FrameColor(root_->GetControlType())));
    EXPECT_EQ(RgbAt(pixels, 300, 229), NRgbOf(NTestStyle::FrameColor(root_->GetControlType())));
}

TEST_F(Win32Window, DroppedPathsArriveWholeAtAnyLength) {
    OpenTree();
    NMovePointerTo(window_, *left_, 5, 5);
    std::wstring longPath = L"C:\\drop";
    while (longPath.size() < 2500)
        longPath += L"\\a-folder-name-of-some-length";
    longPath += L"\\end.wav";
    ::SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\short.wav", longPath})),
                   0);
    NPumpTestMessages();
    ASSERT_EQ(left_->dropped.GetCount(), 2);
    EXPECT_EQ(left_->dropped[0], NString(u"C:/short.wav"));
    const NString& whole = left_->dropped[1];
    EXPECT_EQ(whole.GetLength(), static_cast<int32_t>(longPath.size()));
    EXPECT_EQ(whole.Find(u'\\'), -1);
    EXPECT_EQ(whole.FindNoCase("/end.wav"), whole.GetLength() - 8);
}

TEST_F(Win32Window, TimerIdsAndPostedInvalidationsReachOnlyLiveControlsOfTheWindow) {
    OpenTree();
    // Memory that is no control: a call through it would jump into the pattern.
    alignas(16) unsigned char junk[512];
    std::memset(junk, 0xCD, sizeof junk);
    NWindow other(nullptr, "other", "Other", false);
    Probe& stranger = other.AddChild<Probe>("stranger", NControlType::Button, kLeftProbe);

    for (WPARAM id : {reinterpret_cast<WPARAM>(junk), reinterpret_cast<WPARAM>(&stranger), WPARAM{1}})
        ::SendMessageW(window_, WM_TIMER, id, 0);
    ::SendMessageW(window_, NWindowSystemMSWindows::kInvalidateMessage, 0, reinterpret_cast<LPARAM>(junk));
    ::SendMessageW(window_, NWindowSystemMSWindows::kInvalidateMessage, 0,
                   reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(stranger.ticks, 0);

    ::SendMessageW(window_, WM_TIMER, reinterpret_cast<WPARAM>(right_), 0);
    EXPECT_EQ(right_->ticks, 1);

    // A real timer ticks until the control stops it.
    right_->StartTimer(10);
    const ULONGLONG until = ::GetTickCount64() + 2000;
    while (right_->ticks < 4 && ::GetTickCount64() < until)
        NPumpTestMessages(1);
    EXPECT_GE(right_->ticks, 4);
    right_->StopTimer();
}

TEST_F(Win32Window, LoopsHandTheQuitRequestOnAndAResultEndsTheModalLoopBeforeAWait) {
    OpenTree();
    ::PostQuitMessage(7);
    System().ProcessPendingMessages();
    MSG message;
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7U);

    ::PostQuitMessage(9);
    System().RunModalLoop(*root_);
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 9U);

    // A result stored before the loop ends it without taking the message waiting for someone else.
    System().EndModal(*root_, kModalAccepted);
    System().EndModal(*root_, kModalCancelled);
    ::PostMessageW(host_, WM_APP + 5, 0, 0);
    System().RunModalLoop(*root_);
    EXPECT_EQ(root_->GetModalResult(), kModalAccepted);
    EXPECT_TRUE(::PeekMessageW(&message, host_, WM_APP + 5, WM_APP + 5, PM_REMOVE));

    // From another thread the result travels with the end message and is stored on the GUI thread.
    NWindow dialog(nullptr, "dialog", "Dialog", false);
    std::thread worker([&] { System().EndModal(dialog, kModalYes); });
    worker.join();
    EXPECT_EQ(dialog.GetModalResult(), kModalNone);
    System().RunModalLoop(dialog);
    EXPECT_EQ(dialog.GetModalResult(), kModalYes);

    // The end message of a loop that its stored result ended already does not end the dialog's next loop,
    // shown again at once with a fresh result: that one waits for its own end.
    dialog.GetTopLevel()->modalResult = kModalNone;
    System().EndModal(dialog, kModalAccepted);
    System().RunModalLoop(dialog);
    ASSERT_EQ(dialog.GetModalResult(), kModalAccepted);
    dialog.GetTopLevel()->modalResult = kModalNone;
    std::thread closer([&] { System().EndModal(dialog, kModalNo); });
    closer.join();
    System().RunModalLoop(dialog);
    EXPECT_EQ(dialog.GetModalResult(), kModalNo);

    // A dialog that the system closes ends as cancelled.
    dialog.GetTopLevel()->modalResult = kModalNone;
    dialog.EditState().dialog = true;
    ::PostMessageW(static_cast<HWND>(System().GetWindowHandle(dialog)), WM_CLOSE, 0, 0);
    System().RunModalLoop(dialog);
    EXPECT_EQ(dialog.GetModalResult(), kModalCancelled);
}

TEST_F(Win32Window, ClipboardTextGoesRoundAndAClipboardWithoutTextThrows) {
    NSetClipboardText(u"Ab\u00e9\u20ac");
    EXPECT_EQ(NGetClipboardText(), NString(u"Ab\u00e9\u20ac"));
    NSetClipboardText("");
    EXPECT_EQ(NGetClipboardText(), NString());

    const uint32_t format = NRegisterClipboardFormat("NTessellaTestOnly");
    NSetClipboardData(format, {1, 2, 3});
    try {
        NGetClipboardText();
        FAIL() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(exception.Message().FindNoCase("No data present in clipboard. "), 0);
    }
}

TEST_F(Win32Window, PendingMessagesStopAtTheirLimits) {
    OpenTree();
    for (int32_t i = 0; i < 1500; ++i)
        ::PostMessageW(host_, WM_APP + 1, 0, 0);
    EXPECT_EQ(System().ProcessPendingMessages(), 1024);
    int32_t left = 0;
    MSG message;
    while (::PeekMessageW(&message, host_, WM_APP + 1, WM_APP + 1, PM_REMOVE))
        ++left;
    EXPECT_EQ(left, 1500 - 1024);

    // A flood of wake-ups (as of paints and timers) lets the caller go after the eleventh.
    for (int32_t i = 0; i < 30; ++i)
        ::PostMessageW(window_, NWindowSystemMSWindows::kWakeUpMessage, 0, 0);
    EXPECT_EQ(System().ProcessPendingMessages(), 11);
    NPumpTestMessages();
}

TEST_F(Win32Window, AFreeWindowMaximisesOntoTheWorkAreaAndRestoresItsRectangle) {
    NWindow window(nullptr, "free", "Free", true);
    window.ShowWindow();
    window.SetWindowRectangle({10, 20, 109, 69});
    NPumpTestMessages();
    EXPECT_EQ(System().GetWindowRect(window), (NRect{10, 20, 109, 69}));

    const NRect area = NGetWorkAreaForControl(&window);
    System().MaximizeWindow(window);
    EXPECT_TRUE(System().IsMaximized(window));
    EXPECT_EQ(System().GetWindowRect(window), area);
    System().RestoreWindow(window);
    EXPECT_FALSE(System().IsMaximized(window));
    EXPECT_EQ(System().GetWindowRect(window), (NRect{10, 20, 109, 69}));
    System().RestoreWindow(window);
    EXPECT_EQ(System().GetWindowRect(window), (NRect{10, 20, 109, 69}));

    // The system's own maximise ends on the work area in the normal state.
    HWND handle = static_cast<HWND>(System().GetWindowHandle(window));
    ::SendMessageW(handle, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(10, 10));
    EXPECT_FALSE(::IsZoomed(handle));
    EXPECT_EQ(System().GetWindowRect(window), area);
}

TEST_F(Win32Window, ShapesSizingLimitsAndTheClickBlockOfAHiddenWindow) {
    OpenTree();
    // The shape keeps the mask's pixels of alpha 100 and more: here the left 120 columns.
    NAlphaMask mask;
    mask.Create(kWindowWidth, kWindowHeight);
    for (int32_t y = 0; y < kWindowHeight; ++y)
        for (int32_t x = 0; x < kWindowWidth; ++x)
            mask.SetValue(x, y, x < 120 ? 100 : 99);
    System().SetWindowRegion(*root_, mask);
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(::GetWindowRgn(window_, shape), SIMPLEREGION);
    RECT box{};
    ::GetRgnBox(shape, &box);
    ::DeleteObject(shape);
    EXPECT_EQ(box.right, 120);
    EXPECT_EQ(box.bottom, kWindowHeight);

    // A system resize below the minimal size is widened to it.
    RECT proposed{50, 60, 52, 61};
    ::SendMessageW(window_, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed.right - proposed.left, root_->GetMinimalSize().width);
    EXPECT_EQ(proposed.bottom - proposed.top, root_->GetMinimalSize().height);
    // A proposal without a rectangle is no proposal.
    EXPECT_EQ(::SendMessageW(window_, WM_SIZING, WMSZ_BOTTOMRIGHT, 0), 0);

    // Hiding a window blocks presses for 100 ms; moves still arrive.
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 5, 5));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 5, 5));
    NWindow popup(nullptr, "popup", "Popup", false);
    popup.ShowWindow();
    left_->TakeEvents();
    System().HideWindow(popup);
    EXPECT_EQ(::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 5, 5)), 1);
    ::SendMessageW(window_, WM_MOUSEMOVE, 0, NMessagePointIn(*left_, 6, 6));
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 0);
    EXPECT_EQ(left_->Count(NSystemEventType::MouseMove), 1);
    ::Sleep(150);
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 5, 5));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 5, 5));
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 1);
}

TEST_F(Win32Window, APressOnATreeThatItsDialogBlocksGivesTheDialogTheKeyboardBack) {
    OpenTree();
    NWindow dialog(nullptr, "dialog", "Dialog", false);
    dialog.Show(root_.get());
    NPumpTestMessages();
    HWND dialogWindow = static_cast<HWND>(System().GetWindowHandle(dialog));
    ASSERT_FALSE(root_->IsInputAllowed());
    // The system activates the host's window under a press before the press arrives, which takes the
    // keyboard from the dialog.
    ::SetForegroundWindow(host_);
    ::SetFocus(host_);
    NPumpTestMessages();
    ASSERT_NE(::GetFocus(), dialogWindow);
    left_->TakeEvents();
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 5, 5));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 5, 5));
    NPumpTestMessages();
    EXPECT_EQ(::GetFocus(), dialogWindow);
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 0) << "the blocked tree takes no press";
}

TEST_F(Win32Window, TheSystemsCloseRequestClosesAModelessDialog) {
    OpenTree();
    NWindow dialog(nullptr, "dialog", "Dialog", false);
    dialog.Show(root_.get());
    NPumpTestMessages();
    ASSERT_TRUE(dialog.IsWindowVisible());
    ::SendMessageW(static_cast<HWND>(System().GetWindowHandle(dialog)), WM_CLOSE, 0, 0);
    NPumpTestMessages();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetModalResult(), kModalCancelled);
    EXPECT_TRUE(root_->IsInputAllowed());
}

TEST_F(Win32Window, AWakeUpFromAnotherThreadArrivesAfterTheFirstWindowWasMadeAnew) {
    // The first window lives in a host window that the host destroys without asking, then it is made anew.
    HWND throwaway = NMakeTestHostWindow(100, 100);
    NWindow first(nullptr, "first", "First", false);
    first.AttachToHostWindow(throwaway);
    first.ShowWindow();
    ::DestroyWindow(throwaway);
    NPumpTestMessages();
    ASSERT_TRUE(first.HasLostSystemWindow());
    first.RenewLostSystemWindow();
    ASSERT_NE(System().GetWindowHandle(first), nullptr);
    constexpr UINT kWakeUp = NWindowSystemMSWindows::kWakeUpMessage;
    MSG message;
    while (::PeekMessageW(&message, nullptr, kWakeUp, kWakeUp, PM_REMOVE)) {
    }
    std::thread([&] { System().WakeUp(); }).join();
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, kWakeUp, kWakeUp, PM_REMOVE));
}

TEST_F(Win32Window, AWindowShownFromAnotherThreadAppearsWhenTheGuiThreadTakesTheMessage) {
    OpenTree();
    NWindow window(nullptr, "later", "Later", false);
    std::thread worker([&] { System().ShowWindow(window); });
    worker.join();
    HWND handle = static_cast<HWND>(System().GetWindowHandle(window));
    EXPECT_FALSE(::IsWindowVisible(handle));
    NPumpTestMessages();
    EXPECT_TRUE(::IsWindowVisible(handle));

    // A wake-up from another thread reaches the GUI thread as a message to the first window.
    std::thread waker([&] { System().WakeUp(); });
    waker.join();
    MSG message;
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, NWindowSystemMSWindows::kWakeUpMessage,
                               NWindowSystemMSWindows::kWakeUpMessage, PM_REMOVE));
}

/// A pop-up that records how its system window gains and loses the focus.
class FocusRecorder : public NWindow {
public:
    FocusRecorder() : NWindow(nullptr, "popup", "Popup", false) {
        EditState().dialog = true;
        EditState().closeOnFocusLoss = true;
    }
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        if (event.type == NSystemEventType::WindowFocus && !event.windowGainedFocus)
            losses.push_back(event.otherWindow);
        return false;
    }
    std::vector<NControl*> losses;
};

TEST_F(Win32Window, AToolWindowOfAnEmbeddedTreeBelongsToTheHostsFrameAndBlocksNothing) {
    OpenTree();
    NWindow tool(nullptr, "tool", "Tool", false);
    tool.EditState().autoSaveState = false;
    tool.SetWindowRectangle({60, 60, 259, 159});
    tool.ShowAsToolWindow(root_.get());
    NPumpTestMessages();
    const auto toolWindow = static_cast<HWND>(System().GetWindowHandle(tool));
    ASSERT_NE(toolWindow, nullptr);
    ASSERT_TRUE(::IsWindowVisible(toolWindow));
    // The embedded tree's window is a child: the host's top-level window owns the tool window.
    EXPECT_EQ(::GetWindow(toolWindow, GW_OWNER), host_);
    EXPECT_TRUE(::IsWindowEnabled(host_));
    EXPECT_TRUE(::IsWindowEnabled(window_));

    // Above its owner, also once the host is active again; the tree takes presses meanwhile.
    ::SetForegroundWindow(host_);
    NPumpTestMessages();
    bool toolAbove = false;
    for (HWND above = ::GetTopWindow(nullptr); above != nullptr && above != host_;
         above = ::GetWindow(above, GW_HWNDNEXT))
        toolAbove = toolAbove || above == toolWindow;
    EXPECT_TRUE(toolAbove);
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 10, 10));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 10, 10));
    NPumpTestMessages();
    EXPECT_EQ(left_->Count(NSystemEventType::LeftButtonDown), 1);

    // It hides and comes back with the tree.
    root_->HideWindow();
    NPumpTestMessages();
    EXPECT_FALSE(::IsWindowVisible(toolWindow));
    root_->ShowWindow();
    NPumpTestMessages();
    EXPECT_TRUE(::IsWindowVisible(toolWindow));
}

TEST_F(Win32Window, APopupKeepsTheFocusWhileThePointerIsOverAMixerWindow) {
    OpenTree();
    FocusRecorder popup;
    popup.ShowWindow();
    HWND popupWindow = static_cast<HWND>(System().GetWindowHandle(popup));
    HWND mixer = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"NTessellaTestHost", L"Main MIXER",
                                   WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    NPumpTestMessages();
    const struct {
        POINT pointer;
        HWND next;
        bool lost;
        NControl* other;
    } cases[] = {
        {{10, 10}, mixer, false, nullptr},
        {{kWindowWidth, kWindowHeight}, mixer, true, nullptr},
        {{kWindowWidth, kWindowHeight}, window_, true, root_.get()},
    };
    for (const auto& step : cases) {
        ::SetCursorPos(step.pointer.x, step.pointer.y);
        NPumpTestMessages();
        // Only the loss sent here counts, not the system's own as windows show and activate.
        popup.losses.clear();
        ::SendMessageW(popupWindow, WM_KILLFOCUS, reinterpret_cast<WPARAM>(step.next), 0);
        ASSERT_EQ(popup.losses.size(), step.lost ? 1U : 0U) << step.pointer.x;
        if (step.lost) {
            EXPECT_EQ(popup.losses.back(), step.other);
        }
    }
    ::DestroyWindow(mixer);
}

/// A control each of whose handlers fails with an exception that is none of the library's own.
class Thrower : public Probe {
public:
    using Probe::Probe;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        switch (event.type) {
        case NSystemEventType::LeftButtonDown:
        case NSystemEventType::KeyDown:
        case NSystemEventType::Character:
            throw std::runtime_error("input");
        default:
            return false;
        }
    }
    bool OnFilesDropped(const NStringList&) override { throw std::runtime_error("drop"); }
    void OnTimer() override { throw std::runtime_error("timer"); }
};

std::vector<NString> gReports;

TEST_F(Win32Window, NoExceptionOfAControlLeavesTheWindowProcedure) {
    Thrower* made = nullptr;
    OpenTree([&](NWindow& root) {
        made = &root.AddChild<Thrower>("thrower", NControlType::Button, NRect{10, 100, 109, 149});
    });
    Thrower& thrower = *made;
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(*left_, 5, 5));
    ::SendMessageW(window_, WM_LBUTTONUP, 0, NMessagePointIn(*left_, 5, 5));
    thrower.SetFocus();
    NMovePointerTo(window_, thrower, 5, 5);
    NPumpTestMessages();
    NSetErrorReportHook([](const NString& text) { gReports.push_back(text); });
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* context;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(thrower, 5, 5), "WndProcMouse"},
        {WM_KEYDOWN, 'A', 0, "Processing keyboard event NSystemEvent::KeyDown"},
        {WM_CHAR, u'a', 0, "Processing keyboard event NSystemEvent::Character"},
        {WM_TIMER, reinterpret_cast<WPARAM>(&thrower), 0, "NWindowProc (messages)"},
        {WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({L"C:\\x.wav"})), 0,
         "NWindowSystem::DeliverDroppedFiles"},
    };
    for (const auto& step : cases) {
        gReports.clear();
        EXPECT_EQ(::SendMessageW(window_, step.message, step.wParam, step.lParam), 0) << step.context;
        ASSERT_FALSE(gReports.empty()) << step.context;
        EXPECT_EQ(gReports.front(), NString("SYSTEM EXCEPTION! ") + step.context);
    }
    NSetErrorReportHook(nullptr);
}

TEST_F(Win32Window, FiveHundredWindowsOpenAndCloseWithoutLeaking) {
    NAlphaMask shape;
    shape.Create(kWindowWidth, kWindowHeight);
    for (NAlphaMask::Sector& sector : shape.Sectors())
        sector.uniform = 255;
    shape.SetValue(0, 0, 0);
    const auto cycle = [&](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            OpenTree();
            // A cursor, a shape, a timer, a move outline and a paint each make system objects that must go
            // with the window.
            ::SendMessageW(window_, WM_MOUSEMOVE, 0, NMessagePointIn(*left_, 20, 20));
            System().SetWindowRegion(*root_, shape);
            left_->StartTimer(1000);
            System().DrawMoveFrame(*root_, {50, 50, 149, 99});
            System().DrawMoveFrame(*root_, {50, 50, 149, 99});
            ::InvalidateRect(window_, nullptr, FALSE);
            ::UpdateWindow(window_);
            root_.reset();
            NPumpTestMessages(1);
        }
    };
    cycle(20);
    const NProcessResources before = NMeasureProcessResources();

    // The counts see a leak of each kind.
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HWND window =
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, host_, nullptr, nullptr, nullptr);
    const NProcessResources leaking = NMeasureProcessResources();
    EXPECT_EQ(leaking.gdiObjects, before.gdiObjects + 1);
    EXPECT_EQ(leaking.kernelHandles, before.kernelHandles + 1);
    EXPECT_EQ(leaking.userObjects, before.userObjects + 1);
    ::DestroyWindow(window);
    ::CloseHandle(event);
    ::DeleteObject(brush);

    cycle(500);
    const NProcessResources after = NMeasureProcessResources();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles);
    EXPECT_LE(after.threads, before.threads);
    // A back buffer a window (300 x 200 x 4 bytes) would be 120 MB; allocator slack stays far below.
    EXPECT_LT(after.privateBytes, before.privateBytes + 8 * 1024 * 1024);
    std::printf("before/after 500 windows: %s\n", NDescribeResources(before, after).c_str());
}

} // namespace
