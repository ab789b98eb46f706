#pragma once

#include "editor/framework/NParameterControl.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "gui/widgets/NStatic.h"
#include "plugin/params/NParameterPanel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class NAudioEffectPluginHost;
class NCaptionButton;
class NContainer;
class NLayoutSwitch;
class NPluginHost;
class NScroller;
struct NParameterDeclaration;
struct NPluginInfo;

/// A panel that shows an effect's parameter declarations as ordinary controls, knowing nothing of the effect
/// but its declarations and its information flags: one control per shown declaration (trackers, knobs or
/// value buttons by the editor mode; switchers, selectors, check boxes, switch buttons, edits), groups with
/// captions, borders, enable switches, icons and preset buttons, plain buttons, and containers for the
/// effect's own editor. Declarations marked advanced go to a second, scrollable panel in its own window
/// ("Advanced settings"), which a button of this panel opens. A group with presets of its own shows the
/// compact preset bar with "Random" in its caption; a preset loaded there is written into the effect under
/// its lock and reported to the host as an edit is.
///
/// The user turns, drags, types and clicks as each control allows. Every edit is written into the
/// declaration under the effect's lock (the plug-in lock the audio thread processes under), reported to
/// the effect (command 4), posted as `changeEvent` and handed to `OnParameterValueChanged`. Changes made
/// elsewhere come back through `RefreshParameterControl` (host automation) and the effect's requests 2 and
/// 3, which only set marks on the host; `ApplyRequests` applies them on the GUI thread.
///
/// GUI thread only; every operation that touches controls holds the window lock.
class NPluginParameters : public NPanel, public NParameterPanel {
public:
    using ChangeEvent = NEvent<NOnPluginParameterChangeParams, NHandlerNoAdditionals>;

    /// A panel without a host; `scrollable` puts the controls into a scroller unless the effect's
    /// information says it has no scrolling.
    NPluginParameters(NControl* parent, NString id, bool frame, bool scrollable);
    /// Detaches the host (closing the effect's editor) and deletes the advanced panel.
    ~NPluginParameters() override;

    /// Shows the declarations of `host`'s effect (null: none) for the editor mode in the effect's
    /// processing context; `advanced` makes this the advanced panel. Attaching the host already shown
    /// rebuilds nothing. The main panel installs the request handlers and opens the effect's own editor
    /// in the user and right containers. The window paints nothing while the panel builds, and paints
    /// again however the build ends. A build that throws leaves the panel empty and without a host (the
    /// effect's editor closed, no handler left) and passes the exception on; an effect that answers that
    /// it could not build its editor fails the build so, with an `NException`.
    void SetPlugin(NAudioEffectPluginHost* host, bool advanced);
    /// Removes every control made for the host, closes the effect's editor and the advanced panel, and
    /// removes the request handlers. Whether the keyboard focus was on a removed control.
    bool DetachPlugin();
    NAudioEffectPluginHost* GetHost() const noexcept { return host_; }

    /// Options read by the next build: every group collapsable; only the "standard" container.
    void SetCollapsableGroups(bool on) noexcept { collapsableGroups_ = on; }
    void SetSingleContainer(bool on) noexcept { singleContainer_ = on; }

    // NParameterPanel.
    /// Shows the declaration's current value in its control; the caption of its caption switch.
    void RefreshParameterControl(int32_t declarationIndex) override;
    void RepaintPanel() override;
    void ApplyRequests(NParameterPanelRequests& requests) override;

    /// Called after a value changed through this panel or through the effect (request 3 with an index);
    /// an advanced panel passes it on to its main panel, the base of a main panel does nothing.
    virtual void OnParameterValueChanged(int32_t declarationIndex);

    /// The control made for a declaration (value control, group or button); null when none was.
    NControl* GetControl(int32_t declarationIndex) const;
    /// The caption switch made for a switch in a group's caption; null when none was.
    NCaptionButton* GetCaptionSwitch(int32_t declarationIndex) const;
    /// The panel of the advanced declarations, while it exists.
    NPluginParameters* GetAdvancedPanel() const noexcept { return advanced_.get(); }
    /// Where the controls go, and where the effect builds its own editor (null when it has none).
    NControl* GetParameterContainer() const noexcept { return parameterContainer_; }
    NControl* GetUserContainer() const noexcept { return userContainer_; }
    NControl* GetRightContainer() const noexcept { return rightContainer_; }
    bool IsAdvancedPanel() const noexcept { return isAdvanced_; }

    /// Posted after every user edit: {panel, control, declaration index}.
    ChangeEvent parameterChangeEvent;

private:
    struct Entry;
    class Builder;
    class GroupPresetDisplay;
    friend class Builder;

    NPluginInfo* Info() const noexcept;
    NParameterDeclaration* Declaration(int32_t index) const noexcept;
    /// The area that holds the parameters: the scroller's container or the fill container.
    NControl& ParameterArea() const noexcept;
    bool UsesScroller() const noexcept;
    void BuildControls(int32_t editorMode);
    void ClearEntries() noexcept;
    void RefreshAll();
    void ApplyEnabledStates();
    void ApplyGroupSwitch(const Entry& group);
    void OnPluginNotify(int32_t index);
    void OnParametersLoaded();
    /// After a preset of the group that starts at `groupIndex` was loaded into the effect: every
    /// declaration of the group shown again and reported to the host.
    void OnGroupPresetLoaded(int32_t groupIndex);
    /// Writes the control's value into the declaration through the effect's lock, then tells the effect.
    void CommitEdit(Entry& entry);
    void AfterEdit(const Entry& entry, NObject* sender);
    Entry* FindBySender(const NObject* sender);
    /// The twin panel that shows the same declarations: the advanced panel of a main one, the owner of
    /// an advanced one.
    NPluginParameters* Twin() const noexcept;

    void OnValueChanged(NOnNotifyParams& params);
    void OnEnableSwitchClicked(NOnItemParams<NCaptionButton*>& params);
    void OnCaptionSwitchClicked(NOnItemParams<NCaptionButton*>& params);
    void OnButtonClicked(NOnClickParams& params);
    void OnAdvancedButton(NOnClickParams& params);

    static void OnHostRequest2(NPluginHost& host);
    static void OnHostRequest3(NPluginHost& host, intptr_t index);

    NAudioEffectPluginHost* host_ = nullptr;
    NScroller* scroller_ = nullptr;
    NContainer* fillContainer_ = nullptr;
    NLayoutSwitch* layoutSwitch_ = nullptr;
    NControl* parameterContainer_ = nullptr;
    NControl* userContainer_ = nullptr;
    NControl* rightContainer_ = nullptr;
    std::unique_ptr<NPluginParameters> advanced_;
    /// The main panel of an advanced panel.
    NPluginParameters* owner_ = nullptr;
    bool scrollable_ = false;
    bool isAdvanced_ = false;
    bool collapsableGroups_ = false;
    bool singleContainer_ = false;
    bool editorOpen_ = false;
    /// By declaration index.
    std::map<int32_t, std::unique_ptr<Entry>> entries_;
    /// Every control and caption button made for a declaration, to its index.
    std::unordered_map<const NObject*, int32_t> senders_;
};
