/*
 * Turns the bytes of an exchange reply into an XML tree, and prepares a library's own presets for
 * the way back. A reply is read under size limits, checked, and then stripped of presets the
 * library has already caught up with. For sending, a copy of the library is pruned to what may go
 * out. The presets without an index are also listed by place, a key of folder names and preset
 * name, so that they can be found and marked again in a library read anew. The presence of the
 * index attribute is what separates exchanged presets from unsent ones throughout.
 */
#include "gui/presets/NPresetExchangeDocument.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NXMLItem.h"
#include "data/xml/NXMLWholeDocument.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "presets/NPresetLibrary.h"

#include <algorithm>
#include <vector>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kName("name");
const NString kFolderName("Name");
const NString kExchangeIndex("ExchangeIndex");
const NString kEncoding("utf-8");
/// Between the names of a place: a character that XML text cannot hold.
const NString kPlaceSeparator(u"\x1F");

/// Bytes read from the network or the inflater at a time.
constexpr int32_t kBlockBytes = 16384;

bool IsPreset(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kPreset) == 0;
}
bool IsFolder(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kDirectory) == 0;
}

/// Copies `source` from where it stands into `target` until its end; false when more than `limit` bytes
/// came (one more than the limit is read).
bool CopyBounded(NStream& source, NMemoryStream& target, int64_t limit) {
    // With a limit of 20000, blocks of 16384 and 3616 bytes pass, and one byte more fails. The
    // total is tested before the write, so `target` never grows past the limit.
    std::vector<uint8_t> block(kBlockBytes);
    int64_t total = 0;
    for (;;) {
        const int32_t got = source.Read(block.data(), static_cast<int32_t>(block.size()));
        if (got <= 0)
            break;
        total += got;
        if (total > limit)
            return false;
        target.Write(block.data(), got);
    }
    target.Seek(0, NSeekOrigin::Start);
    return true;
}

// `NotCompressed` is no final failure: the caller then tries the same bytes as plain XML.
enum class Inflation { Done, NotCompressed, TooLarge };

/// Inflates `packed` from its start into `plain`, at most `kMaxExpandedPresetBytes`.
Inflation InflateBounded(NMemoryStream& packed, NMemoryStream& plain) {
    try {
        NZLibStream inflater(&packed, false, 100);
        if (!CopyBounded(inflater, plain, kMaxExpandedPresetBytes))
            return Inflation::TooLarge;
    } catch (const NException&) {
        // A stream that breaks off midway with an exception lands here too; `plain` may then hold
        // a part, which the caller does not read.
        return Inflation::NotCompressed;
    }
    return Inflation::Done;
}

bool ReadDocument(NStream& stream, NXMLItem& received) {
    try {
        return NReadWholeXMLDocument(received, stream, kEncoding);
    } catch (const NException&) {
        return false;
    }
}

bool HasContent(const NXMLItem& root) {
    return root.GetAttributes().GetCount() > 0 || root.GetSubItemCount() > 0;
}

// `check` is shared by the whole recursion. A nameless preset overrides an index out of range,
// whichever is met first, because the index is looked at only while the result is still `Usable`.
void CheckFolder(const NXMLItem& folder, NPresetExchangeReplyCheck& check) {
    for (const NXMLItem* item : folder.GetSubItems()) {
        if (IsPreset(*item)) {
            if (item->FindAttribute(kName) == nullptr) {
                check = NPresetExchangeReplyCheck::UnnamedPreset;
            } else if (check == NPresetExchangeReplyCheck::Usable) {
                const NAttribute* index = item->FindAttribute(kExchangeIndex);
                if (index != nullptr && index->value.ToInteger() > kMaxPresetExchangeIndex)
                    check = NPresetExchangeReplyCheck::IndexOutOfRange;
            }
        } else if (IsFolder(*item)) {
            item->GetRequiredAttribute(kFolderName);
            CheckFolder(*item, check);
        }
    }
}

/// Removes the presets of `folder` and below whose index lies under `local`; raises `largest` to every
/// received index.
void DropOld(NXMLItem& folder, int64_t local, int64_t& largest) {
    // Backwards, so that deleting an item does not shift those still to be visited.
    for (int32_t i = folder.GetSubItemCount() - 1; i >= 0; --i) {
        NXMLItem& item = *folder.GetSubItemAt(i);
        if (IsFolder(item)) {
            DropOld(item, local, largest);
            continue;
        }
        if (!IsPreset(item))
            continue;
        const NAttribute* stored = item.FindAttribute(kExchangeIndex);
        // A preset without an index counts as -1 and is dropped, as `local` is 0 for a library
        // that has none.
        const int64_t index = stored != nullptr ? stored->value.ToInteger() : -1;
        // Raised before the test below, so dropped presets count as well.
        largest = std::max(largest, index);
        if (index < local)
            item.Delete();
    }
}

// Any index, even "0", bars a preset from being sent. So does a name that is empty or contains
// "preset" in any case: "My Preset 3" stays back, "Warm Pad" goes.
bool IsSendable(const NXMLItem& preset) {
    if (preset.FindAttribute(kExchangeIndex) != nullptr)
        return false;
    const NString name = preset.GetRequiredAttribute(kName);
    return !name.IsEmpty() && name.FindNoCase(kPreset) < 0;
}

