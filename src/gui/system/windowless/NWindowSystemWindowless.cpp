/*
 * Keeps a desktop of windows in memory, where a script moves the pointer, presses keys and
 * advances the clock in place of a user. Scripted input is delivered at once to the window under
 * the pointer, the capturing window or the active one, while posted steps, dialog ends and
 * wake-ups go into a locked queue. The message loops run that queue in order, paint one window
 * when it is empty, and return instead of waiting when neither is left. The window list runs from
 * the rearmost to the topmost window, and hit testing and raising rely on that order. Delivering a
 * message can run control code that changes the list, so windows are looked up again between
 * messages.
 */
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NAlphaMask.h"
#include "gui/controls/NControl.h"
#include "gui/system/NCursor.h"
#include "gui/system/NMessageLoopCounter.h"
#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <climits>
#include <map>

namespace {

/// The most messages one `ProcessPendingMessages` dispatches, and the run of consecutive wake-ups and
/// paints after which it returns, so that a flood of them cannot hold the caller.
constexpr int32_t kMaxPendingMessages = 1024;
constexpr int32_t kMaxConsecutiveIdleMessages = 10;
/// Clicks are ignored this long after a window was hidden.
constexpr int32_t kClickBlockAfterHide = 100;
/// The alpha from which a pixel of a window's shape belongs to the window.
constexpr uint8_t kShapeThreshold = 100;
/// The tag under which a cursor keeps what this window system made of it.
constexpr int32_t kCursorTag = NTag("WLCD");

/// The system cursor of the windowless desktop: the hot spot, taken once from the cursor.
class WindowlessCursor : public NObject {
public:
    // Reads the hot spot at construction, so a later change to the cursor's hot spot does not
    // reach this object.
    explicit WindowlessCursor(const NCursor& cursor) noexcept
        : hotSpot{cursor.GetHotSpotX(), cursor.GetHotSpotY()} {}
    NPoint hotSpot;
};

/// The extent of an inclusive span, in 64 bits and held to 32 (a span across the whole range passes it).
int32_t ExtentOf(int32_t first, int32_t last) noexcept {
    // Both ends belong to the span: 0 to 1919 gives 1920, and an empty span such as 10 to 9 gives
    // 0. A last far below the first would come out negative and is held at 0.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{last} - first + 1, 0, INT32_MAX));
}

NSize SizeOf(const NRect& rectangle) noexcept {
    // Inverse of RectangleAt for sizes that are not negative: a rectangle built from 100 by 50
    // measures 100 by 50 again.
    return {ExtentOf(rectangle.left, rectangle.right), ExtentOf(rectangle.top, rectangle.bottom)};
}

/// The inclusive span of `extent` units from `first`; a span that would pass the coordinate range is moved
/// back into it whole.
void SpanAt(int32_t first, int32_t extent, int32_t& low, int32_t& high) noexcept {
    // A negative extent counts as empty. From 10, an extent of 5 gives 10 to 14 and an extent of 0
    // gives 10 to 9, which SizeOf reads back as 0.
    const int64_t length = std::max(extent, 0);
    // An empty span ends just before its start, which must then have a coordinate before it.
    const int64_t start = std::clamp<int64_t>(first, length == 0 ? int64_t{INT32_MIN} + 1 : INT32_MIN,
                                              int64_t{INT32_MAX} - length + 1);
    // Both narrowings hold their value because the start was clamped for this length. With a first
    // of INT32_MAX and an extent of 10, the span becomes INT32_MAX - 9 to INT32_MAX.
    low = static_cast<int32_t>(start);
    high = static_cast<int32_t>(start + length - 1);
}

// Treats the two axes separately, so a position out of range on one axis is moved on that axis
// alone.
NRect RectangleAt(NPoint position, NSize size) noexcept {
    NRect rectangle;
    SpanAt(position.x, size.width, rectangle.left, rectangle.right);
    SpanAt(position.y, size.height, rectangle.top, rectangle.bottom);
    return rectangle;
}

/// The squared distance from a point to a rectangle (0 inside); in floating point, since the square of a
/// distance across the whole coordinate range passes 64 bits.
double DistanceSquared(const NRect& rectangle, NPoint point) noexcept {
    // The gap is measured from the nearer edge, in 64 bits because two coordinates can lie further
    // apart than 32 bits hold. For edges 0 and 1919, x = 1925 gives 6 and x = 500 gives 0.
    const int64_t dx = point.x < rectangle.left    ? int64_t{rectangle.left} - point.x
                       : point.x > rectangle.right ? int64_t{point.x} - rectangle.right
                                                   : 0;
    const int64_t dy = point.y < rectangle.top      ? int64_t{rectangle.top} - point.y
                       : point.y > rectangle.bottom ? int64_t{point.y} - rectangle.bottom
                                                    : 0;
    return static_cast<double>(dx) * static_cast<double>(dx) +
           static_cast<double>(dy) * static_cast<double>(dy);
}

// The three events one mouse button can cause, so that the input methods handle all buttons with
// the same code.
struct ButtonEvents {
    NSystemEventType down;
    NSystemEventType up;
    NSystemEventType doubleClick;
};

// Takes exactly one button bit. A combination of buttons or another modifier returns false and
// leaves the events unset, so callers must test the result before they read them.
bool EventsOfButton(uint8_t button, ButtonEvents& events) noexcept {
    switch (button) {
    case kModLeftButton:
        events = {NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp,
                  NSystemEventType::LeftDoubleClick};
        return true;
    case kModMiddleButton:
        events = {NSystemEventType::MiddleButtonDown, NSystemEventType::MiddleButtonUp,
                  NSystemEventType::MiddleDoubleClick};
        return true;
    case kModRightButton:
        events = {NSystemEventType::RightButtonDown, NSystemEventType::RightButtonUp,
                  NSystemEventType::RightDoubleClick};
        return true;
    default:
        return false;
    }
}

/// Whether a message may run now: a counted operation of another thread refuses it.
bool MessageAllowed(NWindowSystem& system) {
    // The counter is built just for the check its constructor makes. Its exception becomes false
    // here, so that callers can drop or postpone a message without handling exceptions themselves.
    try {
        NMessageLoopCounter check(system, NMessageLoopCounter::Mode::CheckOnly);
        return true;
    } catch (const NException&) {
        return false;
    }
}

} // namespace

