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
    std::vector<INPUT> all(inputs);
    EXPECT_EQ(::SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT)), all.size());
}

} // namespace

void RealWindowTest::SetUpTestSuite() {
    host_ = NMakeTestHostWindow(400, 300);
}

void RealWindowTest::TearDownTestSuite() {
    ::DestroyWindow(host_);
    host_ = nullptr;
}

void RealWindowTest::TearDown() {
    ::SetWindowPos(host_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    window_.reset();
    gEventProcessor.ProcessEvents();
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
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = true;
    build(*window_);
    window_->ComputeMinimalSizes();
    NShowActiveInTestHost(*window_, host_, kPlace);
    handle_ = HandleOf(*window_);
    // Pixels read back from outside the screen are black: the window must lie on it whole.
    EXPECT_TRUE(LiesInside(SystemRectOf(handle_), WorkAreaOf(handle_)))
        << "the window at " << Describe(SystemRectOf(handle_)) << " leaves the screen";
    Settle();
    return *window_;
}

HWND RealWindowTest::HandleOf(const NControl& window) const {
    return static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window));
}

void RealWindowTest::ClickOn(const NControl& control) const {
    const POINT at = NScreenPointIn(HandleOf(*control.GetWindow()), control, control.GetWidth() / 2,
                                    control.GetHeight() / 2);
    ::SetCursorPos(at.x, at.y);
    NPumpTestMessagesFor(30);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

NMessageDialogWindow* RealWindowTest::FindBox(const std::string& text) const {
    NMessageDialogWindow* box = FindShown<NMessageDialogWindow>();
    return box != nullptr && Utf8(box->GetInfo().GetContent()->GetText()) == text ? box : nullptr;
}

void RealWindowTest::AnswerBox(ModalScript& script, const std::string& text, int32_t index,
                               const NControl** owner) const {
    script.WaitFor("the box shows", [this, text] { return FindBox(text) != nullptr; });
    script.Pause(150);
    script.Do("click its button", [this, text, index, owner] {
        NMessageDialogWindow* box = FindBox(text);
        if (owner != nullptr)
            *owner = box->GetOwner();
        ClickOn(*box->GetButton(index));
    });
    script.WaitFor("the box closes", [this, text] { return FindBox(text) == nullptr; });
}

void RealWindowTest::Press(ModalScript& script, const char* what,
                           std::function<const NControl&()> control) const {
    // A window hidden just before blocks clicks for a moment.
    script.Pause(600);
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
        if (prompts != nullptr)
            prompts->push_back(Utf8(FindShown<NEditTextDialog>()->GetEditor().GetText()));
        Key('A', {VK_CONTROL});
        NTypeTestText(text);
    });
    PressKey(script, what, VK_RETURN);
    script.WaitFor(what, [this] { return FindShown<NEditTextDialog>() == nullptr; });
}

void RealWindowTest::AnswerBoxWith(ModalScript& script, const char* what, int32_t modalValue,
                                   std::vector<std::string>& texts) const {
    script.WaitFor(what, [this] { return FindShown<NMessageDialogWindow>() != nullptr; });
    script.Do(what, [this, &texts] {
        texts.push_back(Utf8(FindShown<NMessageDialogWindow>()->GetInfo().GetContent()->GetText()));
    });
    Press(script, what, [this, modalValue]() -> const NControl& {
        NMessageDialogWindow& box = *FindShown<NMessageDialogWindow>();
        for (int32_t i = 0; i < box.GetButtonCount(); ++i)
            if (modalValue == 0 || box.GetButton(i)->GetModalValue() == modalValue)
                return *box.GetButton(i);
        return box;
    });
    script.WaitFor(what, [this] { return FindShown<NMessageDialogWindow>() == nullptr; });
}

bool RealWindowTest::Finished(const ModalScript& script) {
    return NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 5000);
}

void RealWindowTest::PointAt(const NControl& control, NPoint at) const {
    const POINT screen = NScreenPointIn(HandleOf(*control.GetWindow()), control, at.x, at.y);
    ::SetCursorPos(screen.x, screen.y);
    Settle(40);
}

