/*
 * Drives a tab set with clicks, keys, resizes and direct calls, and checks which tab is selected,
 * where the tabs lie, which page shows and how many change notices arrive. Build makes an active
 * window with a strip of tabs and a page per tab, and records them for the other helpers, so it
 * comes before them. Input and painting take effect in Pump, and coordinates are the tab set's own
 * until PixelOf turns them into window ones. Two helper classes delete controls in the middle of a
 * selection change, to check that the tab set's code survives it.
 */
#include "TabsTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NTabSet.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const int32_t kOverlap = NTestStyle::StdMetric(NStdMetric::TabSetOverlapSize);

NSystemEvent Key(NSystemEventType type, uint32_t key) {
    NSystemEvent event;
    event.type = type;
    event.key = key;
    return event;
}

/// Counts the keyboard shortcuts delivered to it and remembers who offered the last one.
class ShortcutCounter : public NEventTarget {
public:
    void OnKey(NOnKeyboardShortcutParams& params) {
        ++count;
        origin = params.sender;
    }
    int count = 0;
    NObject* origin = nullptr;
};

/// A window of the given width with a tab set along its top and one page per tab below it.
class TabSetTest : public NGuiFixture {
protected:
    NTabSet& Build(std::initializer_list<const char*> captions, bool fit = false, int32_t width = 200) {
        // A new id per call lets one test build several windows.
        NWindow& window = MakeWindow({width, 80}, {0, 0}, NextId());
        window_ = &window;
        tabs_ = &window.AddChild<NTabSet>("tabs", fit);
        window.MakeLayout<NLayoutTop>().AddControl(*tabs_);
        // The pointers of an earlier Build are dropped, not deleted; from here on the helpers see
        // the newest window's pages.
        pages_.clear();
        for (const char* caption : captions) {
            NControl& page = window.AddChild<NControl>(NString("page") + caption);
            page.StorePosition(10, 40);
            page.StoreSize(40, 10);
            pages_.push_back(&page);
            tabs_->AddTab(NMakeTextContent(caption), &page);
        }
        // The fixture's windows measure nothing by themselves; the scroll buttons need their size.
        tabs_->ComputeMinimalSizes();
        Show(window);
        // Input reaches active windows only.
        window.ActivateWindow();
        Pump();
        return *tabs_;
    }
    /// The pages shown, as "1" for a visible one and "0" for a hidden one.
    std::string Visibility() const {
        std::string shown;
        for (const NControl* page : pages_)
            shown += page->GetState().visible ? '1' : '0';
        return shown;
    }
    // Says nothing about visibility: in scroll mode the centre may lie outside the tab area, so a
    // test should click tabs that are in view.
    NPoint CentreOf(int32_t index) const {
        const NRect tab = tabs_->GetTabRect(index);
        return {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    }
    void ClickTab(int32_t index, uint8_t button = kModLeftButton) {
        const NPoint centre = CentreOf(index);
        ClickAt(*tabs_, centre.x, centre.y, button);
        Pump();
    }
    NColor PixelOf(int32_t x, int32_t y) const {
        return PixelAt(*window_, tabs_->GetWindowX() + x, tabs_->GetWindowY() + y);
    }

    NWindow* window_ = nullptr;
    NTabSet* tabs_ = nullptr;
    // Borrowed from the window, in tab order. A test that deletes a page must also erase it here,
    // or Visibility reads a dead control.
    std::vector<NControl*> pages_;

private:
    // Yields window0, window1 and so on. The pointer holds until the next call, whose push_back
    // may move the strings.
    const char* NextId() {
        ids_.push_back("window" + std::to_string(ids_.size()));
        return ids_.back().c_str();
    }
    std::vector<std::string> ids_;
};

// Wide enough together to overflow the 200 pixel window. At namespace scope the list's array lives
// as long as the program.
constexpr std::initializer_list<const char*> kEight = {"Tab0", "Tab1", "Tab2", "Tab3",
                                                       "Tab4", "Tab5", "Tab6", "Tab7"};

} // namespace

