#include "data/net/NNetErrors.h"

#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "platform/NPlatformSocket.h"

namespace {

void StartSocketLibrary() {
    const bool started = nt::platform::StartNetworking().Ok();
    NRuntime::Get().SetSocketStartup(started ? NRuntime::SocketStartup::Succeeded
                                             : NRuntime::SocketStartup::Failed);
}

} // namespace

const NRuntimeHook NSocketLibraryHook = {"NSocketStream::SocketLibrary", StartSocketLibrary, nullptr};

void NThrowNetworkError(const NString& text) {
    throw NException(text, NDataError::kNetwork);
}

void NThrowNetworkTimeout() {
    NThrowNetworkError(NTranslate("The network connection timed out."));
}

void NThrowHTTPReplyError(const NString& text) {
    throw NException(text, NDataError::kHttpReply);
}

void NCheckNetworking() {
    const bool failedAtLoad = NRuntime::Get().GetSocketStartup() == NRuntime::SocketStartup::Failed;
    if (failedAtLoad || !nt::platform::StartNetworking())
        NThrowNetworkError(NTranslate("WinSock could not be initializated."));
}
