#pragma once

#include "foundation/text/NString.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <cstdint>

class NObject;
class NPlugin;
class NSpecialParameterEditor;

/// The common part of the automation adapters that expose an object edited as a whole (an envelope, an
/// ADSR, a signal generator) as a fixed flat list of values 0 ... 1.
///
/// A host change is written straight into the object under the effect's lock (the plug-in lock once the
/// parameter builder has run), then the effect is told (`OnParameterChanged`(−1)) and, while the object's
/// editor exists, the adapter is queued for a refresh of that editor. A silent change (a glide or a
/// randomisation) only writes. Values outside 0 ... 1 are clamped, NaN is ignored. Reads take the same
/// lock, since the editor changes the object on another thread.
class ParameterSpecialMainBase : public NAudioPlugin::AutomationAdapter {
public:
    /// The special declaration's `name`, the effect, and the effect's field that holds the object's editor
    /// while it exists (null when there is none).
    ParameterSpecialMainBase(const NString& name, NPlugin& plugin, NObject** editorReference) noexcept;

    /// `NComposeParameterName`(group text, name).
    NString GetParameterGroup(int32_t index) const override;

    const NString& GetName() const noexcept { return name_; }
    NPlugin& GetPlugin() const noexcept { return plugin_; }
    /// The editor while it exists (the reference and the field both set), else null.
    NObject* GetEditor() const noexcept;
    /// The editor as the special parameters drive it; null without one or when it offers nothing.
    NSpecialParameterEditor* GetEditorLink() const noexcept;

    /// Clamps `value` into 0 ... 1; false for NaN, which sets nothing.
    static bool NormaliseInput(double& value) noexcept;
    /// The leading number of a value text.
    static double LeadingNumber(const NString& text);

protected:
    /// After a change through the host: `OnParameterChanged`(−1) on the effect, and a queued refresh of
    /// the editor while it exists. The caller holds the lock.
    void NotifyChanged();

private:
    NString name_;
    NPlugin& plugin_;
    NObject** editorReference_;
};
