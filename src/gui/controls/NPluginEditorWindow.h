#pragma once

#include "gui/controls/NControl.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

class NAudioPlugin;

/// The root of a plug-in's editor: a window without owner that a host adapter re-parents into the host's
/// window, which the plug-in fills with its panels and owns through `NAudioPluginEditor`. Deleting it while
/// one of its dialogs runs a modal loop unwinds that loop.
class NPluginEditorWindow : public NWindow, public NAudioPluginEditor {
public:
    explicit NPluginEditorWindow(NAudioPlugin& plugin);
    ~NPluginEditorWindow() override;

    using NControl::SetSize;

    NEditorSize GetSize() const override;
    void SetSize(NEditorSize size) override;
    /// Any thread: invalidates through the window system's posted path.
    void Repaint() override;
    void ClearContents() override;
    void PrepareForHost(NEditorSize minimalClientSize) override;
    void ResetSize() override;
    NEditorSize ComputeMinimalSize() override;
    void FocusInitialControl() override;

    NAudioPlugin& GetPlugin() const noexcept { return plugin_; }

private:
    NAudioPlugin& plugin_;
};
