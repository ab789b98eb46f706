#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NValueButton.h"
#include "gui/widgets/NWindowMenu.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

/// Thirty steps: runs of one first word in varying case, digit-led steps, a single step between runs,
/// and two digit-led steps at the end.
constexpr const char* kWaves[] = {
    "Sine 1",      "Sine 2",     "Sine 3",      "Sine 4",     "Sine 5",     "Sine 6", // 0-5
    "saw a",       "SAW b",      "Saw c",       "saw d",      "Saw e",                // 6-10
    "1 low",       "2 mid",      "3 high",      "Pulse",                              // 11-14
    "Noise white", "noise pink", "Noise brown", "NOISE blue", "Noise grey",           // 15-19
    "Tri 1",       "Tri 2",      "Tri 3",       "Tri 4",      "Tri 5",      "Tri 6",  // 20-25
    "Tri 7",       "Tri 8",      "7 seven",     "8 eight",                            // 26-29
};
constexpr int kWaveCount = static_cast<int>(std::size(kWaves));

/// Twenty steps whose runs are at most four long: not enough for the grid.
constexpr const char* kShortRuns[] = {
    "Sine 1", "Sine 2", "Sine 3", "Sine 4", "Saw 1", "Saw 2", "Saw 3", "Saw 4", "Tri 1", "Tri 2",
    "Tri 3",  "Tri 4",  "Sq 1",   "Sq 2",   "Sq 3",  "Sq 4",  "Pls 1", "Pls 2", "Pls 3", "Pls 4",
};

using NTextList = NValueList<const char*>;

class ValueMenuTest : public NGuiFixture {
protected:
    ValueMenuTest() : window_(MakeColumn({300, 200})) {}

    template <class C> C& AddControl(NValue& value, const char* id = "wave") {
        return Add<C>(window_, id, &value);
    }
    void ShowActive() {
        Show(window_);
        window_.ActivateWindow();
        Pump();
    }
    /// The grid window of `control` while it runs; null when none is open.
    NWindowMenu* FindGrid(const NControl& control) const {
        const NList<NControl*> windows = Manager().GetTopLevelControls();
        for (int32_t i = 0; i < windows.GetCount(); ++i)
            if (windows[i]->GetID() == control.GetID() + "Menu")
                return dynamic_cast<NWindowMenu*>(windows[i]);
        return nullptr;
    }
    /// The step indexes of the grid's buttons, column by column from the left (buttons of one column share
    /// their left edge), each column from the top.
    static std::vector<std::vector<int>> ColumnsOf(NWindowMenu& grid) {
        std::map<int32_t, std::vector<std::pair<int32_t, int>>> byX;
        for (NControl* child : grid.GetChildren()) {
            NControl& button = *child;
            byX[button.GetX()].push_back({button.GetY(), static_cast<int>(button.GetID().ToInteger())});
        }
        std::vector<std::vector<int>> columns;
        for (auto& [x, buttons] : byX) {
            std::sort(buttons.begin(), buttons.end());
            columns.emplace_back();
            for (const auto& [y, step] : buttons)
                columns.back().push_back(step);
        }
        return columns;
    }
    NMenu* MenuOf(const NControlValue& control) const { return dynamic_cast<NMenu*>(control.GetStepMenu()); }
    void Key(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Pump();
    }
    /// Closes the open menu with Escape; clicks right after a window was hidden are dropped, so the clock
    /// moves past that.
    void Escape() {
        Key(kKeyEscape);
        Desktop().AdvanceClock(200);
    }

    NWindow& window_;
};

std::vector<int> Steps(int first, int last) {
    std::vector<int> steps;
    for (int i = first; i <= last; ++i)
        steps.push_back(i);
    return steps;
}

