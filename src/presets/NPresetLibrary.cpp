/*
 * Loads, saves, merges, compresses and expands preset libraries held as XML trees of nested
 * folders and presets. Loading keeps presets in the form they have in the file; saving first packs
 * the plain ones, and a single preset is unpacked on request into a separate item. A merge works
 * on two loaded trees and marks what it takes over with an exchange index, which compression
 * carries along. The recursive folder walks count levels from 1 at their root and throw once the
 * limit is passed, which bounds the recursion on damaged or hostile input.
 */
#include "presets/NPresetLibrary.h"

#include "data/files/NFileSystem.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NXMLWholeDocument.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"

#include <algorithm>
#include <vector>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kName("name");
// Folders carry their name in `Name`, presets in `name`; the two keys are not interchangeable in
// the look-ups below.
const NString kFolderName("Name");
const NString kCompressed("compressed");
const NString kExchangeIndex("ExchangeIndex");
const NString kEncoding("utf-8");

bool IsPreset(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kPreset) == 0;
}
bool IsFolder(const NXMLItem& item) {
    return NCompareNoCase(item.Name(), kDirectory) == 0;
}

/// `level` is the depth of `folder` below the root of the walk, the root being level 1.
void CheckLevel(int32_t level) {
    if (level > kMaxPresetFolderLevels)
        throw NException(NTranslate("Preset folders are nested too deeply."));
}

void CollectPresets(NXMLItem& folder, NPresetItemList& list, int32_t level) {
    CheckLevel(level);
    // Two passes put a folder's own presets ahead of those in its subfolders, whatever their order
    // in the XML. A folder holding subfolder F (with preset X) and then preset A is listed as A,
    // X.
    for (NXMLItem* item : folder.GetSubItems())
        if (IsPreset(*item))
            list.Add(item);
    for (NXMLItem* item : folder.GetSubItems())
        if (IsFolder(*item))
            CollectPresets(*item, list, level + 1);
}

void CheckFolderDepth(const NXMLItem& folder, int32_t level) {
    CheckLevel(level);
    for (const NXMLItem* item : folder.GetSubItems())
        if (IsFolder(*item))
            CheckFolderDepth(*item, level + 1);
}

// Replaces the preset's content with a packed copy of its whole element. The copy is taken first,
// while attributes and sub-items are still there; afterwards only the name, the compressed mark
// and any exchange index stay readable without unpacking.
void CompressPreset(NXMLItem& preset) {
    NMemoryStream packed;
    preset.SaveToZLibStream(packed, kEncoding);
    const NString name = preset.GetAttributeOr(kName, NString());
    const NAttribute* exchange = preset.FindAttribute(kExchangeIndex);
    const bool hasExchange = exchange != nullptr;
    // Copied by value, because `exchange` points into the attributes that are deleted next.
    const NString exchangeIndex = hasExchange ? exchange->value : NString();
    preset.DeleteAttributes();
    preset.DeleteSubItems();
    preset.SetValue(NString());
    preset.SetAttribute(kName, name);
    preset.SetAttribute(kCompressed, NString("1"));
    // A received or merged preset stays marked as such, so that it is not offered as the user's own.
    if (hasExchange)
        preset.SetAttribute(kExchangeIndex, exchangeIndex);
    preset.SetTextData(packed, false);
}

[[noreturn]] void ThrowDamagedPreset() {
    throw NException(NString());
}

/// Inflates `packed` from its start into `plain`, refusing more than `kMaxExpandedPresetBytes`.
void InflateBounded(NMemoryStream& packed, NMemoryStream& plain) {
    NZLibStream inflater(&packed, false, 100);
    std::vector<uint8_t> block(16384);
    int64_t total = 0;
    for (;;) {
        const int32_t got = inflater.Read(block.data(), static_cast<int32_t>(block.size()));
        if (got <= 0)
            break;
        total += got;
        // Checked before the block is written, so `plain` never grows past the limit however far a
        // small packed text would expand.
        if (total > kMaxExpandedPresetBytes)
            ThrowDamagedPreset();
        plain.Write(block.data(), got);
    }
    plain.Seek(0, NSeekOrigin::Start);
}

