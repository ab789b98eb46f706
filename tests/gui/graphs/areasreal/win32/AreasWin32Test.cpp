// The area settings window and the colour-set editor in real windows, driven through the system's input
// queue: Add, typing a name, Delete, the check boxes, dragging rows and the colour button's colour window,
// judged by the areas; and the gradient's pixels as the system shows them.
#include "../../../widgets/realmenus/win32/RealWindowTest.h"

#include "equalizer/NFrequencyAreas.h"
#include "equalizer/NValueToColor.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NBitmap.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NEdit.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Casts each character to char, so the result is faithful just for ASCII text such as the names
// these cases type and compare.
std::string Narrow(const NString& text) {
    std::string narrow;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        narrow.push_back(static_cast<char>(text[i]));
    return narrow;
}

// The centre in whatever coordinates the rectangle itself uses; a row or check box rectangle taken
// from the list is therefore clicked relative to the list.
NPoint CentreOf(const NRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The centre relative to the control's own top left corner, since Click and Drag take points
// within the control they are given.
NPoint CentreOf(const NControl& control) {
    return {control.GetWidth() / 2, control.GetHeight() / 2};
}

// Starts each case with three areas, Low, Mid and High at index 0, 1 and 2, and lets the case
// judge the window by what happened to them.
class AreasWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        // A built-in style: the caption buttons are controls of its caption panels.
        StartWindowManager(MakeGalleryStyle(kGalleryLooks[0]));
        NSynchronizerLocker lock(areas_.GetLock());
        for (const char* name : {"Low", "Mid", "High"})
            areas_.AddItem().name = name;
    }
    void TearDown() override {
        // The editor is shown in the base fixture's host and under its window manager, so it has
        // to be gone before the base tears down.
        editor_.reset();
        RealWindowTest::TearDown();
    }

    /// The area settings window embedded in the host, active, as the equalizer's editor would show it.
    NAreasEditor& Open() {
        editor_ = std::make_unique<NAreasEditor>(nullptr, "RealAreasEditor", areas_);
        editor_->SetCaptionType(NCaptionType::None);
        // Cleared before the window is shown, so that the {4, 4} passed below decides where it
        // lies in the host.
        editor_->EditState().autoSaveState = false;
        editor_->EditState().moveToScreenCenter = false;
        editor_->ComputeMinimalSizes();
        NShowActiveInTestHost(*editor_, host_, {4, 4});
        Settle(200);
        return *editor_;
    }
    /// The button the style shows for one of the list's caption buttons.
    NControl& CaptionButton(const char* id) {
        for (NCaptionButton* record : editor_->GetList().GetCaptionButtons())
            if (record->GetID() == NString(id))
                if (NControl* shown = editor_->GetStyle()->GetCaptionButtonControl(*record))
                    return *shown;
        // ADD_FAILURE does not leave the function and a reference must be returned, so a missing
        // button is reported and the editor itself is handed back; the case then runs on.
        ADD_FAILURE() << "no caption button " << id;
        return *editor_;
    }
    // Looks the area up by its current place in the list, so after a drag the same index can mean
    // another area. The index is not checked here.
    NFrequencyAreas::Item& Area(int32_t index) { return *areas_.GetItems()[index]; }
    int32_t Count() { return areas_.GetItems().GetCount(); }

    // Declared before editor_, which is built on it, so that it is also destroyed after it.
    NFrequencyAreas areas_;
    std::unique_ptr<NAreasEditor> editor_;
};

