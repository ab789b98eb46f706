#include "dsp/envelope/NEnvelopePreset.h"

#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "foundation/threads/NSynchronizer.h"
#include "values/NStoreContext.h"

bool NStoreEnvelopePreset(NEnvelopePresetBase& owner, NXMLItem& item) {
    NEnvelope* envelope = owner.GetEnvelope();
    if (envelope == nullptr)
        return false;
    NSynchronizerLocker locker(owner.GetLock());
    item.SetAttributeDouble("minx", envelope->GetMinX());
    item.SetAttributeDouble("maxx", envelope->GetMaxX());
    item.SetAttributeDouble("miny", envelope->GetMinY());
    item.SetAttributeDouble("maxy", envelope->GetMaxY());
    NStoreContext context(NStoreContext::Direction::Store, item);
    envelope->Store(context);
    return true;
}

bool NLoadEnvelopePreset(NEnvelopePresetBase& owner, NXMLItem& item) {
    NEnvelope* envelope = owner.GetEnvelope();
    if (envelope == nullptr)
        return false;
    // Read into a copy, outside the lock, so that a preset that fails half-way leaves the envelope as it
    // was and the lock is held only to copy.
    NEnvelope loaded;
    {
        NSynchronizerLocker locker(owner.GetLock());
        loaded = *envelope;
    }
    NStoreContext context(NStoreContext::Direction::Load, item);
    loaded.Store(context);
    {
        NSynchronizerLocker locker(owner.GetLock());
        *envelope = loaded;
    }
    owner.NotifyChanged();
    return true;
}