void ExpandCompressed(const NXMLItem& preset, NXMLItem& target) {
    const NString& text = preset.Text();
    // Two characters of text stand for one packed byte: 10 characters count as 5 bytes, and an odd
    // length cannot be valid. Testing the length here refuses an oversized text before anything is
    // decoded.
    if (text.GetLength() % 2 != 0 || text.GetLength() / 2 > kMaxCompressedPresetBytes)
        ThrowDamagedPreset();
    NMemoryStream plain;
    NXMLItem expanded;
    try {
        NMemoryStream packed;
        preset.ReadTextData(packed, false);
        InflateBounded(packed, plain);
        if (!NReadWholeXMLDocument(expanded, plain, kEncoding) || expanded.Name().IsEmpty())
            ThrowDamagedPreset();
    } catch (const NException&) {
        // Any `NException` raised while decoding, inflating or parsing ends as the same
        // damaged-preset exception.
        ThrowDamagedPreset();
    }
    // Assigned only after everything succeeded, so a damaged preset leaves `target` as it was.
    target = expanded;
}

/// Names compared without regard to case, for the look-ups of a merge.
class NameSet {
public:
    // Names go in unsorted; `Seal` must run after the last `Add` and before the first `Contains`,
    // whose binary search relies on the order.
    void Add(const NString& name) { names_.push_back(name); }
    void Seal() { std::sort(names_.begin(), names_.end(), Less); }
    bool Contains(const NString& name) const {
        return std::binary_search(names_.begin(), names_.end(), name, Less);
    }

private:
    static bool Less(const NString& a, const NString& b) { return NCompareNoCase(a, b) < 0; }
    std::vector<NString> names_;
};

NXMLItem* FindFolder(NXMLItem& parent, const NString& name) {
    for (NXMLItem* item : parent.GetSubItems())
        if (IsFolder(*item) && NCompareNoCase(item->GetRequiredAttribute(kFolderName), name) == 0)
            return item;
    return nullptr;
}

// Merges one folder level into its local counterpart, then recurses into folders both sides have.
// A local preset wins over a received one of the same name: with A and B here and b and C
// received, C is added, b is skipped, and the count is one each.
NPresetMergeCount MergeFolder(NXMLItem& local, NXMLItem& received, const NString& index, int32_t level) {
    CheckLevel(level);
    NPresetMergeCount count;
    NameSet names;
    for (NXMLItem* item : local.GetSubItems())
        if (IsPreset(*item))
            names.Add(item->GetRequiredAttribute(kName));
    names.Seal();
    // The received folder is read while the local one grows; the two are different documents.
    for (NXMLItem* item : received.GetSubItems()) {
        if (!IsPreset(*item))
            continue;
        if (names.Contains(item->GetRequiredAttribute(kName))) {
            ++count.skipped;
            continue;
        }
        NXMLItem* added = local.AddSubItem(kPreset);
        *added = *item;
        added->SetAttribute(kExchangeIndex, index);
        ++count.added;
    }
    for (NXMLItem* item : received.GetSubItems()) {
        if (!IsFolder(*item))
            continue;
        const NString name = item->GetRequiredAttribute(kFolderName);
        if (NXMLItem* match = FindFolder(local, name)) {
            const NPresetMergeCount inner = MergeFolder(*match, *item, index, level + 1);
            count.added += inner.added;
            count.skipped += inner.skipped;
        } else {
            // Measured from the depth the folder will have in the local tree: merged at level 3,
            // it starts at 4. Checking before `AddSubItem` keeps a folder that is too deep from
            // being attached.
            CheckFolderDepth(*item, level + 1);
            NXMLItem* copy = local.AddSubItem(kDirectory);
            *copy = *item;
            // No local folder has this name, so it is copied whole and its presets all count as
            // added, each receiving the new index over any it brought along.
            count.added += NMarkExchangeIndex(*copy, true, index);
        }
    }
    return count;
}

