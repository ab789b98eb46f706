// Window-state files: what a window and its sub-controls record, how a stored place comes back onto the
// screen, and when the file is read and written.
#include "WindowTestSupport.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "gui/controls/NCaptionButton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Round trips here go through an NXMLItem in memory first and through the state file on disk last.
// A state is saved or built by hand, then loaded into a window newly placed at this rectangle.
// Both corners are inclusive, so it measures 400 x 300 (499 - 100 + 1 by 399 - 100 + 1), and a
// place that was not applied shows up as this one unchanged. The tests that touch the disk first
// delete or overwrite whatever an earlier run left under the same path.
constexpr NRect kStart{100, 100, 499, 399};

// Takes the numbers as text so that a case can store values no 32-bit integer could carry, such as
// 99999999999.
NXMLItem StoredPlace(const char* x, const char* y, const char* width, const char* height) {
    NXMLItem item("ControlState");
    item.SetAttribute("windowposx", x);
    item.SetAttribute("windowposy", y);
    item.SetAttribute("windowsizex", width);
    item.SetAttribute("windowsizey", height);
    return item;
}

// Tells a missing attribute from an empty one, which GetAttributeOr with an empty default cannot
// do.
bool HasAttribute(const NXMLItem& item, const char* name) {
    return item.FindAttribute(name) != nullptr;
}

class WindowState : public WindowTest {};

struct PlaceCase {
    const char* what;
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    /// Where the window ends; `kStart` when nothing is restored.
    NRect expected;
};

TEST_F(WindowState, AStoredPlaceIsPulledOntoTheWorkAreaOrIgnoredWhenFarOutside) {
    // The work area is 1920 x 1040 and a place that sticks out is moved before it is cut. At x =
    // 1800 a width of 400 would end at 2199, so x becomes 1919 - 400 + 1 = 1520. Sizes of zero or
    // below become the 120 x 80 that Place stores as minimal, which ends at 10 + 120 - 1 = 129. In
    // the 32-bit case 2147483000 + 2147483000 - 1 would wrap to -1297.
    const PlaceCase cases[] = {
        {"inside", "300", "200", "640", "480", {300, 200, 939, 679}},
        {"far left of the screen", "-5000", "10", "400", "300", kStart},
        {"far below the screen", "10", "2500", "400", "300", kStart},
        {"partly left: pulled to the left edge", "-100", "50", "400", "300", {0, 50, 399, 349}},
        {"beyond the bottom right", "1800", "900", "400", "300", {1520, 740, 1919, 1039}},
        {"larger than the work area: cut to it", "10", "10", "3000", "2000", {0, 0, 1919, 1039}},
        {"no size: the minimal size", "10", "10", "0", "-5", {10, 10, 129, 89}},
        {"the most negative size", "10", "10", "-2147483648", "-2147483648", {10, 10, 129, 89}},
        // In 32 bits x + width - 1 wraps to a small negative number and passes for a place on screen.
        {"right edge beyond 32 bits", "2147483000", "10", "2147483000", "300", kStart},
        {"bottom edge beyond 32 bits", "10", "2147483000", "400", "2147483000", kStart},
        {"coordinates beyond 32 bits", "99999999999", "-99999999999", "400", "300", kStart},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        NWindow& window = Place("placed", kStart);
        window.LoadState(StoredPlace(c.x, c.y, c.width, c.height));
        EXPECT_EQ(PlaceOf(window), c.expected);
        // The desktop is asked as well, because the control's own idea of its place could change
        // without the real window following.
        EXPECT_EQ(Desktop().GetWindowRect(window), c.expected);
        // The flag is derived from the expected place, so a case that restores exactly kStart
        // would wrongly expect false here.
        EXPECT_EQ(window.GetState().positionRestored, c.expected != kStart);
    }
}

TEST_F(WindowState, AWindowOnAMonitorLeftOfThePrimaryStaysThere) {
    const NRect left{-1280, 0, -1, 1023};
    // The areas must be set before LoadState, which fits the place to them. The stored place spans
    // -1500 to -1101, wholly left of the primary area but overlapping the second one, so it moves
    // to -1280 and ends at -1280 + 400 - 1 = -881.
    Desktop().SetWorkAreas({kPrimaryArea, left});
    NWindow& window = Place("left", kStart);
    window.LoadState(StoredPlace("-1500", "100", "400", "300"));
    EXPECT_EQ(PlaceOf(window), (NRect{-1280, 100, -881, 399}));
}

