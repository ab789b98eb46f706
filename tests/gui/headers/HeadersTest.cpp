// Every public header of the toolkit compiles on its own, in any order, and the value types that need no
// implementation behave as their users expect.
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlContent.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NControlState.h"
#include "gui/controls/NControlValue.h"
#include "gui/controls/NGeometry.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/layout/NLayout.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/richtext/NSTML.h"
#include "gui/richtext/NSTMLItem.h"
#include "gui/richtext/NSTMLObject.h"
#include "gui/richtext/NSTMLParagraph.h"
#include "gui/richtext/NSTMLTable.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NCursor.h"
#include "gui/system/NMessageLoopCounter.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/system/NWindowDescriptor.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorClipboard.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NColorEditorField.h"
#include "gui/widgets/NColorEditorValues.h"
#include "gui/widgets/NComboEdit.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NEditText.h"
#include "gui/widgets/NKeyMasks.h"
#include "gui/widgets/NKeyboardControl.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NLeftDrag.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NSelectionIndex.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NUsageHelp.h"
#include "gui/widgets/NValueButton.h"
#include "gui/widgets/NValueDragGesture.h"
#include "gui/widgets/NVector2DEditor.h"
#include "gui/widgets/NZoomer.h"
#include "values/NEnumParsers.h"
#include "values/NValueOrReference.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// The concrete classes declare every operation of their interfaces, with matching signatures.
static_assert(std::is_base_of_v<NDrawer, NDrawerUsingStyle<NDrawerToNBitmap>>);
// A class stays abstract while one inherited pure virtual function lacks an override, so an
// interface signature that changes without its implementation stops the build here, not at the
// first place that creates an object.
static_assert(!std::is_abstract_v<NDrawerUsingStyle<NDrawerToNBitmap>>);
static_assert(!std::is_abstract_v<NRenderer_NBitmap>);
static_assert(!std::is_abstract_v<NWindowSystemWindowless>);
static_assert(!std::is_abstract_v<NToolkitEditorLink>);
static_assert(!std::is_abstract_v<NPluginEditorWindow>);
static_assert(!std::is_abstract_v<NLayoutGrid> && !std::is_abstract_v<NLayoutCorner>);

// The sign of the turn is kept and a whole notch is 120 units, cut toward zero: 359 gives 2, not
// 3, and -480 gives -4. A turn shorter than one notch still counts as a step, so 60 gives 1 and -1
// gives -1. Only a delta of 0 gives none.
TEST(SystemEvent, WheelStepsCountWholeNotchesAndAtLeastOneForAnyTurn) {
    struct Case {
        int32_t delta;
        int32_t steps;
    };
    for (const Case c : {Case{240, 2}, Case{-120, -1}, Case{60, 1}, Case{-1, -1}, Case{0, 0}, Case{359, 2},
                         Case{-480, -4}}) {
        NSystemEvent event;
        event.type = NSystemEventType::MouseWheel;
        event.wheelDelta = c.delta;
        EXPECT_EQ(event.GetWheelSteps(), c.steps) << c.delta;
    }
}

// Walks the numeric values from 0 to MenuClosed, so a type added after MenuClosed is not visited
// until the bound moves with it. The three answers add up to 1 only when exactly one of them
// holds: a type that no group claims sums to 0, one that two groups claim sums to 2, and both fail
// with the type's number printed.
TEST(SystemEvent, EveryTypeIsExactlyOneOfPointerKeyboardAndDirect) {
    for (uint32_t t = 0; t <= static_cast<uint32_t>(NSystemEventType::MenuClosed); ++t) {
        NSystemEvent event;
        event.type = static_cast<NSystemEventType>(t);
        EXPECT_EQ(event.IsPointer() + event.IsKeyboard() + event.IsDirect(), 1) << t;
    }
    NSystemEvent press;
    // A double click counts as a press too, while a release, a move and a key going down do not.
    for (auto type : {NSystemEventType::LeftButtonDown, NSystemEventType::MiddleDoubleClick}) {
        press.type = type;
        EXPECT_TRUE(press.IsPress());
    }
    for (auto type :
         {NSystemEventType::LeftButtonUp, NSystemEventType::MouseMove, NSystemEventType::KeyDown}) {
        press.type = type;
        EXPECT_FALSE(press.IsPress());
    }
}

