/*
 * Implements push buttons that can also act as on/off switches, members of a radio group or
 * repeating buttons, and the helpers that put them into dialogs. Mouse and Enter events set
 * separate pressed flags, and the end of a live press leads through the overridable press and
 * release hooks to Click, which switches the state, posts the click event and may close the
 * window. A press that loses its conditions goes through CancelPress instead, which does not
 * click. The repeating button clicks at the start of the press and then from a timer. The control
 * lock guards flags and settings, and the content lock, taken after it, guards the two contents.
 */
#include "gui/widgets/NButton.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NBaseStyle.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindows.h"
#include "values/NEnumNames.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// One standard button: the text to translate, its icon, and the result its window closes with,
// where kModalNone leaves the window open.
struct StdButtonRow {
    const char* text;
    NStdIcon icon;
    int32_t modalValue;
};

// StdButtonOf uses the kind's number as the index, so the rows must keep the order of NStdButton.
// The Process row must also stay last, because back() serves as the fallback for unknown kinds.
constexpr std::array<StdButtonRow, 6> kStdButtons{{
    {"Ok", NStdIcon::Ok, kModalAccepted},
    {"Cancel", NStdIcon::Cancel, kModalCancelled},
    {"Close", NStdIcon::Cancel, kModalCancelled},
    {"Yes", NStdIcon::Ok, kModalYes},
    {"No", NStdIcon::Cancel, kModalNo},
    {"Process", NStdIcon::Process, kModalNone},
}};

/// A kind outside the table (a number from elsewhere) is a Process button, which closes nothing.
const StdButtonRow& StdButtonOf(NStdButton kind) noexcept {
    // With six rows the valid indices are 0 to 5; a kind of 9, for instance, fails the comparison
    // and gets the last row instead of reading past the table.
    const auto index = static_cast<size_t>(kind);
    return index < kStdButtons.size() ? kStdButtons[index] : kStdButtons.back();
}

NContentRef MakeStdButtonContent(NStdButton kind) {
    const StdButtonRow& row = StdButtonOf(kind);
    return NMakeTextIconContent(NTranslate(row.text), row.icon, NContentLayout::ImageLeft);
}

/// Opacity factors of the "nobackground" highlight, out of 256: the accent face while held or switched,
/// light enough for body text over it, and the hover.
constexpr int32_t kClickedHighlight = 56;
constexpr int32_t kHoveredHighlight = 30;

constexpr uint8_t kContentCentred = kAlignCenter;
/// Left, vertically centred.
constexpr uint8_t kContentLeft = kAlignLeft;

NString MakeInfoMarkup(const NString& title, const NString& info, std::optional<NStdIcon> icon) {
    // Without an icon this stays empty, but the first cell is still written with its fixed width,
    // so the texts of buttons with and without an icon start at the same place.
    NString image;
    if (icon.has_value())
        image = NFormatter("<img icon={0} align=center valign=center>")
                    .Arg(NEnumNamesOf(NEnumKind::StdIcon).GetName(static_cast<int>(*icon)))
                    .GetText();
    return NFormatter("<tr padding=0 cellspaces=0 height=100%><td valign=center width=MaxStdIconSizeX "
                      "padding=3>{0}</td><td valign=center autosize=1><p><b>{1}</b><p>{2}</td></tr>")
        .Arg(image)
        .Arg(title)
        .Arg(info)
        .GetText();
}

// Usage help: the kind's name, its description and one line per way of using it.
constexpr const char* kButtonName = "Button";
constexpr const char* kButtonDescription = "Button performs an action when it is clicked.";
constexpr const char* kButtonItems[] = {
    "<control>Left mouse button</control> clicks the button when it is released over it.",
    "<control>Enter</control> clicks the button that has the focus. In a window, it clicks the default "
    "button (shown in bold) when no other control uses the key.",
};
constexpr const char* kSwitchItem = "Each click switches the button on or off.";
constexpr const char* kRepeatItem =
    "Holding the button down repeats its action, faster the longer it is held.";

void AddHelpLine(NXMLItem& item, const char* line) {
    item.AddSubItem("controlitem", NTranslate(line));
}

} // namespace

// ---- NButton.

