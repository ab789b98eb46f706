/*
 * Exercises a folder tree control against real folders on disk, with a shown window and scripted
 * answers in place of a user. The fixture gives each test a fresh temporary folder, and a test
 * fills that folder, builds the tree over it, sends commands and compares rows, paths, selection,
 * notifications and disk. Answers are queued before a command is run, because the prompt is
 * answered from within that run. The helpers work on the tree built last, so a second build in one
 * test redirects them. Many tests change the disk behind the control on purpose, to pin down when
 * it reads a folder again and when it relies on what it remembers.
 */
#include "ScriptedAnswers.h"

#include "data/files/NPathNames.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFolderPictures.h"
#include "gui/system/NWindowServices.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NScrollBar.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Node = NDirectoryTreeDynamic;

// A null node becomes "-", so a failed lookup can be compared as text like any other result and a
// failing check prints something readable.
std::string Name(const Node* node) {
    return node == nullptr ? "-" : Utf8(node->name);
}

/// Records the error boxes the tree shows.
class ErrorRecorder : public NErrorBox {
public:
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        messages.push_back(Utf8(message));
        owners.push_back(owner);
    }
    std::vector<std::string> messages;
    std::vector<NControl*> owners;
};

/// A window filled by a directory tree over a fresh temporary folder.
class DirectoryTree : public NGuiFixture {
protected:
    DirectoryTree() {
        static int serial = 0;
        // The random part separates test processes running at the same time, the serial number
        // separates the tests within one process. Both are needed, since the folder is wiped right
        // below.
        folder_ = fs::temp_directory_path() /
                  ("nt-dirtree-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++serial));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        NInstallDialogServices(Manager());
        // The manager is handed the address of a member, so the destructor has to take it back.
        Manager().SetErrorBox(&errors_);
        Answers().Reset();
    }
    ~DirectoryTree() override {
        // The recorder is a member and is destroyed before the base fixture is, so the manager
        // must let go of it first; otherwise it would be left with a dangling pointer.
        Manager().SetErrorBox(nullptr);
        Answers().Reset();
        // Clean-up uses the overloads that take an error code, because an exception leaving a
        // destructor ends the whole test program. Permissions are opened up first so that a
        // restricted folder can still be emptied.
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::all, ignored);
        fs::remove_all(folder_, ignored);
    }

    void MakeFolders(std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            fs::create_directories(folder_ / path);
    }
    // The parent folder has to exist already: a stream that cannot open its file drops the text
    // without an error. The temporary stream closes at the end of the statement, so the content is
    // on disk when this returns.
    void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(folder_ / path, std::ios::binary) << text;
    }
    void WritePicture(const std::string& path, int32_t width, int32_t height) {
        NBitmap picture(width, height);
        NSavePNGFile(picture, Root() + "/" + NString::FromNarrow(path.c_str()));
    }
    // Uses forward slashes on every platform, so that tests can append "/name" and compare the
    // result with the tree's own paths.
    NString Root() const { return NString::FromNarrow(folder_.generic_string().c_str()); }
    std::string Disk(const char* path) const { return (folder_ / path).string(); }

    // A null rootPath stands for the temporary folder, while a pointer to an empty string asks for
    // the whole file system, so the two cases stay distinct. The height is worked out from the
    // wanted rows: the default 8 give 8 * 18 = 144 pixels plus three borders and the caption. Each
    // call makes another window and points window_ and tree_ at it.
    NDirectoryTreeControl& Build(bool icons = false, const NString* rootPath = nullptr, int32_t rows = 8) {
        NWindow& window = MakeWindow({240, rows * 18 + 3 * NTestStyle::kBorder + NTestStyle::kCaptionHeight});
        window_ = &window;
        tree_ = &window.AddChild<NDirectoryTreeControl>("tree", rootPath ? *rootPath : Root(), false, icons);
        window.SetLinkedControl(tree_);
        Show(window);
        window.ActivateWindow();
        return *tree_;
    }
    /// The rows as names, the root's as "root".
    std::string Rows() {
        std::string rows;
        for (Node* row = tree_->GetFirstItem(); row != nullptr; row = tree_->GetNextVisibleItem(row))
            rows += (row->IsRoot() ? std::string("root") : Name(row)) + " ";
        return rows;
    }
    // Looks only at children already loaded and compares the exact spelling, unlike FindItem,
    // which accepts another case. The result is null when the parent has not been listed yet.
    Node* Child(Node* parent, const char* name) {
        for (Node* child : parent->children) {
            if (Name(child) == name)
                return child;
        }
        return nullptr;
    }
    /// Runs a folder command whose prompts take their answers from `Answers()`.
    void Run(NDirectoryTreeControl& tree, void (NDirectoryTreeControl::*command)()) {
        // Each command asks at most once; a step its prompt does not take is run by the next pump.
        Desktop().Post([this] {
            Pump();
            AnswerFrontDialog(Desktop());
        });
        (tree.*command)();
        Pump();
    }
    // This is a toggle: called on an open node it closes it. The pump lets work posted by the
    // change finish before the rows are read.
    void Open(Node* node) {
        tree_->ToggleItemOpen(node);
        Pump();
    }

    fs::path folder_;
    ErrorRecorder errors_;
    NWindow* window_ = nullptr;
    // Refers to the control built last and dangles once its window is deleted, until the next
    // Build replaces it.
    NDirectoryTreeControl* tree_ = nullptr;
};

