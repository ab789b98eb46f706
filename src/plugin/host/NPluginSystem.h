#pragma once

#include "foundation/NObject.h"

/// The plug-in system of an effect host's creation. A host that has one created its plug-in, and so
/// deletes it when it is destroyed. The effect adapter makes one for the creation of its effect and
/// destroys it right after.
class NPluginSystem : public NObject {
public:
    NPluginSystem() noexcept = default;
    NPluginSystem(const NPluginSystem&) = delete;
    NPluginSystem& operator=(const NPluginSystem&) = delete;
};
