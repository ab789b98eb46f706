#pragma once

#include "foundation/text/NString.h"

/// The translation of a user-visible text from the global translation table; the text itself (shared, not
/// copied) when no table is installed or the table has no entry for it. `context` tells apart equal texts
/// that translate differently; most callers leave it empty.
NString NTranslate(const NString& text, const NString& context = NString());
