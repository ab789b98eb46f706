#pragma once

#include "foundation/threads/NLock.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/// The events a plug-in sends to its host, queued from any thread until the audio thread hands them over
/// at the end of its next block.
///
/// The queue holds two buffers: producers append to one under the lock; the audio thread swaps them under
/// the lock and sends the taken events outside it, so that the host is never called with the lock held and
/// a producer never waits for the host. Both buffers are reserved at construction, so that steady traffic
/// allocates nothing; `Append` grows them for a burst beyond the capacity, `AppendWithin` never does: the
/// form for a producer that may be the audio thread, which then neither allocates nor holds the lock for
/// longer than one copy.
template <class Event> class NHostEventQueue {
public:
    /// The events both buffers hold without growing.
    static constexpr int32_t kDefaultCapacity = 1024;

    explicit NHostEventQueue(int32_t capacity = kDefaultCapacity) : capacity_(static_cast<size_t>(capacity)) {
        pending_.reserve(capacity_);
        taken_.reserve(capacity_);
    }
    NHostEventQueue(const NHostEventQueue&) = delete;
    NHostEventQueue& operator=(const NHostEventQueue&) = delete;

    /// Any thread. Throws only when a burst beyond the capacity finds no memory.
    void Append(const Event& event) {
        NSynchronizerLocker guard(lock_);
        pending_.push_back(event);
    }
    /// Any thread, the audio thread included: appends unless the capacity is reached, and allocates
    /// nothing. False, with the event dropped and counted (`GetDroppedCount`), when the queue is full.
    bool AppendWithin(const Event& event) {
        NSynchronizerLocker guard(lock_);
        if (pending_.size() >= capacity_) {
            ++dropped_;
            return false;
        }
        pending_.push_back(event);
        return true;
    }
    /// The events that `AppendWithin` dropped so far.
    int64_t GetDroppedCount() const noexcept { return dropped_.load(); }

    /// One thread at a time, the audio thread: takes every queued event, in the order appended, and, when
    /// there are any, calls `send` once with them (`std::span<const Event>`), outside the lock. The events
    /// are dropped afterwards, also when `send` throws. The lock is only tried: while a producer holds it,
    /// the events wait for the next flush.
    template <class Send> void Flush(Send&& send) {
        {
            const NSynchronizerTryLocker guard(lock_);
            if (!guard.Owns())
                return;
            std::swap(pending_, taken_);
        }
        if (taken_.empty())
            return;
        struct Clear {
            std::vector<Event>& events;
            ~Clear() { events.clear(); }
        } clear{taken_};
        send(std::span<const Event>(taken_.data(), taken_.size()));
    }

private:
    size_t capacity_;
    NLock lock_;
    std::vector<Event> pending_;
    /// Only the flushing thread touches it outside the swap.
    std::vector<Event> taken_;
    std::atomic<int64_t> dropped_{0};
};
