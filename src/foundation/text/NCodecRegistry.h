#pragma once

#include "foundation/text/NTextCodec.h"

namespace NEncoding {

/// The codec for an encoding name, as an XML declaration or a caller gives it; names are compared with
/// `NCompareNoCase`. An empty name gives ASCII; "utf8" and "utf-8" give UTF-8, "utf16" and "utf-16"
/// UTF-16; the 72 names and aliases of the code pages give their table codecs. Any other name throws
/// `NException` "No codec found for encoding {0}." (code 0). The first lookup of a code-page name fills
/// the registry, once per process, under a lock; later lookups only read and may run on any thread.
const Codec* GetCodec(const NString& name);

/// Empties the registry and frees the code pages' reverse tables (module teardown); both are rebuilt on
/// demand. Not while another thread looks codecs up.
void ReleaseCodecTables() noexcept;

} // namespace NEncoding
