// Reads arbitrary bytes as a preset library: damaged input must end in an NException, never in a crash,
// a hang or unbounded memory. A library that loads is merged into an empty one and into itself, compressed
// and written, and every preset is expanded; a compressed preset must expand to the element it was made
// from.

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "presets/NPresetLibrary.h"

#include <cstdint>
#include <cstdlib>

namespace {

void ExpandAll(NXMLItem& library) {
    NPresetItemList presets;
    NCollectPresetItems(library, presets);
    for (NXMLItem* preset : presets) {
        try {
            NXMLItem plain;
            NExpandPresetItem(*preset, plain);
        } catch (const NException&) {
            // A damaged compressed preset.
        }
    }
}

void CheckCompression(NXMLItem& library) {
    NXMLItem compressed(library);
    NCompressPresetItems(compressed);
    NPresetItemList before;
    NCollectPresetItems(library, before);
    NPresetItemList after;
    NCollectPresetItems(compressed, after);
    if (before.GetCount() != after.GetCount())
        std::abort();
    for (int32_t i = 0; i < before.GetCount(); ++i) {
        if (before[i]->FindAttribute(NString("compressed")) != nullptr ||
            after[i]->FindAttribute(NString("compressed")) == nullptr)
            continue;
        NXMLItem plain;
        NExpandPresetItem(*after[i], plain);
        if (plain.GetAttributes().GetCount() != before[i]->GetAttributes().GetCount() ||
            plain.GetSubItemCount() != before[i]->GetSubItemCount())
            std::abort();
    }
    NMemoryStream written;
    compressed.WriteDocument(written, false, NString("utf-8"));
}

void Merge(NXMLItem& library) {
    NXMLItem empty(NString("presets"));
    NMergePresetFolder(empty, library, 1);
    NXMLItem copy(library);
    NMergePresetFolder(copy, library, 2);
    NMarkExchangeIndex(copy, false, NString("0"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NMemoryStream stream;
    stream.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NXMLItem library;
    try {
        if (!library.LoadFromStream(stream))
            return 0;
        NCheckPresetFolderDepth(library);
    } catch (const NException&) {
        return 0;
    }
    ExpandAll(library);
    for (auto step : {CheckCompression, Merge}) {
        try {
            step(library);
        } catch (const NException&) {
            // A preset without "name" or a folder without "Name".
        }
    }
    return 0;
}
