// The every-widget window embedded in a plain parent window of another program's kind, driven with the
// system's own window messages and through its input queue, with another program on the same clipboard,
// and judged by the widgets' state and by the pixels the system shows where each widget is.
#include "../EveryWidget.h"

#include "foundation/events/NEventTarget.h"
#include "graphics/NBitmap.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NColorEditorField.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NVector2DEditor.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestProgram.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Where the every-widget window sits in its host's client area.
constexpr NPoint kPlace{4, 4};

/// The other program of the clipboard cases.
const std::wstring kClipboardProgram = L"clipboard_program.exe";

// Receiver for the repeater's clickEvent: it derives from NEventTarget so that it can be handed to
// AddHandler together with OnClick. The test reads `clicks` while messages are pumped on the same
// thread, so a plain integer is enough.
class ClickCounter : public NEventTarget {
public:
    void OnClick(NOnClickParams&) { ++clicks; }
    int32_t clicks = 0;
};

/// The pixels the system shows over a control, row by row, as red, green and blue.
std::vector<uint32_t> ShownPixels(HWND window, const NControl& control) {
    const NBitmap image = NReadWindowPixels(window);
    // Checked before any pixel is touched: the loops below index the image with the control's
    // window coordinates and would read outside it for a widget that sticks out. It throws because
    // the function has to return a vector, and the test framework reports the exception as a
    // failure of the running case.
    if (control.GetWindowX() < 0 || control.GetWindowY() < 0 ||
        control.GetWindowX() + control.GetWidth() > image.Width() ||
        control.GetWindowY() + control.GetHeight() > image.Height())
        throw std::runtime_error("the widget lies outside the window's client area");
    std::vector<uint32_t> pixels;
    // Walks the control's own coordinates and shifts them by its place in the window. For a
    // control 3 pixels wide at 10, 20 the fourth entry is window pixel 10, 21. Two results for one
    // unmoved control can therefore be compared entry by entry.
    for (int32_t y = 0; y < control.GetHeight(); ++y)
        for (int32_t x = 0; x < control.GetWidth(); ++x)
            pixels.push_back(NRgbOf(image.Row(control.GetWindowY() + y)[control.GetWindowX() + x]));
    return pixels;
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F would give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Narrow(const NString& text) {
    // The byte block stays in a local while the string copies from it. The length is passed
    // explicitly, so the copy does not depend on a closing zero.
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// The window with every widget, made anew for each case inside one host window for all: the system takes
/// seconds to destroy a top-level window under Wine.
class EveryWidgetWin32 : public testing::Test {
protected:
    // Runs once before the first case of a suite. EveryWidgetGestures inherits this pair and so
    // gets a host window of its own, kept in the same static. A failure to make the host shows up
    // in SetUp, which asserts on it for each case.
    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(400, 300); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }

    // The order matters: the manager has to exist before the window, the widgets before the
    // minimal sizes are computed, and the window has to be shown before its system handle is asked
    // for. A failed assertion here skips the test body but not TearDown, which must cope with a
    // half-built fixture.
    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        window_ = std::make_unique<NWindow>(nullptr, "everywidget", "Every widget", false);
        window_->SetCaptionType(NCaptionType::None);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        // The window is as large as its widgets need.
        state.autoDetectMinimalSize = true;
        widgets_ = std::make_unique<EveryWidget>(*window_);
        // Has to follow the building of the widgets, as the sizes are worked out from what the
        // window contains by now.
        window_->ComputeMinimalSizes();
        const NSize size = NShowActiveInTestHost(*window_, host_, kPlace);
        handle_ = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*window_));
        ASSERT_NE(handle_, nullptr);
        // A client area smaller than the size asked for would cut off widgets at the right or
        // bottom, and ShownPixels would then throw for them.
        ASSERT_EQ(NClientSizeOf(handle_), size);
    }

    // Takes the host out of the topmost band, should a case have left it there, without moving,
    // resizing or activating it. Then the window goes while the EveryWidget object still stands,
    // and both are gone before the manager they were made under.
    void TearDown() override {
        ::SetWindowPos(host_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        window_.reset();
        widgets_.reset();
        // Null when SetUp stopped at the missing host or at the manager itself.
        if (manager_ != nullptr)
            NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    // A path that finds nothing and a widget of another class both end in the same exception,
    // since dynamic_cast gives null for either. Callers get a reference they need not test, and a
    // misspelt path fails the case instead of crashing it.
    template <class C = NControl> C& Get(const char* path) const {
        auto* control = dynamic_cast<C*>(EveryWidget::Find(*widgets_->Root(), path));
        if (control == nullptr)
            throw std::runtime_error(std::string("no widget ") + path);
        return *control;
    }

    std::vector<uint32_t> Shown(const NControl& control) const {
        // Pending messages, paint messages among them, are handled first. Read without this, the
        // window could still show the picture from before the change under test.
        NPumpTestMessages();
        return ShownPixels(handle_, control);
    }

    /// The pointer over a point of a control's own coordinates.
    void PointAt(const NControl& control, NPoint at) const { NMovePointerTo(handle_, control, at.x, at.y); }

    /// A left click of the input queue on a control, waited for until `done` holds.
    bool ClickThroughTheQueue(const NControl& control, NPoint at, const std::function<bool()>& done) const {
        // Button events on the input queue carry no position here and act wherever the pointer is,
        // so the pointer is placed first and the move is handled before the press. If the input is
        // refused, the answer is false at once, without waiting for `done`.
        PointAt(control, at);
        NPumpTestMessages();
        return NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)}) &&
               NPumpTestMessagesUntil(done);
    }

    /// Ctrl and a key through the input queue, all of it queued before the window takes the first key,
    /// waited for until `done` holds.
    static bool PressCtrlWith(WORD key, const std::function<bool()>& done) {
        // The keys go to whatever window has the keyboard focus, so a caller has to give the
        // widget the focus first. Since Ctrl is already queued as released when the key is
        // handled, this works for code that asks GetKeyState, whose answer keeps step with the
        // messages taken, and not for code that asks for the key's state of the moment.
        return NSendTestInput({NKeyInput(VK_CONTROL), NKeyInput(key), NKeyInput(key, KEYEVENTF_KEYUP),
                               NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)}) &&
               NPumpTestMessagesUntil(done);
    }

    // Static because it outlives the cases: the test framework makes a new fixture object for each
    // one, so the members below start at null again while the host stays.
    static inline HWND host_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
    std::unique_ptr<EveryWidget> widgets_;
    // Belongs to `window_` and is valid from the end of SetUp until that window is deleted; the
    // fixture never destroys it itself.
    HWND handle_ = nullptr;
};