TEST_F(ValueMenuTest, LongGroupedValueShowsOneColumnPerRunOfFirstWords) {
    NTextList value(NValueRef<int>(), kWaves, kWaveCount);
    auto& switcher = AddControl<NSwitcher>(value);
    ShowActive();
    std::vector<std::vector<int>> columns;
    bool insideWorkArea = false;
    Desktop().Post([&] {
        NWindowMenu* grid = FindGrid(switcher);
        ASSERT_NE(grid, nullptr);
        columns = ColumnsOf(*grid);
        const NRect area = Desktop().GetWorkArea(nullptr);
        const NRect shown = Desktop().GetWindowRect(*grid);
        insideWorkArea = shown.left >= area.left && shown.top >= area.top && shown.right <= area.right &&
                         shown.bottom <= area.bottom;
        grid->CloseWindow(kModalCancelled);
    });
    switcher.OpenValueMenu();
    // Keys compare without regard to case; a digit-led step followed by another starts a column; the
    // single step joins the column before it; the last step begins no run and stays with its neighbour.
    const std::vector<std::vector<int>> expected = {Steps(0, 5),   Steps(6, 10),  {11},    {12, 13, 14},
                                                    Steps(15, 19), Steps(20, 27), {28, 29}};
    EXPECT_EQ(columns, expected);
    EXPECT_TRUE(insideWorkArea);
    EXPECT_EQ(FindGrid(switcher), nullptr) << "the grid lives only while it runs";
    EXPECT_EQ(switcher.GetStepMenu(), nullptr) << "the grid is not kept";
}

TEST_F(ValueMenuTest, GridWindowHoldsEveryButtonAtItsNaturalHeight) {
    NTextList value(NValueRef<int>(), kWaves, kWaveCount);
    auto& switcher = AddControl<NSwitcher>(value);
    ShowActive();
    Desktop().Post([&] {
        NWindowMenu* grid = FindGrid(switcher);
        ASSERT_NE(grid, nullptr);
        const NList<NControl*>& buttons = grid->GetChildren();
        ASSERT_FALSE(buttons.IsEmpty());
        const int32_t rowHeight = buttons[0]->GetHeight();
        int32_t right = 0;
        int32_t bottom = 0;
        for (const NControl* button : buttons) {
            SCOPED_TRACE(button->GetID().ToInteger());
            right = std::max(right, button->GetX() + button->GetWidth() - 1);
            bottom = std::max(bottom, button->GetY() + button->GetHeight() - 1);
            // Columns of one step and of eight alike: no column stretches its buttons.
            EXPECT_EQ(button->GetHeight(), rowHeight);
            EXPECT_GE(button->GetWidth(), button->GetMinimalSize().width);
            EXPECT_GE(button->GetHeight(), button->GetMinimalSize().height);
        }
        // The frame lies outside the buttons, on the right and below too.
        const NSize minimal = grid->GetMinimalSize();
        EXPECT_GT(minimal.width, right + 1);
        EXPECT_GT(minimal.height, bottom + 1);
        EXPECT_GE(grid->GetWidth(), minimal.width);
        EXPECT_GE(grid->GetHeight(), minimal.height);
        grid->CloseWindow(kModalCancelled);
    });
    switcher.OpenValueMenu();
}

TEST_F(ValueMenuTest, GridButtonSetsItsStepAndPostsWhileOtherClosesChangeNothing) {
    NTextList value(NValueRef<int>(), kWaves, kWaveCount);
    auto& switcher = AddControl<NSwitcher>(value);
    ShowActive();
    NPostCounter changes(switcher);
    struct Case {
        const char* how;
        int step;
        int posts;
    };
    for (const Case c : {Case{"button 17", 17, 1}, Case{"button 17 again", 17, 0}, Case{"escape", 17, 0},
                         Case{"focus elsewhere", 17, 0}, Case{"button 0", 0, 1}}) {
        SCOPED_TRACE(c.how);
        Desktop().Post([&] {
            NWindowMenu* grid = FindGrid(switcher);
            ASSERT_NE(grid, nullptr);
            const std::string how = c.how;
            if (how == "escape")
                Key(kKeyEscape);
            else if (how == "focus elsewhere")
                Desktop().ActivateOtherApplication();
            else
                ClickAt(*grid->GetChildren()[c.step], 3, 3);
        });
        switcher.OpenValueMenu();
        Pump();
        EXPECT_EQ(value.GetDiscreteIndex(), c.step);
        EXPECT_EQ(changes.Delivered(), c.posts);
        EXPECT_EQ(FindGrid(switcher), nullptr);
        window_.ActivateWindow();
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
    }
}

