/*
 * Checks a selector, a row of equal items that picks a step of a value, by driving it with
 * simulated clicks and keys and reading back its state, the value, the posted notices and the
 * painted pixels. The fixture tests call Build first, since it sets the window and selector that
 * the other helpers use; input then goes through the test desktop and takes effect once Pump has
 * run. The plain tests make a selector without a window, where its state alone matters. Values are
 * handed over owned or lent as plain pointers, and the tests cover both.
 */
#include "TabsTestSupport.h"

#include "gui/widgets/NSelector.h"
#include "support/NGuiFixture.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr const char* kBands[] = {"Low", "Mid", "High", "Air"};

// The count 4 passed on is the length of kBands, so valid indices run from 0 to 3.
std::unique_ptr<NValueList<const char*>> MakeBands(int index = 0) {
    auto value = std::make_unique<NValueList<const char*>>(NValueRef<int>(), kBands, 4);
    value->Set(index);
    return value;
}

// Wraps the list as an owning pointer to the base type; passed to a selector this way, it is the
// selector's to delete, while a plain pointer is only lent.
NOwnedPointer<NValue> Owned(std::unique_ptr<NValueList<const char*>> value) {
    return NOwnedPointer<NValue>(std::unique_ptr<NValue>(std::move(value)));
}

NSystemEvent KeyDown(uint32_t key) {
    NSystemEvent event;
    event.type = NSystemEventType::KeyDown;
    event.key = key;
    return event;
}

/// A shown, active window holding one selector at (10, 10) of 80 x 20 pixels.
class SelectorTest : public NGuiFixture {
protected:
    template <class V> NSelector& Build(V&& value) {
        NWindow& window = MakeWindow({120, 60});
        window_ = &window;
        selector_ = &window.AddChild<NSelector>("selector", std::forward<V>(value));
        selector_->StorePosition(10, 10);
        selector_->StoreSize(80, 20);
        Show(window);
        window.ActivateWindow();
        Pump();
        return *selector_;
    }
    // The corners are inclusive. Four items share 80 pixels, so item 2 spans 40 to 59 and its
    // centre is (40 + 59) / 2 = 49.
    NPoint CentreOf(int32_t index) const {
        const NRect item = selector_->GetItemRect(index);
        return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    void ClickItem(int32_t index) {
        const NPoint centre = CentreOf(index);
        ClickAt(*selector_, centre.x, centre.y);
        Pump();
    }
    /// The focus, which shades the selector, on another control of the window; that control.
    NControl& FocusElsewhere() {
        NControl& other = window_->AddChild<NControl>("other");
        other.StoreSize(5, 5);
        other.SetFocus();
        Pump();
        return other;
    }
    NColor PixelOf(int32_t x, int32_t y) const {
        return PixelAt(*window_, selector_->GetWindowX() + x, selector_->GetWindowY() + y);
    }

    NWindow* window_ = nullptr;
    NSelector* selector_ = nullptr;
};

} // namespace

