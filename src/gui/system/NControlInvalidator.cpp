/*
 * Collects repaint requests for a control in one rectangle and passes them to the GUI thread. A
 * single background thread goes through the registered invalidators again and again; for each one
 * with a rectangle waiting, Process posts an event whose handler takes the rectangle and
 * invalidates that part of the control. `rectangleLock_` guards the rectangle and `registryLock_`
 * the list of invalidators.
 */
#include "gui/system/NControlInvalidator.h"

#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NGeometry.h"
#include "gui/system/NWindows.h"

#include <climits>

namespace {

/// What `InvalidateAll` records: the whole control, whatever its size when the GUI thread takes it, so
/// that no other thread reads the control's size while the GUI thread changes it.
constexpr NRect kWholeControl{0, 0, INT32_MAX, INT32_MAX};

} // namespace

NControlInvalidator::NControlInvalidator(NControl* control) : control_(control), dirty_(kEmptyRect) {
    NCatchAll("NControlInvalidator::NControlInvalidator", [&] {
        repaintEvent_.AddHandler(this, &NControlInvalidator::OnInvalidateHandler);
        // Registered last, so that the thread finds the handler already in place.
        NGetControlInvalidatorThread().Register(*this);
    });
}

NControlInvalidator::~NControlInvalidator() {
    // ProcessAll holds the registry lock for its whole pass, so this waits for a running pass, and
    // later passes no longer find the object.
    NGetControlInvalidatorThread().Unregister(*this);
}

void NControlInvalidator::Invalidate(const NRect& rectangle) {
    if (control_ == nullptr || NRectIsEmpty(rectangle))
        return;
    NSynchronizerLocker guard(rectangleLock_);
    // The union also covers what lies between: 0 to 10 and 20 to 30 across become 0 to 30.
    dirty_ = NRectUnion(dirty_, rectangle);
}

void NControlInvalidator::InvalidateAll() {
    if (control_ == nullptr || NGetWindowManager() == nullptr)
        return;
    NSynchronizerLocker guard(rectangleLock_);
    dirty_ = kWholeControl;
}

// Leaves the rectangle in place, so several events may be posted before the handler runs; the
// first takes the rectangle and the others find it empty. Errors are caught here so that one
// control does not end the pass for the rest.
void NControlInvalidator::Process() {
    NCatchAll("NControlInvalidator::Process", [&] {
        if (NRectIsEmpty(GetDirtyRectangle()))
            return;
        repaintEvent_.Post(&gEventProcessor, NOnNotifyParams{});
        if (NWindows* manager = NGetWindowManager())
            manager->RequestExecuteEvents();
    });
}

void NControlInvalidator::OnInvalidateHandler(NOnNotifyParams&) {
    NCatchAll("NControlInvalidator::OnInvalidateHandler", [&] {
        if (control_ == nullptr)
            return;
        NRect taken;
        {
            // Taking and clearing under one lock loses no request: one that comes later starts a
            // new rectangle. The lock is released before the control is called.
            NSynchronizerLocker guard(rectangleLock_);
            taken = dirty_;
            dirty_ = kEmptyRect;
        }
        // Cuts the whole-control mark down to the control's size at this moment, say 200 by 100.
        taken = NRectIntersection(taken, NRectOfSize(control_->GetEffectiveSize()));
        if (!NRectIsEmpty(taken))
            control_->InvalidatePart(taken);
    });
}

NRect NControlInvalidator::GetDirtyRectangle() const {
    NSynchronizerLocker guard(rectangleLock_);
    return dirty_;
}

NControlInvalidatorThread::~NControlInvalidatorThread() {
    NCatchAll("NControlInvalidatorThread::~NControlInvalidatorThread", [&] {
        // The loop has to end before the registry it walks is destroyed.
        RequestStop();
        WaitForEnd(-1);
    });
}

void NControlInvalidatorThread::Register(NControlInvalidator& invalidator) {
    NSynchronizerLocker guard(registryLock_);
    registry_.Add(&invalidator);
}

void NControlInvalidatorThread::Unregister(NControlInvalidator& invalidator) noexcept {
    NCatchAll("NControlInvalidator::~NControlInvalidator", [&] {
        NSynchronizerLocker guard(registryLock_);
        // Runs backwards so that a removal does not shift entries still to be visited.
        for (int32_t index = registry_.GetCount() - 1; index >= 0; --index) {
            if (registry_[index] == &invalidator)
                registry_.RemoveAt(index);
        }
    });
}

void NControlInvalidatorThread::ProcessAll() {
    // Taken before each invalidator's rectangle lock; code that needs both must keep this order.
    NSynchronizerLocker guard(registryLock_);
    for (NControlInvalidator* invalidator : registry_)
        invalidator->Process();
}

int NControlInvalidatorThread::Thread() {
    NCatchAll("NControlInvalidatorThread::Thread", [&] {
        while (!IsStopRequested()) {
            ProcessAll();
            WaitForWakeUp(50);
        }
    });
    return 0;
}

NControlInvalidatorThread& NGetControlInvalidatorThread() noexcept {
    // Made on first use, and only once even when several threads ask at the same time.
    static NControlInvalidatorThread thread;
    return thread;
}
