#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <string>
#include <utility>

/// A state item holding "selected" as given (null: no attribute).
inline NXMLItem StateWithSelected(const char* selected) {
    NXMLItem item("state");
    if (selected != nullptr)
        item.SetAttribute("selected", selected);
    return item;
}