/// One system window of the desktop.
struct NWindowSystemWindowless::Window {
    // A repeating timer. Its due time is an absolute time on the script's clock, in milliseconds,
    // and moves on by the interval with each tick.
    struct Timer {
        NControl* control;
        int32_t interval;
        int64_t due;
    };

    // Identifies the record: lookups compare this address with the control they are given.
    NControl* control = nullptr;
    NString caption;
    /// Screen coordinates, inclusive.
    NRect rectangle = kEmptyRect;
    bool inTaskBar = false;
    // A window is hit by the pointer and painted when it is visible and not minimized; the two
    // flags are kept apart so that minimizing does not hide.
    bool visible = false;
    bool minimized = false;
    // The control whose window this one stays above when that window is raised. SetParentWindow
    // stores null for a control that has no window here.
    NControl* owner = nullptr;
    // An opaque address that is compared and not dereferenced; DestroyHostWindow removes the
    // windows that carry it.
    void* hostWindow = nullptr;
    /// The area to paint, in client coordinates.
    NRect invalid = kEmptyRect;
    // Counts the paints PaintWindowNow started, so a script can tell whether a change led to a
    // repaint.
    int32_t paintCount = 0;
    // A request for one leave notice. It is used up when the pointer goes to another window and
    // must then be made again.
    bool tracksLeave = false;
    /// The window's shape: the pixels that belong to it, row by row; empty for the whole rectangle.
    std::vector<bool> shape;
    // The length of one row in the shape, which can differ from the window's width once the window
    // is resized.
    int32_t shapeWidth = 0;
    // Holds at most one entry for a control, since SetTimer removes the old entry before adding
    // one. The timers go away with the window.
    std::vector<Timer> timers;

    NSize GetSize() const noexcept { return SizeOf(rectangle); }
    // Replaces the pending area instead of joining it, because an area kept from an earlier,
    // larger size could reach outside the window.
    void InvalidateAll() noexcept { invalid = NRectOfSize(GetSize()); }
    // Decides whether a screen point hits this window. With the corner at (100, 50) and a shape 20
    // pixels wide, the point (105, 52) is column 5 of row 2 and reads entry 45.
    bool Holds(NPoint point) const noexcept {
        if (!visible || minimized || !NRectContainsPoint(rectangle, point))
            return false;
        if (shape.empty())
            return true;
        const int32_t x = point.x - rectangle.left;
        const int32_t y = point.y - rectangle.top;
        // Without this test a point right of the shape would read a pixel of the next row.
        if (x >= shapeWidth)
            return false;
        const size_t index =
            static_cast<size_t>(y) * static_cast<size_t>(shapeWidth) + static_cast<size_t>(x);
        // A point below the last row of the shape gives an index past its end and does not belong
        // to the window.
        return index < shape.size() && shape[index];
    }
};

/// The desktop's clipboard, shared by every window of this window system.
class NWindowSystemWindowless::Clipboard : public NClipboard {
public:
    // Returns the same number for the same name without regard to case. The first name gets 0xC000
    // and the next new one 0xC001; an empty name gets 0.
    uint32_t RegisterFormat(const NString& name) override {
        if (name.IsEmpty())
            return 0;
        // Equal lengths together with a match at position 0 mean equality. Without the length
        // test, a longer name that begins with the given one would match as well.
        for (size_t index = 0; index < names_.size(); ++index) {
            if (names_[index].GetLength() == name.GetLength() && names_[index].FindNoCase(name) == 0)
                return kFirstNamedFormat + static_cast<uint32_t>(index);
        }
        names_.push_back(name);
        return kFirstNamedFormat + static_cast<uint32_t>(names_.size() - 1);
    }

    // Empty data is ignored and leaves the clipboard as it was, so this method cannot be used to
    // clear it.
    void SetData(uint32_t format, const std::vector<uint8_t>& bytes) override {
        if (bytes.empty())
            return;
        // New data replaces the data of all formats, so the clipboard holds one block at most.
        blocks_.clear();
        blocks_[format] = bytes;
    }

    // Returns a copy of at most the given number of bytes: a block of 10 read with a limit of 4
    // gives its first 4. A format without data throws, which differs from a limit of 0, where the
    // result is empty.
    std::vector<uint8_t> ReadData(uint32_t format, size_t limit) override {
        const auto found = blocks_.find(format);
        if (found == blocks_.end())
            throw NException(NTranslate("No data present in clipboard. ") +
                             "The clipboard holds no such format.");
        const std::vector<uint8_t>& block = found->second;
        return std::vector<uint8_t>(block.begin(),
                                    block.begin() + static_cast<ptrdiff_t>(std::min(block.size(), limit)));
    }

private:
    /// Named formats are numbered from here, apart from the predefined ones.
    static constexpr uint32_t kFirstNamedFormat = 0xC000;
    // The position of a name decides its format number, so names are added at the end and not
    // removed.
    std::vector<NString> names_;
    std::map<uint32_t, std::vector<uint8_t>> blocks_;
};

// Starts with one work area of 1920 by 1040 pixels, so that there is an area to return before the
// script sets its own.
NWindowSystemWindowless::NWindowSystemWindowless()
    : workAreas_{NRect{0, 0, 1919, 1039}}, clipboard_(std::make_unique<Clipboard>()) {}

// Defined here because destroying the window records needs the complete Window type, which this
// file provides.
NWindowSystemWindowless::~NWindowSystemWindowless() = default;

// ---- The script.

void NWindowSystemWindowless::SetWorkAreas(std::vector<NRect> areas) {
    // An empty list is ignored: GetWorkArea takes the first or the nearest entry and needs at
    // least one.
    if (!areas.empty())
        workAreas_ = std::move(areas);
}

void NWindowSystemWindowless::Post(Step step) {
    // Queues the step without running it; a message loop takes it later. Enqueue locks the queue,
    // so other threads hand work to the GUI thread this way.
    Enqueue({StepKind::Script, std::move(step), nullptr});
}

void NWindowSystemWindowless::MovePointer(int32_t x, int32_t y) {
    // The new position is stored first because the search for the window under the pointer reads
    // it. The old window is told that the pointer left before the new one gets the move, and the
    // target is searched afterwards since that notice can run control code.
    pointer_ = {x, y};
    UpdatePointerWindow();
    if (Window* target = PointerTarget())
        SendMouse(*target, NSystemEventType::MouseMove);
}

