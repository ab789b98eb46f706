/*
 * Builds, links, configures and takes down the controls of a window's tree. A control without a
 * parent is a window and holds an `NTopLevelWindow`: the focus, event hooks, owned windows, style
 * and lock that its whole tree reaches through `window_`. Property setters typically take that
 * lock, store the value and ask for a repaint, and they call one another with the lock already
 * held, so it is taken again on the same thread. Parents own their children, and a dying child
 * unlinks itself from its parent and window, which must therefore still be usable at that moment.
 * Descriptions in XML are applied through the same setters, or straight into the fields, before
 * the installed child loader runs.
 */
#include "gui/controls/NControl.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlChildLoader.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayout.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

/// Ids of controls built without one: "0", "1", ... across every window of the process.
std::atomic<int64_t> gUnnamedControls{0};
// The constructor reads this once, so a change affects controls built afterwards and leaves
// existing ones as they are.
std::atomic<bool> gDefaultCloseOnFocusLoss{false};
// Null until a loader is installed; `LoadFromXml` then reads the control's own attributes and
// skips the child step.
std::atomic<NControlChildLoader> gChildLoader{nullptr};

/// `classFlags` bit of a default button, which takes Enter through the window's event hooks.
constexpr uint16_t kDefaultButtonFlag = 8;

/// Lets the style and its renderer forget what they hold for `control`.
void ReleaseStyleData(NControl& control) {
    // Cleared before the style is looked up, so the flag drops even when there is no style to
    // notify.
    control.EditState().styleAttached = false;
    NStyle* style = control.GetStyle();
    if (style == nullptr)
        return;
    if (NRenderer* renderer = style->GetRenderer())
        renderer->ReleaseControl(control);
    style->ReleaseControl(control);
}

// Climbs from `control` towards the top. `root` counts as part of its own subtree, and a null
// `control`, such as an absent focus, gives false.
bool IsInSubtree(const NControl* control, const NControl* root) noexcept {
    for (; control != nullptr; control = control->GetParent())
        if (control == root)
            return true;
    return false;
}

// Runs from the back because a removal shifts the later items, which have been checked by then: in
// [a, x, x] it removes index 2, then 1, and skips nothing.
void RemoveAll(NList<NControl*>& list, const NControl* control) noexcept {
    for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        if (list[i] == control)
            list.RemoveAt(i);
}

/// A window on its way out lets the windows it owns close; they stay alive, without owner, unless the
/// close handlers of one delete others.
void CloseOwnedWindows(NControl& window) {
    // Watches stand in for pointers because a close handler run below may delete another window of
    // this list; its watch then gives null.
    std::vector<NControlWatch> owned;
    for (NControl* ownedWindow : window.GetTopLevel()->ownedWindows)
        owned.push_back(ownedWindow->Watch());
    // The list is emptied and the owner links are cut before the first `RequestClose`. An owned
    // window deleted by its own close then finds no owner in `LeaveWindowManager` and does not
    // reach back into this dying window.
    window.GetTopLevel()->ownedWindows.Clear();
    for (const NControlWatch& watch : owned)
        if (NControl* ownedWindow = watch.Get())
            ownedWindow->GetTopLevel()->owner = nullptr;
    NWindowSystem* system = NControlWindowSystem();
    for (const NControlWatch& watch : owned) {
        // Asked again for each window, since the close of an earlier one may have deleted it.
        NControl* ownedWindow = watch.Get();
        if (ownedWindow == nullptr)
            continue;
        // The system would take the owned system window along with this one.
        if (system != nullptr && !ownedWindow->GetState().embedded)
            system->SetParentWindow(*ownedWindow, nullptr, true);
        ownedWindow->RequestClose();
    }
}

/// A window on its way out leaves its owner, the window manager and its system window.
void LeaveWindowManager(NControl& window, NWindowSystem* system) {
    // The owner may be a control inside a window, so the list to clean is that of the owner's
    // window. This comes before the system window test because a window without one can still have
    // an owner.
    NTopLevelWindow& top = *window.GetTopLevel();
    if (top.owner != nullptr)
        RemoveAll(top.owner->GetWindow()->GetTopLevel()->ownedWindows, &window);
    top.owner = nullptr;
    if (!window.GetState().hasSystemWindow)
        return;
    if (NWindows* windows = NGetWindowManager())
        windows->RemoveTopLevelControl(window);
    if (system != nullptr)
        system->DestroySystemWindow(window);
    // Dropped even when there is no window system, so later calls such as `RetitleSystemWindow`
    // pass this window by.
    window.EditState().hasSystemWindow = false;
}

