// The passive controls (statics, multi-line texts, panels, spacers), labelled rows, the button bars and
// plain buttons that dialogs are built with, and the usage help of buttons and check boxes.
#include "ButtonTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

namespace {

class StaticTest : public WidgetTest {};

TEST_F(StaticTest, AStaticTakesFreeWidthOnlyWithItsGrowFlag) {
    auto& row = window.MakeLayout<NLayoutHorizontal>();
    auto& fixed = window.AddChild<NStatic>("fixed", NString("abc"));
    auto& growing = window.AddChild<NStatic>("growing", NString("abc"), true);
    row.AddControl(fixed);
    row.AddControl(growing);
    ShowActive();
    // The edges of a rectangle are inclusive, hence the -1: 100 to 499 is 400 pixels wide.
    window.SetWindowRectangle({100, 100, 100 + 400 - 1, 100 + 200 - 1});
    Pump();
    const int32_t fixedWidth = fixed.GetWidth();
    const int32_t growingWidth = growing.GetWidth();
    // The second pass makes the window exactly 100 pixels wider. Comparing the widths before and
    // after keeps the test independent of the width the style gives the text.
    window.SetWindowRectangle({100, 100, 100 + 500 - 1, 100 + 200 - 1});
    Pump();
    EXPECT_EQ(fixed.GetWidth(), fixedWidth);
    EXPECT_EQ(growing.GetWidth(), growingWidth + 100) << "all the width the row gained";
    EXPECT_TRUE(fixed.GetState().passiveMouse);
    EXPECT_FALSE(fixed.GetState().tabStop);
}

TEST_F(StaticTest, AMultiLineTextWrapsToItsWidthAndItsHeightFollows) {
    auto& column = window.MakeLayout<NLayoutVertical>();
    auto& text =
        window.AddChild<NStaticMultiLine>("text", NString("one two three four five six seven eight nine"));
    column.AddControl(text);
    ShowActive();
    // This is the height at the fixture's own window width, the base against which the wrapped
    // height is measured.
    const int32_t wide = text.GetHeight();
    window.SetWindowRectangle({100, 100, 100 + 80 - 1, 100 + 300 - 1});
    Pump();
    EXPECT_LE(text.GetWidth(), 80);
    // Two line heights more means at least two additional lines, so a single extra break would not
    // pass.
    EXPECT_GE(text.GetHeight(), wide + 2 * NTestStyle::kLineHeight) << "wrapped onto more lines";
}

TEST_F(StaticTest, ASpacerKeepsItsSizeAndAFramelessPanelPaintsNothing) {
    auto& row = window.MakeLayout<NLayoutLeft>();
    auto& spacer = window.AddChild<NSpacer>("gap", NSize{10, 0});
    auto& panel = window.AddChild<NPanel>("plain", false);
    row.AddControl(spacer);
    row.AddControl(panel);
    ShowActive();
    window.SetWindowRectangle({100, 100, 100 + 500 - 1, 100 + 200 - 1});
    Pump();
    // The test style frames every type, "empty" included.
    EXPECT_EQ(spacer.GetWidth(), 10 + 2 * NTestStyle::kBorder);
    EXPECT_EQ(panel.GetControlType(), NControlType::Empty);
    EXPECT_TRUE(panel.GetState().helpGroup);
    EXPECT_EQ(PixelAt(window, panel.GetWindowX() + 5, panel.GetWindowY() + 5),
              NTestStyle::FillColor(NControlType::Window))
        << "the window shows through";
    EXPECT_EQ(window.AddChild<NPanel>("framed", true).GetControlType(), NControlType::Panel);
}

TEST_F(StaticTest, ASpacerInARowThatSharesOutItsWidthKeepsItsGap) {
    // The row gives a control that does not grow its current width, which the window's first showing
    // sets from the style's default sizes and the minimal-size pass.
    window.EditState().autoDetectMinimalSize = true;
    auto& row = window.MakeLayout<NLayoutHorizontal>();
    auto& spacer = window.AddChild<NSpacer>("gap", NSize{10, 0});
    auto& panel = window.AddChild<NPanel>("plain", false);
    row.AddControl(spacer);
    row.AddControl(panel);
    ShowActive();
    window.SetWindowRectangle({100, 100, 100 + 500 - 1, 100 + 200 - 1});
    Pump();
    EXPECT_EQ(spacer.GetWidth(), 10 + 2 * NTestStyle::kBorder);
    // The panel is the growing control of the row. It has to take over most of the 500 pixels,
    // while the spacer beside it keeps the width it had when the window was first shown.
    EXPECT_GT(panel.GetWidth(), 400);
}

TEST_F(StaticTest, ALabelledRowGoesIntoAGridEvenWhenTheLastLayoutIsAnotherKind) {
    // The side layout is made first so that it is the window's last layout when the labelled row
    // is added. A row cannot join it, which forces a new grid.
    auto& top = window.MakeLayout<NLayoutTop>();
    auto& banner = window.AddChild<NStatic>("banner", NString("Banner"));
    top.AddControl(banner);
    auto& field = window.AddChild<NControl>("gain");
    // Hidden before the label exists, so that the checks further down can tell whether the label
    // copies its control's state when it is made.
    field.SetVisible(false);
    NStatic* label = window.AddLabeledControl("Gain", &field);
    ASSERT_NE(label, nullptr);
    // The label's id is the id of its control with "Label" appended, not its caption: "gain" gives
    // "gainLabel".
    EXPECT_EQ(label->GetID(), NString("gainLabel"));
    ASSERT_EQ(window.GetLayouts().GetCount(), 2);
    auto* grid = dynamic_cast<NLayoutGrid*>(window.GetLayouts()[1]);
    ASSERT_NE(grid, nullptr) << "a new grid after the side layout";
    EXPECT_EQ(grid->GetColumnCount(), 2);
    // GetCell takes the column first and the row second, so the label is in column 0 and its
    // control in column 1 of row 0.
    EXPECT_EQ(grid->GetCell(0, 0), label);
    EXPECT_EQ(grid->GetCell(1, 0), &field);
    EXPECT_EQ(top.GetControls().GetCount(), 1) << "the side layout keeps only its own";
    // The control carries the whole horizontal ratio of the row and the label none of it.
    EXPECT_EQ(field.GetLayoutRatioX(), 100);
    EXPECT_EQ(label->GetLayoutRatioX(), 0);

    // The label starts as its control is and follows it.
    EXPECT_FALSE(label->GetState().visible);
    field.SetVisible(true);
    field.SetEnabled(false);
    EXPECT_TRUE(label->GetState().visible);
    EXPECT_FALSE(label->GetState().enabled);

    // The next row joins the same grid.
    auto& other = window.AddChild<NControl>("q");
    // Now the grid is the last layout, so the row is added to it as row 1 and the number of
    // layouts stays at 2.
    window.AddLabeledControl("Q", &other);
    EXPECT_EQ(window.GetLayouts().GetCount(), 2);
    EXPECT_EQ(grid->GetCell(1, 1), &other);
}

class ButtonBarTest : public WidgetTest {};

TEST_F(ButtonBarTest, TheOkCancelBarEndsItsDialogWithReturnAndItsButtons) {
    struct Case {
        bool pressCancel;
        int32_t result;
    };
    // Each round builds, runs and deletes a dialog of its own. The accepted round goes through the
    // Return key and the cancelled one through a click on the button, so both ways of ending the
    // dialog are covered.
    for (const Case& c : {Case{false, kModalAccepted}, Case{true, kModalCancelled}}) {
        NWindow& dialog = MakeWindow({200, 100}, {400, 400}, "dialog");
        const NOkCancelButtonBar bar = NMakeOkCancelButtonBar(dialog, true);
        ASSERT_NE(bar.cancel, nullptr);
        EXPECT_EQ(bar.ok->GetID(), NString("okbutton"));
        EXPECT_EQ(bar.cancel->GetID(), NString("cancelbutton"));
        EXPECT_EQ(bar.ok->GetMinimalClientSize().height, 20);
        // Bit 8 of the class flags marks the default button, the one that Return presses while the
        // dialog is open.
        EXPECT_NE(bar.ok->GetClassFlags() & 8, 0) << "the default button";
        EXPECT_EQ(bar.layout->GetControls().GetCount(), 2);
        // The fixture's windows keep their size; the buttons get theirs from this pass.
        dialog.ComputeMinimalSizes();
        // ShowModal does not return before the dialog is closed, so the input has to be queued
        // beforehand and runs inside the modal loop. The captures by reference hold because
        // ShowModal returns within this same round.
        Desktop().Post([&] {
            if (c.pressCancel) {
                ClickAt(*bar.cancel, 5, 5);
            } else {
                Desktop().KeyDown(kKeyEnter);
                Desktop().KeyUp(kKeyEnter);
            }
        });
        EXPECT_EQ(dialog.ShowModal(nullptr), c.result);
        DeleteWindow(dialog);
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
    }
    NWindow& other = MakeWindow({200, 100}, {400, 400}, "other");
    // Without a Cancel button the bar still has its cancel member, which is then null, so callers
    // have to test it before use.
    EXPECT_EQ(NMakeOkCancelButtonBar(other, false).cancel, nullptr);
}

TEST_F(ButtonBarTest, TheCloseBarAndTheOkCancelRowCloseWithTheirValues) {
    // The close bar is made first and so brings the window's first layout. The OK and Cancel row
    // added next must push it to index 1.
    const NCloseButtonBar close = NMakeCloseButtonBar(window);
    EXPECT_EQ(close.close->GetID(), NString("closebutton"));
    EXPECT_EQ(close.close->GetModalValue(), kModalCancelled);
    EXPECT_NE(close.close->GetClassFlags() & 8, 0);

    // The argument works in the negative: true leaves OK without the default flag, as the close
    // button of this window already has it, and false, used for the dialog below, sets it.
    window.AddOkCancelButtons(true);
    ASSERT_EQ(window.GetLayouts().GetCount(), 2);
    const NLayout& first = *window.GetLayouts()[0];
    ASSERT_EQ(first.GetControls().GetCount(), 2) << "the new row goes before the other layouts";
    // OK comes before Cancel in the row. The casts give null for a control that is no button,
    // which the two assertions catch before the pointers are used.
    auto* ok = dynamic_cast<NButton*>(first.GetControls()[0]);
    auto* cancel = dynamic_cast<NButton*>(first.GetControls()[1]);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetID(), NString("buttonok"));
    EXPECT_EQ(ok->GetModalValue(), kModalAccepted);
    EXPECT_EQ(cancel->GetModalValue(), kModalCancelled);
    EXPECT_EQ(ok->GetClassFlags() & 8, 0) << "asked for no default";