NButton::NButton(NControl* parent, NString id, NContentRef content)
    : NControlContent(parent, std::move(id), std::move(content)), switchedContent_(NMakeEmptyContent()) {
    SetControlTypeByFlag(true);
    EditState().showsMouseState = true;
    ApplyDefaultSize();
    // This code passes true to the content lock where it changes a content, and leaves the
    // argument out where it only measures, paints or hands one out.
    NControlContentLock lock(*this, true);
    DetachContent(*GetContentPointer());
}

NButton::NButton(NControl* parent, NString id, NStdButton kind)
    : NButton(parent, std::move(id), MakeStdButtonContent(kind)) {
    // The delegated constructor has already built the text and icon, so only the modal value is
    // left to take from the same row. A Yes button, for example, shows the Ok icon but closes its
    // window with kModalYes.
    modalValue_ = StdButtonOf(kind).modalValue;
}

NButton::~NButton() = default;

// The switch comes before the event, so that a handler asking IsSwitched gets the new state.
// Closing the window comes last, after the click has been posted; a modal value of kModalNone
// skips it. Mouse, key and timer clicks all end here.
void NButton::Click(int32_t x, int32_t y) {
    if (switchable_) {
        SetSwitched(!IsSwitched());
        PostChange();
    }
    clickEvent.Post(&gEventProcessor, NOnClickParams{nullptr, this, x, y});
    if (modalValue_ != kModalNone)
        GetWindow()->CloseWindow(modalValue_);
}

// A plain button does nothing when a press begins, since its click belongs to the release;
// NRepeaterButton overrides this hook to click at once.
void NButton::OnMousePress(int32_t, int32_t) {}

// Dragging off the button before letting go is how a user takes a press back, so a release outside
// its bounds does not click.
void NButton::OnMouseRelease(int32_t x, int32_t y) {
    if (ContainsPoint(x, y))
        Click(x, y);
}

void NButton::OnKeyPress(int32_t, int32_t) {}

// A key has no place on the button, so there is no bounds check as for the mouse.
void NButton::OnKeyRelease(int32_t x, int32_t y) {
    Click(x, y);
}

// Ends a press by mouse, key or both without calling the release hooks, so no click follows. It is
// called for lost focus, hiding and presses that are no longer live. With nothing held it returns
// before the repaint, so calling it again does no harm.
void NButton::CancelPress() {
    NControlWriteLock lock(*this);
    // The release that may still come must not reach the button as the end of a press.
    EditState().leftPressed = false;
    if (!pressedByMouse_ && !pressedByKey_)
        return;
    pressedByMouse_ = false;
    pressedByKey_ = false;
    InvalidateInWindow();
}

// Begins a press by Enter. The result tells whether the button used the key: a disabled or hidden
// button returns false, while a repeated key-down returns true without a second OnKeyPress. Three
// key-downs and one key-up therefore make one press and one click.
bool NButton::PressKey(const NSystemEvent& event) {
    {
        NControlWriteLock lock(*this);
        if (!TakesInput() || !IsShownOnScreen())
            return false;
        // A held key repeats its key-down; the press began with the first.
        if (pressedByKey_)
            return true;
        pressedByKey_ = true;
        InvalidateInWindow();
    }
    // Called after the lock's scope has ended, because the hook of a repeating button clicks right
    // away and so runs code that should not find this lock held.
    OnKeyPress(event.x, event.y);
    return true;
}

// Ends a press by Enter in one of three ways: false when no press began here, true without a click
// when the press is no longer live, and true with OnKeyRelease otherwise.
bool NButton::ReleaseKey(const NSystemEvent& event) {
    {
        NControlWriteLock lock(*this);
        // Only the release of a press that began here clicks: a Return whose key-down went elsewhere (a
        // dialog opened by it, a field that took it) passes by.
        if (!pressedByKey_)
            return false;
    }
    if (!IsPressLive()) {
        CancelPress();
        return true;
    }
    {
        NControlWriteLock lock(*this);
        // The flag is cleared before the hook runs, so a repeating button that asks about the key
        // in its hooks sees it as up.
        pressedByKey_ = false;
        InvalidateInWindow();
    }
    OnKeyRelease(event.x, event.y);
    return true;
}

// ---- NControl.

