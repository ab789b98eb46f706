#pragma once

#include <memory>

class NAudioEffectPluginToAudioPluginAdapter;
class NAudioPluginEditor;

/// The generic frame that the editor layer builds into an effect adapter's editor: the product's name as
/// caption, the preset buttons, Bypass, the panic button "!", the "UserControls" panel for derived classes
/// and the main parameter panel in "PluginParametersContainer". The adapter holds it from `BuildEditor` to
/// `ReleaseEditor`; the controls themselves belong to the editor and die with it. GUI thread only.
class NAdapterEditorFrame {
public:
    /// Forgets every control of the frame (as `Release` does).
    virtual ~NAdapterEditorFrame() = default;

    /// Brings what the frame shows of the plug-in up to date (Bypass, which the host may switch); the
    /// editor's tick calls it while the host shows the editor.
    virtual void Update() = 0;
    /// Detaches the main parameter panel from the effect host and forgets every control, before the
    /// editor's contents go; the frame does nothing afterwards.
    virtual void Release() noexcept = 0;

protected:
    NAdapterEditorFrame() = default;
    NAdapterEditorFrame(const NAdapterEditorFrame&) = delete;
    NAdapterEditorFrame& operator=(const NAdapterEditorFrame&) = delete;
};

/// What the effect adapter needs of the editor layer to fill its editor. The editor layer implements it
/// and the plug-in's entry installs it once for the process (`NSetAdapterFrameBuilder`); without one the
/// adapter builds no frame and its editor stays empty. GUI thread only.
class NAdapterFrameBuilder {
public:
    /// Builds the frame into `editor` (the adapter's editor root, empty) and answers it. Throws
    /// `NException` when it cannot; what was built stays in the editor.
    virtual std::unique_ptr<NAdapterEditorFrame> BuildFrame(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                                            NAudioPluginEditor& editor) = 0;

protected:
    NAdapterFrameBuilder() = default;
    NAdapterFrameBuilder(const NAdapterFrameBuilder&) = default;
    NAdapterFrameBuilder& operator=(const NAdapterFrameBuilder&) = default;
    ~NAdapterFrameBuilder() = default;
};

/// Installs the process's frame builder (null removes it); not owned. Called before plug-ins are made.
void NSetAdapterFrameBuilder(NAdapterFrameBuilder* builder) noexcept;
/// The installed frame builder; null when there is none.
NAdapterFrameBuilder* NGetAdapterFrameBuilder() noexcept;