void RetitleSystemWindow(NControl& control) {
    if (!control.IsWindow() || !control.GetState().hasSystemWindow)
        return;
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetWindowCaption(control);
}

/// Hands a description flag that the element has to `store`.
template <class Store> void ReadFlag(const NXMLItem& element, const char* name, Store store) {
    // `store` runs only when the read reports a value, so a missing attribute keeps the present
    // setting instead of forcing it to false.
    bool value = false;
    if (NReadDescriptionBool(element, name, value))
        store(value);
}

} // namespace

bool NGetDefaultCloseOnFocusLoss() noexcept {
    return gDefaultCloseOnFocusLoss.load(std::memory_order_relaxed);
}

void NSetDefaultCloseOnFocusLoss(bool on) noexcept {
    gDefaultCloseOnFocusLoss.store(on, std::memory_order_relaxed);
}

void NSetControlChildLoader(NControlChildLoader loader) noexcept {
    // Release here pairs with acquire in the getter: a thread that sees the loader also sees what
    // was written before it was installed.
    gChildLoader.store(loader, std::memory_order_release);
}

NControlChildLoader NGetControlChildLoader() noexcept {
    return gChildLoader.load(std::memory_order_acquire);
}

// ---- Construction and destruction.

NControl::NControl(NControl* parent, NString id) : id_(std::move(id)), parent_(parent) {
    // An atomic increment is enough for distinct numbers between threads; nothing else depends on
    // its order, hence the relaxed access.
    if (id_.IsEmpty())
        id_ = NIntegerToString(gUnnamedControls.fetch_add(1, std::memory_order_relaxed));
    state_.closeOnFocusLoss = NGetDefaultCloseOnFocusLoss();
    if (parent != nullptr) {
        window_ = parent->window_;
        parent->children_.Add(this);
    } else {
        // A control with no parent becomes a window and carries the record shared by its tree.
        topLevel_ = std::make_unique<NTopLevelWindow>();
    }
}

// The order matters: owned windows, timer and layouts go first, then style data, then children,
// and the links to parent and window last. Steps that call out run inside `NCatchAll`, because an
// exception leaving a destructor ends the process. `topLevel_` is a member and outlives this body,
// so children deleted here can still reach the window's lock and record.
NControl::~NControl() {
    *life_ = false;
    NControlWriteLock lock(*this);
    NWindowSystem* system = NControlWindowSystem();
    if (IsWindow())
        NCatchAll("NControl::~NControl", [this] { CloseOwnedWindows(*this); });
    captionContent_.Reset();
    NCatchAll("NControl::~NControl", [this] { StopTimer(); });
    if (IsWindow() && state_.hasSystemWindow && system != nullptr)
        NCatchAll("NControl::~NControl", [this, system] {
            if (system->IsWindowVisible(*this))
                HideWithOwnedWindows();
        });
    if (ownerLayout_ != nullptr)
        NCatchAll("NControl::~NControl", [this] { ownerLayout_->RemoveControl(*this); });
    ownerLayout_ = nullptr;
    DeleteLayouts();
    NCatchAll("NControl::~NControl", [this] { ReleaseStyleData(*this); });
    // Follows the release of the style data, because the caption's button controls refer to these
    // records.
    for (NCaptionButton* button : captionButtons_)
        delete button;
    captionButtons_.Clear();
    DeleteOwnedObjects();
    // Takes the first child until none is left: each child's destructor removes itself from this
    // list through `RemoveChild`, so an advancing index would skip every second one.
    while (!children_.IsEmpty())
        delete children_[0];
    if (parent_ != nullptr) {
        // The capture chain is ended while the parent still names this control; `ForgetControl`
        // below would clear that link without releasing the mouse.
        if (parent_->captureChild_ == this)
            NCatchAll("NControl::~NControl", [this] { parent_->ReleaseMouseChain(); });
        parent_->RemoveChild(this);
        window_->ForgetControl(this);
    } else {
        NCatchAll("NControl::~NControl", [this, system] { LeaveWindowManager(*this, system); });
    }
}