// ---- Pointer gestures on the widgets, once as window messages and once through the input queue.

enum class Route { Messages, InputQueue };
enum class Gesture { Click, DoubleClick, RightClick, Drag };

/// Gives a gesture to a window, as the system's window messages or as the user's hand on the input queue.
class Hand {
public:
    Hand(HWND window, Route route) : window_(window), route_(route) {}

    // Button and Move get both forms of an action, the message with its key flags and the input
    // event, and choose by the route. Just Drag looks at `to`. The key flags describe the state
    // after the change, as the system sends them: MK_LBUTTON with a press, 0 with its release.
    void Give(const NControl& control, Gesture gesture, NPoint from, NPoint to) const {
        switch (gesture) {
        case Gesture::Click:
            Button(control, from, WM_LBUTTONDOWN, MK_LBUTTON, MOUSEEVENTF_LEFTDOWN);
            Button(control, from, WM_LBUTTONUP, 0, MOUSEEVENTF_LEFTUP);
            break;
        // On the input queue the system joins the presses into a double click only when they come
        // within its double-click time and distance. Nothing is pumped or waited for between them,
        // and the pointer stays at `from`.
        case Gesture::DoubleClick:
            Button(control, from, WM_LBUTTONDOWN, MK_LBUTTON, MOUSEEVENTF_LEFTDOWN);
            Button(control, from, WM_LBUTTONUP, 0, MOUSEEVENTF_LEFTUP);
            // The system makes the second press a double click.
            Button(control, from, WM_LBUTTONDBLCLK, MK_LBUTTON, MOUSEEVENTF_LEFTDOWN);
            Button(control, from, WM_LBUTTONUP, 0, MOUSEEVENTF_LEFTUP);
            break;
        case Gesture::RightClick:
            Button(control, from, WM_RBUTTONDOWN, MK_RBUTTON, MOUSEEVENTF_RIGHTDOWN);
            Button(control, from, WM_RBUTTONUP, 0, MOUSEEVENTF_RIGHTUP);
            break;
        case Gesture::Drag:
            Button(control, from, WM_LBUTTONDOWN, MK_LBUTTON, MOUSEEVENTF_LEFTDOWN);
            // Four equal steps, multiplied before dividing so that the last one lands exactly on
            // `to`. A drag by 20, -5 passes through 5, -1, then 10, -2, then 15, -3 and ends at
            // 20, -5; dividing first would make the vertical steps -1 each and stop at -4.
            for (int32_t step = 1; step <= 4; ++step)
                Move(control, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
            Button(control, to, WM_LBUTTONUP, 0, MOUSEEVENTF_LEFTUP);
            break;
        }
    }

private:
    // By messages, SendMessageW returns after the window has handled the action, and the point
    // travels in the message whatever the real pointer does. By the input queue, the call returns
    // once the event is queued, so the caller has to pump messages before it looks at the result.
    void Button(const NControl& control, NPoint at, UINT message, WPARAM keys, DWORD input) const {
        if (route_ == Route::Messages) {
            ::SendMessageW(window_, message, keys, NMessagePointIn(control, at.x, at.y));
            return;
        }
        PointOver(control, at);
        EXPECT_TRUE(NSendTestInput({NMouseInput(input)}));
    }
    void Move(const NControl& control, NPoint at) const {
        if (route_ == Route::Messages) {
            ::SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(control, at.x, at.y));
            return;
        }
        // Moving the pointer is enough to make the system produce the mouse move, and the button
        // is still down from the press before. Moves not yet fetched are merged into one, so
        // without the pumping below the window might see just the last point.
        PointOver(control, at);
        // Each step reaches the window before the next one, as a hand moves.
        NPumpTestMessagesFor(20);
    }
    // Turns the control's point into screen pixels and moves the pointer only if it is elsewhere.
    // The release of a click and the second press of a double click thus come without another
    // pointer move between them.
    void PointOver(const NControl& control, NPoint at) const {
        const POINT screen = NScreenPointIn(window_, control, at.x, at.y);
        POINT now{};
        ::GetCursorPos(&now);
        if (now.x != screen.x || now.y != screen.y)
            ::SetCursorPos(screen.x, screen.y);
    }

