#include "platform/NPlatformSocket.h"

// The socket headers must come before the rest of the system's headers.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/win32/WinSupport.h"

#include <chrono>
#include <climits>

namespace nt::platform {

namespace {

using Clock = std::chrono::steady_clock;

Status Fail(int code) noexcept {
    WSASetLastError(code);
    return Status::Failure(static_cast<ErrorCode>(code));
}

Status FailFromSocketError() noexcept {
    return Fail(WSAGetLastError());
}

/// Starts the socket library once, at the first use, and cleans it up when the process exits.
class NetworkStart {
public:
    NetworkStart() noexcept {
        WSADATA data{};
        const int error = WSAStartup(MAKEWORD(2, 2), &data);
        if (error != 0)
            status_ = Status::Failure(static_cast<ErrorCode>(error));
    }
    ~NetworkStart() {
        if (status_)
            WSACleanup();
    }
    NetworkStart(const NetworkStart&) = delete;
    NetworkStart& operator=(const NetworkStart&) = delete;

    Status GetStatus() const noexcept { return status_; }

private:
    Status status_;
};

sockaddr_in SocketAddress(IPv4Address address, std::uint16_t port) noexcept {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

SOCKET AsSocket(std::intptr_t handle) noexcept {
    return static_cast<SOCKET>(handle);
}

Status MakeNonBlocking(SOCKET socket) noexcept {
    u_long on = 1;
    return ioctlsocket(socket, FIONBIO, &on) == 0 ? Status() : FailFromSocketError();
}

enum class Readiness { Read, Write, Connect };

/// Waits until `socket` is ready or the deadline (none for a negative time-out) has passed. A connect that
/// failed shows as an exception on the socket.
class Waiter {
public:
    explicit Waiter(int timeoutMs) noexcept
        : limited_(timeoutMs >= 0),
          deadline_(Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs)) {}

    Status Wait(SOCKET socket, Readiness readiness) const noexcept {
        fd_set ready;
        fd_set failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(socket, &ready);
        FD_SET(socket, &failed);
        timeval wait{};
        if (limited_) {
            const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline_ - Clock::now()).count();
            wait.tv_sec = left > 0 ? static_cast<long>(left / 1000000) : 0;
            wait.tv_usec = left > 0 ? static_cast<long>(left % 1000000) : 0;
        }
        const bool reading = readiness == Readiness::Read;
        const int count =
            select(0, reading ? &ready : nullptr, reading ? nullptr : &ready,
                   readiness == Readiness::Connect ? &failed : nullptr, limited_ ? &wait : nullptr);
        if (count == SOCKET_ERROR)
            return FailFromSocketError();
        if (count == 0)
            return Fail(WSAETIMEDOUT);
        if (readiness == Readiness::Connect && FD_ISSET(socket, &failed)) {
            int error = 0;
            int length = sizeof error;
            getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
            return Fail(error != 0 ? error : WSAECONNREFUSED);
        }
        return {};
    }

private:
    bool limited_;
    Clock::time_point deadline_;
};

int Piece(std::size_t count) noexcept {
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

} // namespace

Status StartNetworking() noexcept {
    static const NetworkStart start;
    if (!start.GetStatus())
        WSASetLastError(static_cast<int>(start.GetStatus().Code()));
    return start.GetStatus();
}

bool IsTimeOut(const Status& status) noexcept {
    return !status.Ok() && status.Code() == WSAETIMEDOUT;
}

Result<HostEntry> ResolveHostName(std::string_view name) {
    if (Status started = StartNetworking(); !started)
        return started;
    const std::string text(name);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(text.c_str(), nullptr, &hints, &found); error != 0)
        return Fail(error);
    HostEntry entry;
    entry.name = found->ai_canonname != nullptr ? found->ai_canonname : text;
    entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return entry;
}

Result<std::string> ReverseLookup(IPv4Address address) {
    if (Status started = StartNetworking(); !started)
        return started;
    const sockaddr_in where = SocketAddress(address, 0);
    char name[NI_MAXHOST] = {};
    const int error = getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, name, sizeof name,
                                  nullptr, 0, NI_NAMEREQD);
    if (error != 0)
        return Fail(error);
    return std::string(name);
}

Result<std::string> LocalHostName() {
    if (Status started = StartNetworking(); !started)
        return started;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return FailFromSocketError();
    return std::string(name);
}

Status Socket::ConnectTcp(IPv4Address address, std::uint16_t port, int timeoutMs) {
    Close();
    if (Status started = StartNetworking(); !started)
        return started;
    const Waiter waiter(timeoutMs);
    const SOCKET created = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (created == INVALID_SOCKET)
        return FailFromSocketError();
    handle_ = static_cast<std::intptr_t>(created);
    Status status = MakeNonBlocking(created);
    if (status) {
        const sockaddr_in where = SocketAddress(address, port);
        if (connect(created, reinterpret_cast<const sockaddr*>(&where), sizeof where) == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            status = error == WSAEWOULDBLOCK ? waiter.Wait(created, Readiness::Connect) : Fail(error);
        }
    }
    if (!status) {
        Close();
        return Fail(static_cast<int>(status.Code()));
    }
    return {};
}

