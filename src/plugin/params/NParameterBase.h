#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <cstdint>
#include <memory>

class NObject;
class NParameterPanel;
class NPlugin;
struct NParameterDeclaration;

/// An automation adapter that covers exactly one parameter declaration (local index 0) and names it:
/// the common part of the declaration wrappers.
class ParameterMainBase : public NAudioPlugin::AutomationAdapter {
public:
    ParameterMainBase() = default;

    /// The name for index 0, the empty text for any other.
    NString GetParameterName(int32_t index) const override;
    /// The group text, the identifier qualifier and the group name, joined by " - " where not empty.
    NString GetParameterGroup(int32_t index) const override;

    /// The declaration's display name.
    const NString& GetName() const noexcept { return name_; }
    void SetName(const NString& name) { name_ = name; }
    /// The declaration's identifier qualifier.
    const NString& GetIDQualifier() const noexcept { return idQualifier_; }
    void SetIDQualifier(const NString& qualifier) { idQualifier_ = qualifier; }
    /// The name of the group the declaration stands in; empty for none.
    const NString& GetGroupName() const noexcept { return groupName_; }
    void SetGroupName(const NString& name) { groupName_ = name; }

private:
    NString name_;
    NString idQualifier_;
    NString groupName_;
};

/// The family of wrappers over an effect's own declarations: a change notifies the effect (and marks
/// its parameters changed when the declaration asks for an update) and queues a refresh of the main
/// parameter panel.
class ParameterBase : public ParameterMainBase {
public:
    ParameterBase() = default;

    /// The effect to notify, its declaration `declarationIndex`, and the effect adapter's field that holds
    /// the main parameter panel while it exists (may be null).
    void Attach(NPlugin& plugin, NParameterDeclaration& declaration, int32_t declarationIndex,
                NParameterPanel* const* panel) noexcept;

    NPlugin* GetPlugin() const noexcept { return plugin_; }
    NParameterDeclaration& GetDeclaration() const noexcept { return *declaration_; }
    int32_t GetDeclarationIndex() const noexcept { return declarationIndex_; }
    /// The main parameter panel, while there is one.
    NParameterPanel* GetPanel() const noexcept { return panel_ != nullptr ? *panel_ : nullptr; }

    /// The declaration's randomizable flag.
    bool CanRandomize() const override;
    /// The declaration randomizer on the declaration; tells nobody.
    void Randomize(double amount) override;
    /// Refreshes the control of the declaration in the main panel, when there is one.
    void UpdateControl() override;

protected:
    /// After a set: unless `silent`, the effect's `OnParameterChanged`, the parameters-changed mark when
    /// the declaration needs updates, and a queued refresh of the editor.
    void NotifyChanged(bool silent);

private:
    NPlugin* plugin_ = nullptr;
    NParameterDeclaration* declaration_ = nullptr;
    NParameterPanel* const* panel_ = nullptr;
    int32_t declarationIndex_ = 0;
};

/// The family of wrappers over declarations that other objects hold (the effect adapter's MIDI controller
/// settings): a change is announced through the wrapper's own change event and call-backs.
class ParameterBaseCustom : public ParameterMainBase {
public:
    ParameterBaseCustom() = default;
    ~ParameterBaseCustom() override;

    void Attach(NParameterDeclaration& declaration) noexcept { declaration_ = &declaration; }
    NParameterDeclaration& GetDeclaration() const noexcept { return *declaration_; }

    /// Posted to the GUI thread by `UpdateControl`; its handlers show the parameter.
    NEvent<NOnNotifyParams>& GetChangeEvent() noexcept { return changeEvent_; }
    /// Called at once with the wrapper as sender after every set, silent or not.
    NCallback<NOnNotifyParams>& GetChangeCallbacks() noexcept { return changeCallbacks_; }

    /// An object that the call-backs' owner attaches to the wrapper; deleted with it.
    void SetContext(std::unique_ptr<NObject> context) noexcept;
    NObject* GetContext() const noexcept { return context_.get(); }

    /// The declaration's randomizable flag.
    bool CanRandomize() const override;
    /// Posts the change event to the library's event processor while the window system exists.
    void UpdateControl() override;

protected:
    /// After a set: unless `silent`, a queued refresh of the editor when the change event has handlers;
    /// always the change call-backs.
    void NotifyChanged(bool silent);

private:
    NParameterDeclaration* declaration_ = nullptr;
    NEvent<NOnNotifyParams> changeEvent_;
    NCallback<NOnNotifyParams> changeCallbacks_;
    std::unique_ptr<NObject> context_;
};