// Rectangles hold left, top, right and bottom, and the right and bottom edges belong to them. That
// is why a size of 100 by 50 becomes {0, 0, 99, 49}, and why {4, 4, 4, 4} is one pixel and not
// empty.
TEST(Geometry, UnionIgnoresEmptyRectanglesAndMovesKeepTheSize) {
    const NRect a{0, 0, 9, 9};
    const NRect b{5, -3, 20, 4};
    // The smaller left and top and the larger right and bottom win: min(0, 5) = 0, min(0, -3) =
    // -3, max(9, 20) = 20, max(9, 4) = 9.
    EXPECT_EQ(NRectUnion(a, b), (NRect{0, -3, 20, 9}));
    EXPECT_EQ(NRectUnion(kEmptyRect, b), b);
    EXPECT_EQ(NRectUnion(a, NRect{3, 3, 2, 8}), a);
    EXPECT_TRUE(NRectIsEmpty(kEmptyRect));
    EXPECT_FALSE(NRectIsEmpty(NRect{4, 4, 4, 4}));
    // Both x edges shift by -2 and both y edges by 3, so 0..9 turns into -2..7 and 3..12.
    EXPECT_EQ(NRectMoved(a, -2, 3), (NRect{-2, 3, 7, 12}));
    EXPECT_EQ(NRectOfSize(NSize{100, 50}), (NRect{0, 0, 99, 49}));
}

// Keep answers null from GetControl, so a null control alone does not mean that there is no owner.
// Code that receives an owner has to ask KeepsOwner to tell the two apart.
TEST(WindowOwner, KeepIsNeitherAControlNorNone) {
    const NWindowOwner keep = NWindowOwner::Keep();
    const NWindowOwner none = nullptr;
    EXPECT_TRUE(keep.KeepsOwner());
    EXPECT_EQ(keep.GetControl(), nullptr);
    EXPECT_FALSE(none.KeepsOwner());
}

// The state is default-constructed, so these values come from the type itself. What a control is
// allowed to do starts on; what has yet to happen to it, such as being shown, laid out or given a
// system window, starts off.
TEST(ControlState, NewControlsStartVisibleEnabledAndUnplaced) {
    const NControlState state;
    EXPECT_TRUE(state.visible);
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.tabStop);
    EXPECT_TRUE(state.passesInputToChildren);
    EXPECT_FALSE(state.shown);
    EXPECT_FALSE(state.laidOut);
    EXPECT_FALSE(state.hasSystemWindow);
    EXPECT_FALSE(state.timerRunning);
}

// The names are what GUI descriptions, style definitions and rich text store: the values layer's table of
// each enumeration must have one name for every member, in member order.
TEST(StyleTypes, EveryMemberHasItsNameInTheSharedTables) {
    // Each count is the value of the last member plus one, which holds for enumerations that start
    // at 0 without gaps. A member added behind the one named here needs its row changed as well as
    // its name table. Alignment is a set of flags, so its table is indexed by the combined value
    // and right with bottom is the highest index.
    const struct {
        NEnumKind kind;
        int count;
    } tables[] = {
        {NEnumKind::ControlType, static_cast<int>(NControlType::MenuBar) + 1},
        {NEnumKind::StdIcon, static_cast<int>(NStdIcon::Phone) + 1},
        {NEnumKind::StyleMetric, static_cast<int>(NStdMetric::WindowBorderSizeY) + 1},
        {NEnumKind::StdCursor, static_cast<int>(NStdCursor::Hollow) + 1},
        {NEnumKind::StdFont, static_cast<int>(NStdFont::Large4) + 1},
        {NEnumKind::StdColor, static_cast<int>(NStdColor::Blue) + 1},
        {NEnumKind::CheckBoxState, static_cast<int>(NCheckBoxState::Grayed) + 1},
        {NEnumKind::Alignment, (kAlignRight | kAlignBottom) + 1},
    };
    for (const auto& table : tables)
        EXPECT_EQ(NEnumNamesOf(table.kind).GetCount(), table.count) << static_cast<int>(table.kind);
    // Equal counts would not notice two names that changed places, so a few entries are also
    // compared by text. The last style metric is among them: a name inserted early and another
    // dropped later would keep the count but could still shift the entries between.
    const auto name = [](NEnumKind kind, int index) { return NEnumNamesOf(kind).GetName(index); };
    EXPECT_EQ(name(NEnumKind::Alignment, kAlignLeft | kAlignTop), NString(u"left,top"));
    EXPECT_EQ(name(NEnumKind::Alignment, kAlignRight | kAlignBottom), NString(u"right,bottom"));
    EXPECT_EQ(name(NEnumKind::ControlType, static_cast<int>(NControlType::Window)), NString(u"window"));
    EXPECT_EQ(name(NEnumKind::StyleMetric, static_cast<int>(NStdMetric::WindowBorderSizeY)),
              NString(u"windowbordersizey"));
}

} // namespace
