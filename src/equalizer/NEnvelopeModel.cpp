/*
 * Switches between an owned and a borrowed curve, copies and stores it under the lent lock, and
 * turns edits into posted notices. Replacing the curve neither takes the lock nor posts, which
 * leaves both to the caller. Immediate, flushed and load notices all go out through `Post`.
 */
#include "equalizer/NEnvelopeModel.h"

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NSynchronizer.h"
#include "values/NStoreContext.h"

#include <algorithm>

NEnvelopeModel::NEnvelopeModel(NEventProcessor& processor) : processor_(processor) {
    CreateOwnEnvelope();
}

NEnvelopeModel::~NEnvelopeModel() = default;

void NEnvelopeModel::SetEnvelope(std::unique_ptr<NEnvelope> envelope) {
    if (envelope == nullptr) {
        // Comes back to this overload with a non-null envelope, so the recursion ends after one
        // round.
        CreateOwnEnvelope();
        return;
    }
    owned_ = std::move(envelope);
    envelope_ = owned_.get();
}

void NEnvelopeModel::SetEnvelope(NEnvelope& envelope) {
    // The model's own envelope handed back stays owned.
    if (&envelope == owned_.get())
        return;
    // Repointed before the reset, so `envelope_` never refers to the deleted envelope.
    envelope_ = &envelope;
    owned_.reset();
}

void NEnvelopeModel::CreateOwnEnvelope() {
    SetEnvelope(std::make_unique<NEnvelope>());
}

NEnvelope NEnvelopeModel::TakeSnapshot() const {
    NSynchronizerLocker locker(lock_);
    // The copy is complete before `locker` is destroyed.
    return NEnvelope(*envelope_);
}

void NEnvelopeModel::TakeSnapshot(NEnvelope& snapshot) const {
    NSynchronizerLocker locker(lock_);
    snapshot.CopyFrom(*envelope_);
}

void NEnvelopeModel::SetPointCountLimits(int32_t minimum, int32_t maximum) noexcept {
    minimumPoints_ = std::max(minimum, 0);
    // Uses the minimum already corrected above: (-2, -5) gives 0 and 0, (5, 3) gives 5 and 5.
    maximumPoints_ = std::max(maximum, minimumPoints_);
}

void NEnvelopeModel::Changed(bool pending) {
    // Posting here leaves an earlier pending mark set, so a later flush posts again.
    if (notifyImmediately_)
        Post();
    else
        changePending_ = pending;
}

void NEnvelopeModel::FlushPendingChange() {
    if (!changePending_)
        return;
    changePending_ = false;
    Post();
}

void NEnvelopeModel::NotifyChanged() {
    Post();
}

bool NEnvelopeModel::Store(NXMLItem& item) {
    NSynchronizerLocker locker(lock_);
    NStoreContext context(NStoreContext::Direction::Store, item);
    envelope_->Store(context);
    return true;
}

void NEnvelopeModel::Load(NXMLItem& item) {
    {
        NSynchronizerLocker locker(lock_);
        NStoreContext context(NStoreContext::Direction::Load, item);
        envelope_->Store(context);
    }
    // Posted after the inner block has released the lock.
    Post();
}

void NEnvelopeModel::Post() {
    OnChange.Post(&processor_, NOnNotifyParams{nullptr, sender_});
    OnParameterChange.Post(&processor_, NOnNotifyParams{nullptr, sender_});
}