// Takes the control out of the list without deleting it. The constructor adds a child once, so the
// first match is enough; a control that is not a child changes nothing.
void NControl::RemoveChild(NControl* child) noexcept {
    for (int32_t i = 0; i < children_.GetCount(); ++i)
        if (children_[i] == child) {
            children_.RemoveAt(i);
            return;
        }
}

// Must be called on the window, as it uses `topLevel_`, and while the control's `parent_` is still
// set. It removes the links that name the control, so that none dangles after its deletion.
void NControl::ForgetControl(NControl* control) noexcept {
    NTopLevelWindow& top = *topLevel_;
    if (top.focusedControl == control)
        top.focusedControl = nullptr;
    RemoveAll(top.eventHooks, control);
    // A control added after the last `BuildTabRing` has no neighbours and is skipped. In a ring of
    // two both neighbours are the same control, which ends up linked to itself.
    if (NControl* previous = control->previousInTabRing_; previous != nullptr) {
        NControl* next = control->nextInTabRing_;
        previous->nextInTabRing_ = next;
        if (next != nullptr)
            next->previousInTabRing_ = previous;
    }
    control->nextInTabRing_ = nullptr;
    control->previousInTabRing_ = nullptr;
    // The collapse ring closes over the gap: the member before the control follows the one after it (a
    // ring of two leaves the other alone). The slow pointer stops the walk on a cycle the control is not on.
    NControl* const after = control->collapseRingNext_;
    // Looks for the member whose next is the control. With A, B, C in a ring and B leaving, the
    // walk starts at C, goes on to A, finds that A points to B and makes A point to C. With only A
    // and B, the walk starts at A, which is also `after`, so A gets null.
    NControl* member = after;
    NControl* slow = after;
    for (uint32_t steps = 1; member != nullptr; ++steps) {
        NControl* const next = member->collapseRingNext_;
        if (next == control) {
            member->collapseRingNext_ = member == after ? nullptr : after;
            break;
        }
        // Moves at half the speed of `member`. In a cycle of X and Y that lacks the control,
        // `next` meets it in the third step and the walk ends.
        if (steps % 2 == 0)
            slow = slow->collapseRingNext_;
        member = next == slow ? nullptr : next;
    }
    control->collapseRingNext_ = nullptr;
    const auto forget = [control](NControl& holder) noexcept {
        if (holder.focusChild_ == control)
            holder.focusChild_ = nullptr;
        if (holder.hoverChild_ == control)
            holder.hoverChild_ = nullptr;
        if (holder.captureChild_ == control)
            holder.captureChild_ = nullptr;
        if (holder.linkedControl_ == control)
            holder.linkedControl_ = nullptr;
        if (holder.attachedControl_ == control)
            holder.attachedControl_ = nullptr;
    };
    // Only its parent names a control as focus, hover, capture or linked child; any control of the tree
    // may name it as attached control, which takes a walk of the tree, only for a control once named so.
    // A window on its way out needs no walk: its whole tree goes.
    if (control->parent_ != nullptr)
        forget(*control->parent_);
    if (!*life_ || !control->namedAsAttached_)
        return;
    // A lambda cannot name itself, so it receives itself as `self` to recurse.
    const auto walk = [&forget](auto& self, NControl& holder) noexcept -> void {
        forget(holder);
        for (NControl* child : holder.children_)
            self(self, *child);
    };
    walk(walk, *this);
}

// One lock serves the whole window: holding it through one control also holds it for its siblings
// and parents.
NERWLock* NControl::GetLock() const noexcept {
    return window_->topLevel_->lock.get();
}

// ---- Tree and identity.

NString NControl::GetIDPath(int32_t cut) const {
    // Collects from the control up, then writes from the window down, joined by "_". `cut` limits
    // each id, not the whole path, and a negative value keeps ids whole: "main", "panel", "ok"
    // with a cut of 3 give "mai_pan_ok".
    std::vector<const NControl*> path;
    for (const NControl* control = this; control != nullptr; control = control->parent_)
        path.push_back(control);
    NString result;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it != path.rbegin())
            result += "_";
        const NString& id = (*it)->id_;
        result += cut >= 0 && id.GetLength() > cut ? id.Mid(0, cut) : id;
    }
    return result;
}

