// Menus and a menu bar in both built-in styles at sizes 1 and 1.5, written as PNGs for looking at: a chain
// with icons, a separator, sub-menu arrows and a bitmap item, a long menu in columns, and a bar with a
// drop-down.
#include "GalleryLooks.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs each test once for every gallery look with a window manager of its own. The menus stay in
// menus_, so a test can lend them to each other's items and leave the cleaning up to TearDown.
class MenuLook : public testing::TestWithParam<GalleryLook> {
protected:
    void SetUp() override {
        module_.SetName("menu look");
        auto desktop = std::make_unique<NWindowSystemWindowless>();
        // The plain pointer is taken before the move hands the desktop to the window manager. It
        // is valid only until NDestroyWindowManager.
        desktop_ = desktop.get();
        manager_ = NCreateWindowManager(&module_, MakeGalleryStyle(GetParam()), std::move(desktop));
        // A failure here skips the test body but not TearDown, which is why TearDown checks
        // manager_ for null.
        ASSERT_NE(manager_, nullptr);
        owner_ = std::make_unique<NWindow>(nullptr, "owner", "Owner", false);
        owner_->EditState().autoSaveState = false;
        owner_->EditState().moveToScreenCenter = false;
    }
    void TearDown() override {
        // The order matters: the menus were created with the owner window, so they go before it,
        // and events still queued are processed while the window manager exists.
        menus_.clear();
        owner_.reset();
        gEventProcessor.ProcessEvents();
        if (manager_ != nullptr)
            NDestroyWindowManager();
    }
    void Pump() {
        // Painting comes last because messages and events may both change what is on show; the
        // images then hold the final state.
        desktop_->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        desktop_->PaintPending();
    }
    NMenu& NewMenu(const char* id) {
        // Menus live on the heap, so references returned earlier stay valid when the vector grows.
        menus_.push_back(std::make_unique<NMenu>(owner_.get(), id));
        return *menus_.back();
    }
    void PointAt(NMenu& menu, int32_t index) {
        const NRect row = menu.GetItemRectangle(index);
        const NRect place = desktop_->GetWindowRect(menu);
        // Row rectangles are relative to the menu and the pointer is set in screen coordinates. A
        // menu at left 40 with a row from 0 to 99 gets the pointer at 40 + 49 = 89.
        desktop_->MovePointer(place.left + (row.left + row.right) / 2,
                              place.top + (row.top + row.bottom) / 2);
        Pump();
    }
    /// The screen from the top left corner to the lower right corner of the shown menus, as one image.
    void SaveDesktop(const std::string& name, std::initializer_list<const NControl*> windows) {
        // The image starts at the screen origin, so every window passed in must have a left and
        // top of at least 0: the copy below does not clip.
        NRect all{0, 0, 0, 0};
        for (const NControl* window : windows) {
            const NRect place = desktop_->GetWindowRect(*window);
            all.right = std::max(all.right, place.right);
            all.bottom = std::max(all.bottom, place.bottom);
        }
        // Right and bottom are inclusive, so a last column of 199 needs an image 200 wide.
        NBitmap image(all.right + 1, all.bottom + 1);
        image.Fill(NColor{128, 128, 128, 255});
        // Windows are copied in the order of the list and later ones cover earlier ones, so a
        // sub-menu belongs after its parent.
        for (const NControl* window : windows) {
            const NBitmap& part = desktop_->GetWindowImage(*window);
            const NRect place = desktop_->GetWindowRect(*window);
            for (int32_t y = 0; y < part.Height(); ++y)
                for (int32_t x = 0; x < part.Width(); ++x)
                    image.Pixels()[place.left + x + (place.top + y) * image.Width()] =
                        part.Pixels()[x + y * part.Width()];
        }
        SaveScreenshot(image, name + "-" + NameOf(GetParam()));
    }

    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> owner_;
    std::vector<std::unique_ptr<NMenu>> menus_;
    NBitmap bitmap_{16, 16};
};

TEST_P(MenuLook, ChainWithIconsSeparatorArrowsAndABitmapItem) {
    bitmap_.Fill(NColor{220, 120, 40, 255});
    NMenu& root = NewMenu("root");
    NMenu& second = NewMenu("second");
    NMenu& third = NewMenu("third");
    root.AddItem(NString("New preset"), NStdIcon::Add, 1);
    root.AddItem(NString("Open..."), NStdIcon::Load, 2);
    root.AddSeparator();
    root.AddItem(std::make_unique<NMenuItem>(NString("Recent"), std::nullopt, 3));
    // The separator counts as a row, so "Recent" has index 3. Its sub-menu is only lent because
    // menus_ owns all three menus.
    root.GetItem(3)->LendSubmenu(second);
    root.AddItem(std::make_unique<NMenuItem>(NString("<b>Colour</b> swatch"), bitmap_, 4));
    root.AddItem(std::make_unique<NMenuItem>(NString("Export"), NString("Writes the curve as a text file"),
                                             NStdIcon::Save, 5));
    auto& disabled = root.AddItem(NString("Disabled"), NStdIcon::Delete, 6);
    // Clears the enabled bit alone. The cast is needed because ~ widens the flag to int.
    disabled.flags &= static_cast<uint8_t>(~NItemFlags::kEnabled);
    second.AddItem(NString("First.preset"), std::nullopt, 10);
    second.AddItem(std::make_unique<NMenuItem>(NString("More"), std::nullopt, 11));
    second.GetItem(1)->LendSubmenu(third);
    third.AddItem(NString("Deep one"), NStdIcon::Ok, 20);
    third.AddItem(NString("Deep two"), std::nullopt, 21);
    desktop_->MovePointer(40, 40);
    root.Show(owner_.get());
    Pump();
    // The chain opens by hovering alone, one level at a time; each sub-menu has to be on show
    // before the pointer can go to one of its rows.
    PointAt(root, 3);
    ASSERT_TRUE(second.IsWindowVisible());
    PointAt(second, 1);
    ASSERT_TRUE(third.IsWindowVisible());
    PointAt(third, 0);
    SaveDesktop("menu-chain", {&root, &second, &third});
    // The chain's rows look different where the pointer is.
    EXPECT_EQ(third.GetCurrentIndex(), 0);
}

