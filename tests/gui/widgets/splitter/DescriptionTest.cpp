// The GUI description readers of the splitter and the progress bar: the grid's size within its bounds, the
// children in the cells in reading order, the background, and the progress bar's numbers.
#include "support/NDescriptionMarkup.h"
#include "support/NGuiFixture.h"

#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Range and value are stored without being checked against one another: 25 stays although the
// maximum is 20, and 30 to -150 is not swapped. Text that opens with a number counts as far as the
// number goes, so "12percent" gives 12. 1e999 and -1e400 are beyond what a double holds, and such
// a limit leaves the bar's current one in place.
TEST(ProgressBar, DescriptionStoresTheRangeAndValueAsGivenButNoInfinity) {
    struct Case {
        const char* markup;
        double minimum;
        double maximum;
        double value;
    };
    const Case cases[] = {
        {R"(<progressbar mmin="10" mmax="20" value="25"/>)", 10, 20, 25},
        {R"(<progressbar mmin="30" mmax="-1.5e2" value="-7"/>)", 30, -150, -7},
        {R"(<progressbar mmin="1e999" mmax="-1e400" value="12percent"/>)", 0, 100, 12},
        {R"(<progressbar/>)", 0, 100, 0},
    };
    for (const Case& c : cases) {
        // A new bar for each case starts from 0 to 100, so an absent or refused limit shows up as
        // exactly these numbers and not as a leftover of the case before.
        NProgressBar bar(nullptr, "bar", 0, 100);
        bar.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(bar.GetMinimum(), c.minimum) << c.markup;
        EXPECT_EQ(bar.GetMaximum(), c.maximum) << c.markup;
        EXPECT_EQ(bar.GetValue(), c.value) << c.markup;
    }
}

class SplitterDescriptionTest : public NGuiFixture {
protected:
    /// A splitter with `children` child controls "c0", "c1", ... made before its element is read, as
    /// the description loader makes them from the child elements.
    NSplitter& Build(int children) {
        // One test calls this several times and leaves the earlier windows standing, so the
        // counter gives each window an id of its own.
        NWindow& window = MakeWindow({300, 200}, {0, 0}, ("window" + std::to_string(++windows_)).c_str());
        auto& splitter = window.AddChild<NSplitter>("splitter", true);
        for (int i = 0; i < children; ++i)
            splitter.AddChild<NControl>(NString::FromNarrow(("c" + std::to_string(i)).c_str()));
        return splitter;
    }
    // An empty cell gives "-", an id that Build gives to no child, so one string comparison
    // catches a wrong control as well as a missing one.
    static std::string CellId(const NSplitter& splitter, int32_t column, int32_t row) {
        const NControl* control = splitter.GetCellControl(column, row);
        return control != nullptr ? Utf8(control->GetID()) : "-";
    }

private:
    int windows_ = 0;
};

TEST_F(SplitterDescriptionTest, TheGridKeepsToItsBoundsAndTakesTheChildrenRowByRow) {
    struct Case {
        const char* markup;
        int children;
        int32_t columns;
        int32_t rows;
        /// The cells row by row, "-" for an empty one.
        std::vector<std::string> cells;
    };
    // A count that is absent or below 1 becomes 1 and one above 64 becomes 64, even when its
    // digits overflow an integer. An empty cell list means that the grid size alone is checked.
    const Case cases[] = {
        {R"(<splitter columns="2" rows="2"/>)", 3, 2, 2, {"c0", "c1", "c2", "-"}},
        {R"(<splitter/>)", 2, 1, 1, {"c0"}},
        {R"(<splitter columns="3"/>)", 0, 3, 1, {"-", "-", "-"}},
        {R"(<splitter columns="0" rows="-4"/>)", 1, 1, 1, {"c0"}},
        {R"(<splitter columns="99999999999999999999999" rows="2"/>)", 65, 64, 2, {}},
        {R"(<splitter columns="1" rows="4000000000"/>)", 1, 1, 64, {}},
    };
    for (const Case& c : cases) {
        NSplitter& splitter = Build(c.children);
        splitter.LoadFromXml(NParseDescription(c.markup));
        ASSERT_EQ(splitter.GetColumnCount(), c.columns) << c.markup;
        ASSERT_EQ(splitter.GetRowCount(), c.rows) << c.markup;
        for (size_t cell = 0; cell < c.cells.size(); ++cell) {
            // Reading order: with 2 columns, cell 2 is column 0 of row 1.
            const auto column = static_cast<int32_t>(cell % static_cast<size_t>(c.columns));
            const auto row = static_cast<int32_t>(cell / static_cast<size_t>(c.columns));
            EXPECT_EQ(CellId(splitter, column, row), c.cells[cell]) << c.markup << " cell " << cell;
        }
    }
    // 64 columns and the single default row hold the children 0 to 63, so c64 finds no cell.
    NSplitter& wide = Build(65);
    wide.LoadFromXml(NParseDescription(R"(<splitter columns="100"/>)"));
    EXPECT_EQ(CellId(wide, 63, 0), "c63");
    EXPECT_EQ(wide.GetChildren()[64]->GetState().laidOut, false) << "a child beyond the cells stays outside";
}

TEST_F(SplitterDescriptionTest, BackgroundChoosesAPlainOrNoBackgroundAndAbsentKeepsTheFrame) {
    struct Case {
        const char* markup;
        NControlType type;
    };
    const Case cases[] = {
        {R"(<splitter background="1"/>)", NControlType::Control},
        {R"(<splitter background="0"/>)", NControlType::NoBackground},
        {R"(<splitter/>)", NControlType::Panel},
    };
    for (const Case& c : cases) {
        // This splitter has read no description yet, so the case without the attribute shows the
        // type it was constructed with.
        NSplitter& splitter = Build(0);
        splitter.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(splitter.GetControlType(), c.type) << c.markup;
    }
}

} // namespace