// The expected widths follow from boundaries at i * width / items, rounded down: 10 pixels for 3
// items give 0, 3, 6 and 10, thus 3, 3, 4, and 2 pixels for 3 items give a first item of no width.
TEST(Selector, ItemsShareTheAreaInEqualPartsTheLaterOnesTakingTheRest) {
    const struct {
        int32_t width;
        int32_t items;
        std::vector<int32_t> widths;
    } cases[] = {
        {10, 3, {3, 3, 4}}, {7, 7, {1, 1, 1, 1, 1, 1, 1}}, {5, 2, {2, 3}}, {2, 3, {0, 1, 1}}, {9, 1, {9}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        NSelector selector(nullptr, "selector");
        for (int32_t i = 0; i < each.items; ++i)
            selector.AddItem(NMakeTextContent("x"));
        selector.StoreSize(each.width, 6);
        // No window places this selector, so the test has to tell it about the stored size before
        // asking for rectangles.
        selector.OnPlacementChanged();
        int32_t left = 0;
        for (int32_t i = 0; i < each.items; ++i) {
            const NRect item = selector.GetItemRect(i);
            EXPECT_EQ(item.left, left);
            EXPECT_EQ(item.right - item.left + 1, each.widths[static_cast<size_t>(i)]);
            EXPECT_EQ(item.top, 0);
            EXPECT_EQ(item.bottom, 5);
            // Carries the next expected left edge, so a gap or an overlap fails. An item of no
            // width has its right edge one before its left, and the expected edge stays where it
            // is.
            left = item.right + 1;
        }
        EXPECT_EQ(left, each.width);
        // Indices outside the items yield the empty rectangle and are not limited to the nearest
        // item.
        EXPECT_EQ(selector.GetItemRect(-1), kEmptyRect);
        EXPECT_EQ(selector.GetItemRect(each.items), kEmptyRect);
        EXPECT_EQ(selector.GetItemAt(each.width - 1, 0), each.items - 1);
        EXPECT_EQ(selector.GetItemAt(each.width, 0), -1);
    }
}

TEST_F(SelectorTest, PickingAnItemSetsTheValueStepAndPostsOnce) {
    auto bands = MakeBands(1);
    // Taken before the pointer moves away; it is good as long as the selector owns the list, which
    // ends at SetValue below.
    NValueList<const char*>& value = *bands;
    NSelector& selector = Build(Owned(std::move(bands)));
    NPostCounter changes(selector);
    ASSERT_EQ(selector.GetItemCount(), 4);
    EXPECT_EQ(selector.GetSelected(), 1);

    ClickItem(2);
    EXPECT_EQ(value.Get(), 2);
    EXPECT_EQ(changes.Delivered(), 1);
    ClickItem(2);
    // Delivered counts from its previous call on: the 1 above was read already, and picking the
    // selected item adds nothing.
    EXPECT_EQ(changes.Delivered(), 0);

    // Keys stop at the ends and stay handled there.
    selector.SetFocus();
    Desktop().KeyDown(kKeyRight);
    Pump();
    EXPECT_EQ(value.Get(), 3);
    EXPECT_EQ(changes.Delivered(), 1);
    // Right on the last item changes nothing but still returns true, as for a key that was used.
    EXPECT_TRUE(selector.ProcessKeyboardEvent(KeyDown(kKeyRight)));
    EXPECT_EQ(value.Get(), 3);
    EXPECT_TRUE(selector.HasFocus());
    EXPECT_EQ(changes.Delivered(), 0);
    EXPECT_EQ(changes.FromOthers(), 0);

    // The value changed elsewhere is read back without a notice.
    value.Set(0);
    selector.Actualise();
    EXPECT_EQ(selector.GetSelected(), 0);
    EXPECT_EQ(changes.Delivered(), 0);

    // A new value brings its own items; the owned one goes (the sanitizer sees a leak otherwise).
    NValueList<const char*> two(NValueRef<int>(), kBands, 2);
    selector.SetValue(&two);
    EXPECT_EQ(selector.GetItemCount(), 2);
}

TEST_F(SelectorTest, SelectorWithoutValueShowsOnlyWhatCodeAdds) {
    NSelector& selector = Build(nullptr);
    NPostCounter changes(selector);
    int32_t width = 9;
    int32_t height = 9;
    selector.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 2);
    ClickAt(selector, 40, 10);
    selector.SetFocus();
    Desktop().KeyDown(kKeyRight);
    Desktop().KeyDown(kKeyLeft);
    Pump();
    EXPECT_EQ(selector.GetSelected(), 0);
    EXPECT_EQ(changes.Delivered(), 0);

    selector.AddItem(NMakeTextContent("AB"));
    selector.AddItem(NMakeTextContent("ABCD"));
    selector.GetMinimalContentSize(width, height);
    const int32_t border = NTestStyle::StdMetric(NStdMetric::XBorderInContent);
    // Items are equally wide, so the longer text, 4 characters, sets the width of both.
    EXPECT_EQ(width, 2 * (4 * NTestStyle::kCharWidth + 2 * border + 2));
    EXPECT_EQ(height, NTestStyle::kLineHeight + 2 * border + 2);
    ClickItem(1);
    EXPECT_EQ(selector.GetSelected(), 1);
    EXPECT_EQ(changes.Delivered(), 1);
}