TEST_F(DirectoryTree, FoldersAreListedWhenFirstNeededAndAgainAfterReopening) {
    MakeFolders({"Beta/b1", "alpha/a1", "alpha/a2", "Gamma"});
    WriteFile("alpha/notes.txt", "x");
    NDirectoryTreeControl& tree = Build();
    Node* root = tree.GetRoot();
    // Sorting ignores case: by character code "Beta" and "Gamma" would come before "alpha".
    EXPECT_EQ(Rows(), "root alpha Beta Gamma ");
    Node* alpha = Child(root, "alpha");
    ASSERT_NE(alpha, nullptr);
    // Painting asked the rows whether they have sub-folders, without listing them.
    EXPECT_FALSE(alpha->AreChildrenLoaded());
    // The flag records that the question about sub-folders was answered, which is separate from
    // the children being loaded. That lets a closed row be drawn correctly without building nodes
    // for its content.
    EXPECT_NE(alpha->loadState & Node::kAnswerCached, 0);
    EXPECT_FALSE(alpha->HasNoSubdirectories());
    EXPECT_TRUE(Child(root, "Gamma")->HasNoSubdirectories());

    Open(alpha);
    EXPECT_EQ(Rows(), "root alpha a1 a2 Beta Gamma ");
    EXPECT_EQ(alpha->children[1]->depth, 2);
    // Siblings are linked through next as well as held in the children array, and the two orders
    // must agree.
    EXPECT_EQ(alpha->children[0]->next, alpha->children[1]);
    // Closing drops the children; reopening reads the disk as it is now.
    fs::create_directories(folder_ / "alpha/a0");
    Open(alpha);
    EXPECT_TRUE(alpha->children.IsEmpty());
    Open(alpha);
    EXPECT_EQ(Rows(), "root alpha a0 a1 a2 Beta Gamma ");
}