    HWND window_;
    Route route_;
};

// In the widget's own coordinates, rounded down: a widget 25 wide and 20 high gives 12, 10.
NPoint Middle(NControl& control) {
    return {control.GetWidth() / 2, control.GetHeight() / 2};
}

// The rectangle is taken as it is, so the result is in the same coordinates. Edges 10 and 31 give
// 20, which stays inside a tab or item at least one pixel wide.
NPoint MiddleOf(const NRect& rectangle) {
    return {(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2};
}

/// The first point of the splitter, row by row, over a vertical separator alone or over a crossing.
NPoint SplitterPoint(NControl& control, bool crossing) {
    auto& splitter = dynamic_cast<NSplitter&>(control);
    for (int32_t y = 0; y < splitter.GetHeight(); ++y)
        for (int32_t x = 0; x < splitter.GetWidth(); ++x) {
            // A negative column or row means that no separator of that direction lies under the
            // point. A crossing needs both to be found; the other kind needs a column with no row,
            // so that a drag from there cannot move a row border as well.
            const NSplitter::Separators under = splitter.GetSeparatorAt(x, y, false);
            if (crossing ? under.column >= 0 && under.row >= 0 : under.column >= 0 && under.row < 0)
                return {x, y};
        }
    // Thrown when the scan of the whole widget finds no such point, so the case fails here and not
    // in a drag that starts at a made-up place.
    throw std::runtime_error("no separator of that kind");
}

/// What a row expects: armed before the gesture with the widget as it is, it answers whether the gesture
/// left what the row says.
using Arm = std::function<std::function<bool()>(NControl&)>;

/// A row's end point: `dx`, `dy` from the start.
std::function<NPoint(NControl&, NPoint)> By(int32_t dx, int32_t dy) {
    // The offsets are captured by value, as the returned function is kept in the table long after
    // this call has ended.
    return [dx, dy](NControl&, NPoint from) { return NPoint{from.x + dx, from.y + dy}; };
}
/// A row's end point below the widget, `dy` pixels under its start.
std::function<NPoint(NControl&, NPoint)> Below(int32_t dy) {
    // Measured from the bottom edge, so the end lies outside the widget however tall it is: with a
    // height of 24 and `dy` 60 the drag ends at 84. The x stays that of the start.
    return [dy](NControl& control, NPoint from) { return NPoint{from.x, control.GetHeight() + dy}; };
}

// Wraps a check that needs no earlier state into an Arm. The class must be named in the row
// because it cannot be deduced from a lambda. The check may run many times while messages are
// pumped, so it should just read the widget.
template <class C> Arm Expect(std::function<bool(C&)> holds) {
    return [holds](NControl& control) {
        // The cast happens when the row is armed, so a path to a widget of the wrong class throws
        // before any gesture is given. The answer keeps a reference to the widget and may be
        // called only while the window lives.
        C& widget = dynamic_cast<C&>(control);
        return std::function<bool()>([holds, &widget] { return holds(widget); });
    };
}

// One row of the table. The test works out `from`, then `to`, then arms `expect`, and only then
// gives the gesture. `name` becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct GestureCase {
    const char* name;
    const char* path;
    Gesture gesture;
    /// Where the gesture starts, in the widget's own coordinates.
    std::function<NPoint(NControl&)> from;
    /// Where a drag ends, given where it starts; the start when empty.
    std::function<NPoint(NControl&, NPoint)> to;
    Arm expect;
    /// Whether the widget looks different afterwards.
    bool repaints;
};

// Found by the test framework through the argument's namespace. Without it a failing case would
// print the row as raw bytes.
void PrintTo(const GestureCase& row, std::ostream* out) {
    *out << row.name << " on " << row.path;
}