// The bound variable and the value change together: 7 is limited to the last item, 3, and written
// back to both, and -5 becomes 0 in both.
TEST_F(SelectorTest, BoundSelectionIsLimitedAndSetsTheValue) {
    auto bands = MakeBands(0);
    NSelector& selector = Build(bands.get());
    int outside = 7;
    selector.SetSelected(NValueOrReference<int32_t>::Bind(outside));
    EXPECT_EQ(outside, 3);
    EXPECT_EQ(bands->Get(), 3);
    selector.SetSelected(-5);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(bands->Get(), 0);
    selector.SetSelected(NValueOrReference<int32_t>::Own());
    // After the return to the own index, 2 reaches the value but no longer the variable.
    selector.SetSelected(2);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(bands->Get(), 2);
}

// A missing, empty or non-numeric text leaves the selection alone, which shows as the 1 set before
// each load. Numbers are limited to 0 to 3, even one with too many digits for an integer type.
TEST_F(SelectorTest, SavedSelectionLoadsInRangeAndPostsNothing) {
    const struct {
        const char* saved;
        int32_t selected;
    } cases[] = {
        {nullptr, 1}, {"", 1}, {"x", 1}, {"2", 2}, {"-1", 0}, {"9", 3}, {"123456789012345678901234", 3},
    };
    auto bands = MakeBands(1);
    NSelector& selector = Build(bands.get());
    NPostCounter changes(selector);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.saved != nullptr ? each.saved : "(missing)");
        selector.SetSelected(1);
        selector.LoadState(StateWithSelected(each.saved));
        EXPECT_EQ(selector.GetSelected(), each.selected);
        EXPECT_EQ(bands->Get(), each.selected);
    }
    EXPECT_EQ(changes.Delivered(), 0);
    NXMLItem saved("state");
    EXPECT_TRUE(selector.SaveState(saved));
    EXPECT_EQ(Utf8(saved.GetAttributeOr("selected", "")), "3");
}

TEST_F(SelectorTest, BothLooksShadeTheSelectedItemAndOnlyTheFlatOneTheHoveredItem) {
    auto bands = MakeBands(0);
    NSelector& selector = Build(bands.get());
    // The focus would tint the areas compared here, so it must be elsewhere first.
    NControl& other = FocusElsewhere();
    // The top row of an item: the content's border keeps the text away from it.
    const auto shadeOf = [&](int32_t index, int32_t row = 0) {
        const NRect item = selector.GetItemRect(index);
        return PixelOf(item.left + 1, item.top + row);
    };
    // Item 2 is neither selected nor hovered yet, so its colour serves as the unshaded reference
    // for the whole test.
    const NColor background = shadeOf(2);
    const NColor selected = shadeOf(0);
    EXPECT_NE(selected, background);

    const NPoint hover = CentreOf(2);
    MoveTo(selector, hover.x, hover.y);
    Pump();
    EXPECT_EQ(selector.GetHoverIndex(), 2);
    const NColor hovered = shadeOf(2);
    EXPECT_NE(hovered, background);
    EXPECT_NE(hovered, selected);
    NCursor* cursor = nullptr;
    EXPECT_EQ(selector.GetCursorAt(hover.x, hover.y, cursor), NStdCursor::Link);

    // Moving out of the selector removes the hover shade.
    MoveTo(selector, 100, 30);
    Pump();
    EXPECT_EQ(selector.GetHoverIndex(), -1);
    EXPECT_EQ(shadeOf(2), background);

    // The focus shades the whole area faintly.
    selector.SetFocus();
    Pump();
    EXPECT_NE(shadeOf(2), background);
    other.SetFocus();
    Pump();
    EXPECT_EQ(shadeOf(2), background);

    // The gradient: the shape colour at the edges, a different middle, and no hover shade.
    selector.SetFillLook(NSelector::FillLook::MirroredGradient);
    MoveTo(selector, hover.x, hover.y);
    Pump();
    const NRect item = selector.GetItemRect(0);
    const int shape = NTestStyle::StdColor(NStdColor::Shape).red;
    EXPECT_NEAR(shadeOf(0).red, shape, 1);
    // The brightest channel of a dark shape lightens by 40 towards the middle.
    EXPECT_NEAR(shadeOf(0, (item.bottom - item.top) / 2).red, shape + 40, 8);
    EXPECT_EQ(shadeOf(2), background);
    EXPECT_FALSE(selector.GetState().colorInversion);
}