void NWindowSystemWindowless::PressButton(uint8_t button) {
    ButtonEvents events;
    if (!EventsOfButton(button, events))
        return;
    // The button is recorded before the event is sent, so the modifiers of the press already
    // contain it.
    buttons_ |= button;
    if (Window* target = PointerTarget())
        SendMouse(*target, events.down);
}

void NWindowSystemWindowless::ReleaseButton(uint8_t button) {
    ButtonEvents events;
    if (!EventsOfButton(button, events))
        return;
    // The button is taken out first, so the release reports the buttons that are still held. It is
    // cleared even if no window receives the event.
    buttons_ &= static_cast<uint8_t>(~button);
    if (Window* target = PointerTarget())
        SendMouse(*target, events.up);
}

// Press and release each search for their target, so a capture or a window change made by the
// press decides who gets the release.
void NWindowSystemWindowless::Click(uint8_t button) {
    PressButton(button);
    ReleaseButton(button);
}

void NWindowSystemWindowless::DoubleClick(uint8_t button) {
    ButtonEvents events;
    if (!EventsOfButton(button, events))
        return;
    // The whole sequence is press, release, double click, release. The second press is recorded by
    // hand because PressButton would send an ordinary press in place of the double click.
    Click(button);
    buttons_ |= button;
    // A double click that no control takes arrives again as a press.
    if (Window* target = PointerTarget(); target != nullptr && !SendMouse(*target, events.doubleClick)) {
        // The target is searched again, since handling the double click may have closed or covered
        // the first window.
        if (Window* again = PointerTarget())
            SendMouse(*again, events.down);
    }
    ReleaseButton(button);
}

void NWindowSystemWindowless::TurnWheel(int32_t delta) {
    if (Window* target = PointerTarget())
        SendMouse(*target, NSystemEventType::MouseWheel, delta);
}

void NWindowSystemWindowless::SetHeldKeys(uint8_t modifiers) {
    // The mask keeps button bits out: buttons are tracked separately, and GetKeyModifiers joins
    // the two.
    heldKeys_ = modifiers & (kModCtrl | kModAlt | kModShift);
}

// Keys go to the active window wherever the pointer is; without an active window the key is
// dropped.
void NWindowSystemWindowless::KeyDown(uint32_t key) {
    SendKey(NSystemEventType::KeyDown, key, 0);
}

void NWindowSystemWindowless::KeyUp(uint32_t key) {
    SendKey(NSystemEventType::KeyUp, key, 0);
}

void NWindowSystemWindowless::TypeText(const NString& text) {
    // Sends one character event for each unit of the text, with no key press or release around it.
    // The receiver is looked up for each one, so a focus change halfway sends the rest to the new
    // window.
    for (int32_t index = 0; index < text.GetLength(); ++index)
        SendKey(NSystemEventType::Character, 0, text[index]);
}

bool NWindowSystemWindowless::DropFiles(const NStringList& paths) {
    // Looks under the pointer and passes over a mouse capture, unlike the mouse events.
    Window* target = FindWindowAt(pointer_);
    if (target == nullptr || !MessageAllowed(*this))
        return false;
    const bool handled = DeliverDroppedFiles(*target->control, paths);
    AfterMessage();
    return handled;
}

void NWindowSystemWindowless::ResizeWindow(NControl& window, NSize proposed) {
    Window* target = FindWindow(window);
    if (target == nullptr || !MessageAllowed(*this))
        return;
    // The proposed size goes through ClampSizing first, and the top left corner stays in place, as
    // when the lower right corner is dragged.
    const NSize size = ClampSizing(window, proposed);
    MoveSystemWindow(*target, RectangleAt({target->rectangle.left, target->rectangle.top}, size));
    // The drag is over: what lies under the pointer now is found anew.
    NCatchAll("NWindowSystemWindowless::ResizeWindow", [&] { window.ClearMouseHover(); });
    AfterMessage();
}

void NWindowSystemWindowless::CloseBySystem(NControl& window) {
    if (FindWindow(window) == nullptr || !MessageAllowed(*this))
        return;
    // Only a modal dialog takes the queued route, so its window is still open when this method
    // returns. Other windows get their close request at once.
    if (window.GetState().dialog && !window.GetState().modeless) {
        // Through the end message, so that a nested loop that takes it still ends this dialog; a modeless
        // one has no loop to end and closes.
        NControl* target = &window;
        // The step keeps a bare pointer, and the dialog may be gone before the step runs.
        // FindLiveWindow therefore has to confirm it before it is used.
        Enqueue({StepKind::EndModal,
                 [this, target] {
                     if (FindLiveWindow(target) != nullptr)
                         StoreModalResult(*target, kModalCancelled);
                 },
                 target});
    } else {
        NCatchAll("NWindowSystemWindowless::CloseBySystem", [&] { window.RequestClose(); });
    }
    AfterMessage();
}

void NWindowSystemWindowless::ActivateOtherApplication() {
    // The previous window is read before the field behind it is cleared. The field is cleared
    // before the focus loss is sent, so handlers already find no foreground window.
    NControl* previous = GetForegroundControl();
    activeWindow_ = nullptr;
    captureWindow_ = nullptr;
    if (previous != nullptr && MessageAllowed(*this)) {
        SendFocusLoss(*previous, nullptr);
        AfterMessage();
    }
}

void NWindowSystemWindowless::AdvanceClock(int64_t milliseconds) {
    // Moves the clock from tick to tick, so that handlers read the time of their own tick. A timer
    // of 30 set at time 0 ticks at 30, 60 and 90 during an advance of 100, and is next due at 120.
    // A negative advance counts as 0.
    const int64_t end = time_ + std::max<int64_t>(milliseconds, 0);
    for (;;) {
        // The next tick of all windows' timers; ticks change the timers, so they are searched anew.
        Window* owner = nullptr;
        size_t next = 0;
        int64_t due = INT64_MAX;
        for (const auto& window : windows_) {
            for (size_t index = 0; index < window->timers.size(); ++index) {
                // The strict comparison lets the first timer found win when two are due together:
                // the rearmost window first, then the order in which its timers were set.
                if (window->timers[index].due <= end && window->timers[index].due < due) {
                    owner = window.get();
                    next = index;
                    due = window->timers[index].due;
                }
            }
        }
        if (owner == nullptr)
            break;
        // A tick that is already overdue runs at the present time and does not turn the clock back
        // here.
        time_ = std::max(time_, due);
        Window::Timer& timer = owner->timers[next];
        NControl* target = timer.control;
        // The due time moves on before the handler runs, because the handler may stop or replace
        // its timer and leave this reference dangling. It also means that a refused tick is
        // skipped and not tried again in this loop.
        timer.due += timer.interval;
        // A timer is known by its control's address: one whose control died without stopping it is dropped
        // rather than called.
        if (!IsLiveControlOf(*owner->control, target)) {
            owner->timers.erase(owner->timers.begin() + static_cast<std::ptrdiff_t>(next));
            continue;
        }
        if (!MessageAllowed(*this))
            continue;
        NCatchAll("NWindowSystemWindowless::AdvanceClock", [&] { target->OnTimer(); });
        AfterMessage();
    }
    time_ = end;
    PaintPending();
}