// Each row meets a freshly built window, so it can rely on the widgets' starting state, such as
// tab 0 being selected, and must not rely on another row having run.
const GestureCase kGestures[] = {
    {"ToggleButtonClickSwitchesIt",
     "buttons/toggle",
     Gesture::Click,
     Middle,
     {},
     Expect<NButton>([](NButton& button) { return button.IsSwitched(); }),
     true},
    {"RadioButtonDoubleClickSelectsItOnce",
     "buttons/radio2",
     Gesture::DoubleClick,
     Middle,
     {},
     Expect<NButton>([](NButton& radio) { return radio.IsSwitched() && *radio.GetRadioGroup() == 2; }),
     true},
    {"PushButtonRightClickLeavesItAlone",
     "buttons/push",
     Gesture::RightClick,
     Middle,
     {},
     Expect<NButton>([](NButton& button) { return !button.IsPressedByMouse(); }),
     false},
    {"PushButtonDraggedOffEndsWithoutClick", "buttons/toggle", Gesture::Drag, Middle, Below(60),
     Expect<NButton>([](NButton& button) { return !button.IsSwitched() && !button.IsPressedByMouse(); }),
     false},
    {"CheckBoxClickChecksIt",
     "checks/twostate",
     Gesture::Click,
     Middle,
     {},
     Expect<NCheckBox>([](NCheckBox& box) { return box.GetCheck() == NCheckBoxState::On; }),
     true},
    {"ThreeStateBoxDoubleClickGoesToGrayed",
     "checks/threestate",
     Gesture::DoubleClick,
     Middle,
     {},
     Expect<NCheckBox>([](NCheckBox& box) { return box.GetCheck() == NCheckBoxState::Grayed; }),
     true},
    {"CheckBoxRightClickLeavesItAlone",
     "checks/choiceb",
     Gesture::RightClick,
     Middle,
     {},
     Expect<NCheckBox>([](NCheckBox& box) { return box.GetCheck() == NCheckBoxState::Off; }),
     false},
    {"GroupBoxTakesTheChoiceOnThePressOfADrag", "checks/choicec", Gesture::Drag, Middle, Below(40),
     Expect<NCheckBox>([](NCheckBox& box) { return box.GetGroup()->GetChecked() == &box; }), true},
    {"TabClickSelectsIt",
     "tabs/tabset",
     Gesture::Click,
     [](NControl& tabs) { return MiddleOf(dynamic_cast<NTabSet&>(tabs).GetTabRect(2)); },
     {},
     Expect<NTabSet>([](NTabSet& tabs) { return tabs.GetSelected() == 2; }),
     true},
    {"FitTabDoubleClickSelectsIt",
     "tabs/fittabs",
     Gesture::DoubleClick,
     [](NControl& tabs) { return MiddleOf(dynamic_cast<NTabSet&>(tabs).GetTabRect(1)); },
     {},
     Expect<NTabSet>([](NTabSet& tabs) { return tabs.GetSelected() == 1; }),
     true},
    {"TabRightClickOpensTheTabMenu",
     "tabs/tabset",
     Gesture::RightClick,
     [](NControl& tabs) { return MiddleOf(dynamic_cast<NTabSet&>(tabs).GetTabRect(1)); },
     {},
     Expect<NTabSet>([](NTabSet& tabs) {
         // The menu is tested for null first, as the item count is read through it. Tab 1 was
         // under the pointer, so a selection still at 0 shows that the right button opened the
         // menu without choosing the tab.
         return tabs.GetTabMenu() != nullptr && tabs.GetTabMenu()->GetItemCount() == 4 &&
                tabs.GetSelected() == 0;
     }),
     false},
    {"TabDragTakesTheTabOfThePress", "tabs/tabset", Gesture::Drag,
     [](NControl& tabs) { return MiddleOf(dynamic_cast<NTabSet&>(tabs).GetTabRect(2)); },
     [](NControl& tabs, NPoint) { return MiddleOf(dynamic_cast<NTabSet&>(tabs).GetTabRect(1)); },
     Expect<NTabSet>([](NTabSet& tabs) { return tabs.GetSelected() == 2; }), true},
    {"SelectorClickPicksTheItem",
     "tabs/selector",
     Gesture::Click,
     [](NControl& selector) { return MiddleOf(dynamic_cast<NSelector&>(selector).GetItemRect(2)); },
     {},
     Expect<NSelector>([](NSelector& selector) { return selector.GetSelected() == 2; }),
     true},
    {"GradientSelectorDoubleClickPicksTheItem",
     "tabs/gradient",
     Gesture::DoubleClick,
     [](NControl& selector) { return MiddleOf(dynamic_cast<NSelector&>(selector).GetItemRect(1)); },
     {},
     Expect<NSelector>([](NSelector& selector) { return selector.GetSelected() == 1; }),
     true},
    {"SelectorDragTakesTheItemOfThePress", "tabs/selector", Gesture::Drag,
     [](NControl& selector) { return MiddleOf(dynamic_cast<NSelector&>(selector).GetItemRect(2)); },
     [](NControl& selector, NPoint) { return MiddleOf(dynamic_cast<NSelector&>(selector).GetItemRect(0)); },
     Expect<NSelector>([](NSelector& selector) { return selector.GetSelected() == 2; }), true},
    {"SplitterSeparatorDragMovesTheColumnBorder", "splitter/splitter", Gesture::Drag,
     [](NControl& splitter) { return SplitterPoint(splitter, false); }, By(-30, 0),
     [](NControl& control) {
         // The extents are read now, before the drag, because the expected ones are relative to
         // them: a column of 120 must end at 90. The row extent is kept to show that it did not
         // move.
         auto& splitter = dynamic_cast<NSplitter&>(control);
         const int32_t left = splitter.GetColumns()[0].extent;
         const int32_t top = splitter.GetRows()[0].extent;
         return std::function<bool()>([&splitter, left, top] {
             // The last move already brings the border to its final place while the button is
             // still down. Asking that no separator is being dragged makes the wait go on until
             // the release has been handled too.
             return !splitter.GetDraggedSeparators().Any() && splitter.GetColumns()[0].extent == left - 30 &&
                    splitter.GetRows()[0].extent == top;
         });
     },
     true},
    {"SplitterCrossingDragMovesBothBorders", "splitter/splitter", Gesture::Drag,
     [](NControl& splitter) { return SplitterPoint(splitter, true); }, By(20, -5),
     [](NControl& control) {
         auto& splitter = dynamic_cast<NSplitter&>(control);
         const int32_t left = splitter.GetColumns()[0].extent;
         const int32_t top = splitter.GetRows()[0].extent;
         return std::function<bool()>([&splitter, left, top] {
             // Both borders must follow the same drag: a column of 120 and a row of 60 end at 140
             // and 55.
             return !splitter.GetDraggedSeparators().Any() && splitter.GetColumns()[0].extent == left + 20 &&
                    splitter.GetRows()[0].extent == top - 5;
         });
     },
     true},
    {"ColourFieldClickChoosesThePoint",
     "colors/editor/field",
     Gesture::Click,
     [](NControl& field) {
         const NRect content = field.GetContentRectangle();
         return NPoint{content.left + 40, content.top + 200};
     },
     {},
     [](NControl& control) {
         auto& field = dynamic_cast<NColorEditorField&>(control);
         auto& editor = dynamic_cast<NColorEditor&>(*field.GetParent());
         const NPoint before = field.GetMapPoint();
         return std::function<bool()>([&field, &editor, before] {
             // The first half shows that the press reached the field, the second that the chosen
             // colour was passed on to the editor around it. The clicked point must differ from
             // the starting one, or the row could never hold.
             return field.GetMapPoint() != before && editor.GetColor() == field.GetColor();
         });
     },
     true},
    {"ColourFieldDoubleClickChoosesThePoint",
     "colors/editor/field",
     Gesture::DoubleClick,
     [](NControl& field) {
         const NRect content = field.GetContentRectangle();
         return NPoint{content.left + 120, content.top + 60};
     },
     {},
     [](NControl& control) {
         auto& field = dynamic_cast<NColorEditorField&>(control);
         const NPoint before = field.GetMapPoint();
         return std::function<bool()>([&field, before] { return field.GetMapPoint() != before; });
     },
     true},
    {"ColourStripDragChoosesTheComponent", "colors/editor/field", Gesture::Drag,
     [](NControl& field) {
         // Far enough right to fall on the strip beside the map, where the other rows click at 40
         // and 120. The drag runs from 20 to 120 below the content's top, with stops at 45, 70, 95
         // and 120.
         const NRect content = field.GetContentRectangle();
         return NPoint{content.left + 276, content.top + 20};
     },
     By(0, 100),
     [](NControl& control) {
         auto& field = dynamic_cast<NColorEditorField&>(control);
         const uint8_t before = field.GetStripComponent();
         return std::function<bool()>([&field, before] { return field.GetStripComponent() != before; });
     },
     true},
    {"VectorEditorClickPointsAtThePointer",
     "colors/vector",
     Gesture::Click,
     [](NControl& control) {
         auto& editor = dynamic_cast<NVector2DEditor&>(control);
         const NPoint centre = editor.GetCentre();
         // Half the radius to the right of the centre, at the same height. The expected vector is
         // still about 1, 0 and not 0.5, 0: the editor keeps the direction of the pointer, not its
         // distance.
         return NPoint{centre.x + editor.GetRadius() / 2, centre.y};
     },
     {},
     Expect<NVector2DEditor>([](NVector2DEditor& editor) {
         const NVector2DEditor::Vector vector = editor.GetVector();
         return vector.x > 0.999 && vector.y > -0.001 && vector.y < 0.001;
     }),
     true},
    {"VectorEditorDoubleClickPointsAtThePointer",
     "colors/vector",
     Gesture::DoubleClick,
     [](NControl& control) {
         auto& editor = dynamic_cast<NVector2DEditor&>(control);
         const NPoint centre = editor.GetCentre();
         return NPoint{centre.x - editor.GetRadius() / 2, centre.y};
     },
     {},
     Expect<NVector2DEditor>([](NVector2DEditor& editor) { return editor.GetVector().x < -0.999; }),
     true},
    {"VectorEditorDragFollowsThePointer", "colors/vector", Gesture::Drag,
     [](NControl& control) {
         auto& editor = dynamic_cast<NVector2DEditor&>(control);
         const NPoint centre = editor.GetCentre();
         return NPoint{centre.x + editor.GetRadius() / 2, centre.y};
     },
     [](NControl& control, NPoint) {
         auto& editor = dynamic_cast<NVector2DEditor&>(control);
         const NPoint centre = editor.GetCentre();
         return NPoint{centre.x, centre.y - editor.GetRadius() / 2};
     },
     Expect<NVector2DEditor>([](NVector2DEditor& editor) {
         // The drag starts right of the centre, where the press alone gives about 1, 0, and ends
         // above it. Only following the moves brings y to about -1; upwards is negative, as in
         // window coordinates.
         const NVector2DEditor::Vector vector = editor.GetVector();
         return vector.y < -0.999;
     }),
     true},
    {"VectorEditorRightClickLeavesIt",
     "colors/vector",
     Gesture::RightClick,
     Middle,
     {},
     [](NControl& control) {
         auto& editor = dynamic_cast<NVector2DEditor&>(control);
         // Copied before the click and compared exactly: a right click should not cause the vector
         // to be worked out again, so not even a rounding difference is allowed for.
         const NVector2DEditor::Vector before = editor.GetVector();
         return std::function<bool()>([&editor, before] {
             const NVector2DEditor::Vector now = editor.GetVector();
             return now.x == before.x && now.y == before.y;
         });
     },
     false},
};

