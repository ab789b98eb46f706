#pragma once

#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"

class NCaptionButton;
class NMainParameterPanel;

/// The effect adapter's editor frame. In the editor root's caption: the product's name, the preset buttons
/// of the adapter's manager ("presetbutton" with "presetprevious" and "presetnext"), "Bypass" and "!".
/// Below it, top to bottom: "UserControls", an empty panel in which derived classes put their own controls,
/// and "PluginParametersContainer", the root's linked control, holding the main parameter panel
/// "MainPluginParameters" (which lets the effect build its own editor inside it).
///
/// - "Bypass" is switched while the plug-in is bypassed. A click switches the plug-in's bypass (through the
///   plug-in, which the audio thread reads atomically) and tells the host (`SendBypassAutomation`); a
///   change that the host makes shows at the editor's next tick.
/// - "!" runs the adapter's panic action (`Panic`).
///
/// The frame refers to its controls, which the editor owns, only until `Release`; every automation adapter
/// attaches itself to the new editor when it is built. GUI thread only.
class NEditorFrame final : public NAdapterEditorFrame, public NEventTarget {
public:
    /// Builds the frame into `editor`, the adapter's empty editor root.
    NEditorFrame(NAudioEffectPluginToAudioPluginAdapter& adapter, NControl& editor);
    ~NEditorFrame() override;

    void Update() override;
    void Release() noexcept override;

    /// Null once released (or once the control went).
    NControl* GetUserControls() const noexcept { return userControls_.Get(); }
    NControl* GetParametersContainer() const noexcept { return parametersContainer_.Get(); }
    NMainParameterPanel* GetMainPanel() const noexcept;
    NCaptionButton* GetBypassButton() const noexcept { return bypass_; }
    NCaptionButton* GetPanicButton() const noexcept { return panic_; }

private:
    void BuildHeader(NControl& editor);
    void BuildBody(NControl& editor);
    void OnBypassClicked(NOnItemParams<NCaptionButton*>& params);
    void OnPanicClicked(NOnItemParams<NCaptionButton*>& params);

    NAudioEffectPluginToAudioPluginAdapter& adapter_;
    NControlWatch editor_;
    NControlWatch userControls_;
    NControlWatch parametersContainer_;
    NControlWatch mainPanel_;
    /// Caption buttons of the editor, which owns them: valid while `editor_` is.
    NCaptionButton* bypass_ = nullptr;
    NCaptionButton* panic_ = nullptr;
};

/// The editor layer's `NAdapterFrameBuilder`, which builds an `NEditorFrame`. One for the process; the
/// plug-in's entry installs it with `NSetAdapterFrameBuilder`.
NAdapterFrameBuilder& NGetEditorFrameBuilder() noexcept;
