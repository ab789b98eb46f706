#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <vector>

class NStream;
class NXMLItem;

// The documents of the online preset exchange, without network or window: the reply to "receive" read,
// checked and made ready to merge into a library, and the document of the user's own presets that "send"
// uploads. `NExchangePresetsOnline` (NPresetExchange.h) runs them between its requests.
//
// Walks follow the library's structure (presets and folders directly in folders); a preset's own content
// is never looked into.

/// The largest exchange index a received preset may carry: the library's new index is one more.
inline constexpr int64_t kMaxPresetExchangeIndex = 2147483646;

/// Reads the body of a receive reply into `received`: a zlib-compressed XML document, or the same bytes as
/// plain XML. False when it is of no use: more than `kMaxCompressedPresetBytes` of body, more than
/// `kMaxExpandedPresetBytes` once inflated, no whole document, or a root element with neither attributes
/// nor sub-elements. Reads `body` to its end, but never more than one byte past the limit.
bool NReadPresetExchangeReply(NStream& body, NXMLItem& received);

/// What a received document, read whole, holds.
enum class NPresetExchangeReplyCheck {
    Usable,
    /// A received preset has no "name": nothing of the reply may be taken.
    UnnamedPreset,
    /// A received "ExchangeIndex" lies above `kMaxPresetExchangeIndex`: no index can follow it.
    IndexOutOfRange,
};

/// Looks at every preset and folder of `received` before anything changes. Throws the required-attribute
/// error for a folder without "Name", and `NException` for folders nested deeper than
/// `kMaxPresetFolderLevels`.
NPresetExchangeReplyCheck NCheckPresetExchangeReply(const NXMLItem& received);

/// Drops from a checked `received` the presets older than the library's "ExchangeIndex" (0 when missing;
/// a received preset without "ExchangeIndex" counts as -1, so it is always old, unless the library has
/// a negative index). Returns the exchange index of this reply: one more than the largest received index,
/// at least 1, with which the presets left are merged (`NMergePresetFolder`).
int32_t NDropOldExchangePresets(const NXMLItem& library, NXMLItem& received);

/// Makes `send` the document of the user's own presets to upload: a copy of `library` without the presets
/// that came from the exchange or were offered before (those with "ExchangeIndex"), without those whose
/// name is empty or contains "preset" in any case, and without the folders that are left without a preset
/// at any depth. Returns the number of presets in it. Throws the required-attribute error for an own preset
/// without "name".
int32_t NBuildPresetExchangeSend(const NXMLItem& library, NXMLItem& send);

/// The places of the presets without "ExchangeIndex" in `library`, each the "Name"s of its folders and its
/// own "name", compared without regard to case: the presets a send offers, which are marked once it went
/// through (`NMarkOfferedPresets`).
using NPresetPlaces = std::vector<NString>;
NPresetPlaces NCollectUnofferedPresets(const NXMLItem& library);
/// Sets "ExchangeIndex" = "0" on the presets of `library` without one whose place is among `offered`.
/// Returns how many it marked.
int32_t NMarkOfferedPresets(NXMLItem& library, const NPresetPlaces& offered);
