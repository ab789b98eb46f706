#include "data/module/NGlobalResources.h"

#include "data/module/NModule.h"
#include "foundation/NException.h"

namespace {

struct Registration {
    bool replaced = false;
    NResourceBlock block{nullptr, 0};
};

Registration gRegistration;

} // namespace

NResourceBlock NGetGlobalResources() noexcept {
    return gRegistration.replaced ? gRegistration.block : NEmbeddedResourcePack();
}

void NSetGlobalResources(NResourceBlock block) noexcept {
    gRegistration.replaced = true;
    gRegistration.block = block.data != nullptr ? block : NResourceBlock{nullptr, 0};
}

void NResetGlobalResources() noexcept {
    gRegistration = Registration();
}

void NLoadGlobalResources(NModule& module) noexcept {
    const NResourceBlock block = NGetGlobalResources();
    if (block.data == nullptr)
        return;
    NCatchAll("NLoadGlobalResources", [&] {
        NMemoryStream memory;
        memory.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
        module.GetResources().LoadFromMemory(memory);
    });
}
