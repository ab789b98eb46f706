// The preset bar and the preset menu in real windows, driven through the system's input queue: a click on
// a caption's presets button opens the preset window, Ctrl with the click loads a random preset, the
// arrows step through the library and wrap; the preset menu opens at the cursor inside the work area and
// its entries load, add (the name typed into the real prompt) and open the window; and preset menus
// opened and closed again and again leave the process's system objects, handles, threads and memory where
// they were.
#include "RealWindowTest.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

/// Under Wine every hide of a top-level window waits for a window manager that never answers: the leak
/// loop runs its full count only when NTESSELLA_LEAK_ROUNDS asks for it.
constexpr int32_t kUsualRounds = 10;

struct Settings {
    NString value = NString("initial");
    bool LoadPreset(NXMLItem& item, NObject*) {
        value = item.GetAttributeOr(NString("value"), NString());
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t count, NObject* parent, bool keepName) {
        if (!NPromptNewPresetName(item, count, parent, keepName))
            return false;
        item.SetAttribute(NString("value"), value);
        return true;
    }
};
using Presets = NPresetManagerT<Settings>;

/// Presets "p0" to "p3" (values "0" to "3") in library order: two at the top level, two in a folder.
const char* const kLibraryText = "<PresetBarRealpresets>"
                                 "<preset name=\"p0\" value=\"0\"/><preset name=\"p1\" value=\"1\"/>"
                                 "<Directory Name=\"F\"><preset name=\"p2\" value=\"2\"/>"
                                 "<preset name=\"p3\" value=\"3\"/></Directory>"
                                 "</PresetBarRealpresets>";

