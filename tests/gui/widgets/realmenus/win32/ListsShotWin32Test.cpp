// Lists, trees, menus, the bar, the chooser and a grouped value menu as the system shows them in both
// built-in styles at sizes 1 and 1.5, written as PNGs into the build tree for a look by eye. The painters
// of every other kind of control are in the style gallery's screenshots.
#include "MenuSamples.h"
#include "RealWindowTest.h"

#include "../../../styles/gallery/GalleryLooks.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTreeControl.h"
#include "gui/widgets/NWindowMenu.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"
#include "values/NValueList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

NString Text(const std::string& text) {
    return NString::FromNarrow(text.c_str());
}

/// Steps of a long value whose first words run in groups: its menu is the grid of step buttons.
constexpr const char* kWaves[] = {
    "Sine 1",     "Sine 2", "Sine 3", "Sine 4", "Sine 5",      "Sine 6",     "Saw a",       "Saw b",
    "Saw c",      "Saw d",  "Saw e",  "Pulse",  "Noise white", "Noise pink", "Noise brown", "Noise blue",
    "Noise grey", "Tri 1",  "Tri 2",  "Tri 3",  "Tri 4",       "Tri 5",      "Tri 6",
};

// Fixture that runs each of its cases once per `GalleryLook`. `SetUp` only starts the window
// manager in that look's style; a case builds its own window, drives it into the state to be seen
// and hands the pixels to `Save`.
class ListsShotWin32 : public RealWindowTest, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override {
        bitmap_ = MakeSampleBitmap();
        StartWindowManager(MakeGalleryStyle(GetParam()));
    }

    // A control without a system window counts as not shown, so the scripts can poll this before a
    // menu has got its window.
    bool Shown(const NControl& window) const {
        HWND handle = HandleOf(window);
        return handle != nullptr && ::IsWindowVisible(handle);
    }
    // Adds the look's name to the picture's, so that the runs of one case in several looks don't
    // write over each other.
    std::string Name(const char* what) const { return std::string(what) + "-" + NameOf(GetParam()); }
    void Save(const NBitmap& image, const char* what) const {
        std::printf("%s\n", SaveScreenshot(image, Name(what)).c_str());
    }
    /// The screen under the host window and under every shown window of `windows`, as far as the screen
    /// reaches; a window that leaves the work area fails the test.
    NBitmap ScreenUnder(std::initializer_list<const NControl*> windows) const {
        // The host's rectangle is the starting value, so the picture holds the host even when none
        // of `windows` is shown.
        RECT all = SystemRectOf(host_);
        for (const NControl* window : windows) {
            if (!Shown(*window))
                continue;
            const RECT place = SystemRectOf(HandleOf(*window));
            const RECT area = WorkAreaOf(HandleOf(*window));
            // An expectation, not an assertion: this method returns a value, which gtest's fatal
            // assertions don't allow, and the picture is still taken for a look at what went
            // wrong.
            EXPECT_TRUE(LiesInside(place, area))
                << "a window at " << Describe(place) << " leaves the work area " << Describe(area);
            // The area grows to the rectangle around both, with whatever lies between them:
            // 100,100 to 460,300 joined with 400,250 to 600,700 gives 100,100 to 600,700.
            all = Union(all, place);
        }
        // These metrics give the size of the primary monitor, whose top left corner is 0,0, so
        // anything on another monitor is cut off.
        const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // Cuts each edge to the screen: with a width of 1920, a right edge at 2000 becomes 1920
        // and a left edge at -10 becomes 0.
        all = {std::max(all.left, screen.left), std::max(all.top, screen.top),
               std::min(all.right, screen.right), std::min(all.bottom, screen.bottom)};
        return ReadScreenPixels(all);
    }

    NBitmap bitmap_;
};

// Rows 0, 3, 6 and so on get a second paragraph, the others stay on one line, so a list that
// measures its rows has two heights to show. The content takes over the document.
NContentRef RichRow(int32_t index) {
    auto document = std::make_unique<NSTML>();
    std::string markup = "<b>Preset " + std::to_string(index) + "</b>";
    if (index % 3 == 0)
        markup += "<p>Warm pad with a slow attack";
    document->SetText(Text(markup));
    return NMakeContentFromSTML(std::move(document));
}