TEST_F(TabSetTest, FitModeSharesTheWholeAreaWithOverlappingNeighbours) {
    // 148 leaves the area the tab set's minimal width.
    for (const int32_t width : {200, 157, 148, 61}) {
        SCOPED_TRACE(width);
        // The widths run from ample to narrower than the contents need; fit mode has to divide all
        // of them.
        NTabSet& tabs = Build({"A", "Longer", "Mid"}, true, width);
        const NRect area = tabs.GetTabArea();
        const auto widthOf = [](const NRect& r) { return r.right - r.left + 1; };
        std::vector<NRect> rects;
        for (int32_t i = 0; i < 3; ++i)
            rects.push_back(tabs.GetTabRect(i));
        EXPECT_EQ(rects[0].left, area.left);
        EXPECT_EQ(rects[2].right, area.right);
        // Neighbours share kOverlap columns. With inclusive edges, a tab ending at 59 and a next
        // one starting at 50, for instance, would share 59 - 50 + 1 = 10.
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(rects[i].right - rects[i + 1].left + 1, kOverlap);
        int32_t minimalWidth = 0;
        int32_t minimalHeight = 0;
        tabs.GetMinimalContentSize(minimalWidth, minimalHeight);
        // 148 is a plain number, so the assertion ties it to what the tab set reports; if the
        // style's sizes change, it fails here first.
        if (width == 148) {
            ASSERT_EQ(widthOf(area), minimalWidth);
            // Every tab then has room for the widest content and its decoration.
            const int32_t longer =
                6 * NTestStyle::kCharWidth + 2 * NTestStyle::StdMetric(NStdMetric::XBorderInContent);
            EXPECT_EQ(widthOf(rects[1]), longer + NTestStyle::StdMetric(NStdMetric::TabSetLeftSize) +
                                             NTestStyle::StdMetric(NStdMetric::TabSetRightSize));
        }
        for (const NRect& rect : rects) {
            // Pixels that do not divide evenly may make tabs differ by one.
            EXPECT_LE(std::abs(widthOf(rect) - widthOf(rects[0])), 1);
            EXPECT_EQ(rect.top, area.top);
            EXPECT_EQ(rect.bottom, area.bottom);
        }
        // Nothing scrolls in fit mode: no buttons, no tab menu, no growing.
        EXPECT_FALSE(tabs.GetLeftScrollButton().GetState().visible);
        EXPECT_FALSE(tabs.GetRightScrollButton().GetState().visible);
        ClickTab(1, kModRightButton);
        EXPECT_EQ(tabs.GetTabMenu(), nullptr);
        EXPECT_EQ(tabs.GetPlasticDirections(), 0);
    }
}

TEST_F(TabSetTest, TabSetWithoutTabsIsInert) {
    NTabSet& tabs = Build({});
    const NRect area = tabs.GetTabArea();
    // With no tab to describe, these indices yield the whole area, whereas GetTabAt finds no tab
    // there.
    for (const int32_t index : {-1, 0, 3})
        EXPECT_EQ(tabs.GetTabRect(index), area);
    EXPECT_EQ(tabs.GetTabAt(area.left, area.top), -1);
    int32_t width = 5;
    int32_t height = 7;
    tabs.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(tabs.GetLeftScrollButton().GetState().visible);
    EXPECT_FALSE(tabs.GetRightScrollButton().GetState().visible);

    NPostCounter changes(tabs);
    tabs.SetFocus();
    Desktop().KeyDown(kKeyRight);
    ClickAt(tabs, area.left + 1, area.top + 1);
    Pump();
    EXPECT_EQ(changes.Delivered(), 0);
    EXPECT_EQ(tabs.GetSelected(), 0);
    // The style's background alone: the tab set paints no tab.
    EXPECT_EQ(PixelOf(area.left + 1, area.top + 1), NTestStyle::FillColor(NControlType::TabSet));
}

