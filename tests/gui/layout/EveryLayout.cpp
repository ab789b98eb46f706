/*
 * Hangs a series of layouts on the given window, from the edge strips inward to a switch, and
 * fills them with controls of set starting sizes. A control is first made as a child of its parent
 * and then handed to a layout, as two separate steps. The helper class writes into the same struct
 * that the function returns, so the leaves gather in creation order while the function notes the
 * few controls kept by name.
 */
#include "layout/EveryLayout.h"

#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"

namespace {

class Builder {
public:
    explicit Builder(EveryLayout& tree) : tree_(tree) {}

    // Builds on Panel and also records the control as a leaf, so it suits just the controls that
    // nothing covers; containers and hidden pages go through Panel directly.
    NControl& Leaf(NControl& parent, NControlType type, int32_t width, int32_t height, int32_t ratioX = 0,
                   int32_t ratioY = 0) {
        NControl& control = Panel(parent, type, width, height, ratioX, ratioY);
        tree_.leaves.push_back(&control);
        return control;
    }
    NControl& Panel(NControl& parent, NControlType type, int32_t width, int32_t height, int32_t ratioX,
                    int32_t ratioY) {
        NControl& control = parent.AddChild<NControl>(NString());
        control.SetControlType(type);
        control.StoreSize(width, height);
        control.SetLayoutRatio(ratioX, ratioY);
        control.EditState().autoSize = false;
        return control;
    }

private:
    EveryLayout& tree_;
};

} // namespace

EveryLayout BuildEveryLayout(NControl& window) {
    EveryLayout tree;
    Builder make(tree);

    auto& top = window.MakeLayout<NLayoutTop>();
    for (NControlType type : {NControlType::Button, NControlType::Static, NControlType::Edit})
        top.AddControl(make.Leaf(window, type, 40, 24, 100, 0));

    auto& bottom = window.MakeLayout<NLayoutBottom>();
    for (NControlType type : {NControlType::CheckBox, NControlType::Tracker, NControlType::ProgressBar}) {
        NControl& control = make.Leaf(window, type, 80, 20);
        bottom.AddControl(control);
        tree.bottomRow.push_back(&control);
    }
    // Index 1 is the Tracker, so the loop above must have filled the row first.
    tree.bottomRow[1]->SetLayoutSpace(20);

    auto& left = window.MakeLayout<NLayoutLeft>();
    tree.leftPanel = &make.Panel(window, NControlType::Panel, 110, 10, 0, 100);
    left.AddControl(*tree.leftPanel);
    auto& stacked = tree.leftPanel->MakeLayout<NLayoutVertical>();
    // The weights add up to 4: the middle control asks for half of the panel's free height, its
    // neighbours for a quarter each.
    for (int32_t weight : {1, 2, 1})
        stacked.AddControl(make.Leaf(*tree.leftPanel, NControlType::Menu, 10, 10, 100, weight));

    auto& right = window.MakeLayout<NLayoutRight>();
    right.AddControl(make.Leaf(window, NControlType::TreeControl, 90, 10, 0, 100));

    window.MakeLayout<NLayoutOccupyBorder>(6, 6, 6, 6);

    auto& grid = window.MakeLayout<NLayoutGrid>(2);
    for (NControlType type : {NControlType::Edit, NControlType::Knob}) {
        grid.AddControl(make.Leaf(window, NControlType::Static, 60, 16));
        grid.AddControl(make.Leaf(window, type, 20, 16, 100));
    }
    NControl& across = make.Leaf(window, NControlType::Button, 120, 16);
    grid.AddControl(across);
    // The button covers both columns of its row, but adding it moves the grid's cursor by one
    // cell; SkipCell passes the covered one.
    across.SetSpans(2, 1);
    grid.SkipCell();

    auto& corner = window.MakeLayout<NLayoutCorner>();
    NControl& vertical = make.Leaf(window, NControlType::VScrollBar, 12, 12, 0, 100);
    tree.horizontalBar = &make.Leaf(window, NControlType::HScrollBar, 12, 12, 100, 0);
    tree.cornerBox = &make.Leaf(window, NControlType::CaptionButton, 12, 12);
    for (NControl* bar : {&vertical, tree.horizontalBar, tree.cornerBox})
        bar->StoreMinimalSize(12, 12);
    corner.Place(NLayoutCorner::Target::Right, &vertical);
    corner.Place(NLayoutCorner::Target::Bottom, tree.horizontalBar);
    corner.Place(NLayoutCorner::Target::BottomRight, tree.cornerBox);

    auto& pages = window.MakeLayout<NLayoutSwitch>();
    // Neither page is recorded as a leaf: this one is invisible, and the next is covered by the
    // controls of its row.
    NControl& hiddenPage = make.Panel(window, NControlType::ListBox, 10, 10, 100, 100);
    hiddenPage.EditState().visible = false;
    NControl& page = make.Panel(window, NControlType::TabSet, 10, 10, 100, 100);
    pages.AddControl(hiddenPage);
    pages.AddControl(page);
    auto& row = page.MakeLayout<NLayoutHorizontal>();
    for (NControlType type : {NControlType::Rotator, NControlType::Switcher, NControlType::Knob})
        row.AddControl(make.Leaf(page, type, 10, 10, 100, 100));
    return tree;
}