NPoint MiddleOf(const NRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class PresetBarWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        module_.SetName("preset bar real");
        // A built-in style: caption buttons are controls of its caption panels.
        manager_ = NCreateWindowManager(&module_, MakeGalleryStyle(kGalleryLooks[0]),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        NInstallDialogServices(*manager_);
        presets_ = std::make_unique<Presets>();
        presets_->SetLibraryName(NString("PresetBarReal"));
        presets_->SetManagedObject(&settings_);
        path_ = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path_));
        NStdFileStream stream(path_, NStdFileStream::kCreateForWriting);
        stream.Write(kLibraryText, static_cast<int32_t>(std::string(kLibraryText).size()));
        stream.Close();
        state_ = NJoinPath(module_.GetOwnDataPath(), NString("PresetBarRealpresets.winstate"));
        if (NPathExists(state_))
            NDeleteFile(state_);
        ShowWindowWith([this](NWindow& window) {
            for (NPanel** panel : {&full_, &menu_}) {
                *panel = &window.AddChild<NPanel>(panel == &full_ ? "full" : "menu", true);
                (*panel)->SetCaption(NString("Settings"), NCaptionType::Normal);
                (*panel)->SetMinimalClientSize(360, 60);
                window.MakeLayout<NLayoutTop>().AddControl(**panel);
            }
            NAddRandomButton(*presets_, *full_);
            NAddPresetButtons(*presets_, *full_, true, false);
            NAddPresetButtons(*presets_, *menu_, false, true);
        });
        Settle(200);
    }
    void TearDown() override {
        presets_.reset();
        gEventProcessor.ProcessEvents();
        NDeleteFile(path_);
        if (NPathExists(state_))
            NDeleteFile(state_);
        RealWindowTest::TearDown();
    }

    /// The control the style shows for `panel`'s caption button `id`.
    NControl& ButtonOf(NPanel& panel, const char* id) {
        for (NCaptionButton* record : panel.GetCaptionButtons())
            if (record->GetID() == NString(id))
                if (NControl* shown = panel.GetStyle()->GetCaptionButtonControl(*record))
                    return *shown;
        ADD_FAILURE() << "no caption button " << id;
        return panel;
    }
    /// A click on the button; with `ctrl`, Ctrl is held down until the click's handlers have run, as a
    /// user's hand holds it. The next click comes after the double-click time: a button takes the second
    /// press of a double click for none.
    void Press(NPanel& panel, const char* id, bool ctrl = false) {
        NControl& button = ButtonOf(panel, id);
        if (ctrl)
            NSendTestInput({NKeyInput(VK_CONTROL)});
        Click(button, {button.GetWidth() / 2, button.GetHeight() / 2});
        Settle(150);
        if (ctrl)
            NSendTestInput({NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)});
        Settle(static_cast<int32_t>(::GetDoubleClickTime()));
    }
    NMenu* ShownMenu() const {
        for (NControl* window : manager_->GetTopLevelControls())
            if (auto* menu = dynamic_cast<NMenu*>(window); menu != nullptr && menu->IsWindowVisible())
                return menu;
        return nullptr;
    }
    NEditTextDialog* ShownPrompt() const {
        for (NControl* window : manager_->GetTopLevelControls())
            if (auto* dialog = dynamic_cast<NEditTextDialog*>(window);
                dialog != nullptr && dialog->IsWindowVisible())
                return dialog;
        return nullptr;
    }
    bool WindowShown() const {
        NPresetWindow* window = NPresetView::Of(*presets_).GetPresetWindow();
        return window != nullptr && ::IsWindowVisible(HandleOf(*window));
    }
    /// Script steps: once the menu shows, note where it lies and where the pointer is, then a real click
    /// on the row of `id`.
    void ChooseInMenu(ModalScript& script, int32_t id) {
        script.WaitFor("the menu shows", [this] { return ShownMenu() != nullptr; });
        script.Pause(300);
        script.Do("note the menu's place", [this, id] {
            NMenu& menu = *ShownMenu();
            menuRect_ = SystemRectOf(HandleOf(menu));
            workArea_ = WorkAreaOf(HandleOf(menu));
            ::GetCursorPos(&cursor_);
            for (int32_t i = 0; i < menu.GetItemCount(); ++i)
                if (menu.GetItem(i)->id == id)
                    PointAt(menu, MiddleOf(menu.GetItemRectangle(i)));
        });
        script.Do("click the row", [] {
            NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
        });
        script.WaitFor("the menu closes", [this] { return ShownMenu() == nullptr; });
    }
    /// Works off messages until the script's last steps have run.
    static void Finish(ModalScript& script) {
        NPumpTestMessagesUntil([&] { return script.IsFinished() || !script.GetFailure().empty(); }, 20000);
        ASSERT_TRUE(script.IsFinished()) << script.GetFailure();
    }
    void ExpectMenuAtTheCursorInsideTheWorkArea() {
        EXPECT_TRUE(LiesInside(menuRect_, workArea_)) << Describe(menuRect_) << " in " << Describe(workArea_);
        EXPECT_LE(std::abs(menuRect_.left - cursor_.x) + std::abs(menuRect_.top - cursor_.y), 40)
            << Describe(menuRect_) << " at " << cursor_.x << "," << cursor_.y;
    }

    NModule module_;
    Settings settings_;
    std::unique_ptr<Presets> presets_;
    NString path_;
    NString state_;
    NPanel* full_ = nullptr;
    NPanel* menu_ = nullptr;
    RECT menuRect_{};
    RECT workArea_{};
    POINT cursor_{};
};

} // namespace

