/*
 * Checks how the settings window copes while the configuration file cannot be opened. Both tests
 * put a LockedFile at the configuration's path and drive the shell's window with a posted task, a
 * click or the test clock. The first expects a refused change to show the file's error and leave
 * the tick as stored; the second expects refreshes to keep the tick until the path is free and a
 * new value is written.
 */
#include "../ShellWindowsFixture.h"
#include "LockedFile.h"
#include "data/module/NConfiguration.h"
#include "data/module/NLibraryEntry.h"
#include "gui/controls/NControlContent.h"

#include <string>

namespace {

using namespace shellwin;

/// Whether some content control of `root`'s tree shows `text`.
bool Shows(const NControl& root, const NString& text) {
    if (auto* content = dynamic_cast<const NControlContent*>(&root))
        if (NContentRef shown = const_cast<NControlContent*>(content)->GetContent();
            shown && shown->GetText() == text)
            return true;
    for (const NControl* child : root.GetChildren())
        if (Shows(*child, text))
            return true;
    return false;
}

TEST_F(ShellWindows, ALockedConfigurationShowsTheFilesErrorAndTheBoxWhatIsStored) {
    const NSharedBytes path = NGetPluginConfigurationPath().ToNarrow(true);
    LockedFile locked(reinterpret_cast<const char*>(path.Data()));
    NString expected;
    // The refused write supplies the text that the error box is searched for, so the test does not
    // depend on its wording.
    ASSERT_FALSE(shell.SetConfirmationEnabled(false, &expected));
    ASSERT_FALSE(expected.IsEmpty());

    using BoxOf = NCheckBox& (Shell::SettingsWindow::*)() const noexcept;
    struct Case {
        const char* name;
        BoxOf box;
    };
    for (const Case c : {Case{"confirmations", &Shell::SettingsWindow::GetConfirmationsBox}}) {
        // Each from a fresh window: the error box's closing leaves the focus to the editor.
        shell.ShowSettingsWindow(*editor);
        Pump();
        Shell::SettingsWindow& window = *shell.GetSettingsWindow();
        NCheckBox& box = (window.*c.box)();
        const bool stored = Ticked(box);
        bool shown = false;
        // Posted ahead of the click, because the task has to find the box and close it before the
        // pump below is done.
        Desktop().Post([&] {
            for (NControl* top : Manager().GetTopLevelControls())
                if (top != editor && top != &window && top->IsWindowVisible() && Shows(*top, expected)) {
                    shown = true;
                    top->CloseWindow(kModalAccepted);
                }
        });
        ClickAt(box, 4, box.GetHeight() / 2);
        Pump();
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(Ticked(box), stored) << c.name;
    }
    // The lock lives until the test ends, so both values are asked for while the file still cannot
    // be opened.
    EXPECT_TRUE(shell.GetConfirmationEnabled());
    EXPECT_FALSE(shell.GetSurround());
}

TEST_F(ShellWindows, SettingsWindowKeepsItsTicksWhileTheConfigurationIsLockedAndFollowsItAfterwards) {
    // The library's module, whose data folder holds the configuration.
    const NModuleUser module;
    ASSERT_TRUE(shell.SetConfirmationEnabled(false));
    shell.ShowSettingsWindow(*editor);
    Shell::SettingsWindow& window = *shell.GetSettingsWindow();
    const auto tick = [&] {
        Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs + 10);
        Pump();
    };
    tick();
    ASSERT_FALSE(Ticked(window.GetConfirmationsBox()));
    {
        const NSharedBytes path = NGetPluginConfigurationPath().ToNarrow(true);
        // Taking the path deletes the file written above, so from here on the unticked state
        // cannot be read back from disk.
        LockedFile locked(reinterpret_cast<const char*>(path.Data()));
        // Read as empty, the file would tick the box by default.
        tick();
        tick();
        EXPECT_FALSE(Ticked(window.GetConfirmationsBox()));
    }
    // The end of the block has removed the socket, so this write finds the path free.
    ASSERT_TRUE(shell.SetConfirmationEnabled(true));
    tick();
    EXPECT_TRUE(Ticked(window.GetConfirmationsBox()));
}

} // namespace
