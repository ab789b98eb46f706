#include "ShellWindowsFixture.h"
#include "data/module/NConfiguration.h"
#include "data/module/NLibraryEntry.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NModalLoops.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NABCDEditor.h"
#include "hosts/shell/NAGCMeasurement.h"
#include "hosts/shell/NChannelModeCaptionButton.h"
#include "hosts/shell/NChannelModeMenuWindow.h"
#include "hosts/shell/NSurroundSettingsWindow.h"
#include "presets/NPresetNamePrompt.h"
#include "styles/gallery/GalleryLooks.h"
#include "support/NTestText.h"
#include "values/NStoreContext.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace shellwin;

TEST_F(ShellWindows, SettingsWindowTicksSetTheInstanceAndFollowIt) {
    // The library's module, whose data folder holds the configuration.
    const NModuleUser module;
    shell.ShowSettingsWindow(*editor);
    Shell::SettingsWindow* window = shell.GetSettingsWindow();
    ASSERT_NE(window, nullptr);
    Pump();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(Ticked(window->GetChannelModeBox(0)));
    EXPECT_TRUE(Ticked(window->GetProtectionBox(2))); // 32, set by the adapter
    // Surround is not activated: its mode cannot be ticked and there is no surround button.
    EXPECT_FALSE(window->GetChannelModeBox(7).GetState().enabled);
    EXPECT_EQ(window->GetSurroundSettingsButton(), nullptr);

    struct Case {
        int32_t protectionBox;
        int32_t blockSize;
    };
    for (const Case c : {Case{4, 1}, Case{0, 2048}, Case{3, 8}, Case{1, 256}}) {
        ClickAt(window->GetProtectionBox(c.protectionBox), 4,
                window->GetProtectionBox(c.protectionBox).GetHeight() / 2);
        Pump();
        EXPECT_EQ(shell.GetMaxLFOBlockSize(), c.blockSize) << c.protectionBox;
        for (int32_t level = 0; level < 5; ++level)
            EXPECT_EQ(Ticked(window->GetProtectionBox(level)), level == c.protectionBox);
    }
    NCheckBox& mid = window->GetChannelModeBox(3);
    ClickAt(mid, 4, mid.GetHeight() / 2);
    Pump();
    EXPECT_EQ(shell.GetChannelMode(), NChannelMode::Mid);
    EXPECT_EQ(shell.GetActiveChannelMode(), NChannelMode::Mid);
    EXPECT_FALSE(Ticked(window->GetChannelModeBox(0)));

    // Changes made elsewhere show at the next refresh (the configuration's by another instance's window);
    // a block size of no level ticks none.
    EXPECT_TRUE(Ticked(window->GetConfirmationsBox()));
    EXPECT_FALSE(Ticked(window->GetSurroundBox()));
    shell.SetChannelMode(NChannelMode::MidSide);
    shell.SetMaxLFOBlockSize(100);
    ASSERT_TRUE(shell.SetConfirmationEnabled(false));
    ASSERT_TRUE(shell.SetSurround(true));
    Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs + 10);
    Pump();
    for (int32_t mode = 0; mode < 8; ++mode)
        EXPECT_EQ(Ticked(window->GetChannelModeBox(mode)), mode == 5) << mode;
    for (int32_t level = 0; level < 5; ++level)
        EXPECT_FALSE(Ticked(window->GetProtectionBox(level)));
    EXPECT_EQ(shell.GetMaxLFOBlockSize(), 100);
    EXPECT_FALSE(Ticked(window->GetConfirmationsBox()));
    EXPECT_TRUE(Ticked(window->GetSurroundBox()));
    EXPECT_EQ(window->GetSurroundSettingsButton(), nullptr) << "the layout waits for the next window";
    shell.SetSurround(false);
    shell.SetConfirmationEnabled(true);
}

TEST_F(ShellWindows, SettingsWindowReadsTheConfigurationOnlyAfterItsFileChanged) {
    const NModuleUser module;
    ASSERT_TRUE(shell.SetConfirmationEnabled(true));
    // In whole seconds, which every file system and library keeps as set.
    const std::filesystem::path path(Utf8(NGetPluginConfigurationPath()));
    const auto written = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(path));
    std::filesystem::last_write_time(path, written);
    shell.ShowSettingsWindow(*editor);
    Shell::SettingsWindow* window = shell.GetSettingsWindow();
    ASSERT_NE(window, nullptr);
    const auto tick = [&] {
        Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs + 10);
        Pump();
    };
    tick();
    ASSERT_TRUE(Ticked(window->GetConfirmationsBox()));

    // The file says otherwise now, but its size and time are those the window saw: no tick reads it.
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string on = "ConfirmationEnabled=\"1\"";
    const size_t at = text.find(on);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, on.size(), "ConfirmationEnabled=\"0\"");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::last_write_time(path, written);
    tick();
    tick();
    EXPECT_TRUE(Ticked(window->GetConfirmationsBox()));

    // A later write shows at the next tick.
    std::filesystem::last_write_time(path, written + std::chrono::seconds(2));
    tick();
    EXPECT_FALSE(Ticked(window->GetConfirmationsBox()));
    shell.SetConfirmationEnabled(true);
}

TEST_F(ShellWindows, SettingsWindowClosesWithTheEditorAndIsReplacedByTheNextOpening) {
    shell.ShowSettingsWindow(*editor);
    Pump();
    Shell::SettingsWindow* first = shell.GetSettingsWindow();
    EXPECT_TRUE(first->GetState().timerRunning);
    shell.SetEditorOpen(true);
    shell.SetEditorOpen(false);
    Pump();
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_FALSE(first->GetState().timerRunning) << "a closed window refreshes nothing";
    shell.ShowSettingsWindow(*editor);
    Pump();
    EXPECT_TRUE(shell.GetSettingsWindow()->IsWindowVisible());
    EXPECT_TRUE(shell.GetSettingsWindow()->GetState().timerRunning);
}

