// Caption panels: the buttons a textured style lays over a captioned control's caption band, and the
// control's handlers that those buttons call.
#include "gui/styles/NCaptionPanel.h"

#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <memory>

namespace {

using Instance = NTexturedStyle::ControlCaptionInstance;
using Special = Instance::Special;

/// One window button: its id, icon and handlers.
struct SpecialButtonRow {
    const char16_t* id;
    NStdIcon icon;
    void (NControl::*onClick)(NOnClickParams&);
    void (NControl::*onRightClick)(NOnClickParams&);
};

// Rows are read by the numeric value of Special, so their order must follow that enum: index 1 has
// to be Maximize, because GetSpecialButton finds the same slot by casting the enumerator. Only
// Help has a separate right-click handler.
constexpr SpecialButtonRow kSpecialButtons[Instance::kSpecialCount] = {
    {u"Close", NStdIcon::Close, &NControl::OnCloseButton, &NControl::OnCloseButton},
    {u"Maximize", NStdIcon::Maximize, &NControl::OnMaximizeButton, &NControl::OnMaximizeButton},
    {u"Minimize", NStdIcon::Minimize, &NControl::OnMinimizeButton, &NControl::OnMinimizeButton},
    {u"Collapse", NStdIcon::Collapse, &NControl::OnCollapseButton, &NControl::OnCollapseButton},
    {u"Help", NStdIcon::Help, &NControl::OnHelpButton, &NControl::OnHelpButtonRightClick},
};

constexpr uint8_t kAllModifierKeys = kModCtrl | kModAlt | kModShift;

// Masking first drops other bits of the key state, and comparing with the whole mask demands all
// three keys together; Ctrl and Alt without Shift give false.
bool AllModifierKeysHeld() {
    return (NGetMouseKeyState() & kAllModifierKeys) == kAllModifierKeys;
}

/// Whether the window buttons' conditions hold for `control`.
bool ShowsSpecialButton(Special button, NControl& control) {
    const NControlState& state = control.GetState();
    const uint8_t flags = control.GetCaptionFlags();
    // Close, Maximize and Minimize need a real window, while Collapse and Help can also appear on
    // a captioned control that is not one. Maximize further needs both directions resizable and
    // goes away while the control is collapsed.
    switch (button) {
    case Special::Close:
        return (flags & kCaptionClose) != 0 && control.IsWindow();
    case Special::Maximize:
        return (flags & kCaptionMaximize) != 0 && control.IsWindow() && !state.collapsed &&
               state.resizableX && state.resizableY;
    case Special::Minimize:
        return (flags & kCaptionMinimize) != 0 && control.IsWindow() && control.CanMinimize();
    case Special::Collapse:
        return state.collapsable;
    case Special::Help:
        return (flags & kCaptionHelp) != 0 && !state.useParentHelp;
    }
    // Each enumerator returns above, so this is reached only for a value outside the enum.
    return false;
}

// The cast is unchecked, so the watch must be one that ShowButton filled. An empty or dead watch
// gives null, which callers use to tell whether a button exists.
NButton* AsButton(const NControlWatch& watch) noexcept {
    return static_cast<NButton*>(watch.Get());
}

/// The record a custom caption button's control shows, or null.
NCaptionButton* RecordOf(NControl& button) noexcept {
    // The unchecked cast relies on ShowCustomButtons, which stores an NCaptionButton under this
    // tag. Window buttons never get the tag and so yield null.
    return static_cast<NCaptionButton*>(
        button.GetWindowData().FindObject(NTexturedStyle::kCaptionButtonRecordTag));
}

/// A copy of `content` with the drop-down mark of a button that opens a menu: the "down" icon at the right
/// of its text. A content that shows an image of its own keeps it and gets no mark.
NContentRef WithMenuMark(const NContentRef& content) {
    // A null content fails this test too and goes on to receive the mark, so a menu button without
    // content still shows the arrow.
    if (content && content->HasImage())
        return content;
    NContentRef marked = content;
    // MakePrivate comes before the setters so that the changes stay in the local reference and do
    // not reach the content the record holds.
    NContentData& data = marked.MakePrivate();
    data.SetStdIcon(NStdIcon::Down);
    data.SetLayout(NContentLayout::ImageRight);
    return marked;
}

} // namespace