void NButton::GetMinimalContentSize(int32_t& width, int32_t& height) {
    // The result is the larger of both contents in each direction, so that switching never needs a
    // new size. With a normal content of 40 x 16 and a switched one of 52 x 14, the button asks
    // for 52 x 16. Without a style, renderer or drawer, the size of the normal content stands.
    NControlContent::GetMinimalContentSize(width, height);
    if (!hasSwitchedContent_)
        return;
    NStyle* style = GetStyle();
    NRenderer* renderer = style != nullptr ? style->GetRenderer() : nullptr;
    if (renderer == nullptr)
        return;
    // The drawer comes before the content lock, which is always taken last.
    std::unique_ptr<NDrawer> drawer = renderer->CreateControlDrawer(*this);
    if (drawer == nullptr)
        return;
    // Given back to the renderer also when measuring throws.
    struct GiveBack {
        NControl& control;
        std::unique_ptr<NDrawer>& drawer;
        ~GiveBack() {
            NCatchAll("NButton::GetMinimalContentSize",
                      [this] { NReleaseControlDrawer(control, std::move(drawer)); });
        }
    } giveBack{*this, drawer};
    // Declared after giveBack and therefore destroyed before it: the content lock is already free
    // when the drawer goes back to the renderer.
    NControlContentLock lock(*this);
    if (switchedContent_) {
        int32_t switchedWidth = 0;
        int32_t switchedHeight = 0;
        if (GetState().plastic) {
            switchedWidth = switchedContent_->GetNeededWidth(*drawer);
            switchedHeight = switchedContent_->GetNeededHeight(*drawer);
        } else {
            switchedContent_->GetSize(*drawer, switchedWidth, switchedHeight);
        }
        width = std::max(width, switchedWidth);
        height = std::max(height, switchedHeight);
    }
}

// The condition under which a press may still click: the button takes input and its window is
// active. Both release paths and GetDrawState use it, so a button is drawn as held only while its
// release would count.
bool NButton::IsPressLive() const {
    return TakesInput() && GetWindow()->GetState().windowActive;
}

uint8_t NButton::GetDrawState() {
    uint8_t state = NControl::GetDrawState();
    // A press held while the button was disabled or its window lost the activation ends with its release,
    // and is no longer shown.
    const bool held = (pressedByMouse_ || pressedByKey_) && IsPressLive();
    // The pressed bit from the base class is replaced in both directions: a switched button looks
    // pressed with no button held, and a dead press does not.
    if (IsSwitched() || held)
        state |= kDrawPressed;
    else
        state &= static_cast<uint8_t>(~kDrawPressed);
    return state;
}

void NButton::PaintBackground(NDrawer& drawer) {
    // Only the kind without a background is drawn here; it gets a face and frame while held or
    // switched, a fainter face while hovered, and nothing at all otherwise. Every other kind
    // leaves its background to the base class.
    if (GetControlType() != NControlType::NoBackground) {
        NControlContent::PaintBackground(drawer);
        return;
    }
    const uint8_t drawState = GetDrawState();
    const bool clicked = (drawState & kDrawPressed) != 0;
    // The text keeps the style's own colour in every state: an inverted text on an inverted face loses
    // its contrast in a light style.
    EditState().colorInversion = false;
    NStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const NStdMetric opacity =
        (drawState & kDrawEnabled) != 0 ? NStdMetric::AlphaEnabled : NStdMetric::AlphaDisabled;
    // Clamped because it scales an alpha that is stored in eight bits; a metric outside 0 to 255
    // would wrap in the cast below.
    const int32_t global = std::clamp(style->GetMetric(opacity), 0, 255);
    // Scales a colour's alpha first by the factor and then by the style's opacity, both out of
    // 256. An alpha of 255 with factor 56 gives 256 * 56 >> 8 = 56; at opacity 255 that stays 255
    // * 57 >> 8 = 56, at opacity 128 it becomes 28. Factor 256 with full opacity gives 255 * 257
    // >> 8 = 255, which still fits the byte.
    const auto withAlpha = [global](NColor color, int32_t factor) {
        const int32_t alpha = ((color.alpha + 1) * factor) >> 8;
        color.alpha = static_cast<uint8_t>((global * (alpha + 1)) >> 8);
        return color;
    };
    const NSize size = GetEffectiveSize();
    const int32_t right = size.width - 1;
    const int32_t bottom = size.height - 1;
    if (clicked) {
        // Held or switched: a soft accent face in a full accent frame, under the text as it always is.
        const NColor accent = style->GetColor(NStdColor::Highlight, this, drawState);
        drawer.FillRectangle(0, 0, right, bottom, withAlpha(accent, kClickedHighlight), NColorOp::Alphablend);
        drawer.Rectangle(0, 0, right, bottom, withAlpha(accent, 256), NColorOp::Alphablend);
    } else if ((drawState & kDrawHovered) != 0) {
        const NColor color = style->GetColor(highlightColor_, this, drawState);
        drawer.FillRectangle(0, 0, right, bottom, withAlpha(color, kHoveredHighlight), NColorOp::Alphablend);
    }
}

