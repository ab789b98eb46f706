/*
 * Implements a check box whose state is a small number, 0 to 2, held in its own storage or in a
 * bound outside variable, together with a group that keeps one box on and a box with a title and
 * info text. Clicks and Return go through `Toggle`, which sets the state through `SetCheckBinding`
 * and then posts the change. `SetCheckBinding` tells the group after a real change, and the group
 * then corrects all its members. Loading a saved state takes a separate path (`StoreCheck`, then
 * `OnBoxLoaded`), because a changed box is forced on while a loaded one may be off. Box and group
 * hold pointers to each other, and each destructor clears the other's.
 */
#include "gui/widgets/NCheckBox.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NStyle.h"

#include <algorithm>
#include <memory>

namespace {

// Width of the mark's column, or 0 without a style or with a negative metric, so the size
// calculations never subtract a negative mark.
int32_t MarkSize(const NControl& control) {
    NStyle* style = control.GetStyle();
    return style != nullptr ? std::max(style->GetMetric(NStdMetric::CheckBoxIconSize), 0) : 0;
}

constexpr char StoredOf(NCheckBoxState state) noexcept {
    return static_cast<char>(state);
}

// Usage help: the kind's name, its description and one line per way of using it.
constexpr const char* kCheckBoxName = "Check box";
constexpr const char* kCheckBoxDescription = "Check box turns an option on or off.";
constexpr const char* kToggleItem =
    "<control>Left mouse button</control> or <control>Enter</control> changes the state of the box.";
constexpr const char* kThreeStateItem = "The box runs through on, partly on (grayed) and off.";
constexpr const char* kGroupItem = "Only one box of its group is on: checking one turns the others off.";

} // namespace

// ---- NCheckBox.

NCheckBox::NCheckBox(NControl* parent, NString id, NContentRef content, const NValueOrReference<char>& state)
    : NControlContent(parent, std::move(id), std::move(content)), state_(0, state) {
    SetControlType(NControlType::CheckBox);
    EditState().showsMouseState = true;
    SetLayoutRatio(GetLayoutRatioX(), 0);
    ApplyDefaultSize();
    // The initial state, brought into range, also becomes the default that `LoadState` falls back
    // on. The limited value is written back, so a bound variable holding 7 becomes 2 here.
    defaultState_ = Limit(state_.Get());
    state_.Set(StoredOf(defaultState_));
    Repaint();
}

NCheckBox::~NCheckBox() {
    if (group_ != nullptr)
        group_->Remove(*this);
}

// Takes 64 bits so that a large number is clamped before it is narrowed: 300 gives 2 and -5 gives
// 0.
NCheckBoxState NCheckBox::Limit(int64_t state) noexcept {
    return static_cast<NCheckBoxState>(std::clamp<int64_t>(state, 0, 2));
}

void NCheckBox::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlContent::GetMinimalContentSize(width, height);
    const int32_t mark = MarkSize(*this);
    width += mark;
    height = std::max(height, mark);
}

// The content gives up the mark's column on its left. Edges are inclusive, so `right + 1` means an
// empty width: with left 10, right 14 and a mark of 16, left becomes 15, not 26.
void NCheckBox::AdjustContentSize(NRect& innerRectangle, NRect&) {
    innerRectangle.left = std::min(innerRectangle.left + MarkSize(*this), innerRectangle.right + 1);
}

// For a given width the content wraps in what the mark leaves, and the height is at least the
// mark's. For a given height the mark's width is added to the content's.
int32_t NCheckBox::ComputePlasticSize(NExtent given, int32_t extent) {
    const int32_t mark = MarkSize(*this);
    if (given == NExtent::Width)
        return std::max(NControlContent::ComputePlasticSize(given, std::max(extent - mark, 0)), mark);
    return NControlContent::ComputePlasticSize(given, std::max(extent, mark)) + mark;
}

// The square lies in the column that `AdjustContentSize` cut off, hence left of the inner
// rectangle. It shrinks to a lower box and is centred vertically: a mark of 16 in rows 0 to 23
// takes rows 4 to 19.
NRect NCheckBox::GetMarkRectangle() {
    const NRect& inner = GetInnerRectangle();
    const int32_t mark = MarkSize(*this);
    const int32_t side = std::min(mark, inner.bottom - inner.top + 1);
    const int32_t left = inner.left - mark;
    const int32_t top = inner.top + (inner.bottom - inner.top + 1 - side) / 2;
    return {left, top, left + side - 1, top + side - 1};
}

