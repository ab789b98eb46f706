#include "platform/NPlatformSocket.h"

#include "platform/posix/PosixSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nt::platform {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in SocketAddress(IPv4Address address, std::uint16_t port) noexcept {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

/// The resolver's codes are not errno values.
Status ResolverFailure(int code) noexcept {
    switch (code) {
    case EAI_SYSTEM:
        return posix::FailFromErrno();
    case EAI_AGAIN:
        return posix::Fail(EAGAIN);
    case EAI_MEMORY:
        return posix::Fail(ENOMEM);
    default:
        return posix::Fail(ENXIO);
    }
}

/// Waits until `fd` is ready for `events` or the deadline (none for a negative time-out) has passed.
class Waiter {
public:
    explicit Waiter(int timeoutMs) noexcept
        : limited_(timeoutMs >= 0),
          deadline_(Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs)) {}

    Status Wait(int fd, short events) const noexcept {
        for (;;) {
            int wait = -1;
            if (limited_) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
                wait = left > 0 ? static_cast<int>(left) : 0;
            }
            pollfd entry{fd, events, 0};
            const int ready = poll(&entry, 1, wait);
            if (ready > 0)
                return {};
            if (ready == 0)
                return posix::Fail(ETIMEDOUT);
            if (errno != EINTR)
                return posix::FailFromErrno();
        }
    }

private:
    bool limited_;
    Clock::time_point deadline_;
};

bool WouldBlock(int error) noexcept {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

Status StartNetworking() noexcept {
    return {};
}

bool IsTimeOut(const Status& status) noexcept {
    return !status.Ok() && status.Code() == ETIMEDOUT;
}

Result<HostEntry> ResolveHostName(std::string_view name) {
    const std::string text(name);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (const int error = getaddrinfo(text.c_str(), nullptr, &hints, &found); error != 0)
        return ResolverFailure(error);
    HostEntry entry;
    entry.name = found->ai_canonname != nullptr ? found->ai_canonname : text;
    entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return entry;
}

Result<std::string> ReverseLookup(IPv4Address address) {
    const sockaddr_in where = SocketAddress(address, 0);
    char name[NI_MAXHOST] = {};
    const int error = getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, name, sizeof name,
                                  nullptr, 0, NI_NAMEREQD);
    if (error != 0)
        return ResolverFailure(error);
    return std::string(name);
}

Result<std::string> LocalHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return posix::FailFromErrno();
    return std::string(name);
}

Status Socket::ConnectTcp(IPv4Address address, std::uint16_t port, int timeoutMs) {
    Close();
    const Waiter waiter(timeoutMs);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return posix::FailFromErrno();
    handle_ = fd;
    const sockaddr_in where = SocketAddress(address, port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            const Status failure = posix::FailFromErrno();
            Close();
            return posix::Fail(static_cast<int>(failure.Code()));
        }
        if (Status ready = waiter.Wait(fd, POLLOUT); !ready) {
            Close();
            return posix::Fail(static_cast<int>(ready.Code()));
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0) {
            Close();
            return posix::Fail(error);
        }
    }
    return {};
}

Status Socket::OpenDatagram() {
    Close();
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return posix::FailFromErrno();
    handle_ = fd;
    return {};
}

Result<std::size_t> Socket::Send(const void* bytes, std::size_t count, int timeoutMs) {
    if (!IsOpen())
        return posix::Fail(EBADF);
    if (count == 0)
        return std::size_t{0};
    const Waiter waiter(timeoutMs);
    const int fd = static_cast<int>(handle_);
    for (;;) {
        if (Status ready = waiter.Wait(fd, POLLOUT); !ready)
            return ready;
        const ssize_t sent = send(fd, bytes, count, MSG_NOSIGNAL);
        if (sent > 0)
            return static_cast<std::size_t>(sent);
        if (sent < 0 && !WouldBlock(errno))
            return posix::FailFromErrno();
    }
}

Result<std::size_t> Socket::Receive(void* buffer, std::size_t count, int timeoutMs) {
    if (!IsOpen())
        return posix::Fail(EBADF);
    if (count == 0)
        return std::size_t{0};
    const Waiter waiter(timeoutMs);
    const int fd = static_cast<int>(handle_);
    for (;;) {
        if (Status ready = waiter.Wait(fd, POLLIN); !ready)
            return ready;
        const ssize_t got = recv(fd, buffer, count, 0);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (!WouldBlock(errno))
            return posix::FailFromErrno();
    }
}

Result<std::size_t> Socket::SendTo(const void* bytes, std::size_t count, IPv4Address address,
                                   std::uint16_t port, int timeoutMs) {
    if (!IsOpen())
        return posix::Fail(EBADF);
    const Waiter waiter(timeoutMs);
    const int fd = static_cast<int>(handle_);
    const sockaddr_in where = SocketAddress(address, port);
    for (;;) {
        if (Status ready = waiter.Wait(fd, POLLOUT); !ready)
            return ready;
        const ssize_t sent =
            sendto(fd, bytes, count, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&where), sizeof where);
        if (sent >= 0)
            return static_cast<std::size_t>(sent);
        if (!WouldBlock(errno))
            return posix::FailFromErrno();
    }
}

void Socket::Close() noexcept {
    if (handle_ == kNoHandle)
        return;
    ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
}

Status TcpListener::Listen(IPv4Address address, std::uint16_t port, int backlog) {
    Close();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return posix::FailFromErrno();
    socket_.handle_ = fd;
    const int reuse = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in where = SocketAddress(address, port);
    socklen_t length = sizeof where;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
        const int error = errno;
        Close();
        return posix::Fail(error);
    }
    port_ = ntohs(where.sin_port);
    return {};
}

Result<Socket> TcpListener::Accept(int timeoutMs) {
    if (!socket_.IsOpen())
        return posix::Fail(EBADF);
    const Waiter waiter(timeoutMs);
    const int fd = static_cast<int>(socket_.handle_);
    for (;;) {
        if (Status ready = waiter.Wait(fd, POLLIN); !ready)
            return ready;
        const int accepted = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0) {
            Socket connection;
            connection.handle_ = accepted;
            return connection;
        }
        if (!WouldBlock(errno) && errno != ECONNABORTED)
            return posix::FailFromErrno();
    }
}

void TcpListener::Close() noexcept {
    socket_.Close();
    port_ = 0;
}

} // namespace nt::platform
