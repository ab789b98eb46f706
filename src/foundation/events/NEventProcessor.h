#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"

#include <atomic>
#include <cstdint>

class NEventBase;

/// The queue of posted events that the GUI thread works off: one pending entry per posted record, in
/// posting order (an event posted three times stands there three times). Each entry pairs with one record
/// in its event's queue; both are added and removed together under the global lock.
///
/// The library has one processor, `gEventProcessor`. Other threads post into it; the GUI thread calls
/// `ProcessEvents` after every window message and from the host's idle calls.
class NEventProcessor : public NObject {
public:
    constexpr NEventProcessor() noexcept = default;
    ~NEventProcessor() override;

    NEventProcessor(const NEventProcessor&) = delete;
    NEventProcessor& operator=(const NEventProcessor&) = delete;

    /// Called by a thread after it posted into this processor; empty here. A processor that has to wake
    /// its thread overrides it.
    virtual void NotifyPosted();

    /// Appends one pending entry for `event`.
    void AddEvent(NEventBase* event);
    /// Removes every pending entry of `event`.
    void RemoveEvent(NEventBase* event);

    /// Delivers pending posts, oldest first, until none is left, including posts that handlers make
    /// meanwhile. Handlers run without the lock; a handler may call `ProcessEvents` again (a modal loop),
    /// which goes on with the next pending entry. An exception from a handler leaves here; the entries
    /// still pending stay for the next call.
    void ProcessEvents();

    /// Pending entries.
    int32_t GetPendingCount() const;
    /// Whether a handler of a delivered entry is running (on the thread that processes the events).
    bool IsDelivering() const noexcept { return delivering_.load(std::memory_order_relaxed) > 0; }

private:
    NList<NEventBase*> pending_;
    /// Handlers on the stack.
    std::atomic<int32_t> delivering_{0};
};

/// The global event processor.
extern NEventProcessor gEventProcessor;