TEST_F(ShellWindows, SettingsWindowOutlivesItsEditorAndTheNextEditorGetsANewOne) {
    shell.ShowSettingsWindow(*editor);
    Pump();
    // The editor goes (destroyed or rebuilt) while the window stands over it.
    DeleteWindow(*editor);
    Pump();
    Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs + 10);
    Pump();
    if (Shell::SettingsWindow* held = shell.GetSettingsWindow()) {
        EXPECT_FALSE(held->IsWindowVisible());
    }
    editor = &MakeWindow({600, 400}, {100, 100}, "editor");
    Show(*editor);
    shell.ShowSettingsWindow(*editor);
    Pump();
    ASSERT_NE(shell.GetSettingsWindow(), nullptr);
    EXPECT_TRUE(shell.GetSettingsWindow()->IsWindowVisible());
    NCheckBox& mid = shell.GetSettingsWindow()->GetChannelModeBox(3);
    ClickAt(mid, 4, mid.GetHeight() / 2);
    Pump();
    EXPECT_EQ(shell.GetChannelMode(), NChannelMode::Mid);
}

/// The open menu, or null.
NMenu* FindMenuWindow(NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* menu = dynamic_cast<NMenu*>(window); menu != nullptr && menu->IsWindowVisible())
            return menu;
    return nullptr;
}

NMessageDialogWindow* MessageBoxOf(NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* box = dynamic_cast<NMessageDialogWindow*>(window); box != nullptr && box->IsWindowVisible())
            return box;
    return nullptr;
}

// The restart notice belongs to the settings window; whatever takes the window away while the notice's
// loop runs (the next opening, the editor closing) leaves the handler nothing to touch afterwards.
TEST_F(ShellWindows, RestartNoticeIsOwnedByTheSettingsWindowWhichMayGoDuringIt) {
    // The library's module, whose data folder holds the configuration that surround is written to.
    const NModuleUser module;
    struct Case {
        const char* name;
        bool reopen;
    };
    for (const Case c : {Case{"editor closing", false}, Case{"next opening", true}}) {
        shell.SetEditorOpen(true);
        shell.ShowSettingsWindow(*editor);
        Pump();
        Shell::SettingsWindow* window = shell.GetSettingsWindow();
        ASSERT_NE(window, nullptr);
        const bool before = shell.GetSurround();
        bool seen = false;
        Desktop().Post([&] {
            NMessageDialogWindow* box = MessageBoxOf(Manager());
            ASSERT_NE(box, nullptr) << c.name;
            seen = true;
            EXPECT_EQ(Desktop().GetOwnerWindow(*box), window) << c.name;
            if (c.reopen)
                shell.ShowSettingsWindow(*editor);
            else
                shell.SetEditorOpen(false);
            // A box that its owner's going left standing is answered here.
            Desktop().Post([&] {
                if (NMessageDialogWindow* left = MessageBoxOf(Manager()))
                    left->CloseWindow(kModalCancelled);
            });
        });
        NCheckBox& surround = window->GetSurroundBox();
        // The previous case's box went off the screen just now, and a hide blocks clicks for a moment.
        Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs);
        ClickAt(surround, 4, surround.GetHeight() / 2);
        Pump();
        EXPECT_TRUE(seen) << c.name;
        EXPECT_NE(shell.GetSurround(), before) << c.name;
        EXPECT_EQ(MessageBoxOf(Manager()), nullptr) << c.name;
        shell.SetSurround(false);
    }
}

TEST_F(ShellWindows, SurroundWindowCellsAndFlags) {
    auto window = std::make_unique<Shell::SettingsWindow::SurroundSettingsWindow>(shell);
    auto& surround = Adopt(std::move(window));
    ShowSized(surround);
    struct Row {
        int32_t channel;
        const char* c51;
        const char* c61;
        const char* c71;
    };
    const Row rows[] = {{1, "L", "L", "L"},
                        {4, "LFe", "LFe", "LFe"},
                        {7, nullptr, "C surround", "L center"},
                        {8, nullptr, nullptr, "R center"}};
    for (const Row& row : rows) {
        const NString n = NIntToString(row.channel);
        EXPECT_TRUE(Ticked(surround.GetChannelBox(row.channel - 1)));
        const std::pair<const char*, const char*> cells[] = {
            {"51", row.c51}, {"61", row.c61}, {"71", row.c71}};
        for (const auto& [prefix, text] : cells) {
            const NSharedBytes id = (NString(prefix) + n).ToNarrow(true);
            auto* cell =
                dynamic_cast<NStatic*>(FindControl(surround, reinterpret_cast<const char*>(id.Data())));
            if (text == nullptr) {
                EXPECT_EQ(cell, nullptr) << prefix << row.channel;
                continue;
            }
            EXPECT_NE(cell, nullptr) << prefix << row.channel;
        }
    }
    shell.SetChannelMode(NChannelMode::Surround);
    shell.InitProcessing();
    NCheckBox& fourth = surround.GetChannelBox(3);
    ClickAt(fourth, 4, fourth.GetHeight() / 2);
    Pump();
    EXPECT_FALSE(shell.IsSurroundChannelEnabled(3));
    EXPECT_TRUE(shell.IsSurroundChannelEnabled(2));

    // Flags that a state load or a preset switch sets show at the next refresh.
    shell.SetSurroundChannelEnabled(3, true);
    shell.SetSurroundChannelEnabled(6, false);
    Desktop().AdvanceClock(Shell::SettingsWindow::SurroundSettingsWindow::kRefreshMs + 10);
    Pump();
    for (int32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(Ticked(surround.GetChannelBox(channel)), channel != 6) << channel;
}

/// The channel-mode menu while `ShowChannelModeMenu` runs it.
NChannelModeMenuWindow* ChannelModeMenuOf(NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* menu = dynamic_cast<NChannelModeMenuWindow*>(window);
            menu != nullptr && menu->IsWindowVisible())
            return menu;
    return nullptr;
}

