#pragma once

#include <cstdint>

/// Where the effect shell reaches its maker. All three are build settings (`NTESSELLA_WEB_SERVER`,
/// `NTESSELLA_SUPPORT_ADDRESS`, `NTESSELLA_SUBMISSION_CHECK`); the default addresses lie under the reserved
/// ".invalid" domain, so that no build reaches a real server unless it names one.
namespace NShellAddresses {

/// The host name of the maker's web server (port 80): the update check, the product and tutorial pages,
/// note submission, the online preset exchange and the VST 3 factory information.
inline constexpr const char* kWebServer = NT_WEB_SERVER;
/// The support e-mail address.
inline constexpr const char* kSupportAddress = NT_SUPPORT_ADDRESS;
/// The fixed multiplier of a note submission's check code (the year times this number, as a signed 32-bit
/// product), which the server uses too.
inline constexpr int32_t kSubmissionCheckMultiplier = NT_SUBMISSION_CHECK;

} // namespace NShellAddresses
