/*
 * Drives a tracker over one or two values through the windowless desktop and checks what presses,
 * drags, the wheel, keys, Escape and loaded states leave in those values. A test makes its values,
 * adds a tracker that points to them and calls ShowAll, since the pixel helpers need the tracker's
 * final width. Input then goes in at points of the tracker's own coordinates, and the result is
 * read from the values themselves. With two values the first is the bottom limit and the second
 * the top.
 */
#include "ValueTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NTracker.h"

#include <cmath>

namespace {

class Trackers : public ValueControls {
protected:
    /// The track of a tracker with a value button in the test style, less its borders.
    static int32_t Span(const NControl& tracker) {
        return tracker.GetWidth() - NTestStyle::kTrackerValueButtonWidth - 1 - 2 * NTestStyle::kBorder;
    }
    /// The x of a tracker's own coordinates nearest to `position`.
    static int32_t XFor(const NControl& tracker, double position) {
        // Rounds to a whole pixel, so the value reached is not exactly the position asked for.
        // With a span of 90, position 0.25 gives 22.5, rounded to pixel 23, which ValueAt turns
        // into 25.56. Expected values therefore go through ValueAt(XFor(...)).
        return NTestStyle::kBorder + static_cast<int32_t>(std::lround(position * Span(tracker)));
    }
    /// The value 0 to 100 that x stands for.
    static double ValueAt(const NControl& tracker, int32_t x) {
        return 100.0 * (x - NTestStyle::kBorder) / Span(tracker);
    }
};

TEST_F(Trackers, APressPositionsTheValueAndEscapeRestoresTheOneItFound) {
    auto value = MakeDouble(50.0);
    auto& tracker = Add<NTracker>("tracker", value.get());
    ShowAll();
    PostedCounter posted(tracker);

    // Both points are the same, so the value 0 comes from the press itself and the move adds no
    // change.
    PressAndMove(tracker, {0, 10}, {0, 10}, kModLeftButton);
    EXPECT_EQ(value->Get(), 0.0);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Arrow));
    MoveTo(tracker, XFor(tracker, 0.25), 3);
    EXPECT_NEAR(value->Get(), ValueAt(tracker, XFor(tracker, 0.25)), 1e-9);
    Key(kKeyEscape);
    EXPECT_EQ(value->Get(), 50.0);
    // The button is still down after Escape, but the cancelled gesture must not pick the value up
    // again.
    MoveTo(tracker, XFor(tracker, 0.75), 3);
    Release(kModLeftButton);
    EXPECT_EQ(value->Get(), 50.0);
    // The press to 0, the move to about 25 and the return to 50 make three; the move after Escape
    // adds none.
    EXPECT_EQ(posted.Changes(), 3);
    EXPECT_EQ(posted.began, 1);
    EXPECT_EQ(posted.ended, 1);
}

TEST_F(Trackers, EveryGestureRestoresTheLimitItChanges) {
    struct Case {
        const char* what;
        uint8_t button;
        uint8_t keys;
        NPoint to;
    };
    const Case cases[] = {
        {"left positions the bottom", kModLeftButton, 0, {0, 10}},
        {"alt and left still position the bottom", kModLeftButton, kModAlt, {0, 10}},
        {"right positions the top", kModRightButton, 0, {0, 10}},
        {"middle drags the bottom", kModMiddleButton, 0, {0, 0}},
        {"alt and middle drag the top", kModMiddleButton, kModAlt, {0, 0}},
        {"ctrl and right drag the bottom", kModRightButton, kModCtrl, {0, 0}},
        {"ctrl, alt and right drag the top", kModRightButton, kModCtrl | kModAlt, {0, 0}},
    };
    for (const Case& c : cases) {
        auto low = MakeDouble(40.0);
        auto high = MakeDouble(60.0);
        auto& tracker = Add<NTracker>("tracker", low.get(), high.get());
        ShowAll();
        // An x of 0 in the table stands for the middle of the track, 50, which lies between the
        // limits 40 and 60.
        const int32_t x = c.to.x == 0 ? XFor(tracker, 0.5) : c.to.x;
        PressAndMove(tracker, {x, 10}, {x, 10}, c.button, c.keys);
        MoveTo(tracker,
               c.button == kModRightButton && c.keys == 0 ? XFor(tracker, 0.55) : XFor(tracker, 0.45),
               c.to.y);
        // Without a change before Escape, the checks for 40 and 60 below would pass for a gesture
        // that does nothing.
        ASSERT_TRUE(low->Get() != 40.0 || high->Get() != 60.0) << c.what;
        Key(kKeyEscape, c.keys);
        Release(c.button);
        EXPECT_EQ(low->Get(), 40.0) << c.what;
        EXPECT_EQ(high->Get(), 60.0) << c.what;
        EXPECT_FALSE(tracker.GetGesture().IsActive()) << c.what;
        delete &tracker;
    }
}

