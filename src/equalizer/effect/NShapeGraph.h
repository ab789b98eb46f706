#pragma once

#include "equalizer/NEnvelopeModel.h"
#include "foundation/text/NString.h"
#include "plugin/special/NSpecialParameterLinks.h"

/// The equalizer's drawn response as a graph model: the curve model over the effect's envelope, seen by
/// the envelope parameters as an envelope graph, with the text shown while the pointer hovers over it.
class NShapeGraph : public NEnvelopeModel, public NEnvelopeGraphLink {
public:
    /// The hover text of the point (x, y) of the curve (x log10 Hz, y −1 ... +1).
    using HoverTextFunction = NString (*)(const void* context, double x, double y);

    NShapeGraph() = default;

    NEnvelope& GetLinkedEnvelope() override { return *GetEnvelope(); }
    NSynchronizer* GetLinkedLock() override { return NEnvelopeModel::GetLock(); }
    /// Tells the curve's owner at once, on the calling thread, without allocating (the audio thread may
    /// be the caller); the editors learn of the change when their parameters refresh them.
    void CallChangeHandlers() override;
    /// The owner's reaction to a change made through the parameters; `context` is borrowed.
    using ChangeObserver = void (*)(void* context);
    void SetChangeObserver(ChangeObserver observer, void* context) noexcept;
    NEvent<NOnNotifyParams>& GetParameterChangeEvent() override { return OnParameterChange; }

    /// The function and its context (borrowed); a null function shows nothing.
    void SetHoverText(HoverTextFunction function, const void* context) noexcept;
    NString GetHoverText(double x, double y) const;

private:
    ChangeObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
    HoverTextFunction hoverText_ = nullptr;
    const void* hoverContext_ = nullptr;
};