TEST_F(DirectoryTree, RememberedAnswerKeepsTheCrossUntilTheFolderIsReopened) {
    MakeFolders({"one/last"});
    NDirectoryTreeControl& tree = Build();
    Node* one = Child(tree.GetRoot(), "one");
    EXPECT_FALSE(one->HasNoSubdirectories());
    fs::remove(folder_ / "one/last");
    // The disk now says otherwise, but the answer given two lines earlier is remembered and not
    // looked up again. Opening the node is what refreshes it.
    EXPECT_FALSE(one->HasNoSubdirectories());
    Open(one);
    EXPECT_TRUE(one->HasNoSubdirectories());
    // A folder that went away behind the tree's back opens as empty, without an error.
    fs::create_directories(folder_ / "two");
    // Setting the same root again makes the tree read the folder afresh, which is how "two",
    // created after the first listing, gets a node. Nodes fetched before this call are not used
    // after it.
    tree.SetRootPath(Root(), false);
    Node* two = Child(tree.GetRoot(), "two");
    fs::remove(folder_ / "two");
    Open(two);
    EXPECT_TRUE(two->children.IsEmpty());
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(DirectoryTree, PathsFindAndSelect) {
    MakeFolders({"Music/Loops/Drums", "Music/Stems"});
    NDirectoryTreeControl& tree = Build();
    // Delivered gives the notifications since it was last asked, not a running total: below it
    // yields 1 after a notifying selection and then 0 after a silent one.
    NPostCounter selections(tree.OnSelectionChange);

    struct Case {
        const char* path;
        bool bestMatch;
        const char* found;
    };
    const Case cases[] = {
        {"", false, "root"},
        {"Music/Loops/Drums", false, "Drums"},
        {"music/LOOPS", false, "Loops"},         // case differs from the disk
        {"Music\\Loops\\Drums", false, "Drums"}, // backslashes are separators
        {"//Music/Stems", false, "Stems"},       // leading separators skipped
        {"Music/Missing/Drums", false, "-"},
        {"Music/Missing/Drums", true, "Music"},
        {"Music//Stems", true, "Music"}, // an empty piece matches no folder
    };
    for (const Case& c : cases) {
        // With bestMatch off, a missing piece makes the whole lookup fail. With it on, the walk
        // stops at the deepest folder found: "Music/Missing/Drums" gets as far as "Music", and the
        // existing names behind the gap are not tried.
        Node* node = tree.FindItem(c.path, c.bestMatch);
        EXPECT_EQ(node != nullptr && node->IsRoot() ? "root" : Name(node), c.found) << c.path;
    }

    Node* drums = tree.SelectPath("music\\loops\\drums", true);
    ASSERT_EQ(Name(drums), "Drums");
    EXPECT_EQ(tree.GetSelectedItem(), drums);
    EXPECT_EQ(selections.Delivered(), 1);
    // The path was typed in lower case with backslashes, yet it comes back in the spelling on disk
    // with forward slashes, because it is put together from the nodes and not from the input.
    EXPECT_EQ(Utf8(tree.GetRelativePath()), "Music/Loops/Drums");
    EXPECT_EQ(Utf8(tree.GetPath()), Utf8(Root()) + "/Music/Loops/Drums");
    EXPECT_NE(Rows().find("Loops Drums"), std::string::npos);
    // The folders opened on the way count as rows at once, for the scroll bar too.
    EXPECT_EQ(tree.GetRowCount(), 5);
    EXPECT_EQ(tree.GetScrollBar().GetMaximum(), 4);
    EXPECT_EQ(Utf8(tree.GetItemPath(nullptr)), Utf8(Root()));
    EXPECT_EQ(Utf8(tree.GetItemRelativePath(tree.GetRoot())), "");

    // A full path; the deepest existing folder of one that is partly gone; without notification.
    EXPECT_EQ(Name(tree.SelectAbsolutePath(Root() + "/Music/Stems/Gone", false)), "Stems");
    EXPECT_EQ(selections.Delivered(), 0);
}

TEST_F(DirectoryTree, EmptyRootShowsTheWholeFileSystem) {
    const NString empty;
    NDirectoryTreeControl& tree = Build(false, &empty);
    EXPECT_EQ(Utf8(tree.GetRootCaption()->GetText()), "Root");
    EXPECT_EQ(tree.GetRootCaption()->GetFontId(), static_cast<int32_t>(NStdFont::Italic));
    Node* root = tree.GetRoot();
    // Folders are listed only when first needed, so the root is looked up before its children are
    // read.
    tree.FindItem("", false);
    ASSERT_GT(root->children.GetCount(), 0);
    EXPECT_TRUE(root->children[0]->IsDrive());
    // Full paths below a drive are the drive's path joined with the names.
    MakeFolders({"deep"});
    Node* deep = tree.SelectAbsolutePath(Root() + "/deep", true);
    ASSERT_EQ(Name(deep), "deep");
    EXPECT_EQ(Utf8(tree.GetItemPath(deep)), Utf8(Root()) + "/deep");
    // Below an empty root there is nothing to leave out, so the relative path equals the full one.
    EXPECT_EQ(Utf8(tree.GetItemRelativePath(deep)), Utf8(Root()) + "/deep");
}

TEST_F(DirectoryTree, NewRootKeepsTheOptionsAndNotifiesWithoutSelection) {
    MakeFolders({"a/inner"});
    NDirectoryTreeControl& tree = Build(true);
    NPostCounter selections(tree.OnSelectionChange);
    NPostCounter changes(tree);
    // Selects silently, so that the single notification counted below can only come from the
    // change of root.
    tree.SelectPath("a", false);
    tree.SetRootPath(Root() + "/a", true);
    // Nothing but the new root, which the tree shows as current.
    EXPECT_TRUE(tree.GetSelectedItem() == nullptr || tree.GetSelectedItem()->IsRoot());
    EXPECT_EQ(tree.GetRoot()->options, Node::kLoadIcons);
    EXPECT_EQ(Utf8(tree.GetRootPath()), Utf8(Root()) + "/a");
    EXPECT_EQ(selections.Delivered(), 1);
    EXPECT_EQ(changes.Delivered(), 1);
    EXPECT_EQ(Rows(), "root inner ");
    EXPECT_EQ(tree.GetStoredItemHeight(), NDirectoryTreeControl::kIconItemHeight);
}

TEST_F(DirectoryTree, FolderPicturesAreInheritedAndShared) {
    MakeFolders({"art/one/deeper", "art/two", "art/broken/below", "art/huge", "plain"});
    WritePicture("art/.directoryicon", 16, 16);
    WritePicture("art/two/.directoryicon", 20, 20);
    WriteFile("art/broken/.directoryicon", "not a picture");
    // One side over the limit is enough to be refused: 257 by 4 is a small picture in area but too
    // wide.
    WritePicture("art/huge/.directoryicon", 257, 4);
    NDirectoryTreeControl& tree = Build(true);
    Node* art = tree.FindItem("art", false);
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->icon, nullptr);
    EXPECT_EQ(art->icon->Width(), 16);
    // A bare pointer for comparing identity: equal pictures in separate copies would fail the
    // checks below. It stays valid because the node for "art" keeps holding the picture.
    const NBitmap* shared = art->icon.get();
    // Below, one decoded copy serves every folder without a readable picture of its own.
    for (const char* path : {"art/one", "art/one/deeper", "art/broken", "art/broken/below", "art/huge"})
        EXPECT_EQ(tree.FindItem(path, false)->icon.get(), shared) << path;
    EXPECT_EQ(tree.FindItem("art/two", false)->icon->Width(), 20);
    // Outside the pictured folders: the shell's folder icon where there is one, else none.
    const auto plain = tree.FindItem("plain", false)->icon;
    EXPECT_TRUE(plain == nullptr || (plain.get() != shared && plain->Width() == 16));
    // The row shows the picture.
    NContentRef row = art->GetContent(tree, 0);
    ASSERT_TRUE(std::holds_alternative<NBitmap*>(row->GetImageSource()));
    EXPECT_EQ(std::get<NBitmap*>(row->GetImageSource()), shared);

    EXPECT_TRUE(NFolderPictures::HasAcceptableSize(Root() + "/art/.directoryicon"));
    EXPECT_FALSE(NFolderPictures::HasAcceptableSize(Root() + "/art/huge/.directoryicon"));
    EXPECT_FALSE(NFolderPictures::HasAcceptableSize(Root() + "/art/broken/.directoryicon"));
}