class EveryWidgetGestures : public EveryWidgetWin32,
                            public testing::WithParamInterface<std::tuple<GestureCase, Route>> {};

TEST_P(EveryWidgetGestures, LeaveTheStateAndThePixelsTheyShould) {
    const auto& [row, route] = GetParam();
    NControl& widget = Get(row.path);
    const NPoint from = row.from(widget);
    const NPoint to = row.to ? row.to(widget, from) : from;
    // Armed before the gesture because several rows store the widget's present values in the
    // check. Done afterwards, they would compare the result with itself.
    const std::function<bool()> reached = row.expect(widget);
    // The pointer rests where the gesture ends, so that what it hovers looks the same before and after.
    PointAt(widget, to);
    ::SendMessageW(handle_, WM_MOUSEMOVE, 0, NMessagePointIn(widget, to.x, to.y));
    const std::vector<uint32_t> before = Shown(widget);

    Hand(handle_, route).Give(widget, row.gesture, from, to);
    // A row that repaints can wait for its own condition and go on as soon as it holds. A row that
    // expects no change may hold from the start, so waiting for it would return at once, before
    // the queued input had had a chance to do harm.
    if (route == Route::InputQueue && row.repaints)
        NPumpTestMessagesUntil(reached);
    else if (route == Route::InputQueue)
        // Nothing to wait for: long enough for the queue to deliver everything.
        NPumpTestMessagesFor(300);
    // The result of the wait above is dropped, so a wait that ran out shows up here, for both
    // routes in the same way.
    EXPECT_TRUE(reached());
    if (row.repaints)
        EXPECT_NE(Shown(widget), before) << "the screen shows no change where the widget is";
    else
        EXPECT_EQ(Shown(widget), before) << "the screen changed where the widget is";
}

