#pragma once

#include "foundation/NRect.h"
#include "foundation/containers/NList.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NThread.h"

class NControl;

/// Lets any thread mark part of a control for repainting at the cost of one locked rectangle update. The
/// global invalidator thread looks at every invalidator each 50 ms and posts a repaint event for each dirty
/// one; on the GUI thread the event takes the rectangle, empties it and invalidates that part of the
/// control. Any number of marks within a period lead to one repaint.
///
/// Lock order: the registry lock, then an invalidator's rectangle lock, then the global lock.
class NControlInvalidator : public NEventTarget {
public:
    /// Registers the invalidator; a null control makes it ignore everything.
    explicit NControlInvalidator(NControl* control);
    /// Unregisters it, so that the thread never processes it while it is destroyed.
    ~NControlInvalidator() override;

    /// Unites `rectangle` (the control's coordinates, inclusive) into the dirty area. Any thread.
    void Invalidate(const NRect& rectangle);
    /// Marks the control's whole current size; nothing without a window manager or control. Any thread.
    void InvalidateAll();
    /// The thread's round: posts the repaint event when the rectangle is not empty and requests that the
    /// GUI thread work it off.
    void Process();
    /// The repaint event's handler on the GUI thread.
    void OnInvalidateHandler(NOnNotifyParams& params);

    NControl* GetControl() const noexcept { return control_; }
    /// The dirty area now, for tests.
    NRect GetDirtyRectangle() const;

private:
    NControl* control_;
    NEvent<NOnNotifyParams> repaintEvent_;
    NRect dirty_;
    mutable NLock rectangleLock_;
};

/// The one thread that processes every registered invalidator every 50 ms (idle priority). The window
/// manager starts and stops it.
class NControlInvalidatorThread : public NThread {
public:
    NControlInvalidatorThread() = default;
    ~NControlInvalidatorThread() override;

    void Register(NControlInvalidator& invalidator);
    /// Nothing when it is not registered.
    void Unregister(NControlInvalidator& invalidator) noexcept;
    /// One round over the registry, first to last; the thread body calls it, tests may.
    void ProcessAll();

protected:
    int Thread() override;

private:
    NLock registryLock_;
    NList<NControlInvalidator*> registry_;
};

/// The global invalidator thread object, alive from load to unload.
NControlInvalidatorThread& NGetControlInvalidatorThread() noexcept;
