#include "ScrollTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NScrollBar.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Direction = NScrollBar::Direction;

constexpr int32_t kArrow = NTestStyle::kScrollBarArrowSize;

NScrollBar MakeBar(Direction direction = Direction::Vertical) {
    return NScrollBar(nullptr, "bar", direction, 0, 99, 0, 10, 16);
}

// ---- Range, page and position, without a window.

struct RangeCase {
    int32_t minimum, maximum, position, page;
    int32_t expectedPosition, expectedPage;
    bool enabled;
};

TEST(ScrollBarRange, PageAndPositionStayInsideTheRangeWithoutOverflow) {
    const RangeCase cases[] = {
        {0, 99, 95, 10, 90, 10, true},
        {0, 9, 0, 10, 0, 10, false},
        {0, 9, 0, 20, 0, 10, false},
        {0, 99, -5, 10, 0, 10, true},
        // An empty range: no page, the position at the minimum.
        {10, 0, 5, 3, 10, 0, false},
        {0, 99, 50, -7, 50, 0, true},
        // At the ends of 32 bits the count and the last page's start need 33.
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 1, INT32_MAX, true},
        {0, INT32_MAX, INT32_MAX, INT32_MAX, 1, INT32_MAX, true},
        {INT32_MIN, INT32_MAX, -5, 0, -5, 0, true},
        {INT32_MAX, INT32_MAX, 0, INT32_MAX, INT32_MAX, 1, false},
    };
    for (const RangeCase& c : cases) {
        NScrollBar bar = MakeBar();
        bar.SetRange(c.minimum, c.maximum, c.position, c.page, false);
        SCOPED_TRACE(testing::Message()
                     << c.minimum << " .. " << c.maximum << " at " << c.position << " page " << c.page);
        EXPECT_EQ(bar.GetPosition(), c.expectedPosition);
        EXPECT_EQ(bar.GetPageSize(), c.expectedPage);
        EXPECT_EQ(bar.GetState().enabled, c.enabled);
    }
}

TEST(ScrollBarRange, MovesPostOnlyWhenAskedAndOnlyRealChanges) {
    NScrollBar bar = MakeBar();
    NPostCounter changes(bar);
    bar.SetPosition(-5, true);
    EXPECT_EQ(changes.Delivered(), 0) << "already at the minimum";
    bar.ScrollToMaximum(true);
    EXPECT_EQ(bar.GetPosition(), 90);
    bar.ScrollToMaximum(true);
    EXPECT_EQ(changes.Delivered(), 1);
    bar.PageUp(false);
    bar.LineUp(false);
    EXPECT_EQ(bar.GetPosition(), 64);
    bar.ScrollToMinimum(false);
    EXPECT_EQ(changes.Delivered(), 0);
    bar.SetPosition(int64_t{INT32_MAX} + 10, false);
    EXPECT_EQ(bar.GetPosition(), 90);

    bar.Reset(true);
    EXPECT_EQ(bar.GetMinimum(), 0);
    EXPECT_EQ(bar.GetMaximum(), 100);
    EXPECT_EQ(bar.GetPageSize(), 100);
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_FALSE(bar.GetState().enabled);
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST(ScrollBarRange, WheelAndKeysStepInBothOrientations) {
    struct InputCase {
        NSystemEventType type;
        uint32_t key;
        int32_t wheel;
        int32_t horizontalMove;
        int32_t verticalMove;
    };
    const InputCase cases[] = {
        // A part notch moves a whole increase, one and a half notches one and a half.
        {NSystemEventType::MouseWheel, 0, 60, 16, -16},      {NSystemEventType::MouseWheel, 0, 180, 24, -24},
        {NSystemEventType::MouseWheel, 0, -120, -16, 16},    {NSystemEventType::KeyDown, kKeyLeft, 0, 16, 16},
        {NSystemEventType::KeyDown, kKeyDown, 0, 16, 16},    {NSystemEventType::KeyDown, kKeyUp, 0, -16, -16},
        {NSystemEventType::KeyDown, kKeyRight, 0, -16, -16}, {NSystemEventType::KeyDown, 33, 0, -10, -10},
        {NSystemEventType::KeyDown, 34, 0, 10, 10},          {NSystemEventType::KeyDown, 35, 0, 40, 40},
        {NSystemEventType::KeyDown, 36, 0, -50, -50},
    };
    for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
        for (const InputCase& c : cases) {
            NScrollBar bar = MakeBar(direction);
            bar.SetPosition(50, false);
            NPostCounter changes(bar);
            NSystemEvent event;
            event.type = c.type;
            event.key = c.key;
            event.wheelDelta = c.wheel;
            EXPECT_TRUE(bar.ProcessKeyboardEvent(event));
            const int32_t move = direction == Direction::Horizontal ? c.horizontalMove : c.verticalMove;
            SCOPED_TRACE(testing::Message() << "key " << c.key << " wheel " << c.wheel);
            EXPECT_EQ(bar.GetPosition(), 50 + move);
            EXPECT_EQ(changes.Delivered(), 1);

            event.type = NSystemEventType::KeyUp;
            if (c.key != 0) {
                EXPECT_TRUE(bar.ProcessKeyboardEvent(event)) << "the release is taken without action";
            }
            EXPECT_EQ(bar.GetPosition(), 50 + move);
        }
    }
}