TEST_F(PresetBarWin32, ClicksOpenTheWindowLoadARandomPresetWithCtrlAndStepWithWrap) {
    Press(*full_, "presetbutton");
    ASSERT_TRUE(WindowShown());
    NPresetWindow* window = NPresetView::Of(*presets_).GetPresetWindow();
    EXPECT_EQ(window->GetOwner(), window_.get());
    window->CloseWindow(kModalCancelled);
    Settle(300);
    ASSERT_FALSE(WindowShown());

    // Ctrl: a whole preset of the library, made current, and no window.
    for (int32_t round = 0; round < 4; ++round) {
        settings_.value = NString();
        Press(*full_, "presetbutton", true);
        const int32_t current = presets_->GetCurrentPreset();
        ASSERT_GE(current, 0);
        ASSERT_LT(current, 4);
        EXPECT_EQ(Utf8(settings_.value), std::to_string(current));
        EXPECT_FALSE(WindowShown());
    }

    // The arrows: the last wraps to the first, the first back to the last.
    presets_->SetCurrentPreset(2);
    const struct {
        const char* button;
        const char* loaded;
    } steps[] = {{"presetnext", "3"}, {"presetnext", "0"}, {"presetprevious", "3"}, {"presetprevious", "2"}};
    for (const auto& step : steps) {
        Press(*full_, step.button);
        EXPECT_EQ(Utf8(settings_.value), step.loaded) << step.button;
    }

    // Random mixes presets: some preset's value arrives.
    settings_.value = NString();
    Press(*full_, "Random");
    EXPECT_FALSE(settings_.value.IsEmpty());
}

TEST_F(PresetBarWin32, TheMenuOpensAtTheCursorInsideTheWorkAreaAndItsEntriesAct) {
    // A preset: loaded, the current preset kept, no window.
    presets_->SetCurrentPreset(3);
    {
        ModalScript script;
        ChooseInMenu(script, 1);
        script.Start();
        Press(*menu_, "presetbutton");
        Finish(script);
    }
    ExpectMenuAtTheCursorInsideTheWorkArea();
    EXPECT_EQ(Utf8(settings_.value), "1");
    EXPECT_EQ(presets_->GetCurrentPreset(), 3);
    EXPECT_FALSE(WindowShown());

    // "Add": the name typed into the real prompt; the new preset is last at the top level on disk.
    settings_.value = NString("typed settings");
    {
        ModalScript script;
        ChooseInMenu(script, kPresetMenuAdd);
        script.WaitFor("the prompt shows", [this] { return ShownPrompt() != nullptr; });
        script.Pause(300);
        script.Do("type the name", [] {
            Key('A', {VK_CONTROL});
            NTypeTestText(u"Typed in");
        });
        script.Do("confirm", [] {
            NSendTestInput({NKeyInput(VK_RETURN), NKeyInput(VK_RETURN, KEYEVENTF_KEYUP)});
        });
        script.WaitFor("the prompt closes", [this] { return ShownPrompt() == nullptr; });
        script.Start();
        Press(*menu_, "presetbutton");
        Finish(script);
    }
    NXMLItem library;
    NLoadPresetLibraryFile(library, path_);
    ASSERT_EQ(library.GetSubItemCount(), 4);
    const NXMLItem& added = *library.GetSubItemAt(3);
    EXPECT_EQ(Utf8(added.GetAttributeOr(NString("name"), NString())), "Typed in");
    NXMLItem plain;
    NExpandPresetItem(added, plain);
    EXPECT_EQ(Utf8(plain.GetAttributeOr(NString("value"), NString())), "typed settings");
    EXPECT_FALSE(WindowShown());

    // "Edit": the preset window.
    {
        ModalScript script;
        ChooseInMenu(script, kPresetMenuEdit);
        script.Start();
        Press(*menu_, "presetbutton");
        Finish(script);
    }
    Settle(200);
    EXPECT_TRUE(WindowShown());
}

TEST_F(PresetBarWin32, PresetMenusOpenedAndClosedLeaveNothingBehind) {
    // 300 for the full count.
    NExpectNoLeaks("preset menus", kUsualRounds, 4 * 1024 * 1024, [&](int32_t rounds) {
        for (int32_t round = 0; round < rounds; ++round) {
            ModalScript script;
            script.WaitFor("the menu shows", [this] { return ShownMenu() != nullptr; });
            script.Do("Escape", [] {
                NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
            });
            script.WaitFor("the menu closes", [this] { return ShownMenu() == nullptr; });
            script.Start();
            ASSERT_FALSE(NShowPresetMenu(*presets_, *menu_, NString("edit"), NString("close")));
            Finish(script);
        }
    });
}
