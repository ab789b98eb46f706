/*
 * Checks where a panel puts the value controls it builds from a kind, a label, an ID and an owned
 * value. AddValueControl fills a grid of two columns with a label and its control in each row,
 * while a knob takes a row across both columns. AddValueControlInRow builds trackers even for the
 * knob kind. Both reuse a grid the panel already has, and give null for a kind out of range.
 */
#include "ValueTestSupport.h"

#include "gui/layout/NLayoutGrid.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"

namespace {

class Factory : public NGuiFixture {};

// Hands the value over to the control that will be built, so the tests keep no pointer to it.
NOwnedPointer<NValue> Owned(double value) {
    return NOwnedPointer<NValue>(MakeDouble(value));
}

TEST_F(Factory, BuildsLabelledRowsAndAKnobAcrossARow) {
    NWindow& window = MakeWindow({300, 200});
    NControl& panel = window.AddChild<NControl>("panel");
    NControlValue* tracker = panel.AddValueControl(NValueControlKind::Tracker, "Gain", "gain", Owned(1));
    NControlValue* knob = panel.AddValueControl(NValueControlKind::Knob, "Pan", "pan", Owned(2));
    NControlValue* button = panel.AddValueControl(NValueControlKind::ValueButton, "Mode", "mode", Owned(3));
    ASSERT_NE(dynamic_cast<NTracker*>(tracker), nullptr);
    ASSERT_NE(dynamic_cast<NKnob*>(knob), nullptr);
    ASSERT_NE(dynamic_cast<NValueButton*>(button), nullptr);
    EXPECT_EQ(static_cast<NKnob*>(knob)->GetLabel()->GetText(), "Pan");
    EXPECT_EQ(knob->GetColumnSpan(), 2);

    ASSERT_EQ(panel.GetLayouts().GetCount(), 1);
    auto* grid = dynamic_cast<NLayoutGrid*>(panel.GetLayouts()[0]);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 3);
    // GetCell takes the column first, then the row: the tracker is at column 1, row 0, with its
    // label at column 0.
    EXPECT_EQ(grid->GetCell(1, 0), tracker);
    EXPECT_EQ(grid->GetCell(0, 0)->GetID(), "gainLabel");
    EXPECT_EQ(grid->GetCell(0, 1), knob);
    // The knob spans both columns but is listed only in its first cell.
    EXPECT_EQ(grid->GetCell(1, 1), nullptr);
    EXPECT_EQ(grid->GetCell(1, 2), button);
    EXPECT_EQ(grid->GetCell(0, 2)->GetID(), "modeLabel");

    EXPECT_EQ(panel.AddValueControl(static_cast<NValueControlKind>(3), "None", "none", Owned(4)), nullptr);
    // Two rows of label and control plus the knob make five; the knob's label is not a child of
    // the panel, and the refused kind left nothing behind.
    EXPECT_EQ(panel.GetChildren().GetCount(), 5);
}

TEST_F(Factory, InRowsBothTrackerKindsBuildTrackersInAGridOfTheirOwn) {
    NWindow& window = MakeWindow({300, 200});
    NControl& panel = window.AddChild<NControl>("panel");
    // A layout that is no grid comes first, so the rows must add their own behind it, at index 1.
    panel.MakeLayout<NLayoutTop>();
    NControlValue* first = panel.AddValueControlInRow(NValueControlKind::Knob, "A", "a", Owned(1));
    NControlValue* second = panel.AddValueControlInRow(NValueControlKind::Tracker, "B", "b", Owned(2));
    EXPECT_NE(dynamic_cast<NTracker*>(first), nullptr);
    EXPECT_NE(dynamic_cast<NTracker*>(second), nullptr);
    ASSERT_EQ(panel.GetLayouts().GetCount(), 2);
    auto* grid = dynamic_cast<NLayoutGrid*>(panel.GetLayouts()[1]);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCell(1, 1), second);
    // The knob finds the grid the rows made.
    NControlValue* knob = panel.AddValueControl(NValueControlKind::Knob, "C", "c", Owned(3));
    EXPECT_EQ(grid->GetCell(0, 2), knob);
    EXPECT_EQ(panel.AddValueControlInRow(static_cast<NValueControlKind>(-1), "D", "d", Owned(4)), nullptr);
}

TEST_F(Factory, AKnobAfterAHalfFilledRowStartsARowOfItsOwn) {
    NWindow& window = MakeWindow({300, 200});
    NControl& panel = window.AddChild<NControl>("panel");
    auto& grid = panel.MakeLayout<NLayoutGrid>(2);
    // The heading fills column 0 of row 0. A knob two columns wide does not fit in the one cell
    // left, so that cell stays empty and the knob goes to row 1.
    grid.AddControl(panel.AddChild<NControl>("heading"));
    NControlValue* knob = panel.AddValueControl(NValueControlKind::Knob, "Pan", "pan", Owned(1));
    NControlValue* tracker = panel.AddValueControl(NValueControlKind::Tracker, "Gain", "gain", Owned(2));
    EXPECT_EQ(grid.GetCell(1, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, 1), knob);
    EXPECT_EQ(knob->GetColumnSpan(), 2);
    // The rows after it keep their label on the left.
    EXPECT_EQ(grid.GetCell(0, 2)->GetID(), "gainLabel");
    EXPECT_EQ(grid.GetCell(1, 2), tracker);
}

} // namespace