TEST_F(SelectorTest, TheSelectedItemShowsTheAccentAndAFramedSelectorSeparatesTheOthers) {
    auto bands = MakeBands(0);
    NSelector& selector = Build(bands.get());
    FocusElsewhere();
    const NColor accent = NTestStyle::StdColor(NStdColor::Highlight);
    const NRect first = selector.GetItemRect(0);
    const NColor edge = PixelOf(first.left, (first.top + first.bottom) / 2);
    EXPECT_NEAR(edge.red, accent.red, 2);
    EXPECT_NEAR(edge.blue, accent.blue, 2);

    // Between the unselected items 1 and 2, at half height: a separator only in a field of its own.
    const NRect third = selector.GetItemRect(2);
    const int32_t middle = (third.top + third.bottom) / 2;
    // The item's left column is where a separator would be; the column beside it shows the plain
    // fill, so equal colours mean no line.
    EXPECT_EQ(PixelOf(third.left, middle), PixelOf(third.left + 1, middle));
    selector.SetControlType(NControlType::Switcher);
    Pump();
    const NRect framed = selector.GetItemRect(2);
    const int32_t framedMiddle = (framed.top + framed.bottom) / 2;
    EXPECT_NE(PixelOf(framed.left, framedMiddle), PixelOf(framed.left + 1, framedMiddle));
    // None next to the selected item, whose frame stands for it.
    const NRect second = selector.GetItemRect(1);
    EXPECT_EQ(PixelOf(second.left, framedMiddle), PixelOf(second.left + 1, framedMiddle));
}

TEST(Selector, TheHeldValueGivenAgainStaysAndRebuildsTheItems) {
    // Owned, then given again borrowed: still alive and still deleted once (the sanitizer sees either fault).
    NSelector owning(nullptr, "owning", Owned(MakeBands(2)));
    // The argument points to the list the selector itself owns. Deleting the old value before
    // looking at the new one would leave a dangling pointer.
    owning.SetValue(owning.GetValue());
    ASSERT_NE(owning.GetValue(), nullptr);
    EXPECT_EQ(owning.GetValue()->GetDiscreteIndex(), 2);
    EXPECT_EQ(owning.GetItemCount(), 4);
    EXPECT_EQ(owning.GetSelected(), 2);

    // Borrowed, then handed over: the selector owns it from then on.
    auto bands = MakeBands(1);
    NSelector borrowing(nullptr, "borrowing", bands.get());
    NValue* raw = bands.get();
    borrowing.SetValue(Owned(std::move(bands)));
    EXPECT_EQ(borrowing.GetValue(), raw);
    EXPECT_EQ(borrowing.GetItemCount(), 4);
    EXPECT_EQ(borrowing.GetSelected(), 1);
}

// The range has 1000001 steps, too many for items, so they stop at kMaxItems and the value 999
// shows as the last one. Reading it must not write that limited index back, or 999 would be lost.
TEST(Selector, WideIntegerRangeMakesBoundedItemsAndActualiseOnlyReadsTheValue) {
    NValueNumber<int> wide(NValueRef<int>(), 0, 1000000);
    wide.Set(999);
    NSelector selector(nullptr, "selector", &wide);
    EXPECT_EQ(selector.GetItemCount(), NSelector::kMaxItems);
    EXPECT_EQ(selector.GetSelected(), NSelector::kMaxItems - 1);
    selector.Actualise();
    EXPECT_EQ(wide.Get(), 999);

    // Picking an item still sets the value's step.
    selector.SetSelected(3);
    EXPECT_EQ(wide.Get(), 3);
}
