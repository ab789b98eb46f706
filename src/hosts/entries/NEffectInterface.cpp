// The plug-in interface function through which the maker's own hosts, and the effect shell, reach the
// equalizer effect.

#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/NException.h"
#include "hosts/entries/NPluginEntries.h"

#include <memory>

extern "C" intptr_t NPlotShaperAudioEffectPluginInterface(intptr_t plugin, intptr_t command,
                                                          NPluginCallArgs* args) noexcept {
    return NCatchAllResult("NPlotShaperAudioEffectPluginInterface", intptr_t{0}, [&]() -> intptr_t {
        NPlugin* effect = reinterpret_cast<NPlugin*>(plugin);
        // A new effect is the caller's once the call succeeded (command 0 answers it as the handle); a call
        // that fails takes it down again.
        std::unique_ptr<NPlugin> made;
        if (effect == nullptr) {
            made = std::make_unique<NPlotShaperAudioEffectPlugin>();
            effect = made.get();
        }
        const intptr_t answer = command == static_cast<intptr_t>(NPluginCommand::GetEffectObject)
                                    ? reinterpret_cast<intptr_t>(effect)
                                    : effect->Dispatch(command, args);
        made.release();
        return answer;
    });
}