TEST_F(TabSetTest, ScrollModeKeepsTheSelectedTabInViewWithoutAGap) {
    NTabSet& tabs = Build(kEight);
    const NRect area = tabs.GetTabArea();
    ASSERT_GT(tabs.GetTabRect(7).right, area.right) << "the strip must be longer than the area";
    EXPECT_EQ(tabs.GetPlasticDirections(), kPlasticWidth | kPlasticHeight);
    NControl& left = tabs.GetLeftScrollButton();
    NControl& right = tabs.GetRightScrollButton();
    EXPECT_TRUE(left.GetState().visible && right.GetState().visible);
    // At offset 0 there is nothing to the left, so only the right button works.
    EXPECT_FALSE(left.GetState().enabled);
    EXPECT_TRUE(right.GetState().enabled);

    // Indices from code outside the tabs are limited.
    EXPECT_EQ(tabs.GetTabRect(-3), tabs.GetTabRect(0));
    EXPECT_EQ(tabs.GetTabRect(99), tabs.GetTabRect(7));
    tabs.ScrollToTab(99);
    EXPECT_EQ(tabs.GetTabRect(7).right, area.right);
    tabs.ScrollToTab(-1);
    EXPECT_EQ(tabs.GetScrollOffset(), 0);

    // A tab beyond the right edge comes in with its right edge at the area's.
    tabs.SetSelected(5);
    EXPECT_EQ(tabs.GetTabRect(5).right, area.right);
    tabs.SetSelected(7);
    EXPECT_EQ(tabs.GetTabRect(7).right, area.right);
    EXPECT_TRUE(left.GetState().enabled);
    EXPECT_FALSE(right.GetState().enabled);
    // One beyond the left edge comes in with its left edge at the area's.
    tabs.SetSelected(1);
    EXPECT_EQ(tabs.GetTabRect(1).left, area.left);
    tabs.SetSelected(0);
    EXPECT_EQ(tabs.GetScrollOffset(), 0);
    EXPECT_EQ(tabs.GetTabRect(0).left, area.left);

    // A wider strip closes the gap that would open right of the last tab.
    tabs.SetSelected(7);
    Desktop().ResizeWindow(*window_, {260, 80});
    Pump();
    // The window grew by 60 pixels while the strip stood at its right end, so the offset must
    // shrink for the last tab to stay at the edge.
    const NRect wider = tabs.GetTabArea();
    ASSERT_GT(wider.right, area.right);
    EXPECT_EQ(tabs.GetTabRect(7).right, wider.right);
    Desktop().ResizeWindow(*window_, {200, 80});
    Pump();
    ASSERT_EQ(tabs.GetTabArea(), area);

    // A tab wider than the area shows its left edge.
    const int32_t wide = tabs.AddTab(NMakeTextContent("Wide"), nullptr, area.right - area.left + 50);
    // The given width is 49 more than the area's right - left + 1 pixels, so both edges cannot
    // show; the left one wins.
    tabs.SetSelected(wide);
    EXPECT_EQ(tabs.GetTabRect(wide).left, area.left);
    // Selecting the tab before it afterwards leaves no gap right of the last tab.
    tabs.SetSelected(wide - 1);
    // The last tab may reach past the edge, but not end before it.
    EXPECT_GE(tabs.GetTabRect(wide).right, area.right);
}

TEST_F(TabSetTest, ScrollButtonsStepThroughTheStripAndStopAtItsEnds) {
    NTabSet& tabs = Build(kEight);
    const NRect area = tabs.GetTabArea();
    NOnClickParams params;
    tabs.OnScrollLeft(params);
    EXPECT_EQ(tabs.GetScrollOffset(), 0);

    int32_t previous = 0;
    // 12 steps for 8 tabs: the last ones press against the end, which is why the offset may stay
    // equal and the check is not strict.
    for (int step = 0; step < 12; ++step) {
        tabs.OnScrollRight(params);
        EXPECT_GE(tabs.GetScrollOffset(), previous);
        previous = tabs.GetScrollOffset();
    }
    EXPECT_EQ(tabs.GetTabRect(7).right, area.right);
    EXPECT_FALSE(tabs.GetRightScrollButton().GetState().enabled);
    // The selection is not the buttons' business.
    EXPECT_EQ(tabs.GetSelected(), 0);

    for (int step = 0; step < 12; ++step) {
        tabs.OnScrollLeft(params);
        EXPECT_LE(tabs.GetScrollOffset(), previous);
        previous = tabs.GetScrollOffset();
    }
    EXPECT_EQ(tabs.GetScrollOffset(), 0);
    EXPECT_FALSE(tabs.GetLeftScrollButton().GetState().enabled);

    // The buttons themselves, clicked.
    const auto click = [&](NControl& button) {
        ClickAt(button, button.GetWidth() / 2, button.GetHeight() / 2);
        Pump();
    };
    click(tabs.GetRightScrollButton());
    const int32_t once = tabs.GetScrollOffset();
    EXPECT_GT(once, 0);
    click(tabs.GetLeftScrollButton());
    EXPECT_EQ(tabs.GetScrollOffset(), 0);

    // Held down, the right one steps on until the last tab is in view.
    NRepeaterButton& hold = tabs.GetRightScrollButton();
    MoveTo(hold, hold.GetWidth() / 2, hold.GetHeight() / 2);
    Desktop().PressButton(kModLeftButton);
    // The button stays down while the desktop's clock is moved on by the initial delay 40 times;
    // pumping after each tick lets the repeat fire.
    for (int tick = 0; tick < 40; ++tick) {
        Desktop().AdvanceClock(NRepeaterButton::kInitialDelay);
        Pump();
    }
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(tabs.GetTabRect(7).right, area.right);
}

