#pragma once

class NAdapterEditorBuilder;

/// The editor layer's `NAdapterEditorBuilder`: makes the MIDI settings window (`NControllerEditor`) and
/// shows it as a tool window of the adapter's editor. One for the process; the plug-in's entry installs it
/// with `NSetAdapterEditorBuilder`.
NAdapterEditorBuilder& NGetControllerEditorBuilder() noexcept;
