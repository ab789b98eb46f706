/*
 * Exercises parents, ids, the tab ring, focus, event hooks, deletion, input flags and styles of
 * controls that have no system window. Many tests start from SmallTree, change links or flags, and
 * read the result back through getters, the hook list or the ring printed as ids. Children live on
 * the heap and belong to their parent, so a test destroys one with delete on the reference that
 * AddChild returned, and must not use that reference afterwards. Focus and hooks are kept by the
 * window's top-level part, which is why they are read through the window. Where a control is added
 * after SmallTree's constructor and the ring matters, BuildTabRing has to run again first.
 */
#include "ControlTestSupport.h"

#include "foundation/text/NFormatter.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayout.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ControlTree, ControlsWithoutIdCountUpAcrossWindows) {
    NControl first(nullptr, NString());
    NControl named(nullptr, "named");
    NControl& second = named.AddChild<NControl>(NString());
    NControl third(nullptr, NString());
    // The first number is read instead of assumed, so unnamed controls made earlier in the process
    // do not matter. If first got 7, second is 8 although it sits in another window, and third is
    // 9; the control with an id of its own uses up no number.
    const int64_t start = first.GetID().ToInteger();
    EXPECT_EQ(Utf8(second.GetID()), Utf8(NIntegerToString(start + 1)));
    EXPECT_EQ(Utf8(third.GetID()), Utf8(NIntegerToString(start + 2)));
    EXPECT_EQ(Utf8(named.GetID()), "named");
}

TEST(ControlTree, ChildrenKnowTheirWindowAndLeaveTheirParentInOrder) {
    SmallTree tree;
    EXPECT_EQ(tree.b.GetWindow(), &tree.window);
    EXPECT_EQ(tree.b.GetParent(), &tree.panel);
    EXPECT_TRUE(tree.window.IsWindow());
    EXPECT_FALSE(tree.panel.IsWindow());
    // A control below the window has no top-level part, so callers must go to the window for the
    // focus and the hook list.
    EXPECT_EQ(tree.panel.GetTopLevel(), nullptr);

    // The child's destructor takes it out of the panel's list. If it stayed there, the panel would
    // delete it a second time when the tree goes.
    delete &tree.b;
    const NList<NControl*>& children = tree.panel.GetChildren();
    ASSERT_EQ(children.GetCount(), 2);
    EXPECT_EQ(children[0], &tree.a);
    EXPECT_EQ(children[1], &tree.c);
}

TEST(ControlTree, IdPathJoinsTheIdsFromTheRootCutWhenAsked) {
    NControl window(nullptr, "settings");
    NControl& panel = window.AddChild<NControl>("display");
    NControl& control = panel.AddChild<NControl>("zoom");
    EXPECT_EQ(Utf8(control.GetIDPath()), "settings_display_zoom");
    // The limit applies to each id, not to the whole path: settings, display and zoom become set,
    // dis and zoo, joined afterwards.
    EXPECT_EQ(Utf8(control.GetIDPath(3)), "set_dis_zoo");
    // Zero is a real limit that leaves nothing of the id; it does not mean uncut.
    EXPECT_EQ(Utf8(window.GetIDPath(0)), "");
}

TEST(ControlTree, TabRingLinksTheTreeDepthFirstInBothDirections) {
    SmallTree tree;
    tree.a.AddChild<NControl>("a1");
    // The ring was linked in SmallTree's constructor, before a1 existed, so it is built again to
    // take a1 in behind its parent.
    tree.window.BuildTabRing();
    EXPECT_EQ(tree.RingForward(), "window panel a a1 b c ");
    // Backwards the walk also starts at the window, whose predecessor is the last control of the
    // tree, c. The walk stops on returning to the window, so its id appears once.
    EXPECT_EQ(tree.RingBackward(), "window c b a1 a panel ");
}