void NWindowSystemWindowless::PaintPending() {
    // Goes by index and reads the size each time, since painting can run control code that adds,
    // removes or reorders windows.
    for (size_t index = 0; index < windows_.size(); ++index)
        PaintWindowNow(*windows_[index]);
}

const NBitmap& NWindowSystemWindowless::GetWindowImage(const NControl& control) {
    // Static, so that the reference returned for a control without a descriptor stays valid after
    // the call.
    static const NBitmap kNoImage;
    NWindowDescriptor* descriptor = NWindowDescriptor::Find(control);
    return descriptor == nullptr ? kNoImage : descriptor->GetBackBuffer();
}

int32_t NWindowSystemWindowless::GetPaintCount(const NControl& control) const {
    const Window* window = FindWindow(control);
    return window == nullptr ? 0 : window->paintCount;
}

int32_t NWindowSystemWindowless::GetTimerCount() const {
    size_t count = 0;
    for (const auto& window : windows_)
        count += window->timers.size();
    return static_cast<int32_t>(count);
}

NControl* NWindowSystemWindowless::GetOwnerWindow(const NControl& control) const {
    const Window* window = FindWindow(control);
    return window == nullptr ? nullptr : window->owner;
}

// ---- NWindowSystem.

uint32_t NWindowSystemWindowless::GetCapabilities() const {
    // DrawMoveFrame can stay empty because live resizing is reported here.
    return kTracksMouseLeave | kLiveResize;
}

void NWindowSystemWindowless::GetDescription(NString& title, NString& text) const {
    title = "Windowless window system";
    text = "Windows kept as bitmaps on a scripted desktop, driven by tests and tools.";
}

NRect NWindowSystemWindowless::GetWorkArea(const NPoint* point) {
    // Without a point the first area serves as the main one.
    if (point == nullptr)
        return workAreas_.front();
    // The distance is 0 inside an area, so an area that contains the point wins; on a tie the
    // earlier area is taken. With areas from 0 to 1919 and 1920 to 3839, x = 2000 selects the
    // second.
    const auto nearest =
        std::min_element(workAreas_.begin(), workAreas_.end(), [point](const NRect& a, const NRect& b) {
            return DistanceSquared(a, *point) < DistanceSquared(b, *point);
        });
    return *nearest;
}

void NWindowSystemWindowless::CreateSystemWindow(NControl& control, const NString& caption, bool inTaskBar,
                                                 NPoint position, NSize size) {
    // The descriptor is inserted first, and a refused insertion throws before a window record
    // exists.
    if (!control.GetWindowData().InsertOwned(NWindowDescriptor::kTag, std::make_unique<NWindowDescriptor>()))
        throw NException(NTranslate("Could not create system window."));
    try {
        auto window = std::make_unique<Window>();
        window->control = &control;
        window->caption = caption;
        window->rectangle = RectangleAt(position, CapWindowSize(size));
        window->inTaskBar = inTaskBar;
        // Added at the end, so the new window is topmost. It starts hidden and with nothing to
        // paint until ShowWindow.
        windows_.push_back(std::move(window));
    } catch (...) {
        // Undoes the insertion, so that a failure leaves no descriptor without a window and
        // creation can be tried again.
        control.GetWindowData().Remove(NWindowDescriptor::kTag);
        throw;
    }
}

void NWindowSystemWindowless::DestroySystemWindow(NControl& control) {
    // The descriptor marks a control that still has something to destroy, so a second call returns
    // here.
    if (control.GetWindowData().FindObject(NWindowDescriptor::kTag) == nullptr)
        return;
    {
        NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        // Removes nothing if DestroyHostWindow has already taken the record; the descriptor still
        // has to go below.
        std::erase_if(windows_, [&control](const std::unique_ptr<Window>& window) {
            return window->control == &control;
        });
        // Clears the three fields that refer to windows by control address, so that none of them
        // outlives the window.
        for (NControl** reference : {&activeWindow_, &captureWindow_, &pointerWindow_}) {
            if (*reference == &control)
                *reference = nullptr;
        }
    }
    control.GetWindowData().Remove(NWindowDescriptor::kTag);
}

void NWindowSystemWindowless::SetParentWindow(NControl& child, NControl* owner, bool apply) {
    if (!apply)
        return;
    if (Window* window = FindWindow(child))
        window->owner = owner != nullptr && FindWindow(*owner) != nullptr ? owner : nullptr;
}

void NWindowSystemWindowless::SetHostWindow(NControl& control, void* hostWindow) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (Window* window = FindWindow(control))
        window->hostWindow = hostWindow;
}

// A handle counts as alive until DestroyHostWindow records it, even if it was not announced
// before; null does not.
bool NWindowSystemWindowless::IsHostWindowAlive(const void* hostWindow) {
    return hostWindow != nullptr && std::find(destroyedHostWindows_.begin(), destroyedHostWindows_.end(),
                                              hostWindow) == destroyedHostWindows_.end();
}

void* NWindowSystemWindowless::GetWindowHandle(const NControl& control) {
    // The address of the window record serves as the handle, so it is valid just as long as the
    // record exists.
    return FindWindow(control);
}

bool NWindowSystemWindowless::IsWindowVisible(const NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Window* window = FindWindow(control);
    return window != nullptr && window->visible;
}

void NWindowSystemWindowless::SetWindowCaption(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (Window* window = FindWindow(control))
        window->caption = control.GetCaption();
}

// Moves the window without repainting it, since its contents depend on its size and not on its
// place. The control stores the position even when it has no window.
void NWindowSystemWindowless::SetWindowPosition(NControl& control, NPoint position) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (Window* window = FindWindow(control))
        window->rectangle = RectangleAt(position, window->GetSize());
    control.StorePosition(position.x, position.y);
}