// The cases show that the name of the root element does not matter and that the font name ignores
// case: "BOLD" gives 1. An unrecognised name still gives a font, number 0, whereas a missing
// attribute, a file that cannot be parsed or one that is too long gives kNoFont.
TEST_F(DirectoryTree, DirectorySettingsGiveTheFont) {
    struct Case {
        const char* folder;
        std::string settings;
        int32_t font;
    };
    const std::vector<Case> cases = {
        {"bold", "<settings font=\"BOLD\"/>", 1},
        {"large", "<x font=\"large3\"><y/></x>", 6},
        {"unknown", "<settings font=\"wide\"/>", 0},
        {"nofont", "<settings other=\"bold\"/>", Node::kNoFont},
        {"notxml", "font=bold", Node::kNoFont},
        {"unclosed", "<settings font=\"bold\"", Node::kNoFont},
        {"damaged", "<settings font=bold<</>", Node::kNoFont},
        {"huge", "<settings font=\"bold\"/>" + std::string(100000, ' '), Node::kNoFont},
        {"none", "", Node::kNoFont},
    };
    for (const Case& c : cases) {
        MakeFolders({c.folder});
        // Empty settings mean that no file is written at all, which is a different case from a
        // file without content.
        if (!c.settings.empty())
            WriteFile(std::string(c.folder) + "/.dirsettings", c.settings);
    }
    NDirectoryTreeControl& tree = Build(true);
    for (const Case& c : cases) {
        Node* node = tree.FindItem(c.folder, false);
        ASSERT_NE(node, nullptr) << c.folder;
        EXPECT_EQ(node->font, c.font) << c.folder;
    }
    EXPECT_EQ(tree.FindItem("bold", false)->GetContent(tree, 0)->GetFontId(), 1);
    // Without icons nothing is read.
    tree.SetRootPath(Root(), false);
    NDirectoryTreeControl& plain = Build(false);
    EXPECT_EQ(plain.FindItem("bold", false)->font, Node::kNoFont);
}

