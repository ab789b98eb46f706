#pragma once

#include "data/module/NLibraryEntry.h"

#include <memory>

class NAudioPlugin;

/// The plug-in instance that a host adapter owns, with its share in the module.
///
/// Every instance of either adapter family counts as one user of the library's module (`NModuleUser`: one
/// count for all, changed under the module-initialisation lock), from the adapter's construction on. The
/// plug-in is deleted first, and the count falls afterwards, so the last instance to go destroys the
/// module only after its plug-in no longer uses it.
class NHostedPlugin {
public:
    /// Counts the instance (making the module when there is none) and takes the plug-in over; it may be
    /// null, for an adapter whose plug-in could not be made.
    explicit NHostedPlugin(std::unique_ptr<NAudioPlugin> plugin) noexcept;
    /// Stops the plug-in's own threads and deletes it under the boundary convention; the last instance
    /// also stops the toolkit's threads, once, before an instance made meanwhile counts (they start again
    /// with the next editor). Then gives up the share in the module.
    ~NHostedPlugin();
    NHostedPlugin(const NHostedPlugin&) = delete;
    NHostedPlugin& operator=(const NHostedPlugin&) = delete;

    NAudioPlugin& operator*() const noexcept { return *plugin_; }
    NAudioPlugin* operator->() const noexcept { return plugin_.get(); }
    explicit operator bool() const noexcept { return plugin_ != nullptr; }

    /// From now on nothing of the instance calls its host: the plug-in's own threads end and it forgets its
    /// host adapter. For a host that has destroyed the instance, also while its deletion still waits (a
    /// modal loop of the editor on the stack). Any thread.
    void CutOffFromHost() noexcept;

private:
    // Declared in this order so that the plug-in goes before the module share.
    NModuleUser moduleUser_;
    std::unique_ptr<NAudioPlugin> plugin_;
};