void NButton::Paint(NDrawer& drawer) {
    // Read before the content lock, because IsSwitched takes the control lock and the content lock
    // must come last. GetContent keeps the same order.
    const bool switched = IsSwitched();
    NControlContentLock lock(*this);
    const NContentRef& shown = hasSwitchedContent_ && switched ? switchedContent_ : *GetContentPointer();
    if (shown)
        shown->Paint(drawer, GetContentRectangle());
}

// Takes Enter, down and up, before the base class sees it; both go through the same PressKey and
// ReleaseKey as in ProcessKeyboardEvent, whose pressed flag keeps a key-down that arrives by both
// ways from counting twice.
bool NButton::OnMouseDownMoveResize(const NSystemEvent& event) {
    if (event.key == kKeyEnter) {
        if (event.type == NSystemEventType::KeyDown)
            return PressKey(event);
        if (event.type == NSystemEventType::KeyUp)
            return ReleaseKey(event);
    }
    return NControlContent::OnMouseDownMoveResize(event);
}

// Turns the left mouse button and Enter into presses and releases. Mouse events end here, while
// lost focus and hiding cancel the press and still go on to the base class, which may have work of
// its own for them.
bool NButton::ProcessKeyboardEvent(const NSystemEvent& event) {
    switch (event.type) {
    case NSystemEventType::LeftButtonDown: {
        {
            NControlWriteLock lock(*this);
            pressedByMouse_ = true;
            InvalidateInWindow();
        }
        OnMousePress(event.x, event.y);
        return true;
    }
    case NSystemEventType::LeftButtonUp: {
        // The flag is read and cleared in one locked step, so one press gives at most one release.
        // A button-up without a press here is used up but does nothing. When the press is no
        // longer live, CancelPress is still needed although the mouse flag is already clear: it
        // also drops a press by Enter and stops a repeating button's timer.
        bool pressed = false;
        {
            NControlWriteLock lock(*this);
            pressed = pressedByMouse_;
            pressedByMouse_ = false;
            InvalidateInWindow();
        }
        // A button disabled, or whose window lost the activation, while it was held ends the press without
        // its click.
        if (pressed && !IsPressLive())
            CancelPress();
        else if (pressed)
            OnMouseRelease(event.x, event.y);
        return true;
    }
    case NSystemEventType::KeyDown:
        if (event.key == kKeyEnter)
            return PressKey(event);
        break;
    case NSystemEventType::KeyUp:
        if (event.key == kKeyEnter)
            return ReleaseKey(event);
        break;
    case NSystemEventType::FocusLost:
    case NSystemEventType::Hiding:
        CancelPress();
        break;
    default:
        break;
    }
    return NControlContent::ProcessKeyboardEvent(event);
}

NStdCursor NButton::GetCursorAt(int32_t, int32_t, NCursor*&) {
    return NStdCursor::Link;
}

void NButton::GetHelpText(NXMLItem& item) {
    if (!GetState().help)
        return;
    NControlContent::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kButtonName));
    item.SetAttribute("control", NTranslate(kButtonDescription));
    for (const char* line : kButtonItems)
        AddHelpLine(item, line);
    if (switchable_)
        AddHelpLine(item, kSwitchItem);
}