Status Socket::OpenDatagram() {
    Close();
    if (Status started = StartNetworking(); !started)
        return started;
    const SOCKET created = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (created == INVALID_SOCKET)
        return FailFromSocketError();
    handle_ = static_cast<std::intptr_t>(created);
    if (Status status = MakeNonBlocking(created); !status) {
        Close();
        return Fail(static_cast<int>(status.Code()));
    }
    return {};
}

Result<std::size_t> Socket::Send(const void* bytes, std::size_t count, int timeoutMs) {
    if (!IsOpen())
        return Fail(WSAENOTSOCK);
    if (count == 0)
        return std::size_t{0};
    const Waiter waiter(timeoutMs);
    for (;;) {
        if (Status ready = waiter.Wait(AsSocket(handle_), Readiness::Write); !ready)
            return ready;
        const int sent = send(AsSocket(handle_), static_cast<const char*>(bytes), Piece(count), 0);
        if (sent > 0)
            return static_cast<std::size_t>(sent);
        if (sent == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)
            return FailFromSocketError();
    }
}

Result<std::size_t> Socket::Receive(void* buffer, std::size_t count, int timeoutMs) {
    if (!IsOpen())
        return Fail(WSAENOTSOCK);
    if (count == 0)
        return std::size_t{0};
    const Waiter waiter(timeoutMs);
    for (;;) {
        if (Status ready = waiter.Wait(AsSocket(handle_), Readiness::Read); !ready)
            return ready;
        const int got = recv(AsSocket(handle_), static_cast<char*>(buffer), Piece(count), 0);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return FailFromSocketError();
    }
}

Result<std::size_t> Socket::SendTo(const void* bytes, std::size_t count, IPv4Address address,
                                   std::uint16_t port, int timeoutMs) {
    if (!IsOpen())
        return Fail(WSAENOTSOCK);
    const Waiter waiter(timeoutMs);
    const sockaddr_in where = SocketAddress(address, port);
    for (;;) {
        if (Status ready = waiter.Wait(AsSocket(handle_), Readiness::Write); !ready)
            return ready;
        const int sent = sendto(AsSocket(handle_), static_cast<const char*>(bytes), Piece(count), 0,
                                reinterpret_cast<const sockaddr*>(&where), sizeof where);
        if (sent != SOCKET_ERROR)
            return static_cast<std::size_t>(sent);
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return FailFromSocketError();
    }
}

void Socket::Close() noexcept {
    if (handle_ == kNoHandle)
        return;
    const int error = WSAGetLastError();
    closesocket(AsSocket(handle_));
    WSASetLastError(error);
    handle_ = kNoHandle;
}

Status TcpListener::Listen(IPv4Address address, std::uint16_t port, int backlog) {
    Close();
    if (Status started = StartNetworking(); !started)
        return started;
    const SOCKET created = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (created == INVALID_SOCKET)
        return FailFromSocketError();
    socket_.handle_ = static_cast<std::intptr_t>(created);
    sockaddr_in where = SocketAddress(address, port);
    int length = sizeof where;
    Status status = MakeNonBlocking(created);
    if (status && (bind(created, reinterpret_cast<const sockaddr*>(&where), sizeof where) == SOCKET_ERROR ||
                   listen(created, backlog) == SOCKET_ERROR ||
                   getsockname(created, reinterpret_cast<sockaddr*>(&where), &length) == SOCKET_ERROR))
        status = FailFromSocketError();
    if (!status) {
        Close();
        return Fail(static_cast<int>(status.Code()));
    }
    port_ = ntohs(where.sin_port);
    return {};
}

Result<Socket> TcpListener::Accept(int timeoutMs) {
    if (!socket_.IsOpen())
        return Fail(WSAENOTSOCK);
    const Waiter waiter(timeoutMs);
    for (;;) {
        if (Status ready = waiter.Wait(AsSocket(socket_.handle_), Readiness::Read); !ready)
            return ready;
        const SOCKET accepted = accept(AsSocket(socket_.handle_), nullptr, nullptr);
        if (accepted != INVALID_SOCKET) {
            Socket connection;
            connection.handle_ = static_cast<std::intptr_t>(accepted);
            if (Status status = MakeNonBlocking(accepted); !status)
                return status;
            return connection;
        }
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK && error != WSAECONNRESET)
            return Fail(error);
    }
}

void TcpListener::Close() noexcept {
    socket_.Close();
    port_ = 0;
}

} // namespace nt::platform