// The steps build on each other. Add gives Low, Mid, High and a fourth area named kick; dragging
// row 0 to row 2 makes that Mid, High, Low, kick, so index 3 is still kick when it is deleted.
TEST_F(AreasWin32, AddTypeCheckDragAndDelete) {
    NAreasEditor& editor = Open();
    NAreasListBox& list = editor.GetList();

    Click(CaptionButton("Add"), CentreOf(CaptionButton("Add")));
    Settle(200);
    // Fatal, because Area(3) below would index past the end if nothing had been added.
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    // The case never clicks into the name field: Add must have moved the focus there, or the keys
    // below go elsewhere.
    EXPECT_TRUE(editor.GetNameEdit().HasFocus());
    // Letter keys have the codes of the capital letters; pressed without Shift they type small
    // ones, hence "kick".
    for (const WORD key : {WORD{'K'}, WORD{'I'}, WORD{'C'}, WORD{'K'}})
        Key(key);
    Settle(200);
    EXPECT_EQ(Narrow(Area(3).name), "kick");
    EXPECT_EQ(Narrow(list.GetItemText(3)), "kick");

    const NRect box = list.GetCheckBoxRectangle(1);
    Click(list, CentreOf(box));
    Settle(200);
    EXPECT_FALSE(Area(1).IsShown());
    EXPECT_TRUE(Area(0).IsShown());

    // The address is kept so that the check after the drag follows the area object itself, not
    // just a name that could have been copied between rows.
    const NFrequencyAreas::Item* low = &Area(0);
    const NRect first = list.GetItemRectangle(0);
    const NRect third = list.GetItemRectangle(2);
    Drag(list, {first.right - 20, (first.top + first.bottom) / 2},
         {third.right - 20, (third.top + third.bottom) / 2});
    Settle(200);
    EXPECT_EQ(&Area(2), low);

    // Delete works on the selected row, and the clicks and the drag since Add were on other rows,
    // so the row to delete is selected explicitly.
    list.SetSelected(3, true);
    Settle(100);
    Click(CaptionButton("Delete"), CentreOf(CaptionButton("Delete")));
    Settle(200);
    ASSERT_EQ(Count(), 3);
    for (int32_t i = 0; i < Count(); ++i)
        EXPECT_NE(Narrow(Area(i).name), "kick");
}

