/*
 * Drives a file selector, which pairs a folder tree with a file list, inside a window that the
 * dialog fixture shows. The tests change it in two ways, by simulated clicks or by calls such as
 * SetPath(), and compare what is then listed, selected and announced. Event counts are read after
 * Pump(), since the selector posts its events. The tests lean on the files the fixture puts under
 * its root, among them b.htm, c.txt and sub/x.htm, and on an Other folder without files.
 */
#include "FileDialogFixture.h"

#include "support/NTestText.h"

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventTarget.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/files/NFileSelector.h"
#include "gui/widgets/NSplitter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

/// Counts the selector's three events.
class SelectorEvents : public NEventTarget {
public:
    // Counting starts here, so events raised before the construction are not in the numbers.
    explicit SelectorEvents(NFileSelector& selector) {
        selector.FolderChanged.AddHandler(this, &SelectorEvents::OnFolder);
        selector.FileClicked.AddHandler(this, &SelectorEvents::OnClicked);
        selector.FileActivated.AddHandler(this, &SelectorEvents::OnActivated);
    }
    void OnFolder(NOnNotifyParams&) { ++folders; }
    void OnClicked(NOnNotifyParams&) { ++clicks; }
    void OnActivated(NOnNotifyParams&) { ++activations; }
    int folders = 0;
    int clicks = 0;
    int activations = 0;
};

class FileSelectorTest : public FileDialogFixture {
protected:
    // Each call opens a window of its own, so one test can hold several selectors. The filters go
    // in as a pointer; the callers keep the lists in locals that last until the test ends.
    NFileSelector& MakeSelector(uint16_t options, const NFileFilterList* filters = nullptr) {
        NWindow& window = MakeWindow({600, 400}, {50, 50});
        auto& selector = window.AddChild<NFileSelector>("selector", Root(), filters, options);
        window.SetLinkedControl(&selector);
        Show(window);
        return selector;
    }
};

TEST_F(FileSelectorTest, IsOneHelpGroupWhoseItemsExplainThemselves) {
    NFileSelector& selector = MakeSelector(kFileSelectorDefault);
    EXPECT_TRUE(selector.GetState().helpGroup);
    EXPECT_TRUE(selector.HasItemHints());
    NXMLItem help("help");
    selector.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "File selector");
    // Tree and list hand help requests on to their parent, which is how the whole selector answers
    // as one control.
    EXPECT_TRUE(selector.GetTree().GetState().useParentHelp);
    EXPECT_TRUE(selector.GetList().GetState().useParentHelp);
}

