#include "data/net/NSocketStream.h"

#include "data/net/NNetErrors.h"
#include "foundation/NTranslate.h"

#include <algorithm>

using nt::platform::IPv4Address;

NSocketStream::~NSocketStream() {
    Close();
}

void NSocketStream::MarkConnected() noexcept {
    datagram_ = false;
    ended_ = false;
    endedByError_ = false;
}

void NSocketStream::MarkEnded(bool byError) noexcept {
    ended_ = true;
    endedByError_ = byError;
}

int32_t NSocketStream::Read(void* buffer, int32_t count) {
    if (!socket_.IsOpen())
        NThrowNetworkError(NTranslate("The network socket stream has not been initialized."));
    if (count <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (total < count) {
        auto got = socket_.Receive(bytes + total, static_cast<size_t>(count - total), timeoutMs_);
        if (!got) {
            if (nt::platform::IsTimeOut(got.GetStatus()))
                NThrowNetworkTimeout();
            MarkEnded(true);
            break;
        }
        if (got.Value() == 0) {
            MarkEnded(false);
            break;
        }
        total += static_cast<int32_t>(got.Value());
    }
    return total > 0 ? total : -1;
}

void NSocketStream::Write(const void* bytes, int32_t count) {
    if (datagram_) {
        if (SendTo(bytes, count, targetAddress_, targetPort_) < count)
            NThrowNetworkError(NTranslate("Not all data have been sent."));
        return;
    }
    if (!socket_.IsOpen())
        NThrowNetworkError(NTranslate("Could not write to socket stream."));
    if (count <= 0)
        return;
    const auto* from = static_cast<const uint8_t*>(bytes);
    int32_t sent = 0;
    while (sent < count) {
        auto put = socket_.Send(from + sent, static_cast<size_t>(count - sent), timeoutMs_);
        if (!put) {
            if (nt::platform::IsTimeOut(put.GetStatus()))
                NThrowNetworkTimeout();
            MarkEnded(true);
            if (sent == 0)
                NThrowNetworkError(NTranslate("All data were not sent before target disconnected."));
            break;
        }
        sent += static_cast<int32_t>(put.Value());
    }
    if (sent < count)
        NThrowNetworkError(NTranslate("Not all data have been sent."));
}

int32_t NSocketStream::SendTo(const void* bytes, int32_t count, IPv4Address address, uint16_t port) {
    if (!socket_.IsOpen() || count < 0)
        return -1;
    auto put = socket_.SendTo(bytes, static_cast<size_t>(count), address, port, timeoutMs_);
    if (!put)
        return nt::platform::IsTimeOut(put.GetStatus()) ? 0 : -1;
    if (put.Value() == 0 && count > 0)
        return -1;
    return static_cast<int32_t>(put.Value());
}

void NSocketStream::OpenDatagram(IPv4Address address, uint16_t port) {
    NCheckNetworking();
    Close();
    if (!socket_.OpenDatagram())
        NThrowNetworkError(NTranslate("Could not create UDP socket."));
    MarkConnected();
    targetAddress_ = address;
    targetPort_ = port;
    datagram_ = true;
}

void NSocketStream::Close() noexcept {
    socket_.Close();
}
