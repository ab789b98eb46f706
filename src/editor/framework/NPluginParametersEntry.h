#pragma once

#include "editor/framework/NPluginParameters.h"

#include <memory>
#include <vector>

/// What a panel made for one declaration: a value control or button, a group, or a caption switch.
struct NPluginParameters::Entry {
    /// The declaration's index in the effect's list.
    int32_t index = -1;
    /// The value control or button; empty for groups and caption switches.
    NParameterControl made;
    /// The group panel of a group start.
    NControl* group = nullptr;
    /// The button in a group's caption that shows a switch declaration.
    NCaptionButton* captionSwitch = nullptr;
    /// The group's enable button, for a group with a switch.
    NCaptionButton* enableButton = nullptr;
    /// The state the caption switch or the enable button shows; the declaration is written from it
    /// under the effect's lock.
    std::unique_ptr<bool> switchState = std::make_unique<bool>(false);
    /// The declaration's enabled flag.
    bool declaredEnabled = true;
    /// A group's declarations, greyed while its switch is off.
    std::vector<Entry*> members;
};
