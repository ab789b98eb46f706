#include "gui/styles/NStyleCommand.h"

#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/system/NWindows.h"
#include "plugin/audio/NAudioPlugin.h"

void NRunStyleCommand(NAudioPlugin& plugin, NControl& editor) noexcept {
    NCatchAll("NSpecialEventTarget::OnEditStyle", [&plugin, &editor] {
        NWindows* windows = NGetWindowManager();
        NStyle* style = windows != nullptr ? windows->GetDefaultStyle() : nullptr;
        NModule* module =
            windows != nullptr && windows->GetModule() != nullptr ? windows->GetModule() : NGetModule();
        if (style == nullptr || module == nullptr)
            return;
        // The window's answer does not matter: a cancelled configuration is written as it stands.
        const NControlWatch watch = editor.Watch();
        style->Configure(&editor);
        NXMLItem settings(NString("StyleConfiguration"));
        style->StoreSettings(settings);
        NWriteStyleConfiguration(*module, settings);
        // A host that deleted the editor during the window, and the plug-in with it, left nothing to size.
        if (!watch.IsAlive())
            return;
        const NSize size = editor.GetEffectiveSize();
        plugin.ResizeEditor({size.width, size.height});
    });
}
