#include "ListBoxTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NBitmap.h"
#include "gui/widgets/NScrollBar.h"
#include "support/NPostCounter.h"

#include <random>

namespace {

/// The test style, recording the rows it is asked to paint.
class RowRecordingStyle : public NTestStyle {
public:
    void PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                       bool current) override {
        rows.push_back(rectangle);
        NTestStyle::PaintListItem(control, drawer, rectangle, flags, current);
    }
    std::vector<NRect> rows;
};

class ListBoxGeometry : public ListBoxFixture {
protected:
    /// A uniform list of rows `rowHeight` high in `columns` columns whose items' area is `rows` rows
    /// high, plus `extra` pixels.
    NStringListBox& BuildUniform(int32_t count, int32_t columns, int32_t rowHeight) {
        return Build(count, [&](NStringListBox& l) {
            l.SetItemHeight(rowHeight);
            l.SetColumnCount(columns);
        });
    }
    int32_t AreaHeight() const {
        const NRect area = list_->GetClientRectangle();
        return area.bottom - area.top + 1;
    }
};

TEST_F(ListBoxGeometry, UniformRowsFillColumnsLeftToRight) {
    NStringListBox& list = BuildUniform(10, 2, 10);
    const NRect area = list.GetClientRectangle();
    const int32_t width = list.GetColumnWidth();
    EXPECT_EQ(width, (area.right - area.left + 1) / 2);
    EXPECT_EQ(list.GetItemRectangle(0), (NRect{area.left, area.top, area.left + width - 1, area.top + 9}));
    EXPECT_EQ(list.GetItemRectangle(1).left, area.left + width);
    EXPECT_EQ(list.GetItemRectangle(2).top, area.top + 10);
    EXPECT_EQ(list.GetItemAt(area.left + width + 1, area.top + 11), 3);
    // Below the last item: the last item.
    EXPECT_EQ(list.GetItemAt(area.left, area.bottom), 9);
}

TEST_F(ListBoxGeometry, UniformCountsAndScrollRangeFollowTheRows) {
    struct Case {
        int32_t count, columns, rowHeight;
    };
    for (const Case c : {Case{10, 2, 10}, Case{100, 1, 7}, Case{101, 3, 9}, Case{5, 1, 10}}) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " items, " << c.columns << " columns, h " << c.rowHeight);
        NStringListBox& list = BuildUniform(c.count, c.columns, c.rowHeight);
        const int32_t height = AreaHeight();
        const int32_t rows = height / c.rowHeight;
        EXPECT_EQ(list.GetVisibleRows(), rows);
        EXPECT_EQ(list.GetFullyVisibleCount(), rows * c.columns);
        EXPECT_EQ(list.GetVisibleCount(), (rows + (height % c.rowHeight != 0 ? 1 : 0)) * c.columns);
        const NScrollBar& bar = list.GetScrollBar();
        const int32_t maximum =
            c.columns < 2 ? c.count - 1 : c.columns * ((c.columns + c.count - 1) / c.columns);
        EXPECT_EQ(bar.GetMaximum(), maximum);
        EXPECT_EQ(bar.GetPageSize(), std::min(rows * c.columns, maximum + 1));
    }
}

TEST_F(ListBoxGeometry, FirstVisibleKeepsTheLastPageFullAndRowsWhole) {
    NStringListBox& list = BuildUniform(100, 3, 10);
    const int32_t fully = list.GetFullyVisibleCount();
    NPostCounter scrolled(list.OnScroll);
    list.SetFirstVisible(7);
    EXPECT_EQ(list.GetFirstVisible(), 6);
    EXPECT_EQ(scrolled.Delivered(), 1);
    list.SetFirstVisible(1000);
    EXPECT_EQ(list.GetFirstVisible() % 3, 0);
    EXPECT_GE(list.GetFirstVisible() + fully, 100);
    EXPECT_LT(list.GetFirstVisible() + fully - 3, 100);
    list.SetFirstVisible(list.GetFirstVisible());
    EXPECT_EQ(scrolled.Delivered(), 1);
}

TEST_F(ListBoxGeometry, MakeItemVisibleScrollsJustEnough) {
    NStringListBox& list = BuildUniform(100, 1, 10);
    const int32_t fully = list.GetFullyVisibleCount();
    list.MakeItemVisible(fully + 1);
    EXPECT_EQ(list.GetFirstVisible(), 2);
    list.MakeItemVisible(0);
    EXPECT_EQ(list.GetFirstVisible(), 0);
    list.GetScrollBar().SetPosition(40, true);
    Pump();
    EXPECT_EQ(list.GetFirstVisible(), 40);
}