// The click on the colour button opens a window that must be operated while it is up, so the steps
// are queued first, the script is started, and the click comes last.
TEST_F(AreasWin32, TheColourWindowColoursTheSelectedArea) {
    NAreasEditor& editor = Open();
    NColorSelectButton& button = editor.GetColorButton();
    // The same index picks the swatch in the script below, so the expected colour follows the
    // palette if that changes.
    const NColor chosen = NColorEditor::kPalette[5];
    ModalScript script;
    script.WaitFor("the colour window shows", [&] { return button.GetOpenEditor() != nullptr; });
    script.Pause(150);
    script.Do("pick a palette colour", [&] {
        NColorButton& swatch = button.GetOpenEditor()->GetPaletteButton(5);
        NMovePointerTo(HandleOf(*swatch.GetWindow()), swatch, swatch.GetWidth() / 2, swatch.GetHeight() / 2);
    });
    script.Pause(100);
    script.Do("click", [] {
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    script.Pause(150);
    script.Do("point at OK", [&] {
        NControl* ok = FindControl(*button.GetOpenEditor(), "buttonok");
        // Leaves just this step's lambda when the button is not found, which keeps the dereference
        // below from running on null.
        ASSERT_NE(ok, nullptr);
        NMovePointerTo(HandleOf(*ok->GetWindow()), *ok, ok->GetWidth() / 2, ok->GetHeight() / 2);
    });
    script.Pause(100);
    script.Do("click OK", [] {
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    script.WaitFor("the colour window closes", [&] { return button.GetOpenEditor() == nullptr; });
    script.Start();
    Click(button, CentreOf(button));
    Settle(300);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();
    // No row was selected by the case, so this also expects the first area to be the selected one
    // in a freshly opened window.
    EXPECT_EQ(Area(0).color, chosen);
    EXPECT_NE(Area(1).color, chosen);
}

TEST_F(AreasWin32, WindowsOpenedEditedAndClosedLeaveNothingBehind) {
    // A host of their own: the case's window lies in the usual one.
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    NValueToColor<5> colors;
    NInitRainbowColors5(colors);
    // The number of rounds comes from the caller, so a round must end as it began: the added area
    // is deleted again and both windows are destroyed inside it.
    NExpectNoLeaks("area settings and colour-set windows", 300, 4 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            auto editor = std::make_unique<NAreasEditor>(nullptr, "LeakAreasEditor", areas_);
            editor->SetCaptionType(NCaptionType::None);
            editor->EditState().autoSaveState = false;
            NEmbedInTestHost(*editor, host);
            // Adding selects the new area, so the deletion that follows removes that one and the
            // fixture's three areas remain.
            editor->AddArea();
            editor->DeleteSelectedArea();
            NPumpTestMessages();
            editor.reset();

            auto window = std::make_unique<NWindow>(nullptr, "leakcolors", "Colours", false);
            window->SetCaptionType(NCaptionType::None);
            window->EditState().autoSaveState = false;
            window->SetLinkedControl(&window->AddChild<NValueToColorEditor>("Colors", &colors));
            NEmbedInTestHost(*window, host);
            NPumpTestMessages();
            window.reset();
            // Messages and events still queued after the windows are gone are worked off within
            // the round, so they do not pile up and count as a leak.
            NPumpTestMessages();
            gEventProcessor.ProcessEvents();
        }
    });
    ::DestroyWindow(host);
    NPumpTestMessages();
}

/// `color` blended over an opaque `background` as the drawer blends it.
NColor Blended(NColor color, NColor background) {
    // Going through the real drawer gives the expected value the same rounding as the picture.
    // Rectangle bounds are inclusive, so 0, 0, 0, 0 is exactly this one pixel.
    NBitmap pixel(1, 1);
    pixel.Fill(background);
    NDrawerToNBitmap drawer(&pixel);
    drawer.FillRectangle(0, 0, 0, 0, color, NColorOp::Alphablend);
    return pixel.Pixels()[0];
}

class ColorSetWin32 : public RealWindowTest {
protected:
    void SetUp() override { StartWindowManager(std::make_unique<NTestStyle>()); }
};

TEST_F(ColorSetWin32, TheGradientShownIsTheScaleOverTheDots) {
    NValueToColor<5> colors;
    NInitRainbowColors5(colors);
    NValueToColorEditor* editor = nullptr;
    ShowWindowWith([&](NWindow& window) {
        editor = &window.AddChild<NValueToColorEditor>("Colors", &colors);
        editor->SetMinimalClientSize(300, 60);
        window.SetLinkedControl(editor);
    });
    ASSERT_NE(editor, nullptr);
    const NRect& client = editor->GetClientRectangle();
    // Two adjacent rows take in one odd and one even y, and the step of 7 alternates odd and even
    // x, so both white and black dots are sampled.
    for (int32_t y = client.top + 5; y <= client.top + 6; ++y) {
        for (int32_t x = client.left + 4; x <= client.right - 4; x += 7) {
            const NColor dot = x % 2 == 1 && y % 2 == 1 ? NColor{255, 255, 255, 255} : NColor{0, 0, 0, 255};
            const NColor expected =
                Blended(colors.GetColor(static_cast<double>(x) / editor->GetWidth()), dot);
            EXPECT_EQ(ShownAt(*editor, x, y), NRgbOf(expected)) << x << "," << y;
        }
    }

    // A colour picked on a button changes the preview at once.
    colors.colors[0] = NColor{255, 255, 255, 255};
    // The colour was written straight into the set, which the editor is not told about; posting
    // the button's change is what makes it repaint.
    editor->GetButton(0).PostChange();
    Settle(200);
    const int32_t x = client.left + 4;
    const int32_t y = client.top + 6;
    // Expects a black dot, which holds while x or y is even, that is while the client area's left
    // or top is even.
    const NColor expected =
        Blended(colors.GetColor(static_cast<double>(x) / editor->GetWidth()), NColor{0, 0, 0, 255});
    EXPECT_EQ(ShownAt(*editor, x, y), NRgbOf(expected));
}

} // namespace