TEST_F(ShellWindows, ChannelModeMenuListsEveryModeAndAChoiceSetsIt) {
    NChannelModeCaptionButton* caption = nullptr;
    {
        auto button = std::make_unique<NChannelModeCaptionButton>(*editor);
        caption = button.get();
        editor->AddCaptionButton(std::move(button));
    }
    EXPECT_EQ(caption->GetCaption(), NString("AAA"));
    EXPECT_EQ(caption->GetMinimalSize().width, NChannelModeCaptionButton::kMinimalWidth);
    shell.SetChannelModeButton(caption);
    shell.UpdateChannelModeButton();
    EXPECT_EQ(caption->GetCaption(), NString("L+R"));

    struct Row {
        int32_t item;
        NChannelMode chosen;
        const char* caption;
    };
    // Surround is not activated: its row is shown and cannot be chosen. Item -1: Escape, no choice.
    for (const Row row : {Row{5, NChannelMode::MidSide, "M+S"}, Row{1, NChannelMode::Left, "L"},
                          Row{6, NChannelMode::LeftRightInverted, "L+R-"},
                          Row{-1, NChannelMode::LeftRightInverted, "L+R-"}}) {
        std::vector<bool> enabled;
        Desktop().Post([&] {
            NChannelModeMenuWindow* menu = ChannelModeMenuOf(Manager());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->GetID(), NString(NChannelModeMenu::kId));
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                const NMenuItem& item = *menu->GetItem(i);
                EXPECT_TRUE(item.content->HasRichText()) << i; // the mode's name above its description
                enabled.push_back(item.IsEnabled());
                EXPECT_EQ(item.id, i);
            }
            if (row.item < 0) {
                Desktop().KeyDown(kKeyEscape);
                Desktop().KeyUp(kKeyEscape);
                return;
            }
            // The menu opens with its first row current (it opens at the pointer); Down moves to the row and
            // Enter chooses it.
            for (int32_t i = 0; i < row.item; ++i) {
                Desktop().KeyDown(kKeyDown);
                Desktop().KeyUp(kKeyDown);
            }
            Desktop().KeyDown(kKeyEnter);
            Desktop().KeyUp(kKeyEnter);
        });
        const int32_t result = shell.ShowChannelModeMenu(*editor);
        Pump();
        EXPECT_EQ(result, row.item < 0 ? kModalCancelled : kModalAccepted) << row.item;
        ASSERT_EQ(enabled.size(), 8U);
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(enabled[static_cast<size_t>(i)], i != 7) << i;
        EXPECT_EQ(shell.GetChannelMode(), row.chosen) << row.item;
        EXPECT_EQ(shell.GetActiveChannelMode(), row.chosen) << row.item;
        EXPECT_EQ(caption->GetCaption(), NString(row.caption)) << row.item;
    }
    shell.SetChannelModeButton(nullptr);
}

TEST_F(ShellWindows, ChannelModeMenuEndsWithoutChoiceWhenTheHostClosesTheEditor) {
    shell.SetChannelMode(NChannelMode::Side);
    shell.InitProcessing();
    Desktop().Post([&] {
        ASSERT_NE(ChannelModeMenuOf(Manager()), nullptr);
        shell.SetEditorOpen(false);
    });
    EXPECT_EQ(shell.ShowChannelModeMenu(*editor), kModalCancelled);
    EXPECT_EQ(shell.GetChannelMode(), NChannelMode::Side);
    EXPECT_EQ(ChannelModeMenuOf(Manager()), nullptr);
}

TEST(ABCDMorph, BlendAndHandleGeometry) {
    using E = Shell::ABCDEditor;
    const E::Corners v{0.0, 1.0, 0.25, 0.5};
    struct Case {
        double x, y, blend;
    };
    for (const Case c : {Case{0, 0, 0.0}, Case{1, 0, 1.0}, Case{0, 1, 0.25}, Case{1, 1, 0.5},
                         Case{0.5, 0.5, (0.0 + 1.0 + 0.25 + 0.5) / 4}, Case{0.5, 0, 0.5}})
        EXPECT_DOUBLE_EQ(E::Blend(v, c.x, c.y), c.blend) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(E::Blend({0.3, 0.3, 0.3, 0.3}, 0.37, 0.81), 0.3);

    const NRect pad{0, 0, 300, 300};
    EXPECT_EQ(E::HandleRect(pad, 0, 0), (NRect{0, 0, 16, 16}));
    EXPECT_EQ(E::HandleRect(pad, 1, 1), (NRect{283, 283, 299, 299}));
    EXPECT_EQ(E::HandleRect(pad, 0.5, 0.25), (NRect{142, 71, 158, 87}));
    // At every corner of pads of any size, at size 1.0 (inset 8) and 1.5 (12), the handle's circle stays
    // on the control, and the position under the centre is the corner's.
    for (const int32_t inset : {8, 12})
        for (const NRect control : {NRect{0, 0, 300, 300}, NRect{0, 0, 240, 361}, NRect{20, 30, 471, 250}})
            for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
                const NPoint c = E::HandleCentre(control, x, y, inset);
                EXPECT_GE(c.x - inset, control.left) << control.right << " " << x;
                EXPECT_LE(c.x + inset, control.right - 1) << control.right << " " << x;
                EXPECT_GE(c.y - inset, control.top) << control.bottom << " " << y;
                EXPECT_LE(c.y + inset, control.bottom - 1) << control.bottom << " " << y;
                const NRect h = E::HandleRect(control, x, y, inset);
                EXPECT_TRUE(h.left >= control.left && h.right <= control.right && h.top >= control.top &&
                            h.bottom <= control.bottom);
                EXPECT_EQ(E::PositionAt(control, c.x, c.y, 0, 0, inset), (std::array<double, 2>{x, y}));
            }
    // Positions are held to the pad, wherever the pointer goes.
    EXPECT_EQ(E::PositionAt(pad, -500, 9000, 0, 0), (std::array<double, 2>{0.0, 1.0}));
    const auto middle = E::PositionAt(pad, 150, 150, 0, 0);
    EXPECT_NEAR(middle[0], 0.5, 0.01);
    // A grabbed handle keeps its distance to the pointer.
    const NPoint centre = E::HandleCentre(pad, middle[0], middle[1]);
    const auto kept = E::PositionAt(pad, centre.x + 5, centre.y - 3, 5, -3);
    EXPECT_NEAR(kept[0], middle[0], 0.004);
    EXPECT_NEAR(kept[1], middle[1], 0.004);
}

