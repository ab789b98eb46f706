#pragma once

#include "platform/NPlatformError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// IPv4 sockets (Windows Sockets 2.2; BSD sockets on POSIX). Every wait has a time-out in milliseconds;
/// a negative time-out waits without limit.
namespace nt::platform {

/// An IPv4 address as a number whose most significant byte is the first octet: 127.0.0.1 is 0x7F000001.
using IPv4Address = std::uint32_t;

inline constexpr IPv4Address kLoopbackAddress = 0x7F000001;

/// The time-out the library uses for connecting, sending and receiving.
inline constexpr int kDefaultNetworkTimeoutMs = 30000;

/// Starts the socket library (WSAStartup for version 2.2) once per process, from whichever thread comes
/// first; it is cleaned up when the process exits. Safe to call at any time and from static initialisers,
/// since it never throws: every later call returns the first call's outcome. Every socket operation below
/// calls it first and fails with its error. Nothing to start on POSIX.
Status StartNetworking() noexcept;

/// Reads strict dotted-decimal text ("10.1.2.3": four decimal numbers 0-255); nothing for anything else.
std::optional<IPv4Address> ParseIPv4(std::string_view text) noexcept;

/// The dotted-decimal text of `address`.
std::string FormatIPv4(IPv4Address address);

/// What name resolution found.
struct HostEntry {
    std::string name;        ///< the official (canonical) name; the name asked for when there is none
    IPv4Address address = 0; ///< the first IPv4 address
};

/// Resolves a host name (or dotted-decimal text) to its first IPv4 address. Asks the resolver, which may
/// ask the network.
Result<HostEntry> ResolveHostName(std::string_view name);

/// The name registered for `address`; fails when none is registered.
Result<std::string> ReverseLookup(IPv4Address address);

/// This computer's host name.
Result<std::string> LocalHostName();

/// Whether a failure is a time-out (WSAETIMEDOUT, ETIMEDOUT).
bool IsTimeOut(const Status& status) noexcept;

/// A socket for one TCP connection or for sending datagrams. Closed by the destructor. Not thread-safe:
/// one thread at a time uses a socket.
class Socket {
public:
    Socket() noexcept = default;
    ~Socket() { Close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, kNoHandle);
        }
        return *this;
    }

    /// Closes a socket already open, then creates a TCP socket and connects it to `address` and `port`,
    /// waiting up to `timeoutMs`. On failure the socket is closed again.
    Status ConnectTcp(IPv4Address address, std::uint16_t port, int timeoutMs);

    /// Closes a socket already open, then creates a UDP socket for `SendTo`.
    Status OpenDatagram();

    /// Waits up to `timeoutMs` until the connection takes data, then sends what it takes at once: the
    /// number of bytes sent, at least 1 (0 only when `count` is 0). Fails on a time-out, or when the peer has
    /// gone (no signal is raised).
    Result<std::size_t> Send(const void* bytes, std::size_t count, int timeoutMs);

    /// Waits up to `timeoutMs` for data, then takes what has arrived, up to `count`: the number of bytes
    /// received; 0 when the peer has closed the connection (or `count` is 0). Fails on a time-out or error.
    Result<std::size_t> Receive(void* buffer, std::size_t count, int timeoutMs);

    /// Sends one datagram to `address` and `port` (on a socket from `OpenDatagram`), waiting up to
    /// `timeoutMs` for room: the bytes sent.
    Result<std::size_t> SendTo(const void* bytes, std::size_t count, IPv4Address address, std::uint16_t port,
                               int timeoutMs);

    /// Closes the socket; does nothing when none is open.
    void Close() noexcept;

    bool IsOpen() const noexcept { return handle_ != kNoHandle; }

private:
    friend class TcpListener;
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle; ///< SOCKET on Windows, descriptor on POSIX
};

/// A listening TCP socket; tests use it on the loopback address as a local server.
class TcpListener {
public:
    TcpListener() noexcept = default;
    ~TcpListener() { Close(); }
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    /// Closes a listener already open, then listens on `address` and `port` (0: a free port the system
    /// chooses, see `Port`).
    Status Listen(IPv4Address address, std::uint16_t port, int backlog = 8);

    /// The port listened on; 0 when not listening.
    std::uint16_t Port() const noexcept { return port_; }

    /// Waits up to `timeoutMs` for the next connection and returns its socket.
    Result<Socket> Accept(int timeoutMs);

    void Close() noexcept;

private:
    Socket socket_;
    std::uint16_t port_ = 0;
};

} // namespace nt::platform