TEST_F(WindowState, AMaximisedWindowRecordsNoSizeAndComesBackMaximisedWhereverItsPositionSays) {
    NWindow& window = Place("maximised", kStart);
    window.MaximizeWindow();
    ASSERT_TRUE(window.IsMaximized());
    NXMLItem state("ControlState");
    // A marker value: if saving a maximised window wrote a size, the 7 would be gone.
    state.SetAttributeInt("windowsizex", 7);
    window.SaveState(state);
    EXPECT_EQ(Utf8(state.GetAttributeOr("maximized", "")), "1");
    EXPECT_EQ(Utf8(state.GetAttributeOr("windowsizex", "")), "7");
    // This position makes a normal window ignore its stored place, so the checks below show that
    // the maximised mark is enough by itself.
    state.SetAttributeInt("windowposx", -5000);

    NWindow& again = Place("maximised", kStart);
    again.LoadState(state);
    EXPECT_TRUE(again.IsMaximized());
    EXPECT_TRUE(again.GetState().positionRestored);
    EXPECT_EQ(Desktop().GetWindowRect(again), kPrimaryArea);

    // Restored, it records its size again and drops the stale mark.
    again.RestoreWindow();
    // Saving into the same item is what makes the removal of the old mark visible; a new item
    // would never have had it.
    again.SaveState(state);
    EXPECT_FALSE(HasAttribute(state, "maximized"));
    // 400 is the width from kStart, so neither the stored 7 nor the maximised width of 1920 became
    // the size to return to.
    EXPECT_EQ(Utf8(state.GetAttributeOr("windowsizex", "")), "400");
}

TEST_F(WindowState, ASizeStoredWithoutAPositionIsNotApplied) {
    NWindow& window = Place("sizeonly", kStart);
    window.EditState().saveWindowPos = false;
    // 800 x 600 differs from kStart, so a size applied by mistake would show after loading.
    window.SetWindowRectangle({100, 100, 899, 699});
    NXMLItem state("ControlState");
    window.SaveState(state);
    EXPECT_FALSE(HasAttribute(state, "windowposx"));
    EXPECT_TRUE(HasAttribute(state, "windowsizex"));

    NWindow& again = Place("sizeonly", kStart);
    again.EditState().saveWindowPos = false;
    again.LoadState(state);
    EXPECT_EQ(PlaceOf(again), kStart);
    EXPECT_FALSE(again.GetState().positionRestored);
}

/// window ─ panel (collapsable) ─ inner (caption button "pin")
///        └ quiet
/// The window has a caption button "lock" and is collapsable itself.
struct StateTree {
    // The children are already made when this body runs, since their member initialisers come
    // first. The third button argument decides whether the switched state is recorded: "lock" and
    // "pin" pass true, "plain" passes false.
    explicit StateTree(NWindow& made) : window(made) {
        window.EditState().collapsable = true;
        window.AddCaptionButton(std::make_unique<NCaptionButton>("lock", NMakeTextContent("L"), true));
        window.AddCaptionButton(std::make_unique<NCaptionButton>("plain", NMakeTextContent("P"), false));
        panel.EditState().collapsable = true;
        inner.AddCaptionButton(std::make_unique<NCaptionButton>("pin", NMakeTextContent("P"), true));
    }
    // Index 0 relies on "lock" being added before "plain".
    NCaptionButton& Lock() const { return *window.GetCaptionButtons()[0]; }
    NCaptionButton& Pin() const { return *inner.GetCaptionButtons()[0]; }

    NWindow& window;
    // Declaration order matters: window must be bound before panel is added to it, and panel must
    // exist before inner.
    NControl& panel = window.AddChild<NControl>("panel");
    NControl& inner = panel.AddChild<NControl>("inner");
    NControl& quiet = window.AddChild<NControl>("quiet");
};

TEST_F(WindowState, SubControlsKeepAnElementOnlyWhenTheyRecordedSomething) {
    StateTree tree(Place("tree", kStart));
    tree.panel.SetCollapsed(true);
    tree.Lock().SetSwitched(true);
    tree.Pin().SetSwitched(true);
    NXMLItem state("ControlState");
    EXPECT_TRUE(tree.window.SaveState(state));

    EXPECT_EQ(Utf8(state.GetAttributeOr("lock", "")), "1");
    EXPECT_FALSE(HasAttribute(state, "plain"));
    // A collapsable window writes its collapsed state even while open, as "0".
    EXPECT_EQ(Utf8(state.GetAttributeOr("collapsed", "")), "0");
    // Only panel is left, as quiet had nothing to record. The assertion stops the test before the
    // first sub-item is dereferenced.
    ASSERT_EQ(state.GetSubItemCount(), 1);
    const NXMLItem& panel = *state.GetSubItemAt(0);
    EXPECT_EQ(Utf8(panel.Name()), "panel");
    EXPECT_EQ(Utf8(panel.GetAttributeOr("collapsed", "")), "1");
    // The inner control recorded only its caption button, which does not keep its element.
    EXPECT_EQ(panel.GetSubItemCount(), 0);

    // The panel is still collapsed, so only this flag can explain its missing element.
    tree.panel.EditState().enableSaveState = false;
    NXMLItem without("ControlState");
    tree.window.SaveState(without);
    EXPECT_EQ(without.GetSubItemCount(), 0);
}