class ABCD : public ShellWindows {
protected:
    /// Slots A to D with Tone 0, 1, 0.25 and 0.75 (normalised), A current.
    void MakeSlots() {
        const double tones[] = {0.0, 1.0, 0.25, 0.75};
        for (int32_t slot = 3; slot >= 0; --slot) {
            shell.SetRequestedPresetIndex(slot);
            shell.OnChangePreset();
            shell.SetParameter(1, tones[slot], false);
        }
        Process(1);
        host.automation.clear();
    }
    /// The slots of `MakeSlots`, and a state whose live slot A holds Tone 0.6 with B to D as made; the live
    /// Tone is 0 again afterwards.
    NXMLItem SlotsAndAStateWithToneInA() {
        MakeSlots();
        shell.SetParameter(1, 0.6, false);
        NXMLItem state("settings");
        NStoreContext store(NStoreContext::Direction::Store, state);
        shell.Store(store);
        shell.SetParameter(1, 0.0, false);
        return state;
    }
    /// The morph window while `OnPresetMorph` runs it.
    Shell::ABCDEditor* Morph() {
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* morph = dynamic_cast<Shell::ABCDEditor*>(window))
                return morph;
        return nullptr;
    }
};

TEST_F(ABCD, OpeningPlaysNothingNewAndCancellingRestoresAndTellsTheHost) {
    MakeSlots();
    double toneAtOpening = -1.0;
    Desktop().Post([&] {
        Shell::ABCDEditor* morph = Morph();
        ASSERT_NE(morph, nullptr);
        toneAtOpening = shell.GetParameter(1);
        EXPECT_EQ(morph->GetX(), 0.0);
        EXPECT_EQ(morph->GetY(), 0.0);
        ASSERT_EQ(morph->GetValueTable().size(), static_cast<size_t>(shell.GetParameterCount()));
        const auto& tone = morph->GetValueTable()[1];
        EXPECT_DOUBLE_EQ(tone[0], 0.0);
        EXPECT_DOUBLE_EQ(tone[1], 1.0);
        EXPECT_DOUBLE_EQ(tone[2], 0.25);
        EXPECT_DOUBLE_EQ(tone[3], 0.75);
        // Dragged to the bottom left corner: exactly slot C; Gain, equal everywhere, never moves.
        morph->MoveHandle(0.0, 1.0);
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), 0.25);
        morph->MoveHandle(0.5, 0.5);
        EXPECT_NEAR(shell.GetParameter(1), 0.5, 1e-9);
        for (const auto& change : host.automation)
            EXPECT_EQ(change.index, 1);
        EXPECT_EQ(host.automation.size(), 2U);
        Desktop().KeyDown(kKeyEscape);
        Desktop().KeyUp(kKeyEscape);
    });
    shell.OnPresetMorph(*editor);
    EXPECT_DOUBLE_EQ(toneAtOpening, 0.0);
    EXPECT_DOUBLE_EQ(shell.GetParameter(1), 0.0);
    // After restoring, the host hears every parameter once more.
    ASSERT_GE(host.automation.size(), 4U);
    EXPECT_DOUBLE_EQ(host.automation.back().value, shell.GetParameter(host.automation.back().index));
    EXPECT_EQ(shell.GetCurrentPresetIndex(), 0);
}

TEST_F(ABCD, ALoadMadeWhileTheWindowIsOpenWinsOverACancel) {
    // Loaded while the window is open, by the host or a program change.
    NXMLItem state = SlotsAndAStateWithToneInA();
    struct Case {
        const char* name;
        bool moveAfterLoad;
        double toneAfterMove; // the blend of the loaded A (0.6) and B (1)
    };
    for (const Case c : {Case{"load, then cancel", false, 0.0}, Case{"load, move, cancel", true, 0.8}}) {
        SCOPED_TRACE(c.name);
        Desktop().Post([&] {
            Shell::ABCDEditor* morph = Morph();
            ASSERT_NE(morph, nullptr);
            morph->MoveHandle(1.0, 1.0);
            NStoreContext load(NStoreContext::Direction::Load, state);
            shell.Store(load);
            if (c.moveAfterLoad) {
                morph->MoveHandle(0.5, 0.0);
                EXPECT_NEAR(shell.GetParameter(1), c.toneAfterMove, 1e-9);
            }
            host.automation.clear();
            Desktop().KeyDown(kKeyEscape);
            Desktop().KeyUp(kKeyEscape);
        });
        shell.OnPresetMorph(*editor);
        // The loaded settings stay, undoing only the moves made after the load.
        EXPECT_NEAR(shell.GetParameter(1), 0.6, 1e-9);
        // Set back for the next case.
        shell.SetParameter(1, 0.0, false);
    }
}

TEST_F(ABCD, TheSlotsAreReadByOneInstanceForTheWindowsLifeAndReadAgainAfterALoad) {
    // Loaded during a drag.
    NXMLItem state = SlotsAndAStateWithToneInA();
    const int32_t made = gEffectsMade.load();
    Shell::ABCDEditor morph(editor, shell);
    EXPECT_EQ(gEffectsMade.load() - made, 1);
    EXPECT_DOUBLE_EQ(morph.GetValueTable()[1][0], 0.0);
    for (int32_t load = 0; load < 3; ++load) {
        morph.MoveHandle(1.0, 0.0);
        NStoreContext again(NStoreContext::Direction::Load, state);
        shell.Store(again);
        morph.MoveHandle(0.5, 0.0);
        EXPECT_NEAR(shell.GetParameter(1), 0.8, 1e-9) << load;
    }
    EXPECT_DOUBLE_EQ(morph.GetValueTable()[1][0], 0.6);
    EXPECT_DOUBLE_EQ(morph.GetValueTable()[1][1], 1.0);
    EXPECT_EQ(gEffectsMade.load() - made, 1);
    morph.RestoreSettings();
    EXPECT_NEAR(shell.GetParameter(1), 0.6, 1e-9);
}

TEST_F(ABCD, ASlotLeftWhileMorphingKeepsItsOwnSettings) {
    // Program changes while the window is open: each slot that is left keeps its own Tone, never the
    // morph, and a cancel leaves the slot last switched to as it was loaded.
    MakeSlots();
    const double tones[] = {0.0, 1.0, 0.25, 0.75};
    {
        Shell::ABCDEditor morph(editor, shell);
        morph.MoveHandle(1.0, 1.0);
        shell.SetRequestedPresetIndex(1);
        shell.OnChangePreset();
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[1]);
        // The next move blends the slots as they are now, B's loaded settings in the corner of B.
        morph.MoveHandle(0.0, 1.0);
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[2]);
        shell.SetRequestedPresetIndex(2);
        shell.OnChangePreset();
        morph.RestoreSettings();
    }
    EXPECT_EQ(shell.GetCurrentPresetIndex(), 2);
    EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[2]);
    for (const int32_t slot : {0, 1, 3, 2}) {
        shell.SetRequestedPresetIndex(slot);
        shell.OnChangePreset();
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[slot]) << slot;
    }
}