TEST(ControlTree, DestroyedControlLeavesEveryLinkThatNamedIt) {
    SmallTree tree;
    tree.window.AddEventHook();
    tree.a.AddEventHook();
    // Registering the same control twice must leave no stale entry: once a is gone, the list may
    // hold just the window and b.
    tree.a.AddEventHook();
    tree.b.AddEventHook();
    // Setting the focus records it twice over: as the window's focused control and as the focus
    // child of the panel. Both have to be cleared when a goes.
    tree.a.SetFocus();
    ASSERT_EQ(tree.Focused(), &tree.a);
    ASSERT_EQ(tree.panel.GetFocusChild(), &tree.a);
    tree.panel.SetHoverChild(&tree.a);
    tree.panel.CaptureMouseFor(&tree.a);
    tree.panel.SetLinkedControl(&tree.a);
    // A sibling and the window both attach the same control, so the cleanup has to reach holders
    // other than the parent.
    tree.c.SetAttachedControl(&tree.a);
    tree.window.SetAttachedControl(&tree.a);
    // The watch has to be taken while a exists. It is an object of its own and can still be asked
    // after the deletion, when tree.a must not be touched.
    const NControlWatch watch = tree.a.Watch();
    ASSERT_TRUE(watch.IsAlive());

    delete &tree.a;

    EXPECT_FALSE(watch.IsAlive());
    EXPECT_EQ(tree.Focused(), nullptr);
    ASSERT_EQ(tree.Hooks().GetCount(), 2);
    EXPECT_EQ(tree.Hooks()[0], &tree.window);
    EXPECT_EQ(tree.Hooks()[1], &tree.b);
    EXPECT_EQ(tree.panel.GetFocusChild(), nullptr);
    EXPECT_EQ(tree.panel.GetHoverChild(), nullptr);
    EXPECT_EQ(tree.panel.GetCaptureChild(), nullptr);
    EXPECT_EQ(tree.window.GetCaptureChild(), nullptr) << "the capture went with its holder";
    EXPECT_EQ(tree.panel.GetLinkedControl(), nullptr);
    EXPECT_EQ(tree.c.GetAttachedControl(), nullptr);
    EXPECT_EQ(tree.window.GetAttachedControl(), nullptr);
    // BuildTabRing is not called after the deletion, so the destructor itself must have joined
    // panel and b in both directions.
    EXPECT_EQ(tree.RingForward(), "window panel b c ");
    EXPECT_EQ(tree.RingBackward(), "window c b panel ");
}

TEST(ControlTree, DestroyedSubtreeTakesItsFocusAndHooksAlong) {
    SmallTree tree;
    tree.window.AddEventHook();
    tree.c.AddEventHook();
    tree.b.SetFocus();
    // The focus chain names the direct child at each level: focusing b makes the panel, not b, the
    // window's focus child. Deleting the panel therefore breaks the chain at the window as well.
    ASSERT_EQ(tree.window.GetFocusChild(), &tree.panel);

    delete &tree.panel;

    EXPECT_EQ(tree.Focused(), nullptr);
    EXPECT_EQ(tree.window.GetFocusChild(), nullptr);
    ASSERT_EQ(tree.Hooks().GetCount(), 1);
    EXPECT_EQ(tree.Hooks()[0], &tree.window);
    EXPECT_EQ(tree.RingForward(), "window ");
    // RingForward prints the same text when the next link is null, because its loop ends there
    // too. This check tells a ring of one control, linked to itself, from a broken one.
    EXPECT_EQ(tree.window.GetNextInTabRing(), &tree.window);
}

TEST(ControlTree, DeleteChildrenRemovesOnlyTheDeletedControlsFromTheHooks) {
    SmallTree tree;
    tree.window.AddEventHook();
    // Becoming the default button also enters the control in the event hooks, as the list at the
    // end shows: it holds a, which never calls AddEventHook here.
    tree.a.MakeDefaultButton();
    tree.c.MakeDefaultButton();
    tree.b.EditState().keptOnClear = true;
    tree.c.SetFocus();
    const NControlWatch c = tree.c.Watch();

    // Deletion starts at index 1. Index 0 (a) is out of range, index 1 (b) is flagged to be kept,
    // and index 2 (c) goes. The result is true because c held the focus.
    EXPECT_TRUE(tree.panel.DeleteChildren(1));

    EXPECT_FALSE(c.IsAlive());
    const NList<NControl*>& children = tree.panel.GetChildren();
    ASSERT_EQ(children.GetCount(), 2) << "a lies before the index, b is kept";
    EXPECT_EQ(children[0], &tree.a);
    EXPECT_EQ(children[1], &tree.b);
    ASSERT_EQ(tree.Hooks().GetCount(), 2);
    EXPECT_EQ(tree.Hooks()[0], &tree.window);
    EXPECT_EQ(tree.Hooks()[1], &tree.a);
    EXPECT_EQ(tree.Focused(), nullptr);
    EXPECT_EQ(tree.RingForward(), "window panel a b ");
}

