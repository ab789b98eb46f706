/*
 * Entries are added to a chooser by path and id, and the tests check the tree of groups built from
 * the paths, the list of the selected group's entries and the id finally chosen. Entries that all
 * lie at the root are shown in one plain list instead of the tree and list pair. Entries added
 * later take effect on screen with Actualise, and events are delivered when the tests pump the
 * queue, so the order of those calls matters. The first fixture puts the chooser in an ordinary
 * window, while the second runs the chooser's own window modally and drives it by a step posted
 * beforehand.
 */
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NTreeControl.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Chooser = NStringListBoxWithTree;

NStringList PathOf(std::initializer_list<const char*> texts) {
    NStringList path;
    for (const char* text : texts)
        path.Add(NString(text));
    return path;
}

/// The texts of a tree item's children, in order.
std::vector<std::string> ChildNames(const NTreeControlItem& item) {
    std::vector<std::string> names;
    for (const NTreeControlItem* child : item.children)
        names.push_back(Utf8(child->GetText()));
    return names;
}

/// Counts the check events of a list box and remembers the last item they carried.
class CheckRecorder : public NEventTarget {
public:
    explicit CheckRecorder(Chooser::ListBox& list) {
        list.OnItemCheck.AddHandler(this, &CheckRecorder::OnCheck);
    }
    void OnCheck(NOnItemParams<Chooser::EntryItem*>& params) {
        ++count;
        // The text is copied, because the row it belongs to may be gone by the time a test reads
        // it.
        lastText = Utf8(params.item->text);
    }
    int count = 0;
    std::string lastText;
};

/// A chooser filling a shown window of 600 x 400.
class ChooserTest : public NGuiFixture {
protected:
    ChooserTest()
        : window(MakeWindow({600, 400}, {100, 100})), chooser(window.AddChild<Chooser>("chooser", "All")) {
        // Linking the chooser to the window is what makes it fill the client area.
        window.SetLinkedControl(&chooser);
    }

    void Add(std::initializer_list<const char*> path, int32_t id) { chooser.AddItem(PathOf(path), id); }

    void ShowActive() {
        // The entries are brought into the tree and the lists first, so that the sizes are
        // computed for the controls that will really be shown.
        chooser.Actualise();
        window.ComputeMinimalSizes();
        Show(window);
        window.ActivateWindow();
        Pump();
    }

    /// The texts of the shown rows, in order.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const Chooser::EntryItem* item : chooser.GetShownItems())
            texts.push_back(Utf8(item->text));
        return texts;
    }

    /// Clicks the middle of a row of the tree.
    void ClickGroup(NTreeControlItem* group) {
        NTreeControl& tree = chooser.GetTree();
        NRect row;
        // A negative result means that the group has no row on screen, and then the rectangle is
        // of no use. The assertion leaves this helper only; the calling test goes on.
        ASSERT_GE(tree.GetItemRectangle(group, row), 0) << "the group's row is shown";
        ClickAt(tree, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        Pump();
    }

    NWindow& window;
    Chooser& chooser;
};

TEST_F(ChooserTest, OnlyRootEntriesShowOnePlainListOfThemAll) {
    Add({"Gain"}, 7);
    Add({"Mix"}, 3);
    Add({"Output"}, 9);
    ShowActive();

    EXPECT_FALSE(chooser.HasGroups());
    EXPECT_FALSE(chooser.GetSplitter().GetState().visible);
    EXPECT_TRUE(chooser.GetSingleList().IsShownOnScreen());
    // The linked control changes with the mode: the single list while there are no groups, the
    // splitter with tree and list as soon as there is one.
    EXPECT_EQ(chooser.GetLinkedControl(), &chooser.GetSingleList());
    EXPECT_EQ(&chooser.GetShownList(), &chooser.GetSingleList());
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Gain", "Mix", "Output"}));
    EXPECT_EQ(chooser.GetSingleList().GetItemCount(), 3);

    // The first group brings the tree back, with the root's entries beside it.
    Add({"Filter", "Cutoff"}, 11);
    chooser.Actualise();
    Pump();
    EXPECT_TRUE(chooser.GetSplitter().IsShownOnScreen());
    EXPECT_FALSE(chooser.GetSingleList().GetState().visible);
    EXPECT_EQ(chooser.GetLinkedControl(), &chooser.GetSplitter());
    // The root is the selected group, so its three own entries are listed. Cutoff belongs to
    // Filter and is not among them.
    EXPECT_EQ(chooser.GetList().GetItemCount(), 3);
    // A group added while the tree is on show counts among its rows: root, Filter, Analyser.
    Add({"Analyser", "Speed"}, 12);
    chooser.Actualise();
    Pump();
    EXPECT_EQ(chooser.GetTree().GetRowCount(), 3);
}