// Delivered gives the notices since it was last read, so a 0 right after a 1 means nothing new was
// posted.
TEST_F(TabSetTest, UserSelectionShowsOnlyItsPageAndPostsOnlyRealChanges) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    NPostCounter changes(tabs);
    EXPECT_EQ(Visibility(), "100");

    ClickTab(1);
    EXPECT_EQ(tabs.GetSelected(), 1);
    EXPECT_EQ(Visibility(), "010");
    EXPECT_EQ(changes.Delivered(), 1);
    ClickTab(1);
    EXPECT_EQ(changes.Delivered(), 0);

    tabs.SetFocus();
    Desktop().KeyDown(kKeyRight);
    Desktop().KeyUp(kKeyRight);
    Pump();
    EXPECT_EQ(tabs.GetSelected(), 2);
    EXPECT_EQ(Visibility(), "001");
    EXPECT_EQ(changes.Delivered(), 1);
    // At either end the arrows change nothing and still belong to the tab set: the focus stays.
    EXPECT_TRUE(tabs.ProcessKeyboardEvent(Key(NSystemEventType::KeyDown, kKeyRight)));
    EXPECT_TRUE(tabs.ProcessKeyboardEvent(Key(NSystemEventType::KeyUp, kKeyRight)));
    EXPECT_TRUE(tabs.HasFocus());
    tabs.SetSelected(0);
    EXPECT_TRUE(tabs.ProcessKeyboardEvent(Key(NSystemEventType::KeyDown, kKeyLeft)));
    EXPECT_EQ(tabs.GetSelected(), 0);
    EXPECT_TRUE(tabs.HasFocus());

    // Code selects without a notice unless it asks, and selecting the selected tab is no change.
    tabs.SetSelected(1);
    tabs.SetSelected(1, true);
    EXPECT_EQ(changes.Delivered(), 0);
    tabs.SetSelected(2, true);
    EXPECT_EQ(changes.Delivered(), 1);
    EXPECT_EQ(changes.FromOthers(), 0);
}

TEST_F(TabSetTest, BoundSelectionIsLimitedBeforeItIsUsed) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    // 7 is out of range for three tabs; binding limits it to 2 and writes that back.
    int outside = 7;
    tabs.SetSelected(NValueOrReference<int32_t>::Bind(outside));
    EXPECT_EQ(outside, 2);
    EXPECT_EQ(Visibility(), "001");

    // A value is copied into the bound variable.
    tabs.SetSelected(0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Visibility(), "100");

    // Code outside puts anything into the variable; the tab set limits it when it next looks.
    for (const int wild : {99, -4, 1 << 30}) {
        // The event comes first, while the variable is still wild: it must not reach for a page
        // outside the three. Then 99 and 1 << 30 become 2, and -4 becomes 0.
        outside = wild;
        EXPECT_EQ(tabs.ProcessSystemEvent(nullptr, Key(NSystemEventType::KeyDown, 'K')), false);
        tabs.Actualise();
        EXPECT_EQ(outside, wild < 0 ? 0 : 2);
        EXPECT_EQ(Visibility(), wild < 0 ? "100" : "001");
    }

    // Back to the own index, which kept its value; the outside variable is left alone from then on.
    tabs.SetSelected(NValueOrReference<int32_t>::Own());
    EXPECT_EQ(tabs.GetSelected(), 0);
    EXPECT_EQ(Visibility(), "100");
    tabs.SetSelected(1);
    // 2 is left from the last round of the loop; selecting 1 no longer touches it.
    EXPECT_EQ(outside, 2);
    EXPECT_EQ(tabs.GetSelected(), 1);
}

