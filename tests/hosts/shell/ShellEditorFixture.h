// The effect shell with its editor open on the windowless desktop, for the cases of the shell's services
// that talk to the web server.
#pragma once

#include "gui/controls/NPluginEditorWindow.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NWebServer.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace shelltest {

/// A modal window the user met: a box by its caption ("Information", "Error", "Question") with its
/// message, any other window by its id; and the window that owns it.
struct MetWindow {
    std::string kind;
    std::string text;
    const NControl* owner = nullptr;
};

/// The effect shell of product "NTessella" by "Nimbrel" around `effect`, processing, with its editor open
/// at its default size on the windowless desktop and the dialogs installed.
class ShellEditorFixture : public NGuiFixture {
protected:
    explicit ShellEditorFixture(NPluginInterfaceFunction effect) {
        NInstallDialogServices(Manager());
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        plugin = std::make_unique<NNimbrelAudioEffectPlugin>();
        plugin->Initialize("NTessella", "Nimbrel", effect, {550, 400});
        plugin->InitProcessing();
        EXPECT_TRUE(plugin->CreateEditor());
        plugin->ApplyDefaultSize();
        editor = dynamic_cast<NPluginEditorWindow*>(plugin->GetEditor());
        Show(*editor);
    }
    ~ShellEditorFixture() override { CloseShell(); }

    /// Deletes the plug-in and points the services back at the maker's server. A fixture whose scripts may
    /// still get a turn stops them and then calls this from its own destructor.
    void CloseShell() {
        plugin.reset();
        NSetWebServerForTesting(NString());
        NSetAudioPluginEditorLink(nullptr);
    }

    std::unique_ptr<NNimbrelAudioEffectPlugin> plugin;
    NPluginEditorWindow* editor = nullptr;
};

} // namespace shelltest
