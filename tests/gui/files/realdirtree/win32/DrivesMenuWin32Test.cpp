// The drives menu of a directory tree over the whole file system, in a real window: a click on "Drives"
// opens it with one row per logical drive and the shell's icon in each row; a click on a row makes that
// drive the root; opening and closing it again and again leaves no icon handle behind.
#include "RealWindowTest.h"

#include "data/files/NLogicalDrives.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NMenu.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

/// The icons and cursors alive in this process. User handles are found by their index alone (the low 16
/// bits; the system accepts a handle without its reuse count), so every index is tried.
int32_t CountLiveIcons() {
    int32_t count = 0;
    for (uintptr_t index = 1; index <= 0xFFFF; ++index) {
        ICONINFO info{};
        if (::GetIconInfo(reinterpret_cast<HICON>(index), &info)) {
            ++count;
            if (info.hbmColor != nullptr)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr)
                ::DeleteObject(info.hbmMask);
        }
    }
    return count;
}

class DrivesMenuWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        StartWindowManager(std::make_unique<NTestStyle>());
        ShowWindowWith([this](NWindow& window) {
            tree_ = &window.AddChild<NDirectoryTreeControl>("tree", NString(), false, true);
            tree_->SetMinimalClientSize(320, 200);
            tree_->AddCommandButtons(nullptr, false);
            window.MakeLayout<NLayoutVertical>().AddControl(*tree_);
        });
    }

    NControl& DrivesButton() const {
        for (NControl* child : tree_->GetChildren()) {
            if (child->GetID() == "Drives")
                return *child;
        }
        ADD_FAILURE() << "no Drives button";
        return *tree_;
    }
    bool MenuShown() const {
        NMenu* menu = tree_->GetDrivesMenu();
        HWND handle = menu != nullptr ? HandleOf(*menu) : nullptr;
        return handle != nullptr && ::IsWindowVisible(handle);
    }
    /// Clicks "Drives" (or, with `byCode`, calls its handler) and waits for the menu.
    bool OpenMenu(bool byCode = false) {
        const NControl& button = DrivesButton();
        if (byCode)
            tree_->ShowDrivesMenu();
        else
            Click(button, {button.GetWidth() / 2, button.GetHeight() / 2});
        const bool shown = NPumpTestMessagesUntil(
            [&] {
                gEventProcessor.ProcessEvents();
                return MenuShown();
            },
            3000);
        Settle(40);
        return shown;
    }
    void CloseMenu() {
        tree_->GetDrivesMenu()->Cancel();
        NPumpTestMessagesUntil(
            [&] {
                gEventProcessor.ProcessEvents();
                return !MenuShown();
            },
            3000);
        Settle(40);
    }
    /// The number of colours in the icon column of a menu row, on the screen.
    int32_t ColoursInIconColumn(int32_t row) const {
        NMenu& menu = *tree_->GetDrivesMenu();
        const NRect place = menu.GetItemRectangle(row);
        const POINT topLeft = NScreenPointIn(HandleOf(menu), menu, place.left, place.top);
        const int32_t side = place.bottom - place.top + 1;
        const NBitmap pixels = ReadScreenPixels({topLeft.x, topLeft.y, topLeft.x + side, topLeft.y + side});
        std::set<uint32_t> colours;
        for (int32_t i = 0; i < pixels.Width() * pixels.Height(); ++i)
            colours.insert(NColorValue(pixels.Pixels()[i]) & 0xFFFFFF);
        return static_cast<int32_t>(colours.size());
    }

    NDirectoryTreeControl* tree_ = nullptr;
};

} // namespace

TEST_F(DrivesMenuWin32, TheMenuListsTheDrivesWithTheirIconsAndAClickMakesOneTheRoot) {
    NStringList drives;
    NAppendLogicalDrives(drives);
    ASSERT_GE(drives.GetCount(), 1);
    ASSERT_TRUE(OpenMenu());
    ASSERT_EQ(tree_->GetDrivePaths().GetCount(), drives.GetCount());
    int32_t system = -1;
    for (int32_t i = 0; i < drives.GetCount(); ++i) {
        EXPECT_EQ(Utf8(tree_->GetDrivePaths()[i]), Utf8(drives[i]));
        if (NCompareNoCase(drives[i], "C:") == 0)
            system = i;
    }
    ASSERT_GE(system, 0) << "no drive C:";
    // A drive icon has more shades than the row's surface and text.
    EXPECT_GT(ColoursInIconColumn(system), 4);

    NMenu& menu = *tree_->GetDrivesMenu();
    const NRect row = menu.GetItemRectangle(system);
    Click(menu, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    NPumpTestMessagesUntil(
        [&] {
            gEventProcessor.ProcessEvents();
            return !MenuShown();
        },
        3000);
    Settle(80);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Utf8(tree_->GetRootPath()), "C:");
    NDirectoryTreeDynamic* windows = tree_->FindItem("windows", false);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(Utf8(tree_->GetItemPath(windows)), "C:/windows");
}

TEST_F(DrivesMenuWin32, OpeningAndClosingTheMenuDestroysEveryIconHandle) {
    // The count sees an icon made here, and sees it go again.
    const int32_t unused = CountLiveIcons();
    HICON probe = ::CreateIcon(nullptr, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(),
                               std::vector<BYTE>(32, 0).data());
    ASSERT_NE(probe, nullptr);
    const int32_t withProbe = CountLiveIcons();
    ASSERT_GT(withProbe, unused);
    ::DestroyIcon(probe);
    ASSERT_EQ(CountLiveIcons(), unused);

    for (int32_t round = 0; round < 2; ++round) {
        ASSERT_TRUE(OpenMenu(true));
        CloseMenu();
    }
    const int32_t before = CountLiveIcons();
    const int32_t rounds = NLeakRounds(10);
    for (int32_t round = 0; round < rounds; ++round) {
        ASSERT_TRUE(OpenMenu(true));
        EXPECT_EQ(CountLiveIcons(), before) << "with the menu open, round " << round;
        CloseMenu();
    }
    const int32_t after = CountLiveIcons();
    std::printf("icons and cursors %d/%d over %d menus of %d drives\n", before, after, rounds,
                tree_->GetDrivePaths().GetCount());
    EXPECT_EQ(after, before);
}
