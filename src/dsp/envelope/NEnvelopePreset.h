#pragma once

class NEnvelope;
class NSynchronizer;
class NXMLItem;

/// What the envelope presets need of the object that owns an envelope (an envelope graph or editor): the
/// envelope, the lock that guards it and the notice that it changed.
class NEnvelopePresetBase {
public:
    /// The envelope presets are stored from and loaded into; null when there is none.
    virtual NEnvelope* GetEnvelope() = 0;
    /// The lock under which the envelope is read and written; null locks nothing.
    virtual NSynchronizer* GetLock() = 0;
    /// Tells the owner's listeners that the envelope changed.
    virtual void NotifyChanged() = 0;

protected:
    NEnvelopePresetBase() = default;
    NEnvelopePresetBase(const NEnvelopePresetBase&) = default;
    NEnvelopePresetBase& operator=(const NEnvelopePresetBase&) = default;
    ~NEnvelopePresetBase() = default;
};

/// Writes a preset of the owner's envelope into `item`, under the owner's lock: the attributes "minx",
/// "maxx", "miny", "maxy" (the ranges, always written), then the envelope itself (`NEnvelope::Store`).
/// False, with nothing written, when the owner has no envelope.
bool NStoreEnvelopePreset(NEnvelopePresetBase& owner, NXMLItem& item);

/// Reads the owner's envelope from a preset (the preset's "minx" ... "maxy" are not applied): into a copy
/// taken under the owner's lock, which replaces the envelope under the lock once it was read whole, so a
/// preset that fails leaves the envelope as it was; then, with the lock released, calls the owner's
/// `NotifyChanged`. False, with nothing read, when the owner has no envelope.
bool NLoadEnvelopePreset(NEnvelopePresetBase& owner, NXMLItem& item);