struct ThumbCase {
    int32_t minimum, maximum, position, page;
    int32_t length;
    int32_t start, end;
};

TEST(ScrollBarRange, ThumbCoversThePageShareOfTheTrackAndKeepsItsMinimalLength) {
    // A horizontal bar of the given length; arrow zones of 8, a least thumb of 8.
    const ThumbCase cases[] = {
        {0, 99, 45, 10, 116, 53, 63},
        {100, 199, 145, 10, 116, 53, 63},
        // Page 1 of 1000 on a track of 100: widened about its middle, inside the track at both ends.
        {0, 999, 0, 1, 116, 8, 15},
        {0, 999, 500, 1, 116, 55, 62},
        {0, 999, 999, 1, 116, 101, 108},
        // An empty range shows a thumb over the whole track.
        {5, 0, 0, 0, 116, 8, 108},
        // A bar shorter than its arrow zones: the thumb sits where the track would start.
        {0, 99, 50, 10, 12, 8, 8},
    };
    for (const ThumbCase& c : cases) {
        NScrollBar bar = MakeBar(Direction::Horizontal);
        bar.StoreSize(c.length, 20);
        bar.SetRange(c.minimum, c.maximum, c.position, c.page, false);
        bar.ComputeThumb(kArrow, 8);
        SCOPED_TRACE(testing::Message() << "position " << c.position << " page " << c.page);
        EXPECT_EQ(bar.GetThumbStart(), c.start);
        EXPECT_EQ(bar.GetThumbEnd(), c.end);
    }
}

