#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NAudioPlugin;
class NXMLItem;

// The plug-in state that hosts store in their projects: one XML document whose root element is "settings"
// and whose content is what `NAudioPlugin::Store` writes, compressed with zlib, with the declaration of the
// encoding "utf-8". The bytes are exactly the compressed stream, without prefix or terminator. Reading also
// accepts the same document as plain XML text. Both host adapters store and load through these functions.

/// The state's root element.
inline constexpr char kHostStateRootName[] = "settings";

/// The most bytes a state may hold, compressed or not, and the most a compressed state may inflate to:
/// generous for the largest state (eight preset slots of drawn curves), small enough that a damaged or
/// hostile project cannot exhaust a 32-bit host's memory.
inline constexpr int64_t kMaxHostStateSize = int64_t{64} << 20;

/// The document of `settings`, compressed. Throws `NException` when it cannot be written.
NSharedBytes NWriteHostStateDocument(const NXMLItem& settings);

/// Reads a state document from `size` bytes at `data` into `settings`: compressed, or else plain XML. The
/// document must be whole, with the root element "settings" closed, and within the size limits. True when
/// it was read; false for anything else, and then `settings` holds nothing of it. Throws only
/// "Out of memory." (`NException`).
bool NReadHostStateDocument(NXMLItem& settings, const void* data, int64_t size);

/// The plug-in's whole state (`NAudioPlugin::Store` into "settings"), as the document above. Throws
/// `NException` when the plug-in cannot store or the document cannot be written.
NSharedBytes NStoreHostState(NAudioPlugin& plugin);

/// Loads a state that `NStoreHostState` made, or the same document as plain XML. False when the bytes are
/// no readable state or the plug-in's loading failed; the plug-in then keeps its settings. Lets no
/// exception out.
bool NLoadHostState(NAudioPlugin& plugin, const void* data, int64_t size) noexcept;
