#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"

#include <utility>

/// Counts the change events a control posts, once the event processor has delivered them.
class ChangeCounter : public NEventTarget {
public:
    explicit ChangeCounter(NControl& control) {
        control.changeEvent.AddHandler(this, &ChangeCounter::OnChange);
    }
    /// The changes delivered since the last call.
    int Delivered() {
        gEventProcessor.ProcessEvents();
        return std::exchange(count_, 0);
    }
    void OnChange(NOnNotifyParams&) { ++count_; }

private:
    int count_ = 0;
};
