#pragma once

#include "data/net/NNetEntity.h"
#include "data/streams/NStream.h"
#include "platform/NPlatformSocket.h"

#include <cstdint>

/// A stream over one socket: a TCP connection (made by `NTCPClient`) or, in datagram mode, a UDP socket
/// whose writes go to one target.
///
/// Every wait, for data to arrive or for room to send, lasts at most the stream's time-out (30 s unless
/// set otherwise); a wait that runs out throws "The network connection timed out." (code 512), so a silent
/// server never blocks the caller for ever. The other network errors are `NException`s with code 512 as
/// well. Of the other `NStream` operations only forward `Seek` (by reading) works. A socket stream belongs
/// to one thread at a time.
class NSocketStream : public NStream {
public:
    NSocketStream() noexcept = default;
    /// Closes the socket.
    ~NSocketStream() override;

    /// Reads until `count` bytes have arrived or the connection ends: the number read, or -1 when it ended
    /// before any byte. The peer closing the connection, or an error of the connection, sets `IsEnded`;
    /// after an error `EndedByError` tells the two apart. Throws "The network socket stream has not been
    /// initialized." without a socket, and the time-out error.
    int32_t Read(void* buffer, int32_t count) override;

    /// Sends all `count` bytes. Throws "Could not write to socket stream." without a socket; "All data were
    /// not sent before target disconnected." when the connection ended before any byte went (setting
    /// `IsEnded`); "Not all data have been sent." when it ended part way; and the time-out error. In
    /// datagram mode the bytes go to the target as one datagram.
    void Write(const void* bytes, int32_t count) override;

    /// Sends one datagram to `address` and `port` (datagram mode): the bytes sent; 0 when there was no room
    /// within the time-out; -1 on an error or when nothing was sent.
    int32_t SendTo(const void* bytes, int32_t count, nt::platform::IPv4Address address, uint16_t port);

    /// Closes any socket, then opens a UDP socket in datagram mode: writes go to `address` and `port`.
    void OpenDatagram(nt::platform::IPv4Address address, uint16_t port);

    /// Closes the socket; nothing when there is none.
    void Close() noexcept;

    bool HasSocket() const noexcept { return socket_.IsOpen(); }
    /// True after construction, and once the peer closed the connection or an error ended a transfer;
    /// false after a successful connect.
    bool IsEnded() const noexcept { return ended_; }
    /// True when the last transfer was ended by an error of the connection rather than by the peer
    /// closing it.
    bool EndedByError() const noexcept { return endedByError_; }

    /// The time-out of every wait, in milliseconds.
    int GetTimeout() const noexcept { return timeoutMs_; }
    void SetTimeout(int timeoutMs) noexcept { timeoutMs_ = timeoutMs; }

    /// This computer, as far as it could be resolved when the connection was made.
    const NNetEntity& GetLocalHost() const noexcept { return local_; }

protected:
    /// A connection has been made: transfers may run, and writes go over the connection.
    void MarkConnected() noexcept;

    nt::platform::Socket socket_;
    NNetEntity local_;

private:
    void MarkEnded(bool byError) noexcept;

    nt::platform::IPv4Address targetAddress_ = 0;
    uint16_t targetPort_ = 0;
    bool datagram_ = false;
    bool ended_ = true;
    bool endedByError_ = false;
    int timeoutMs_ = nt::platform::kDefaultNetworkTimeoutMs;
};