TEST_F(ABCD, CancelsRacingProgramChangesLeaveEveryoneItsOwnSettings) {
    // Program changes on the audio thread (made by the worker) against moves and cancels on the GUI
    // thread: however they interleave, the live Tone is the current slot's own, and so is every slot's.
    MakeSlots();
    const double tones[] = {0.0, 1.0, 0.25, 0.75};
    for (int32_t round = 0; round < 24; ++round) {
        const int32_t target = (round + 1) % 4;
        Shell::ABCDEditor morph(editor, shell);
        morph.MoveHandle(round % 2 == 0 ? 1.0 : 0.0, 0.5);
        std::thread audio([&] {
            Process(1);
            shell.ProcessProgramChange(0, 0.0, 0, target);
            Process(1);
        });
        // Before, about at and after the worker's look, which comes every 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (round % 8)));
        morph.RestoreSettings();
        audio.join();
        // Until the worker has switched.
        for (int32_t wait = 0; wait < 400 && shell.GetCurrentPresetIndex() != target; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(shell.GetCurrentPresetIndex(), target) << round;
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[target]) << round;
    }
    for (const int32_t slot : {0, 1, 2, 3}) {
        shell.SetRequestedPresetIndex(slot);
        shell.OnChangePreset();
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tones[slot]) << slot;
    }
}

TEST_F(ShellWindows, MorphBlendsSupplementaryParametersAndReportsOnlyWhatHostsKnow) {
    NTestAutomationHost dynamicHost;
    Shell dynamic;
    dynamic.Initialize("Dynamic", "Maker", &EffectInterface<ExtraParameterEffect>, {550, 400});
    dynamic.SetHostAdapter(&dynamicHost);
    int32_t extra = -1;
    for (int32_t i = 0; i < dynamic.GetTotalParameterCount(); ++i)
        if (dynamic.GetParameterName(i) == NString("Extra"))
            extra = i;
    ASSERT_GE(extra, 0);
    ASSERT_GT(dynamic.GetTotalParameterCount(), dynamic.GetParameterCount());
    // Slot B holds Extra 0.9, A 0.1.
    dynamic.SetRequestedPresetIndex(1);
    dynamic.OnChangePreset();
    dynamic.SetParameter(extra, 0.9, false);
    dynamic.SetRequestedPresetIndex(0);
    dynamic.OnChangePreset();
    dynamic.SetParameter(extra, 0.1, false);
    dynamicHost.automation.clear();
    {
        const int32_t liveLoads = gLiveLoads.load();
        gSettingsOnlyLoads = 0;
        Shell::ABCDEditor morph(editor, dynamic);
        // The slots are read by an instance that only reads settings: the live one loads none of them.
        EXPECT_GE(gSettingsOnlyLoads.load(), 4);
        EXPECT_EQ(gLiveLoads.load(), liveLoads);
        EXPECT_EQ(morph.GetValueTable().size(), static_cast<size_t>(dynamic.GetTotalParameterCount()));
        morph.MoveHandle(1.0, 0.0);
        EXPECT_NEAR(dynamic.GetParameter(extra), 0.9, 1e-9);
        morph.MoveHandle(0.5, 0.0);
        EXPECT_NEAR(dynamic.GetParameter(extra), 0.5, 1e-9);
        for (const auto& change : dynamicHost.automation)
            EXPECT_NE(change.index, extra);
        morph.RestoreSettings();
    }
    EXPECT_NEAR(dynamic.GetParameter(extra), 0.1, 1e-9);
    dynamic.SetHostAdapter(nullptr);
}

TEST_F(ABCD, TheHandleIsRepaintedAtOnceWhereItMoves) {
    Shell::ABCDEditor morph(editor, shell);
    morph.SetSize(300, 300);
    Show(morph);
    Pump();
    NControl& pad = morph.GetPad();
    const NPoint target = Shell::ABCDEditor::HandleCentre({0, 0, pad.GetWidth(), pad.GetHeight()}, 0.7, 0.3);
    const NBitmap before = Desktop().GetWindowImage(morph);
    const int32_t paints = Desktop().GetPaintCount(morph);
    morph.MoveHandle(0.7, 0.3);
    Pump();
    EXPECT_GT(Desktop().GetPaintCount(morph), paints);
    const int32_t x = pad.GetWindowX() + target.x;
    const int32_t y = pad.GetWindowY() + target.y;
    EXPECT_NE(Desktop().GetWindowImage(morph).ColorAt(x, y), before.ColorAt(x, y));
    morph.RestoreSettings();
}

TEST_F(ABCD, ADragEndsWhenTheButtonIsReleasedElsewhere) {
    // After a press on the pad, whatever ends the drag out of the pad's sight, a later move over the pad
    // with the button down (a press that went elsewhere) moves nothing and reports nothing.
    MakeSlots();
    struct Case {
        const char* name;
        NSystemEventType ending; // sent to the pad after the press; MouseMove: one without the button
    };
    for (const Case c : {Case{"a move without the button", NSystemEventType::MouseMove},
                         Case{"the focus lost", NSystemEventType::FocusLost},
                         Case{"the pad hidden", NSystemEventType::Hiding}}) {
        SCOPED_TRACE(c.name);
        Shell::ABCDEditor morph(editor, shell);
        morph.SetSize(300, 300);
        Show(morph);
        Pump();
        NControl& pad = morph.GetPad();
        const NRect own{0, 0, pad.GetWidth(), pad.GetHeight()};
        const auto send = [&](NSystemEventType type, NPoint at, uint8_t modifiers) {
            NSystemEvent event;
            event.type = type;
            event.x = pad.GetWindowX() + at.x;
            event.y = pad.GetWindowY() + at.y;
            event.modifiers = modifiers;
            pad.ProcessKeyboardEvent(event);
        };
        send(NSystemEventType::LeftButtonDown, Shell::ABCDEditor::HandleCentre(own, 0.5, 0.0),
             kModLeftButton);
        ASSERT_NEAR(morph.GetX(), 0.5, 0.01);
        const NPoint later = Shell::ABCDEditor::HandleCentre(own, 1.0, 0.0);
        send(c.ending, later, 0);
        const double tone = shell.GetParameter(1);
        host.automation.clear();
        send(NSystemEventType::MouseMove, later, kModLeftButton);
        EXPECT_NEAR(morph.GetX(), 0.5, 0.01);
        EXPECT_DOUBLE_EQ(shell.GetParameter(1), tone);
        EXPECT_TRUE(host.automation.empty());
        morph.RestoreSettings();
    }
}

