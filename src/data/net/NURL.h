#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

/// Splits `url` into the host, the path and the port. Everything up to and including "://" is dropped
/// (the scheme is not looked at); the host part runs up to the first "/", and `path` is the rest from that
/// "/" on, or "/" when there is none. A ":" in the host part ends the host and gives the decimal port
/// behind it; no port, or one that is 0, not a number or above 65535, gives 80.
void NParseURL(const NString& url, NString& host, NString& path, uint16_t& port);

/// Percent-encodes a path for a request line: the text's UTF-8 bytes 0-32 (control characters and the
/// blank) and 128-255 (every byte of a character beyond ASCII) become "%" and two upper-case hexadecimal
/// digits; all other characters stay. "/a b" gives "/a%20b".
NString NEncodeURLPath(const NString& text);

/// Percent-encodes a form value: every UTF-8 byte other than A-Z, a-z and 0-9 becomes "%" and two
/// upper-case hexadecimal digits. "x y&z" gives "x%20y%26z", U+00E9 gives "%C3%A9".
NString NEncodeURLValue(const NString& text);
