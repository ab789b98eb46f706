#pragma once

#include "foundation/text/NString.h"

/// The translation of a user-visible text from the global translation table; the text itself (shared, not
/// copied) when no table is installed or the table has no entry for it.
NString NTranslate(const NString& text);
