#include "hosts/shell/NShellSettingsClipboard.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "data/xml/NXMLWholeDocument.h"
#include "foundation/NException.h"
#include "gui/system/NClipboard.h"
#include "hosts/common/NHostState.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "values/NStoreContext.h"

#include <algorithm>

std::vector<uint8_t> NGetSettingsClipboardBlock() {
    return NGetClipboardData(
        NRegisterClipboardFormat(NString(NNimbrelAudioEffectPlugin::kSettingsClipboardFormat)),
        static_cast<size_t>(kMaxHostStateSize) + 1);
}

bool NReadSettingsClipboardBlock(const std::vector<uint8_t>& block, NXMLItem& settings) {
    const size_t length =
        static_cast<size_t>(std::find(block.begin(), block.end(), uint8_t{0}) - block.begin());
    if (length == 0 || length > static_cast<size_t>(kMaxHostStateSize))
        return false;
    NMemoryStream stream;
    stream.Write(block.data(), static_cast<int32_t>(length));
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem document;
    try {
        if (!NReadWholeXMLDocument(document, stream, NString("utf-8")))
            return false;
    } catch (const NException&) {
        return false;
    }
    if (document.Name() != NString(NNimbrelAudioEffectPlugin::kSettingsClipboardFormat))
        return false;
    settings = document;
    return true;
}

bool NNimbrelAudioEffectPlugin::CopySettings() {
    return NCatchAllResult("CopySettings", false, [&] {
        NXMLItem settings{NString(kSettingsClipboardFormat), NString()};
        NStoreContext store(NStoreContext::Direction::Store, settings);
        StoreSettings(store);
        // The clipboard may be held by another program for a while: no lock of the plug-in is held here.
        NSaveXMLToClipboard(NRegisterClipboardFormat(NString(kSettingsClipboardFormat)), settings);
        return true;
    });
}

bool NNimbrelAudioEffectPlugin::PasteSettings() {
    return NCatchAllResult("PasteSettings", false, [&] {
        const std::vector<uint8_t> block = NGetSettingsClipboardBlock();
        NXMLItem settings;
        if (!NReadSettingsClipboardBlock(block, settings))
            return false;
        {
            // The host hears of the set-up or latency after the slot lock: declared before it.
            AfterLoadReports reports(*this);
            // Into the live settings, which are the current slot's: no slot switch may come between.
            NSynchronizerLocker lock(slotLock_);
            NStoreContext load(NStoreContext::Direction::Load, settings);
            LoadSettings(load);
        }
        // The host's view of the parameters follows, as after a preset switch.
        SendAllParametersToHost();
        return true;
    });
}