TEST_F(DirectoryTree, CreateMakesTheFolderInsideTheSelectionAndSelectsIt) {
    MakeFolders({"base/existing"});
    WriteFile("base/file", "x");
    NDirectoryTreeControl& tree = Build();
    NPostCounter selections(tree.OnSelectionChange);

    struct Case {
        const char* typed;
        const char* selectedAfter;
        bool error;
    };
    // The order matters: "x/y/z" creates "x", so "x\w" then has to add to a folder that is already
    // there. The first case shows that blanks around the name are trimmed while the one inside is
    // kept.
    const Case cases[] = {
        {"  New Folder \t", "base/New Folder", false},
        {"x/y/z", "base/x/y/z", false},
        {"x\\w", "base/x/w", false},
        {"existing", "base/existing", false}, // exists already: no error, selected
        {"file/sub", "base", true},           // a file is in the way: the deepest folder
    };
    for (const Case& c : cases) {
        // Each success moves the selection into the new folder, so "base" is selected again for
        // every case; otherwise the folders would nest, as in "base/New Folder/x". It is done
        // silently to keep the count of notifications to the command's own.
        tree.SelectPath("base", false);
        Answers().names.push_back(NString::FromNarrow(c.typed));
        Run(tree, &NDirectoryTreeControl::CreateFolder);
        Pump();
        EXPECT_EQ(Utf8(tree.GetRelativePath()), c.selectedAfter) << c.typed;
        EXPECT_EQ(errors_.messages.size(), c.error ? 1u : 0u) << c.typed;
        if (c.error) {
            EXPECT_NE(errors_.messages[0].find("Could not create path"), std::string::npos);
            EXPECT_EQ(errors_.owners[0], &tree);
        }
        // Emptied for each case, so that index 0 is the message of the case at hand.
        errors_.messages.clear();
        // A failure leaves the selection where it was: nothing to tell.
        EXPECT_EQ(selections.Delivered(), c.error ? 0 : 1) << c.typed;
    }
    EXPECT_TRUE(fs::is_directory(Disk("base/New Folder")));
    EXPECT_TRUE(fs::is_directory(Disk("base/x/y/z")));
    EXPECT_TRUE(fs::is_directory(Disk("base/x/w")));
    EXPECT_EQ(Answers().prompts.front(), "Enter new directory name []");
}

TEST_F(DirectoryTree, CreateWithoutAUsableNameOrPlaceChangesNothing) {
    MakeFolders({"base"});
    NDirectoryTreeControl& tree = Build();
    tree.SelectPath("base", false);
    // Names that are blank or contain "." or ".." pieces are refused as a whole. For "a/../../b"
    // not even the harmless first piece "a" may be created, which the entry counts below prove.
    for (const char* typed : {"   ", "..", "a/../../b", "./x"}) {
        Answers().names.push_back(NString::FromNarrow(typed));
        Run(tree, &NDirectoryTreeControl::CreateFolder);
    }
    Answers().names.push_back(std::nullopt); // Cancel
    Run(tree, &NDirectoryTreeControl::CreateFolder);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "base"), fs::directory_iterator()), 0);
    // The one entry is "base" itself, so nothing was made beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_EQ(Utf8(tree.GetRelativePath()), "base");

    // No selection: made in the root folder, which is read again.
    tree.SetSelectedItem(nullptr, false);
    Answers().names.push_back("top");
    Run(tree, &NDirectoryTreeControl::CreateFolder);
    EXPECT_TRUE(fs::is_directory(Disk("top")));
    EXPECT_EQ(Rows(), "root base top ");
    EXPECT_EQ(Utf8(tree.GetRelativePath()), "top");

    // The whole file system without a selection has no folder to create in: not even asked.
    tree.SetRootPath(NString(), false);
    Answers().prompts.clear();
    Answers().names.push_back("nowhere");
    Run(tree, &NDirectoryTreeControl::CreateFolder);
    EXPECT_TRUE(Answers().prompts.empty());
    // An empty root path joined carelessly with the name would give a relative path, and the
    // folder would land in the working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "nowhere"));
}

