// Reads arbitrary bytes as the body of the online exchange's receive reply, compressed or plain, and runs
// what the exchange does with it on a small library: the checks, the drop of old presets, the merge, the
// send document and the marks. Damaged input must end in a refused reply or an NException, never in a
// crash, a hang or unbounded memory; and what is merged and sent keeps the exchange's rules.

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/presets/NPresetExchangeDocument.h"
#include "presets/NPresetLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char kLibrary[] = R"(<Fuzzpresets ExchangeIndex="3">
  <preset name="Own" value="1"/>
  <preset name="Shared" ExchangeIndex="2" value="2"/>
  <preset name="" value="3"/>
  <Directory Name="Keys">
    <preset name="Bright" value="4"/>
    <preset name="Default preset" value="5"/>
    <Directory Name="Deep"><preset name="Low" ExchangeIndex="0"/></Directory>
  </Directory>
</Fuzzpresets>)";

void Require(bool condition) {
    if (!condition)
        std::abort();
}

NXMLItem Library() {
    NMemoryStream stream;
    stream.Write(kLibrary, static_cast<int32_t>(std::strlen(kLibrary)));
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem library;
    Require(library.LoadFromStream(stream));
    return library;
}

bool IsNamed(const NXMLItem& item, const char* name) {
    return NCompareNoCase(item.Name(), NString(name)) == 0;
}

/// Every preset left in a received folder is as new as the library.
void CheckNotOld(const NXMLItem& folder, int64_t local) {
    for (const NXMLItem* item : folder.GetSubItems()) {
        if (IsNamed(*item, "preset"))
            Require(item->GetAttributeOr(NString("ExchangeIndex"), NString("-1")).ToInteger() >= local);
        else if (IsNamed(*item, "Directory"))
            CheckNotOld(*item, local);
    }
}

/// Nothing in a send document came from the exchange, is unnamed or default-named, and no folder is empty.
int32_t CheckSend(const NXMLItem& folder) {
    int32_t presets = 0;
    for (const NXMLItem* item : folder.GetSubItems()) {
        if (IsNamed(*item, "preset")) {
            Require(item->FindAttribute(NString("ExchangeIndex")) == nullptr);
            const NString name = item->GetAttributeOr(NString("name"), NString());
            Require(!name.IsEmpty() && name.FindNoCase(NString("preset")) < 0);
            ++presets;
        } else if (IsNamed(*item, "Directory")) {
            const int32_t inside = CheckSend(*item);
            Require(inside > 0);
            presets += inside;
        }
    }
    return presets;
}

void Exchange(NXMLItem& received) {
    if (NCheckPresetExchangeReply(received) != NPresetExchangeReplyCheck::Usable)
        return;
    NXMLItem library = Library();
    const int32_t index = NDropOldExchangePresets(library, received);
    Require(index >= 1);
    CheckNotOld(received, 3);
    NPresetItemList before;
    NCollectPresetItems(library, before);
    const NPresetMergeCount merged = NMergePresetFolder(library, received, index);
    NPresetItemList after;
    NCollectPresetItems(library, after);
    Require(after.GetCount() == before.GetCount() + merged.added);

    NXMLItem send;
    const int32_t offered = NBuildPresetExchangeSend(library, send);
    Require(CheckSend(send) == offered);
    NXMLItem marked(library);
    const NPresetPlaces places = NCollectUnofferedPresets(library);
    Require(NMarkOfferedPresets(marked, places) == NMarkExchangeIndex(library, false, NString("0")));
    NMemoryStream packed;
    send.SaveToZLibStream(packed, NString("utf-8"));
    NCompressPresetItems(library);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NMemoryStream body;
    if (size > 0)
        body.Write(data, static_cast<int32_t>(size));
    body.Seek(0, NSeekOrigin::Start);
    NXMLItem received;
    try {
        if (NReadPresetExchangeReply(body, received))
            Exchange(received);
    } catch (const NException&) {
        // A folder without its name, folders too deep, a preset of the library without a name.
    }
    return 0;
}
