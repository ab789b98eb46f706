/*
 * Gives the real-window cases a host window per suite, a window manager and a window per case, and
 * pointer and key input through the system's queue. A case calls StartWindowManager, then
 * ShowWindowWith; TearDown undoes them in reverse. The pointer helpers turn a point in a control
 * into a screen point, queue the input and watch for the message to arrive, so that later checks
 * see its effect. Where a modal loop blocks the case, ModalScript acts instead: its steps run from
 * a timer that the loop itself dispatches, so Start must come before the modal call.
 */
#include "RealWindowTest.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Where the window sits in its host's client area.
constexpr NPoint kPlace{4, 4};
/// How long a script step may take before it counts as stuck, milliseconds.
constexpr ULONGLONG kStepLimit = 5000;

/// Presses (or releases) the held keys, in order (in reverse order for releases).
std::vector<INPUT> HeldKeys(std::initializer_list<WORD> held, bool down) {
    std::vector<INPUT> inputs;
    for (WORD key : held)
        inputs.push_back(NKeyInput(key, down ? 0 : KEYEVENTF_KEYUP));
    if (!down)
        std::reverse(inputs.begin(), inputs.end());
    return inputs;
}

void Send(const std::vector<INPUT>& inputs) {
    // Clicks and drags without held keys pass empty lists around; there is nothing to queue for
    // them.
    if (inputs.empty())
        return;
    // SendInput takes a pointer to non-const, hence the copy. One call keeps the inputs together,
    // with no other input between them, and a smaller count than asked for fails the case.
    std::vector<INPUT> all(inputs);
    EXPECT_EQ(::SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT)), all.size());
}

/// A mouse button as the input queue takes it and the window's messages give it back.
struct ButtonInput {
    DWORD down;
    DWORD up;
    UINT pressed;
    UINT doubled;
    UINT released;
    /// Its `MK_*` flag.
    WPARAM held;
    const char* name;
};

const ButtonInput& InputOf(RealWindowTest::Button button) {
    static constexpr ButtonInput kButtons[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON,
         "left"},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP,
         MK_RBUTTON, "right"},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP,
         MK_MBUTTON, "middle"},
    };
    // The enum's value is the index, so the rows above must stay in the order of `Button`.
    return kButtons[static_cast<size_t>(button)];
}

int VirtualKeyOf(const ButtonInput& button) {
    // The `MK_*` flag also tells the buttons apart; whatever is neither left nor right counts as
    // the middle one.
    return button.held == MK_LBUTTON ? VK_LBUTTON : button.held == MK_RBUTTON ? VK_RBUTTON : VK_MBUTTON;
}