TEST_F(ListBoxGeometry, EmptyListShowsNothingAndDisablesTheBar) {
    NStringListBox& list = Build(0);
    EXPECT_EQ(list.GetItemAt(5, 5), -1);
    EXPECT_EQ(list.GetVisibleCount(), 0);
    EXPECT_EQ(list.GetScrollBar().GetMaximum(), 0);
    EXPECT_FALSE(list.GetScrollBar().GetState().enabled);
    list.EnsureItemList();
    list.Actualise();
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.GetItemRectangle(0), kEmptyRect);
}

TEST_F(ListBoxGeometry, MeasuredItemsStartTheNextColumnWhenTheyDoNotFit) {
    NStringListBox& list = Build(40, [](NStringListBox& l) {
        l.SetItemHeight(0);
        l.SetColumnCount(2);
    });
    const NRect area = list.GetClientRectangle();
    const int32_t h = list.MeasureItem(0);
    ASSERT_GE(h, 1);
    const int32_t perColumn = AreaHeight() / h;
    EXPECT_EQ(list.GetItemRectangle(perColumn - 1).left, area.left);
    EXPECT_EQ(list.GetItemRectangle(perColumn).left, area.left + list.GetColumnWidth());
    EXPECT_EQ(list.GetItemRectangle(perColumn).top, area.top);
    // The last column shows the item cut at its bottom: visible, not fully.
    const bool cut = AreaHeight() % h != 0;
    EXPECT_EQ(list.GetVisibleCount(), 2 * perColumn + (cut ? 1 : 0));
    EXPECT_EQ(list.GetFullyVisibleCount(), 2 * perColumn);
}

TEST_F(ListBoxGeometry, MeasuredHitTestGivesTheItemWhoseBandHoldsThePoint) {
    NStringListBox& list = Build(40, [](NStringListBox& l) {
        l.SetItemHeight(0);
        l.SetColumnCount(2);
    });
    const NRect area = list.GetClientRectangle();
    const int32_t h = list.MeasureItem(0);
    const int32_t perColumn = AreaHeight() / h;
    ASSERT_NE(AreaHeight() % h, 0) << "the test needs a cut item";
    const int32_t second = area.left + list.GetColumnWidth();
    // The item cut at the bottom of the last column is the one hit there, not the one after it.
    EXPECT_EQ(list.GetItemAt(second + 1, area.bottom), 2 * perColumn);
    // Below the items of the first column: the first item of the next column.
    EXPECT_EQ(list.GetItemAt(area.left + 1, area.bottom), perColumn);
    EXPECT_EQ(list.GetItemAt(area.left + 1, area.top + h), 1);
}

TEST_F(ListBoxGeometry, MeasuredListScrolledToItsEndFillsTheViewBackwards) {
    for (const int32_t columns : {1, 2}) {
        SCOPED_TRACE(columns);
        NStringListBox& list = Build(30, [&](NStringListBox& l) {
            l.SetItemHeight(0);
            l.SetColumnCount(columns);
        });
        list.SetFirstVisible(29);
        const NRect last = list.GetItemRectangle(29);
        ASSERT_FALSE(NRectIsEmpty(last));
        const int32_t h = list.MeasureItem(0);
        EXPECT_GT(last.bottom + h, list.GetClientRectangle().bottom) << "room left at the bottom";
        EXPECT_EQ(list.GetFirstVisible() + list.GetVisibleCount(), 30);
        EXPECT_LT(list.GetFirstVisible(), 29);
    }
}

TEST_F(ListBoxGeometry, DivisorsStayPositiveWhateverTheNumbers) {
    // A list narrower than one column, a zero-width column, a negative item height and huge numbers.
    NStringListBox& list = Build(20, [](NStringListBox& l) {
        l.SetComputeColumnCount(true);
        l.SetColumnWidth(100000);
        l.SetItemHeight(-5);
    });
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.GetItemHeight(), 1);
    EXPECT_GE(list.GetItemAt(3, 3), 0);
    list.SetColumnWidth(0);
    list.Actualise();
    EXPECT_GE(list.GetColumnCount(), 1);
    list.SetComputeColumnCount(false);
    list.SetColumnCount(0);
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_GE(list.GetColumnWidth(), 1);
}