TEST_F(TabSetTest, DestroyedPageLeavesItsTabWithoutPage) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    delete pages_[1];
    pages_.erase(pages_.begin() + 1);
    EXPECT_EQ(tabs.GetPage(1), nullptr);
    ClickTab(1);
    EXPECT_EQ(tabs.GetSelected(), 1);
    // Two pages remain and both are hidden: selecting the tab without a page still hides the one
    // before.
    EXPECT_EQ(Visibility(), "00");
    // The selected tab has no page whose shortcuts could take the key.
    EXPECT_FALSE(tabs.ProcessSystemEvent(nullptr, Key(NSystemEventType::KeyDown, 'K')));
    ClickTab(2);
    EXPECT_EQ(Visibility(), "01");
    tabs.SetPage(0, nullptr);
    EXPECT_EQ(tabs.GetPage(0), nullptr);
    // A page index out of range gives null; it is not limited as in GetTabRect.
    EXPECT_EQ(tabs.GetPage(-1), nullptr);
    EXPECT_EQ(tabs.GetPage(3), nullptr);
}

namespace {

/// A page that deletes a control (the tab set) when it is told it is being hidden.
class PageDeletingOnHide : public NControl {
public:
    using NControl::NControl;
    NControl* victim = nullptr;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        // victim is cleared before the deletion, so a second Hiding event deletes nothing. The
        // page is not the victim, so the call to the base class after it is still valid.
        if (event.type == NSystemEventType::Hiding && victim != nullptr)
            delete std::exchange(victim, nullptr);
        return NControl::ProcessKeyboardEvent(event);
    }
};

} // namespace

TEST_F(TabSetTest, PageHiddenBySelectionMayDeleteTheTabSet) {
    enum class Gesture { Code, Click, Key };
    for (const Gesture gesture : {Gesture::Code, Gesture::Click, Gesture::Key}) {
        SCOPED_TRACE(static_cast<int>(gesture));
        // Three windows from one fixture need three ids. Build is no use here, since the first
        // page must be of the deleting kind.
        NWindow& window = MakeWindow({200, 80}, {0, 0},
                                     gesture == Gesture::Code    ? "code"
                                     : gesture == Gesture::Click ? "click"
                                                                 : "key");
        auto& tabs = window.AddChild<NTabSet>("tabs");
        window.MakeLayout<NLayoutTop>().AddControl(tabs);
        auto& first = window.AddChild<PageDeletingOnHide>("first");
        first.StoreSize(40, 10);
        tabs.AddTab(NMakeTextContent("One"), &first);
        tabs.AddTab(NMakeTextContent("Two"), &window.AddChild<NControl>("second"));
        tabs.ComputeMinimalSizes();
        Show(window);
        window.ActivateWindow();
        Pump();
        // The watch is taken while the tab set lives; afterwards the reference tabs dangles and
        // only the watch may be asked.
        const NControlWatch watch = tabs.Watch();
        // Set last, once the window is shown, so that nothing during the setup sets off the
        // deletion.
        first.victim = &tabs;
        switch (gesture) {
        case Gesture::Code:
            // The notice is asked for as well, so the call has more to do than switch pages when
            // its object vanishes.
            tabs.SetSelected(1, true);
            break;
        case Gesture::Click: {
            const NRect second = tabs.GetTabRect(1);
            ClickAt(tabs, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
            break;
        }
        case Gesture::Key:
            tabs.SetFocus();
            Desktop().KeyDown(kKeyRight);
            break;
        }
        Pump();
        EXPECT_FALSE(watch.IsAlive());
        // The hiding itself was completed although the tab set vanished during it.
        EXPECT_FALSE(first.GetState().visible);
    }
}

// Reading takes a sign and leading digits: 2xyz gives 2, and a lone - or no digits at all leave
// the 1 set before. Long numbers are held at the ends, but leading zeros do not count as length,
// so the last row gives 2.
TEST_F(TabSetTest, SavedSelectionLoadsInRangeAndPostsNothing) {
    const struct {
        const char* saved;
        int32_t selected;
    } cases[] = {
        {nullptr, 1},
        {"", 1},
        {"abc", 1},
        {"-", 1},
        {"2", 2},
        {"2xyz", 2},
        {"-3", 0},
        {"7", 3},
        {"99999999999999999999", 3},
        {"-99999999999999999999", 0},
        {"000000000000000000000002", 2},
    };
    NTabSet& tabs = Build({"One", "Two", "Three", "Four"});
    NPostCounter changes(tabs);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.saved != nullptr ? each.saved : "(missing)");
        tabs.SetSelected(1);
        tabs.LoadState(StateWithSelected(each.saved));
        EXPECT_EQ(tabs.GetSelected(), each.selected);
        EXPECT_TRUE(pages_[static_cast<size_t>(each.selected)]->GetState().visible);
    }
    EXPECT_EQ(changes.Delivered(), 0);

    NXMLItem saved("state");
    tabs.SetSelected(2);
    EXPECT_TRUE(tabs.SaveState(saved));
    EXPECT_EQ(Utf8(saved.GetAttributeOr("selected", "")), "2");
}