bool operator==(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

std::string Describe(POINT point) {
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

/// Puts the pointer at `target` and, where a window of this thread gets the move, waits until it has
/// taken it with the `buttons` (`MK_*`) held; whether it did.
bool MovePointer(NTestInputWatch& watch, POINT target, WPARAM buttons) {
    // The result is true as well when there is nothing to wait for: the pointer was already there,
    // or the point belongs to no window of this thread.
    POINT before{};
    ::GetCursorPos(&before);
    ::SetCursorPos(target.x, target.y);
    // The system keeps the pointer on the screen.
    POINT screen{};
    ::GetCursorPos(&screen);
    // A pointer that stays where it is makes no move.
    if (before == screen || !NPointerInputComesHere(screen))
        return true;
    // Waits for a move to exactly this point, so a late message from an earlier move does not
    // count as the arrival.
    const std::optional<NTestInputWatch::Message> move =
        watch.WaitFor([screen](const NTestInputWatch::Message& message) {
            return message.id == WM_MOUSEMOVE && message.screen == screen;
        });
    if (!move) {
        ADD_FAILURE() << "the pointer's move to " << Describe(screen)
                      << " did not arrive: " << NDescribePointerTarget(screen);
        return false;
    }
    // Only the asked buttons are compared and other keys may be held too. With MK_LBUTTON (1)
    // asked for, keys of 5 (left and Shift) pass and 4 (Shift alone) fails; with 0 asked for,
    // every move passes.
    if ((move->keys & buttons) != buttons) {
        ADD_FAILURE() << "the pointer's move to " << Describe(screen) << " arrived with the buttons "
                      << move->keys << " held, not " << buttons << ": " << NDescribePointerTarget(screen);
        return false;
    }
    return true;
}

/// Presses `button` and waits until `window` has taken the press at `screen`; whether it did. The system
/// may drop an injected press under load: one it dropped whole (the button is not down) is sent once more,
/// which cannot double it; one that went elsewhere fails the case, saying where.
bool PressButton(NTestInputWatch& watch, const ButtonInput& button, HWND window, POINT screen) {
    // A press soon after another one can arrive as a double click instead, so either message
    // counts.
    const auto isPress = [&button](const NTestInputWatch::Message& message) {
        return message.id == button.pressed || message.id == button.doubled;
    };
    Send({NMouseInput(button.down)});
    std::optional<NTestInputWatch::Message> press = watch.WaitFor(isPress);
    // GetAsyncKeyState sets the top bit while a button is down, which makes the result negative;
    // zero or more means it is up and the press was lost.
    if (!press && ::GetAsyncKeyState(VirtualKeyOf(button)) >= 0) {
        std::printf("the system dropped the %s press at %s; pressing again\n", button.name,
                    Describe(screen).c_str());
        Send({NMouseInput(button.down)});
        press = watch.WaitFor(isPress);
    }
    if (!press) {
        ADD_FAILURE() << "the " << button.name << " press at " << Describe(screen)
                      << " did not arrive: " << NDescribePointerTarget(screen);
        return false;
    }
    // The press must have reached the right window and the right point; one without the other
    // still fails.
    if (press->window != window || !(press->screen == screen)) {
        ADD_FAILURE() << "the " << button.name << " press at " << Describe(screen) << " went to the window "
                      << press->window << " at " << Describe(press->screen) << ", not to " << window << ": "
                      << NDescribePointerTarget(screen);
        return false;
    }
    return true;
}

/// Releases `button` and, where a window of this thread gets it, waits until it has taken the release.
void ReleaseButton(const ButtonInput& button) {
    POINT screen{};
    ::GetCursorPos(&screen);
    // Asked before the release goes out, because the release may close or hide the window under
    // the pointer.
    const bool ours = NPointerInputComesHere(screen);
    // Set up before the input is sent, so that it is there when the message comes.
    NTestInputWatch watch;
    Send({NMouseInput(button.up)});
    // With a window of another thread under the pointer no message can be seen here, so the
    // release is sent without a wait or a failure.
    if (ours && watch.WaitFor([&button](const NTestInputWatch::Message& message) {
            return message.id == button.released;
        }) == std::nullopt)
        ADD_FAILURE() << "the " << button.name << " release at " << Describe(screen)
                      << " did not arrive: " << NDescribePointerTarget(screen);
}

} // namespace

void RealWindowTest::SetUpTestSuite() {
    // One host serves every case of the suite; only the window placed in it is made anew.
    host_ = NMakeTestHostWindow(400, 300);
}

void RealWindowTest::TearDownTestSuite() {
    ::DestroyWindow(host_);
    host_ = nullptr;
}

void RealWindowTest::TearDown() {
    ::SetWindowPos(host_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The window goes first, while its manager still exists. The events that its end leaves behind
    // are processed next, and only then is the manager destroyed.
    window_.reset();
    gEventProcessor.ProcessEvents();
    // Null if the case never started a manager or starting it failed.
    if (manager_ != nullptr)
        NDestroyWindowManager();
    manager_ = nullptr;
    NPumpTestMessages(1);
}

void RealWindowTest::StartWindowManager(std::unique_ptr<NStyle> style) {
    ASSERT_NE(host_, nullptr);
    manager_ = NCreateWindowManager(nullptr, std::move(style), std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager_, nullptr);
}

NWindow& RealWindowTest::ShowWindowWith(const std::function<void(NWindow&)>& build) {
    window_ = std::make_unique<NWindow>(nullptr, "realwindow", "Real window", false);
    window_->SetCaptionType(NCaptionType::None);
    // The place is set by the host and `kPlace`, so the window must not centre itself or save its
    // state.
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = true;
    build(*window_);
    // Needs the controls that `build` has just added, and has to come before the window is shown
    // at its size.
    window_->ComputeMinimalSizes();
    NShowActiveInTestHost(*window_, host_, kPlace);
    // Asked for after showing, when the system window exists.
    handle_ = HandleOf(*window_);
    // Pixels read back from outside the screen are black: the window must lie on it whole.
    EXPECT_TRUE(LiesInside(SystemRectOf(handle_), WorkAreaOf(handle_)))
        << "the window at " << Describe(SystemRectOf(handle_)) << " leaves the screen";
    Settle();
    return *window_;
}

HWND RealWindowTest::HandleOf(const NControl& window) const {
    // Goes through the manager, so it works only between StartWindowManager and TearDown. The
    // control has to be one with a system window of its own, which is why callers holding an inner
    // control pass its GetWindow().
    return static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window));
}

