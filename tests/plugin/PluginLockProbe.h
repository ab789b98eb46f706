#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "plugin/audio/NAudioPlugin.h"

#include <array>
#include <thread>

namespace testsupport {

/// True when another thread finds one of the plug-in's processing, editor and plug-in locks taken.
inline bool LocksHeldElsewhere(NAudioPlugin& plugin) {
    bool held = false;
    std::thread probe([&] {
        const std::array<NSynchronizer*, 3> locks = {&plugin.GetProcessingLock(), &plugin.GetEditorLock(),
                                                     &plugin.GetPluginLock()};
        for (NSynchronizer* lock : locks) {
            if (!lock->TryLock())
                held = true;
            else
                lock->Unlock();
        }
    });
    probe.join();
    return held;
}

} // namespace testsupport
