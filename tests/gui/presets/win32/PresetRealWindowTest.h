// What the preset programs' real-window cases share: a module of their own, the test style over the
// system's windows with the dialogs installed, and an editor's control in the host from which the preset
// window opens.
#pragma once

#include "RealWindowTest.h"

#include "data/module/NModule.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"

#include <memory>

class NPresetManagerBase;
class NPresetWindow;

class PresetRealWindowTest : public RealWindowTest {
protected:
    /// The window manager of a module named `moduleName` and the window with the editor's control.
    void StartEditor(const char* moduleName) {
        module_.SetName(moduleName);
        manager_ = NCreateWindowManager(&module_, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        NInstallDialogServices(*manager_);
        ShowWindowWith([this](NWindow& window) {
            editor_ = &window.AddChild<NStatic>("editor", NMakeTextContent(NString("Editor")));
            window.MakeLayout<NLayoutTop>().AddControl(*editor_);
        });
    }
    /// The preset window of `presets` opened from the editor's control and shown; null where it does not
    /// open.
    NPresetWindow* OpenPresetWindow(NPresetManagerBase& presets) {
        if (!NShowPresetWindow(presets, editor_))
            return nullptr;
        Settle(200);
        return NPresetView::Of(presets).GetPresetWindow();
    }
    /// The middle of a tree row or of a list row.
    static NPoint MiddleOf(const NRect& row) {
        return {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    }

    NModule module_;
    NControl* editor_ = nullptr;
};