TEST_F(TabSetTest, KeysReachTheShortcutsOfTheSelectedPage) {
    NTabSet& tabs = Build({"One", "Two"});
    ShortcutCounter shortcut;
    constexpr uint32_t kKeyK = 'K';
    pages_[0]->keyboardShortcuts.AddHandler(&shortcut, &ShortcutCounter::OnKey,
                                            NKeyboardShortcut{kKeyK, kModCtrl, 0, 0});
    tabs.SetFocus();
    Desktop().SetHeldKeys(kModCtrl);
    Desktop().KeyDown(kKeyK);
    Desktop().KeyUp(kKeyK);
    Pump();
    // Press and release together count as one shortcut.
    EXPECT_EQ(shortcut.count, 1);
    // The sender is the tab set that passed the key on, not the page holding the handler.
    EXPECT_EQ(shortcut.origin, &tabs);
    NSystemEvent release = Key(NSystemEventType::KeyUp, kKeyK);
    release.modifiers = kModCtrl;
    // The release is claimed while Ctrl is held but does not count again; without Ctrl it is not
    // this shortcut and is left alone.
    EXPECT_TRUE(tabs.ProcessSystemEvent(nullptr, release));
    release.modifiers = 0;
    EXPECT_FALSE(tabs.ProcessSystemEvent(nullptr, release));

    // Another page's shortcuts are not asked.
    tabs.SetSelected(1);
    // Ctrl is still held from above, so the same shortcut is pressed; this time page 1 is
    // selected.
    Desktop().KeyDown(kKeyK);
    Pump();
    EXPECT_EQ(shortcut.count, 1);
}

TEST_F(TabSetTest, TabMenuListsEveryTabAndSelectsByItsId) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    NPostCounter changes(tabs);
    const char* captions[] = {"One", "Two", "Three"};
    // Each row: the item clicked in the menu (-1: Escape), the selection after it and the changes posted.
    const struct {
        int32_t item;
        int32_t selected;
        int posted;
    } choices[] = {{2, 2, 1}, {2, 2, 0}, {-1, 2, 0}, {0, 0, 1}, {1, 1, 1}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.item);
        // A right click opens the menu without selecting tab 0: the Escape row expects 2 to stay
        // selected.
        ClickTab(0, kModRightButton);
        Pump();
        NMenu* menu = tabs.GetTabMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(Desktop().IsWindowVisible(*menu));
        EXPECT_EQ(menu->GetID(), "NTabSetContextMenu");
        ASSERT_EQ(menu->GetItemCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            // The entry's id is the tab's index, which is how a choice finds its tab.
            EXPECT_EQ(menu->GetItem(i)->id, i);
            EXPECT_EQ(Utf8(menu->GetItemText(i)), captions[i]);
        }
        if (choice.item < 0) {
            Desktop().KeyDown(kKeyEscape);
        } else {
            const NRect item = menu->GetItemRectangle(choice.item);
            ClickAt(*menu, item.left + 3, item.top + 3);
        }
        Pump();
        // The menu object outlives its closing, so asking about it is valid.
        EXPECT_FALSE(Desktop().IsWindowVisible(*menu));
        EXPECT_EQ(tabs.GetSelected(), choice.selected);
        EXPECT_EQ(changes.Delivered(), choice.posted);
        window_->ActivateWindow();
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
    }
}

TEST_F(TabSetTest, HoverAndCursorFollowThePointer) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    const NPoint centre = CentreOf(1);
    MoveTo(tabs, centre.x, centre.y);
    Pump();
    EXPECT_EQ(tabs.GetHoverIndex(), 1);
    NCursor* cursor = nullptr;
    EXPECT_EQ(tabs.GetCursorAt(centre.x, centre.y, cursor), NStdCursor::Link);
    // Five pixels past the last tab is still inside the tab set but on no tab; this needs a strip
    // shorter than the area.
    const NRect last = tabs.GetTabRect(2);
    EXPECT_NE(tabs.GetCursorAt(last.right + 5, centre.y, cursor), NStdCursor::Link);

    MoveTo(tabs, last.right + 5, centre.y);
    Pump();
    EXPECT_EQ(tabs.GetHoverIndex(), -1);
    MoveTo(tabs, centre.x, centre.y);
    Pump();
    // Leaving the window clears it as well.
    MoveTo(tabs, 0, 500);
    Pump();
    EXPECT_EQ(tabs.GetHoverIndex(), -1);
}

