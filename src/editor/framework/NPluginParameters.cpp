/*
 * Keeps a panel of parameter controls in step with an effect's declarations in both directions.
 * Attaching a host empties the panel, has the builder fill `entries_` and `senders_`, and for a
 * main panel opens the effect's own editor. A user edit finds its entry by sender, is written to
 * the declaration under the effect's lock, and is then announced to the effect, the event queue
 * and the twin panel. Changes from the effect's side only leave marks on the host, which
 * `ApplyRequests` later turns into refreshes. The window lock guards the controls and the effect's
 * lock guards the values; where both are held, the window lock is taken first.
 */
#include "editor/framework/NPluginParameters.h"

#include "editor/framework/NPluginParametersEntry.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/presets/NPresetView.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NScroller.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/host/NAudioEffectPluginHost.h"

#include <exception>
#include <utility>

namespace {

/// The panel's window paints nothing while the panel rebuilds; the shown flag comes back however the
/// build ends. A repaint asked for meanwhile is dropped, so the panel repaints after `End`.
class PaintSuspension {
public:
    explicit PaintSuspension(NControl& control) : window_(control.GetWindow()) {
        if (window_ != nullptr) {
            wasShown_ = window_->GetState().shown;
            window_->EditState().shown = false;
        }
    }
    ~PaintSuspension() { End(); }
    /// Gives the window its shown flag back; later calls do nothing.
    void End() noexcept {
        // A control without a window leaves `window_` null, so there is nothing to restore.
        // Clearing the pointer afterwards makes the destructor's call a no-op when `End` was
        // already called by hand.
        if (window_ != nullptr)
            window_->EditState().shown = wasShown_;
        window_ = nullptr;
    }
    PaintSuspension(const PaintSuspension&) = delete;
    PaintSuspension& operator=(const PaintSuspension&) = delete;

private:
    NControl* window_;
    bool wasShown_ = false;
};

/// The effect's lock (the plug-in lock the audio thread processes under); null without an effect.
NSynchronizer* EffectLock(NAudioEffectPluginHost* host) {
    NAudioEffectPlugin* effect = host != nullptr ? host->GetEffectObject() : nullptr;
    return effect != nullptr ? &effect->GetLock() : nullptr;
}

void RequestEvents() {
    if (NWindows* manager = NGetWindowManager())
        manager->RequestExecuteEvents();
}

} // namespace

NPluginParameters::GroupPresetDisplay::~GroupPresetDisplay() {
    // The manager is shared, and another display may have been set on it since; only this object's
    // own registration is withdrawn.
    if (manager_.GetDisplay() == this)
        manager_.SetDisplay(nullptr);
    // Runs inside a destructor, so an exception must not get out.
    NCatchAll("NPluginParameters::GroupPresetDisplay", [this] {
        if (NPresetView* view = NPresetView::Find(manager_))
            view->SetPresetWindow(nullptr);
    });
}

NPluginParameters::NPluginParameters(NControl* parent, NString id, bool frame, bool scrollable)
    : NPanel(parent, std::move(id), frame), scrollable_(scrollable) {
    // `scroller_` stays null for a panel that is not scrollable. The fill container exists in both
    // cases, because an effect may refuse scrolling.
    if (scrollable)
        scroller_ = &AddChild<NScroller>("container", NScroller::kVerticalBar, NControlType::NoBackground);
    fillContainer_ = &AddChild<NContainer>("fillcontainer");
    layoutSwitch_ = &MakeLayout<NLayoutSwitch>();
    if (scroller_ != nullptr)
        layoutSwitch_->AddControl(*scroller_);
    layoutSwitch_->AddControl(*fillContainer_);
    layoutSwitch_->Select(fillContainer_, false);
}

NPluginParameters::~NPluginParameters() {
    // Detaching here, in the destructor body, closes the effect's editor while the members and
    // child controls it uses still exist.
    NCatchAll("NPluginParameters::~NPluginParameters", [this] { DetachPlugin(); });
}

NPluginInfo* NPluginParameters::Info() const noexcept {
    return host_ != nullptr ? host_->GetPluginInfo() : nullptr;
}

// Gives the live declaration, not one of the builder's copies, so its values may be touched only
// under the effect's lock. Negative and too large indices give null, as does a panel without a
// host.
NParameterDeclaration* NPluginParameters::Declaration(int32_t index) const noexcept {
    NPluginInfo* info = Info();
    if (info == nullptr || index < 0 || index >= static_cast<int32_t>(info->GetDeclarations().size()))
        return nullptr;
    return &info->GetDeclarations()[static_cast<size_t>(index)];
}