TEST_P(ListsShotWin32, ListsInBothModes) {
    ShowWindowWith([](NWindow& window) {
        auto& row = window.MakeLayout<NLayoutHorizontal>();
        auto& list = window.AddChild<NStringListBox>("list");
        list.SetOption(NListBoxCore::kItemChecks, true);
        list.SetOption(NListBoxCore::kMultiSelect, true);
        list.SetItemHeight(18);
        // Items fill the columns row by row: item 7 lands in the fourth row, on the right.
        list.SetColumnCount(2);
        for (int32_t i = 0; i < 200; ++i)
            list.AddItem(std::make_unique<NStringListBoxItem>(Text("Channel " + std::to_string(i))));
        // Together with item 7 below, this puts the check states 0, 1 and 2 into the first rows,
        // where the picture shows them.
        for (int32_t i : {1, 2, 5})
            list.SetItemCheck(i, 1, false);
        list.SetItemCheck(7, 2, false);
        list.SetSelected(4, false);
        // Item 4 is both selected and marked, 3 and 8 are only marked, so the two ways of drawing
        // a row can be compared.
        for (int32_t i : {3, 4, 8})
            list.SetMarked(i, true, false);
        list.SetMinimalClientSize(240, 220);
        row.AddControl(list);

        auto& measured = window.AddChild<NListBox>("measured");
        // Height 0 makes the list measure each row by its content, the second of the two modes.
        measured.SetItemHeight(0);
        for (int32_t i = 0; i < 300; ++i)
            measured.AddItem(std::make_unique<NListBoxItem>(RichRow(i)));
        measured.SetSelected(2, false);
        measured.SetMinimalClientSize(240, 220);
        row.AddControl(measured);
    });
    Settle(200);
    Save(NReadWindowPixels(handle_), "lists");
}

TEST_P(ListsShotWin32, ATreeWithLinesCrossesAndCheckStates) {
    ShowWindowWith([](NWindow& window) {
        auto& row = window.MakeLayout<NLayoutHorizontal>();
        auto& tree = window.AddChild<NTreeControl>("tree");
        tree.SetOption(NTreeControlCore::kItemChecks, true);
        NTreeControlItem* root = tree.CreateEmptyRoot();
        root->content = NMakeTextContent(NString("Library"));
        for (int32_t g = 0; g < 3; ++g) {
            NTreeControlItem* group =
                tree.AppendChild(root, std::make_unique<NTreeControlItem>(Text("Bank " + std::to_string(g))));
            for (int32_t i = 0; i < 3; ++i) {
                NTreeControlItem* item = tree.AppendChild(
                    group, std::make_unique<NTreeControlItem>(Text("Folder " + std::to_string(i))));
                for (int32_t l = 0; l < 2; ++l)
                    tree.AppendChild(item,
                                     std::make_unique<NTreeControlItem>(Text("Patch " + std::to_string(l))));
                // Folders 0 and 2 are open and folder 1 is closed, so both kinds of cross appear
                // within one group.
                if (i != 1)
                    item->flags |= NItemFlags::kOpen;
                // Clears the old check state before setting the new one and keeps the other bits,
                // among them the open flag set just above. Folders 0, 1 and 2 get the states 0, 1
                // and 2.
                item->flags = static_cast<uint8_t>((item->flags & ~NItemFlags::kCheckState) | (i % 3));
            }
            // The last group stays closed. The tree then has 18 rows: the root, 3 groups, 6
            // folders and 8 patches.
            if (g != 2)
                group->flags |= NItemFlags::kOpen;
        }
        // The flags above were written straight into the items, so the tree is brought up to date
        // only after the last of them.
        tree.Actualise();
        tree.SetSelectedItem(root->children[0]->children[1], false);
        tree.SetMinimalClientSize(220, 260);
        row.AddControl(tree);
    });
    Settle(200);
    Save(NReadWindowPixels(handle_), "tree");
}

/// A window of its own, with the bar on top, for the menu cases.
class MenuShots : public ListsShotWin32 {
protected:
    void ShowBarWindow() {
        ShowWindowWith([this](NWindow& window) {
            bar_ = &AddSampleMenuBar(window, bitmap_);
            window.MakeLayout<NLayoutTop>().AddControl(*bar_);
            auto& area = window.AddChild<NPanel>("area", false);
            area.SetMinimalClientSize(360, 120);
            window.MakeLayout<NLayoutVertical>().AddControl(area);
        });
    }
    // Null until `ShowBarWindow` has run; the bar is a child of the window.
    NMenuBar* bar_ = nullptr;
};

