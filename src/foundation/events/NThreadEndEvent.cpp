/*
 * Turns the end of a thread into a posted record and clears the queue when the thread object goes.
 */
#include "foundation/events/NThreadEndEvent.h"

#include "foundation/NException.h"

void NThreadEndEvent::Attach(NThread& thread, NEventProcessor* processor) noexcept {
    // Stored before the listener is registered, so a notification cannot find the old processor.
    processor_.store(processor);
    thread.SetEndListener(this);
}

void NThreadEndEvent::OnThreadEnded(NThread& thread) noexcept {
    NEventProcessor* processor = processor_.load();
    if (processor == nullptr)
        return;
    // An exception leaving this noexcept function would terminate the program.
    NCatchAll("NThreadEndEvent::OnThreadEnded", [&] {
        NOnThreadNotifyParams record;
        record.thread = &thread;
        if (Post(processor, record))
            processor->NotifyPosted();
    });
}

void NThreadEndEvent::OnThreadDestroyed(NThread&) noexcept {
    NCatchAll("NThreadEndEvent::OnThreadDestroyed", [this] { ClearQueue(); });
}