TEST_F(ChooserTest, GroupsAreMadeOnceAndFoundAgainWithoutRegardToCase) {
    Add({"Filter", "Low", "Gain"}, 1);
    Add({"Filter", "Low", "Frequency"}, 2);
    // Both names are compared without regard to case: "filter" finds the group made as "Filter",
    // which keeps its first spelling, while "HIGH" is new and is made below it.
    Add({"filter", "HIGH", "Gain"}, 3);
    Add({"Output"}, 4);
    // A name holding the separator of joined paths meets no deeper path.
    Add({"Band #1", "Gain"}, 5);
    // Joined with "#", the groups "Band " and "1" would read "Band #1", the same as the single
    // group above. They must stay two different groups.
    Add({"Band ", "1", "Gain"}, 6);
    Add({"Band #1", "Q"}, 7);

    const NTreeControlItem* root = chooser.GetTree().GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Utf8(root->GetText()), "All");
    // Output is an entry of the root and makes no group, so three names remain, in the order in
    // which they first appeared.
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Filter", "Band #1", "Band "}));
    const NTreeControlItem* filter = root->children[0];
    EXPECT_EQ(ChildNames(*filter), (std::vector<std::string>{"Low", "HIGH"}));

    NTreeControlItem* low = chooser.FindGroup(PathOf({"FILTER", "low"}));
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low, filter->children[0]);
    EXPECT_EQ(low->parent, filter);
    // The depth equals the number of names in the group's path, here Filter and Low.
    EXPECT_EQ(low->depth, 2);
    EXPECT_EQ(low->flags, NItemFlags::kEnabled | NItemFlags::kOpen | NItemFlags::kHasCheckBox);
    EXPECT_EQ(low->next, filter->children[1]);
    // A path that leads to no group gives null and makes none, whereas an empty path means the
    // root.
    EXPECT_EQ(chooser.FindGroup(PathOf({"Filter", "Band"})), nullptr);
    EXPECT_EQ(chooser.FindGroup(NStringList()), root);

    ASSERT_EQ(chooser.GetEntryCount(), 7);
    EXPECT_EQ(chooser.GetEntryGroup(0), low);
    EXPECT_EQ(chooser.GetEntryGroup(1), low);
    EXPECT_EQ(chooser.GetEntryGroup(2), filter->children[1]);
    EXPECT_EQ(chooser.GetEntryGroup(3), root);
    // Entries 4 and 6 share the group "Band #1". Entry 5 lies in "1" below "Band ".
    EXPECT_EQ(chooser.GetEntryGroup(4), chooser.GetEntryGroup(6));
    EXPECT_NE(chooser.GetEntryGroup(4), chooser.GetEntryGroup(5));
    // Seven entries have the indexes 0 to 6, so 7 is the first one past the end and gives null
    // instead of failing.
    EXPECT_EQ(chooser.GetEntryGroup(7), nullptr);

    // An empty path is no entry.
    chooser.AddItem(NStringList(), 99);
    EXPECT_EQ(chooser.GetEntryCount(), 7);
}

TEST_F(ChooserTest, SelectingAGroupListsItsEntriesInTheOrderOfAdding) {
    Add({"Filter", "Low", "Gain"}, 1);
    Add({"Output"}, 2);
    Add({"Filter", "Mode"}, 3);
    Add({"Filter", "Low", "Frequency"}, 4);
    Add({"Input"}, 5);
    ShowActive();

    NTreeControl& tree = chooser.GetTree();
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRoot()) << "the tree starts on its root";
    // A group lists only the entries directly in it, so neither Mode nor those of Low appear
    // beside the root's two.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Output", "Input"}));

    NTreeControlItem* low = chooser.FindGroup(PathOf({"Filter", "Low"}));
    ClickGroup(low);
    EXPECT_EQ(tree.GetSelectedItem(), low);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Gain", "Frequency"}));
    EXPECT_EQ(chooser.GetList().GetItemCount(), 2);
    int32_t id = 0;
    // Picking a group makes its first row the current one, so an id can be read without a click in
    // the list.
    ASSERT_TRUE(chooser.GetChosenId(id));
    EXPECT_EQ(id, 1);

    ClickGroup(chooser.FindGroup(PathOf({"Filter"})));
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Mode"}));
}

