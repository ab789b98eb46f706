/*
 * Fills a plug-in editor's window with its controls, keeps the bypass button in step with the
 * plug-in, and passes clicks back to it. The constructor builds the caption first and then the
 * body, keeping watches and plain pointers to controls that the editor owns. Clicks go from a
 * button to the adapter, while `Update` carries the adapter's bypass flag the other way. `Release`
 * detaches the parameter panel and clears those references, so an `Update` or a click handler that
 * runs later finds null and returns. The builder at the end makes a frame only for an editor that
 * is also a control.
 */
#include "editor/framework/NEditorFrame.h"

#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "editor/framework/NMainParameterPanel.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/widgets/NStatic.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"

namespace {

constexpr const char* kPanicHelp =
    "<name>! button</name> resets the plugin state. You can use it to force to plugin to rereport latency to "
    "the host and to avoid any audio problems."
    "<p>Some effects change their look-ahead latency with their settings. After such a change the host may "
    "keep playing the track with the latency it was told before; the button reports the new latency, and the "
    "track plays in time again.</p>"
    "<p>When a malfunctioning plug-in placed before this one feeds it extremely high values, the filters may "
    "keep ringing or stay silent after the fault is gone. The button resets the filters, so that playback "
    "can "
    "start again.</p>";

/// The preset manager's help text: the documentation of the presets.
NString PresetsHelp() {
    // Without a module there is no documentation to load, so the preset button gets an empty help
    // text.
    const NModule* module = NGetModule();
    return module != nullptr ? module->LoadDocumentation(NString("FPresets")) : NString();
}

} // namespace

NEditorFrame::NEditorFrame(NAudioEffectPluginToAudioPluginAdapter& adapter, NControl& editor)
    : adapter_(adapter), editor_(editor.Watch()) {
    BuildHeader(editor);
    BuildBody(editor);
}

NEditorFrame::~NEditorFrame() {
    Release();
}

void NEditorFrame::BuildHeader(NControl& editor) {
    editor.SetCaption(adapter_.GetProductName(), NCaptionType::Normal);

    NCaptionButton& presets = NAddPresetButtons(adapter_.GetPresetManager(), editor, true, false);
    presets.SetText(PresetsHelp());

    // The button starts from the adapter's current flag, so it is already right before the first
    // `Update`.
    auto bypass = std::make_unique<NCaptionButton>(NString("Bypass"), NMakeTextContent(NTranslate("Bypass")),
                                                   true, adapter_.IsBypassed());
    bypass->SetText(
        NTranslate("<name>Bypass button</name> passes the audio through unprocessed, delayed by the "
                   "plugin's latency so that it stays in time."));
    bypass->clickEvent.AddHandler(this, &NEditorFrame::OnBypassClicked);
    // The plain pointer is taken before the move below, which leaves `bypass` empty; from then on
    // the editor owns the button.
    bypass_ = bypass.get();
    editor.AddCaptionButton(std::move(bypass));

    auto panic = std::make_unique<NCaptionButton>(NString("Panic"), NMakeTextContent(NString("!")), false);
    panic->SetText(NTranslate(kPanicHelp));
    panic->clickEvent.AddHandler(this, &NEditorFrame::OnPanicClicked);
    panic_ = panic.get();
    editor.AddCaptionButton(std::move(panic));
}

void NEditorFrame::BuildBody(NControl& editor) {
    auto& userControls = editor.AddChild<NPanel>(NString("UserControls"), false);
    editor.MakeLayout<NLayoutTop>().AddControl(userControls);
    userControls_ = userControls.Watch();

    auto& container = editor.AddChild<NContainer>(NString("PluginParametersContainer"));
    editor.SetLinkedControl(&container);
    parametersContainer_ = container.Watch();

    // The panel lists the effect's parameters and lets the effect build its own editor in it.
    NMainParameterPanel& panel = NBuildMainParameterPanel(adapter_, container);
    mainPanel_ = panel.Watch();
}

NMainParameterPanel* NEditorFrame::GetMainPanel() const noexcept {
    // The cast needs no check at run time because `BuildBody` is the only place that gives this
    // watch a control, and it is always the main panel. A watch without a live control gives null,
    // which the cast keeps.
    return static_cast<NMainParameterPanel*>(mainPanel_.Get());
}

void NEditorFrame::Update() {
    NControl* editor = editor_.Get();
    if (editor == nullptr || bypass_ == nullptr)
        return;
    const bool bypassed = adapter_.IsBypassed();
    // Nothing is repainted while button and plug-in agree, which keeps a repeated call cheap.
    if (bypass_->IsSwitched() == bypassed)
        return;
    bypass_->SetSwitched(bypassed);
    editor->Repaint();
}

// The order matters: the panel is detached and compared with the adapter's pointer while
// `mainPanel_` can still find it, and the watches are cleared after that. A second call, such as
// the destructor's after an explicit release, finds no panel and only sets null references to null
// again.
void NEditorFrame::Release() noexcept {
    NCatchAll("NEditorFrame::Release", [&] {
        if (NMainParameterPanel* panel = GetMainPanel())
            panel->DetachPlugin();
    });
    // The adapter's pointer is cleared only when it names this frame's panel, so a panel entered
    // there by another frame stays. If both sides are null, the assignment changes nothing.
    if (adapter_.MainParameterPanel() == static_cast<NParameterPanel*>(GetMainPanel()))
        adapter_.MainParameterPanel() = nullptr;
    editor_ = NControlWatch();
    userControls_ = NControlWatch();
    parametersContainer_ = NControlWatch();
    mainPanel_ = NControlWatch();
    bypass_ = nullptr;
    panic_ = nullptr;
}

void NEditorFrame::OnBypassClicked(NOnItemParams<NCaptionButton*>&) {
    NCatchAll("NEditorFrame::OnBypassClicked", [&] {
        if (bypass_ == nullptr)
            return;
        // The plug-in's flag decides, not the button's: two clicks waiting together switch twice.
        const bool bypassed = !adapter_.IsBypassed();
        adapter_.SetBypass(bypassed);
        bypass_->SetSwitched(bypassed);
        // Without a host adapter the plug-in is still bypassed and the button still switched; only
        // the automation message is left out.
        if (NAudioPluginAdapter* host = adapter_.GetHostAdapter())
            host->SendBypassAutomation(bypassed);
        if (NControl* editor = editor_.Get())
            editor->Repaint();
    });
}

void NEditorFrame::OnPanicClicked(NOnItemParams<NCaptionButton*>&) {
    // `panic_` is null after `Release`, so a click delivered late does not reach the adapter.
    if (panic_ != nullptr)
        adapter_.Panic();
}

namespace {

class EditorFrameBuilder final : public NAdapterFrameBuilder {
public:
    std::unique_ptr<NAdapterEditorFrame> BuildFrame(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                                    NAudioPluginEditor& editor) override {
        // A cast across two base classes: the adapter passes its editor as `NAudioPluginEditor`,
        // and the frame needs the `NControl` side of the same object. A failed cast gives null,
        // and the exception then stops the build before a frame exists.
        auto* root = dynamic_cast<NControl*>(&editor);
        if (root == nullptr)
            throw NException(NString("The editor has no controls."));
        return std::make_unique<NEditorFrame>(adapter, *root);
    }
};

} // namespace

NAdapterFrameBuilder& NGetEditorFrameBuilder() noexcept {
    // Made at the first call and kept until the process ends, so the returned reference stays
    // valid for whoever installs it.
    static EditorFrameBuilder builder;
    return builder;
}