// With `all` false, presets that already have an index keep it. The result counts only the presets
// written, here and in subfolders.
int32_t MarkExchangeIndex(NXMLItem& folder, bool all, const NString& index, int32_t level) {
    CheckLevel(level);
    int32_t count = 0;
    for (NXMLItem* item : folder.GetSubItems()) {
        if (IsPreset(*item) && (all || item->FindAttribute(kExchangeIndex) == nullptr)) {
            item->SetAttribute(kExchangeIndex, index);
            ++count;
        }
    }
    for (NXMLItem* item : folder.GetSubItems())
        if (IsFolder(*item))
            count += MarkExchangeIndex(*item, all, index, level + 1);
    return count;
}

} // namespace

void NLoadPresetLibraryFile(NXMLItem& library, const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    const bool complete = NReadWholeXMLDocument(library, file, kEncoding);
    // Tested ahead of `complete`, so a file without a root element gets its own message instead of
    // being reported as incomplete.
    if (library.Name().IsEmpty())
        throw NException(NTranslate("The XML does not contain any elements."));
    if (!complete)
        throw NException(
            NFormatter(NTranslate("The preset library \"{0}\" is incomplete.")).Arg(path).GetText());
}

void NCollectPresetItems(NXMLItem& folder, NPresetItemList& list) {
    CollectPresets(folder, list, 1);
}

void NCheckPresetFolderDepth(const NXMLItem& root) {
    CheckFolderDepth(root, 1);
}

int32_t NCompressPresetItems(NXMLItem& root) {
    int32_t converted = 0;
    NXMLItem::RecursiveIterator walk(&root);
    while (NXMLItem* item = walk.Next()) {
        if (!IsPreset(*item))
            continue;
        if (item->FindAttribute(kName) == nullptr)
            return 0;
        // Already packed presets are left alone; packing one again would wrap the packed form in a
        // second layer.
        if (item->FindAttribute(kCompressed) != nullptr)
            continue;
        CompressPreset(*item);
        ++converted;
    }
    return converted;
}

void NExpandPresetItem(const NXMLItem& preset, NXMLItem& target) {
    if (preset.FindAttribute(kCompressed) != nullptr)
        ExpandCompressed(preset, target);
    else
        target = preset;
}

NPresetMergeCount NMergePresetFolder(NXMLItem& local, NXMLItem& received, int32_t exchangeIndex) {
    return MergeFolder(local, received, NIntegerToString(exchangeIndex), 1);
}

int32_t NMarkExchangeIndex(NXMLItem& folder, bool all, const NString& index) {
    return MarkExchangeIndex(folder, all, index, 1);
}

NPresetMergeCount NMergePresetLibraryFile(const NString& libraryPath, const NString& otherPath,
                                          int32_t exchangeIndex) {
    NXMLItem library;
    NLoadPresetLibraryFile(library, libraryPath);
    NXMLItem other;
    NLoadPresetLibraryFile(other, otherPath);
    const NPresetMergeCount count = NMergePresetFolder(library, other, exchangeIndex);
    // The merge does not compress: presets taken over keep the form they had.
    if (count.added > 0)
        library.SaveToFile(libraryPath, false, kEncoding);
    return count;
}

void NSavePresetLibrary(NXMLItem& root, const NString& path) {
    // Packs the caller's own tree, not a copy: after saving, presets in `root` are in compressed
    // form and need `NExpandPresetItem` before their settings can be read.
    NCompressPresetItems(root);
    NCreatePath(NGetDirectoryFromPath(path));
    root.SaveToFile(path, false, kEncoding);
}
