#pragma once

#include "foundation/text/NString.h"

// Where the online services of the shell reach the maker: the web server (the build setting
// NT_WEB_SERVER), the support e-mail address (NT_SUPPORT_ADDRESS) and the check code of the notes posted
// to the server (NT_SUBMISSION_CHECK). Every service takes the server from `NGetWebServer` and builds its
// addresses on it; no other address is made anywhere. Any thread.

/// The maker's web server: a host name, optionally followed by ":" and a port (80 without one), as the
/// services hand it to `NParseURL` with their path behind it.
NString NGetWebServer();

/// `path` (beginning with "/") on the web server, without scheme: "host[:port]/path".
NString NGetWebServerAddress(const NString& path);

/// The maker's support e-mail address.
NString NGetSupportAddress();

/// The check code that signs a note to the server: the decimal text of the current year in UTC times the
/// check multiplier, as a signed 32-bit product. The server knows the same multiplier; the code itself is
/// never sent.
NString NGetSubmissionCheckCode();

/// For tests only: every service talks to `server` ("127.0.0.1:port", the test's own server) from now on;
/// an empty text restores the build setting.
void NSetWebServerForTesting(const NString& server);
