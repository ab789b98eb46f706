#pragma once

#include "foundation/threads/NLock.h"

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
/// allocates nothing; a burst beyond the capacity grows them once.
template <class Event> class NHostEventQueue {
public:
    /// The events both buffers hold without growing.
    static constexpr int32_t kDefaultCapacity = 1024;

    explicit NHostEventQueue(int32_t capacity = kDefaultCapacity) {
        pending_.reserve(static_cast<size_t>(capacity));
        taken_.reserve(static_cast<size_t>(capacity));
    }
    NHostEventQueue(const NHostEventQueue&) = delete;
    NHostEventQueue& operator=(const NHostEventQueue&) = delete;

    /// Any thread. Throws only when a burst beyond the capacity finds no memory.
    void Append(const Event& event) {
        NSynchronizerLocker guard(lock_);
        pending_.push_back(event);
    }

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
    NLock lock_;
    std::vector<Event> pending_;
    /// Only the flushing thread touches it outside the swap.
    std::vector<Event> taken_;
};