bool NCheckBox::ProcessKeyboardEvent(const NSystemEvent& event) {
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        // The box changes on the press, not the release. A press outside its shape changes nothing
        // but still counts as handled.
        if (ContainsPoint(event.x, event.y))
            Toggle();
        return true;
    case NSystemEventType::KeyDown:
        if (event.key != kKeyEnter)
            break;
        // A held key can send repeated key-down events; only the first one toggles until the flag
        // is cleared.
        if (!returnHeld_) {
            returnHeld_ = true;
            Toggle();
        }
        return true;
    case NSystemEventType::KeyUp:
        if (event.key != kKeyEnter)
            break;
        returnHeld_ = false;
        return true;
    // The key-up may now go elsewhere. Without this reset the next Return would be swallowed. The
    // event still goes on to the base class.
    case NSystemEventType::FocusLost:
    case NSystemEventType::Hiding:
        returnHeld_ = false;
        break;
    default:
        break;
    }
    return NControlContent::ProcessKeyboardEvent(event);
}

NStdCursor NCheckBox::GetCursorAt(int32_t, int32_t, NCursor*&) {
    return NStdCursor::Link;
}

void NCheckBox::GetHelpText(NXMLItem& item) {
    NControlContent::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kCheckBoxName));
    item.SetAttribute("control", NTranslate(kCheckBoxDescription));
    item.AddSubItem("controlitem", NTranslate(kToggleItem));
    if (threeState_)
        item.AddSubItem("controlitem", NTranslate(kThreeStateItem));
    if (group_ != nullptr)
        item.AddSubItem("controlitem", NTranslate(kGroupItem));
}

bool NCheckBox::SaveState(NXMLItem& item) {
    NControlContent::SaveState(item);
    item.SetAttributeInt("check", static_cast<int32_t>(GetCheck()));
    return true;
}

void NCheckBox::LoadState(const NXMLItem& item) {
    NControlContent::LoadState(item);
    NControlWriteLock lock(*this);
    // A state file is outside data: a "check" without a leading number counts as missing.
    NCheckBoxState loaded = defaultState_;
    if (const NAttribute* saved = item.FindAttribute("check")) {
        int32_t used = 0;
        const int64_t number = saved->value.ToInteger(10, &used);
        const int32_t sign = saved->value.GetLength() > 0 && saved->value[0] == u'-' ? 1 : 0;
        // A lone "-" must not pass for a number, so more than the sign has to be read. "7" loads
        // as 2, "-5" as 0, and "x" as the default state.
        if (used > sign)
            loaded = Limit(number);
    }
    // `SetCheck` would not do here: it reports a change to the group, which would turn the box on
    // even when the saved state is off.
    StoreCheck(loaded);
    if (group_ != nullptr)
        group_->OnBoxLoaded(*this);
    InvalidateInWindow();
}

// ---- State.

NCheckBoxState NCheckBox::GetCheck() const {
    NControlReadLock lock(*this);
    return Limit(state_.Get());
}

// Only stores: no repaint, no event and no word to the group. Callers see to what they need of
// these.
void NCheckBox::StoreCheck(NCheckBoxState state) {
    NControlWriteLock lock(*this);
    state_.Set(StoredOf(state));
}

void NCheckBox::SetCheckBinding(const NValueOrReference<char>& state) {
    bool changed = false;
    {
        NControlWriteLock lock(*this);
        using Kind = NValueOrReference<char>::Kind;
        switch (state.GetKind()) {
        case Kind::kBind:
            // Binding the variable already in use is no change, nor is a null binding while the
            // box uses its own storage.
            changed =
                state.GetVariable() != &state_.Ref() && (state.GetVariable() != nullptr || state_.IsBound());
            state_.Apply(state);
            break;
        case Kind::kCopy:
            changed = state_.Get() != StoredOf(Limit(state.GetValue()));
            state_.Set(StoredOf(Limit(state.GetValue())));
            break;
        case Kind::kOwn:
            changed = state_.IsBound();
            state_.Apply(state);
            break;
        }
        // A variable bound now may hold anything; from here on it holds a state.
        if (const char limited = StoredOf(Limit(state_.Get())); limited != state_.Get()) {
            state_.Set(limited);
            changed = true;
        }
        if (changed)
            InvalidateInWindow();
    }
    if (changed && group_ != nullptr)
        group_->OnBoxChanged(*this);
}

void NCheckBox::LoadFromXml(const NXMLItem& element) {
    NControlContent::LoadFromXml(element);
    bool on = false;
    if (NReadDescriptionBool(element, "threestate", on)) {
        SetThreeState(on);
        InvalidateInWindow();
    }
    // "default" sets only what `LoadState` falls back on; "check" sets the current state.
    int64_t state = 0;
    if (NReadDescriptionInteger(element, "default", state, 0, 2))
        SetDefaultState(static_cast<NCheckBoxState>(state));
    if (NReadDescriptionInteger(element, "check", state, 0, 2))
        SetCheck(static_cast<NCheckBoxState>(state));
}

void NCheckBox::SetCheck(NCheckBoxState state) {
    SetCheckBinding(NValueOrReference<char>(StoredOf(Limit(static_cast<int64_t>(state)))));
}

