// The effect shell with its editor embedded in the host window, as a host shows it, for the real-window
// cases of the shell's services that talk to the web server.
#pragma once

#include "RealWindowTest.h"

#include "gui/controls/NPluginEditorWindow.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NWebServer.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>

class ShellRealWindowTest : public RealWindowTest {
protected:
    /// The window manager with `style` and the dialogs; the shell of product "NTessella" by "Nimbrel" around
    /// `effect`, processing, its editor a plain area embedded and active in the host.
    void StartShell(std::unique_ptr<NStyle> style, NPluginInterfaceFunction effect) {
        StartWindowManager(std::move(style));
        NInstallDialogServices(*manager_);
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        plugin_ = std::make_unique<NNimbrelAudioEffectPlugin>();
        plugin_->Initialize("NTessella", "Nimbrel", effect, {550, 400});
        plugin_->InitProcessing();
        ASSERT_TRUE(plugin_->CreateEditor());
        editor_ = dynamic_cast<NPluginEditorWindow*>(plugin_->GetEditor());
        ASSERT_NE(editor_, nullptr);
        NShowStandInEditorInTestHost(*editor_, host_);
        Settle();
    }
    void TearDown() override {
        plugin_.reset();
        NSetWebServerForTesting(NString());
        NSetAudioPluginEditorLink(nullptr);
        RealWindowTest::TearDown();
    }

    std::unique_ptr<NNimbrelAudioEffectPlugin> plugin_;
    NPluginEditorWindow* editor_ = nullptr;
};