// Depends on the current host: without information a scrollable panel uses its scroller, and
// attaching an effect can change the answer.
bool NPluginParameters::UsesScroller() const noexcept {
    const NPluginInfo* info = Info();
    return scroller_ != nullptr && (info == nullptr || !info->HasFlag(NPluginInfo::kNoScrolling));
}

NControl& NPluginParameters::ParameterArea() const noexcept {
    if (UsesScroller())
        return scroller_->GetContainer();
    return *fillContainer_;
}

void NPluginParameters::SetPlugin(NAudioEffectPluginHost* host, bool advanced) {
    NControlWriteLock lock(*this);
    // Null is let through on purpose: setting no host still runs the detach and lays the empty
    // panel out again.
    if (host == host_ && host != nullptr)
        return;
    // The old controls go first, while `host_` still names the host whose editor and handlers have
    // to be released.
    const bool focusLost = DetachPlugin();
    PaintSuspension suspension(*this);
    host_ = host;
    isAdvanced_ = advanced;
    std::exception_ptr failure;
    if (host_ != nullptr && Info() != nullptr) {
        try {
            BuildControls(Info()->context != nullptr ? Info()->context->GetEditorMode() : 0);
            if (!advanced) {
                // Earlier marks are dropped before the handlers that set new ones are installed.
                host_->GetPanelRequests().Clear();
                host_->SetRequestHandler(static_cast<int32_t>(NPluginRequest::ParametersLoaded),
                                         &OnHostRequest2);
                host_->SetPresetLoadedHandler(&OnHostRequest3);
                // Marked first: an editor that fails half-built is still closed and the handlers removed.
                editorOpen_ = true;
                // The build has just filled in both containers, so the editor can be opened only
                // after it. The right one is null for an effect without side containers.
                NPluginEditorParents parents{userContainer_, rightContainer_};
                // The effect reported its own failure; the panel's build fails as with a thrown one.
                if (host_->OpenEditor(&parents) == kPluginEditorNotBuilt)
                    throw NException(NString("The effect's editor could not be built."));
            }
        } catch (...) {
            // A build that fails leaves the panel empty and without a host, so that the next attach of
            // the same host builds again.
            failure = std::current_exception();
            // A second exception during the clean-up is swallowed here, so the caller gets the one
            // that made the build fail.
            NCatchAll("NPluginParameters::SetPlugin", [this] { DetachPlugin(); });
        }
    }
    if (NControl* window = GetWindow())
        window->FindInitialFocus();
    if (focusLost)
        ParameterArea().FocusPrevious();
    // Asked only now, because `host_` has changed: the new effect's flag decides, or, after a
    // failed build, the absence of a host.
    if (UsesScroller()) {
        layoutSwitch_->Select(scroller_, false);
        scroller_->Actualise();
    } else {
        layoutSwitch_->Select(fillContainer_, false);
    }
    ComputeMinimalSizes();
    // Ended by hand before the layout is invalidated, since a repaint requested while the window
    // counts as hidden would be lost.
    suspension.End();
    InvalidateLayout();
    // Passed on last, so that focus, layout and the shown flag are in order even after a failed
    // build.
    if (failure)
        std::rethrow_exception(failure);
}