/// A style at size 1.5: its row metric is final pixels, sizes that code gives grow by half.
class HalfAgainStyle : public NTestStyle {
public:
    static constexpr int32_t kRowMetric = 33;
    int32_t GetMetric(NStdMetric metric) override {
        return metric == NStdMetric::DefaultListBoxItemHeight ? kRowMetric : NTestStyle::GetMetric(metric);
    }
    int32_t ConvertSizeY(int32_t size) override { return size * 3 / 2; }
};

TEST_F(ListBoxGeometry, DefaultRowsAreTheStyleMetricAndSetHeightsAreScaledOnce) {
    NStringListBox& list = Build(10);
    EXPECT_EQ(list.GetItemHeight(), NTestStyle::StdMetric(NStdMetric::DefaultListBoxItemHeight));
    HalfAgainStyle scaled;
    window_->SetStyle(&scaled);
    Pump();
    EXPECT_EQ(list.GetItemHeight(), HalfAgainStyle::kRowMetric) << "the default follows a style change";
    EXPECT_EQ(list.GetItemRectangle(1).top - list.GetItemRectangle(0).top, HalfAgainStyle::kRowMetric);

    list.SetItemHeight(20);
    EXPECT_EQ(list.GetItemHeight(), 30);
    NXMLItem element("listbox");
    element.SetAttribute("itemheight", "16");
    list.LoadFromXml(element);
    EXPECT_EQ(list.GetItemHeight(), 24);
    list.Actualise();
    Pump();
    EXPECT_EQ(list.GetItemRectangle(1).top - list.GetItemRectangle(0).top, 24);
    list.SetOption(NListBoxCore::kHeightUnscaled, true);
    EXPECT_EQ(list.GetItemHeight(), 16);
    window_->SetStyle(nullptr);
}

TEST_F(ListBoxGeometry, CheckBoxesAndTheirMarginGrowWithTheStyleOnce) {
    // The check box side is a metric the style keeps as written, the margin a size from code: both grow
    // by half at size 1.5, and the item's content and the minimal width make room for what is painted.
    struct HalfAgainBothWays : HalfAgainStyle {
        int32_t ConvertSizeX(int32_t size) override { return size * 3 / 2; }
    } scaled;
    NStringListBox& list = Build(10, [](NStringListBox& l) {
        l.SetOption(NListBoxCore::kItemChecks, true);
        l.SetColumnCount(2);
    });
    window_->SetStyle(&scaled);
    Pump();
    const int32_t side = NTestStyle::StdMetric(NStdMetric::ListBoxItemCheckBoxSize) * 3 / 2;
    const int32_t margin = NListBoxCore::kDefaultCheckBoxMargin * 3 / 2;
    const NRect item = list.GetItemRectangle(1);
    const NRect box = list.GetCheckBoxRectangle(1);
    EXPECT_EQ(box.left, item.left + margin);
    EXPECT_EQ(box.right - box.left + 1, side);
    EXPECT_EQ(box.bottom - box.top + 1, side);
    EXPECT_EQ(list.GetCheckBoxColumnWidth(), side + 2 * margin);
    int32_t width = 0;
    int32_t height = 0;
    list.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, 2 * (side + 2 * margin));
    window_->SetStyle(nullptr);
}

/// A style whose list metrics and vertical scaling give nothing to divide by.
class DegenerateStyle : public NTestStyle {
public:
    DegenerateStyle(int32_t rowHeight, int32_t checkBoxSize, bool scalesToZero)
        : rowHeight_(rowHeight), checkBoxSize_(checkBoxSize), scalesToZero_(scalesToZero) {}
    int32_t GetMetric(NStdMetric metric) override {
        if (metric == NStdMetric::DefaultListBoxItemHeight)
            return rowHeight_;
        if (metric == NStdMetric::ListBoxItemCheckBoxSize)
            return checkBoxSize_;
        return NTestStyle::GetMetric(metric);
    }
    int32_t ConvertSizeY(int32_t size) override { return scalesToZero_ ? 0 : size; }

private:
    int32_t rowHeight_;
    int32_t checkBoxSize_;
    bool scalesToZero_;
};

