#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"

#include <utility>

/// Counts what is posted to a notify event (a control's change event, say), once the event processor has
/// delivered it. Built on a control, it counts that control's change event and also how many of the
/// changes came from another sender.
class NPostCounter : public NEventTarget {
public:
    explicit NPostCounter(NNotifyEvent& event) { event.AddHandler(this, &NPostCounter::OnPost); }
    explicit NPostCounter(NControl& control) : sender_(&control) {
        control.changeEvent.AddHandler(this, &NPostCounter::OnPost);
    }
    /// Delivers what is queued; the posts since the last call.
    int Delivered() {
        gEventProcessor.ProcessEvents();
        return std::exchange(count_, 0);
    }
    /// Posts whose sender was not the control the counter was built on.
    int FromOthers() const noexcept { return fromOthers_; }
    void OnPost(NOnNotifyParams& params) {
        ++count_;
        if (sender_ != nullptr && params.sender != sender_)
            ++fromOthers_;
    }

private:
    const NObject* sender_ = nullptr;
    int count_ = 0;
    int fromOthers_ = 0;
};
