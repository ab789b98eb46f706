/*
 * Keeps the target's side of the links between events and targets, a list without duplicates that
 * the destructor uses to disconnect itself.
 */
#include "foundation/events/NEventTarget.h"

#include "foundation/events/NEventLock.h"

#include <algorithm>

NEventTarget::~NEventTarget() {
    {
        NEventLock lock;
        // Reads the front entry afresh each round, because `RemoveTarget` may itself shorten the
        // list and an index or iterator kept across the call could go stale.
        while (!events_.IsEmpty()) {
            NEventBase* event = events_[0];
            event->RemoveTarget(this);
            // An event that kept no handler of this target leaves the list here.
            if (!events_.IsEmpty() && events_[0] == event)
                events_.RemoveAt(0);
        }
    }
    events_.Clear();
}

void NEventTarget::AddEvent(NEventBase* event) {
    NEventLock lock;
    if (std::find(events_.begin(), events_.end(), event) == events_.end())
        events_.Add(event);
}

void NEventTarget::RemoveEvent(NEventBase* event) {
    NEventLock lock;
    const auto found = std::find(events_.begin(), events_.end(), event);
    if (found != events_.end())
        events_.RemoveAt(static_cast<int32_t>(found - events_.begin()));
}
