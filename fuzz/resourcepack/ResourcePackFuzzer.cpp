// Loads arbitrary bytes as a resource pack, copied from a stream and in place from memory, and reads every
// resource it offers, inflating the compressed ones: a damaged pack must end in an NException, never in a
// crash, a read outside the input or an allocation beyond what the input holds. A pack that loads and saves
// must load again with the same resources: the same names, flags and bytes, in the same order (a pack whose
// index XML cannot carry is refused by the save).

#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// The resource's bytes, inflated when it is compressed (at most a few megabytes of them).
std::string ReadResource(NResourcePack::Resource& resource) {
    NStream* stream = &resource.GetStream();
    resource.GetStream().Seek(0, NSeekOrigin::Start);
    if (resource.IsCompressed()) {
        resource.GetInflater().Attach(&resource.GetStream(), false, 100);
        stream = &resource.GetInflater();
    }
    std::string bytes;
    char buffer[4096];
    try {
        for (int32_t got; bytes.size() < (8u << 20) && (got = stream->Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<size_t>(got));
    } catch (const NException&) {
    }
    if (resource.IsCompressed())
        resource.GetInflater().Detach();
    return bytes;
}

/// Each resource's name, compressed flag and bytes.
std::vector<std::string> ReadAll(NResourcePack& pack) {
    std::vector<std::string> contents;
    for (NResourcePack::Resource* resource : pack.GetResources()) {
        const NSharedBytes name = resource->GetName().ToUTF8(false);
        contents.emplace_back(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Size()));
        contents.push_back(resource->IsCompressed() ? "compressed" : "stored");
        contents.push_back(ReadResource(*resource));
        if (!pack.HasResource(resource->GetName()))
            std::abort();
    }
    return contents;
}

void SaveAndReload(NResourcePack& pack, const std::vector<std::string>& contents) {
    NMemoryStream saved;
    pack.Save(saved);
    saved.Seek(0, NSeekOrigin::Start);
    NResourcePack again;
    try {
        again.LoadFromStream(saved);
    } catch (const NException&) {
        std::abort();
    }
    if (ReadAll(again) != contents)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    NMemoryStream memory;
    memory.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(data), static_cast<int32_t>(size)));
    try {
        NResourcePack inPlace;
        inPlace.LoadFromMemory(memory);
        SaveAndReload(inPlace, ReadAll(inPlace));
    } catch (const NException&) {
    }
    memory.Seek(0, NSeekOrigin::Start);
    try {
        NResourcePack copied;
        copied.LoadFromStream(memory);
        ReadAll(copied);
    } catch (const NException&) {
    }
    return 0;
}