TEST_F(ChooserTest, SetSelectedIdPicksTheEntryOfTheIdAmongEqualTextsAndPostsNothing) {
    Add({"Band", "Gain"}, 10);
    Add({"Band", "gain"}, 20);
    Add({"Band", "Gain"}, 30);
    Add({"Other"}, 40);
    ShowActive();
    // The counters are attached after the window is shown, so selections made while it was being
    // set up are not counted.
    NPostCounter treeSelections(chooser.GetTree().OnSelectionChange);
    NPostCounter listSelections(chooser.GetList().OnSelect);

    // The order is reversed so that each round has to move the current row. The first round also
    // has to change the group, as the tree starts on its root.
    for (const int32_t id : {30, 20, 10}) {
        chooser.SetSelectedId(id);
        Pump();
        EXPECT_EQ(chooser.GetTree().GetSelectedItem(), chooser.FindGroup(PathOf({"Band"})));
        EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Gain", "gain", "Gain"}));
        // The ids are ten times the row's place counted from one: 30 is row 2, 20 is row 1 and 10
        // is row 0. A search by text would end on the same row for 30 and 10.
        EXPECT_EQ(chooser.GetList().GetCurrentIndex(), id / 10 - 1);
        int32_t chosen = 0;
        ASSERT_TRUE(chooser.GetChosenId(chosen));
        EXPECT_EQ(chosen, id);
    }
    EXPECT_EQ(treeSelections.Delivered(), 0);
    EXPECT_EQ(listSelections.Delivered(), 0);

    // An unknown id leaves the group and the row as they are.
    try {
        chooser.SetSelectedId(50);
        ADD_FAILURE() << "no throw";
    } catch (const NException& error) {
        EXPECT_EQ(Utf8(error.Message()), "Unknown item to set.");
    }
    EXPECT_EQ(chooser.GetTree().GetSelectedItem(), chooser.FindGroup(PathOf({"Band"})));
    // Row 0 is where the last round of the loop, with id 10, left the list.
    EXPECT_EQ(chooser.GetList().GetCurrentIndex(), 0);
}

TEST_F(ChooserTest, SetSelectedIdReachesTheSingleList) {
    Add({"A"}, 1);
    Add({"B"}, 2);
    Add({"A"}, 3);
    ShowActive();
    // With root entries only, the single list is the one on show. Id 3 is the second "A", so row 2
    // is right and row 0 would mean a match by text.
    chooser.SetSelectedId(3);
    EXPECT_EQ(chooser.GetSingleList().GetCurrentIndex(), 2);
    int32_t chosen = 0;
    ASSERT_TRUE(chooser.GetChosenId(chosen));
    EXPECT_EQ(chosen, 3);
}

