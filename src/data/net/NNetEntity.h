#pragma once

#include "foundation/text/NString.h"
#include "platform/NPlatformSocket.h"

#include <cstdint>

/// One end of a network connection: an IPv4 address and a port, with the host's name as the resolver
/// gives it. A plain record; the resolving operations throw the network errors of `NNetErrors.h`.
struct NNetEntity {
    /// Set once an address has been set.
    bool valid = false;
    /// The host's name as resolved; may be empty.
    NString hostName;
    /// The first octet is the most significant byte: 127.0.0.1 is 0x7F000001.
    nt::platform::IPv4Address address = 0;
    uint16_t port = 0;

    /// Resolves `name` (a host name or dotted-decimal text): `address` becomes its first IPv4 address,
    /// `hostName` the official name, and the entity valid. Throws "Could not resolve network name "{0}"."
    /// with the name. May ask the network.
    void Resolve(const NString& name);

    /// Sets `address` and makes the entity valid; `hostName` becomes the name registered for the address,
    /// or empty when there is none.
    void SetAddress(nt::platform::IPv4Address newAddress);

    /// Resolves this computer's own name. Throws "Could not resolve host network name." when the system
    /// has no name, and the resolve error when the name does not resolve.
    void ResolveLocalHost();
};

/// The address in dotted-decimal form, first octet first: "10.1.2.3".
NString NIPv4ToText(nt::platform::IPv4Address address);