void NButton::LoadFromXml(const NXMLItem& element) {
    // Each attribute acts only when its reader reports a value, so a missing one leaves the
    // button's setting as it was. A "defaultbutton" that is false does nothing either; it does not
    // take the default role away.
    NControlContent::LoadFromXml(element);
    bool on = false;
    if (NReadDescriptionBool(element, "defaultbutton", on) && on)
        MakeDefaultButton();
    if (NReadDescriptionBool(element, "switchable", on))
        SetSwitchable(on);
    if (NReadDescriptionBool(element, "unswitchable", on))
        SetMaySwitchOff(on);
    // The attribute names the state wanted: a radio button is switched only when it is not, and switched
    // off only where it may be.
    if (NReadDescriptionBool(element, "switched", on) && on != IsSwitched())
        SetSwitched(on);
    int32_t value = 0;
    if (NReadDescriptionInteger(element, "switchedvalue", value))
        SetRadioValue(value);
    if (NReadDescriptionInteger(element, "unswitchedvalue", value))
        SetRadioOffValue(value);
    if (const NString* modal = NFindDescriptionText(element, "modalvalue"))
        SetModalValue(NParseModalValue(*modal));
    if (NReadDescriptionBool(element, "showbackground", on))
        SetControlType(on ? NControlType::Button : NControlType::NoBackground);
}

// The state is written only for buttons that can hold one, in a radio group or switchable. The
// result is true when this class or the base class recorded something.
bool NButton::SaveState(NXMLItem& item) {
    bool recorded = NControlContent::SaveState(item);
    NControlReadLock lock(*this);
    if (radioGroup_ != nullptr || switchable_) {
        item.SetAttributeInt("switched", IsSwitched() ? 1 : 0);
        recorded = true;
    }
    return recorded;
}

// In a radio group only the button saved with 1 writes the shared integer; those saved with 0
// leave it alone. With buttons of values 1, 2 and 3 and the second one saved as selected, the
// integer becomes 2 whatever the order of loading. A button that is neither grouped nor switchable
// ignores a saved state.
void NButton::LoadState(const NXMLItem& item) {
    NControlContent::LoadState(item);
    NControlWriteLock lock(*this);
    const NAttribute* saved = item.FindAttribute("switched");
    if (saved == nullptr)
        return;
    const bool on = saved->value.ToInteger(10) != 0;
    if (radioGroup_ != nullptr) {
        // A saved 1 means "this one was selected": select it, never toggle the group off.
        if (on && *radioGroup_ != radioValue_) {
            *radioGroup_ = radioValue_;
            InvalidateRadioGroup();
        }
    } else if (switchable_) {
        SetSwitched(on);
    }
}

// ---- NControlContent.

void NButton::DetachContent(NContentRef& content) {
    // The content is made private first, so that the alignment set here applies to this button's
    // content and not to one shared with others.
    content.MakePrivate().SetAlignment(kContentCentred);
}

NContentRef NButton::GetContent() {
    const bool switched = IsSwitched();
    NControlContentLock lock(*this);
    return hasSwitchedContent_ && switched ? switchedContent_ : *GetContentPointer();
}

// ---- Switching.

bool NButton::IsSwitched() const {
    // In a radio group the shared integer alone decides, and switched_ is not looked at. Changing
    // the integer therefore moves the selection without any call to the buttons, though they also
    // need a repaint to show it.
    NControlReadLock lock(*this);
    if (radioGroup_ != nullptr)
        return *radioGroup_ == radioValue_;
    return switched_.Get();
}

// Outside a radio group this sets the state given. Inside one the argument is not read and the
// call acts as a click: it selects this button, or, if it is selected already, writes the off
// value where switching off is allowed. With value 2 and off value 0, an integer of 1 becomes 2,
// and a second call makes it 0 or, without maySwitchOff_, leaves 2. Callers that want a certain
// state must compare with IsSwitched first.
void NButton::SetSwitched(bool on) {
    NControlWriteLock lock(*this);
    if (radioGroup_ == nullptr) {
        if (switched_.Get() != on) {
            switched_.Set(on);
            InvalidateInWindow();
        }
        return;
    }
    if (*radioGroup_ != radioValue_) {
        *radioGroup_ = radioValue_;
        InvalidateRadioGroup();
    } else if (maySwitchOff_ && radioOffValue_ != radioValue_) {
        *radioGroup_ = radioOffValue_;
        InvalidateRadioGroup();
    }
}