    NWindow& dialog = MakeWindow({200, 100}, {400, 400}, "dialog");
    dialog.AddOkCancelButtons(false);
    auto* defaultOk = dynamic_cast<NButton*>(dialog.GetLayouts()[0]->GetControls()[0]);
    EXPECT_NE(defaultOk->GetClassFlags() & 8, 0);
}

TEST_F(ButtonBarTest, AnAddedButtonIsFlatBoldPlacedAndExplained) {
    // The layout has to exist before the button is added, because NAddButton places the button in
    // a layout of the window and this is the only one.
    auto& column = window.MakeLayout<NLayoutVertical>();
    NButton& button = NAddButton(window, "add", NMakeStdIconContent(NStdIcon::Add), "Adds a row.");
    EXPECT_EQ(button.GetControlType(), NControlType::NoBackground);
    EXPECT_EQ(button.GetFont(), NStdFont::Bold);
    EXPECT_EQ(button.GetEffectiveSize(), (NSize{NTestStyle::kDefaultWidth, NTestStyle::kDefaultHeight}))
        << "the style's default size until it is placed";
    EXPECT_EQ(button.GetOwnerLayout(), &column);
    EXPECT_EQ(button.GetHelpTextMarkup(), NString("Adds a row."));
}

} // namespace

namespace {

class UsageHelpTest : public WidgetTest {};

TEST_F(UsageHelpTest, ButtonsAndCheckBoxesExplainEveryWayTheyAreUsed) {
    struct Case {
        const char* what;
        NControl* control;
        const char* name;
        int32_t lines;
    };
    auto& plain = window.AddChild<NButton>("plain", NMakeTextContent("Go"));
    plain.SetHelpText("Starts it.");
    auto& toggle = window.AddChild<NButton>("toggle", NMakeTextContent("On"));
    toggle.SetSwitchable(true);
    auto& repeater = window.AddChild<NRepeaterButton>("up", NMakeTextContent("+"));
    auto& box = window.AddChild<NCheckBox>("box", NMakeTextContent("Option"));
    auto& grouped = window.AddChild<NCheckBox>("grouped", NMakeTextContent("Choice"));
    grouped.SetThreeState(true);
    NCheckBoxGroup group;
    group.Add(grouped);
    // The last number is how many sub-items the help must have. Being switchable or repeating adds
    // one to a plain button's two, while three states and a group together add two to a check
    // box's one.
    for (const Case& c : {Case{"plain", &plain, "Button", 2}, Case{"switchable", &toggle, "Button", 3},
                          Case{"repeater", &repeater, "Button", 3}, Case{"box", &box, "Check box", 1},
                          Case{"grouped three-state", &grouped, "Check box", 3}}) {
        SCOPED_TRACE(c.what);
        NXMLItem help("help");
        c.control->GetHelpText(help);
        EXPECT_EQ(help.GetAttributeOr("controlname", ""), NString(c.name));
        EXPECT_FALSE(help.GetAttributeOr("control", "").IsEmpty());
        EXPECT_EQ(help.GetSubItemCount(), c.lines);
        // Only the plain button was given a help text. For the others the attribute has to be
        // empty or absent, as both read as "" here.
        EXPECT_EQ(help.GetAttributeOr("info", ""), NString(c.control == &plain ? "Starts it." : ""));
    }
}

} // namespace