void RealWindowTest::ClickOn(const NControl& control) const {
    // Meant for script steps: it queues the click and returns without waiting for it, unlike
    // Click. The control may be gone once the click is taken and is not touched after it.
    const POINT at = NScreenPointIn(HandleOf(*control.GetWindow()), control, control.GetWidth() / 2,
                                    control.GetHeight() / 2);
    ::SetCursorPos(at.x, at.y);
    NPumpTestMessagesFor(30);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

NMessageDialogWindow* RealWindowTest::FindBox(const std::string& text) const {
    NMessageDialogWindow* box = FindShown<NMessageDialogWindow>();
    // Null both when no box is shown and when the shown one has another text, so a wait on this
    // goes on until the right box is there.
    return box != nullptr && Utf8(box->GetInfo().GetContent()->GetText()) == text ? box : nullptr;
}

// Queues four steps: wait for the box, pause, click the button, wait until it has closed. `owner`
// may be null; otherwise it is written when the click step runs and must live until then.
void RealWindowTest::AnswerBox(ModalScript& script, const std::string& text, int32_t index,
                               const NControl** owner) const {
    script.WaitFor("the box shows", [this, text] { return FindBox(text) != nullptr; });
    script.Pause(150);
    script.Do("click its button", [this, text, index, owner] {
        // Looked up again in the step, as the box does not exist while the script is being put
        // together.
        NMessageDialogWindow* box = FindBox(text);
        if (owner != nullptr)
            *owner = box->GetOwner();
        ClickOn(*box->GetButton(index));
    });
    // Another box with a different text may follow at once; that still counts as this one having
    // closed.
    script.WaitFor("the box closes", [this, text] { return FindBox(text) == nullptr; });
}

void RealWindowTest::Press(ModalScript& script, const char* what,
                           std::function<const NControl&()> control) const {
    // A window hidden just before blocks clicks for a moment.
    script.Pause(600);
    // `control` is a function so that the target is looked up when the step runs. Pointing and
    // clicking are separate steps, so the move has been taken before the button goes down.
    script.Do(what, [this, control] {
        const NControl& target = control();
        PointAt(target, {target.GetWidth() / 2, target.GetHeight() / 2});
    });
    script.Do(what, [] {
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
}

void RealWindowTest::PressKey(ModalScript& script, const char* what, WORD key) {
    script.Do(what, [key] { NSendTestInput({NKeyInput(key), NKeyInput(key, KEYEVENTF_KEYUP)}); });
}

void RealWindowTest::AnswerText(ModalScript& script, const char* what, const std::u16string& text,
                                std::vector<std::string>* prompts) const {
    script.WaitFor(what, [this] { return FindShown<NEditTextDialog>() != nullptr; });
    script.Do(what, [this, text, prompts] {
        // The editor's text is recorded before it is replaced, so `prompts` receives what the
        // dialog offered.
        if (prompts != nullptr)
            prompts->push_back(Utf8(FindShown<NEditTextDialog>()->GetEditor().GetText()));
        // Selects the old text, so the typing replaces it. Key pumps messages, which can bring the
        // script's timer round again; Tick ignores that nested call.
        Key('A', {VK_CONTROL});
        NTypeTestText(text);
    });
    PressKey(script, what, VK_RETURN);
    script.WaitFor(what, [this] { return FindShown<NEditTextDialog>() == nullptr; });
}

void RealWindowTest::AnswerBoxWith(ModalScript& script, const char* what, int32_t modalValue,
                                   std::vector<std::string>& texts) const {
    // Takes whichever box is shown, unlike AnswerBox, and leaves its text to the caller, who must
    // keep `texts` alive until the script has ended.
    script.WaitFor(what, [this] { return FindShown<NMessageDialogWindow>() != nullptr; });
    script.Do(what, [this, &texts] {
        texts.push_back(Utf8(FindShown<NMessageDialogWindow>()->GetInfo().GetContent()->GetText()));
    });
    Press(script, what, [this, modalValue]() -> const NControl& {
        NMessageDialogWindow& box = *FindShown<NMessageDialogWindow>();
        // A value of 0 takes the first button. If no button has the value, the box itself becomes
        // the target, and the wait below then fails unless that click closes it.
        for (int32_t i = 0; i < box.GetButtonCount(); ++i)
            if (modalValue == 0 || box.GetButton(i)->GetModalValue() == modalValue)
                return *box.GetButton(i);
        return box;
    });
    script.WaitFor(what, [this] { return FindShown<NMessageDialogWindow>() == nullptr; });
}

bool RealWindowTest::Finished(const ModalScript& script) {
    // For steps left over when the modal call has returned, such as a last wait for closing: the
    // timer runs them only while messages are pumped.
    return NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 5000);
}

void RealWindowTest::PointAt(const NControl& control, NPoint at) const {
    // What the pointer's arrival sets going (hover marks, timers) has the same time as before it waited.
    constexpr ULONGLONG kHover = 40;
    const ULONGLONG start = ::GetTickCount64();
    NTestInputWatch watch;
    // A move that does not arrive has already been recorded as a failure, so the result is not
    // needed.
    MovePointer(watch, NScreenPointIn(HandleOf(*control.GetWindow()), control, at.x, at.y), 0);
    // The wait for the arrival counts towards the 40 ms: after 15 ms it settles for 25 more, after
    // 60 ms for 0, which still handles what is pending.
    const ULONGLONG spent = ::GetTickCount64() - start;
    Settle(spent < kHover ? static_cast<int32_t>(kHover - spent) : 0);
}

void RealWindowTest::Click(const NControl& control, NPoint at, std::initializer_list<WORD> held) const {
    PointAt(control, at);
    const POINT screen = NScreenPointIn(HandleOf(*control.GetWindow()), control, at.x, at.y);
    // Worked out between pointing and clicking, because the click may close the window that it
    // hits.
    const bool ours = NPointerInputComesHere(screen);
    NTestInputWatch watch;
    // With Control held the batch is Control down, left down, left up, Control up, so the key is
    // down for the whole click.
    std::vector<INPUT> inputs = HeldKeys(held, true);
    inputs.push_back(NMouseInput(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(NMouseInput(MOUSEEVENTF_LEFTUP));
    const std::vector<INPUT> releases = HeldKeys(held, false);
    inputs.insert(inputs.end(), releases.begin(), releases.end());
    Send(inputs);
    if (ours)
        watch.WaitFor([](const NTestInputWatch::Message& message) { return message.id == WM_LBUTTONUP; });
    Settle();
}

void RealWindowTest::DoubleClick(const NControl& control, NPoint at) const {
    PointAt(control, at);
    const POINT screen = NScreenPointIn(HandleOf(*control.GetWindow()), control, at.x, at.y);
    const bool ours = NPointerInputComesHere(screen);
    NTestInputWatch watch;
    Send({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
          NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    const auto release = [](const NTestInputWatch::Message& message) { return message.id == WM_LBUTTONUP; };
    // A double click ends with the second release, so the wait is done twice; the second is
    // skipped if the first one failed.
    if (ours && watch.WaitFor(release))
        watch.WaitFor(release);
    Settle();
}

void RealWindowTest::Drag(const NControl& control, NPoint from, NPoint to, int32_t steps) const {
    DragWith(control, Button::Left, from, to, {}, steps);
}

void RealWindowTest::DragWith(const NControl& control, Button button, NPoint from, NPoint to,
                              std::initializer_list<WORD> held, int32_t steps) const {
    // Kept for the whole drag, so the press is checked against the window that the control lies
    // in.
    const HWND window = HandleOf(*control.GetWindow());
    const auto screenPoint = [&](int32_t step) {
        // Multiplied before it is divided, so the last step lands exactly on `to`: from 10 to 20
        // in 4 steps gives 12, 15, 17 and 20. `steps` must not be zero.
        return NScreenPointIn(window, control, from.x + (to.x - from.x) * step / steps,
                              from.y + (to.y - from.y) * step / steps);
    };
    // A held key repeats its press while the hand moves. Under Wine the pointer's moves carry the X
    // server's key state, which knows nothing of keys queued by SendInput, and only the repeat brings them
    // back before the next pointer message.
    const auto repeat = [held] { Send(HeldKeys(held, true)); };
    {
        // The block ends this watch before PressIn makes its own. If the move fails here, no key
        // is down yet and nothing has to be released.
        NTestInputWatch watch;
        if (!MovePointer(watch, screenPoint(0), 0))
            return;
    }
    Settle(0);
    repeat();
    // On failure PressIn has already let go of the button, so only the held keys are left to
    // release.
    if (!PressIn(window, screenPoint(0), button)) {
        Send(HeldKeys(held, false));
        return;
    }
    bool moved = true;
    // A move that fails ends the loop but not the function, as the button and the keys still have
    // to be released below.
    for (int32_t step = 1; step <= steps && moved; ++step) {
        repeat();
        // A new watch for each step, made before the move that it waits for.
        NTestInputWatch watch;
        moved = MovePointer(watch, screenPoint(step), InputOf(button).held);
        Settle(0);
    }
    repeat();
    ReleaseButton(InputOf(button));
    // A hand lets go of the button before the keys.
    Settle(0);
    Send(HeldKeys(held, false));
    Settle();
}

bool RealWindowTest::ButtonDown(const NControl& control, NPoint at, Button button) const {
    PointAt(control, at);
    const HWND window = HandleOf(*control.GetWindow());
    // On success the button stays down until ButtonUp, so a case can check what shows in between.
    return PressIn(window, NScreenPointIn(window, control, at.x, at.y), button);
}

void RealWindowTest::ButtonUp(Button button) const {
    ReleaseButton(InputOf(button));
    Settle();
}

bool RealWindowTest::PressIn(HWND window, POINT screen, Button button) {
    NTestInputWatch watch;
    if (!PressButton(watch, InputOf(button), window, screen)) {
        // Lets go even though the press failed, or the button could stay down for the input that
        // follows.
        Send({NMouseInput(InputOf(button).up)});
        Settle();
        return false;
    }
    Settle(0);
    return true;
}

void RealWindowTest::Wheel(const NControl& control, NPoint at, int32_t notches) const {
    PointAt(control, at);
    // One input per notch, in the sign's direction: -3 sends three of -WHEEL_DELTA, and 0 sends
    // none.
    const int32_t direction = notches < 0 ? -1 : 1;
    for (int32_t notch = 0; notch != notches; notch += direction)
        Send({NMouseInput(MOUSEEVENTF_WHEEL, direction * WHEEL_DELTA)});
    Settle();
}

void RealWindowTest::Key(WORD key, std::initializer_list<WORD> held) {
    // Held keys go down before the key and come up after it in reverse order: Control and Shift
    // down, the key, then Shift and Control up.
    std::vector<INPUT> inputs = HeldKeys(held, true);
    inputs.push_back(NKeyInput(key));
    inputs.push_back(NKeyInput(key, KEYEVENTF_KEYUP));
    const std::vector<INPUT> releases = HeldKeys(held, false);
    inputs.insert(inputs.end(), releases.begin(), releases.end());
    Send(inputs);
    Settle();
}

void RealWindowTest::Settle(int32_t milliseconds) {
    // Messages come first, then the events that they queued, then the messages that those events
    // caused in turn. With 0 milliseconds it still does one such round.
    NPumpTestMessagesFor(milliseconds);
    gEventProcessor.ProcessEvents();
    NPumpTestMessages();
}

uint32_t RealWindowTest::ShownAt(const NControl& control, int32_t x, int32_t y) const {
    // Reads the whole window on every call, so the value is what the system shows at that moment.
    const NBitmap image = NReadWindowPixels(HandleOf(*control.GetWindow()));
    // From the control's coordinates to the window's, which the image uses.
    const int32_t wx = control.GetWindowX() + x;
    const int32_t wy = control.GetWindowY() + y;
    // A point outside the image fails the case and gives 0 instead of reading past a row.
    if (wx < 0 || wy < 0 || wx >= image.Width() || wy >= image.Height()) {
        ADD_FAILURE() << "the point " << x << ", " << y << " lies outside the window";
        return 0;
    }
    return NRgbOf(image.Row(wy)[wx]);
}

RECT SystemRectOf(HWND window) {
    RECT rectangle{};
    ::GetWindowRect(window, &rectangle);
    return rectangle;
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first. MONITOR_DEFAULTTONEAREST gives a
    // monitor even for a window that lies off the screen.
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

bool LiesInside(const RECT& inner, const RECT& outer) {
    // Shared edges count as inside: right and bottom are the first coordinates past the rectangle,
    // so a window may end exactly where the work area does.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rectangle) {
    return "(" + std::to_string(rectangle.left) + ", " + std::to_string(rectangle.top) + ") - (" +
           std::to_string(rectangle.right) + ", " + std::to_string(rectangle.bottom) + ")";
}

NBitmap ReadScreenPixels(const RECT& rectangle) {
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    NBitmap image(width, height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first; a positive one would deliver the picture
    // upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // Four bytes a pixel, so rows need no padding and can go straight into the image's pixels.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The old bitmap is put back before GetDIBits, which requires that the bitmap it reads is not
    // selected into a device context, and before the context is deleted.
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rectangle.left, rectangle.top, SRCCOPY);
    ::SelectObject(memory, previous);
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), image.Pixels(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // BI_RGB data carries no alpha, so the pixels are made opaque here.
    image.SetAlpha(255);
    return image;
}

RECT Union(const RECT& a, const RECT& b) {
    // The smallest rectangle around both, including any gap between them. An empty one counts as
    // well: zeros with (10, 10) - (20, 20) give (0, 0) - (20, 20).
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

ModalScript::ModalScript() = default;

// Stops the timer so that it cannot call into a script that is gone. `active_` is cleared only if
// it still means this script, as another may have been started since.
ModalScript::~ModalScript() {
    if (timer_ != 0)
        ::KillTimer(nullptr, timer_);
    if (active_ == this)
        active_ = nullptr;
}

ModalScript& ModalScript::Then(const char* what, Step step) {
    steps_.push_back({what, std::move(step)});
    return *this;
}

ModalScript& ModalScript::WaitFor(const char* what, std::function<bool()> condition) {
    // The condition is the step itself: it is asked again on each tick until it returns true or
    // the step limit passes.
    return Then(what, std::move(condition));
}

ModalScript& ModalScript::Do(const char* what, std::function<void()> action) {
    // Wrapped to return true, so the action runs once and the script moves on in the same tick.
    return Then(what, [action = std::move(action)] {
        action();
        return true;
    });
}

ModalScript& ModalScript::Pause(int32_t milliseconds) {
    // The end time is set on the first tick that reaches the step, not when it is queued; 0 marks
    // that it has not begun. It is shared so that copies of the function agree on it. A pause
    // longer than `kStepLimit` would count as stuck.
    auto until = std::make_shared<ULONGLONG>(0);
    return Then("pause", [until, milliseconds] {
        if (*until == 0)
            *until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        return ::GetTickCount64() >= *until;
    });
}

void ModalScript::Start() {
    // The timer's callback carries no pointer to an object, so the running script is kept in a
    // static member and only one can run at a time.
    active_ = this;
    stepStarted_ = ::GetTickCount64();
    // Without a window the timer's message is dispatched by whichever loop is running, including a
    // modal one. The system picks the id, which is needed to stop the timer.
    timer_ = ::SetTimer(nullptr, 0, 20, &ModalScript::OnTimer);
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (active_ != nullptr)
        active_->Tick();
}

void ModalScript::Tick() {
    // A step that pumps messages itself must not run the next tick inside it.
    if (running_)
        return;
    running_ = true;
    // Finished steps follow each other within one tick; the first that is not finished ends the
    // loop and is asked again about 20 ms later.
    while (!steps_.empty()) {
        if (!steps_.front().step()) {
            // Measured from the end of the step before. It is looked at only after a step has
            // returned false, so an action that blocks is not interrupted.
            if (::GetTickCount64() - stepStarted_ > kStepLimit) {
                failure_ = steps_.front().what;
                ADD_FAILURE() << "the step \"" << failure_ << "\" did not finish";
                // The remaining steps are dropped, since they build on the one that failed. Escape
                // then gives a modal window that is still waiting a way to close, so that the case
                // can go on.
                steps_.clear();
                NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
            }
            break;
        }
        steps_.pop_front();
        // Each step gets the full limit for itself.
        stepStarted_ = ::GetTickCount64();
    }
    running_ = false;
    // Reached after the last step and after a failure alike, so the timer does not outlast its
    // steps.
    if (steps_.empty() && timer_ != 0) {
        ::KillTimer(nullptr, timer_);
        timer_ = 0;
    }
}