TEST_P(MenuLook, SeparatorRuleRunsAcrossItsRow) {
    NMenu& menu = NewMenu("rules");
    menu.AddItem(NString("New"), NStdIcon::Add, 1);
    menu.AddSeparator();
    menu.AddItem(NString("Short"), std::nullopt, 2);
    desktop_->MovePointer(40, 40);
    menu.Show(owner_.get());
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(menu);
    const NRect row = menu.GetItemRectangle(1);
    // Row rectangles are relative to the menu, the image to its window, so this offset is added to
    // each pixel looked up below.
    const NPoint origin{menu.GetWindowX(), menu.GetWindowY()};
    // The rule: the widest line of the row that is mostly not the surface colour found at its right end.
    const NColor surface = image.Pixels()[origin.x + row.right - 1 + (origin.y + row.top) * image.Width()];
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = row.top; y <= row.bottom; ++y) {
        int32_t inked = 0;
        int32_t left = -1;
        int32_t right = -1;
        for (int32_t x = row.left; x <= row.right; ++x) {
            if (image.Pixels()[origin.x + x + (origin.y + y) * image.Width()] == surface)
                continue;
            ++inked;
            right = x;
            if (left < 0)
                left = x;
        }
        // A line counts when more than about three quarters of its span is inked and it is wider
        // than the best so far. A span from 4 to 104 needs more than 100 - 25 = 75 inked pixels. A
        // blank line has 0 inked over a span of 0 and drops out.
        if (inked > right - left - (right - left) / 4 && right - left > last - first) {
            first = left;
            last = right;
        }
    }
    // Only the row's inset and the rule's own space are left free at either end, in a narrow menu too.
    EXPECT_LE(first, row.left + 8) << "the rule runs from " << first << " to " << last;
    // Without any rule, last is still -1 and this check fails, although the one before it would
    // pass.
    EXPECT_GE(last, row.right - 8) << "the rule runs from " << first << " to " << last;
}

TEST_P(MenuLook, LongMenuInColumns) {
    // The area is 1024 by 768 pixels; 150 rows do not fit below each other in it and have to
    // spread over columns.
    desktop_->SetWorkAreas({{0, 0, 1023, 767}});
    NMenu& menu = NewMenu("long");
    for (int32_t i = 0; i < 150; ++i)
        menu.AddItem(NString::Format("Entry %d", i), i % 10 == 0 ? std::optional(NStdIcon::Ok) : std::nullopt,
                     i);
    desktop_->MovePointer(500, 300);
    menu.Show(owner_.get());
    Pump();
    PointAt(menu, 77);
    EXPECT_GT(menu.GetColumnCount(), 1);
    SaveDesktop("menu-columns", {&menu});
}

TEST_P(MenuLook, BarWithADropDown) {
    NWindow window(nullptr, "barwindow", "Bar", false);
    window.SetCaptionType(NCaptionType::None);
    window.EditState().autoSaveState = false;
    window.EditState().moveToScreenCenter = false;
    auto& column = window.MakeLayout<NLayoutTop>();
    auto& bar = window.AddChild<NMenuBar>("bar");
    column.AddControl(bar);
    for (const char* title : {"File", "Edit", "View"}) {
        auto menu = std::make_unique<NMenu>(&window, title);
        menu->AddItem(NString("Undo"), NStdIcon::Left, 1);
        menu->AddItem(NString("Redo"), NStdIcon::Right, 2);
        menu->AddSeparator();
        menu->AddItem(NString("Preferences..."), std::nullopt, 3);
        bar.AddMenu(NMakeTextContent(NString(title)), std::move(menu));
    }
    bar.AddMenu(NMakeTextContent(NString("Help")), nullptr, false);
    window.StoreSize(320, 60);
    window.ComputeMinimalSizes();
    window.ShowWindow();
    Pump();
    const NRect title = bar.GetItemRectangle(1);
    const NRect place = desktop_->GetWindowRect(window);
    // Three offsets add up to a screen position: the window on the screen, the bar in the window
    // and the title in the bar.
    desktop_->MovePointer(place.left + bar.GetWindowX() + (title.left + title.right) / 2,
                          place.top + bar.GetWindowY() + bar.GetHeight() / 2);
    desktop_->Click(kModLeftButton);
    Pump();
    NMenu* menu = bar.GetItemMenu(1);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsWindowVisible());
    // Row 3 is "Preferences...", as the separator takes index 2.
    PointAt(*menu, 3);
    SaveDesktop("menu-bar", {&window, menu});
    // The window is a local of this test, so the drop-down is taken up before the window goes out
    // of scope.
    menu->Cancel();
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuLook, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