// ---- The caption instance.

NTexturedStyle::ControlCaptionInstance::ControlCaptionInstance(NControl& control) {
    MakePanel(control);
}

NTexturedStyle::ControlCaptionInstance::~ControlCaptionInstance() = default;

NTexturedStyle::ControlCaptionInstance*
NTexturedStyle::ControlCaptionInstance::Find(const NControl& control) noexcept {
    return static_cast<ControlCaptionInstance*>(
        const_cast<NControl&>(control).GetWindowData().FindObject(kCaptionInstanceTag));
}

NTexturedStyle::ControlCaptionInstance* NTexturedStyle::ControlCaptionInstance::Update(NTexturedStyle& style,
                                                                                       NControl& control) {
    ControlCaptionInstance* instance = Find(control);
    if (instance == nullptr) {
        // The caption element is required only for making an instance. One that already exists
        // goes on to UpdateButtons even without an element, which is how its panel gets hidden
        // after the caption type changes.
        if (style.GetCaptionElement(control.GetControlType(), control.GetCaptionType()) == nullptr)
            return nullptr;
        auto made = std::make_unique<ControlCaptionInstance>(control);
        // The raw pointer is taken before the move below empties `made`; from then on the
        // control's tagged data owns the instance.
        instance = made.get();
        if (!control.GetWindowData().InsertOwned(kCaptionInstanceTag, std::move(made)))
            return nullptr;
    }
    instance->UpdateButtons(style, control);
    return instance;
}

int32_t NTexturedStyle::ControlCaptionInstance::GetButtonsWidth() const {
    NPanel* panel = GetPanel();
    if (panel == nullptr || !panel->GetState().visible)
        return 0;
    // One sizes record is handed to the panel's layouts in turn and read after the last. Shown
    // buttons and separator gaps have layouts of their own, so both count towards the width.
    NLayoutSizes sizes;
    for (NLayout* layout : panel->GetLayouts())
        layout->ComputeCurrentSize(*panel, sizes);
    return sizes.needWidth;
}

NPanel* NTexturedStyle::ControlCaptionInstance::GetPanel() const noexcept {
    return static_cast<NPanel*>(panel_.Get());
}

NButton* NTexturedStyle::ControlCaptionInstance::GetSpecialButton(Special button) const noexcept {
    return AsButton(specials_[static_cast<int32_t>(button)]);
}

void NTexturedStyle::ControlCaptionInstance::MakePanel(NControl& control) {
    auto& panel = control.AddChild<NPanel>(u"CaptionPanel", false);
    NControlState& state = panel.EditState();
    state.enableSaveState = false;
    state.overlay = true;
    state.keptOnClear = true;
    state.documented = false;
    state.captionPanel = true;
    panel.doubleClickEvent.AddHandler(this, &ControlCaptionInstance::OnCaptionDoubleClick);
    // After a panel was deleted this replaces the dead watch, so GetPanel finds the new one.
    panel_ = panel.Watch();
}

void NTexturedStyle::ControlCaptionInstance::OnCaptionDoubleClick(NOnClickParams& params) {
    auto* panel = dynamic_cast<NControl*>(params.sender);
    NControl* control = panel != nullptr ? panel->GetParent() : nullptr;
    if (control == nullptr)
        return;
    // Collapsing takes precedence: a collapsable window that also has the maximize flag collapses
    // on a double click and is not maximised.
    if (control->GetState().collapsable)
        control->OnCollapseButton();
    else if (control->IsWindow() && (control->GetCaptionFlags() & kCaptionMaximize) != 0)
        control->OnMaximizeButton();
}

