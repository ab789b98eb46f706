// What the real-window programs of lists, trees and menus share: a window embedded in a plain host window,
// the user's hand through the system's input queue, the pixels and window rectangles the system shows, and
// scripts that act while a modal loop runs.
#pragma once

#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class ModalScript;
class NMessageDialogWindow;
class NStyle;

/// A window made for each case inside one host window for all: the system takes seconds to destroy a
/// top-level window under Wine.
class RealWindowTest : public testing::Test {
public:
    /// The mouse button of a drag.
    enum class Button { Left, Right, Middle };

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    /// The window manager with `style` over the system's windows.
    void StartWindowManager(std::unique_ptr<NStyle> style);
    /// A window without caption that `build` fills, as large as its controls need, embedded in the host
    /// at (4, 4), active and above all other windows.
    NWindow& ShowWindowWith(const std::function<void(NWindow&)>& build);

    /// The system window of a window control.
    HWND HandleOf(const NControl& window) const;
    /// The first top-level window of class `W` that the system shows; null when none does.
    template <class W> W* FindShown() const {
        for (NControl* control : manager_->GetTopLevelControls()) {
            auto* window = dynamic_cast<W*>(control);
            HWND handle = window != nullptr ? HandleOf(*window) : nullptr;
            if (handle != nullptr && ::IsWindowVisible(handle))
                return window;
        }
        return nullptr;
    }

    // ---- The user's hand: pointer moves put the pointer there; buttons, wheel and keys go through the
    // system's input queue. Each waits until the system has delivered it and the events are worked off:
    // where the pointer lies over a window of this thread, until the window has taken the move, the press
    // and the release; a drag fails the case, saying where the input went, when one does not arrive.

    void PointAt(const NControl& control, NPoint at) const;
    /// A left click at a point of the control with `held` keys (VK_CONTROL, VK_SHIFT) held down.
    void Click(const NControl& control, NPoint at, std::initializer_list<WORD> held = {}) const;
    void DoubleClick(const NControl& control, NPoint at) const;
    /// Press at `from`, `steps` pointer moves to `to`, release there.
    void Drag(const NControl& control, NPoint from, NPoint to, int32_t steps = 6) const;
    /// The same with `button`, and `held` keys (VK_CONTROL, VK_MENU) pressed before the button and
    /// released after it.
    void DragWith(const NControl& control, Button button, NPoint from, NPoint to,
                  std::initializer_list<WORD> held, int32_t steps) const;
    /// The pointer at a point of the control, then `button` pressed there; whether the window took the press.
    bool ButtonDown(const NControl& control, NPoint at, Button button = Button::Left) const;
    /// `button` released where the pointer is.
    void ButtonUp(Button button = Button::Left) const;
    /// `notches` turns of the wheel over a point of the control; positive turns away from the user.
    void Wheel(const NControl& control, NPoint at, int32_t notches) const;
    /// A key pressed and released with `held` keys held down.
    static void Key(WORD key, std::initializer_list<WORD> held = {});
    /// Works off messages and events for a while: what was queued before has arrived.
    static void Settle(int32_t milliseconds = 80);

    /// The colour the system shows at a point of a control, as red, green and blue.
    uint32_t ShownAt(const NControl& control, int32_t x, int32_t y) const;

    // ---- Message boxes answered from a modal script.

    /// A left click in the middle of a control of a shown window, sent without waiting for it to arrive:
    /// for a script step, whose click may end the modal loop that runs the script.
    void ClickOn(const NControl& control) const;
    /// The shown message box whose message is `text`, or null.
    NMessageDialogWindow* FindBox(const std::string& text) const;
    /// Script steps: wait for the box with `text`, click its button `index` (its owner into `owner` where
    /// given), wait for the box to close.
    void AnswerBox(ModalScript& script, const std::string& text, int32_t index,
                   const NControl** owner = nullptr) const;
    /// Script steps: point at the middle of the control that `control` finds, then, in a step of its own
    /// that works off no messages, click: what the click opens (a text dialog, a box) runs its loop outside
    /// the script's step, so that the script's next steps reach it.
    void Press(ModalScript& script, const char* what, std::function<const NControl&()> control) const;
    /// Script step: a key pressed and released without working off messages (see `Press`).
    static void PressKey(ModalScript& script, const char* what, WORD key);
    /// Script steps: the shown text dialog's text replaced by `text` as typed (what it held first appended
    /// to `prompts` where given), then Enter, then the wait until it has closed.
    void AnswerText(ModalScript& script, const char* what, const std::u16string& text,
                    std::vector<std::string>* prompts = nullptr) const;
    /// Script steps: the shown message box's message appended to `texts`, a press on its button of
    /// `modalValue` (its first for 0), then the wait until it has closed.
    void AnswerBoxWith(ModalScript& script, const char* what, int32_t modalValue,
                       std::vector<std::string>& texts) const;
    /// Works off messages until the script's last steps (which may wait for a window to close after the
    /// modal loop ended) are done; whether they are.
    static bool Finished(const ModalScript& script);

    static inline HWND host_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
    HWND handle_ = nullptr;

private:
    /// `button` pressed with the pointer at `screen`, and the wait until `window` has taken the press
    /// there; where it does not, the button is let go again. Whether it did.
    static bool PressIn(HWND window, POINT screen, Button button);
};

/// The system's rectangle of a visible top-level window on the screen, right and bottom exclusive.
RECT SystemRectOf(HWND window);
/// The work area of the monitor that holds most of `window`.
RECT WorkAreaOf(HWND window);
/// Whether `inner` lies wholly inside `outer`.
bool LiesInside(const RECT& inner, const RECT& outer);
std::string Describe(const RECT& rectangle);

/// The screen's pixels inside `rectangle`.
NBitmap ReadScreenPixels(const RECT& rectangle);
/// The smallest rectangle that holds both.
RECT Union(const RECT& a, const RECT& b);

/// Steps that a thread timer runs one after the other while a modal loop (a menu's, a dialog's) works off
/// messages: each step is called at every tick until it answers true. A step that has not finished after
/// a few seconds fails the case and ends the script, pressing Escape so that the loop ends too.
class ModalScript {
public:
    using Step = std::function<bool()>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    /// Appends a step; `what` names it in a failure.
    ModalScript& Then(const char* what, Step step);
    /// Appends a step that waits until `condition` holds.
    ModalScript& WaitFor(const char* what, std::function<bool()> condition);
    /// Appends a step that runs `action` once.
    ModalScript& Do(const char* what, std::function<void()> action);
    /// Appends a pause of `milliseconds`.
    ModalScript& Pause(int32_t milliseconds);

    /// Starts the timer; the steps run in the next modal loop (or any message pump).
    void Start();
    bool IsFinished() const noexcept { return steps_.empty(); }
    /// The step that timed out; empty when none did.
    const std::string& GetFailure() const noexcept { return failure_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    struct Entry {
        std::string what;
        Step step;
    };
    std::deque<Entry> steps_;
    std::string failure_;
    UINT_PTR timer_ = 0;
    ULONGLONG stepStarted_ = 0;
    bool running_ = false;
    static inline ModalScript* active_ = nullptr;
};