// Returns whether the focused control was among those deleted, so the caller can place the focus
// anew. With `firstIndex` above 0, earlier children and those marked `keptOnClear` stay; at 0 or
// below all go, marked or not. From [a, b, c, d] with c marked and `firstIndex` 1, a and c remain.
bool NControl::DeleteChildren(int32_t firstIndex) {
    NControlWriteLock lock(*this);
    SetLinkedControl(nullptr);
    // All layouts go whatever `firstIndex` is, so children that stay lose theirs too.
    DeleteLayouts();
    if (firstIndex <= 0)
        ReleaseStyleData(*this);
    bool focusDeleted = false;
    int32_t index = std::max(firstIndex, 0);
    // A deletion shortens the list, so `index` advances only past a child that stays.
    while (index < children_.GetCount()) {
        NControl* child = children_[index];
        if (firstIndex > 0 && child->state_.keptOnClear) {
            ++index;
            continue;
        }
        // Must be asked before the deletion: the destructors clear the window's focus link, and
        // the answer would then be false.
        focusDeleted |= IsInSubtree(window_->topLevel_->focusedControl, child);
        // The mouse held anywhere in the child's subtree is the end of the capture chain through it.
        NControl* captureLeaf = child;
        while (captureLeaf->captureChild_ != nullptr)
            captureLeaf = captureLeaf->captureChild_;
        if (captureLeaf->HoldsParentCapture())
            captureLeaf->ReleaseMouse();
        // The child's destructor runs its own class's body while its children still live, then deletes them;
        // each destructor takes its control out of its parent and clears every link that names it: the
        // window's focus, tab ring and event hooks (the window's own hook and the default buttons that stay
        // remain), and the parent's focus, hover and capture child.
        delete child;
    }
    scrollOffsetX_ = 0;
    scrollOffsetY_ = 0;
    return focusDeleted;
}

// Rebuilds the ring for the whole window, whichever control it is called on: each control comes
// before its children, and children in list order.
void NControl::BuildTabRing() {
    NControlWriteLock lock(*this);
    std::vector<NControl*> order;
    const auto collect = [&order](auto& self, NControl* control) -> void {
        order.push_back(control);
        for (NControl* child : control->children_)
            self(self, child);
    };
    collect(collect, window_);
    const size_t count = order.size();
    // The remainder closes the ring: with three controls, the next of index 2 is 0 and the
    // previous of index 0 is (0 + 3 - 1) % 3 = 2. Adding `count` first keeps the unsigned index
    // from wrapping below zero.
    for (size_t i = 0; i < count; ++i) {
        order[i]->nextInTabRing_ = order[(i + 1) % count];
        order[i]->previousInTabRing_ = order[(i + count - 1) % count];
    }
}

void NControl::AdoptObject(std::unique_ptr<NObject> object) {
    if (object == nullptr)
        return;
    NControlWriteLock lock(*this);
    ownedObjects_.Add(object.get());
    // Given up only after the list holds the pointer; if `Add` throws, the smart pointer still
    // deletes the object.
    object.release();
}

void NControl::DeleteOwnedObjects() {
    NControlWriteLock lock(*this);
    NList<NObject*> objects;
    // The list is emptied before the first deletion, so an object's destructor that reaches this
    // control finds none of the objects being deleted.
    objects.Swap(ownedObjects_);
    for (NObject* object : objects)
        delete object;
}

// ---- Layouts.

NLayout& NControl::AddLayout(std::unique_ptr<NLayout> layout) {
    NControlWriteLock lock(*this);
    layouts_.Add(layout.get());
    return *layout.release();
}

void NControl::DeleteLayouts() {
    NControlWriteLock lock(*this);
    NList<NLayout*> layouts;
    // Swapped out first, as in `DeleteOwnedObjects`, so a layout's destructor does not meet a
    // half-deleted list.
    layouts.Swap(layouts_);
    for (NLayout* layout : layouts)
        delete layout;
}

void NControl::SetLinkedControl(NControl* child) {
    NControlWriteLock lock(*this);
    if (child == linkedControl_)
        return;
    // Only a direct child may be linked. The check precedes the first write, so a refusal leaves
    // the old link in place.
    if (child != nullptr && child->parent_ != this)
        NThrowIndexOutOfRange();
    if (linkedControl_ != nullptr)
        linkedControl_->state_.laidOut = true;
    if (child != nullptr)
        child->state_.laidOut = true;
    linkedControl_ = child;
}

// Just stores the values; no repaint is requested here.
void NControl::SetLayoutRatio(int32_t x, int32_t y) noexcept {
    layoutRatioX_ = x;
    layoutRatioY_ = y;
}