TEST_F(TabSetTest, HoverFollowsTheStripThatScrollsUnderAStillPointer) {
    NTabSet& tabs = Build(kEight);
    // The pointer is not moved again after this, so a change of hover can come from the scrolling
    // alone.
    const NPoint pointer = CentreOf(1);
    MoveTo(tabs, pointer.x, pointer.y);
    Pump();
    ASSERT_EQ(tabs.GetHoverIndex(), 1);
    tabs.SetFocus();
    for (int step = 0; step < 7; ++step)
        Desktop().KeyDown(kKeyRight);
    Pump();
    ASSERT_GT(tabs.GetScrollOffset(), 0);
    const int32_t under = tabs.GetTabAt(pointer.x, pointer.y);
    EXPECT_NE(under, 1);
    EXPECT_EQ(tabs.GetHoverIndex(), under);
}

TEST_F(TabSetTest, StylePaintsEveryTabWithTheSelectedOneOnTop) {
    NTabSet& tabs = Build({"One", "Two", "Three"});
    tabs.SetSelected(1);
    Pump();
    const NRect first = tabs.GetTabRect(0);
    const NRect second = tabs.GetTabRect(1);
    const NColor light = NTestStyle::StdColor(NStdColor::Light);
    const NColor highlight = NTestStyle::StdColor(NStdColor::Highlight);
    const int32_t y = first.bottom;
    // The leftmost column of tab 0 is its own; its rightmost is shared with tab 1.
    EXPECT_EQ(PixelOf(first.left, y), light);
    EXPECT_EQ(PixelOf(second.left + 1, y), highlight);
    // Where the selected tab overlaps its neighbours, it covers both.
    EXPECT_EQ(PixelOf(first.right, y), highlight);
    EXPECT_EQ(PixelOf(second.right, y), highlight);

    // Another control kind: only the selected tab gets a background, in the full shape colour.
    tabs.SetControlType(NControlType::Panel);
    // Asks for a repaint, so that the pixels read after Pump show the new type.
    tabs.InvalidateInWindow();
    Pump();
    EXPECT_EQ(PixelOf(second.left + 1, y), NTestStyle::StdColor(NStdColor::Shape));
    EXPECT_NE(PixelOf(first.left, y), NTestStyle::StdColor(NStdColor::Shape));
    EXPECT_FALSE(tabs.GetState().colorInversion);
}

TEST_F(TabSetTest, HelpExplainsEveryInput) {
    NTabSet& tabs = Build({"One"});
    tabs.SetHelpText("Pages of settings");
    NXMLItem help("help");
    tabs.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("info", "")), "Pages of settings");
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "Tab-set");
    EXPECT_NE(Utf8(help.GetAttributeOr("control", "")), "");
    ASSERT_EQ(help.GetSubItemCount(), 4);
    EXPECT_EQ(Utf8(help.GetSubItemAt(0)->Name()), "controlitem");
    EXPECT_EQ(Utf8(help.GetSubItemAt(0)->Text()), "<control>Left mouse button</control> selects a tab.");
}

TEST_F(TabSetTest, SwitchingModesWhileShownRearrangesTheStrip) {
    NTabSet& tabs = Build(kEight);
    tabs.SetSelected(7);
    ASSERT_GT(tabs.GetScrollOffset(), 0);
    tabs.SetOptionFlag(true);
    Pump();
    EXPECT_EQ(tabs.GetScrollOffset(), 0);
    EXPECT_FALSE(tabs.GetLeftScrollButton().GetState().visible);
    EXPECT_FALSE(tabs.GetRightScrollButton().GetState().visible);
    EXPECT_EQ(tabs.GetTabRect(7).right, tabs.GetTabArea().right);
    EXPECT_EQ(tabs.GetTabRect(0).left, tabs.GetTabArea().left);

    tabs.SetOptionFlag(false);
    Pump();
    EXPECT_TRUE(tabs.GetLeftScrollButton().GetState().visible);
    EXPECT_TRUE(tabs.GetRightScrollButton().GetState().visible);
    // Tab 7 is still selected, so leaving fit mode scrolls it into view again.
    EXPECT_EQ(tabs.GetTabRect(7).right, tabs.GetTabArea().right);
}