void NTexturedStyle::ControlCaptionInstance::UpdateButtons(NTexturedStyle& style, NControl& control) {
    const NControlWriteLock lock(control);
    // This has to come before GetPanel is dereferenced below, since the panel may have been
    // deleted with the control's children since the last update.
    if (!panel_.IsAlive())
        MakePanel(control);
    NPanel& panel = *GetPanel();
    const CaptionElement* caption =
        style.GetCaptionElement(control.GetControlType(), control.GetCaptionType());
    // Layouts and shownCount_ keep their last values here; GetButtonsWidth still gives 0 because
    // it checks the panel's visibility first.
    if (caption == nullptr) {
        panel.SetVisible(false);
        return;
    }
    // The panel fills the band inside the element's content borders. With a control 300 wide,
    // borders of 4 left, 6 right, 3 top and 2 bottom and an image 24 high, it sits at 4, 3 and
    // measures 290 by 19.
    panel.StorePosition(caption->contentLeftBorder, caption->contentTopBorder);
    // Measuring may update a control that was never placed and so has no width yet.
    panel.StoreSize(std::max(0, control.GetEffectiveSize().width - caption->contentRightBorder -
                                    caption->contentLeftBorder),
                    caption->captionImageHeight - caption->contentBottomBorder - caption->contentTopBorder);
    // ShowButton adds a layout and counts one for each button it shows, so both must start empty
    // or repeated updates would pile them up. The buttons themselves are kept and reused. Window
    // buttons go first because layouts fill from the right edge in the order they are made.
    panel.DeleteLayouts();
    shownCount_ = 0;
    ShowSpecialButtons(control);
    ShowCustomButtons(control);
    panel.SetVisible(true);
}

void NTexturedStyle::ControlCaptionInstance::ShowSpecialButtons(NControl& control) {
    for (int32_t i = 0; i < kSpecialCount; ++i) {
        const SpecialButtonRow& row = kSpecialButtons[i];
        NControlWatch& slot = specials_[i];
        // True when the button existed before this call, so the help flag below is changed only on
        // a button that the call has just created.
        const bool made = slot.IsAlive();
        ShowButton(slot, ShowsSpecialButton(static_cast<Special>(i), control), control, row.id,
                   NMakeStdIconContent(row.icon), row.onClick, row.onRightClick, false, NSize{});
        // The window explains its buttons; they give no help of their own.
        if (!made && slot.IsAlive())
            slot.Get()->EditState().help = false;
    }
    // Null until the conditions for Maximize have held once. The switched state is set again with
    // each update, so it follows a window maximised or restored by other means.
    if (NButton* maximize = GetSpecialButton(Special::Maximize)) {
        maximize->SetSwitchable(true);
        maximize->SetSwitched(control.IsMaximized());
    }
}