void NWindowSystemWindowless::SetWindowSize(NControl& control, NSize size) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // The control is asked for the size before the window is looked up, so no window pointer is
    // held across that call.
    control.RequestSize(size.width, size.height);
    if (Window* window = FindWindow(control)) {
        window->rectangle = RectangleAt({window->rectangle.left, window->rectangle.top}, CapWindowSize(size));
        window->InvalidateAll();
    }
}

void NWindowSystemWindowless::SetWindowRectangle(NControl& control, const NRect& rectangle) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // The edges are inclusive: left 10 and right 109 make a width of 100.
    const NSize size = SizeOf(rectangle);
    control.StorePosition(rectangle.left, rectangle.top);
    control.RequestSize(size.width, size.height);
    if (Window* window = FindWindow(control)) {
        window->rectangle = RectangleAt({rectangle.left, rectangle.top}, CapWindowSize(size));
        window->InvalidateAll();
    }
}

void NWindowSystemWindowless::SetWindowRegion(NControl& control, const NAlphaMask& mask) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Window* window = FindWindow(control);
    if (window == nullptr)
        return;
    // Turns the mask into one flag per pixel: an alpha of 99 is outside the window and 100 is
    // inside. A negative dimension counts as 0.
    std::vector<bool> shape(static_cast<size_t>(std::max(mask.Width(), 0)) *
                            static_cast<size_t>(std::max(mask.Height(), 0)));
    for (int32_t y = 0; y < mask.Height(); ++y) {
        for (int32_t x = 0; x < mask.Width(); ++x)
            shape[static_cast<size_t>(y) * static_cast<size_t>(mask.Width()) + static_cast<size_t>(x)] =
                mask.Value(x, y) >= kShapeThreshold;
    }
    // A shape with no entries means the whole rectangle, so an empty mask needs the single false
    // entry added below to express that nothing belongs to the window.
    window->shape = std::move(shape);
    window->shapeWidth = mask.Width();
    // An empty mask gives an empty region: no pixel belongs to the window.
    if (window->shape.empty())
        window->shape.push_back(false);
}

NRect NWindowSystemWindowless::GetWindowRect(const NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Window* window = FindWindow(control);
    return window == nullptr ? kEmptyRect : window->rectangle;
}

void NWindowSystemWindowless::MaximizeWindow(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Window* window = FindWindow(control);
    NWindowDescriptor* descriptor = NWindowDescriptor::Find(control);
    // Returning for a maximized window protects the restore rectangle, which a second call would
    // overwrite with the maximized one.
    if (window == nullptr || descriptor == nullptr || descriptor->maximized)
        return;
    descriptor->maximized = true;
    descriptor->restoreRectangle = window->rectangle;
    const NRect& r = window->rectangle;
    // The centre picks the work area when a window spans several. The sum is made in 64 bits, as
    // two large coordinates pass 32: edges 100 and 299 give 199.
    const NPoint centre{static_cast<int32_t>((int64_t{r.left} + r.right) / 2),
                        static_cast<int32_t>((int64_t{r.top} + r.bottom) / 2)};
    MoveSystemWindow(*window, GetWorkArea(&centre));
}

void NWindowSystemWindowless::RestoreWindow(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Window* window = FindWindow(control);
    NWindowDescriptor* descriptor = NWindowDescriptor::Find(control);
    if (window == nullptr || descriptor == nullptr)
        return;
    if (window->minimized) {
        window->minimized = false;
        descriptor->maximized = false;
        window->InvalidateAll();
        return;
    }
    if (!descriptor->maximized)
        return;
    // An empty restore rectangle leaves the window at its present place and size; just the flag is
    // cleared.
    descriptor->maximized = false;
    if (!NRectIsEmpty(descriptor->restoreRectangle))
        MoveSystemWindow(*window, descriptor->restoreRectangle);
}

void NWindowSystemWindowless::MinimizeWindow(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    if (Window* window = FindWindow(control))
        window->minimized = true;
}

bool NWindowSystemWindowless::IsMaximized(const NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const NWindowDescriptor* descriptor = NWindowDescriptor::Find(control);
    return descriptor != nullptr && descriptor->maximized;
}

bool NWindowSystemWindowless::IsMinimized(const NControl& control) {
    const Window* window = FindWindow(control);
    return window != nullptr && window->minimized;
}

void NWindowSystemWindowless::ShowWindow(NControl& control) {
    // On another thread the call is posted to the GUI thread and returns before the window is
    // shown. The step checks that the control still has a live window, because it may be destroyed
    // in the meantime.
    if (!IsGUIThread()) {
        NControl* target = &control;
        Post([this, target] {
            if (FindLiveWindow(target) != nullptr)
                ShowWindow(*target);
        });
        return;
    }
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    Window* window = FindWindow(control);
    if (window == nullptr)
        return;
    // Showing also ends the minimized state, repaints everything and raises the window, but does
    // not make it active; ActivateWindow does that.
    window->visible = true;
    window->minimized = false;
    window->InvalidateAll();
    Raise(*window);
}

void NWindowSystemWindowless::HideWindow(NControl& control) {
    // Remembered outside the inner block, because the clicks are blocked after the counter of that
    // block has been released.
    bool wasShown = false;
    {
        NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        Window* window = FindWindow(control);
        if (window == nullptr)
            return;
        wasShown = window->visible;
        window->visible = false;
        if (captureWindow_ == &control)
            captureWindow_ = nullptr;
        // A hidden window loses the focus, as it does on the screen.
        if (activeWindow_ == &control) {
            // Cleared before the event is sent, so that a handler asking for the foreground window
            // does not get the one being hidden.
            activeWindow_ = nullptr;
            SendFocusLoss(control, nullptr);
        }
    }
    // As on the screen, only a window that was shown blocks the clicks after it.
    if (NWindows* manager = GetWindowManager(); manager != nullptr && wasShown)
        manager->BlockClicks(kClickBlockAfterHide);
}

