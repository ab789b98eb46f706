// The chooser's window in both built-in styles at sizes 1 and 1.5 on the windowless desktop: every part
// inside the window and clear of the others, written as PNGs for looking at.
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NTreeControl.h"

#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

/// A control's rectangle in its window's client coordinates.
NRect InWindow(const NControl& control) {
    // The right and bottom edges are inclusive: a control at x 5 with a width of 10 covers 5 to
    // 14. Everything compared in this test uses the same convention.
    return {control.GetWindowX(), control.GetWindowY(), control.GetWindowX() + control.GetWidth() - 1,
            control.GetWindowY() + control.GetHeight() - 1};
}

// Edges are inclusive, so rectangles that share one column or row of pixels overlap, while
// neighbours do not: 0 to 9 and 10 to 19 fail the test 10 <= 9.
bool Overlap(const NRect& a, const NRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Looks at direct children only. A missing id throws with its name in the message, so callers can
// use the reference without a check.
NControl& Child(const NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren()) {
        if (child->GetID() == NString(id))
            return *child;
    }
    throw std::runtime_error(std::string("no child ") + id);
}

class ChooserLook : public GalleryDesktopTest {
protected:
    ChooserLook() : GalleryDesktopTest("chooser look") {}

    // The fixture owns the chooser, so it has to drop the window itself when the base class asks
    // for its windows to go.
    void DeleteWindows() override { chooser_.reset(); }

    void Add(std::initializer_list<const char*> texts, int32_t id) {
        NStringList path;
        for (const char* text : texts)
            path.Add(NString(text));
        chooser_->AddItem(path, id);
    }

    std::unique_ptr<NStringListBoxWithTreeWindow> chooser_;
};

TEST_P(ChooserLook, EveryPartLiesInsideTheWindowClearOfTheOthers) {
    chooser_ =
        std::make_unique<NStringListBoxWithTreeWindow>("ParameterSelector", "Select parameter", "Parameters");
    chooser_->EditState().autoSaveState = false;
    const char* bands[] = {"Band 1", "Band 2", "Band 3"};
    // Ids are given in the order of adding: Band 1 has 0 to 4, Band 2 has 5 to 9, Band 3 has 10 to
    // 14, and the entries after them 15 to 19.
    int32_t id = 0;
    for (const char* band : bands) {
        for (const char* name : {"Frequency", "Gain", "Q", "Type", "Enabled"})
            Add({"Equalizer", band, name}, id++);
    }
    Add({"Analyser", "Speed"}, id++);
    Add({"Analyser", "Range"}, id++);
    Add({"MIDI controllers", "Modulation wheel"}, id++);
    Add({"Output gain"}, id++);
    Add({"Dry/wet mix"}, id++);
    // Id 6 is the second entry of Band 2, its Gain. The list must therefore show that band's five
    // entries with row 1 as the current one, which is checked at the end.
    chooser_->SetSelectedId(6);
    chooser_->ComputeMinimalSizes();
    chooser_->ShowWindow();
    Pump();

    const NRect client{0, 0, chooser_->GetWidth() - 1, chooser_->GetHeight() - 1};
    const NRect tree = InWindow(chooser_->GetTree());
    const NRect list = InWindow(chooser_->GetList());
    const NRect ok = InWindow(Child(*chooser_, "okbutton"));
    const NRect cancel = InWindow(Child(*chooser_, "cancelbutton"));
    for (const NRect& part : {tree, list, ok, cancel}) {
        EXPECT_GT(part.right, part.left);
        EXPECT_GT(part.bottom, part.top);
        EXPECT_TRUE(part.left >= client.left && part.top >= client.top && part.right <= client.right &&
                    part.bottom <= client.bottom);
    }
    EXPECT_FALSE(Overlap(tree, list));
    for (const NRect& button : {ok, cancel}) {
        EXPECT_FALSE(Overlap(button, tree));
        EXPECT_FALSE(Overlap(button, list));
    }
    EXPECT_FALSE(Overlap(ok, cancel));
    // Captioned as the other windows are, and resizable but without a Maximize button.
    EXPECT_EQ(chooser_->GetCaptionType(), NCaptionType::Large);
    EXPECT_TRUE(chooser_->GetState().resizableX && chooser_->GetState().resizableY);
    // A Maximize button may exist in the caption as long as it is hidden.
    for (NControl* button : Child(*chooser_, "CaptionPanel").GetChildren())
        EXPECT_FALSE(button->GetID() == NString("Maximize") && button->GetState().visible);
    EXPECT_EQ(chooser_->GetList().GetItemCount(), 5) << "Band 2 of the equalizer";
    EXPECT_EQ(chooser_->GetList().GetCurrentIndex(), 1);

    // The look's name is part of the file name, so the images of the different looks do not
    // overwrite one another.
    SaveScreenshot(desktop_->GetWindowImage(*chooser_), "chooser-" + NameOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, ChooserLook, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