/// A control whose destructor still reaches the part it made, as composite controls do (a graph editor
/// and its zoomers).
class Composite : public NControl {
public:
    // The base must be constructed before AddChild can be called on it, and it is, since bases
    // come before members. The part is then an ordinary child of this control.
    Composite(NControl* owner, NString id, std::string& seen)
        : NControl(owner, std::move(id)), part_(AddChild<NControl>("part")), seen_(seen) {}
    // Runs before NControl's destructor, so the part is still there as long as whoever deletes
    // this control has not deleted its children first.
    ~Composite() override { seen_ = Utf8(part_.GetID()); }

private:
    // A plain reference that owns nothing: the part is deleted as a child by the control base.
    NControl& part_;
    std::string& seen_;
};

TEST(ControlTree, DeleteChildrenLetsEachChildsDestructorReachItsOwnChildren) {
    SmallTree tree;
    std::string seen;
    tree.panel.AddChild<Composite>("composite", seen);
    tree.panel.DeleteChildren();
    EXPECT_EQ(seen, "part");
    EXPECT_TRUE(tree.panel.GetChildren().IsEmpty());
}

TEST(ControlTree, DeleteChildrenFromTheStartTellsWhetherTheFocusWentWithThem) {
    SmallTree tree;
    tree.window.AddEventHook();
    // A grandchild of the panel, so the focus is later lost from deeper down than the children
    // being deleted.
    NControl& deep = tree.b.AddChild<NControl>("deep");
    tree.window.BuildTabRing();
    tree.panel.MakeLayout<NLayout>();

    tree.a.SetFocus();
    NControl other(nullptr, "other");
    other.AddChild<NControl>("x");
    // The focus is on a in the first window while x is deleted in the second, so the answer must
    // come from the deleted controls' own window.
    EXPECT_FALSE(other.DeleteChildren()) << "another window's focus is not this one's";

    deep.SetFocus();
    tree.panel.SetLinkedControl(&tree.a);
    EXPECT_TRUE(tree.panel.DeleteChildren());
    EXPECT_TRUE(tree.panel.GetChildren().IsEmpty());
    EXPECT_TRUE(tree.panel.GetLayouts().IsEmpty());
    EXPECT_EQ(tree.panel.GetLinkedControl(), nullptr);
    ASSERT_EQ(tree.Hooks().GetCount(), 1);
    EXPECT_EQ(tree.Hooks()[0], &tree.window);
    EXPECT_EQ(tree.RingForward(), "window panel ");

    // The control brings a hook but no focus, so this second call returns false and still has to
    // clear the hook.
    tree.panel.AddChild<NControl>("later").AddEventHook();
    EXPECT_FALSE(tree.panel.DeleteChildren()) << "the focus left with the first call";

    tree.window.DeleteChildren();
    ASSERT_EQ(tree.Hooks().GetCount(), 1) << "the window keeps its own move and resize hook";
    EXPECT_EQ(tree.Hooks()[0], &tree.window);
    EXPECT_EQ(tree.RingForward(), "window ");
}