void NControl::SetLayoutBorder(int32_t x, int32_t y) noexcept {
    layoutBorderX_ = x;
    layoutBorderY_ = y;
}

void NControl::SetSpans(int16_t columns, int16_t rows) noexcept {
    columnSpan_ = columns;
    rowSpan_ = rows;
}

// ---- Properties.

void NControl::SetHelpText(const NString& text) {
    NControlWriteLock lock(*this);
    helpText_ = text;
}

NString NControl::GetCaption() const {
    // The text is copied out under the lock, so the caller's string does not depend on later
    // changes.
    NControlReadLock lock(*this);
    return caption_;
}

void NControl::SetCaption(const NString& text, NCaptionType type) {
    NControlWriteLock lock(*this);
    // Dropped before the comparison, so setting the same caption again still discards a content
    // given through `SetCaptionContent`.
    captionContent_.Reset();
    if (type == captionType_ && text == caption_)
        return;
    caption_ = text;
    captionType_ = type;
    RetitleSystemWindow(*this);
    Repaint();
}

void NControl::SetCaptionType(NCaptionType type) {
    NControlWriteLock lock(*this);
    captionContent_.Reset();
    captionType_ = type;
    RetitleSystemWindow(*this);
    Repaint();
}

void NControl::SetCaptionFlags(uint8_t flags) {
    NControlWriteLock lock(*this);
    if (flags == captionFlags_)
        return;
    captionFlags_ = flags;
    Repaint();
}

NContentRef NControl::GetCaptionContent() {
    // A write lock although this is a getter, because the content is built on first request and
    // kept until the caption or its type is set. An empty caption yields an empty reference. The
    // caller shares the block, so `MakePrivate` on the result leaves the control's content as it
    // was.
    NControlWriteLock lock(*this);
    if (!captionContent_ && !caption_.IsEmpty())
        captionContent_ = NMakeTextContent(caption_);
    return captionContent_;
}

// Replaces the drawn content alone: `caption_` keeps its text, and the next `SetCaption` or
// `SetCaptionType` discards what was set here.
void NControl::SetCaptionContent(NContentRef content) {
    NControlWriteLock lock(*this);
    captionContent_ = std::move(content);
}

void NControl::SetFont(NStdFont font) {
    NControlWriteLock lock(*this);
    font_ = font;
    InvalidateInWindow();
}

void NControl::SetControlType(NControlType type) {
    NControlWriteLock lock(*this);
    controlType_ = type;
    InvalidateInWindow();
}

void NControl::SetControlTypeByFlag(bool button) noexcept {
    controlType_ = button ? NControlType::Button : NControlType::NoBackground;
}

void NControl::SetEnabled(bool enabled) {
    NControlWriteLock lock(*this);
    if (state_.enabled == enabled)
        return;
    // Stored before the attached control is told. If two controls are attached to each other, the
    // call coming back finds the state already equal and returns, which ends the recursion.
    state_.enabled = enabled;
    InvalidateInWindow();
    if (attachedControl_ != nullptr) {
        // The attached control may pass the focus on, and a focus handler may delete this control.
        const NControlWatch self = Watch();
        attachedControl_->SetEnabled(enabled);
        // Past this point the members are used again, so a control deleted by a handler has to
        // leave here.
        if (!self.IsAlive())
            return;
    }
    if (!enabled && IsOnFocusChain())
        FocusNext();
}

void NControl::SetDrawnInactive(bool inactive) {
    NControlWriteLock lock(*this);
    if (state_.drawnInactive == inactive)
        return;
    state_.drawnInactive = inactive;
    InvalidateInWindow();
}

// One inactive ancestor is enough, so clearing the flag on a control has no visible effect while a
// parent still carries it.
bool NControl::IsDrawnInactive() const {
    NControlReadLock lock(*this);
    for (const NControl* control = this; control != nullptr; control = control->parent_)
        if (control->state_.drawnInactive)
            return true;
    return false;
}

void NControl::MakeDefaultButton() {
    NControlWriteLock lock(*this);
    // Once is enough: a second hook would be offered every event twice.
    if ((classFlags_ & kDefaultButtonFlag) != 0)
        return;
    classFlags_ |= kDefaultButtonFlag;
    SetFont(NStdFont::Bold);
    AddEventHook();
}

// Adds an entry on every call without looking for an earlier one; `ForgetControl` therefore
// removes all entries of a control.
void NControl::AddEventHook() {
    NControlWriteLock lock(*this);
    window_->topLevel_->eventHooks.Add(this);
}