TEST_F(DirectoryTree, RenameChangesDiskAndNodeAndNotifies) {
    MakeFolders({"old/child/grand", "taken"});
    NDirectoryTreeControl& tree = Build();
    NPostCounter selections(tree.OnSelectionChange);
    // Selecting the deepest folder first opens the branch, so there are loaded nodes below "old"
    // whose paths have to follow the new name. The selection then moves up to the folder to be
    // renamed.
    tree.SelectPath("old/child/grand", false);
    Node* old = tree.FindItem("old", false);
    tree.SelectPath("old", false);

    Answers().names.push_back("  renamed ");
    Run(tree, &NDirectoryTreeControl::RenameFolder);
    EXPECT_EQ(Answers().prompts.back(), "Rename directory \"old\" to [old]");
    EXPECT_TRUE(fs::is_directory(Disk("renamed/child/grand")));
    EXPECT_FALSE(fs::exists(Disk("old")));
    // The same node, its open branch kept, its paths following the new name.
    EXPECT_EQ(tree.GetSelectedItem(), old);
    EXPECT_EQ(Name(old), "renamed");
    EXPECT_EQ(Utf8(tree.GetItemPath(tree.FindItem("renamed/child/grand", false))),
              Utf8(Root()) + "/renamed/child/grand");
    EXPECT_EQ(selections.Delivered(), 1);

    // A name that exists: the data layer's message, nothing changed.
    Answers().names.push_back("taken");
    Run(tree, &NDirectoryTreeControl::RenameFolder);
    ASSERT_EQ(errors_.messages.size(), 1u);
    EXPECT_NE(errors_.messages[0].find("Could not rename file"), std::string::npos);
    EXPECT_EQ(Name(old), "renamed");
    EXPECT_TRUE(fs::is_directory(Disk("renamed")));
    EXPECT_EQ(selections.Delivered(), 0);

    // Empty, with a separator, or the same name: nothing happens.
    for (const char* typed : {" ", "a/b", "..", "renamed"}) {
        Answers().names.push_back(NString::FromNarrow(typed));
        Run(tree, &NDirectoryTreeControl::RenameFolder);
    }
    EXPECT_EQ(Name(old), "renamed");
    // Still the one message from the clash above: these names are dropped quietly, not reported as
    // errors.
    EXPECT_EQ(errors_.messages.size(), 1u);
}

TEST_F(DirectoryTree, RenameAndDeleteLeaveRootDrivesAndNoSelectionAlone) {
    MakeFolders({"kept"});
    NDirectoryTreeControl& tree = Build();
    // An answer is queued for both kinds of prompt, so a command that did ask would go through. An
    // empty list of prompts at the end therefore shows that the commands stopped before asking.
    const auto tryAll = [&] {
        Answers().names.push_back("other");
        Answers().questions.push_back(true);
        Run(tree, &NDirectoryTreeControl::RenameFolder);
        Run(tree, &NDirectoryTreeControl::DeleteFolder);
    };
    tryAll(); // nothing selected
    tree.SetSelectedItem(tree.GetRoot(), false);
    tryAll();
    const NString empty;
    tree.SetRootPath(empty, false);
    tree.FindItem("", false);
    tree.SetSelectedItem(tree.GetRoot()->children[0], false);
    tryAll();
    EXPECT_TRUE(Answers().prompts.empty());
    EXPECT_TRUE(fs::is_directory(Disk("kept")));
}