// Pairs each row with both routes, so that one table gives, for example,
// ToggleButtonClickSwitchesIt_Messages and ToggleButtonClickSwitchesIt_InputQueue. The suffix
// keeps the two names apart, as the test framework needs.
INSTANTIATE_TEST_SUITE_P(Widgets, EveryWidgetGestures,
                         testing::Combine(testing::ValuesIn(kGestures),
                                          testing::Values(Route::Messages, Route::InputQueue)),
                         [](const testing::TestParamInfo<std::tuple<GestureCase, Route>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Route::Messages ? "_Messages"
                                                                                : "_InputQueue");
                         });

// ---- The knob and the repeater, held through the input queue.

TEST_F(EveryWidgetWin32, AKnobDraggedWithRealMovesTurnsWhileThePointerStaysWhereItBegan) {
    auto& knob = Get<NKnob>("values/knob");
    const double value = knob.GetValue()->GetNormalized();
    const std::vector<uint32_t> before = Shown(knob);
    // Real input goes to the window that lies under the pointer on the screen, so another
    // program's window over the host would swallow the press.
    const NKeepAboveOthers above(host_);
    // Half the height is used for both coordinates, which is the middle of the square at the
    // widget's left end: 20, 20 in a widget of 90 by 40, where half the width would be 45.
    const POINT start = NScreenPointIn(handle_, knob, knob.GetHeight() / 2, knob.GetHeight() / 2);
    ::SetCursorPos(start.x, start.y);
    NPumpTestMessages();
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN)}));
    // The moves must not begin until the press has been handled, or the first of them would count
    // as plain hovering and the knob would not take the pointer back.
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return knob.GetGesture().IsDragging(); }));
    // Each step goes 2 pixels up from the same start and waits for the knob to put the pointer
    // back. Without that return the next step would set the pointer where it already is and move
    // nothing. Five steps add up to 10 pixels of turning.
    for (int32_t step = 0; step < 5; ++step) {
        ::SetCursorPos(start.x, start.y - 2);
        const bool back = NPumpTestMessagesUntil([&] {
            POINT now{};
            ::GetCursorPos(&now);
            return now.x == start.x && now.y == start.y;
        });
        ASSERT_TRUE(back) << "the pointer was not taken back after step " << step;
    }
    EXPECT_GT(knob.GetValue()->GetNormalized(), value);
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTUP)}));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !knob.GetGesture().IsActive(); }));
    EXPECT_NE(Shown(knob), before);
}