void NWindowSystemWindowless::ActivateWindow(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // Activation ends a mouse capture whoever holds it, even when the control turns out to have no
    // window.
    captureWindow_ = nullptr;
    Window* window = FindWindow(control);
    if (window == nullptr)
        return;
    Raise(*window);
    // A window that is already active is raised but gets no second focus event.
    if (activeWindow_ == &control)
        return;
    NControl* previous = GetForegroundControl();
    activeWindow_ = &control;
    // The watch is taken before control code runs, since the handler of the window losing the
    // focus may destroy this control.
    const NControlWatch watch = control.Watch();
    if (previous != nullptr)
        SendFocusLoss(*previous, &control);
    // That handler may also have activated a third window, in which case this activation is out of
    // date and must not send a focus gain.
    if (!watch.IsAlive() || activeWindow_ != &control)
        return;
    NCatchAll("NWindowSystemWindowless::ActivateWindow", [&] {
        control.ActivateWindow();
        // Tested again because the control's own activation can destroy it or block its input.
        if (watch.IsAlive() && control.IsInputAllowed()) {
            NSystemEvent event;
            event.type = NSystemEventType::WindowFocus;
            event.windowGainedFocus = true;
            control.RouteSystemEvent(event);
        }
    });
}

NControl* NWindowSystemWindowless::GetForegroundControl() {
    // Checks that the active control still has a window before reporting it as the foreground.
    return activeWindow_ != nullptr && FindWindow(*activeWindow_) != nullptr ? activeWindow_ : nullptr;
}

bool NWindowSystemWindowless::HasKeyboardFocus(const NControl& control) {
    // Key events of the script go to the active window.
    return GetForegroundControl() == &control;
}

void NWindowSystemWindowless::DestroyHostWindow(const void* hostWindow) {
    if (hostWindow == nullptr)
        return;
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // Tested first so that a handle destroyed twice is listed once.
    if (IsHostWindowAlive(hostWindow))
        destroyedHostWindows_.push_back(hostWindow);
    // The controls keep their descriptors: only the system's side goes, as when a real system destroys a
    // child window with its parent.
    std::erase_if(windows_, [this, hostWindow](const std::unique_ptr<Window>& window) {
        if (window->hostWindow != hostWindow)
            return false;
        // References to a removed window are cleared inside the predicate, while its record can
        // still be read.
        for (NControl** reference : {&activeWindow_, &captureWindow_, &pointerWindow_}) {
            if (*reference == window->control)
                *reference = nullptr;
        }
        return true;
    });
}

void NWindowSystemWindowless::CreateHostWindow(const void* hostWindow) {
    // Takes the handle off the destroyed list, so an address that is used again counts as alive.
    std::erase(destroyedHostWindows_, hostWindow);
}

void NWindowSystemWindowless::ShowWarningMessage(const NString& text) {
    // Warnings are collected instead of shown, so that no message box stops a script.
    warnings_.push_back(text);
}

int32_t NWindowSystemWindowless::ProcessPendingMessages() {
    int32_t dispatched = 0;
    {
        NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        int32_t idleRun = 0;
        // The quit request is left for the loop outside.
        while (dispatched < kMaxPendingMessages && !quitRequested_) {
            QueuedStep step;
            // Stays true for a paint, while a queued step sets it by its kind. Wake-ups and paints
            // thus lengthen the idle run, and a real step resets it to 0.
            bool idle = true;
            // Steps come before paints, so a window is painted once the queue has run empty and
            // several changes can share one paint.
            if (TakeStep(step)) {
                idle = step.kind == StepKind::WakeUp;
                RunStep(step);
            } else if (!PaintOneWindow()) {
                break;
            }
            ++dispatched;
            idleRun = idle ? idleRun + 1 : 0;
            // The comparison is strict, so the eleventh idle message in a row ends the call.
            if (idleRun > kMaxConsecutiveIdleMessages)
                break;
        }
    }
    // Runs after the counter's block has closed, and also when nothing was dispatched.
    NCatchAll("NWindowSystemWindowless::ProcessPendingMessages", [] { gEventProcessor.ProcessEvents(); });
    return dispatched;
}

void NWindowSystemWindowless::RunModalLoop(NControl& control) {
    // The cleanup below is done on each return of the steps, whether through a result, a quit
    // request or an empty queue.
    RunModalSteps(control);
    // This run is over: an end message still queued for it (its result was stored first, or a second one
    // came from another thread) must not end the next run of a dialog shown again at once.
    const NControl* ended = &control;
    NSynchronizerLocker guard(stepLock_);
    std::erase_if(steps_, [ended](const QueuedStep& step) {
        return step.kind == StepKind::EndModal && step.modalControl == ended;
    });
}

void NWindowSystemWindowless::RunModalSteps(NControl& control) {
    // Steps can destroy the dialog, so the control must not be touched unless this watch still
    // reports it alive.
    const NControlWatch watch = control.Watch();
    // The result is tested before a message is taken, so that a result set meanwhile ends the loop without
    // taking a message that belongs to someone else.
    const auto ended = [&] {
        // The order matters: whether the control is alive is tested before it is used, and its top
        // level before the result is read.
        return !watch.IsAlive() || FindWindow(control) == nullptr || control.GetTopLevel() == nullptr ||
               control.GetTopLevel()->modalResult != kModalNone;
    };
    while (!ended()) {
        // The quit request is left for the loop outside.
        if (quitRequested_)
            return;
        QueuedStep step;
        if (!TakeStep(step)) {
            if (PaintOneWindow())
                continue;
            // Nothing left to run: the dialog ends as if the system had closed it.
            StoreModalResult(control, kModalCancelled);
            return;
        }
        // The step may end a different dialog, such as an outer one. Its result is stored all the
        // same, and its own loop finds it once this one has returned.
        RunStep(step);
        // An end message for this dialog ends the loop at once, without looking at the stored
        // result.
        if (step.kind == StepKind::EndModal && step.modalControl == &control)
            return;
        if (!watch.IsAlive())
            return;
        NCatchAll("NWindowSystemWindowless::RunModalSteps", [] { gEventProcessor.ProcessEvents(); });
    }
}

void NWindowSystemWindowless::EndModal(NControl& control, int32_t result) {
    // On the GUI thread the first result wins: with one already stored, a second call neither
    // changes it nor queues another message.
    if (IsGUIThread()) {
        const NTopLevelWindow* topLevel = control.GetTopLevel();
        if (topLevel == nullptr || topLevel->modalResult != kModalNone)
            return;
        StoreModalResult(control, result);
    }
    // Another thread hands the result over with the message; the GUI thread stores it when it takes it, in
    // whichever loop that is.
    NControl* target = &control;
    // Also queued after the result was stored directly. The step then finds a result in place and
    // changes nothing, and RunModalLoop removes the message if it was not taken.
    Enqueue({StepKind::EndModal,
             [this, target, result] {
                 if (FindLiveWindow(target) != nullptr)
                     StoreModalResult(*target, result);
             },
             target});
}