void NTexturedStyle::ControlCaptionInstance::ShowCustomButtons(NControl& control) {
    const NList<NCaptionButton*>& records = control.GetCaptionButtons();
    // Counting down puts the last record furthest right: with three records, Button2 lies next to
    // the window buttons and Button0 at the left end. The number in the id is the record's index.
    for (int32_t i = records.GetCount() - 1; i >= 0; --i) {
        NCaptionButton& record = *records[i];
        // The button's watch lives in a tag on the record, not in this instance, so it stays with
        // its record when indices shift. A record whose tag cannot be stored is left out.
        SpecialCaptionButtonTag* tag = SpecialCaptionButtonTag::Find(record);
        if (tag == nullptr) {
            auto made = std::make_unique<SpecialCaptionButtonTag>();
            tag = made.get();
            if (!record.GetTaggedData().InsertOwned(kSpecialCaptionButtonTag, std::move(made)))
                continue;
        }
        const NFlagManager<16>& flags = record.GetFlags();
        // shownCount_ includes the window buttons, so a gap is dropped only when nothing stands to
        // the right of this button yet.
        const bool separator = shownCount_ != 0 && flags.GetFlag(NCaptionButton::kSeparatorBefore);
        NContentRef content = record.GetContent();
        if (flags.GetFlag(NCaptionButton::kOpensMenu))
            content = WithMenuMark(content);
        // Visible is passed as true even for a hidden record: it gets a button, a layout and a
        // place in the count, and its own flag is applied further down. That also guarantees a
        // live button for the dereference that follows.
        ShowButton(tag->button, true, control, NString::Format("Button%d", i), std::move(content),
                   &NControl::OnCaptionButtonClick, &NControl::OnCaptionButtonClick, separator,
                   record.GetMinimalSize());
        NButton& button = *tag->GetButton();
        if (RecordOf(button) == nullptr)
            button.GetWindowData().InsertBorrowed(kCaptionButtonRecordTag, &record);
        // From here on the record's current values are copied to the button with each update, so a
        // changed record shows up at the next one. SetVisible must follow ShowButton, which turns
        // the button visible.
        button.SetHelpText(record.GetText());
        button.SetVisible(flags.GetFlag(NCaptionButton::kVisible));
        button.SetEnabled(flags.GetFlag(NCaptionButton::kEnabled));
        const bool switchable = flags.GetFlag(NCaptionButton::kSwitchable);
        button.SetSwitchable(switchable);
        if (!switchable)
            continue;
        button.SetMaySwitchOff(flags.GetFlag(NCaptionButton::kMaySwitchOff));
        // Dropping the content matters for a reused button, which would otherwise keep what an
        // earlier update gave it.
        if (flags.GetFlag(NCaptionButton::kHasSwitchedContent))
            button.SetSwitchedContent(record.GetSwitchedContent());
        else
            button.DropSwitchedContent();
        // The binding refers to the record's own flag instead of copying it, so the button's
        // switched state follows the record between updates.
        button.SetSwitchedBinding(NValueOrReference<bool>::Bind(*record.GetSwitchedFlag()));
    }
}

void NTexturedStyle::ControlCaptionInstance::ShowButton(NControlWatch& slot, bool visible, NControl& control,
                                                        const NString& id, NContentRef content,
                                                        ClickHandler onClick, ClickHandler onRightClick,
                                                        bool separator, NSize minimalSize) {
    NPanel& panel = *GetPanel();
    NButton* button = AsButton(slot);
    // A hidden button gets no layout and is not counted, so it leaves no hole in the row. With an
    // empty slot nothing is made until the button is first wanted.
    if (!visible) {
        if (button != nullptr)
            button->SetVisible(false);
        return;
    }
    // The gap is a layout of its own and must be made before the button's, so that it falls
    // between this button and those already placed.
    if (separator)
        panel.MakeLayout<NLayoutOccupyBorder>(0, 0, kSeparatorGap, 0);
    if (button != nullptr) {
        // A reused button has only its content and visibility refreshed. Id, minimal size and
        // handlers are set once at creation; adding the handlers here again would make one click
        // call them several times.
        button->SetContent(std::move(content));
        button->SetVisible(true);
    } else {
        button = &panel.AddChild<NButton>(id, std::move(content));
        button->SetControlType(NControlType::CaptionButton);
        // The size of its kind, not the push button's the constructor gave it.
        button->ApplyDefaultSize();
        button->SetMinimalClientSize(minimalSize.width, minimalSize.height);
        button->ComputeOwnMinimalSize();
        button->SetLayoutRatio(0, button->GetLayoutRatioY());
        NControlState& state = button->EditState();
        state.tabStop = false;
        state.helpGroup = false;
        // The handlers are bound to the captioned control, not to this instance, so a click runs
        // the control's own methods directly.
        button->clickEvent.AddHandler(&control, onClick);
        button->rightClickEvent.AddHandler(&control, onRightClick);
        // The watch lets the next update find this button, and it reads as null once the button is
        // deleted, which makes that update create another.
        slot = button->Watch();
    }
    panel.MakeLayout<NLayoutRight>().AddControl(*button);
    ++shownCount_;
}