TEST_F(EveryWidgetWin32, AHeldRepeaterClicksThroughTimerMessagesAndStopsOnRelease) {
    auto& repeater = Get<NRepeaterButton>("buttons/repeater");
    ClickCounter counter;
    repeater.clickEvent.AddHandler(&counter, &ClickCounter::OnClick);
    const NKeepAboveOthers above(host_);
    // Placed before the first picture, so that the hover look is in it as well; the comparison at
    // the end expects exactly this picture again after the release.
    PointAt(repeater, Middle(repeater));
    const std::vector<uint32_t> before = Shown(repeater);
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN)}));
    // Clicks at 0, 200, 380 and 542 ms; a slow machine may lose one.
    NPumpTestMessagesFor(650);
    // The gaps between clicks are 200, 180 and 162 ms, each a tenth shorter. A fifth click would
    // follow after about 146 ms, at 688 ms, which is past the 650 ms held, hence the upper bound
    // of 4.
    EXPECT_GE(counter.clicks, 3);
    EXPECT_LE(counter.clicks, 4);
    EXPECT_TRUE(repeater.IsRepeating());
    EXPECT_NE(Shown(repeater), before) << "no pressed look while held";
    ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTUP)}));
    // Gives the release time to be handled before the count is taken. The 400 ms that follow are
    // twice the longest gap between clicks, so a repeater still running would add at least one.
    NPumpTestMessagesFor(50);
    const int32_t clicks = counter.clicks;
    NPumpTestMessagesFor(400);
    EXPECT_EQ(counter.clicks, clicks);
    EXPECT_FALSE(repeater.GetState().timerRunning);
    EXPECT_EQ(Shown(repeater), before);
}

// ---- Keys and the clipboard, shared with another program.

TEST_F(EveryWidgetWin32, TypingShiftCtrlAndTheClipboardReachTheEditAndTheOtherProgram) {
    auto& edit = Get<NEdit>("edits/edit");
    const std::vector<uint32_t> before = Shown(edit);
    const NKeepAboveOthers above(host_);
    ASSERT_TRUE(
        ClickThroughTheQueue(edit, Middle(edit), [&] { return edit.HasFocus() && ::GetFocus() == handle_; }));

    // End, then a capital with Shift and a small letter without.
    ASSERT_TRUE(
        NSendTestInput({NKeyInput(VK_END), NKeyInput(VK_END, KEYEVENTF_KEYUP), NKeyInput(VK_SHIFT),
                        NKeyInput('X'), NKeyInput('X', KEYEVENTF_KEYUP), NKeyInput(VK_SHIFT, KEYEVENTF_KEYUP),
                        NKeyInput('Y'), NKeyInput('Y', KEYEVENTF_KEYUP)}));
    // The edit starts with "Single line". The click put the caret somewhere in the middle, and End
    // took it behind the last letter, so both new letters must stand at the end. X is a capital
    // and y is not, which shows that Shift was seen as held and then as released.
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return Narrow(edit.GetText()) == "Single lineXy"; }))
        << Narrow(edit.GetText());
    // Shift with Home selects back to the start.
    ASSERT_TRUE(NSendTestInput({NKeyInput(VK_SHIFT), NKeyInput(VK_HOME), NKeyInput(VK_HOME, KEYEVENTF_KEYUP),
                                NKeyInput(VK_SHIFT, KEYEVENTF_KEYUP)}));
    // Says only that something is selected; that it is the whole text follows from the copy read
    // next.
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return edit.HasSelection(); }));

    // The check starts the other program anew each time it is asked, until the copy has reached
    // the clipboard. The program prints UTF-16 with the low byte first, so 13 characters make 26
    // bytes; the length is given because the string would otherwise end at the first zero byte.
    EXPECT_TRUE(PressCtrlWith('C', [] {
        const NTestProgramResult read = NRunTestProgram(kClipboardProgram, {L"text"});
        return read.exitCode == 0 &&
               read.output == std::string("S\0i\0n\0g\0l\0e\0 \0l\0i\0n\0e\0X\0y\0", 26);
    })) << "the other program reads the copy";

    const NTestProgramResult put = NRunTestProgram(kClipboardProgram, {L"put", L"from elsewhere"});
    ASSERT_EQ(put.exitCode, 0U);
    // The whole text is still selected from before, so the paste must replace it. Had the
    // selection been lost, the old text would remain beside the new.
    EXPECT_TRUE(PressCtrlWith('V', [&] { return Narrow(edit.GetText()) == "from elsewhere"; }))
        << Narrow(edit.GetText());
    EXPECT_NE(Shown(edit), before);
}

