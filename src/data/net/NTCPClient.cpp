#include "data/net/NTCPClient.h"

#include "data/net/NNetErrors.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <string>

NTCPClient::~NTCPClient() = default;

void NTCPClient::ResolveLocalHostIfPossible() noexcept {
    NCatchAll("NTCPClient::ResolveLocalHostIfPossible", [this] {
        local_ = NNetEntity();
        local_.ResolveLocalHost();
    });
}

void NTCPClient::Connect(uint16_t port, const NString& host) {
    NCheckNetworking();
    Close();
    ResolveLocalHostIfPossible();
    const NSharedBytes narrow = host.ToNarrow(false);
    const auto dotted = nt::platform::ParseIPv4(
        std::string_view(reinterpret_cast<const char*>(narrow.Data()), static_cast<size_t>(narrow.Size())));
    if (dotted)
        remote_.SetAddress(*dotted);
    else
        remote_.Resolve(host);
    ConnectSocket(port);
}

void NTCPClient::ConnectSocket(uint16_t port) {
    NCheckNetworking();
    if (port != 0)
        remote_.port = port;
    if (!socket_.ConnectTcp(remote_.address, remote_.port, GetTimeout()))
        NThrowNetworkError(
            NFormatter(NTranslate("Could not connect to a TCP server (host {0}, port {1}, code {2})."))
                .Arg(NIPv4ToText(remote_.address))
                .Arg(remote_.port)
                .Arg(-1)
                .GetText());
    MarkConnected();
}