void NWindowSystemWindowless::StoreModalResult(NControl& control, int32_t result) {
    NTopLevelWindow* topLevel = control.GetTopLevel();
    // Keeps the first result, so a late cancel cannot replace the answer already given.
    if (topLevel != nullptr && topLevel->modalResult == kModalNone)
        topLevel->modalResult = result;
}

void NWindowSystemWindowless::RunMessageLoop() {
    {
        NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
        // Ends on a quit request or when neither a step nor a paint is left. It does not wait for
        // more, so a script must post its steps beforehand or from within other steps.
        while (!quitRequested_) {
            QueuedStep step;
            if (!TakeStep(step)) {
                if (PaintOneWindow())
                    continue;
                break;
            }
            RunStep(step);
            NCatchAll("NWindowSystemWindowless::RunMessageLoop", [] { gEventProcessor.ProcessEvents(); });
        }
    }
    // The main loop is where a quit request ends.
    quitRequested_ = false;
}

void NWindowSystemWindowless::Quit() {
    // A flag and not a queued step, so the loops see it before they take the next step, and steps
    // already queued stay there.
    quitRequested_ = true;
}

void NWindowSystemWindowless::WakeUp() {
    // Carries no function, so RunStep does nothing with it; it counts as an idle message in
    // ProcessPendingMessages.
    Enqueue({StepKind::WakeUp, nullptr, nullptr});
}

void NWindowSystemWindowless::DrawMoveFrame(NControl&, const NRect&) {
    // Windows here move and resize live (`kLiveResize`); there is no screen to draw an outline on.
}

void NWindowSystemWindowless::InvalidateWindowRect(NControl& control, const NRect& rectangle, bool now) {
    NControl* window = control.GetWindow();
    // The rectangle is used only for an immediate request on the GUI thread. It is cut to the
    // client area and joined to what is already pending, and the paint itself comes later.
    if (now && IsGUIThread()) {
        if (Window* target = FindWindow(*window))
            target->invalid =
                NRectUnion(target->invalid, NRectIntersection(rectangle, NRectOfSize(target->GetSize())));
        return;
    }
    NControl* part = &control;
    // The step checks both the window and the part before using them, as either may be gone by
    // then. It does not carry the rectangle and lets the part invalidate itself.
    Post([this, window, part] {
        if (FindLiveWindow(window) != nullptr && IsLiveControlOf(*window, part))
            part->InvalidateInWindow();
    });
}

void NWindowSystemWindowless::UpdateWindow(NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // Paints during the call instead of waiting for an empty queue; without a pending area nothing
    // happens.
    if (Window* window = FindWindow(*control.GetWindow()))
        PaintWindowNow(*window);
}

void NWindowSystemWindowless::SetMouseCapture(NControl& control, bool on) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // Capture belongs to the whole window of the control. Switching it off releases it whichever
    // window holds it.
    captureWindow_ = on ? control.GetWindow() : nullptr;
}

void NWindowSystemWindowless::SetCursor(NCursor& cursor) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    // The data is attached once and found again under its tag when the same cursor is set later.
    if (cursor.GetSystemData().FindObject(kCursorTag) == nullptr)
        cursor.GetSystemData().InsertOwned(kCursorTag, std::make_unique<WindowlessCursor>(cursor));
    cursor_ = &cursor;
}

NPoint NWindowSystemWindowless::GetCursorPos() {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    return pointer_;
}

NPoint NWindowSystemWindowless::GetClientCursorPos(const NControl& control) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Window* window = FindWindow(*control.GetWindow());
    // Without a window there is no origin to subtract, and the screen position is returned.
    if (window == nullptr)
        return pointer_;
    return {pointer_.x - window->rectangle.left, pointer_.y - window->rectangle.top};
}

bool NWindowSystemWindowless::SetCursorPos(NControl& control, int32_t x, int32_t y) {
    NMessageLoopCounter counter(*this, NMessageLoopCounter::Mode::Count);
    const Window* window = FindWindow(*control.GetWindow());
    if (window == nullptr)
        return false;
    // Moves the pointer without sending a move or a leave notice, unlike MovePointer.
    pointer_ = {window->rectangle.left + x, window->rectangle.top + y};
    return true;
}

void NWindowSystemWindowless::TrackMouseLeave(NControl& control, bool on) {
    if (!on)
        return;
    if (Window* window = FindWindow(*control.GetWindow()))
        window->tracksLeave = true;
}

uint8_t NWindowSystemWindowless::GetKeyModifiers() {
    return buttons_ | heldKeys_;
}

void NWindowSystemWindowless::SetTimer(NControl& control, int32_t milliseconds) {
    Window* window = FindWindow(*control.GetWindow());
    if (window == nullptr)
        return;
    // The old entry goes first, so setting a timer again restarts its interval. With 0 or a
    // negative interval nothing is added, which stops the timer.
    std::erase_if(window->timers,
                  [&control](const Window::Timer& timer) { return timer.control == &control; });
    if (milliseconds > 0)
        window->timers.push_back({&control, milliseconds, time_ + milliseconds});
}

int64_t NWindowSystemWindowless::GetTime() {
    return time_;
}

NClipboard& NWindowSystemWindowless::GetClipboard() {
    return *clipboard_;
}

// ---- Inside.

NWindowSystemWindowless::Window* NWindowSystemWindowless::FindWindow(const NControl& control) const {
    for (const auto& window : windows_) {
        if (window->control == &control)
            return window.get();
    }
    return nullptr;
}

NWindowSystemWindowless::Window* NWindowSystemWindowless::FindWindowAt(NPoint point) const {
    // Searches from the end of the list, where the topmost window is, so a covered window is not
    // hit.
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
        if ((*window)->Holds(point))
            return window->get();
    }
    return nullptr;
}

NWindowSystemWindowless::Window* NWindowSystemWindowless::PointerTarget() const {
    // A capturing window receives mouse events wherever the pointer is. If its window is gone, the
    // one under the pointer takes over.
    if (captureWindow_ != nullptr) {
        if (Window* capturing = FindWindow(*captureWindow_))
            return capturing;
    }
    return FindWindowAt(pointer_);
}

