/*
 * Keeps one list of pending events and works it off from the front. The list changes only under
 * the global lock, which is released before an event delivers its record.
 */
#include "foundation/events/NEventProcessor.h"

#include "foundation/events/NEventLock.h"
#include "foundation/events/NEventTarget.h"

constinit NEventProcessor gEventProcessor;

NEventProcessor::~NEventProcessor() = default;

void NEventProcessor::NotifyPosted() {}

void NEventProcessor::AddEvent(NEventBase* event) {
    NEventLock lock;
    pending_.Add(event);
}

void NEventProcessor::RemoveEvent(NEventBase* event) {
    NEventLock lock;
    int32_t kept = 0;
    // Compacts in place and keeps the order: removing A from A, B, A moves B to index 0 and
    // truncates to 1.
    for (int32_t i = 0; i < pending_.GetCount(); ++i) {
        if (pending_[i] != event)
            pending_[kept++] = pending_[i];
    }
    pending_.Truncate(kept);
}

void NEventProcessor::ProcessEvents() {
    for (;;) {
        NEventBase* event = nullptr;
        {
            NEventLock lock;
            if (pending_.IsEmpty())
                return;
            event = pending_[0];
            pending_.RemoveAt(0);
        }
        // The destructor lowers the count even when a handler throws.
        struct Delivering {
            std::atomic<int32_t>& count;
            explicit Delivering(std::atomic<int32_t>& counter) : count(counter) { ++count; }
            ~Delivering() { --count; }
        } delivering(delivering_);
        event->ProcessQueued();
    }
}

int32_t NEventProcessor::GetPendingCount() const {
    NEventLock lock;
    return pending_.GetCount();
}