TEST(ScrollBarRange, StateKeepsTheRangeAndBadValuesLeaveItConsistent) {
    NScrollBar saved = MakeBar();
    saved.SetRange(-20, 300, 120, 40, false);
    NXMLItem item("bar");
    EXPECT_TRUE(saved.SaveState(item));
    NScrollBar loaded = MakeBar();
    NPostCounter changes(loaded);
    loaded.LoadState(item);
    EXPECT_EQ(loaded.GetMinimum(), -20);
    EXPECT_EQ(loaded.GetMaximum(), 300);
    EXPECT_EQ(loaded.GetPosition(), 120);
    EXPECT_EQ(loaded.GetPageSize(), 40);
    EXPECT_EQ(changes.Delivered(), 0) << "loading posts nothing";

    struct BadCase {
        const char* minimum;
        const char* maximum;
        const char* position;
        const char* page;
    };
    const BadCase cases[] = {
        {"99999999999999", "-99999999999999", "5", "10"},
        {"-99999999999999", "99999999999999", "99999999999999", "99999999999999"},
        {"abc", "", "-", "1e9"},
        {"10", "20", "nan", "-30"},
    };
    for (const BadCase& c : cases) {
        NXMLItem bad("bar");
        bad.SetAttribute("mmin", c.minimum);
        bad.SetAttribute("mmax", c.maximum);
        bad.SetAttribute("pos", c.position);
        bad.SetAttribute("pagesize", c.page);
        NScrollBar bar = MakeBar();
        bar.LoadState(bad);
        SCOPED_TRACE(c.minimum);
        const int64_t count = int64_t{bar.GetMaximum()} - bar.GetMinimum() + 1;
        EXPECT_GE(bar.GetPageSize(), 0);
        EXPECT_LE(bar.GetPageSize(), std::max<int64_t>(count, 0));
        EXPECT_GE(bar.GetPosition(), bar.GetMinimum());
        if (count > 0) {
            EXPECT_LE(int64_t{bar.GetPosition()} + bar.GetPageSize() - 1, bar.GetMaximum());
        }
    }
    // Numbers past 64 bits are held at the end they lie beyond, not wrapped around into another value.
    struct HugeCase {
        const char* name;
        const char* text;
        int32_t maximum, position;
    };
    const HugeCase huge[] = {
        {"pos", "36893488147419103232", 99, 90},
        {"mmax", "18446744073709551615", INT32_MAX, 0},
        {"pos", "-18446744073709551617", 99, 0},
        {"pos", "000000000000000000000042", 99, 42},
    };
    for (const HugeCase& c : huge) {
        NXMLItem state("bar");
        state.SetAttribute(c.name, c.text);
        NScrollBar bar = MakeBar();
        bar.LoadState(state);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bar.GetMaximum(), c.maximum);
        EXPECT_EQ(bar.GetPosition(), c.position);
    }
    // A missing attribute keeps the current value.
    NScrollBar kept = MakeBar();
    NXMLItem partial("bar");
    partial.SetAttribute("pos", "30");
    kept.LoadState(partial);
    EXPECT_EQ(kept.GetMaximum(), 99);
    EXPECT_EQ(kept.GetPosition(), 30);
}

// ---- The mouse through the test style, in a window.

class ScrollBarInput : public NGuiFixture {
protected:
    /// A horizontal bar of 116 pixels (a track of 100 between the arrow zones) over 0 .. 99, page 10,
    /// increase 3, at 10, 10 in a window without caption.
    ScrollBarInput() : window(MakeWindow({200, 100}, {100, 100})) {
        window.SetCaptionType(NCaptionType::None);
        bar.StorePosition(10, 10);
        bar.StoreSize(116, 20);
        bar.SetPosition(45, false);
        Show(window);
        Desktop().ActivateWindow(window);
    }

    void Press(int32_t x) {
        MoveTo(bar, x, 10);
        Desktop().PressButton(kModLeftButton);
    }
    /// Where the pointer is.
    void Release() {
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }

    NWindow& window;
    NScrollBar& bar = window.AddChild<NScrollBar>("bar", Direction::Horizontal, 0, 99, 0, 10, 3);
    NPostCounter changes{bar};
};

TEST_F(ScrollBarInput, ArrowsStepAndTheTrackBesideTheThumbPages) {
    EXPECT_EQ(bar.GetThumbStart(), 53) << "painted with the test style's arrow size";
    EXPECT_EQ(bar.GetThumbEnd(), 63);
    // The press and the release in an arrow zone or beside the thumb each step.
    Press(2);
    Release();
    EXPECT_EQ(bar.GetPosition(), 39);
    Press(115);
    Release();
    EXPECT_EQ(bar.GetPosition(), 45);
    Press(20);
    EXPECT_EQ(bar.GetPosition(), 35);
    Release();
    EXPECT_EQ(bar.GetPosition(), 25);
    Press(100);
    Release();
    EXPECT_EQ(bar.GetPosition(), 45);
    EXPECT_EQ(changes.Delivered(), 8);
    EXPECT_FALSE(bar.IsDragging());
}