TEST_F(EveryWidgetWin32, TheColourEditorsCopyIsWhatTheOtherProgramReadsAndItsColourPastesBack) {
    auto& editor = Get<NColorEditor>("colors/editor");
    editor.Copy();
    const NTestProgramResult read = NRunTestProgram(kClipboardProgram, {L"format", L"NimbrelColor"});
    ASSERT_EQ(read.exitCode, 0U);
    const NColor color = editor.GetColor();
    char digits[16];
    // Two digits for each component, with a leading zero where needed: 10 is written as 0a. Eight
    // digits and the closing zero take 9 of the 16 characters.
    std::snprintf(digits, sizeof(digits), "%02x%02x%02x%02x", color.red, color.green, color.blue,
                  color.alpha);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the text, and whatever follows the closing tag is ignored. Lower
    // makes the case of tags and digits irrelevant.
    EXPECT_EQ(Lower(read.output).rfind(std::string("<ncolor>") + digits + "</ncolor>", 0), 0U) << read.output;

    const std::vector<uint32_t> before = Shown(editor);
    const NTestProgramResult put =
        NRunTestProgram(kClipboardProgram, {L"putformat", L"NimbrelColor", L"<NColor>10E0A0</NColor>"});
    ASSERT_EQ(put.exitCode, 0U);
    editor.Paste();
    // The braces list the components in the opposite order to the text 10E0A0. The text has no
    // fourth pair, and the colour comes out with FF for it.
    EXPECT_EQ(editor.GetColor(), (NColor{0xA0, 0xE0, 0x10, 0xFF}));
    EXPECT_NE(Shown(editor), before);
}

// ---- The wheel through the input queue, over the bars and the scroller.

struct WheelCase {
    const char* path;
    /// The turn that moves the bar forward, in `WHEEL_DELTA` units of a notch.
    int32_t forward;
};

TEST_F(EveryWidgetWin32, TheWheelOverBarsAndTheScrollerMovesThemOnScreen) {
    const NKeepAboveOthers above(host_);
    // Gives the bar whose position is to be watched: a scroller is asked for its own vertical bar,
    // while any other widget must be a scroll bar itself, or the cast throws. The pointer and the
    // pictures still use the widget of the path.
    const auto barOf = [&](const WheelCase& row) -> NScrollBar& {
        NControl& widget = Get(row.path);
        if (auto* scroller = dynamic_cast<NScroller*>(&widget))
            return scroller->GetVerticalBar();
        return dynamic_cast<NScrollBar&>(widget);
    };
    // Away from the user moves a horizontal bar forward and a vertical one back.
    for (const WheelCase& row :
         {WheelCase{"scrolling/hbar", WHEEL_DELTA}, WheelCase{"scrolling/vbar", -WHEEL_DELTA},
          WheelCase{"scrolling/scroller", -WHEEL_DELTA}}) {
        SCOPED_TRACE(row.path);
        NControl& widget = Get(row.path);
        NScrollBar& bar = barOf(row);
        const int32_t position = bar.GetPosition();
        PointAt(widget, Middle(widget));
        const std::vector<uint32_t> before = Shown(widget);
        ASSERT_TRUE(NSendTestInput({NMouseInput(MOUSEEVENTF_WHEEL, row.forward)}));
        // Waits for a change in either direction, so a bar that moves the wrong way ends the wait
        // and fails on the next line, apart from one that does not move at all.
        EXPECT_TRUE(NPumpTestMessagesUntil([&] { return bar.GetPosition() != position; }));
        EXPECT_GT(bar.GetPosition(), position);
        EXPECT_NE(Shown(widget), before);
    }
}

} // namespace