TEST_P(MenuShots, AMenuChainWithIconsSeparatorsArrowsAndABitmap) {
    ShowBarWindow();
    std::unique_ptr<NMenu> menu = MakeChainMenu(window_.get(), bitmap_);
    NMenu* first = SubmenuOf(*menu, ChainRowAt(0));
    NMenu* second = SubmenuOf(*first, ChainRowAt(1));
    NMenu* third = SubmenuOf(*second, ChainRowAt(2));
    PointAt(*window_, {30, 40});
    // `ShowModal` blocks, so everything that happens while the menu is open is queued here
    // beforehand and runs from within the modal loop.
    ModalScript script;
    NBitmap shot;
    NMenu* opener = menu.get();
    script.WaitFor("the menu shows", [&] { return Shown(*menu); });
    for (NMenu* submenu : {first, second, third}) {
        const int32_t depth = submenu == first ? 0 : submenu == second ? 1 : 2;
        // `opener` and `depth` are captured by value because the loop changes them before the step
        // runs. The row's rectangle is asked for inside the step, when the menu is already on the
        // screen.
        script.Do("point", [this, opener, depth] {
            const NRect row = opener->GetItemRectangle(ChainRowAt(depth));
            const POINT at = NScreenPointIn(HandleOf(*opener), *opener, (row.left + row.right) / 2,
                                            (row.top + row.bottom) / 2);
            ::SetCursorPos(at.x, at.y);
        });
        script.WaitFor("the sub-menu shows", [this, submenu] { return Shown(*submenu); });
        // The next round points into the menu just opened: row `ChainRowAt(0)` of `menu` opens
        // `first`, row `ChainRowAt(1)` of `first` opens `second`, and so on.
        opener = submenu;
    }
    script.Pause(300);
    script.Do("shoot", [&] {
        // The pixels have to be read before Escape goes out, since closing takes the menus off the
        // screen.
        shot = ScreenUnder({menu.get(), first, second, third});
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    script.Start();
    menu->ShowModal(window_.get());
    // A script that stopped early may have left `shot` empty, so nothing is saved then.
    ASSERT_TRUE(script.IsFinished());
    Save(shot, "menu-chain");
}

TEST_P(MenuShots, TheBarWithItsLongDropDownInColumns) {
    ShowBarWindow();
    for (const int32_t title : {0, 2}) {
        const NRect place = bar_->GetItemRectangle(title);
        Click(*bar_, {(place.left + place.right) / 2, bar_->GetHeight() / 2});
        NMenu& menu = *bar_->GetItemMenu(title);
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return Shown(menu); }, 3000));
        Settle(300);
        // `ScreenUnder` includes the host, so the bar with its active title is in both pictures.
        Save(ScreenUnder({&menu}), title == 0 ? "menubar" : "menu-long");
        Key(VK_ESCAPE);
        bar_->SetActiveItem(-1);
        NPumpTestMessagesUntil([&] { return !Shown(menu); }, 3000);
        // A press that follows too soon after a menu was hidden is dropped, and the next round
        // begins with a click.
        Settle(300);
    }
}

TEST_P(MenuShots, AGroupedValueMenu) {
    NValueList<const char*> value(NValueRef<int>(), kWaves, static_cast<int>(std::size(kWaves)));
    NSwitcher* switcher = nullptr;
    ShowWindowWith([&](NWindow& window) {
        switcher = &window.AddChild<NSwitcher>("wave", &value);
        window.MakeLayout<NLayoutVertical>().AddControl(*switcher);
    });
    PointAt(*switcher, {switcher->GetWidth() / 2, switcher->GetHeight() / 2});
    NControl* grid = nullptr;
    NBitmap shot;
    ModalScript script;
    // The menu is made only by `OpenValueMenu`, so there is no pointer to it yet. The step looks
    // through the top-level controls until one is a shown `NWindowMenu` and keeps it in `grid` for
    // the shot.
    script.WaitFor("the grid shows", [&] {
        const NList<NControl*> windows = manager_->GetTopLevelControls();
        for (int32_t i = 0; i < windows.GetCount(); ++i)
            if (dynamic_cast<NWindowMenu*>(windows[i]) != nullptr && Shown(*windows[i]))
                grid = windows[i];
        return grid != nullptr;
    });
    script.Pause(300);
    script.Do("shoot", [&] {
        shot = ScreenUnder({grid});
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    script.Start();
    // The check that follows relies on this call returning only after the script has closed the
    // menu.
    switcher->OpenValueMenu();
    ASSERT_TRUE(script.IsFinished());
    Save(shot, "value-menu");
}

// Builds a path from the outermost group to the item; `{"Band 1", "Gain"}` is the item "Gain" in
// the group "Band 1".
NStringList PathOf(std::initializer_list<const char*> texts) {
    NStringList path;
    for (const char* text : texts)
        path.Add(NString(text));
    return path;
}

TEST_P(ListsShotWin32, TheChooserWindow) {
    NStringListBoxWithTreeWindow chooser("chooser", "Select parameter", "Parameters");
    chooser.EditState().autoSaveState = false;
    for (const char* name : {"Gain", "Frequency", "Quality", "Slope"})
        chooser.AddItem(PathOf({"Band 1", name}), 1);
    for (const char* name : {"Gain", "Frequency"})
        chooser.AddItem(PathOf({"Band 2", name}), 2);
    chooser.AddItem(PathOf({"Output", "Level"}), 3);
    chooser.Actualise();
    NBitmap shot;
    ModalScript script;
    // Waits for the tree as well as the window, because the next step selects a group in it.
    script.WaitFor("the chooser shows",
                   [&] { return Shown(chooser) && chooser.GetTree().IsShownOnScreen(); });
    script.Do("select a group",
              [&] { chooser.GetTree().SetSelectedItem(chooser.FindGroup(PathOf({"Band 1"})), true); });
    script.Pause(400);
    script.Do("shoot", [&] {
        // This case shows no window in the host, so it reads just the chooser's own rectangle
        // instead of calling `ScreenUnder`.
        shot = ReadScreenPixels(SystemRectOf(HandleOf(chooser)));
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    script.Start();
    chooser.ShowModal(nullptr);
    ASSERT_TRUE(script.IsFinished());
    Save(shot, "chooser");
}

INSTANTIATE_TEST_SUITE_P(Looks, ListsShotWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);
// gtest instantiates parameterised cases by suite, and a derived fixture is a suite of its own:
// without this line the `MenuShots` cases would not run.
INSTANTIATE_TEST_SUITE_P(Looks, MenuShots, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