TEST_F(ABCD, TheHandleOnACornerShowsAroundItsReadableLetter) {
    Shell::ABCDEditor morph(editor, shell);
    morph.SetSize(300, 300);
    Show(morph);
    morph.MoveHandle(0.5, 0.5);
    Pump();
    NControl& pad = morph.GetPad();
    const NBitmap clear = Desktop().GetWindowImage(morph);
    morph.MoveHandle(0.0, 0.0);
    Pump();
    const NBitmap covered = Desktop().GetWindowImage(morph);
    // Corner A's badge, without its rounded rim: the letter is what stands out most from its fill.
    const int32_t left = pad.GetWindowX() + 2;
    const int32_t top = pad.GetWindowY() + 2;
    const int32_t side = 2 * Shell::ABCDEditor::kPadInset - 3;
    const NColor fill = clear.ColorAt(left, top);
    const auto distance = [&](NColor c) {
        return std::abs(c.red - fill.red) + std::abs(c.green - fill.green) + std::abs(c.blue - fill.blue);
    };
    NColor letter = fill;
    for (int32_t y = top; y < top + side; ++y)
        for (int32_t x = left; x < left + side; ++x)
            if (distance(clear.ColorAt(x, y)) > distance(letter))
                letter = clear.ColorAt(x, y);
    ASSERT_GT(distance(letter), 100);
    int32_t core = 0;
    for (int32_t y = top; y < top + side; ++y)
        for (int32_t x = left; x < left + side; ++x)
            if (clear.ColorAt(x, y) == letter) {
                ++core;
                EXPECT_EQ(covered.ColorAt(x, y), letter) << x << ", " << y;
            }
    EXPECT_GT(core, 3);
    // The handle itself shows around the badge: its ring stands out (3:1) from the pad it covers.
    const int32_t reach = 3 * Shell::ABCDEditor::kPadInset;
    int32_t ring = 0;
    for (int32_t y = 0; y < reach; ++y)
        for (int32_t x = 0; x < reach; ++x)
            if ((x > side + 2 || y > side + 2) &&
                ContrastRatio(covered.ColorAt(left - 2 + x, top - 2 + y),
                              clear.ColorAt(left - 2 + x, top - 2 + y)) >= 3)
                ++ring;
    EXPECT_GT(ring, Shell::ABCDEditor::kPadInset);
    morph.RestoreSettings();
}

TEST_F(ABCD, EachMoveRebuildsOnceAndTheNextBlockNotAgain) {
    MakeSlots();
    Shell::ABCDEditor morph(editor, shell);
    for (const double x : {0.25, 0.5, 1.0}) {
        const int32_t before = gEffectUpdates.load();
        morph.MoveHandle(x, 0.0);
        EXPECT_EQ(gEffectUpdates.load() - before, 1) << x;
        // The morph's own sets mark nothing for the audio thread to rebuild again.
        Process(1);
        EXPECT_EQ(gEffectUpdates.load() - before, 1) << x;
    }
    morph.RestoreSettings();
}

TEST_F(ABCD, CloseAcceptsAndYesMovesToPresetE) {
    MakeSlots();
    Desktop().Post([&] {
        Shell::ABCDEditor* morph = Morph();
        ASSERT_NE(morph, nullptr);
        morph->MoveHandle(1.0, 1.0);
        morph->CloseWindow(kModalAccepted);
    });
    // The question that follows, answered Yes.
    bool asked = false;
    Desktop().Post([&] {});
    Desktop().Post([&] {
        for (NControl* window : Manager().GetTopLevelControls())
            if (window != editor && window->IsWindowVisible() &&
                dynamic_cast<Shell::ABCDEditor*>(window) == nullptr) {
                asked = true;
                window->CloseWindow(kModalYes);
            }
    });
    const int32_t partner = shell.GetPreviousPresetIndex();
    ASSERT_EQ(partner, 1);
    shell.OnPresetMorph(*editor);
    EXPECT_DOUBLE_EQ(shell.GetParameter(1), 0.75);
    EXPECT_TRUE(asked);
    EXPECT_EQ(shell.GetCurrentPresetIndex(), 4);
    EXPECT_EQ(shell.GetRequestedPresetIndex(), 4);
    // Nothing was switched: A/B still goes to the slot it went to before.
    EXPECT_EQ(shell.GetPreviousPresetIndex(), partner);
    // Slot A keeps what it had.
    shell.SetRequestedPresetIndex(0);
    shell.OnChangePreset();
    EXPECT_DOUBLE_EQ(shell.GetParameter(1), 0.0);
}

/// The AGC measurement's window while `OnSetAGC` runs it; null otherwise.
NAGCMeasurementWindow* MeasurementWindow(NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* measurement = dynamic_cast<NAGCMeasurementWindow*>(window))
            return measurement;
    return nullptr;
}

/// Runs the measurement's 4 s in one step of its loop (the window's own repaints run every step queued,
/// so the clock is driven from here), calling `between` every quarter of a step while the window
/// measures, then queues `after`, which runs once the window's loop has ended: in the loop of whatever
/// `OnSetAGC` shows next.
void DriveMeasurement(NWindowSystemWindowless& desktop, NWindows& manager,
                      const std::function<void()>& between, std::function<void()> after) {
    desktop.Post([&desktop, &manager, between, after = std::move(after)] {
        // One step more than the measurement takes: its timer starts when the window is first placed.
        for (int32_t quarter = 0; quarter < 4 * (Shell::kAGCSteps + 1); ++quarter) {
            desktop.AdvanceClock(Shell::kAGCStepMs / 4);
            NAGCMeasurementWindow* window = MeasurementWindow(manager);
            if (window != nullptr && window->GetStepsDone() < Shell::kAGCSteps)
                between();
        }
        desktop.Post(after);
    });
}