// Under the default options the list drops its icons when the filters name one extension in all,
// as they would all look alike: {htm} gives none, {htm, txt} and no filters give icons. With
// kFileSelectorListIcons alone, {htm} keeps them.
TEST_F(FileSelectorTest, OptionsChooseIconsAndTheTree) {
    const NFileFilterList one = Filters({{"HTM", "htm"}});
    const NFileFilterList two = Filters({{"HTM", "htm"}, {"Texts", "txt"}});
    struct Case {
        const char* what;
        uint16_t options;
        const NFileFilterList* filters;
        bool listIcons;
        bool splitter;
    };
    const Case cases[] = {
        {"one extension in all", kFileSelectorDefault, &one, false, true},
        {"two extensions in all", kFileSelectorDefault, &two, true, true},
        {"no filters", kFileSelectorDefault, nullptr, true, true},
        {"icons without the exception", kFileSelectorListIcons, &one, true, true},
        {"no tree", kFileSelectorDefault | kFileSelectorNoTree, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NFileSelector& selector = MakeSelector(c.options, c.filters);
        EXPECT_EQ(selector.GetList().ShowsIcons(), c.listIcons);
        EXPECT_EQ(selector.GetSplitter() != nullptr, c.splitter);
        // GetTree() is valid in the "no tree" row too: the control exists there but is invisible,
        // and just the splitter is null.
        EXPECT_EQ(selector.GetTree().GetState().visible, c.splitter);
    }
}

TEST_F(FileSelectorTest, AClickPostsClickedAndADoubleClickActivatesOnce) {
    NFileSelector& selector = MakeSelector(kFileSelectorDefault);
    SelectorEvents events(selector);
    NFileListBox& list = selector.GetList();
    const NRect row = list.GetItemRectangle(list.FindItem("c.txt"));
    ClickAt(list, row.left + 5, (row.top + row.bottom) / 2);
    Pump();
    EXPECT_EQ(events.clicks, 1);
    EXPECT_EQ(events.activations, 0);
    // Sets the single click and the double click apart in time, so that they do not run together
    // into one series of clicks.
    Desktop().AdvanceClock(1000);
    Desktop().DoubleClick(kModLeftButton);
    Pump();
    EXPECT_EQ(events.activations, 1);
    EXPECT_EQ(Utf8(selector.GetSelectedFileName()), "c.txt");

    // The file is found without regard to case, and the selector then reports the name as it is on
    // disk, x.htm.
    selector.SetPath("sub", "X.HTM");
    Pump();
    EXPECT_EQ(events.folders, 0) << "code posts nothing";
    EXPECT_EQ(Utf8(selector.GetSelectedFileName()), "x.htm");
    EXPECT_EQ(Utf8(selector.GetRelativePath()), "sub");
    // Unlike SetPath(), this selection in the tree is announced: one FolderChanged, and the list
    // is refilled from Other.
    selector.GetTree().SelectPath("Other", true);
    Pump();
    EXPECT_EQ(events.folders, 1);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(FileSelectorTest, AFolderOutOfReachLeavesTheListEmptyAndDisabled) {
    NFileSelector& selector = MakeSelector(kFileSelectorDefault);
    selector.SetPath("sub", "");
    ASSERT_EQ(selector.GetList().GetItemCount(), 1);
    // The folder vanishes without the selector being told, so it is Refresh() that has to find
    // out.
    std::filesystem::remove_all(root_ / "sub");
    selector.Refresh("");
    EXPECT_EQ(selector.GetList().GetItemCount(), 0);
    EXPECT_FALSE(selector.GetList().GetState().enabled);

    std::filesystem::create_directories(root_ / "sub");
    MakeFile("sub/back.txt");
    // Once the folder can be read again, the same call enables the list and selects the file it is
    // given.
    selector.Refresh("back.txt");
    EXPECT_TRUE(selector.GetList().GetState().enabled);
    EXPECT_EQ(Utf8(selector.GetSelectedFileName()), "back.txt");
}

TEST_F(FileSelectorTest, SetFiltersKeepsTheSelectedFileWhileItIsListed) {
    const NFileFilterList all = Filters({{"All", "htm;txt"}});
    const NFileFilterList pages = Filters({{"HTM", "htm"}});
    const NFileFilterList texts = Filters({{"Texts", "txt"}});
    NFileSelector& selector = MakeSelector(kFileSelectorDefault, &all);
    selector.SelectFile("B.HTM");
    // The new filter still takes b.htm, so the refill must find it again by name. The next one
    // takes just txt files, b.htm drops out, and the selection falls to c.txt.
    selector.SetFilters(&pages);
    EXPECT_EQ(Utf8(selector.GetSelectedFileName()), "b.htm");
    selector.SetFilters(&texts);
    EXPECT_EQ(Utf8(selector.GetSelectedFileName()), "c.txt") << "the only file listed is current";
    EXPECT_EQ(selector.GetList().GetItemCount(), 1);
}

/// The list's own state names a file of the folder the tree restores: restored in one pass, it would be
/// applied to the list of the folder shown before.
TEST_F(FileSelectorTest, RestoringSelectsTheFolderThenTheFileInIt) {
    // A second file in sub, sorted after x.htm: ending up on y.htm shows that the file was
    // restored and not merely the first row taken.
    MakeFile("sub/y.htm");
    NFileSelector& source = MakeSelector(kFileSelectorDefault);
    source.SetPath("sub", "y.htm");
    NXMLItem state("Selector");
    source.SaveState(state);

    NFileSelector& target = MakeSelector(kFileSelectorDefault);
    // Starts the target on another folder and file, so nothing checked below holds before
    // LoadState().
    target.SelectFile("a.htm");
    SelectorEvents events(target);
    target.LoadState(state);
    EXPECT_EQ(Utf8(target.GetRelativePath()), "sub");
    EXPECT_EQ(Utf8(target.GetSelectedFileName()), "y.htm");
    // The tree's restore announces its folder; that must not refill the list over the restored selection.
    Pump();
    EXPECT_EQ(Utf8(target.GetSelectedFileName()), "y.htm");
    EXPECT_EQ(events.folders, 1);
    // Both children must still take part in saving afterwards; a flag left off could drop that
    // child's state from the next SaveState().
    EXPECT_TRUE(target.GetList().GetState().enableSaveState);
    EXPECT_TRUE(target.GetTree().GetState().enableSaveState);
}

} // namespace