void NButton::SetSwitchedBinding(const NValueOrReference<bool>& switched) {
    NControlWriteLock lock(*this);
    // Whether to repaint is worked out before Apply, since the old binding and value are gone
    // afterwards. Binding to the variable already in use, or copying an equal value, does not
    // repaint.
    bool changed = false;
    switch (switched.GetKind()) {
    case NValueOrReference<bool>::Kind::kBind:
        changed = switched.GetVariable() != &switched_.Ref() &&
                  (switched.GetVariable() != nullptr || switched_.IsBound());
        break;
    case NValueOrReference<bool>::Kind::kCopy:
        changed = switched_.Get() != switched.GetValue();
        break;
    case NValueOrReference<bool>::Kind::kOwn:
        changed = switched_.IsBound();
        break;
    }
    switched_.Apply(switched);
    if (changed)
        InvalidateInWindow();
}

void NButton::SetSwitchable(bool on) {
    NControlWriteLock lock(*this);
    switchable_ = on;
}

void NButton::SetMaySwitchOff(bool on) {
    NControlWriteLock lock(*this);
    maySwitchOff_ = on;
}

// ---- Radio groups.

void NButton::SetRadioGroup(int32_t* group) {
    NControlWriteLock lock(*this);
    // The pointer is kept and read at each query of the state, including painting, so the integer
    // must outlive the button or be taken away first with null. Null returns the button to its own
    // switched state.
    radioGroup_ = group;
    InvalidateInWindow();
}

void NButton::SetRadioValue(int32_t value) {
    NControlWriteLock lock(*this);
    radioValue_ = value;
    InvalidateInWindow();
}

void NButton::SetRadioOffValue(int32_t value) {
    NControlWriteLock lock(*this);
    radioOffValue_ = value;
    InvalidateInWindow();
}

void NButton::InvalidateRadioGroup() {
    // The group's buttons do not know each other; those that share the integer are found in the window.
    const int32_t* group = radioGroup_;
    // The lambda receives itself as an argument because it cannot name itself to recurse; it
    // visits the given control and then all of its descendants.
    const auto visit = [group](auto& self, NControl& control) -> void {
        if (auto* button = dynamic_cast<NButton*>(&control);
            button != nullptr && button->radioGroup_ == group)
            button->InvalidateInWindow();
        for (NControl* child : control.GetChildren())
            self(self, *child);
    };
    visit(visit, *GetWindow());
}

// ---- Content and look.

void NButton::SetSwitchedContent(NContentRef content) {
    // The control lock is taken first and the content lock inside it, and the inner scope ends
    // before the repaint is asked for. hasSwitchedContent_ is set even for an empty content, which
    // then shows as a blank face while switched.
    NControlWriteLock lock(*this);
    {
        NControlContentLock contentLock(*this, true);
        switchedContent_ = std::move(content);
        DetachContent(switchedContent_);
        hasSwitchedContent_ = true;
    }
    InvalidateInWindow();
}

void NButton::DropSwitchedContent() {
    NControlWriteLock lock(*this);
    {
        NControlContentLock contentLock(*this, true);
        if (!hasSwitchedContent_)
            return;
        // Swapping in an empty content lets go of the old one; from here on the normal content is
        // shown in both states.
        switchedContent_ = NMakeEmptyContent();
        hasSwitchedContent_ = false;
    }
    InvalidateInWindow();
}

void NButton::SetHighlightColor(NStdColor color) {
    NControlWriteLock lock(*this);
    highlightColor_ = color;
    InvalidateInWindow();
}

// ---- NButtonWithInfo.

NButtonWithInfo::NButtonWithInfo(NControl* parent, NString id, const NString& title, const NString& info,
                                 std::optional<NStdIcon> icon)
    : NButton(parent, std::move(id), NMakeEmptyContent()) {
    auto document = std::make_unique<NSTML>();
    document->SetText(MakeInfoMarkup(title, info, icon));
    SetContent(NMakeContentFromSTML(std::move(document)));
    // This has to follow SetContent, which puts in a new content; an alignment set earlier would
    // have gone to the empty one replaced there.
    NControlContentLock lock(*this, true);
    GetContentPointer()->MakePrivate().SetAlignment(kContentLeft);
}

// ---- NRepeaterButton.

NRepeaterButton::NRepeaterButton(NControl* parent, NString id, NContentRef content)
    : NButton(parent, std::move(id), std::move(content)) {}

