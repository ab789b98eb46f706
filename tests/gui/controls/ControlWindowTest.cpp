/*
 * Runs controls inside windows made by the fixture, with the test itself driving messages and
 * time. Pump is called before results that depend on queued work are read, and AdvanceClock moves
 * the timers on by a stated amount, so nothing waits for real time. One test feeds extreme
 * attribute values through loading, layout and painting and is content when the window gets
 * through them.
 */
#include "data/xml/NXMLItem.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// The control base in windows of the windowless desktop: what a window's destruction does to the windows
// it owns and to the window manager, and timers.

namespace {

using ControlWindows = NGuiFixture;

TEST_F(ControlWindows, DeletingAWindowClosesTheWindowsItOwnsAndLeavesTheManager) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({100, 80}, {50, 50}, "dialog");
    // Showing the dialog with an owner sets the link between the two. It does not hand over the
    // object's lifetime, so the dialog can still be examined after the owner is deleted.
    dialog.Show(&owner);
    Pump();
    ASSERT_TRUE(dialog.IsWindowVisible());
    ASSERT_EQ(dialog.GetOwner(), &owner);
    ASSERT_EQ(Manager().GetTopLevelControls().GetCount(), 2);

    DeleteWindow(owner);
    Pump();

    EXPECT_EQ(Manager().GetTopLevelControls().GetCount(), 1);
    EXPECT_EQ(Manager().GetTopLevelControls()[0], &dialog) << "closed, not deleted";
    EXPECT_EQ(dialog.GetOwner(), nullptr);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(ControlWindows, TimersTickUntilStoppedOrTheControlIsDeleted) {
    class Ticker : public NControl {
    public:
        Ticker(NControl* parent, int& ticks) : NControl(parent, "ticker"), ticks_(ticks) {}
        void OnTimer() override { ++ticks_; }

    private:
        int& ticks_;
    };
    NWindow& window = MakeWindow();
    int ticks = 0;
    Ticker& first = window.AddChild<Ticker>(ticks);
    Ticker& second = window.AddChild<Ticker>(ticks);
    Show(window);

    first.StartTimer(10);
    EXPECT_TRUE(first.GetState().timerRunning);
    // With an interval of 10, an advance of 35 covers the ticks at 10, 20 and 30, hence three.
    Desktop().AdvanceClock(35);
    EXPECT_EQ(ticks, 3);
    first.StopTimer();
    EXPECT_FALSE(first.GetState().timerRunning);
    Desktop().AdvanceClock(50);
    EXPECT_EQ(ticks, 3);

    second.StartTimer(10);
    // Deleted with its timer still running and without StopTimer. The timer has to end with the
    // control, or the next advance would call OnTimer on a destroyed object.
    delete &second;
    Desktop().AdvanceClock(50);
    Pump();
    EXPECT_EQ(ticks, 3);
}

TEST_F(ControlWindows, ExtremeNumbersFromADescriptionLayOutAndPaint) {
    using Attributes = std::initializer_list<std::pair<const char*, const char*>>;
    // The numbers sit at or beyond the ends of the 32-bit range: 2147483647 is its largest value,
    // -2147483648 its smallest, and 99999999999 does not fit at all. Sums such as position plus
    // size would overflow in plain 32-bit arithmetic.
    const Attributes cases[] = {
        {{"sizex", "-5000"}, {"sizey", "-1"}, {"posx", "-2147483648"}, {"posy", "2147483647"}},
        {{"sizex", "99999999999"},
         {"sizey", "2147483647"},
         {"minclientsizex", "2147483647"},
         {"minclientsizey", "2147483647"}},
        {{"layoutborderx", "-100000"},
         {"layoutbordery", "2147483647"},
         {"layoutratiox", "-5"},
         {"layoutratioy", "-2147483648"}},
        {{"overlaycontrol", "1"}, {"posx", "2147483647"}, {"posy", "-2147483648"}, {"sizex", "2147483647"}},
        {{"clientlayout", "1"}, {"sizex", "2147483647"}, {"layoutborderx", "2147483647"}},
    };
    for (const Attributes& attributes : cases) {
        NWindow& window = MakeWindow({300, 200}, {0, 0});
        window.EditState().autoDetectMinimalSize = true;
        NControl& panel = window.AddChild<NControl>("panel");
        NControl& inner = panel.AddChild<NControl>("inner");
        // Gives the inner control a size of its own, so the panel has content whatever its own
        // attributes say.
        inner.StoreSize(10, 10);
        NXMLItem element("control");
        for (const auto& [name, value] : attributes)
            element.SetAttribute(name, value);
        panel.LoadFromXml(element);
        // The clientlayout row makes the panel the window's linked control, which belongs in no
        // layout. In the other rows it needs one in order to be placed.
        if (window.GetLinkedControl() != &panel)
            window.MakeLayout<NLayoutTop>().AddControl(panel);
        Show(window);
        Pump();
        EXPECT_TRUE(window.GetState().shown);
        DeleteWindow(window);
    }
}

} // namespace