// Zero or a negative interval stops the timer. The running flag is what later lets `StopTimer`
// act.
void NControl::StartTimer(int32_t milliseconds) {
    if (milliseconds <= 0) {
        StopTimer();
        return;
    }
    state_.timerRunning = true;
    NControlWriteLock lock(*this);
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetTimer(*this, milliseconds);
}

// Returns before taking the lock when no timer was started, so calling it without need costs
// little. An interval of 0 tells the window system to end the timer.
void NControl::StopTimer() {
    if (!state_.timerRunning)
        return;
    NControlWriteLock lock(*this);
    state_.timerRunning = false;
    if (NWindowSystem* system = NControlWindowSystem())
        system->SetTimer(*this, 0);
}

// The window's own style wins over the window manager's default. Null is possible when there is
// neither, so callers test the result.
NStyle* NControl::GetStyle() const noexcept {
    if (NStyle* style = window_->topLevel_->style)
        return style;
    NWindows* windows = NGetWindowManager();
    return windows != nullptr ? windows->GetDefaultStyle() : nullptr;
}

void NControl::SetStyle(NStyle* style) {
    NControlWriteLock lock(*this);
    // Compares with the style in effect: passing the default to a window that already falls back
    // on it stores nothing. Passing null to a window with its own style returns it to the default.
    if (style == GetStyle())
        return;
    // Must precede the assignment: `ReleaseStyleData` asks `GetStyle`, and after it the new style
    // would be told to forget data that the old one holds.
    window_->DetachStyle();
    window_->topLevel_->style = style;
    if (GetStyle() != nullptr)
        window_->RedetectMinimalSize();
}

void NControl::UseStyleOf(NControl* control) {
    if (control == nullptr)
        return;
    NControlWriteLock lock(*this);
    // Takes the other window's own style, which may be null, so a window on the default style
    // passes on that fallback. Later changes there are not followed.
    NStyle* style = control->window_->topLevel_->style;
    if (style != window_->topLevel_->style)
        window_->SetStyle(style);
}

// An unattached control ends the descent, so its children are not visited. `ReleaseStyleData`
// clears the flag, which makes a second call return at once.
void NControl::DetachStyle() {
    if (!state_.styleAttached)
        return;
    ReleaseStyleData(*this);
    for (NControl* child : children_)
        child->DetachStyle();
}

void NControl::RedetectMinimalSize() {
    NControlWriteLock lock(*this);
    // The flag belongs to the window, whichever control asks, while the repaint covers this
    // control; `InvalidateLayout` repaints the whole window.
    window_->state_.minimalSizeDetected = false;
    Repaint();
}

void NControl::InvalidateLayout() {
    NControlWriteLock lock(*this);
    window_->state_.minimalSizeDetected = false;
    window_->Repaint();
}

void NControl::AddCaptionButton(std::unique_ptr<NCaptionButton> button) {
    if (button == nullptr)
        return;
    NControlWriteLock lock(*this);
    captionButtons_.Add(button.get());
    // Ownership passes after `Add` has succeeded, as in `AdoptObject`.
    button.release();
}

void NControl::DeleteCaptionButtons() {
    NControlWriteLock lock(*this);
    // Without buttons there is nothing to lay out again, so the window is spared the work.
    if (captionButtons_.IsEmpty())
        return;
    // The caption's button controls refer to the records: they go first.
    ReleaseStyleData(*this);
    for (NCaptionButton* button : captionButtons_)
        delete button;
    captionButtons_.Clear();
    InvalidateLayout();
}

// ---- Events.

bool NControl::PostChange() {
    // Goes through `gEventProcessor`, whereas `CallChange` calls the event directly; both name
    // this control in the parameters.
    return changeEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
}

bool NControl::CallChange() {
    return changeEvent.Call(NOnNotifyParams{nullptr, this});
}

void NControl::CallClose() {
    closeEvent.Call(NOnNotifyParams{nullptr, this});
}

void NControl::OnCollapsedChanged() {}

void NControl::OnRefreshHandler(NOnNotifyParams& /*params*/) {
    Actualise();
    Repaint();
}

// ---- GUI descriptions.

