#pragma once

#include <cstdint>

class NModule;

/// A resource pack in memory: the library's own embedded pack, or one a host of the family registers.
struct NResourceBlock {
    const uint8_t* data;
    int32_t size;
};

/// The pack built from the project's resources/ folder into the library (generated at build time).
NResourceBlock NEmbeddedResourcePack() noexcept;

/// The global resource block: the embedded pack unless another block has been registered.
NResourceBlock NGetGlobalResources() noexcept;
/// Registers `block` as the global resource block (a null `data` registers none). The memory must
/// outlive every pack loaded from it. Before other threads run.
void NSetGlobalResources(NResourceBlock block) noexcept;
/// Registers the embedded pack again.
void NResetGlobalResources() noexcept;

/// Loads the module's resource pack from the global resource block, in place, when one is registered.
/// Lets no exception out: after an `NException` the pack stays as far as it was loaded.
void NLoadGlobalResources(NModule& module) noexcept;
