#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>

// The preset library file: one XML document per preset manager, a tree of folders ("Directory" with the
// attribute "Name") and presets ("preset"), element and attribute names compared without regard to case.
//
// A preset is kept either plain (the attributes and sub-items its class writes, with or without "name") or
// compressed: the attributes "name", "compressed" = "1" and, when the plain form had it, "ExchangeIndex";
// no sub-items; the text is the plain element written as a compact "utf-8" document, zlib-compressed at
// level 9, in upper-case hexadecimal. Only the presence of "compressed" marks the form.
//
// Library order numbers the presets: the presets directly in a folder in file order, then those of each
// sub-folder in file order, depth first. Top-level presets therefore come before all presets in folders.
//
// Folders nest at most `kMaxPresetFolderLevels` deep, as deep as the XML reader reads; every walk below
// refuses a deeper tree, which only a document built in memory can have, with an `NException`.

/// The root element and the folders below it: the reader's depth limit.
inline constexpr int32_t kMaxPresetFolderLevels = NXMLItem::kMaxLevels;
/// The longest compressed preset that is expanded, in bytes of zlib data (twice as many hexadecimal digits).
inline constexpr int64_t kMaxCompressedPresetBytes = 16 << 20;
/// The largest plain document a compressed preset may expand to, in bytes.
inline constexpr int64_t kMaxExpandedPresetBytes = 64 << 20;

using NPresetItemList = NList<NXMLItem*>;

/// Appends the presets of `folder` in library order to `list` (pointers into the document).
void NCollectPresetItems(NXMLItem& folder, NPresetItemList& list);

/// Brings every preset below `root` into the compressed form, walking in document order; returns how many
/// it converted. A preset without "name" stops the walk at once with the result 0 (those converted before
/// stay converted), so libraries whose presets have no names stay plain.
int32_t NCompressPresetItems(NXMLItem& root);

/// Makes `target` the plain form of `preset`: the expanded text of a compressed preset, else a copy. A
/// compressed text that is no complete hexadecimal zlib stream of an XML document, or exceeds
/// `kMaxCompressedPresetBytes` or `kMaxExpandedPresetBytes`, throws `NException` with an empty message.
void NExpandPresetItem(const NXMLItem& preset, NXMLItem& target);

/// Result of merging one folder into another.
struct NPresetMergeCount {
    /// Presets appended to the local side.
    int32_t added = 0;
    /// Received presets left out because the local folder already had one of that name.
    int32_t skipped = 0;
};

/// Adds to `local` what `received` holds and `local` lacks, matching presets by "name" and folders by
/// "Name" without regard to case; never changes or removes anything `local` has. Every preset added gets
/// "ExchangeIndex" = `exchangeIndex`. Two received presets of one new name are both added. A preset
/// without "name" or a folder without "Name" throws the required-attribute error; what was added before
/// stays.
NPresetMergeCount NMergePresetFolder(NXMLItem& local, NXMLItem& received, int32_t exchangeIndex);

/// Sets "ExchangeIndex" = `index` on the presets of the folder tree (with `all`, on every one; else only
/// where it is missing); returns how many it set.
int32_t NMarkExchangeIndex(NXMLItem& folder, bool all, const NString& index);

/// Merges the library file at `otherPath` into the one at `libraryPath` and writes the latter back
/// (indented, "utf-8", by temporary file and replacement) only when a preset was added. Nothing is written
/// when either file cannot be read or the merge throws.
NPresetMergeCount NMergePresetLibraryFile(const NString& libraryPath, const NString& otherPath,
                                          int32_t exchangeIndex);

/// Reads the library file at `path` into `library`, which takes the root element's name. Throws the open
/// error, the parser's errors, and `NException` for a file without an element or whose root element is
/// never closed (a file cut short): a library is read whole or not at all.
void NLoadPresetLibraryFile(NXMLItem& library, const NString& path);

/// Writes a library: compresses its presets (`NCompressPresetItems`), creates the folder of `path` when
/// missing and saves the document indented in "utf-8" by temporary file and replacement, so that a failed
/// write leaves the old file whole.
void NSavePresetLibrary(NXMLItem& root, const NString& path);

/// Throws `NException` when folders below `root` nest deeper than `kMaxPresetFolderLevels`.
void NCheckPresetFolderDepth(const NXMLItem& root);