TEST_F(WindowState, LoadingRestoresCollapsedStatesAndSwitchedCaptionButtons) {
    NXMLItem state("ControlState");
    // "LOCK" and "Panel" differ in case from the ids "lock" and "panel", so the load has to match
    // names regardless of case.
    state.SetAttribute("LOCK", "1");
    state.AddSubItem("Panel")->SetAttribute("collapsed", "1");

    StateTree tree(Place("tree", kStart));
    EXPECT_FALSE(tree.Lock().IsSwitched());
    tree.window.LoadState(state);
    EXPECT_TRUE(tree.Lock().IsSwitched());
    EXPECT_TRUE(tree.panel.GetState().collapsed);
    // The item has no "collapsed" for the window itself, which therefore stays open although it is
    // collapsable.
    EXPECT_FALSE(tree.window.GetState().collapsed);

    // A button the state does not name keeps its state but counts as given.
    bool outside = true;
    // The button is bound to `outside`, which must outlive it: its switched state starts from that
    // variable, and loading "0" below writes false back through the pointer.
    NCaptionButton bound("absent", NMakeTextContent("A"), true, &outside);
    tree.window.LoadCaptionButtonState(bound, state);
    EXPECT_TRUE(bound.IsSwitched());
    EXPECT_TRUE(bound.HasSwitchedValue());
    state.SetAttribute("absent", "0");
    tree.window.LoadCaptionButtonState(bound, state);
    EXPECT_FALSE(outside);

    // Without sub-control state neither the buttons nor the children are read.
    StateTree closed(Place("tree", kStart));
    closed.window.EditState().saveSubcontrolState = false;
    closed.window.LoadState(state);
    EXPECT_FALSE(closed.Lock().IsSwitched());
    EXPECT_FALSE(closed.panel.GetState().collapsed);
}

TEST_F(WindowState, TheFileIsNamedByTheWindowAndHoldsItsStateUnderControlState) {
    NWindow& window = Place("filed", {300, 200, 939, 679});
    const NString path = window.GetWindowStatePath();
    EXPECT_EQ(Utf8(path), Utf8(Module().GetOwnDataPath()) + "/filed.winstate");
    // A file left by an earlier run would make the following load succeed.
    std::remove(Utf8(path).c_str());
    EXPECT_FALSE(window.LoadStateFile());

    // The two results run in opposite senses: SaveStateFile returns true when writing failed,
    // LoadStateFile returns true when a state was loaded.
    EXPECT_FALSE(window.SaveStateFile());
    NXMLItem written;
    ASSERT_TRUE(written.LoadFromFile(path));
    EXPECT_EQ(Utf8(written.Name()), "ControlState");
    EXPECT_EQ(Utf8(written.GetAttributeOr("windowposx", "")), "300");

    NWindow& again = Place("filed", kStart);
    EXPECT_TRUE(again.LoadStateFile());
    EXPECT_EQ(PlaceOf(again), (NRect{300, 200, 939, 679}));
}

TEST_F(WindowState, ADamagedFileIsReportedAndLeavesTheWindowAsBuilt) {
    NWindow& window = Place("damaged", kStart);
    const std::string path = Utf8(window.GetWindowStatePath());
    // The first text breaks off after a readable windowposx of 300, so a loader that applied
    // attributes as it met them would move the window.
    for (const char* text : {"<ControlState windowposx=\"300\" windowposy=", "\x01\x02 not xml", ""}) {
        SCOPED_TRACE(text);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        // Closing flushes the buffered text; before that the load could find an incomplete file.
        std::fclose(file);
        EXPECT_FALSE(window.LoadStateFile());
        EXPECT_EQ(PlaceOf(window), kStart);
    }
}

TEST_F(WindowState, WritingToAFolderThatCannotTakeTheFileIsReported) {
    NWindow& window = Place("blocked", kStart);
    const NString path = window.GetWindowStatePath();
    std::remove(Utf8(path).c_str());
    // With the file's own path taken by a folder, it cannot be opened for writing. A plain file
    // left there would stop the folder from being made, hence the removal first.
    NCreatePath(path);
    ASSERT_TRUE(NPathExists(path));
    EXPECT_TRUE(window.SaveStateFile());
}

} // namespace