bool NPluginParameters::DetachPlugin() {
    NControlWriteLock lock(*this);
    // The advanced panel goes first: its `owner_` points at this panel, and its own detach needs
    // the host and this panel intact.
    advanced_.reset();
    if (host_ == nullptr) {
        ClearEntries();
        return false;
    }
    // The groups' preset managers stop repainting this panel before its controls go.
    for (auto& [index, entry] : entries_)
        entry->presetDisplay.reset();
    if (editorOpen_) {
        NPluginEditorParents parents{userContainer_, rightContainer_};
        // Cleared before the calls below, so that a detach repeated after an exception does not
        // close the editor twice. The handlers are removed before the editor closes, and the
        // editor closes before the containers it was built in are emptied.
        editorOpen_ = false;
        host_->SetRequestHandler(static_cast<int32_t>(NPluginRequest::ParametersLoaded), nullptr);
        host_->SetPresetLoadedHandler(nullptr);
        host_->GetPanelRequests().Clear();
        host_->CloseEditor(&parents);
    }
    bool focusLost = false;
    // Both areas are emptied whichever is in use. The fill container and the scroller themselves
    // stay for the next host.
    for (NControl* area :
         {static_cast<NControl*>(fillContainer_),
          scroller_ != nullptr ? static_cast<NControl*>(&scroller_->GetContainer()) : nullptr}) {
        if (area == nullptr)
            continue;
        // Has to be read before the children are deleted. Once true it stays true, so a focus
        // found in the first area is not forgotten at the second.
        focusLost = area->IsOnFocusChain() && area->GetFocusChild() != nullptr ? true : focusLost;
        area->DeleteChildren();
        area->DeleteLayouts();
    }
    // The caption buttons show the switch states that the entries hold: the entries go after them.
    ClearEntries();
    // These pointed into the areas just emptied, or at an area itself, and would otherwise outlive
    // the controls.
    parameterContainer_ = nullptr;
    userContainer_ = nullptr;
    rightContainer_ = nullptr;
    host_ = nullptr;
    return focusLost;
}

// Both maps go together: `senders_` is keyed by address, and a later control could get the address
// of a deleted one and be taken for the old declaration.
void NPluginParameters::ClearEntries() noexcept {
    entries_.clear();
    senders_.clear();
}

NControl* NPluginParameters::GetControl(int32_t declarationIndex) const {
    const auto found = entries_.find(declarationIndex);
    if (found == entries_.end())
        return nullptr;
    // A group's entry answers with its panel, other entries with their value control or button. A
    // switch in a caption is found through `GetCaptionSwitch` instead.
    return found->second->group != nullptr ? found->second->group : found->second->made.control;
}

NCaptionButton* NPluginParameters::GetCaptionSwitch(int32_t declarationIndex) const {
    const auto found = entries_.find(declarationIndex);
    return found == entries_.end() ? nullptr : found->second->captionSwitch;
}

NPluginParameters* NPluginParameters::Twin() const noexcept {
    return isAdvanced_ ? owner_ : advanced_.get();
}

// Copies the value out under the effect's lock, then shows it by the kind of entry: caption
// switch, group or value control. A group without an enable switch has nothing to show.
void NPluginParameters::RefreshParameterControl(int32_t declarationIndex) {
    NControlWriteLock lock(*this);
    const auto found = entries_.find(declarationIndex);
    NParameterDeclaration* declaration = Declaration(declarationIndex);
    if (declaration != nullptr && found != entries_.end()) {
        Entry& entry = *found->second;
        NParameterValue value;
        bool groupOn = false;
        {
            // Held only for the reads, so the audio thread does not wait while controls are
            // changed and repainted.
            NSynchronizerLocker effectLock(EffectLock(host_));
            value = NReadDeclarationValue(*declaration);
            groupOn = declaration->group.enable != nullptr && *declaration->group.enable;
        }
        if (entry.captionSwitch != nullptr) {
            *entry.switchState = value.toggle;
            InvalidateAll();
        } else if (entry.group != nullptr) {
            if (entry.enableButton != nullptr) {
                *entry.switchState = groupOn;
                ApplyGroupSwitch(entry);
            }
        } else {
            NShowParameterValue(*declaration, entry.made, value);
        }
    }
    // Passed on even when this panel has no entry for the index, since a declaration may be shown
    // in the advanced panel alone.
    if (!isAdvanced_ && advanced_ != nullptr)
        advanced_->RefreshParameterControl(declarationIndex);
}

void NPluginParameters::RepaintPanel() {
    RefreshAll();
}

void NPluginParameters::RefreshAll() {
    // From a main panel this reaches the advanced one only for the indices the main panel shows,
    // which is why callers refresh the advanced panel separately.
    for (const auto& [index, entry] : entries_)
        RefreshParameterControl(index);
    if (parameterContainer_ != nullptr)
        parameterContainer_->InvalidateAll();
}