TEST_F(ListBoxGeometry, StyleMetricsOfZeroOrLessLeaveEveryDivisorPositive) {
    struct Case {
        int32_t rowHeight, checkBoxSize;
        bool scalesToZero, measured;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{-4, -7, true, false}, Case{0, -7, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rowHeight << " " << c.checkBoxSize << " " << c.scalesToZero << " " << c.measured);
        DegenerateStyle style(c.rowHeight, c.checkBoxSize, c.scalesToZero);
        NWindow& window = MakeWindow({200, 100}, {0, 0}, c.measured ? "measured" : "uniform");
        window.SetStyle(&style);
        auto& list = window.AddChild<NStringListBox>("list");
        window.SetLinkedControl(&list);
        list.SetOption(NListBoxCore::kItemChecks, true);
        if (c.measured)
            list.SetItemHeight(0);
        // An empty text measures as an empty content.
        for (const char* text : {"", "one", "", "three"})
            list.AddItem(std::make_unique<NStringListBoxItem>(text));
        Show(window);
        window.ActivateWindow();
        list.SetFocus();
        Pump();
        list_ = &list;
        if (!list.IsMeasuredMode()) {
            EXPECT_GE(list.GetItemHeight(), 1);
        }
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_GE(list.MeasureItem(i), 1);
        EXPECT_GE(list.GetFullyVisibleCount(), 1);
        const NRect box = list.GetCheckBoxRectangle(0);
        EXPECT_LE(box.left, box.right + 1);
        int32_t width = -1;
        int32_t height = -1;
        list.GetMinimalContentSize(width, height);
        EXPECT_GE(width, 0);
        EXPECT_GE(height, 0);
        EXPECT_EQ(list.GetItemAt(5, 2), 0);
        PressAt({5, 2});
        Key(35); // End

        EXPECT_EQ(list.GetCurrentIndex(), 3);
        window.Repaint();
        Pump();
        window.SetStyle(nullptr);
    }
}

/// Random lists in both modes: every point of a shown item's rectangle hits it, painting touches only the
/// items' area and the scroll bar agrees with the counts.
TEST_F(ListBoxGeometry, RandomListsHitWhatTheyShowAndScrollByTheirCounts) {
    std::mt19937 random(19);
    for (int round = 0; round < 30; ++round) {
        const int32_t count = std::uniform_int_distribution<int32_t>(1, 200)(random);
        const int32_t columns = std::uniform_int_distribution<int32_t>(1, 4)(random);
        const int32_t height = std::uniform_int_distribution<int32_t>(0, 25)(random);
        const NSize size{std::uniform_int_distribution<int32_t>(60, 300)(random),
                         std::uniform_int_distribution<int32_t>(40, 200)(random)};
        SCOPED_TRACE(testing::Message() << count << " items " << columns << " columns height " << height
                                        << " size " << size.width << "x" << size.height);
        NStringListBox& list = Build(
            count,
            [&](NStringListBox& l) {
                l.SetItemHeight(height);
                l.SetColumnCount(columns);
            },
            size);
        list.SetFirstVisible(std::uniform_int_distribution<int32_t>(0, count - 1)(random));
        const int32_t first = list.GetFirstVisible();
        for (int32_t i = first; i < first + list.GetVisibleCount() && i < count; ++i) {
            const NRect r = list.GetItemRectangle(i);
            if (NRectIsEmpty(r))
                continue;
            const NRect area = list.GetClientRectangle();
            for (const NPoint p :
                 {NPoint{r.left, r.top}, NPoint{r.right, std::min(r.bottom, area.bottom)},
                  NPoint{(r.left + r.right) / 2, (r.top + std::min(r.bottom, area.bottom)) / 2}})
                EXPECT_EQ(list.GetItemAt(p.x, p.y), i) << "at " << p.x << "," << p.y;
        }
        const NScrollBar& bar = list.GetScrollBar();
        EXPECT_EQ(bar.GetPosition(), first);
        EXPECT_EQ(bar.GetPageSize(), std::min(list.GetFullyVisibleCount(), bar.GetMaximum() + 1));
        if (height == 0 || columns < 2)
            EXPECT_EQ(bar.GetMaximum(), count - 1);
        else
            EXPECT_EQ(bar.GetMaximum(), columns * ((columns + count - 1) / columns));
        EXPECT_LE(first + list.GetFullyVisibleCount(),
                  std::max(bar.GetMaximum() + 1, list.GetFullyVisibleCount()));

        RowRecordingStyle style;
        window_->SetStyle(&style);
        window_->Repaint();
        Pump();
        std::vector<NRect> shown;
        for (int32_t i = first; i < first + list.GetVisibleCount() && i < count; ++i)
            shown.push_back(list.GetItemRectangle(i));
        for (const NRect& row : style.rows)
            EXPECT_NE(std::find(shown.begin(), shown.end(), row), shown.end()) << "painted a row not shown";
        window_->SetStyle(nullptr);
    }
}

} // namespace