/// The shell's own editor, open as a host shows it.
class ShellEditorWindows : public ShellWindows {
protected:
    ShellEditorWindows() {
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        EXPECT_TRUE(shell.CreateEditor());
        shell.ApplyDefaultSize();
        shell.SetEditorOpen(true);
        shellEditor = dynamic_cast<NPluginEditorWindow*>(shell.GetEditor());
        Show(*shellEditor);
    }
    ~ShellEditorWindows() override {
        shell.SetEditorOpen(false);
        shell.DestroyEditor();
        NSetAudioPluginEditorLink(nullptr);
    }

    NPluginEditorWindow* shellEditor = nullptr;
};

/// The measurement's boxes open only over a shown editor.
class AGC : public ShellEditorWindows {};

TEST_F(AGC, WithoutAudioLeavesGainAndSaysSoWithTheCompensationOff) {
    const double before = Gain();
    bool boxShown = false;
    bool compensatingDuringTheBox = true;
    DriveMeasurement(
        Desktop(), Manager(), [] {},
        [&] {
            boxShown = MessageBoxOf(Manager()) != nullptr;
            compensatingDuringTheBox =
                shell.IsGainCompensationRequested() || shell.IsGainCompensationActive();
            Desktop().KeyDown(kKeyEnter);
            Desktop().KeyUp(kKeyEnter);
        });
    shell.OnSetAGC(*shellEditor);
    EXPECT_DOUBLE_EQ(Gain(), before);
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(compensatingDuringTheBox);
    EXPECT_FALSE(shell.IsGainCompensationRequested());
    EXPECT_FALSE(shell.IsGainCompensationActive());
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

TEST_F(AGC, MeasurementKeepsItsPaceWhenTheWindowIsPlacedAgain) {
    // Placed again (moved, laid out) several times a step, the window still ends after 40 steps of 100 ms.
    bool endedByItself = true;
    DriveMeasurement(
        Desktop(), Manager(), [&] { MeasurementWindow(Manager())->OnPlacementChanged(); },
        [&] {
            if (NAGCMeasurementWindow* window = MeasurementWindow(Manager())) {
                endedByItself = false;
                window->CloseWindow(kModalCancelled);
                return;
            }
            // The box that says no audio came.
            Desktop().KeyDown(kKeyEnter);
            Desktop().KeyUp(kKeyEnter);
        });
    shell.OnSetAGC(*shellEditor);
    EXPECT_TRUE(endedByItself);
    EXPECT_FALSE(shell.IsGainCompensationRequested());
}

// The host closes the editor just as the measurement ends by itself: no box opens above a closed editor.
TEST_F(AGC, WithoutAudioShowsNoBoxWhenTheHostClosedTheEditorAsTheMeasurementEnded) {
    const double before = Gain();
    bool boxShown = false;
    Desktop().Post([&] {
        for (int32_t quarter = 0; quarter < 4 * (Shell::kAGCSteps + 1); ++quarter)
            Desktop().AdvanceClock(Shell::kAGCStepMs / 4);
        EXPECT_EQ(MeasurementWindow(Manager())->GetStepsDone(), Shell::kAGCSteps);
        shell.SetEditorOpen(false);
        Desktop().Post([&] {
            if (NMessageDialogWindow* box = MessageBoxOf(Manager())) {
                boxShown = true;
                box->CloseWindow(kModalCancelled);
            }
        });
    });
    shell.OnSetAGC(*shellEditor);
    Pump();
    EXPECT_FALSE(boxShown);
    EXPECT_DOUBLE_EQ(Gain(), before);
    EXPECT_FALSE(shell.IsGainCompensationRequested());
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

/// The dialogs of this process on the screen.
int32_t ShownDialogs(NWindows& manager) {
    int32_t shown = 0;
    for (NControl* window : manager.GetTopLevelControls())
        if (window->IsWindowVisible() && window->GetState().dialog)
            ++shown;
    return shown;
}

// The host's close reaches only the shell here (no adapter closes the editor's windows): every modal loop
// that the editor's controls run over it ends with its cancel answer through the shell, nested loops
// included, and nothing stays on the screen.
TEST_F(ShellEditorWindows, EveryModalLoopOverTheEditorEndsCancelledWhenTheHostClosesIt) {
    int32_t shownAfterTheClose = 0;
    // Inside the innermost loop: the host closes the editor; a step later, what is still open is counted
    // and closed, so that a loop left running ends all the same.
    const auto closeInside = [&] {
        Desktop().Post([&] { shell.SetEditorOpen(false); });
        Desktop().Post([&] {
            shownAfterTheClose = ShownDialogs(Manager());
            for (NControl* window : Manager().GetTopLevelControls())
                if (window->IsWindowVisible() && window->GetState().dialog)
                    window->CloseWindow(kModalCancelled);
        });
    };
    const auto question = [&](NControl* owner) {
        return NShowQuestionMessage(NMakeTextContent(NString("Reset?")), owner, true) ? 1 : 0;
    };
    struct Case {
        const char* name;
        std::function<int32_t()> run;
        int32_t cancelled;
    };
    const Case cases[] = {
        {"a question", [&] { return question(shellEditor); }, 0},
        {"a typed value",
         [&] {
             NString text("1");
             return NShowEditTextDialog(NMakeTextContent(NString("Value")), text, true, shellEditor) ? 1 : 0;
         },
         0},
        {"a menu",
         [&] {
             NMenu menu(shellEditor, "TestMenu");
             menu.AddItem(NString("One"), std::nullopt, 1);
             NRunModal(menu, shellEditor);
             return menu.GetChosenId();
         },
         -1},
        {"a question inside a window",
         [&] {
             NWindow window(shellEditor, "Outer", NString("Outer"), false);
             window.SetSize(200, 100);
             int32_t inner = -1;
             Desktop().Post([&] {
                 closeInside();
                 inner = question(&window);
             });
             const int32_t outer = NRunModal(window, shellEditor);
             return inner == 0 && outer == kModalCancelled ? 0 : 1;
         },
         0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        shell.SetEditorOpen(true);
        shownAfterTheClose = -1;
        if (std::string(one.name) != "a question inside a window")
            closeInside();
        EXPECT_EQ(one.run(), one.cancelled);
        Pump();
        EXPECT_EQ(shownAfterTheClose, 0);
        EXPECT_EQ(ShownDialogs(Manager()), 0);
    }
}

TEST_F(ShellEditorWindows, PresetMenuOverTheEditorEndsWithoutChoiceWhenTheHostClosesTheEditor) {
    NSetPresetNameDialog([](const NString&, NString& text, NObject*) {
        text = NString("Loud");
        return true;
    });
    Shell::PresetManager& presets = shell.GetPresetManager();
    std::remove(Utf8(presets.GetPresetFilePath()).c_str());
    shell.SetParameter(0, 1.0, false);
    ASSERT_TRUE(presets.AddPreset());
    shell.SetParameter(0, 0.5, false);
    bool openAfterTheClose = false;
    Desktop().Post([&] {
        EXPECT_NE(FindMenuWindow(Manager()), nullptr);
        shell.SetEditorOpen(false);
    });
    Desktop().Post([&] {
        if (NMenu* menu = FindMenuWindow(Manager())) {
            openAfterTheClose = true;
            menu->CloseWindow(kModalCancelled);
        }
    });
    EXPECT_FALSE(NShowPresetMenu(presets, *shellEditor, NString(), NString()));
    Pump();
    EXPECT_FALSE(openAfterTheClose);
    EXPECT_DOUBLE_EQ(Gain(), 0.5);
    std::remove(Utf8(presets.GetPresetFilePath()).c_str());
    NSetPresetNameDialog(nullptr);
}

TEST_F(ShellWindows, AGCMeasuresTheGainAndTellsTheHost) {
    // Gain +6 dB: the measurement brings the output back to the input's loudness.
    shell.SetParameter(0, (6.0 + 24.0) / 48.0, false);
    Process(1);
    host.automation.clear();
    for (int32_t step = 0; step < Shell::kAGCSteps; ++step)
        Desktop().Post([&] {
            Process(10); // about 107 ms of audio per step
            Desktop().AdvanceClock(Shell::kAGCStepMs);
        });
    shell.OnSetAGC(*editor);
    const double db = Gain() * 48.0 - 24.0;
    EXPECT_NEAR(db, 0.0, 1.0);
    EXPECT_FALSE(shell.IsGainCompensationRequested());
    EXPECT_FALSE(shell.IsGainCompensationActive());
    ASSERT_FALSE(host.automation.empty());
    bool gainSent = false;
    for (const auto& change : host.automation)
        gainSent = gainSent || (change.index == 0 && std::fabs(change.value - Gain()) < 1e-12);
    EXPECT_TRUE(gainSent);
}

TEST_F(ShellWindows, AGCLeavesSettingsLoadedDuringTheMeasurementAsLoaded) {
    // Measured at +6 dB; near the end a state (Gain -3 dB, "AGC" as given) or slot B (Gain 0 dB) is
    // loaded: the loaded Gain stays, nothing measured is folded into it, and the switch is as loaded.
    const auto gainOf = [](double dB) { return (dB + 24.0) / 48.0; };
    shell.SetParameter(0, gainOf(-3.0), false);
    NXMLItem state("settings");
    NStoreContext store(NStoreContext::Direction::Store, state);
    shell.Store(store);
    shell.SetRequestedPresetIndex(1);
    shell.OnChangePreset();
    shell.SetParameter(0, gainOf(0.0), false);
    shell.SetRequestedPresetIndex(0);
    shell.OnChangePreset();
    struct Case {
        const char* name;
        int32_t stateAGC; // -1: slot B instead of the state
        double gainDB;
        bool compensating;
    };
    for (const Case c : {Case{"a state with AGC on", 1, -3.0, true},
                         Case{"a state with AGC off", 0, -3.0, false}, Case{"slot B", -1, 0.0, false}}) {
        SCOPED_TRACE(c.name);
        shell.SetGainCompensationRequested(false);
        shell.InitProcessing();
        shell.SetParameter(0, gainOf(6.0), false);
        for (int32_t step = 0; step < Shell::kAGCSteps; ++step)
            Desktop().Post([&, step] {
                if (step == Shell::kAGCSteps - 2) {
                    if (c.stateAGC >= 0) {
                        state.SetAttributeInt("AGC", c.stateAGC);
                        NStoreContext load(NStoreContext::Direction::Load, state);
                        shell.Store(load);
                    } else {
                        shell.SetRequestedPresetIndex(1);
                        shell.OnChangePreset();
                    }
                }
                Process(10);
                Desktop().AdvanceClock(Shell::kAGCStepMs);
            });
        shell.OnSetAGC(*editor);
        EXPECT_NEAR(Gain(), gainOf(c.gainDB), 1e-9);
        EXPECT_EQ(shell.IsGainCompensationRequested(), c.compensating);
        EXPECT_EQ(Manager().GetForcedCursor(), -1);
        // Back to slot A for the next case.
        shell.SetRequestedPresetIndex(0);
        shell.OnChangePreset();
    }
}

TEST_F(ShellWindows, AGCEndsCancelledWhenTheHostClosesTheEditor) {
    const double before = Gain();
    Desktop().Post([&] { Process(5); });
    Desktop().Post([&] { shell.SetEditorOpen(false); });
    Desktop().Post([&] { Desktop().AdvanceClock(Shell::kAGCStepMs); });
    shell.OnSetAGC(*editor);
    EXPECT_DOUBLE_EQ(Gain(), before);
    EXPECT_FALSE(shell.IsGainCompensationRequested());
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

TEST_F(ShellWindows, AudioThreadRunsWhileTheGuiMorphsAndEditsSurround) {
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop.load())
            Process(1);
    });
    auto morph = std::make_unique<Shell::ABCDEditor>(editor, shell);
    for (int32_t i = 0; i <= 200; ++i)
        morph->MoveHandle(i / 200.0, 1.0 - i / 200.0);
    auto surround = std::make_unique<Shell::SettingsWindow::SurroundSettingsWindow>(shell);
    for (int32_t i = 0; i < 16; ++i) {
        shell.SetSurroundChannelEnabled(i % 8, i % 3 != 0);
        shell.InitProcessing();
    }
    stop = true;
    audio.join();
    SUCCEED();
}

} // namespace