/// Keeps in `folder` the presets to send and the folders that hold any; the number of presets kept.
int32_t PruneForSending(NXMLItem& folder) {
    int32_t kept = 0;
    for (int32_t i = folder.GetSubItemCount() - 1; i >= 0; --i) {
        NXMLItem& item = *folder.GetSubItemAt(i);
        if (IsPreset(item)) {
            if (IsSendable(item))
                ++kept;
            else
                item.Delete();
        } else if (IsFolder(item)) {
            // The folder is pruned before it is judged, so a chain of folders without a preset to
            // send vanishes from the inside out. Items of other kinds are left alone but do not
            // keep their folder.
            const int32_t inside = PruneForSending(item);
            if (inside == 0)
                item.Delete();
            kept += inside;
        }
    }
    return kept;
}

NString PlaceOf(const NString& folderPlace, const NXMLItem& preset) {
    return folderPlace + preset.GetAttributeOr(kName, NString());
}

// The separator ends each folder name, so preset "C" in folder "AB" and preset "BC" in folder "A"
// get different places.
NString FolderPlace(const NString& parentPlace, const NXMLItem& folder) {
    return parentPlace + folder.GetAttributeOr(kFolderName, NString()) + kPlaceSeparator;
}

// Wider than `IsSendable`: presets held back for their name are listed too, and so get marked
// later.
void CollectUnoffered(const NXMLItem& folder, const NString& place, NPresetPlaces& places) {
    for (const NXMLItem* item : folder.GetSubItems()) {
        if (IsPreset(*item) && item->FindAttribute(kExchangeIndex) == nullptr)
            places.push_back(PlaceOf(place, *item));
        else if (IsFolder(*item))
            CollectUnoffered(*item, FolderPlace(place, *item), places);
    }
}

// Sorting and searching must both use this order; a binary search under another one would miss
// places.
bool PlaceLess(const NString& a, const NString& b) {
    return NCompareNoCase(a, b) < 0;
}

int32_t MarkOffered(NXMLItem& folder, const NString& place, const NPresetPlaces& sorted) {
    int32_t marked = 0;
    for (NXMLItem* item : folder.GetSubItems()) {
        if (IsPreset(*item) && item->FindAttribute(kExchangeIndex) == nullptr) {
            // Presets that share a place are all marked. One stored at a new place since the list
            // was made is not found and remains unsent.
            if (std::binary_search(sorted.begin(), sorted.end(), PlaceOf(place, *item), PlaceLess)) {
                item->SetAttribute(kExchangeIndex, NString("0"));
                ++marked;
            }
        } else if (IsFolder(*item)) {
            marked += MarkOffered(*item, FolderPlace(place, *item), sorted);
        }
    }
    return marked;
}

} // namespace

bool NReadPresetExchangeReply(NStream& body, NXMLItem& received) {
    received.Clear();
    NMemoryStream packed;
    if (!CopyBounded(body, packed, kMaxCompressedPresetBytes))
        return false;
    NMemoryStream plain;
    bool read = false;
    switch (InflateBounded(packed, plain)) {
    case Inflation::Done:
        read = ReadDocument(plain, received);
        break;
    case Inflation::NotCompressed:
        // The inflater has already read from `packed`, so it must be rewound before the second
        // attempt.
        packed.Seek(0, NSeekOrigin::Start);
        read = ReadDocument(packed, received);
        break;
    case Inflation::TooLarge:
        break;
    }
    // A bare root element counts as a failure, and a failed read leaves `received` empty instead
    // of partly filled.
    if (!read || !HasContent(received)) {
        received.Clear();
        return false;
    }
    return true;
}

NPresetExchangeReplyCheck NCheckPresetExchangeReply(const NXMLItem& received) {
    // First, so that the walk below is as deep as a library may be.
    NCheckPresetFolderDepth(received);
    NPresetExchangeReplyCheck check = NPresetExchangeReplyCheck::Usable;
    CheckFolder(received, check);
    return check;
}

int32_t NDropOldExchangePresets(const NXMLItem& library, NXMLItem& received) {
    const int64_t local = library.GetAttributeOr(kExchangeIndex, NString("0")).ToInteger();
    int64_t largest = 0;
    DropOld(received, local, largest);
    // One past the largest index, so that the next exchange drops what came now. With a library at
    // 5 and received indexes 3, 5 and 9, the 3 is dropped and the result is 10; a 9 received again
    // is then below it. The cap comes before the addition, which bounds the result.
    return static_cast<int32_t>(std::min(largest, kMaxPresetExchangeIndex) + 1);
}

int32_t NBuildPresetExchangeSend(const NXMLItem& library, NXMLItem& send) {
    // Pruning deletes items, so it works on a copy and `library` keeps all its presets.
    send = library;
    return PruneForSending(send);
}

// Must run before the presets are marked, since a marked one is no longer listed.
NPresetPlaces NCollectUnofferedPresets(const NXMLItem& library) {
    NPresetPlaces places;
    CollectUnoffered(library, NString(), places);
    return places;
}

int32_t NMarkOfferedPresets(NXMLItem& library, const NPresetPlaces& offered) {
    // The list arrives in document order, while the binary search needs it sorted.
    NPresetPlaces sorted = offered;
    std::sort(sorted.begin(), sorted.end(), PlaceLess);
    return MarkOffered(library, NString(), sorted);
}