namespace {

/// Deletes or replaces pages of a tab set from its change handler, while random input arrives.
struct PageWrecker : NEventTarget {
    // A fixed seed repeats the same sequence on each run with the same standard library, so a
    // failure can be replayed.
    std::mt19937 random{20261229};
    // tabs and pages must be set before the handler runs; it uses both unchecked.
    NTabSet* tabs = nullptr;
    std::vector<NControl*>* pages = nullptr;
    int deleted = 0;

    // Gives 0 to sides - 1; sides must be at least 1.
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random); }
    // Runs inside the tab set's own notice. About a third of the calls delete a page, a third add
    // a tab with a page, and the rest do nothing; tabs are not removed here, so their number can
    // only grow.
    void OnChange(NOnNotifyParams&) {
        switch (Roll(3)) {
        case 0:
            // With no pages left, Roll(0) would ask for an empty range.
            if (!pages->empty()) {
                const size_t victim = static_cast<size_t>(Roll(static_cast<int>(pages->size())));
                delete (*pages)[victim];
                // The dead pointer is erased at once, or a later roll could delete it twice.
                pages->erase(pages->begin() + static_cast<std::ptrdiff_t>(victim));
                ++deleted;
            }
            break;
        case 1: {
            NControl& page = tabs->GetParent()->AddChild<NControl>("new page");
            pages->push_back(&page);
            tabs->AddTab(NMakeTextContent("New"), &page);
            break;
        }
        default:
            break;
        }
    }
};

} // namespace

TEST_F(TabSetTest, RandomInputWhilePagesComeAndGoKeepsTheSelectionInRange) {
    NTabSet& tabs = Build(kEight);
    PageWrecker wrecker;
    wrecker.tabs = &tabs;
    wrecker.pages = &pages_;
    tabs.changeEvent.AddHandler(&wrecker, &PageWrecker::OnChange);
    const NRect area = tabs.GetTabArea();
    for (int step = 0; step < 400; ++step) {
        // x runs from 20 pixels left of the area to 19 right of it, so some clicks and moves miss
        // the tabs.
        const int32_t x = area.left - 20 + wrecker.Roll(area.right - area.left + 40);
        const int32_t y = wrecker.Roll(tabs.GetHeight());
        switch (wrecker.Roll(6)) {
        case 0:
            ClickAt(tabs, x, y);
            break;
        case 1:
            ClickAt(tabs, x, y, kModRightButton);
            break;
        case 2:
            MoveTo(tabs, x, y);
            break;
        case 3:
            tabs.SetFocus();
            Desktop().KeyDown(wrecker.Roll(2) == 0 ? kKeyLeft : kKeyRight);
            break;
        case 4:
            // Into the tab menu when one is open: a move, a step or a choice.
            Desktop().KeyDown(wrecker.Roll(2) == 0 ? kKeyDown : kKeyEnter);
            break;
        default:
            // Widths run from 120 to 319, which moves the limit of the scroll offset both ways.
            Desktop().ResizeWindow(*window_, {120 + wrecker.Roll(200), 80});
            break;
        }
        Pump();
        // ASSERT stops at the first broken step; going on with a selection out of range would make
        // the later checks meaningless.
        ASSERT_GE(tabs.GetSelected(), 0);
        ASSERT_LT(tabs.GetSelected(), tabs.GetTabCount());
        ASSERT_GE(tabs.GetScrollOffset(), 0);
        // Only the selected tab's page is shown.
        const NControl* shown = tabs.GetPage(tabs.GetSelected());
        for (int32_t i = 0; i < tabs.GetTabCount(); ++i) {
            const NControl* page = tabs.GetPage(i);
            // Tabs whose page was deleted give null and are passed over; if the selected tab's
            // page is gone, the other tabs' pages must still be hidden.
            if (page != nullptr && page != shown) {
                ASSERT_FALSE(page->GetState().visible) << "step " << step << ", tab " << i;
            }
        }
    }
    // Guards the test itself: with hardly any deletions the run would not have tested what it is
    // for.
    EXPECT_GT(wrecker.deleted, 5);
}