void NPluginParameters::ApplyRequests(NParameterPanelRequests& requests) {
    // Takes the marks before the host is checked, so marks that arrive at a panel without a host
    // are discarded.
    const NParameterPanelRequests::Pending pending = requests.Take();
    if (host_ == nullptr)
        return;
    // Loading comes before the value changes because it also renews the enabled states. With "all"
    // and a mark for index 5, every control is refreshed once and then only 5 is reported.
    if (pending.loaded)
        OnParametersLoaded();
    if (pending.all)
        OnPluginNotify(-1);
    const NPluginInfo* info = Info();
    if (info == nullptr)
        return;
    const auto count = static_cast<int32_t>(info->GetDeclarations().size());
    for (int32_t index = 0; index < count; ++index) {
        if (!pending.IsSingleChange(index))
            continue;
        // After "all changed" the control shows the value already; the host still hears of it.
        if (pending.all)
            OnParameterValueChanged(index);
        else
            OnPluginNotify(index);
    }
}

void NPluginParameters::OnHostRequest2(NPluginHost& host) {
    host.GetPanelRequests().MarkLoaded();
}

void NPluginParameters::OnHostRequest3(NPluginHost& host, intptr_t index) {
    // An index that does not fit becomes -1, which `OnPluginNotify` treats as "all changed": 3
    // stays 3, while -7 or a value above `INT32_MAX` gives -1.
    host.GetPanelRequests().MarkChanged(index < 0 || index > INT32_MAX ? -1 : static_cast<int32_t>(index));
}

void NPluginParameters::OnPluginNotify(int32_t index) {
    if (index < 0) {
        // Every control shows its value again; telling the host is left to whoever changed them all.
        RefreshAll();
        if (advanced_ != nullptr)
            advanced_->RefreshAll();
        return;
    }
    RefreshParameterControl(index);
    OnParameterValueChanged(index);
}

void NPluginParameters::OnParametersLoaded() {
    NControlWriteLock lock(*this);
    if (UsesScroller())
        scroller_->Actualise();
    // Before the refresh, because refreshing a group greys its members by the `declaredEnabled`
    // values renewed here.
    ApplyEnabledStates();
    RefreshAll();
    if (advanced_ != nullptr) {
        advanced_->ApplyEnabledStates();
        advanced_->RefreshAll();
    }
}

void NPluginParameters::ApplyEnabledStates() {
    // Three passes are needed: greying a group reads the `declaredEnabled` of the group and of its
    // members, and members may come before or after it in index order. All flags are therefore
    // renewed first, then the switch states, then the groups are applied.
    for (auto& [index, entry] : entries_) {
        const NParameterDeclaration* declaration = Declaration(index);
        if (declaration == nullptr)
            continue;
        entry->declaredEnabled = declaration->HasFlag(NParameterFlag::kEnabled);
        if (entry->captionSwitch != nullptr)
            entry->captionSwitch->GetFlags().SetFlag(NCaptionButton::kEnabled, entry->declaredEnabled);
        else if (NControl* control = GetControl(index))
            control->SetEnabled(entry->declaredEnabled);
    }
    for (auto& [index, entry] : entries_) {
        const NParameterDeclaration* declaration = Declaration(index);
        if (entry->enableButton == nullptr || declaration == nullptr)
            continue;
        NSynchronizerLocker effectLock(EffectLock(host_));
        *entry->switchState = declaration->group.enable != nullptr && *declaration->group.enable;
    }
    for (auto& [index, entry] : entries_)
        if (entry->enableButton != nullptr)
            ApplyGroupSwitch(*entry);
}

void NPluginParameters::ApplyGroupSwitch(const Entry& group) {
    // A member is usable only when the switch is on and both the group and the member are declared
    // enabled. With the switch on, a member declared disabled stays grey; with it off, all members
    // are grey. The group's own enabled state is not touched here.
    const bool on = *group.switchState && group.declaredEnabled;
    for (const Entry* member : group.members) {
        if (member->captionSwitch != nullptr)
            member->captionSwitch->GetFlags().SetFlag(NCaptionButton::kEnabled,
                                                      on && member->declaredEnabled);
        else if (NControl* control = member->group != nullptr ? member->group : member->made.control)
            control->SetEnabled(on && member->declaredEnabled);
    }
    if (group.group != nullptr)
        group.group->InvalidateAll();
}

// Goes from control to index to entry; a sender that was not registered gives null, and the
// handlers then do nothing.
NPluginParameters::Entry* NPluginParameters::FindBySender(const NObject* sender) {
    const auto found = senders_.find(sender);
    if (found == senders_.end())
        return nullptr;
    const auto entry = entries_.find(found->second);
    return entry == entries_.end() ? nullptr : entry->second.get();
}

