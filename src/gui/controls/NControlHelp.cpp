// Help texts: what a control says about itself when the user presses F1 over it, and what the
// documentation collects.
#include "data/xml/NXMLItem.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"

void NControl::GetHelpText(NXMLItem& item) {
    if (state_.help && !helpText_.IsEmpty())
        item.SetAttribute("info", helpText_);
}

bool NControl::HasItemHints() {
    return false;
}

void NControl::ShowHelp(int32_t topic, NControl* control) {
    if (!IsWindow()) {
        window_->ShowHelp(topic, control);
        return;
    }
    if (NWindows* windows = NGetWindowManager())
        windows->ShowHelp(topic, control != nullptr ? *control : *this);
}
