#pragma once

#include "foundation/NRuntime.h"
#include "foundation/text/NString.h"

// Network failures throw `NException` with a translated message, an empty first text and code 512
// (`NDataError::kNetwork`); HTTP reply errors use code 513 (`NDataError::kHttpReply`).

/// Throws `text` (translated by the caller) with code 512.
[[noreturn]] void NThrowNetworkError(const NString& text);

/// Throws the translated "The network connection timed out." (code 512): a connect, send or receive that
/// waited longer than its socket's time-out.
[[noreturn]] void NThrowNetworkTimeout();

/// Throws `text` (translated by the caller) with code 513.
[[noreturn]] void NThrowHTTPReplyError(const NString& text);

/// Throws "WinSock could not be initializated." (code 512) when the socket library did not start. Every
/// socket operation calls it first: a failed start-up at load time is remembered, never thrown there.
void NCheckNetworking();

/// The runtime step that starts the socket library and records the outcome in the runtime (`NRuntime`).
/// The library entry adds it; the library is cleaned up when the process exits.
extern const NRuntimeHook NSocketLibraryHook;
