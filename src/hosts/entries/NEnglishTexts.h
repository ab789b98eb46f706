#pragma once

#include "foundation/text/NTranslation.h"

#include <memory>

// The library's English display texts. Its fixed texts are written once in the code and serve as the keys of
// every translation, so they stay as they are, slips of the pen included; the English table shows those
// texts corrected.

/// A new table with the English display text of every key that needs one.
std::unique_ptr<NTranslationTable> NMakeEnglishTranslationTable();

/// Adds the module hook that installs the English table as each module initialises (the module's
/// destruction deletes it again). Called from the library's load, before any module is made.
void NAddEnglishTextsModuleHook() noexcept;
