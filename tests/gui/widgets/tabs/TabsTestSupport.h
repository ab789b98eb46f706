#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"

#include <string>
#include <utility>

inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// Counts the change events a control posted, once the event processor delivered them, and checks that
/// the control itself is their sender.
class ChangeCounter : public NEventTarget {
public:
    explicit ChangeCounter(NControl& control) : control_(control) {
        control.changeEvent.AddHandler(this, &ChangeCounter::OnChange);
    }
    /// Delivers what is queued; the count since the last call.
    int Delivered() {
        gEventProcessor.ProcessEvents();
        return std::exchange(count_, 0);
    }
    int FromOthers() const noexcept { return fromOthers_; }
    void OnChange(NOnNotifyParams& params) {
        ++count_;
        if (params.sender != &control_)
            ++fromOthers_;
    }

private:
    NControl& control_;
    int count_ = 0;
    int fromOthers_ = 0;
};

/// A state item holding "selected" as given (null: no attribute).
inline NXMLItem StateWithSelected(const char* selected) {
    NXMLItem item("state");
    if (selected != nullptr)
        item.SetAttribute("selected", selected);
    return item;
}