void NRepeaterButton::OnMousePress(int32_t x, int32_t y) {
    StartRepeating(x, y);
}

void NRepeaterButton::OnKeyPress(int32_t x, int32_t y) {
    StartRepeating(x, y);
}

void NRepeaterButton::OnMouseRelease(int32_t, int32_t) {
    // Held by Return as well, the button goes on repeating until that press ends too.
    if (!IsPressedByKey())
        StopRepeating();
}

// The counterpart of OnMouseRelease: a mouse button still held keeps the repetition going after
// Enter is let go.
void NRepeaterButton::OnKeyRelease(int32_t, int32_t) {
    if (!IsPressedByMouse())
        StopRepeating();
}

// The base class clears both pressed flags and asks for the repaint; the timer must stop as well,
// or it would fire once more for a press that has ended.
void NRepeaterButton::CancelPress() {
    NButton::CancelPress();
    StopRepeating();
}

void NRepeaterButton::GetHelpText(NXMLItem& item) {
    NButton::GetHelpText(item);
    AddHelpLine(item, kRepeatItem);
}

// Clicks once at the start of the press and only then starts the timer with the longer first
// delay, so a short press gives exactly one click.
void NRepeaterButton::StartRepeating(int32_t x, int32_t y) {
    // The second of two presses (mouse and Return) joins the first.
    if (IsPressedByMouse() && IsPressedByKey())
        return;
    // A click handler may destroy this button or end the press, for example by opening a dialog
    // that takes the focus. The watch is asked first, because no member may be read once the
    // button is gone.
    const NControlWatch self = Watch();
    Click(x, y);
    if (!self.IsAlive() || !(IsPressedByMouse() || IsPressedByKey()))
        return;
    NControlReadLock lock(*this);
    currentInterval_ = kInitialDelay;
    StartTimer(currentInterval_);
}

void NRepeaterButton::StopRepeating() {
    NControlWriteLock lock(*this);
    currentInterval_ = 0;
    StopTimer();
}

// Checks on each tick that the press still exists, since its release may never arrive here. A
// press by Enter needs only a visible, enabled button in an active window; one by mouse alone must
// also hold the capture and have a mouse button down.
bool NRepeaterButton::IsPressStillHeld() const {
    NControlReadLock lock(*this);
    if (!IsPressedByMouse() && !IsPressedByKey())
        return false;
    if (!IsShownOnScreen() || !TakesInput() || !GetWindow()->GetState().windowActive)
        return false;
    if (!IsPressedByMouse())
        return true;
    // The capture was taken away (the chain let go, or every mouse button is up although no release came
    // here: it went to another window). Any held button counts, as the system may have swapped them.
    return HoldsParentCapture() && (NGetMouseKeyState() & kModButtons) != 0;
}

// One step of the repetition: it clicks at the pointer's present position, then starts the timer
// again with a shorter interval. A press that is no longer held is cancelled without a click.
void NRepeaterButton::OnTimer() {
    if (!IsRepeating())
        return;
    if (!IsPressStillHeld()) {
        CancelPress();
        return;
    }
    const NControlWatch self = Watch();
    const NPoint point = GetCursorPosition();
    Click(point.x, point.y);
    if (!self.IsAlive() || !IsRepeating())
        return;
    NControlWriteLock lock(*this);
    // Each interval is nine tenths of the last in whole numbers, down to the minimum: 100 would be
    // followed by 90, 81 and 72 as long as these stay above kMinimumInterval.
    currentInterval_ = std::max(kMinimumInterval, currentInterval_ * 9 / 10);
    StartTimer(currentInterval_);
}

// ---- Building dialogs.

NButton& NAddButton(NControl& container, NString id, NContentRef content, const NString& helpText) {
    auto& button = container.AddChild<NButton>(std::move(id), std::move(content));
    // The constructor has set the other kind and sized the button for it, so the kind is changed
    // first and the default size applied again after it.
    button.SetControlTypeByFlag(false);
    // The size a flat button starts with until it is placed.
    button.ApplyDefaultSize();
    button.SetFont(NStdFont::Bold);
    {
        NControlReadLock lock(container);
        // The button joins the layout added last; in a container without layouts it is a child
        // only, and the caller has to place it.
        if (const NList<NLayout*>& layouts = container.GetLayouts(); !layouts.IsEmpty())
            layouts[layouts.GetCount() - 1]->AddControl(button);
    }
    button.SetHelpText(helpText);
    return button;
}