TEST(ControlTree, DeletingAWindowDeletesItsWholeTreeInChildOrder) {
    std::vector<std::string> order;
    class Recording : public NControl {
    public:
        Recording(NControl* parent, NString id, std::vector<std::string>& order)
            : NControl(parent, std::move(id)), order_(order) {}
        // The id can still be read here, because the NControl part is destroyed after this body.
        ~Recording() override { order_.push_back(Utf8(GetID())); }

    private:
        std::vector<std::string>& order_;
    };
    auto window = std::make_unique<Recording>(nullptr, "window", order);
    auto& panel = window->AddChild<Recording>("panel", order);
    panel.AddChild<Recording>("a", order);
    panel.AddChild<Recording>("b", order);
    window->AddChild<Recording>("side", order);
    // The window is deleted by hand so that the vector is complete before the comparison. A
    // subtree finishes before its next sibling starts, hence a and b come before side.
    window.reset();
    // A derived destructor runs before the base's, so a parent records itself before its children go.
    EXPECT_EQ(order, (std::vector<std::string>{"window", "panel", "a", "b", "side"}));
}

TEST(ControlTree, OwnedObjectsGoWithTheControl) {
    int deleted = 0;
    class Counted : public NObject {
    public:
        explicit Counted(int& deleted) : deleted_(deleted) {}
        ~Counted() override { ++deleted_; }

    private:
        // Refers to the test's counter, which is declared outside the inner block and so outlives
        // the window and its objects.
        int& deleted_;
    };
    {
        NControl window(nullptr, "window");
        window.AdoptObject(std::make_unique<Counted>(deleted));
        window.AdoptObject(std::make_unique<Counted>(deleted));
        window.DeleteOwnedObjects();
        EXPECT_EQ(deleted, 2);
        EXPECT_TRUE(window.GetOwnedObjects().IsEmpty());
        window.AddChild<NControl>("child").AdoptObject(std::make_unique<Counted>(deleted));
    }
    // Two objects went on request and one with the child when the block ended. Had the window kept
    // the first two, they would have been deleted again and the count would be higher.
    EXPECT_EQ(deleted, 3);
}

TEST(ControlTree, TakesInputOnlyWhereEveryAncestorPassesItDown) {
    struct Case {
        const char* name;
        bool parentEnabled;
        bool parentPasses;
        bool childThroughParent;
        bool childEnabled;
        bool takesInput;
    };
    // The rows follow one rule: the child and its parent must both be enabled, and either the
    // parent passes input down or the child takes it through its parent. A disabled parent blocks
    // the child even with inputThroughParent set.
    const Case cases[] = {
        {"all enabled", true, true, false, true, true},
        {"child disabled", true, true, false, false, false},
        {"parent disabled", false, true, false, true, false},
        {"parent disabled, child through parent", false, true, true, true, false},
        {"parent passes nothing", true, false, false, true, false},
        {"parent passes nothing, child through parent", true, false, true, true, true},
    };
    for (const Case& test : cases) {
        NControl window(nullptr, "window");
        NControl& parent = window.AddChild<NControl>("parent");
        NControl& child = parent.AddChild<NControl>("child");
        parent.EditState().enabled = test.parentEnabled;
        parent.EditState().passesInputToChildren = test.parentPasses;
        child.EditState().inputThroughParent = test.childThroughParent;
        child.EditState().enabled = test.childEnabled;
        EXPECT_EQ(child.TakesInput(), test.takesInput) << test.name;
    }
}

TEST(ControlTree, DisablingTheFocusedControlMovesTheFocusOn) {
    SmallTree tree;
    // The window and the panel lie on the ring between c and a. As tab stops they would take the
    // focus before the ring got round to a.
    tree.window.EditState().tabStop = false;
    tree.panel.EditState().tabStop = false;
    tree.b.SetAttachedControl(&tree.c);

    tree.a.SetFocus();
    tree.c.SetEnabled(false);
    EXPECT_EQ(tree.Focused(), &tree.a) << "an unfocused control leaves the focus alone";
    tree.c.SetEnabled(true);

    tree.b.SetFocus();
    // The attached c is disabled along with b before the focus looks for a new place. From b the
    // search passes c, the window and the panel and ends at a.
    tree.b.SetEnabled(false);
    EXPECT_FALSE(tree.c.GetState().enabled) << "the attached control follows";
    EXPECT_EQ(tree.Focused(), &tree.a) << "b and c are disabled: the ring wraps to a";
    EXPECT_TRUE(tree.a.IsOnFocusChain());
    EXPECT_FALSE(tree.b.IsOnFocusChain());
}