TEST_F(ScrollBarInput, DraggingTheThumbFollowsThePointerFromTheRangeMinimum) {
    bar.SetRange(1000, 1099, 1045, 10, false);
    Pump();
    const int32_t grip = bar.GetThumbStart() + 4;
    Press(grip);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(Style().GetScrollBarCursor(bar, grip + 30, 5), NStdCursor::Move);
    // 100 units over a track of 100 pixels: one unit a pixel, counted from the minimum.
    MoveTo(bar, grip + 20, 10);
    EXPECT_EQ(bar.GetPosition(), 1065);
    MoveTo(bar, -3, 10);
    EXPECT_EQ(bar.GetPosition(), 1000) << "the pointer is held to the bar";
    Release();
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_EQ(changes.Delivered(), 2);
}

TEST_F(ScrollBarInput, APressFindsTheThumbWhereCodeMovedItBeforeTheRepaint) {
    // The painted thumb is at 53 .. 63; moved to the start by code, it lies at 8 .. 18 before any repaint.
    MoveTo(bar, 12, 10);
    bar.SetPosition(0, false);
    Desktop().PressButton(kModLeftButton);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(bar.GetThumbStart(), 8);
    Release();
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(ScrollBarInput, ALostPressEndsTheDrag) {
    Press(bar.GetThumbStart() + 2);
    ASSERT_TRUE(bar.IsDragging());
    Desktop().ActivateOtherApplication();
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    // The release went to another program; back in the window, the first move without the button ends
    // the drag.
    Desktop().ActivateWindow(window);
    MoveTo(bar, 100, 10);
    Pump();
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_EQ(bar.GetPosition(), 45);

    Press(bar.GetThumbStart() + 2);
    ASSERT_TRUE(bar.IsDragging());
    bar.SetVisible(false);
    Pump();
    EXPECT_FALSE(bar.IsDragging());

    // Disabled in the middle of a drag, the bar still holds the capture but follows the pointer no more.
    bar.SetVisible(true);
    Pump();
    Press(bar.GetThumbStart() + 2);
    ASSERT_TRUE(bar.IsDragging());
    bar.SetEnabled(false);
    MoveTo(bar, bar.GetThumbStart() + 40, 10);
    EXPECT_EQ(bar.GetPosition(), 45);
    EXPECT_FALSE(bar.IsDragging());
    Release();
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(ScrollBarInput, ABarShorterThanItsArrowsNeitherStepsNorDrags) {
    // 16 pixels hold the two arrow zones and no track.
    bar.StoreSize(16, 20);
    window.Repaint();
    Pump();
    const int32_t before = bar.GetPosition();
    NCursor* own = nullptr;
    EXPECT_EQ(bar.GetCursorAt(2, 5, own), NStdCursor::Arrow) << "an arrow zone that does not step";
    Press(bar.GetThumbStart());
    EXPECT_FALSE(bar.IsDragging());
    MoveTo(bar, 12, 10);
    EXPECT_EQ(bar.GetPosition(), before + 10) << "beside the thumb it pages";
    MoveTo(bar, 8, 10);
    Release();
    EXPECT_EQ(bar.GetPosition(), before + 10) << "on the thumb it does nothing";
}

TEST_F(ScrollBarInput, CursorTellsArrowsThumbAndTrackApart) {
    struct CursorCase {
        int32_t x;
        NStdCursor cursor;
    };
    const CursorCase cases[] = {
        {0, NStdCursor::Link},  {7, NStdCursor::Link},   {8, NStdCursor::Arrow},  {53, NStdCursor::Move},
        {63, NStdCursor::Move}, {64, NStdCursor::Arrow}, {109, NStdCursor::Link},
    };
    for (const CursorCase& c : cases) {
        NCursor* own = nullptr;
        EXPECT_EQ(bar.GetCursorAt(c.x, 5, own), c.cursor) << c.x;
    }
}

TEST_F(ScrollBarInput, WheelOverTheBarScrollsIt) {
    MoveTo(bar, 30, 10);
    Desktop().TurnWheel(120);
    Pump();
    EXPECT_EQ(bar.GetPosition(), 48);
    EXPECT_EQ(changes.Delivered(), 1);
}

} // namespace