TEST_F(ValueMenuTest, ControlDeletedWhileItsGridRunsEndsTheGridWithoutTouchingIt) {
    NTextList value(NValueRef<int>(), kWaves, kWaveCount);
    auto& switcher = AddControl<NSwitcher>(value);
    ShowActive();
    Desktop().Post([&] {
        NWindowMenu* grid = FindGrid(switcher);
        ASSERT_NE(grid, nullptr);
        NControl& step = *grid->GetChildren()[3];
        // The host closes the editor; then the user clicks a step of the grid still open.
        DeleteWindow(window_);
        ClickAt(step, 3, 3);
    });
    switcher.OpenValueMenu();
    Pump();
    EXPECT_EQ(value.GetDiscreteIndex(), 0);
}

TEST_F(ValueMenuTest, ShortOrUngroupedValuesGetAnOrdinaryMenuStartingAtTheValue) {
    NTextList shortRuns(NValueRef<int>(), kShortRuns, static_cast<int>(std::size(kShortRuns)));
    NTextList fewWaves(NValueRef<int>(), kWaves, 19);
    NValueNumber<int> number(NValueRef<int>(), 0, 9);
    struct Case {
        const char* name;
        NValue* value;
        int count;
    };
    for (const Case c : {Case{"runs of four", &shortRuns, 20}, Case{"nineteen steps", &fewWaves, 19},
                         Case{"numbers", &number, 10}}) {
        SCOPED_TRACE(c.name);
        c.value->SetStep(3);
        auto& switcher = AddControl<NSwitcher>(*c.value, c.name);
        ShowActive();
        switcher.OpenValueMenu();
        Pump();
        EXPECT_EQ(FindGrid(switcher), nullptr);
        NMenu* menu = MenuOf(switcher);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(Desktop().IsWindowVisible(*menu));
        ASSERT_EQ(menu->GetItemCount(), c.count);
        EXPECT_EQ(menu->GetItemText(c.count - 1), c.value->GetStepText(c.count - 1));
        EXPECT_EQ(menu->GetCurrentIndex(), 3);
        Key(kKeyEscape);
        EXPECT_FALSE(Desktop().IsWindowVisible(*menu));
    }
}

TEST_F(ValueMenuTest, OrdinaryMenuChoiceSetsTheStepAndPostsOnceWhileCancelChangesNothing) {
    NValueNumber<int> value(NValueRef<int>(), 0, 9);
    value.Set(4);
    auto& switcher = AddControl<NSwitcher>(value);
    ShowActive();
    NPostCounter changes(switcher);

    switcher.OpenValueMenu();
    Pump();
    Key(kKeyDown);
    Key(kKeyDown);
    Escape();
    EXPECT_EQ(value.Get(), 4);
    EXPECT_EQ(changes.Delivered(), 0);

    switcher.OpenValueMenu();
    Pump();
    NMenu& menu = *MenuOf(switcher);
    const NRect seventh = menu.GetItemRectangle(7);
    ClickAt(menu, seventh.left + 3, seventh.top + 2);
    Pump();
    EXPECT_EQ(value.Get(), 7);
    EXPECT_EQ(switcher.GetContent()->GetText(), "7");
    EXPECT_EQ(changes.Delivered(), 1);
    EXPECT_FALSE(Desktop().IsWindowVisible(menu));
}

TEST_F(ValueMenuTest, ReopeningReplacesTheMenuAndTheControlDeletesItsLast) {
    NValueNumber<int> value(NValueRef<int>(), 0, 4);
    auto& button = AddControl<NValueButton>(value);
    ShowActive();
    ClickAt(button, 5, 5);
    Pump();
    ASSERT_NE(MenuOf(button), nullptr);
    const NControlWatch first = MenuOf(button)->Watch();
    Escape();
    ClickAt(button, 5, 5);
    Pump();
    EXPECT_FALSE(first.IsAlive());
    ASSERT_NE(MenuOf(button), nullptr);
    const NControlWatch second = MenuOf(button)->Watch();
    EXPECT_TRUE(Desktop().IsWindowVisible(*second.Get()));

    // Opening again while the menu is still open replaces it at once; the closing of the old one is no
    // choice.
    NPostCounter changes(button);
    button.OpenValueMenu();
    Pump();
    EXPECT_FALSE(second.IsAlive());
    NMenu* third = MenuOf(button);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*third));
    EXPECT_EQ(changes.Delivered(), 0);
    EXPECT_EQ(value.Get(), 0);

    // Deleting the control while its menu is open takes the menu with it.
    const NControlWatch last = third->Watch();
    DeleteWindow(window_);
    EXPECT_FALSE(last.IsAlive());
}

} // namespace
