#pragma once

// The test bed of the programs that work the editor on the windowless desktop while a host's threads work
// the instance through the library's real entry.

#include "RealtimeHosts.h"

#include "gui/help/NBrowser.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NWebServer.h"
#include "plugin/audio/NAudioPlugin.h"
#include "support/NGuiFixture.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <cstdint>
#include <memory>

namespace rttest {

inline void IgnoreAddress(const NString&) {}
inline void IgnoreMail(const NString&, const NString&) {}

/// The toolkit's fixture with one instance made through the library's VST 2.4 entry, after `presets`
/// presets were written into its preset library (none for 0). The vector kit runs the processor's own
/// variants, as the library's load chooses them (the plain ones copy pixels a byte at a time, which the
/// sanitizers make many times slower); the browser and mail lead nowhere and the online commands find
/// nobody listening. Teardown closes and destroys the editor before the instance goes: a derived
/// fixture's threads, its own members, have stopped by then.
class EditorInstanceFixture : public NGuiFixture {
protected:
    explicit EditorInstanceFixture(int32_t presets = 0) {
        vkInit();
        NSetBrowserHook(&IgnoreAddress);
        NSetMailHook(&IgnoreMail);
        NSetWebServerForTesting(NString("http://127.0.0.1:9"));
        if (presets > 0)
            WritePresetLibrary(presets);
        instance = OpenThroughVST2(plugin);
        shell = dynamic_cast<NNimbrelAudioEffectPlugin*>(plugin);
    }
    ~EditorInstanceFixture() override {
        if (plugin != nullptr) {
            plugin->SetEditorOpen(false);
            plugin->DestroyEditor();
            Pump();
        }
        instance.reset();
        NSetBrowserHook(nullptr);
        NSetMailHook(nullptr);
    }

    NAudioPlugin* plugin = nullptr;
    NNimbrelAudioEffectPlugin* shell = nullptr;
    std::unique_ptr<HostedInstance> instance;
};

} // namespace rttest