void NControl::LoadFromXml(const NXMLItem& element) {
    // The order of reading counts in places, since some setters overwrite what others set. Flags
    // without an attribute keep their present value, apart from "showhelp".
    if (const NString* id = NFindDescriptionText(element, "id"))
        SetID(*id);
    ReadFlag(element, "visible", [this](bool on) { SetVisible(on); });
    if (const NString* type = NFindDescriptionText(element, "controltype"))
        SetControlType(static_cast<NControlType>(NParseControlType(*type)));
    ReadFlag(element, "enabled", [this](bool on) { SetEnabled(on); });
    ReadFlag(element, "tabstop", [this](bool on) { state_.tabStop = on; });
    if (const NString* font = NFindDescriptionText(element, "font"))
        SetFont(static_cast<NStdFont>(NParseStdFont(*font)));
    NReadDescriptionInteger(element, "posx", x_);
    NReadDescriptionInteger(element, "posy", y_);
    NReadDescriptionInteger(element, "sizex", width_);
    NReadDescriptionInteger(element, "sizey", height_);
    NReadDescriptionInteger(element, "minclientsizex", minimalClientWidth_);
    NReadDescriptionInteger(element, "minclientsizey", minimalClientHeight_);
    ReadFlag(element, "autodetectminimalsize", [this](bool on) { state_.autoDetectMinimalSize = on; });
    ReadFlag(element, "overlaycontrol", [this](bool on) { state_.overlay = on; });
    ReadFlag(element, "adaptsize", [this](bool on) { state_.adaptSize = on; });
    ReadFlag(element, "plastic", [this](bool on) { state_.plastic = on; });
    ReadFlag(element, "plasticadaptsize", [this](bool on) { state_.plasticAdaptSize = on; });
    ReadFlag(element, "collapsable", [this](bool on) { state_.collapsable = on; });
    ReadFlag(element, "collapsed", [this](bool on) { SetCollapsed(on); });
    NReadDescriptionInteger(element, "layoutratiox", layoutRatioX_);
    NReadDescriptionInteger(element, "layoutratioy", layoutRatioY_);
    NReadDescriptionInteger(element, "layoutborderx", layoutBorderX_);
    NReadDescriptionInteger(element, "layoutbordery", layoutBorderY_);
    ReadFlag(element, "clientlayout", [this](bool on) {
        // The link is held by the parent, which accepts this control because it is already its
        // child. A value of false does not undo an existing link.
        if (on && parent_ != nullptr)
            parent_->SetLinkedControl(this);
    });
    if (const NString* placement = NFindDescriptionText(element, "layoutplacement"))
        layoutPlacement_ = NParseAlignment(*placement);
    ReadFlag(element, "layoutsaveratio", [this](bool on) { state_.layoutSaveRatio = on; });
    if (const NString* caption = NFindDescriptionText(element, "caption"))
        SetCaption(*caption, NCaptionType::Normal);
    // Read after "caption", because `SetCaption` above sets the type to `Normal` and would
    // overwrite it.
    if (const NString* type = NFindDescriptionText(element, "captiontype"))
        SetCaptionType(static_cast<NCaptionType>(NParseCaptionType(*type)));
    // A missing attribute counts as true, so the help flag is added by default; false leaves the
    // flags as they are and does not clear a bit set earlier.
    bool showHelp = true;
    NReadDescriptionBool(element, "showhelp", showHelp);
    if (showHelp)
        SetCaptionFlags(captionFlags_ | kCaptionHelp);
    if (const NString* help = NFindDescriptionText(element, "help"))
        SetHelpText(*help);
    ReadFlag(element, "useparenthelp", [this](bool on) { state_.useParentHelp = on; });
    ReadFlag(element, "closeonescape", [this](bool on) { state_.closeOnEscape = on; });
    ReadFlag(element, "movetoscreencenter", [this](bool on) { state_.moveToScreenCenter = on; });
    ReadFlag(element, "autosavestate", [this](bool on) { state_.autoSaveState = on; });
    ReadFlag(element, "savewindowpos", [this](bool on) { state_.saveWindowPos = on; });
    ReadFlag(element, "savewindowsize", [this](bool on) { state_.saveWindowSize = on; });
    ReadFlag(element, "enablesavestate", [this](bool on) { state_.enableSaveState = on; });
    ReadFlag(element, "savesubcontrolstate", [this](bool on) { state_.saveSubcontrolState = on; });
    // Runs last, so the loader sees this control with its own attributes applied.
    if (NControlChildLoader loader = NGetControlChildLoader())
        loader(*this, element);
}
