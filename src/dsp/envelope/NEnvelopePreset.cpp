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
    {
        NSynchronizerLocker locker(owner.GetLock());
        NStoreContext context(NStoreContext::Direction::Load, item);
        envelope->Store(context);
    }
    owner.NotifyChanged();
    return true;
}