TEST_F(ChooserTest, ACheckEventOfARowThatAGroupChangeRebuiltIsDropped) {
    Add({"Filter", "Gain"}, 1);
    Add({"Filter", "Frequency"}, 2);
    Add({"Output", "Level"}, 3);
    ShowActive();
    Chooser::ListBox& list = chooser.GetList();
    list.SetOption(NListBoxCore::kItemChecks, true);
    CheckRecorder checks(list);
    chooser.SetSelectedId(2);
    Pump();

    // Delivered while the row lives.
    const NRect box = list.GetCheckBoxRectangle(1);
    ClickAt(list, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Pump();
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(checks.lastText, "Frequency");

    // The user picks another group while the check of a row is still queued behind the tree's event: the
    // rows are rebuilt first.
    chooser.GetTree().SetSelectedItem(chooser.FindGroup(PathOf({"Output"})), true);
    list.ToggleItemCheck(1, true);
    Pump();
    // The count stays at the one check delivered earlier. A second one would hand the recorder an
    // item whose row is gone.
    EXPECT_EQ(checks.count, 1) << checks.lastText;
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Level"}));
}

/// The chooser's own window, shown modally.
class ChooserWindowTest : public NGuiFixture {
protected:
    ChooserWindowTest()
        : chooser(Adopt(std::make_unique<NStringListBoxWithTreeWindow>("ParameterSelector",
                                                                       "Select parameter", "Parameters"))) {}

    /// Runs the window modally while `step` drives it; the window's result.
    template <class Step> int32_t RunModal(Step step) {
        // ShowModal returns only when the window closes, so the step is posted first and runs
        // inside the modal loop. Its own Pump lets the window finish showing before any input
        // arrives. Every step has to end by closing the window.
        Desktop().Post([this, step] {
            Pump();
            step();
        });
        const int32_t result = chooser.ShowModal(nullptr);
        // Clicks that follow closely after a window was hidden are dropped, so the clock moves on
        // before anything else is clicked.
        Desktop().AdvanceClock(200);
        return result;
    }

    void DoubleClickRow(Chooser::ListBox& list, int32_t index) {
        const NRect row = list.GetItemRectangle(index);
        // The double click takes place where the pointer is, so the pointer has to be moved to the
        // row first.
        MoveTo(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        Desktop().DoubleClick(kModLeftButton);
    }

    NControl* FindChild(const char* id) const {
        for (NControl* child : chooser.GetChildren()) {
            if (child->GetID() == NString(id))
                return child;
        }
        return nullptr;
    }

    NStringListBoxWithTreeWindow& chooser;
};

TEST_F(ChooserWindowTest, ItIsAWindowWithOkAndCancelThatKeepsNoChildState) {
    EXPECT_TRUE(chooser.IsWindow());
    EXPECT_NE(chooser.GetTopLevel(), nullptr);
    EXPECT_EQ(Utf8(chooser.GetCaption()), "Select parameter");
    EXPECT_FALSE(chooser.GetState().saveSubcontrolState);
    EXPECT_TRUE(chooser.GetState().helpGroup);
    // FindChild gives null for an unknown id, and the cast passes null on, so a missing button and
    // a child of another type both fail here.
    EXPECT_NE(dynamic_cast<NButton*>(FindChild("okbutton")), nullptr);
    EXPECT_NE(dynamic_cast<NButton*>(FindChild("cancelbutton")), nullptr);
}

TEST_F(ChooserWindowTest, ADoubleClickOnARowClosesWithAcceptedAndTheIdStaysReadable) {
    chooser.AddItem(PathOf({"Filter", "Gain"}), 4);
    chooser.AddItem(PathOf({"Filter", "Frequency"}), 8);
    chooser.SetSelectedId(4);
    // The window starts with id 4 in row 0, and the double click goes to row 1. It therefore has
    // to select the row as well as accept it, and the chosen id is read after the window has
    // closed.
    const int32_t result = RunModal([this] { DoubleClickRow(chooser.GetList(), 1); });
    EXPECT_EQ(result, kModalAccepted);
    int32_t id = 0;
    ASSERT_TRUE(chooser.GetChosenId(id));
    EXPECT_EQ(id, 8);
}

TEST_F(ChooserWindowTest, ReturnInTheListAcceptsTheCurrentRow) {
    chooser.AddItem(PathOf({"Filter", "Gain"}), 4);
    chooser.AddItem(PathOf({"Filter", "Frequency"}), 8);
    // The second row is made the current one, so that accepting the first row by default would
    // give 4 and fail.
    chooser.SetSelectedId(8);
    const int32_t result = RunModal([this] {
        chooser.GetList().SetFocus();
        Desktop().KeyDown(kKeyEnter);
        Desktop().KeyUp(kKeyEnter);
    });
    EXPECT_EQ(result, kModalAccepted);
    int32_t id = 0;
    ASSERT_TRUE(chooser.GetChosenId(id));
    EXPECT_EQ(id, 8);
}

TEST_F(ChooserWindowTest, ADoubleClickOnTheSingleListClosesToo) {
    chooser.AddItem(PathOf({"Gain"}), 4);
    chooser.AddItem(PathOf({"Mix"}), 5);
    chooser.Actualise();
    EXPECT_EQ(RunModal([this] { DoubleClickRow(chooser.GetSingleList(), 0); }), kModalAccepted);
    int32_t id = 0;
    ASSERT_TRUE(chooser.GetChosenId(id));
    EXPECT_EQ(id, 4);
}

TEST_F(ChooserWindowTest, ADoubleClickInAListWithoutRowsLeavesTheWindowOpen) {
    // The root holds no entry, so its list stays empty.
    chooser.AddItem(PathOf({"Filter", "Gain"}), 4);
    // No id is selected here, so the tree stays on its root, whose list is empty because the only
    // entry lies in Filter.
    chooser.Actualise();
    bool stillOpen = false;
    const int32_t result = RunModal([this, &stillOpen] {
        Chooser::ListBox& list = chooser.GetList();
        ASSERT_EQ(list.GetItemCount(), 0);
        MoveTo(list, list.GetClientRectangle().left + 10, list.GetClientRectangle().top + 10);
        Desktop().DoubleClick(kModLeftButton);
        // The double click has to be handled before the visibility is read, or the window would
        // count as open merely because nothing had happened yet.
        Pump();
        stillOpen = chooser.IsWindowVisible();
        // The window is still open at this point, so Cancel has to end the modal run.
        ClickAt(*FindChild("cancelbutton"), 5, 5);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, kModalCancelled);
    int32_t id = -1;
    EXPECT_FALSE(chooser.GetChosenId(id));
    // When no entry is chosen the call returns false and leaves the caller's variable untouched.
    EXPECT_EQ(id, -1);
}

} // namespace