// With three states the number runs 0, 1, 2, 0; with two, anything but off becomes off. The lock
// is taken again inside `GetCheck` and `SetCheck`, so it has to be re-entrant. In a group,
// clicking the checked box turns it off for a moment, `OnBoxChanged` turns it on again, and the
// change is still posted.
void NCheckBox::Toggle() {
    NControlWriteLock lock(*this);
    const NCheckBoxState state = GetCheck();
    NCheckBoxState next = NCheckBoxState::Off;
    if (threeState_)
        next = static_cast<NCheckBoxState>((static_cast<int32_t>(state) + 1) % 3);
    else if (state == NCheckBoxState::Off)
        next = NCheckBoxState::On;
    SetCheck(next);
    PostChange();
}

// Leaves the current state alone: a partly on box stays so until it is next changed.
void NCheckBox::SetThreeState(bool on) {
    NControlWriteLock lock(*this);
    threeState_ = on;
}

void NCheckBox::SetDefaultState(NCheckBoxState state) {
    NControlWriteLock lock(*this);
    defaultState_ = Limit(static_cast<int64_t>(state));
}

// Throws for a state out of range, whereas `SetStateImage` clamps it.
NBitmap* NCheckBox::GetStateImage(NCheckBoxState state, uint8_t& alpha) const {
    NControlReadLock lock(*this);
    const auto index = static_cast<int64_t>(state);
    if (index < 0 || index > 2)
        throw NException("Invalid checkbox state to get image to.");
    alpha = imageAlphas_[static_cast<size_t>(index)];
    return images_[static_cast<size_t>(index)];
}

void NCheckBox::SetStateImage(NCheckBoxState state, NBitmap* image, uint8_t alpha) {
    NControlWriteLock lock(*this);
    const auto index = static_cast<size_t>(Limit(static_cast<int64_t>(state)));
    images_[index] = image;
    imageAlphas_[index] = alpha;
    InvalidateInWindow();
}

// ---- NCheckBoxGroup.

NCheckBoxGroup::~NCheckBoxGroup() {
    for (NCheckBox* box : boxes_)
        box->group_ = nullptr;
}

// A box belongs to one group at a time, so it leaves its former group first. The box already
// checked wins: a newcomer is turned off, and becomes the checked one only if there was none.
NCheckBox& NCheckBoxGroup::Add(NCheckBox& box) {
    if (box.group_ == this)
        return box;
    if (box.group_ != nullptr)
        box.group_->Remove(box);
    boxes_.push_back(&box);
    box.group_ = this;
    if (checked_ != nullptr)
        box.StoreCheck(NCheckBoxState::Off);
    else if (box.GetCheck() == NCheckBoxState::On)
        checked_ = &box;
    return box;
}

// Leaves the box's own state as it is. If it was the checked one, the group has none until another
// box is changed, loaded or added as on.
void NCheckBoxGroup::Remove(NCheckBox& box) noexcept {
    if (box.group_ != this)
        return;
    std::erase(boxes_, &box);
    if (checked_ == &box)
        checked_ = nullptr;
    box.group_ = nullptr;
}

// Whatever the new state of `box`, it ends up on and the others off. Setting the checked box to
// off therefore has no lasting effect.
void NCheckBoxGroup::OnBoxChanged(NCheckBox& box) {
    if (box.group_ != this)
        return;
    for (NCheckBox* member : boxes_) {
        const char wanted = StoredOf(member == &box ? NCheckBoxState::On : NCheckBoxState::Off);
        NControlWriteLock lock(*member);
        if (member->state_.Get() != wanted) {
            member->state_.Set(wanted);
            member->InvalidateInWindow();
        }
    }
    checked_ = &box;
}

// Unlike a change, a loaded state may leave the group without a checked box. When several members
// load as on, the last one loaded stays on.
void NCheckBoxGroup::OnBoxLoaded(NCheckBox& box) {
    if (box.GetCheck() != NCheckBoxState::On) {
        if (checked_ == &box)
            checked_ = nullptr;
        return;
    }
    for (NCheckBox* member : boxes_)
        if (member != &box && member->GetCheck() != NCheckBoxState::Off) {
            member->StoreCheck(NCheckBoxState::Off);
            member->InvalidateInWindow();
        }
    checked_ = &box;
}

// ---- NCheckBoxWithInfo.

NCheckBoxWithInfo::NCheckBoxWithInfo(NControl* parent, NString id, const NString& title, const NString& info,
                                     const NValueOrReference<char>& state)
    : NCheckBox(parent, std::move(id), NMakeTextContent(NString()), state) {
    // The base was built with an empty text, which this rich text replaces.
    auto document = std::make_unique<NSTML>();
    // Wrapped lines stay ragged on the right, as the class promises.
    document->SetText(NFormatter("<left><b>{0}</b><p>{1}").Arg(title).Arg(info).GetText());
    SetContent(NMakeContentFromSTML(std::move(document)));
    NControlContentLock lock(*this, true);
    // The block is made private first, so that the alignment cannot reach other users of a shared
    // one.
    GetContentPointer()->MakePrivate().SetAlignment(kAlignLeft);
}