TEST_F(DirectoryTree, DeleteRemovesTheBranchAndSelectsTheNodeInFront) {
    MakeFolders({"a/a1/a11", "b/b1", "c"});
    WriteFile("b/b1/file.txt", "x");
    NDirectoryTreeControl& tree = Build();
    NPostCounter selections(tree.OnSelectionChange);
    // Opens the branch under "a" down to "a11". The node chosen after the deletion depends on what
    // is listed, so a branch that was never opened would give a different result.
    tree.SelectPath("a/a1/a11", false);
    tree.SelectPath("b", false);

    Answers().questions.push_back(false); // No
    Run(tree, &NDirectoryTreeControl::DeleteFolder);
    EXPECT_EQ(Answers().prompts.back(),
              "Are you sure you want to delete directory \"b\" and all subdirectories?");
    EXPECT_TRUE(fs::exists(Disk("b/b1/file.txt")));

    Answers().questions.push_back(true);
    Run(tree, &NDirectoryTreeControl::DeleteFolder);
    EXPECT_FALSE(fs::exists(Disk("b")));
    // The last listed descendant of the previous sibling.
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a11");
    EXPECT_EQ(Rows(), "root a a1 a11 c ");
    EXPECT_EQ(selections.Delivered(), 1);

    // First child: its parent.
    tree.SelectPath("a/a1", false);
    Answers().questions.push_back(true);
    Run(tree, &NDirectoryTreeControl::DeleteFolder);
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a");
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(DirectoryTree, DeleteOfAFolderGoneMeanwhileReportsAndKeepsTreeAndDiskInStep) {
    MakeFolders({"x/inner", "y"});
    NDirectoryTreeControl& tree = Build();
    // Loads a node for "inner", so the tree still knows a folder that is already gone from disk
    // when the deletion starts. The branch must go from both without an error.
    tree.SelectPath("x/inner", false);
    tree.SelectPath("x", false);
    // The folder's content changes while the question is open.
    Answers().duringPrompt = [&] { fs::remove_all(folder_ / "x/inner"); };
    Answers().questions.push_back(true);
    Run(tree, &NDirectoryTreeControl::DeleteFolder);
    EXPECT_FALSE(fs::exists(Disk("x")));
    EXPECT_EQ(Rows(), "root y ");
    EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(DirectoryTree, CommandsStopWhenTheTreeGoesDuringTheirPrompt) {
    MakeFolders({"victim"});
    for (int command = 0; command < 3; ++command) {
        NDirectoryTreeControl& tree = Build();
        tree.SelectPath("victim", false);
        // The window, and the tree with it, is destroyed while the command is still waiting for
        // its answer. After the prompt the command may neither touch its own members nor carry out
        // the change, even though the answer was a valid name or a yes.
        Answers().duringPrompt = [&] { DeleteWindow(*window_); };
        Answers().names.push_back("made");
        Answers().questions.push_back(true);
        if (command == 0)
            Run(tree, &NDirectoryTreeControl::CreateFolder);
        else if (command == 1)
            Run(tree, &NDirectoryTreeControl::RenameFolder);
        else
            Run(tree, &NDirectoryTreeControl::DeleteFolder);
        Pump();
        // Create and rename take the name, delete takes the question, so one answer is left over
        // each time and must not reach the next round. The hook that deletes the window has to go
        // as well.
        Answers().Reset();
    }
    EXPECT_TRUE(fs::is_directory(Disk("victim")));
    EXPECT_FALSE(fs::exists(Disk("victim/made")));
    EXPECT_FALSE(fs::exists(Disk("made")));
}

TEST_F(DirectoryTree, CommandButtonsAndShortcutRows) {
    NDirectoryTreeControl& tree = Build();
    tree.AddCommandButtons(nullptr, false);
    // Reads tree_ and not the local tree, so after the second Build the same lambda lists the
    // buttons of the new control.
    const auto ids = [&] {
        std::string list;
        for (NControl* child : tree_->GetChildren()) {
            if (dynamic_cast<NButton*>(child) != nullptr)
                list += Utf8(child->GetID()) + " ";
        }
        return list;
    };
    EXPECT_EQ(ids(), "create rename delete ");
    for (NControl* child : tree.GetChildren()) {
        if (dynamic_cast<NButton*>(child) != nullptr) {
            EXPECT_FALSE(child->GetState().tabStop);
        }
    }

    const NString empty;
    NDirectoryTreeControl& whole = Build(false, &empty);
    whole.AddCommandButtons(nullptr, true);
    EXPECT_EQ(ids(), "create rename delete 0 1 2 3 Drives ");
    // The "Root" shortcut of a tree moved elsewhere returns it to the whole file system.
    whole.SetRootPath(Root(), false);
    // The shortcut row is added last, so counting from the end finds it whatever other children
    // the control has: with n children "Drives" is at n - 1 and "0" at n - 5. The check that
    // follows guards this assumption about the order.
    NOnClickParams click{nullptr, whole.GetChildren()[whole.GetChildren().GetCount() - 5]};
    ASSERT_EQ(Utf8(static_cast<NControl*>(click.sender)->GetID()), "0");
    whole.OnFolderShortcut(click);
    EXPECT_EQ(Utf8(whole.GetRootPath()), "");
}

TEST_F(DirectoryTree, DrivesMenuListsTheDrivesAndChoosingOneMakesItTheRoot) {
    const NString empty;
    NDirectoryTreeControl& tree = Build(false, &empty);
    tree.ShowDrivesMenu();
    Pump();
    NMenu* menu = tree.GetDrivesMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(tree.GetDrivePaths().GetCount(), 0);
    EXPECT_EQ(menu->GetItemCount(), tree.GetDrivePaths().GetCount());
    // A second use replaces the menu.
    tree.ShowDrivesMenu();
    Pump();
    // The pointer is fetched again because the first menu was replaced and the old one must not be
    // used.
    menu = tree.GetDrivesMenu();
    NPostCounter selections(tree.OnSelectionChange);
    menu->GetList().SetSelected(0, false);
    menu->ChooseCurrent();
    Pump();
    EXPECT_EQ(Utf8(tree.GetRootPath()), Utf8(tree.GetDrivePaths()[0]));
    EXPECT_EQ(Utf8(tree.GetRootCaption()->GetText()), "Root");
    EXPECT_EQ(selections.Delivered(), 1);
}

TEST_F(DirectoryTree, RandomCommandsWithFoldersChangedBehindTheTreesBack) {
    // A fixed seed makes every run take the same sequence of steps, so a failure can be repeated.
    // Adding or removing a call to random changes all the steps after it.
    std::mt19937 random(20);
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* path : {"a/b/c", "b/a", "c/d/a/b", "d"})
        fs::create_directories(folder_ / path);
    NDirectoryTreeControl& tree = Build(true);
    for (int step = 0; step < 400; ++step) {
        std::string path;
        // Builds a path of none to three names, for example "b/a". An empty path stands for the
        // root folder itself.
        for (int depth = static_cast<int>(random() % 4); depth > 0; --depth)
            path += std::string(path.empty() ? "" : "/") + names[random() % 4];
        switch (random() % 8) {
        case 0:
            Answers().names.push_back(names[random() % 4]);
            Run(tree, &NDirectoryTreeControl::CreateFolder);
            break;
        case 1:
            Answers().names.push_back(names[random() % 4]);
            Run(tree, &NDirectoryTreeControl::RenameFolder);
            break;
        case 2:
            Answers().questions.push_back(random() % 2 == 0);
            Run(tree, &NDirectoryTreeControl::DeleteFolder);
            break;
        case 3: {
            std::error_code ignored;
            // With an empty path this removes the root folder of the tree as well. The folder may
            // then be created again with a new child, or a file may take its place, but a file is
            // written only for a path that is not empty.
            fs::remove_all(folder_ / path, ignored); // behind the tree's back
            if (random() % 2 == 0)
                fs::create_directories(folder_ / path / names[random() % 4], ignored);
            else if (!path.empty())
                std::ofstream(folder_ / path) << "now a file";
            break;
        }
        case 4:
            // The lookup of the root runs before the toggle, and the branch is skipped when
            // nothing is selected.
            if (Node* node = tree.GetSelectedItem(); node != nullptr && tree.FindItem("", false) != nullptr)
                tree.ToggleItemOpen(node);
            break;
        default:
            tree.SelectPath(NString::FromNarrow(path.c_str()), random() % 2 == 0);
            break;
        }
        // A command may have refused to ask, for instance without a selection, so its unused
        // answer is dropped before it can reach a later step.
        Answers().Reset();
        Pump();
        // The selection is always a node of the tree whose path names it.
        if (Node* selected = tree.GetSelectedItem()) {
            // Membership is checked first, because reading the path of a node that had already
            // been dropped would use freed memory. The lookup then confirms that path and node
            // still lead to each other.
            ASSERT_TRUE(tree.ContainsItem(selected));
            ASSERT_EQ(tree.FindItem(tree.GetRelativePath(), false), selected);
        }
    }
    // Finally the tree is rebuilt from whatever the steps left on disk, with the notification
    // delivered before the fixture is taken down.
    tree.SetRootPath(Root(), true);
    Pump();
}

} // namespace