void NPluginParameters::CommitEdit(Entry& entry) {
    NParameterDeclaration* declaration = Declaration(entry.index);
    if (declaration == nullptr)
        return;
    {
        // Covers the write and the changed mark together, and is released before the effect is
        // told below, so that call does not run under this lock.
        NSynchronizerLocker effectLock(EffectLock(host_));
        // Groups and caption switches take their value from `switchState`, the flag their caption
        // button was built on; other entries read it from the control.
        if (entry.group != nullptr) {
            if (declaration->group.enable != nullptr)
                *declaration->group.enable = *entry.switchState;
        } else if (entry.captionSwitch != nullptr) {
            declaration->toggle.value = *entry.switchState;
        } else {
            NWriteDeclarationValue(*declaration, NReadParameterControl(*declaration, entry.made));
        }
        if (declaration->HasFlag(NParameterFlag::kNeedsUpdate))
            Info()->MarkParametersChanged();
    }
    host_->SendParameterChanged(entry.index);
}

void NPluginParameters::AfterEdit(const Entry& entry, NObject* sender) {
    NOnPluginParameterChangeParams params;
    params.sender = this;
    params.control = sender;
    params.index = entry.index;
    parameterChangeEvent.Post(&gEventProcessor, params);
    // The event was only queued by the line above; this asks the window manager to run the queue.
    RequestEvents();
    // The twin may show the same declaration and would keep the old value; it ignores an index it
    // has no control for.
    if (NPluginParameters* twin = Twin())
        twin->RefreshParameterControl(entry.index);
    OnParameterValueChanged(entry.index);
}

void NPluginParameters::OnValueChanged(NOnNotifyParams& params) {
    Entry* entry = FindBySender(params.sender);
    if (entry == nullptr || host_ == nullptr)
        return;
    CommitEdit(*entry);
    AfterEdit(*entry, params.sender);
}

void NPluginParameters::OnEnableSwitchClicked(NOnItemParams<NCaptionButton*>& params) {
    Entry* entry = FindBySender(params.item);
    if (entry == nullptr || host_ == nullptr)
        return;
    {
        // Held for the greying only. The members follow the button's new state before the effect
        // hears of the edit.
        NControlWriteLock lock(*this);
        ApplyGroupSwitch(*entry);
    }
    CommitEdit(*entry);
    AfterEdit(*entry, params.item);
}

void NPluginParameters::OnCaptionSwitchClicked(NOnItemParams<NCaptionButton*>& params) {
    Entry* entry = FindBySender(params.item);
    if (entry == nullptr || host_ == nullptr)
        return;
    CommitEdit(*entry);
    AfterEdit(*entry, params.item);
}

// A button has no value, so nothing is committed or posted: the declaration's own callback gets
// the live declaration and its index.
void NPluginParameters::OnButtonClicked(NOnClickParams& params) {
    NControlReadLock lock(*this);
    Entry* entry = FindBySender(params.sender);
    NParameterDeclaration* declaration = entry != nullptr ? Declaration(entry->index) : nullptr;
    if (declaration != nullptr && declaration->button.click != nullptr)
        declaration->button.click(*declaration, entry->index);
}

void NPluginParameters::OnAdvancedButton(NOnClickParams&) {
    if (advanced_ != nullptr)
        advanced_->ShowWindow();
}

void NPluginParameters::OnGroupPresetLoaded(int32_t groupIndex) {
    NPluginInfo* info = Info();
    if (info == nullptr || groupIndex < 0)
        return;
    const auto count = static_cast<int32_t>(info->GetDeclarations().size());
    // Walks in declaration order, not panel order, up to the next group start. With groups
    // starting at 4 and 9, a preset loaded for group 4 refreshes and reports 4 to 8.
    for (int32_t index = groupIndex; index < count; ++index) {
        if (index > groupIndex && Declaration(index)->type == NDeclarationType::GroupStart)
            break;
        RefreshParameterControl(index);
        // Refreshing passes from the main panel down to the advanced one but not up, so the owner
        // is refreshed explicitly.
        if (isAdvanced_ && owner_ != nullptr)
            owner_->RefreshParameterControl(index);
        OnParameterValueChanged(index);
    }
}

void NPluginParameters::OnParameterValueChanged(int32_t declarationIndex) {
    // The main panel tells the host; the advanced panel's edits go the same way.
    if (isAdvanced_ && owner_ != nullptr)
        owner_->OnParameterValueChanged(declarationIndex);
}