TEST_F(Trackers, ARightReleaseEndsADragAlsoWithoutASecondValue) {
    auto value = MakeDouble(50.0);
    auto& tracker = Add<NTracker>("tracker", value.get());
    ShowAll();
    PressAndMove(tracker, {20, 10}, {20, 0}, kModRightButton, kModCtrl);
    // Ten pixels upwards at the fine step of 0.1 add 1.0 to 50.
    EXPECT_NEAR(value->Get(), 51.0, 1e-9);
    Release(kModRightButton);
    EXPECT_FALSE(tracker.GetGesture().IsActive());
    EXPECT_FALSE(ShowsCursor(NStdCursor::Hollow));
    MoveTo(tracker, 20, 2);
    EXPECT_NEAR(value->Get(), 51.0, 1e-9);
}

TEST_F(Trackers, TheValueButtonAndShiftTypeTheValueOnRelease) {
    auto low = MakeDouble(40.0);
    auto high = MakeDouble(60.0);
    auto& tracker = Add<NTracker>("tracker", low.get(), high.get());
    ShowAll();
    const int32_t onButton = tracker.GetWidth() - 3;
    MoveTo(tracker, onButton, 5);
    EXPECT_TRUE(ShowsCursor(NStdCursor::Link));

    ClickAt(tracker, onButton, 5);
    Desktop().SetHeldKeys(kModShift);
    ClickAt(tracker, XFor(tracker, 0.1), 5, kModRightButton);
    Desktop().SetHeldKeys(0);
    Pump();
    ASSERT_EQ(prompts.titles.size(), 2U);
    EXPECT_EQ(prompts.titles[0], "Enter new value");
    EXPECT_EQ(prompts.titles[1], "Enter new maximum value");
    // Shift turned the right click at 10 into a prompt, so the top limit did not move there.
    EXPECT_EQ(low->Get(), 40.0);
    EXPECT_EQ(high->Get(), 60.0);

    // Without text entry the button is part of the track's end.
    tracker.SetOptions(tracker.GetOptions() & ~NControlValue::kTextEntry);
    ClickAt(tracker, onButton, 5);
    EXPECT_EQ(prompts.titles.size(), 2U);
    // The click sends the bottom limit to 100, above the top one at 60, so the two change places.
    EXPECT_EQ(low->Get(), 60.0);
    EXPECT_EQ(high->Get(), 100.0);
}

TEST_F(Trackers, AltTurnsWheelAndKeysToTheTopLimit) {
    auto low = MakeDouble(20.0, 10.0);
    auto high = MakeDouble(60.0, 90.0);
    auto& tracker = Add<NTracker>("tracker", low.get(), high.get());
    ShowAll();
    tracker.SetFocus();
    MoveTo(tracker, 20, 5);
    Desktop().SetHeldKeys(kModAlt);
    // One notch of 120 adds 0.4 to the top limit; two notches back without Alt take 0.8 from the
    // bottom one.
    Desktop().TurnWheel(120);
    EXPECT_NEAR(high->Get(), 60.4, 1e-9);
    Desktop().SetHeldKeys(0);
    Desktop().TurnWheel(-240);
    EXPECT_NEAR(low->Get(), 19.2, 1e-9);
    // The top limit to its minimum falls below the bottom one: the two change places.
    Key(36, kModAlt); // Home
    EXPECT_EQ(low->Get(), 0.0);
    EXPECT_NEAR(high->Get(), 19.2, 1e-9);
    EXPECT_EQ(tracker.GetContent()->GetText(), low->GetText() + " .. " + high->GetText());

    // A right click on a single value is the default.
    auto single = MakeDouble(20.0, 10.0);
    auto& plain = Add<NTracker>("plain", single.get());
    // The second tracker came after ShowAll, so it needs a layout pass before it can be clicked.
    Window().InvalidateLayout();
    Pump();
    ClickAt(plain, 20, 5, kModRightButton);
    EXPECT_EQ(single->Get(), 10.0);
}

} // namespace

namespace {

TEST_F(Trackers, ANonsenseStateLeavesBothLimitsInRange) {
    auto low = MakeDouble(40.0);
    auto high = MakeDouble(60.0);
    low->SetStorageName("low");
    high->SetStorageName("high");
    auto& tracker = Add<NTracker>("tracker", low.get(), high.get());
    ShowAll();
    PostedCounter posted(tracker);
    for (const char* text : {"", "nan", "inf", "1e999", "-5", "250", "abc", "-1e308"}) {
        NXMLItem state("ControlState");
        state.SetAttribute("low", text);
        // The storage names serve as attribute names: the bottom limit reads from the item, the
        // top one from its MaxValue child.
        state.AddSubItem("MaxValue")->SetAttribute("high", text);
        tracker.LoadState(state);
        Pump();
        // A NaN would fail here too, since comparisons with it are false.
        EXPECT_TRUE(low->Get() >= 0.0 && low->Get() <= high->Get() && high->Get() <= 100.0) << text;
        EXPECT_EQ(tracker.GetContent()->GetText(), low->GetText() + " .. " + high->GetText()) << text;
    }
    // Loading is not the user's change.
    EXPECT_EQ(posted.Changes(), 0);
}

} // namespace
