#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "foundation/NObject.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"

#include <cstdint>
#include <limits>
#include <memory>

class NEventProcessor;
class NSynchronizer;
class NXMLItem;

/// The curve that an envelope graph shows and edits, without the graph: which envelope it is, the lock
/// that guards it, the rules on how many points it may have, and the notices that it changed.
///
/// The envelope is the truth about the curve; this model only refers to it. It is either owned (made
/// here, deleted with the model) or borrowed from its owner (the equalizer's curve lives in the effect).
/// Readers on other threads (the filter rebuild, state storing) take the same lock that the owner lends
/// here; everybody who reads or writes points goes through `GetLock`.
///
/// Who is told, when, with what: after every change of the envelope, `Changed` posts two notices to the
/// event processor, `OnChange` (editor controls, windows and effect editors listen there) and
/// `OnParameterChange` (the envelope parameters, which send the new point values to the host). Both carry
/// an `NOnNotifyParams` whose sender is the model's sender (the graph that shows it, or the model itself)
/// and whose processor is the one posted to. Posting, never calling, lets a change made under the
/// envelope lock or on another thread reach its listeners later, on the GUI thread, with no lock held.
/// While `NotifyImmediately` is off (a long drag), `Changed` only marks the change pending, and
/// `FlushPendingChange` posts it once at the end.
class NEnvelopeModel : public NObject, public NEnvelopePresetBase {
public:
    /// Makes an owned, empty envelope (`CreateOwnEnvelope`). Notices go to `processor`.
    explicit NEnvelopeModel(NEventProcessor& processor = gEventProcessor);
    ~NEnvelopeModel() override;

    NEnvelopeModel(const NEnvelopeModel&) = delete;
    NEnvelopeModel& operator=(const NEnvelopeModel&) = delete;

    // The envelope.

    /// Never null.
    NEnvelope* GetEnvelope() override { return envelope_; }
    const NEnvelope& Envelope() const noexcept { return *envelope_; }
    bool OwnsEnvelope() const noexcept { return owned_ != nullptr; }
    /// Takes `envelope` and deletes it with the model; an envelope owned before is deleted. Null makes an
    /// empty one (`CreateOwnEnvelope`).
    void SetEnvelope(std::unique_ptr<NEnvelope> envelope);
    /// Refers to the owner's `envelope`, which must outlive the model (or the next `SetEnvelope`); an
    /// envelope owned before is deleted. The model's own envelope stays owned.
    void SetEnvelope(NEnvelope& envelope);
    /// Replaces the envelope by a new owned one without points: x and y ranges 0..1, every graph setting
    /// off.
    void CreateOwnEnvelope();

    /// A copy of the envelope taken under the lock, for readers that then work without it (painting
    /// evaluates the copy, so that the lock is held only for the copy).
    NEnvelope TakeSnapshot() const;
    /// The same copy into `snapshot` (`NEnvelope::CopyFrom`): a reader that keeps its snapshot allocates
    /// only when the curve grows.
    void TakeSnapshot(NEnvelope& snapshot) const;

    // The lock.

    /// The lock under which the envelope's points are read and written; null locks nothing.
    NSynchronizer* GetLock() override { return lock_; }
    /// Lends the lock that the envelope's other readers hold (the equalizer's plug-in lock, the analyser's
    /// own lock); it must outlive the model.
    void SetLock(NSynchronizer* lock) noexcept { lock_ = lock; }

    // Point counts: what editing may do.

    int32_t GetMinimumPointCount() const noexcept { return minimumPoints_; }
    int32_t GetMaximumPointCount() const noexcept { return maximumPoints_; }
    /// Limits for editing; a negative minimum counts as 0, a maximum below the minimum is raised to it.
    /// Points already there stay.
    void SetPointCountLimits(int32_t minimum, int32_t maximum) noexcept;
    /// Whether a point may be added (fewer than the maximum) or removed (more than the minimum). The
    /// caller holds the lock, so that the answer still holds for its edit.
    bool CanAddPoint() const noexcept { return envelope_->GetPointCount() < maximumPoints_; }
    bool CanRemovePoint() const noexcept { return envelope_->GetPointCount() > minimumPoints_; }

    // Change notices.

    /// Both are posted (never called) after every change; see the class comment.
    NEvent<NOnNotifyParams> OnChange;
    NEvent<NOnNotifyParams> OnParameterChange;

    /// The sender of the notices; the model itself until the graph that shows it names itself. It must
    /// outlive the model.
    NObject* GetSender() const noexcept { return sender_; }
    void SetSender(NObject* sender) noexcept { sender_ = sender != nullptr ? sender : this; }

    /// On (the initial setting): every `Changed` posts both notices. Off: changes are only marked.
    bool GetNotifyImmediately() const noexcept { return notifyImmediately_; }
    void SetNotifyImmediately(bool immediately) noexcept { notifyImmediately_ = immediately; }
    /// Whether a change was marked while notices were held back.
    bool IsChangePending() const noexcept { return changePending_; }

    /// Reports a change of the envelope, on the thread that edits it: with `NotifyImmediately` on, posts both
    /// notices (`pending` is not looked at); otherwise marks the change pending, or clears the mark when
    /// `pending` is false.
    void Changed(bool pending = true);
    /// Posts both notices and clears the mark when a change is pending; else does nothing.
    void FlushPendingChange();
    /// Posts both notices at once, whatever the setting (preset loads and outside edits).
    void NotifyChanged() override;

    // XML.

    /// Writes the envelope into `item` (`NEnvelope::Store`) under the lock. True.
    bool Store(NXMLItem& item);
    /// Reads the envelope from `item` (`NEnvelope::Store`, which corrects the points) under the lock,
    /// then posts both notices, since the curve has changed for everybody who depends on it.
    void Load(NXMLItem& item);

private:
    void Post();

    NEventProcessor& processor_;
    std::unique_ptr<NEnvelope> owned_;
    /// The owned envelope or the borrowed one.
    NEnvelope* envelope_ = nullptr;
    NSynchronizer* lock_ = nullptr;
    NObject* sender_ = this;
    int32_t minimumPoints_ = 0;
    int32_t maximumPoints_ = std::numeric_limits<int32_t>::max();
    bool notifyImmediately_ = true;
    bool changePending_ = false;
};