// ---- The tag of a custom caption button.

NTexturedStyle::SpecialCaptionButtonTag::~SpecialCaptionButtonTag() {
    // The watch gives null when the button already went with its panel, and deleting null does
    // nothing, so the button is not freed twice.
    delete button.Get();
}

NTexturedStyle::SpecialCaptionButtonTag*
NTexturedStyle::SpecialCaptionButtonTag::Find(const NCaptionButton& record) noexcept {
    return static_cast<SpecialCaptionButtonTag*>(record.GetTaggedData().FindObject(kSpecialCaptionButtonTag));
}

NButton* NTexturedStyle::SpecialCaptionButtonTag::GetButton() const noexcept {
    return AsButton(button);
}

// ---- The style's side.

void NTexturedStyle::UpdateControl(NControl& control) {
    // The base style's update runs first; the caption is then laid out from the control's state as
    // that leaves it.
    NBaseStyle::UpdateControl(control);
    ControlCaptionInstance::Update(*this, control);
}

// Removing the records' tags deletes the custom buttons, and deleting the panel takes the rest.
// The instance goes last because the panel is reached through it. Afterwards Find returns null, so
// a second call does only the base style's part.
void NTexturedStyle::ReleaseControl(NControl& control) {
    if (ControlCaptionInstance* instance = ControlCaptionInstance::Find(control)) {
        const NList<NCaptionButton*>& records = control.GetCaptionButtons();
        for (int32_t i = records.GetCount() - 1; i >= 0; --i)
            records[i]->GetTaggedData().Remove(kSpecialCaptionButtonTag);
        delete instance->GetPanel();
        control.GetWindowData().Remove(kCaptionInstanceTag);
    }
    NBaseStyle::ReleaseControl(control);
}

NControl* NTexturedStyle::GetCaptionButtonControl(const NCaptionButton& button) {
    const SpecialCaptionButtonTag* tag = SpecialCaptionButtonTag::Find(button);
    return tag != nullptr ? tag->GetButton() : nullptr;
}

// ---- The captioned control's handlers.

void NControl::OnCloseButton(NOnClickParams&) {
    // The forwarders with an unused parameter exist to match the handler type in kSpecialButtons;
    // the work is in the overload without parameters.
    OnCloseButton();
}

void NControl::OnMaximizeButton(NOnClickParams&) {
    OnMaximizeButton();
}

void NControl::OnMinimizeButton(NOnClickParams&) {
    OnMinimizeButton();
}

void NControl::OnCollapseButton(NOnClickParams&) {
    OnCollapseButton();
}

void NControl::OnHelpButton(NOnClickParams&) {
    // A plain click shows help. With Ctrl, Alt and Shift held it generates documentation for this
    // control instead, and does nothing when there is no window manager or generator.
    if (!AllModifierKeysHeld()) {
        ShowHelp(1, this);
        return;
    }
    NWindows* windows = NGetWindowManager();
    if (NDocumentationGenerator* generator =
            windows != nullptr ? windows->GetDocumentationGenerator() : nullptr)
        generator->GenerateDocumentation(*this);
}

void NControl::OnHelpButtonRightClick(NOnClickParams&) {
    // Without the three keys a right click on Help does nothing, unlike the other window buttons,
    // where it acts as a click.
    if (AllModifierKeysHeld())
        SaveWindowScreenshot();
}

void NControl::OnCaptionButtonClick(NOnClickParams& params) {
    auto* button = dynamic_cast<NButton*>(params.sender);
    NCaptionButton* record = button != nullptr ? RecordOf(*button) : nullptr;
    if (record == nullptr)
        return;
    // The record takes over the button's state before the event is raised, so handlers that read
    // the record see the new value.
    record->SetSwitched(button->IsSwitched());
    record->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, this, record});
}
