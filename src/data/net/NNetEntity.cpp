#include "data/net/NNetEntity.h"

#include "data/net/NNetErrors.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <string>

namespace {

/// The name as the resolver takes it: one byte per character.
std::string NarrowName(const NString& name) {
    const NSharedBytes bytes = name.ToNarrow(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

} // namespace

void NNetEntity::Resolve(const NString& name) {
    NCheckNetworking();
    auto found = nt::platform::ResolveHostName(NarrowName(name));
    if (!found)
        NThrowNetworkError(
            NFormatter(NTranslate("Could not resolve network name \"{0}\".")).Arg(name).GetText());
    address = found.Value().address;
    hostName = NString::FromNarrow(found.Value().name.c_str());
    valid = true;
}

void NNetEntity::SetAddress(nt::platform::IPv4Address newAddress) {
    NCheckNetworking();
    address = newAddress;
    valid = true;
    auto found = nt::platform::ReverseLookup(newAddress);
    hostName = found ? NString::FromNarrow(found.Value().c_str()) : NString();
}

void NNetEntity::ResolveLocalHost() {
    NCheckNetworking();
    auto name = nt::platform::LocalHostName();
    if (!name)
        NThrowNetworkError(NTranslate("Could not resolve host network name."));
    hostName = NString::FromNarrow(name.Value().c_str());
    Resolve(hostName);
}

NString NIPv4ToText(nt::platform::IPv4Address address) {
    return NFormatter("{0}.{1}.{2}.{3}")
        .Arg(address >> 24 & 0xFF)
        .Arg(address >> 16 & 0xFF)
        .Arg(address >> 8 & 0xFF)
        .Arg(address & 0xFF)
        .GetText();
}
