#pragma once

#include "editor/framework/NPluginParameters.h"
#include "presets/NPresetManager.h"

#include <memory>
#include <vector>

/// What a group's preset manager repaints after a load: the panel that shows the group, which brings the
/// group's controls up to date and reports the loaded values to the host. Registered with the manager
/// while the group's controls exist; the load's windows and boxes are owned by the group, and the preset
/// window opened from its caption goes with them.
class NPluginParameters::GroupPresetDisplay final : public NPresetDisplay {
public:
    GroupPresetDisplay(NPluginParameters& panel, NPresetManagerBase& manager, int32_t index, NControl& group)
        : panel_(panel), manager_(manager), index_(index), group_(group) {
        manager_.SetDisplay(this);
    }
    /// Leaves the manager, which the effect keeps, and closes the group's preset window with the group.
    ~GroupPresetDisplay();
    GroupPresetDisplay(const GroupPresetDisplay&) = delete;
    GroupPresetDisplay& operator=(const GroupPresetDisplay&) = delete;

    NObject* GetPresetParent() noexcept override { return &group_; }
    void RepaintAfterPreset() override { panel_.OnGroupPresetLoaded(index_); }

private:
    NPluginParameters& panel_;
    NPresetManagerBase& manager_;
    int32_t index_;
    NControl& group_;
};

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
    /// A group with presets of its own: what its manager repaints (null in the twin panel that shows the
    /// group as well: the main panel answers for it).
    std::unique_ptr<GroupPresetDisplay> presetDisplay;
};
