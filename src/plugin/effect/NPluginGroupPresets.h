#pragma once

#include "presets/NPresetManager.h"

#include <cstdint>

class NPlugin;

/// The presets of one parameter group of a plug-in: the group that starts at declaration `first` and runs
/// up to the next group start, stored with short keys (`NPlugin::StoreParameterGroup`), so that a preset
/// taken from one band loads into another band of the same kind. Shown by name; a new preset asks for its
/// name. The effect that declares the group makes the manager and gives it to the group's declaration
/// (`NParameterDeclaration::SetOwnPresetManager`), which owns it; the parameter panels put its buttons in
/// the group's caption.
///
/// A load writes the group's declarations under the plug-in lock and tells the effect
/// (`NPlugin::LoadParameterGroup`); the manager's display then repaints and reports the values to the
/// host. GUI thread only, as every preset manager.
class NPluginGroupPresetManager final : public NPresetManagerBase {
public:
    /// `plugin` outlives the manager (the manager belongs to one of its declarations).
    NPluginGroupPresetManager(NPlugin& plugin, int32_t first, const NString& libraryName);

    NPlugin& GetPlugin() const noexcept { return plugin_; }
    /// The index of the group's start declaration.
    int32_t GetFirstDeclaration() const noexcept { return first_; }

private:
    bool LoadManaged(NXMLItem& item, NObject* parent) override;
    bool StoreManaged(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) override;
    NObject* GetSender() noexcept override { return this; }

    NPlugin& plugin_;
    int32_t first_;
};
