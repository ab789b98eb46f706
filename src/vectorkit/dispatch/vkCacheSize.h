#pragma once

#include "vectorkit/dispatch/vkCpuid.h"
#include "vectorkit/dispatch/vkStatus.h"

#include <array>
#include <cstdint>

/// The size in bytes of the processor's largest data or unified cache, of any level, worked out by the
/// first call with a non-null pointer and kept with its status for the life of the process. 0 with the
/// size; -8 for a null `size` (nothing cached); 36 (`vkErrCpuNotSupported`) without CPUID, with a highest
/// standard leaf below 2 or for another vendor; 37 (`vkErrCacheSizeUnknown`) when no cache is recognised.
/// Both failures write 0. This is the kit's one cache probe: kernels that switch to streaming stores for
/// arrays larger than the cache ask it.
VkStatus vkGetCacheSize(int32_t* size) noexcept;

/// A processor as the cache-size rule reads it: the real one, or a described one in tests.
class VkCpuidSource {
public:
    virtual bool HasCpuid() const noexcept = 0;
    virtual bool IsIntel() const noexcept = 0;
    virtual VkCpuidRegisters Query(uint32_t leaf, uint32_t subleaf) const noexcept = 0;

protected:
    ~VkCpuidSource() = default;
};

/// The processor this code runs on.
const VkCpuidSource& vkThisCpu() noexcept;

/// Works out the largest cache size as `vkGetCacheSize` does, without keeping it: by CPUID leaf 4 when the
/// highest standard leaf is 4 or more, else by the leaf-2 descriptors. Writes the size (0 on failure).
VkStatus vkMeasureCacheSize(const VkCpuidSource& cpu, int32_t* size) noexcept;

/// The largest cache that the leaf-2 descriptors name, or -1 when leaf 2 asks for more than one call or
/// names no cache of `vkCacheDescriptorTable`.
int32_t vkCacheSizeFromDescriptors(const VkCpuidSource& cpu) noexcept;

/// A CPUID leaf-2 descriptor of a second- or third-level cache and its size.
struct VkCacheDescriptor {
    uint8_t descriptor;
    int32_t bytes;
};

/// The descriptors, largest size first, ended by descriptor 0.
extern const std::array<VkCacheDescriptor, 56> vkCacheDescriptorTable;