void RealWindowTest::Click(const NControl& control, NPoint at, std::initializer_list<WORD> held) const {
    PointAt(control, at);
    std::vector<INPUT> inputs = HeldKeys(held, true);
    inputs.push_back(NMouseInput(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(NMouseInput(MOUSEEVENTF_LEFTUP));
    const std::vector<INPUT> releases = HeldKeys(held, false);
    inputs.insert(inputs.end(), releases.begin(), releases.end());
    Send(inputs);
    Settle();
}

void RealWindowTest::DoubleClick(const NControl& control, NPoint at) const {
    PointAt(control, at);
    Send({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
          NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    Settle();
}

void RealWindowTest::Drag(const NControl& control, NPoint from, NPoint to, int32_t steps) const {
    PointAt(control, from);
    Send({NMouseInput(MOUSEEVENTF_LEFTDOWN)});
    Settle(40);
    for (int32_t step = 1; step <= steps; ++step)
        PointAt(control, {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    Send({NMouseInput(MOUSEEVENTF_LEFTUP)});
    Settle();
}

void RealWindowTest::Wheel(const NControl& control, NPoint at, int32_t notches) const {
    PointAt(control, at);
    const int32_t direction = notches < 0 ? -1 : 1;
    for (int32_t notch = 0; notch != notches; notch += direction)
        Send({NMouseInput(MOUSEEVENTF_WHEEL, direction * WHEEL_DELTA)});
    Settle();
}

void RealWindowTest::Key(WORD key, std::initializer_list<WORD> held) {
    std::vector<INPUT> inputs = HeldKeys(held, true);
    inputs.push_back(NKeyInput(key));
    inputs.push_back(NKeyInput(key, KEYEVENTF_KEYUP));
    const std::vector<INPUT> releases = HeldKeys(held, false);
    inputs.insert(inputs.end(), releases.begin(), releases.end());
    Send(inputs);
    Settle();
}

void RealWindowTest::Settle(int32_t milliseconds) {
    NPumpTestMessagesFor(milliseconds);
    gEventProcessor.ProcessEvents();
    NPumpTestMessages();
}

uint32_t RealWindowTest::ShownAt(const NControl& control, int32_t x, int32_t y) const {
    const NBitmap image = NReadWindowPixels(HandleOf(*control.GetWindow()));
    const int32_t wx = control.GetWindowX() + x;
    const int32_t wy = control.GetWindowY() + y;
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
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

bool LiesInside(const RECT& inner, const RECT& outer) {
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
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rectangle.left, rectangle.top, SRCCOPY);
    ::SelectObject(memory, previous);
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), image.Pixels(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    image.SetAlpha(255);
    return image;
}

RECT Union(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

ModalScript::ModalScript() = default;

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
    return Then(what, std::move(condition));
}

ModalScript& ModalScript::Do(const char* what, std::function<void()> action) {
    return Then(what, [action = std::move(action)] {
        action();
        return true;
    });
}

ModalScript& ModalScript::Pause(int32_t milliseconds) {
    auto until = std::make_shared<ULONGLONG>(0);
    return Then("pause", [until, milliseconds] {
        if (*until == 0)
            *until = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
        return ::GetTickCount64() >= *until;
    });
}

void ModalScript::Start() {
    active_ = this;
    stepStarted_ = ::GetTickCount64();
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
    while (!steps_.empty()) {
        if (!steps_.front().step()) {
            if (::GetTickCount64() - stepStarted_ > kStepLimit) {
                failure_ = steps_.front().what;
                ADD_FAILURE() << "the step \"" << failure_ << "\" did not finish";
                steps_.clear();
                NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
            }
            break;
        }
        steps_.pop_front();
        stepStarted_ = ::GetTickCount64();
    }
    running_ = false;
    if (steps_.empty() && timer_ != 0) {
        ::KillTimer(nullptr, timer_);
        timer_ = 0;
    }
}
