#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"

#include <cstdint>

class NEnvelope;
class NEventProcessor;
class NObject;
class NSynchronizer;

/// What the envelope parameters need of an envelope graph, or of the curve model behind it: the envelope,
/// the lock its owner lends, the two change notices and a repaint. The graph that shows a drawn curve
/// implements it; the envelope parameters find it behind the object or editor a special declaration
/// names.
class NEnvelopeGraphLink {
public:
    /// The envelope the graph edits.
    virtual NEnvelope& GetLinkedEnvelope() = 0;
    /// The lock under which its points are read and written; null locks nothing.
    virtual NSynchronizer* GetLinkedLock() = 0;
    /// Runs the handlers of the graph's change notice at once on the calling thread, so that whoever
    /// depends on the curve (an effect's filter) reacts to an automated point as to a drawn one.
    virtual void CallChangeHandlers() = 0;
    /// The notice of an edit, to which the envelope parameters listen to send the new values to the host.
    virtual NEvent<NOnNotifyParams>& GetParameterChangeEvent() = 0;

protected:
    NEnvelopeGraphLink() = default;
    NEnvelopeGraphLink(const NEnvelopeGraphLink&) = default;
    NEnvelopeGraphLink& operator=(const NEnvelopeGraphLink&) = default;
    ~NEnvelopeGraphLink() = default;
};

/// The child windows of an object's editor that show some of its parameters.
enum class NSpecialEditorView : int32_t {
    /// The advanced settings of a signal generator: shape, transformations, added harmonics.
    Advanced,
    StepSequencer,
    /// The harmonics generator.
    Harmonics,
};

/// The numbered change events of an object editor, as the special parameters react to them.
enum class NSpecialEditorEvent : int32_t {
    /// Any change of an ADSR editor.
    Changed = 0,
    /// A signal generator's main row of values.
    RowValues = 1,
    ViewerPhase = 2,
    AdvancedShape = 3,
    /// The drawn custom shape of a signal generator was edited (or its edit cancelled).
    CustomShape = 4,
    HarmonicsRegenerated = 5,
    Step = 6,
    StepType = 7,
    AddedHarmonicLevel = 8,
    AddedHarmonicPhase = 9,
    HarmonicMagnitude = 10,
    HarmonicPhase = 11,
};

/// The record of an object editor's change event: the event and, for the numbered bars and steps, k.
struct NOnSpecialEditorChangeParams {
    NEventProcessor* processor = nullptr;
    NObject* sender = nullptr;
    NSpecialEditorEvent event = NSpecialEditorEvent::Changed;
    int32_t item = 0;
};

/// What the special parameters need of the editor control of their object (a signal-generator or ADSR
/// editor, or a graph editor showing an envelope).
class NSpecialParameterEditor {
public:
    /// Re-reads the edited object and repaints. GUI thread.
    virtual void Actualise() = 0;
    /// Marks the editor, all its graphs, for repainting; any thread (the repaint itself happens on the GUI
    /// thread).
    virtual void Invalidate() = 0;
    /// Repaints the child window that shows `view`, when it is open. GUI thread.
    virtual void RepaintView(NSpecialEditorView view) = 0;
    /// Fired on the GUI thread when the user changes the object in the editor.
    virtual NEvent<NOnSpecialEditorChangeParams>& GetChangeEvent() = 0;

protected:
    NSpecialParameterEditor() = default;
    NSpecialParameterEditor(const NSpecialParameterEditor&) = default;
    NSpecialParameterEditor& operator=(const NSpecialParameterEditor&) = default;
    ~NSpecialParameterEditor() = default;
};
