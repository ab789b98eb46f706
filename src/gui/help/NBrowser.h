#pragma once

#include "foundation/text/NString.h"

// The user's browser and mail program, reached through one hook each, so that tests can record what would
// be opened. GUI thread.

/// Opens `address` (a web address, or an absolute path of a local file) in the user's browser. Throws
/// `NException` when the system cannot open it.
using NBrowserHook = void (*)(const NString& address);
/// Opens a new message to `address` with `subject` (none when empty) in the user's mail program.
using NMailHook = void (*)(const NString& address, const NString& subject);

/// Null restores the default: the system's browser (`NFile::ExecuteWWW`; a local path without a drive
/// goes as a "file://" address).
void NSetBrowserHook(NBrowserHook hook) noexcept;
/// Null restores the default: the system's mail program (`NFile::ExecuteMail`).
void NSetMailHook(NMailHook hook) noexcept;

void NOpenInBrowser(const NString& address);
void NOpenMail(const NString& address, const NString& subject = NString());
