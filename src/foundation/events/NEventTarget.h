#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"

class NEventBase;

/// The base of every object that handles events. A target remembers each event in which it has a
/// handler, so that its destruction disconnects it everywhere: no event calls a destroyed target.
///
/// The machinery is guarded by the library's global lock (`NEventLock`). Targets are connected,
/// disconnected and destroyed on the GUI thread (or while the plug-in is built).
class NEventTarget : public NObject {
public:
    NEventTarget() noexcept = default;
    /// Removes this target's handlers from every event it is connected to.
    ~NEventTarget() override;

    NEventTarget(const NEventTarget&) = delete;
    NEventTarget& operator=(const NEventTarget&) = delete;

    /// Remembers `event` (once: an event stands in the list at most once).
    void AddEvent(NEventBase* event);
    /// Forgets `event`; nothing when it is not remembered.
    void RemoveEvent(NEventBase* event);

    /// The events in which this target has a handler.
    const NList<NEventBase*>& GetEvents() const noexcept { return events_; }

private:
    NList<NEventBase*> events_;
};

/// What processors and targets need of an event of any record type.
class NEventBase : public NEventTarget {
public:
    NEventBase() noexcept = default;

    /// Delivers the oldest queued record to the handlers. Throws `NException` "Index out of range." when
    /// nothing is queued (the processor's pairing of posts and records keeps that from happening).
    virtual void ProcessQueued() = 0;
    /// Drops every queued record and withdraws the pending posts from the processor.
    virtual void ClearQueue() = 0;
    /// Drops every handler of `target`.
    virtual void RemoveTarget(NEventTarget* target) = 0;
};