void NWindowSystemWindowless::Enqueue(QueuedStep step) {
    // Other threads add steps too, so the queue is changed under this lock.
    NSynchronizerLocker guard(stepLock_);
    steps_.push_back(std::move(step));
}

bool NWindowSystemWindowless::TakeStep(QueuedStep& step) {
    NSynchronizerLocker guard(stepLock_);
    if (steps_.empty())
        return false;
    // The step is moved out and the lock is released on return, before the step runs, so a running
    // step can queue further ones.
    step = std::move(steps_.front());
    steps_.pop_front();
    return true;
}

void NWindowSystemWindowless::RunStep(QueuedStep& step) {
    if (step.run)
        NCatchAll("NWindowSystemWindowless::RunStep", [&] { step.run(); });
}

void NWindowSystemWindowless::AfterMessage() {
    // The loops process events after their own steps, so this is needed just when input is
    // delivered outside a loop.
    if (GetLoopCount() <= 0)
        NCatchAll("NWindowSystemWindowless::AfterMessage", [] { gEventProcessor.ProcessEvents(); });
}

bool NWindowSystemWindowless::SendMouse(Window& window, NSystemEventType type, int32_t wheel) {
    if (!MessageAllowed(*this))
        return false;
    NSystemEvent event;
    event.type = type;
    // Client coordinates: pointer x 130 in a window whose left edge is 100 gives 30. Under capture
    // they can be negative or pass the window's size.
    event.x = pointer_.x - window.rectangle.left;
    event.y = pointer_.y - window.rectangle.top;
    event.modifiers = GetKeyModifiers();
    event.wheelDelta = wheel;
    // The window record is not used after this call, because the control's handler may destroy it.
    const bool handled = DeliverMouseEvent(*window.control, event);
    AfterMessage();
    return handled;
}

bool NWindowSystemWindowless::SendKey(NSystemEventType type, uint32_t key, char16_t character) {
    // Without an active window, or when messages are refused, the key is dropped and counts as not
    // handled.
    Window* window = activeWindow_ == nullptr ? nullptr : FindWindow(*activeWindow_);
    if (window == nullptr || !MessageAllowed(*this))
        return false;
    NSystemEvent event;
    event.type = type;
    event.x = pointer_.x - window->rectangle.left;
    event.y = pointer_.y - window->rectangle.top;
    event.modifiers = GetKeyModifiers();
    event.key = key;
    event.character = character;
    const bool handled = DeliverKeyEvent(*window->control, event) == KeyDelivery::Handled;
    AfterMessage();
    return handled;
}

void NWindowSystemWindowless::SendFocusLoss(NControl& window, NControl* other) {
    NSystemEvent event;
    event.type = NSystemEventType::WindowFocus;
    event.windowGainedFocus = false;
    event.otherWindow = FindLiveWindow(other);
    NCatchAll("NWindowSystemWindowless::SendFocusLoss", [&] { window.RouteSystemEvent(event); });
}

void NWindowSystemWindowless::UpdatePointerWindow() {
    const Window* under = PointerTarget();
    NControl* now = under == nullptr ? nullptr : under->control;
    if (now == pointerWindow_)
        return;
    Window* left = pointerWindow_ == nullptr ? nullptr : FindWindow(*pointerWindow_);
    // Stored before the leave notice goes out, so that pointer moves made by its handler compare
    // with the new window.
    pointerWindow_ = now;
    if (left == nullptr || !left->tracksLeave)
        return;
    // The request is used up even if the notice is then held back by blocked mouse input or a
    // refused message.
    left->tracksLeave = false;
    if (!IsMouseInputEnabled() || !MessageAllowed(*this))
        return;
    NControl& control = *left->control;
    NCatchAll("NWindowSystemWindowless::UpdatePointerWindow", [&] { control.OnMouseLeave(); });
    AfterMessage();
}

bool NWindowSystemWindowless::PaintWindowNow(Window& window) {
    // A refused paint leaves the pending area untouched, so a later call can still paint it.
    if (!window.visible || window.minimized || NRectIsEmpty(window.invalid) || !MessageAllowed(*this))
        return false;
    const NRect update = window.invalid;
    // Cleared before painting, so that an area invalidated while painting stays pending and is not
    // lost.
    window.invalid = kEmptyRect;
    ++window.paintCount;
    NControl& control = *window.control;
    PaintWindow(control, update);
    AfterMessage();
    return true;
}

bool NWindowSystemWindowless::PaintOneWindow() {
    // Starts from the rearmost window and stops after one paint, so that the loops can take new
    // steps between two paints.
    for (size_t index = 0; index < windows_.size(); ++index) {
        if (PaintWindowNow(*windows_[index]))
            return true;
    }
    return false;
}

void NWindowSystemWindowless::Raise(Window& window) {
    const auto found =
        std::find_if(windows_.begin(), windows_.end(),
                     [&window](const std::unique_ptr<Window>& entry) { return entry.get() == &window; });
    if (found == windows_.end())
        return;
    // Moves the window to the end and closes the gap: raising B in A, B, C, D gives A, C, D, B.
    std::rotate(found, found + 1, windows_.end());
    // As on the screen, the windows it owns stay above it, in their order among themselves.
    std::vector<Window*> owned;
    // The owned windows are collected first, because the recursive calls below reorder the list
    // this loop walks through.
    for (const std::unique_ptr<Window>& entry : windows_)
        if (entry.get() != &window && entry->owner == window.control)
            owned.push_back(entry.get());
    // Raised from the rearmost to the topmost, which keeps their order; each call brings up the
    // windows owned in turn.
    for (Window* entry : owned)
        Raise(*entry);
}

void NWindowSystemWindowless::MoveSystemWindow(Window& window, const NRect& rectangle) {
    // Compared before the rectangle is overwritten. A plain move ends early, without a repaint or
    // a size request to the control.
    const bool resized = SizeOf(rectangle) != window.GetSize();
    window.rectangle = rectangle;
    if (!resized)
        return;
    window.InvalidateAll();
    // The rectangle and the pending area are already up to date when the control is asked for its
    // size, so code run by that request sees the new window.
    NControl& control = *window.control;
    const NSize size = SizeOf(rectangle);
    NCatchAll("NWindowSystemWindowless::MoveSystemWindow",
              [&] { control.RequestSize(size.width, size.height); });
}
