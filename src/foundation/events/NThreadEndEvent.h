#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/threads/NThread.h"

/// The end notification of a thread: an event that is posted, with the thread in its record, when the
/// thread's body has finished, so that its handlers learn of it on the GUI thread.
///
/// Attach it to a thread before the thread starts; it must outlive the thread object or be detached
/// first. When the thread object is destroyed, the posts that still name it are withdrawn.
class NThreadEndEvent final : public NEvent<NOnThreadNotifyParams>, public NThreadEndListener {
public:
    NThreadEndEvent() = default;
    ~NThreadEndEvent() override = default;

    /// Makes this event the end listener of `thread`, posting to `processor` (null: nothing is posted).
    void Attach(NThread& thread, NEventProcessor* processor) noexcept;

    /// Posts {processor, thread} and tells the processor (`NEventProcessor::NotifyPosted`); runs on the
    /// ended thread. An event without handlers posts nothing.
    void OnThreadEnded(NThread& thread) noexcept override;
    /// Withdraws the queued notifications.
    void OnThreadDestroyed(NThread& thread) noexcept override;

private:
    std::atomic<NEventProcessor*> processor_{nullptr};
};
