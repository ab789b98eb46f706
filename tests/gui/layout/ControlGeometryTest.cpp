#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "layout/LayoutTestControls.h"

#include <gtest/gtest.h>

// No window manager and no style: controls have no frames and layouts no spacing but their own, so sizes
// follow from the layouts, the linked control and the free children alone.

namespace {

/// Grows usefully in width, as a text field or a list would.
class WidthPlastic : public NControl {
public:
    using NControl::NControl;
    uint8_t GetPlasticDirections() override { return kPlasticWidth; }
};

TEST(MinimalSize, AWindowTakesExactlyItsMinimalSizeWhereNothingGrowsUsefully) {
    NControl window(nullptr, NString());
    window.StoreSize(200, 200);
    auto& strip = window.MakeLayout<NLayoutLeft>();
    strip.SetSpace(4);
    strip.AddControl(AddBox(window, 20, 30));
    window.ComputeMinimalSizes();
    // The strip's spacing towards the empty client area is dropped.
    EXPECT_EQ(window.GetMinimalSize(), (NSize{20, 30}));
    EXPECT_EQ(window.GetEffectiveSize(), (NSize{20, 30}));

    NControl wide(nullptr, NString());
    wide.StoreSize(200, 200);
    auto& top = wide.MakeLayout<NLayoutTop>();
    NControl& field = wide.AddChild<WidthPlastic>(NString());
    field.StoreSize(20, 30);
    field.SetLayoutRatio(100, 0);
    top.AddControl(field);
    wide.ComputeMinimalSizes();
    EXPECT_EQ(wide.GetEffectiveSize(), (NSize{200, 30}));
}

TEST(MinimalSize, FreeChildrenAndTheMinimalClientSizeExtendIt) {
    NControl panel(nullptr, NString());
    NControl& free = AddBox(panel, 10, 10);
    free.StorePosition(25, 5);
    panel.SetMinimalClientSize(0, 40);
    panel.ComputeOwnMinimalSize();
    EXPECT_EQ(panel.GetMinimalSize(), (NSize{35, 40}));
    EXPECT_EQ(panel.GetEffectiveSize(), (NSize{35, 40}));

    // Without the option free children do not count.
    panel.EditState().absoluteChildrenExtendSize = false;
    panel.ComputeMinimalSizes();
    EXPECT_EQ(panel.GetMinimalSize(), (NSize{0, 40}));
}

TEST(MinimalSize, APlasticLinkedControlIsFittedTheWayThatGrowsTheLeast) {
    NControl window(nullptr, NString());
    WrappedText& text = window.AddChild<WrappedText>(30);
    window.SetLinkedControl(&text);
    window.SetMinimalClientSize(60, 0);
    window.ComputeMinimalSizes();
    // Keeping the width of 60 costs 24 lines of height; keeping no height would cost 120 of width.
    EXPECT_EQ(window.GetMinimalSize(), (NSize{60, 24}));

    NControl plain(nullptr, NString());
    try {
        plain.ComputePlasticSize(NExtent::Width, 10);
        FAIL() << "a control that is not plastic computes no plastic size";
    } catch (const NException& e) {
        EXPECT_EQ(e.Message(), NString("Service \"compute plastic control size\" is not implemented."));
    }
}

TEST(MinimalSize, ALinkedControlCountsItsOwnSizeOnlyWhereItKeepsIt) {
    NControl window(nullptr, NString());
    // A view stretched across (weight 100) that keeps its height (weight 0).
    NControl& view = AddBox(window, 30, 20, 100, 0);
    view.SetMinimalClientSize(12, 0);
    window.SetLinkedControl(&view);
    window.ComputeMinimalSizes();
    EXPECT_EQ(window.GetMinimalSize(), (NSize{12, 20}));

    // Placed in a larger window the view fills it across; measuring again does not keep that width.
    window.StoreSize(200, 100);
    window.EditState().shown = true;
    window.PlaceRecursively();
    ASSERT_EQ(view.GetWidth(), 200);
    window.ComputeMinimalSizes();
    EXPECT_EQ(window.GetMinimalSize(), (NSize{12, 20}));
    // The computation from current sizes takes the view as it is.
    window.StoreSize(200, 100);
    window.PlaceRecursively();
    window.ComputeOwnMinimalSize();
    EXPECT_EQ(window.GetMinimalSize(), (NSize{200, 20}));
}

/// A parameter container as an effect's editor fills it: a row of parameters above a panel, which holds a
/// button row at its top and a graph filling the rest (the panel's linked control).
struct FillCase {
    const char* name;
    int32_t rowWidth;
    int32_t buttonsWidth;
    int32_t graphWidth;
    /// The graph offered to the container as its linked control too, which it must refuse.
    bool offeredToContainer;
    int32_t width;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillContainer : public testing::TestWithParam<FillCase> {};

TEST_P(FillContainer, CountsEveryControlOnce) {
    const FillCase& c = GetParam();
    NControl container(nullptr, NString());
    container.MakeLayout<NLayoutTop>().AddControl(AddBox(container, c.rowWidth, 30));
    NControl& panel = AddBox(container, 0, 0, 100, 100);
    container.MakeLayout<NLayoutVertical>().AddControl(panel);
    panel.MakeLayout<NLayoutTop>().AddControl(AddBox(panel, c.buttonsWidth, 20));
    NControl& graph = AddBox(panel, 0, 0, 100, 100);
    graph.SetMinimalClientSize(c.graphWidth, 100);
    panel.SetLinkedControl(&graph);
    if (c.offeredToContainer) {
        EXPECT_THROW(container.SetLinkedControl(&graph), NException);
        EXPECT_EQ(container.GetLinkedControl(), nullptr);
        EXPECT_EQ(panel.GetLinkedControl(), &graph);
    }

    for (int pass = 0; pass < 2; ++pass) {
        container.ComputeMinimalSizes();
        EXPECT_EQ(container.GetMinimalSize(), (NSize{c.width, 150})) << "pass " << pass;
        container.EditState().shown = true;
        container.PlaceRecursively();
    }
    EXPECT_EQ(graph.GetRectangleInParent(), (NRect{0, 20, c.width - 1, 119}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillContainer,
                         testing::Values(FillCase{"NarrowGraph", 400, 300, 200, false, 400},
                                         FillCase{"GraphWiderThanTheRow", 400, 300, 650, false, 650},
                                         FillCase{"ButtonsWiderThanAll", 400, 700, 650, false, 700},
                                         FillCase{"GraphOfferedToTheContainer", 400, 300, 650, true, 650}),
                         [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

class Placement : public testing::Test {
protected:
    NControl window{nullptr, NString()};
    NControl& panel = AddBox(window, 50, 50);
    NControl& clipped = AddBox(panel, 30, 30);
    NControl& outside = AddBox(panel, 10, 10);

    void SetUp() override {
        window.StoreSize(100, 100);
        panel.StorePosition(10, 10);
        clipped.StorePosition(40, 40);
        outside.StorePosition(60, 0);
        window.EditState().shown = true;
        window.PlaceRecursively();
    }
};

TEST_F(Placement, VisibleRectanglesAreCutToTheAncestorsClientAreas) {
    EXPECT_EQ(window.GetVisibleRectangle(), (NRect{0, 0, 99, 99}));
    EXPECT_EQ(panel.GetVisibleRectangle(), (NRect{0, 0, 49, 49}));
    EXPECT_EQ(clipped.GetWindowX(), 50);
    EXPECT_EQ(clipped.GetVisibleRectangle(), (NRect{0, 0, 9, 9}));
    EXPECT_TRUE(NRectIsEmpty(outside.GetVisibleRectangle()));
    EXPECT_TRUE(outside.GetState().placed);
}

TEST_F(Placement, HitTestsFindTheDeepestVisibleControlThatShowsThePoint) {
    EXPECT_EQ(window.FindDeepestChildAt(55, 55), &clipped);
    EXPECT_EQ(window.FindDeepestChildAt(65, 65), &window);
    EXPECT_EQ(window.FindDeepestChildAt(75, 15), &window);
    EXPECT_EQ(window.FindDeepestChildAt(20, 20), &panel);
    clipped.EditState().visible = false;
    EXPECT_EQ(window.FindDeepestChildAt(55, 55), &panel);
}

TEST_F(Placement, OnlyVisibleControlsOfPositiveSizeAreOnScreen) {
    EXPECT_TRUE(clipped.IsShownOnScreen());
    panel.EditState().visible = false;
    EXPECT_FALSE(clipped.IsShownOnScreen());
    panel.EditState().visible = true;
    clipped.StoreSize(0, 30);
    EXPECT_FALSE(clipped.IsShownOnScreen());
}

} // namespace
