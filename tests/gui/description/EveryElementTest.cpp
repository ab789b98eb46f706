// The window of the every-element description on the windowless desktop: it holds an object of every class
// the loader makes, shows each control inside its parent, and is kept as pictures in both built-in styles.
#include "EveryElement.h"
#include "DescriptionTestSupport.h"

#include "foundation/NException.h"
#include "gui/controls/NControlValue.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/layout/NLayout.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

using TypeSet = std::set<std::type_index>;

/// What the window's tree holds: the classes of its controls, of their layouts and of their values.
struct Contents {
    // Sets of type_index hold a class once however many objects have it, and they stay usable
    // after the objects are deleted.
    TypeSet controls;
    TypeSet layouts;
    TypeSet values;
};

// The class of the control passed in is not recorded, only its layouts and values; its parent's
// loop records a child's class before descending. The window at the top therefore stays out of the
// control set.
void Collect(const NControl& control, Contents& contents) {
    for (const NLayout* layout : control.GetLayouts())
        contents.layouts.insert(typeid(*layout));
    if (const auto* valued = dynamic_cast<const NControlValue*>(&control)) {
        // A control with a single value gives null for the second, which must be skipped because
        // typeid on a dereferenced null pointer throws.
        for (const NValue* value : {valued->GetValue(), valued->GetSecondValue()})
            if (value != nullptr)
                contents.values.insert(typeid(*value));
    }
    for (const NControl* child : control.GetChildren()) {
        contents.controls.insert(typeid(*child));
        Collect(*child, contents);
    }
}

class EveryElementWindow : public NGuiFixture {
protected:
    // Runs anew for each test of the fixture. That is harmless, as registering again adds no
    // second entry.
    EveryElementWindow() { NRegisterGuiDescriptionElements(); }

    /// What one element of each name makes, in a window of its own.
    Contents MadeByEachName() {
        Contents made;
        for (const std::string& name : Words(kLayoutAndControlNames)) {
            NWindow& scratch = MakeWindow({100, 100}, {0, 0}, "scratch");
            // The name "grid" gives "<window><grid/></window>". A layout name fills the window's
            // layouts and a control name its children, so the two checks below sort the names
            // without a separate list.
            const std::string xml = "<window><" + name + "/></window>";
            scratch.LoadFromXml(*ParseDescription(xml.c_str()));
            if (!scratch.GetLayouts().IsEmpty())
                made.layouts.insert(typeid(*scratch.GetLayouts()[0]));
            if (!scratch.GetChildren().IsEmpty())
                made.controls.insert(typeid(*scratch.GetChildren()[0]));
            DeleteWindow(scratch);
        }
        for (const std::string& name : Words(kValueTypeNames)) {
            const std::string xml = "<value type=\"" + name + "\"/>";
            // The created value is a temporary that lives until the end of the statement, long
            // enough for typeid to read its actual class.
            made.values.insert(typeid(*NGuiDescriptionLoader::CreateValue(*ParseDescription(xml.c_str()))));
        }
        return made;
    }
};

/// Every shown control lies inside its shown parent; the number looked at.
int ExpectInsideParents(const NControl& control) {
    int looked = 0;
    for (const NControl* child : control.GetChildren()) {
        // A hidden child is passed over together with everything below it, as with "page2", which
        // starts with visible="0".
        if (!child->IsShownOnScreen())
            continue;
        ++looked;
        const std::string id = Utf8(child->GetID());
        EXPECT_GE(child->GetXInParent(), 0) << id;
        EXPECT_GE(child->GetYInParent(), 0) << id;
        // The right edge may touch the parent's edge but not cross it: x 90 with width 20 in a
        // parent 100 wide gives 110 and fails.
        EXPECT_LE(child->GetXInParent() + child->GetWidth(), control.GetWidth()) << id;
        EXPECT_LE(child->GetYInParent() + child->GetHeight(), control.GetHeight()) << id;
        looked += ExpectInsideParents(*child);
    }
    return looked;
}

TEST_F(EveryElementWindow, HoldsAnObjectOfEveryClassTheLoaderMakes) {
    const Contents expected = MadeByEachName();
    EXPECT_EQ(expected.layouts.size(), 10u);
    EXPECT_EQ(expected.controls.size(), 31u);
    EXPECT_EQ(expected.values.size(), 29u) << "int and int32 make one class";

    NWindow& window = MakeWindow({200, 100}, {0, 0}, "everyelement");
    LoadEveryElement(window);
    Contents held;
    Collect(window, held);
    for (const TypeSet* set : {&expected.layouts, &expected.controls, &expected.values})
        for (const std::type_index& type : *set) {
            // The address of the expected set tells which held set to search, so a missing layout
            // is not excused by a control or value.
            const TypeSet& in = set == &expected.layouts    ? held.layouts
                                : set == &expected.controls ? held.controls
                                                            : held.values;
            EXPECT_EQ(in.count(type), 1u) << type.name() << " is missing";
        }
}

TEST_F(EveryElementWindow, ShowsEveryControlInsideItsParent) {
    NWindow& window = MakeWindow({200, 100}, {0, 0}, "everyelement");
    // Set before loading and showing, so that the window can grow from its 200 by 100 start.
    window.EditState().autoDetectMinimalSize = true;
    LoadEveryElement(window);
    Show(window);
    EXPECT_GT(window.GetWidth(), 200) << "the window took the size its controls need";
    // The lower bound keeps the test from passing merely because few controls were shown and
    // looked at.
    EXPECT_GT(ExpectInsideParents(window), 100);
}

/// The every-element window in a built-in style, kept as a picture.
class EveryElementShot : public GalleryDesktopTest {
protected:
    EveryElementShot() : GalleryDesktopTest("every element shot") {}
};

TEST_P(EveryElementShot, TheWholeWindow) {
    NRegisterGuiDescriptionElements();
    window_ = std::make_unique<NWindow>(nullptr, "everyelement", "Every element", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = true;
    try {
        LoadEveryElement(*window_);
    } catch (const NException& failure) {
        // FAIL leaves the test at once, so a window that did not load is neither shown nor
        // pictured, and the loader's message appears in the report.
        FAIL() << Utf8(failure.Message());
    }
    window_->SetWindowRectangle({0, 0, 0, 0});
    window_->ShowWindow();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    // Stops before saving when the desktop holds no picture of the window.
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, "everyelement-" + NameOf(GetParam())).c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryElementShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