void NMakeIconButtonSquare(NButton& button) {
    NStyle* style = button.GetStyle();
    if (style == nullptr)
        return;
    // The icon alone, then with the content's border down, as a framed button holds it.
    const int32_t borderY = style->GetMetric(NStdMetric::YBorderInContent);
    // The borders are taken off a copy of the content reference, which is then set again, so that
    // the measurement below gives the bare icon.
    NContentRef content = button.GetContent();
    content.MakePrivate().SetBorders(0, 0);
    button.SetContent(content);
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    button.GetMinimalContentSize(iconWidth, iconHeight);
    const int32_t ownX = style->AddBorders(button, false, 0);
    const int32_t ownY = style->AddBorders(button, true, 0);
    // A style that does not tell kinds apart gives the button's own frame.
    int32_t framedY = ownY / 2;
    if (auto* base = dynamic_cast<NBaseStyle*>(style)) {
        int32_t framedX = 0;
        base->GetBorderSize(NControlType::Button, 0, framedX, framedY);
    }
    // The largest of three needs: the icon's height in a framed button, and its width and height
    // in this button's own frame. An icon of 16 x 16 with borderY 3, framedY 2 and own frames of 2
    // gives max(26, 18, 18) = 26. The borders below then come to (26 - 2 - 16) / 2 = 4 on each
    // side; an odd remainder loses one pixel.
    const int32_t side =
        std::max({iconHeight + 2 * (borderY + framedY), iconWidth + ownX, iconHeight + ownY});
    // The content's borders fill the square inside the button's own frame.
    content = button.GetContent();
    content.MakePrivate().SetBorders(static_cast<int16_t>((side - ownX - iconWidth) / 2),
                                     static_cast<int16_t>((side - ownY - iconHeight) / 2));
    button.SetContent(content);
    // The default and minimal sizes are switched off before SetSize, as either could hold the
    // button larger than the square.
    button.EditState().takesDefaultSize = false;
    button.SetMinimalClientSize(0, 0);
    button.SetSize(side, side);
}

NOkCancelButtonBar NMakeOkCancelButtonBar(NControl& control, bool withCancel) {
    NOkCancelButtonBar bar;
    bar.layout = &control.MakeLayout<NLayoutBottom>();
    bar.ok = &control.AddChild<NButton>("okbutton", NStdButton::Ok);
    // Keeps the minimal width and sets only the minimal height, to 20.
    bar.ok->SetMinimalClientSize(bar.ok->GetMinimalClientSize().width, 20);
    bar.ok->MakeDefaultButton();
    bar.layout->AddControl(*bar.ok);
    if (withCancel) {
        bar.cancel = &control.AddChild<NButton>("cancelbutton", NStdButton::Cancel);
        bar.layout->AddControl(*bar.cancel);
    }
    return bar;
}

NCloseButtonBar NMakeCloseButtonBar(NControl& control) {
    NCloseButtonBar bar;
    bar.layout = &control.MakeLayout<NLayoutBottom>();
    bar.close = &control.AddChild<NButton>("closebutton", NStdButton::Close);
    bar.close->MakeDefaultButton();
    bar.layout->AddControl(*bar.close);
    return bar;
}

void NControl::AddOkCancelButtons(bool noDefault) {
    NControlWriteLock lock(*this);
    auto layout = std::make_unique<NLayoutBottom>();
    // The reference is taken before release() hands the layout to the control's list, so that the
    // buttons can still be added to it. Index 0 puts the bar ahead of the layouts already there.
    NLayoutBottom& bar = *layout;
    layouts_.InsertAt(0, layout.release());
    auto& ok = AddChild<NButton>("buttonok", NMakeStdIconContent(NStdIcon::Ok));
    ok.SetModalValue(kModalAccepted);
    bar.AddControl(ok);
    auto& cancel = AddChild<NButton>("buttoncancel", NMakeStdIconContent(NStdIcon::Cancel));
    cancel.SetModalValue(kModalCancelled);
    bar.AddControl(cancel);
    if (!noDefault) {
        ok.MakeDefaultButton();
        cancel.MakeDefaultButton();
    }
}
