// List boxes and trees in a real window embedded in a plain host window, driven through the system's input
// queue: marks and order after Shift and Ctrl clicks and drags, checks after clicks on check boxes, the
// current and the top row after keys and the wheel, and the pixels the system shows for the selected row,
// the current item's frame, the check images and the tree's lines.
#include "RealWindowTest.h"

#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTreeControl.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kListItems = 200;
constexpr int32_t kMeasuredItems = 300;
/// Groups below the root, items in each group, leaves below each item.
constexpr int32_t kGroups = 4;
constexpr int32_t kGroupItems = 3;
constexpr int32_t kLeaves = 2;

uint32_t Rgb(NStdColor color) {
    return NRgbOf(NTestStyle::StdColor(color));
}

NString Numbered(const char* text, int32_t number) {
    return NString::FromNarrow((text + std::to_string(number)).c_str());
}

/// Rich text whose every third row has a second line.
NContentRef RichRow(int32_t index) {
    auto document = std::make_unique<NSTML>();
    std::string markup = "<b>Entry " + std::to_string(index) + "</b>";
    if (index % 3 == 0)
        markup += "<p>with a second line";
    document->SetText(NString::FromNarrow(markup.c_str()));
    return NMakeContentFromSTML(std::move(document));
}

/// A root with groups, items and leaves, every branch open.
void FillTree(NTreeControl& tree) {
    NTreeControlItem* root = tree.CreateEmptyRoot();
    root->content = NMakeTextContent(NString("Root"));
    for (int32_t g = 0; g < kGroups; ++g) {
        NTreeControlItem* group =
            tree.AppendChild(root, std::make_unique<NTreeControlItem>(Numbered("Group ", g)));
        for (int32_t i = 0; i < kGroupItems; ++i) {
            NTreeControlItem* item =
                tree.AppendChild(group, std::make_unique<NTreeControlItem>(Numbered("Item ", i)));
            for (int32_t l = 0; l < kLeaves; ++l)
                tree.AppendChild(item, std::make_unique<NTreeControlItem>(Numbered("Leaf ", l)));
            item->flags |= NItemFlags::kOpen;
        }
        group->flags |= NItemFlags::kOpen;
    }
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    tree.Actualise();
}

class ListsWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        StartWindowManager(std::make_unique<NTestStyle>());
        ShowWindowWith([this](NWindow& window) {
            auto& row = window.MakeLayout<NLayoutHorizontal>();
            list_ = &window.AddChild<NStringListBox>("list");
            list_->SetOption(NListBoxCore::kItemChecks, true);
            list_->SetOption(NListBoxCore::kMultiSelect, true);
            list_->SetOption(NListBoxCore::kItemsMovable, true);
            list_->SetItemHeight(18);
            list_->SetColumnCount(2);
            for (int32_t i = 0; i < kListItems; ++i)
                list_->AddItem(std::make_unique<NStringListBoxItem>(Numbered("item", i)));
            list_->SetMinimalClientSize(190, 240);
            measured_ = &window.AddChild<NListBox>("measured");
            measured_->SetItemHeight(0);
            for (int32_t i = 0; i < kMeasuredItems; ++i)
                measured_->AddItem(std::make_unique<NListBoxItem>(RichRow(i)));
            measured_->SetMinimalClientSize(190, 240);
            shownRoot_ = &window.AddChild<NTreeControl>("shownroot");
            FillTree(*shownRoot_);
            shownRoot_->SetMinimalClientSize(190, 240);
            hiddenRoot_ = &window.AddChild<NTreeControl>("hiddenroot");
            FillTree(*hiddenRoot_);
            hiddenRoot_->SetOption(NTreeControlCore::kShowRoot, false);
            hiddenRoot_->SetMinimalClientSize(190, 240);
            for (NControl* control :
                 {static_cast<NControl*>(list_), static_cast<NControl*>(measured_),
                  static_cast<NControl*>(shownRoot_), static_cast<NControl*>(hiddenRoot_)})
                row.AddControl(*control);
        });
    }

    /// The list's item numbers in order, from `first` for `count` items: "0 1 2".
    std::string Order(int32_t first, int32_t count) const {
        std::string order;
        for (int32_t i = first; i < first + count; ++i) {
            const NString text = list_->GetItemText(i);
            order += (order.empty() ? "" : " ") + Utf8Of(text).substr(4);
        }
        return order;
    }
    std::string Marks() const {
        std::string marks;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i)
            if ((list_->GetItemFlags(i) & NItemFlags::kMarked) != 0)
                marks += (marks.empty() ? "" : " ") + std::to_string(i);
        return marks;
    }
    static std::string Utf8Of(const NString& text) {
        const NSharedBytes bytes = text.ToUTF8(false);
        return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
    }
    NPoint CentreOf(NListBoxCore& list, int32_t index) const {
        const NRect r = list.GetItemRectangle(index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    NPoint CheckBoxOf(int32_t index) const {
        const NRect r = list_->GetCheckBoxRectangle(index);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    /// The shown colour near the right end of an item's row, where no text reaches.
    uint32_t RowSurface(NListBoxCore& list, int32_t index) const {
        const NRect r = list.GetItemRectangle(index);
        return ShownAt(list, r.right - 3, (r.top + r.bottom) / 2);
    }
    /// The shown colour of an item's left edge, where the current item's frame runs.
    uint32_t RowEdge(NListBoxCore& list, int32_t index) const {
        const NRect r = list.GetItemRectangle(index);
        return ShownAt(list, r.left, (r.top + r.bottom) / 2);
    }
    uint8_t CheckOf(int32_t index) const { return list_->GetItemFlags(index) & NItemFlags::kCheckState; }

    NStringListBox* list_ = nullptr;
    NListBox* measured_ = nullptr;
    NTreeControl* shownRoot_ = nullptr;
    NTreeControl* hiddenRoot_ = nullptr;
};

TEST_F(ListsWin32, ShiftAndCtrlClicksMarkRangesAndSingleItems) {
    NStringListBox& list = *list_;
    Click(list, CentreOf(list, 3));
    EXPECT_EQ(Marks(), "3");
    Click(list, CentreOf(list, 7), {VK_SHIFT});
    EXPECT_EQ(Marks(), "3 4 5 6 7");
    EXPECT_EQ(list.GetCurrentIndex(), 7);
    Click(list, CentreOf(list, 5), {VK_CONTROL});
    EXPECT_EQ(Marks(), "3 4 6 7");
    // Ctrl+Shift adds the range from the anchor (the item Ctrl made current) to the marks there are.
    Click(list, CentreOf(list, 10), {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(Marks(), "3 4 5 6 7 8 9 10");
    EXPECT_EQ(list.GetCurrentIndex(), 10);

    // The system shows the marked rows in the highlight, the others not, and the frame on the current one.
    EXPECT_EQ(RowSurface(list, 4), Rgb(NStdColor::Highlight));
    EXPECT_EQ(RowSurface(list, 10), Rgb(NStdColor::Highlight));
    EXPECT_NE(RowSurface(list, 2), Rgb(NStdColor::Highlight));
    EXPECT_NE(RowSurface(list, 11), Rgb(NStdColor::Highlight));
    EXPECT_EQ(RowEdge(list, 10), Rgb(NStdColor::Text));
    EXPECT_NE(RowEdge(list, 9), Rgb(NStdColor::Text));

    // A plain click reduces the marks to the item clicked.
    Click(list, CentreOf(list, 1));
    EXPECT_EQ(Marks(), "1");
    EXPECT_NE(RowSurface(list, 4), Rgb(NStdColor::Highlight));
}

TEST_F(ListsWin32, DraggingMovesOneItemOrAScatteredSelection) {
    NStringListBox& list = *list_;
    // Two columns: item 2 sits under item 0, item 6 three rows further down.
    Drag(list, CentreOf(list, 2), CentreOf(list, 6));
    EXPECT_EQ(Order(0, 8), "0 1 3 4 5 6 2 7");
    EXPECT_EQ(list.GetCurrentIndex(), 6);

    // Marks on two scattered items, then a press on the current one drags both by the same places.
    Click(list, CentreOf(list, 1));
    Click(list, CentreOf(list, 4), {VK_CONTROL});
    ASSERT_EQ(Marks(), "1 4");
    Drag(list, CentreOf(list, 4), CentreOf(list, 8));
    EXPECT_EQ(Order(0, 10), "0 3 4 6 2 1 7 8 5 9");
    EXPECT_EQ(Marks(), "5 8");
    EXPECT_EQ(Utf8Of(list.GetItemText(8)), "item5");

    // Dragged up past the top, the block packs at the top in its order.
    Drag(list, CentreOf(list, 8), {CentreOf(list, 0).x, -30}, 10);
    EXPECT_EQ(Order(0, 4), "1 5 0 3");
    EXPECT_EQ(Marks(), "0 1");
}

TEST_F(ListsWin32, DraggingPastTheBottomEdgeScrollsTheList) {
    NStringListBox& list = *list_;
    const int32_t lastShown = list.GetFirstVisible() + list.GetFullyVisibleCount() - 1;
    ASSERT_EQ(list.GetFirstVisible(), 0);
    const NPoint from = CentreOf(list, lastShown);
    Drag(list, from, {from.x, list.GetHeight() + 20}, 12);
    EXPECT_GT(list.GetFirstVisible(), 0);
    EXPECT_GT(list.GetCurrentIndex(), lastShown);
    EXPECT_EQ(Utf8Of(list.GetItemText(list.GetCurrentIndex())), "item" + std::to_string(lastShown));
}

TEST_F(ListsWin32, ClicksOnCheckBoxesToggleChecksAndShowTheirImages) {
    NStringListBox& list = *list_;
    Click(list, CheckBoxOf(0));
    Click(list, CheckBoxOf(1));
    EXPECT_EQ(CheckOf(0), 1);
    EXPECT_EQ(CheckOf(1), 1);
    EXPECT_EQ(ShownAt(list, CheckBoxOf(0).x, CheckBoxOf(0).y), Rgb(NStdColor::Text));
    Click(list, CheckBoxOf(0));
    EXPECT_EQ(CheckOf(0), 0);
    EXPECT_EQ(ShownAt(list, CheckBoxOf(0).x, CheckBoxOf(0).y), Rgb(NStdColor::Light));
    EXPECT_EQ(ShownAt(list, CheckBoxOf(1).x, CheckBoxOf(1).y), Rgb(NStdColor::Text));

    // A check box of a marked item checks every marked item with it.
    Click(list, CentreOf(list, 4));
    Click(list, CentreOf(list, 8), {VK_SHIFT});
    Click(list, CheckBoxOf(6));
    for (int32_t i = 4; i <= 8; ++i)
        EXPECT_EQ(CheckOf(i), 1) << i;
    EXPECT_EQ(CheckOf(9), 0);
    // Space unchecks them again.
    Key(VK_SPACE);
    for (int32_t i = 4; i <= 8; ++i)
        EXPECT_EQ(CheckOf(i), 0) << i;
}

TEST_F(ListsWin32, KeysAndTheWheelMoveTheCurrentAndTheTopRow) {
    NStringListBox& list = *list_;
    Click(list, CentreOf(list, 0));
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurrentIndex(), 4);
    Key(VK_RIGHT);
    EXPECT_EQ(list.GetCurrentIndex(), 5);
    Key(VK_END);
    EXPECT_EQ(list.GetCurrentIndex(), kListItems - 1);
    EXPECT_GE(list.GetFirstVisible() + list.GetVisibleCount(), kListItems);
    EXPECT_EQ(RowEdge(list, kListItems - 1), Rgb(NStdColor::Text));
    Key(VK_HOME);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.GetFirstVisible(), 0);
    Key(VK_NEXT);
    EXPECT_EQ(list.GetCurrentIndex(), list.GetVisibleCount());
    Key(VK_HOME);

    // The wheel scrolls through the shown scroll bar and leaves the current item alone.
    ASSERT_TRUE(list.GetScrollBar().IsShownOnScreen());
    Wheel(list, CentreOf(list, 2), -2);
    const int32_t scrolled = list.GetFirstVisible();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    Wheel(list, CentreOf(list, scrolled + 2), 1);
    EXPECT_LT(list.GetFirstVisible(), scrolled);
}

TEST_F(ListsWin32, MeasuredRowsScrollToTheEndAndTakeClicksOnTheRowsShown) {
    NListBox& list = *measured_;
    Click(list, CentreOf(list, 1));
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(RowEdge(list, 1), Rgb(NStdColor::Text));
    // Rows of two lines are taller than rows of one.
    EXPECT_GT(list.GetItemRectangle(0).bottom - list.GetItemRectangle(0).top,
              list.GetItemRectangle(1).bottom - list.GetItemRectangle(1).top);
    Key(VK_END);
    EXPECT_EQ(list.GetCurrentIndex(), kMeasuredItems - 1);
    EXPECT_GT(list.GetFirstVisible(), 0);
    // Filled backwards from the end: the last row ends at the bottom of the items' area, whole.
    const NRect last = list.GetItemRectangle(kMeasuredItems - 1);
    EXPECT_LE(last.bottom, list.GetClientRectangle().bottom);
    EXPECT_GT(last.bottom, list.GetClientRectangle().bottom - 20);
    const int32_t above = kMeasuredItems - 3;
    Click(list, CentreOf(list, above));
    EXPECT_EQ(list.GetCurrentIndex(), above);
    Key(VK_UP);
    EXPECT_EQ(list.GetCurrentIndex(), above - 1);
    Wheel(list, CentreOf(list, above), 3);
    EXPECT_LT(list.GetFirstVisible() + list.GetVisibleCount(), kMeasuredItems);
}

/// What a tree's painting puts at the column of an item's own connector line: `u` in the control's
/// coordinates, as its row rectangle and R give it.
struct TreeRow {
    NRect row;
    int32_t lineX;
};

TreeRow RowOf(NTreeControl& tree, NTreeControlItem* item) {
    TreeRow found{};
    EXPECT_GE(tree.GetItemRectangle(item, found.row), 0);
    const int32_t column = item->depth + (tree.HasOption(NTreeControlCore::kShowRoot) ? 1 : 0);
    found.lineX = tree.GetClientRectangle().left + tree.GetMargin() + (column - 1) * tree.GetIndent() +
                  tree.GetLineOffset();
    return found;
}

TEST_F(ListsWin32, TreesShowTheirLinesAtTheirColumnsWithShownAndHiddenRoot) {
    for (NTreeControl* tree : {shownRoot_, hiddenRoot_}) {
        SCOPED_TRACE(tree->HasOption(NTreeControlCore::kShowRoot) ? "shown root" : "hidden root");
        // Item 0 of group 0 has a sibling below it, and so has its group: its own line and its group's
        // run through the top of its row, each in its column.
        NTreeControlItem* item = tree->GetRoot()->children[0]->children[0];
        const TreeRow row = RowOf(*tree, item);
        // The top pixel row: the cross begins below it.
        const int32_t top = row.row.top;
        EXPECT_EQ(ShownAt(*tree, row.lineX, top), Rgb(NStdColor::Shape));
        EXPECT_EQ(ShownAt(*tree, row.lineX - tree->GetIndent(), top), Rgb(NStdColor::Shape));
        EXPECT_NE(ShownAt(*tree, row.lineX + tree->GetIndent() / 2, top), Rgb(NStdColor::Shape));
        // Its cross: an open item shows the frame of the cross around its middle.
        const int32_t middle = (row.row.top + row.row.bottom) / 2;
        EXPECT_EQ(ShownAt(*tree, row.lineX - tree->GetCrossSize() / 2, middle), Rgb(NStdColor::Text));
        // A last leaf's line stops at its middle: nothing below it in the leaf's row.
        NTreeControlItem* leaf = item->children[kLeaves - 1];
        const TreeRow leafRow = RowOf(*tree, leaf);
        EXPECT_EQ(ShownAt(*tree, leafRow.lineX, leafRow.row.top), Rgb(NStdColor::Shape));
        EXPECT_NE(ShownAt(*tree, leafRow.lineX, leafRow.row.bottom - 1), Rgb(NStdColor::Shape));
    }
}

TEST_F(ListsWin32, TreeClicksCheckOpenAndSelect) {
    NTreeControl& tree = *shownRoot_;
    NTreeControlItem* item = tree.GetRoot()->children[1]->children[0];
    NRect row;
    ASSERT_GE(tree.GetItemRectangle(item, row), 0);
    const NRect box = tree.GetCheckBoxRectangle(item, row.top - tree.GetClientRectangle().top);
    const NPoint boxCentre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ASSERT_EQ(tree.GetCheckBoxItemAt(boxCentre), item);
    Click(tree, boxCentre);
    EXPECT_EQ(item->flags & NItemFlags::kCheckState, 1);
    EXPECT_EQ(ShownAt(tree, boxCentre.x, boxCentre.y), Rgb(NStdColor::Text));
    Click(tree, boxCentre);
    EXPECT_EQ(item->flags & NItemFlags::kCheckState, 0);
    EXPECT_EQ(ShownAt(tree, boxCentre.x, boxCentre.y), Rgb(NStdColor::Light));

    // The cross closes the item: its leaves leave the rows.
    const int32_t rows = tree.GetRowCount();
    const TreeRow shown = RowOf(tree, item);
    Click(tree, {shown.lineX, (row.top + row.bottom) / 2});
    EXPECT_EQ(item->flags & NItemFlags::kOpen, 0);
    EXPECT_EQ(tree.GetRowCount(), rows - kLeaves);
    // A click on the text selects, and the selected row shows the highlight and the frame.
    Click(tree, {row.right - 4, (row.top + row.bottom) / 2});
    EXPECT_EQ(tree.GetSelectedItem(), item);
    EXPECT_EQ(ShownAt(tree, row.right - 4, row.top + 2), Rgb(NStdColor::Highlight));
    // The row is painted 2 pixels in from each side.
    EXPECT_EQ(ShownAt(tree, row.left + 2, (row.top + row.bottom) / 2), Rgb(NStdColor::Text));
    // A double click opens it again.
    DoubleClick(tree, {row.right - 4, (row.top + row.bottom) / 2});
    EXPECT_NE(item->flags & NItemFlags::kOpen, 0);
    EXPECT_EQ(tree.GetRowCount(), rows);
}

TEST_F(ListsWin32, TreeKeysAndWheelMoveTheSelectionAndTheTopRow) {
    NTreeControl& tree = *hiddenRoot_;
    NTreeControlItem* first = tree.GetRoot()->children[0];
    NRect row;
    ASSERT_GE(tree.GetItemRectangle(first, row), 0);
    Click(tree, {row.right - 4, (row.top + row.bottom) / 2});
    ASSERT_EQ(tree.GetSelectedItem(), first);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(tree.GetSelectedItem(), first->children[0]->children[0]);
    Key(VK_END);
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetLastVisibleItem());
    EXPECT_GT(tree.GetFirstVisibleIndex(), 0);
    EXPECT_GE(tree.GetRowOfItem(tree.GetSelectedItem()), 0);
    Key(VK_HOME);
    EXPECT_EQ(tree.GetSelectedItem(), first);
    EXPECT_EQ(tree.GetFirstVisibleIndex(), 0);
    Key(VK_NEXT);
    EXPECT_EQ(tree.GetItemIndex(tree.GetSelectedItem()), tree.GetRowsPerPage());

    ASSERT_TRUE(tree.GetScrollBar().IsShownOnScreen());
    Key(VK_HOME);
    Wheel(tree, {row.right - 4, (row.top + row.bottom) / 2}, -2);
    EXPECT_GT(tree.GetFirstVisibleIndex(), 0);
    EXPECT_EQ(tree.GetSelectedItem(), first);
}

} // namespace