TEST(ControlTree, InitialFocusIsTheFirstControlInTabOrderThatCanTakeIt) {
    SmallTree tree;
    tree.window.EditState().tabStop = false;
    tree.panel.EditState().tabStop = false;
    tree.a.SetEnabled(false);
    // The call does two things: it returns the first control able to take the focus and, as
    // nothing is focused yet, focuses it.
    EXPECT_EQ(tree.window.FindInitialFocus(), &tree.b);
    EXPECT_EQ(tree.Focused(), &tree.b);
    tree.c.SetFocus();
    // The result is still the first candidate and not the control that has the focus, so b is
    // returned while c stays focused.
    EXPECT_EQ(tree.window.FindInitialFocus(), &tree.b);
    EXPECT_EQ(tree.Focused(), &tree.c) << "a focus already set stays";
    tree.panel.DeleteChildren();
    // With the children gone, just the window and the panel are left and neither is a tab stop, so
    // there is no candidate.
    EXPECT_EQ(tree.window.FindInitialFocus(), nullptr);
    EXPECT_EQ(tree.Focused(), nullptr);
}

TEST(ControlTree, LinkedControlIsLaidOutAndFormerOnesStaySo) {
    SmallTree tree;
    tree.panel.SetLinkedControl(&tree.a);
    EXPECT_TRUE(tree.a.GetState().laidOut);
    tree.panel.SetLinkedControl(&tree.b);
    EXPECT_EQ(tree.panel.GetLinkedControl(), &tree.b);
    // Replacing the link does not take the flag back from the control that was linked before.
    EXPECT_TRUE(tree.a.GetState().laidOut);
    EXPECT_TRUE(tree.b.GetState().laidOut);
}

TEST(ControlTree, StyleChangeDetachesTheTreeAndAsksForANewMinimalSize) {
    SmallTree tree;
    tree.window.EditState().minimalSizeDetected = true;
    tree.window.EditState().styleAttached = true;
    tree.panel.EditState().styleAttached = true;
    tree.a.EditState().styleAttached = true;
    tree.c.EditState().styleAttached = true;
    tree.b.EditState().styleAttached = false;
    // Marked attached below a control that is not. It shows where the walk through the tree stops.
    NControl& belowDetached = tree.b.AddChild<NControl>("below");
    belowDetached.EditState().styleAttached = true;
    NControl other(nullptr, "other");

    NTestStyle style;
    // The style is set on the panel, yet the window loses its attached flag and its detected
    // minimal size too, so the change works on the whole window and not just below the panel.
    tree.panel.SetStyle(&style);

    EXPECT_EQ(tree.a.GetStyle(), &style);
    EXPECT_FALSE(tree.window.GetState().styleAttached);
    EXPECT_FALSE(tree.a.GetState().styleAttached);
    EXPECT_FALSE(tree.c.GetState().styleAttached);
    EXPECT_TRUE(belowDetached.GetState().styleAttached) << "a detached control's subtree is skipped";
    EXPECT_FALSE(tree.window.GetState().minimalSizeDetected);

    // c has no style set on itself; what other receives is the one c gets from the panel.
    other.UseStyleOf(&tree.c);
    EXPECT_EQ(other.GetStyle(), &style);
    tree.window.SetStyle(nullptr);
    other.UseStyleOf(&tree.window);
    EXPECT_EQ(other.GetStyle(), nullptr);
}

TEST(ControlTree, RefreshHandlerBringsTheDisplayUpToDate) {
    class Display : public NControl {
    public:
        using NControl::NControl;
        int actualised = 0;
        void Actualise() override { ++actualised; }
    };
    NControl window(nullptr, "window");
    NControl& source = window.AddChild<NControl>("value");
    Display& display = window.AddChild<Display>("display");
    // The handler is a member of NControl, so the target is passed as an NControl pointer. The
    // virtual call to Actualise still reaches Display.
    source.changeEvent.AddHandler(static_cast<NControl*>(&display), &NControl::OnRefreshHandler);
    EXPECT_TRUE(source.CallChange());
    EXPECT_EQ(display.actualised, 1);
}

} // namespace
