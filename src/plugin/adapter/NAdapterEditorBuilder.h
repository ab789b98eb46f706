#pragma once

#include <cstdint>
#include <memory>

class NAudioEffectPluginToAudioPluginAdapter;
class NObject;

/// A window that the editor layer makes for an effect adapter and the adapter holds: the MIDI settings
/// window. The adapter owns it and deletes it through this interface, on the GUI thread, never from inside
/// one of the window's own handlers (a newer window replaces it, the editor's contents go, the adapter
/// goes).
class NAdapterToolWindow {
public:
    virtual ~NAdapterToolWindow() = default;

    /// Whether the user still has it on screen: false once it was closed (by the user or `Close`).
    virtual bool IsOpen() const noexcept = 0;
    /// Ends the window as its close box does: its modal loops (the parameter selector) end cancelled and
    /// it hides; what the user changed in it acted at once and stays. It stays alive for its holder to
    /// delete.
    virtual void Close() noexcept = 0;

protected:
    NAdapterToolWindow() = default;
    NAdapterToolWindow(const NAdapterToolWindow&) = delete;
    NAdapterToolWindow& operator=(const NAdapterToolWindow&) = delete;
};

/// What the effect adapter needs of the editor layer to show windows of its own. The editor layer
/// implements it and the plug-in's entry installs it once for the process (`NSetAdapterEditorBuilder`);
/// without one the adapter shows no window. GUI thread only.
class NAdapterEditorBuilder {
public:
    /// Makes the MIDI settings window of `adapter` and shows it modelessly above `editorControl` (a control
    /// of the adapter's editor, which the window stays above and closes with; null or not a control: the
    /// adapter's editor itself). With `controller` 0 ... 31 that controller entry is selected, and with
    /// `learn` it learns. Null when the window could not be made (nothing is shown then).
    virtual std::unique_ptr<NAdapterToolWindow>
    ShowControllerEditor(NAudioEffectPluginToAudioPluginAdapter& adapter, NObject* editorControl,
                         int32_t controller, bool learn) = 0;

protected:
    NAdapterEditorBuilder() = default;
    NAdapterEditorBuilder(const NAdapterEditorBuilder&) = default;
    NAdapterEditorBuilder& operator=(const NAdapterEditorBuilder&) = default;
    ~NAdapterEditorBuilder() = default;
};

/// Installs the process's builder (null removes it); not owned. Called before plug-ins are made.
void NSetAdapterEditorBuilder(NAdapterEditorBuilder* builder) noexcept;
/// The installed builder; null when there is none.
NAdapterEditorBuilder* NGetAdapterEditorBuilder() noexcept;
