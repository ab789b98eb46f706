#pragma once

#include "data/net/NNetEntity.h"
#include "data/net/NSocketStream.h"

#include <cstdint>

/// A socket stream connected to a TCP server. It may connect again (to follow a redirect, say): each
/// connect first closes the connection it had.
class NTCPClient : public NSocketStream {
public:
    NTCPClient() noexcept = default;
    ~NTCPClient() override;

    /// Closes any connection, then connects to `host` on `port`: dotted-decimal text is used as the
    /// address directly, any other text is resolved as a name (its error passes on). Also resolves this
    /// computer's name for `GetLocalHost`, as far as it resolves: a computer whose own name does not
    /// resolve can still connect. Errors as `ConnectSocket`.
    void Connect(uint16_t port, const NString& host);

    /// Connects to the server's address set before; a non-zero `port` replaces the server's port first.
    /// Throws "Could not connect to a TCP server (host {0}, port {1}, code {2})." with the dotted address,
    /// the port and -1 when the server refuses, cannot be reached or does not answer within the time-out.
    void ConnectSocket(uint16_t port);

    /// The server.
    const NNetEntity& GetRemote() const noexcept { return remote_; }

private:
    void ResolveLocalHostIfPossible() noexcept;

    NNetEntity remote_;
};
