/*
 * Drives the open and save dialogs on the windowless desktop and checks their fields, lists,
 * filter menu, message boxes and modal results. Where a dialog runs modally, the checks sit in a
 * posted step that also has to end the dialog, because the modal call returns only then. Answers
 * to boxes are queued ahead of the call that opens them. Recorded messages add up within a test,
 * so expected counts are running totals. Dialogs made with the same identifier hand folder, name
 * and filter on to each other through stored state.
 */
#include "FileDialogFixture.h"

#include "support/NTestText.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

const char* const kSelectFile = "You have to select a file.";
const char* const kNotAccessible = "Sorry, this directory is not accessible.";

std::string Text(const NString& text) {
    return Utf8(text);
}

std::string ButtonText(const NButton& button) {
    return Utf8(const_cast<NButton&>(button).GetContent()->GetText());
}

/// The filters decide the label, the button, what the list shows and which extension a typed name takes.
TEST_F(FileDialogFixture, FiltersDecideLabelListAndAddedExtension) {
    // What a dialog with the given filters should show, and in savedName what it makes of the
    // typed name "report".
    struct Case {
        const char* what;
        NFileFilterList filters;
        bool hasButton;
        bool buttonEnabled;
        const char* label;
        Texts listed;
        const char* savedName;
    };
    // A sole extension is dropped from the listed names and added to a typed one. With two
    // extensions neither happens, as the name would not tell which one is meant. Song.WAV is
    // matched without regard to case, while the extension added to a typed name is spelled as in
    // the filter.
    const Case cases[] = {
        {"one filter of one extension",
         Filters({{"HTM files", "htm"}}),
         true,
         false,
         "HTM files (htm)",
         {"a", "b"},
         "report.htm"},
        {"two extensions, given unsorted",
         Filters({{"Pages", "txt;htm"}}),
         true,
         false,
         "Pages (htm;txt)",
         {"a.htm", "b.htm", "c.txt"},
         "report"},
        {"upper-case extension on disk",
         Filters({{"Sound", "wav"}}),
         true,
         false,
         "Sound (wav)",
         {"Song"},
         "report.wav"},
        {"two filters",
         Filters({{"HTM files", "htm"}, {"Texts", "txt"}}),
         true,
         true,
         "HTM files (htm)",
         {"a", "b"},
         "report.htm"},
        {"a filter without extensions",
         Filters({{"All files", ""}}),
         true,
         false,
         "All files",
         {"a.htm", "b.htm", "c.txt", "Song.WAV"},
         "report"},
        {"no filters",
         NFileFilterList(),
         false,
         false,
         "",
         {"a.htm", "b.htm", "c.txt", "Song.WAV"},
         "report"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The running number gives each case an identifier of its own, so the cases share no
        // remembered state.
        NFileDialog& dialog = MakeDialog(("filters" + std::to_string(id++)).c_str(), true, &c.filters);
        // Fatal on purpose: the lines below dereference the button when the case expects one.
        ASSERT_EQ(dialog.GetFilterButton() != nullptr, c.hasButton);
        if (c.hasButton) {
            EXPECT_EQ(dialog.GetFilterButton()->GetState().enabled, c.buttonEnabled);
            EXPECT_EQ(ButtonText(*dialog.GetFilterButton()), c.label);
        }
        EXPECT_EQ(ListTexts(dialog), c.listed);
        dialog.GetFileNameField()->SetText("report");
        EXPECT_EQ(Text(dialog.GetFileName()), c.savedName);
        EXPECT_EQ(Text(dialog.GetFilePath()), Text(Root()) + "/" + c.savedName);
    }
}

TEST_F(FileDialogFixture, SaveNameKeepsWhatIsTypedAndNeverMakesANameOfTheExtensionAlone) {
    const NFileFilterList filters = Filters({{"HTM files", "htm"}});
    NFileDialog& dialog = MakeDialog("savename", true, &filters);
    NEdit& field = *dialog.GetFileNameField();
    field.SetText("report.htm");
    // The extension is added without a look at how the name already ends, so "report.htm" gains a
    // second one.
    EXPECT_EQ(Text(dialog.GetFileName()), "report.htm.htm");
    // Blanks alone count as no name. Adding the extension to them would otherwise give a file
    // called just ".htm".
    field.SetText("  ");
    EXPECT_EQ(Text(dialog.GetFileName()), "");

    const int32_t result = RunModal(dialog, [&] {
        // OnOK does not return while its message box is open, so the answer has to be waiting
        // before the call.
        AnswerNextBox(0);
        dialog.OnOK();
        EXPECT_EQ(messages, Texts{kSelectFile}) << "an empty name is no file";
        // Three names, covering both kinds of slash, add three messages to the one above, which
        // makes four.
        for (const char* elsewhere : {"../escape", "sub\\x", "sub/x"}) {
            field.SetText(elsewhere);
            AnswerNextBox(0);
            dialog.OnOK();
        }
        EXPECT_EQ(messages, Texts(4, kSelectFile)) << "a name holding a separator names no file here";
        // Each OnOK was refused, so the dialog is still open and has to be closed by hand.
        dialog.CloseWindow(kModalCancelled);
    });
    EXPECT_EQ(result, kModalCancelled);
}

TEST_F(FileDialogFixture, SelectingAFileFillsTheNameWithoutTheSoleExtension) {
    // The first filter has one extension and the second has two, so switching between them changes
    // how names are shown.
    const NFileFilterList filters = Filters({{"HTM files", "htm"}, {"All", "htm;txt"}});
    NFileDialog& dialog = MakeDialog("takename", true, &filters);
    RunModal(dialog, [&] {
        ClickFile(dialog, "b.htm");
        Pump();
        EXPECT_EQ(Text(dialog.GetFileNameField()->GetText()), "b");
        // The field shows "b", yet the path ends in "b.htm": the extension hidden in the field is
        // added back.
        EXPECT_EQ(Text(dialog.GetFilePath()), Text(PathIn("b.htm")));
        // Under the second filter the row reads "b.htm" instead of "b", so the selection has to
        // survive a list with changed texts.
        dialog.SelectFilter(1);
        EXPECT_EQ(Text(dialog.GetSelector().GetSelectedFileName()), "b.htm")
            << "still listed, still selected";
        dialog.SetFileName("c.txt", true);
        EXPECT_EQ(Text(dialog.GetFileNameField()->GetText()), "c.txt");
        dialog.CloseWindow(kModalCancelled);
    });
}

TEST_F(FileDialogFixture, OpenNeedsAnExistingFileAndADoubleClickChoosesAtOnce) {
    NFileDialog& dialog = MakeDialog("open", false, nullptr);
    const int32_t result = RunModal(dialog, [&] {
        // The folder named Other is created empty, so there is no row that could be selected.
        dialog.SetPath("Other", false);
        AnswerNextBox(0);
        dialog.OnOK();
        EXPECT_EQ(messages, Texts{kSelectFile}) << "an empty folder has no file to choose";
        dialog.SetPath("", false);
        // The list was filled while the file existed, so refusing it takes a look at the disk when
        // OK is pressed.
        std::filesystem::remove(root_ / "b.htm");
        dialog.SetFileName("b.htm", false);
        AnswerNextBox(0);
        dialog.OnOK();
        EXPECT_EQ(messages, Texts(2, kSelectFile)) << "a file gone since the list was filled";
        // The double click itself accepts the dialog, which is why this step has no CloseWindow.
        DoubleClickFile(dialog, "c.txt");
        Pump();
    });
    EXPECT_EQ(result, kModalAccepted);
    EXPECT_EQ(messages.size(), 2U) << "no overwrite question when opening";
    EXPECT_EQ(Text(dialog.GetFilePath()), Text(PathIn("c.txt")));
}

TEST_F(FileDialogFixture, SavingOverAnExistingFileAsksFirst) {
    const NFileFilterList filters = Filters({{"HTM files", "htm"}});
    NFileDialog& dialog = MakeDialog("overwrite", true, &filters);
    const int32_t result = RunModal(dialog, [&] {
        // Only "a" is typed, but the question names a.htm: the test for an existing file is made
        // on the name with its extension added.
        dialog.GetFileNameField()->SetText("a");
        AnswerNextBox(kModalNo);
        dialog.OnOK();
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0], "Are you sure you want to rewrite file \"" + Text(PathIn("a.htm")) + "\"?");
        EXPECT_EQ(dialog.GetTopLevel()->modalResult, kModalNone) << "No keeps the dialog open";
        // After No the same name is tried again and asks again, which brings the count to two. Yes
        // then lets the dialog end as accepted.
        AnswerNextBox(kModalYes);
        dialog.OnOK();
    });
    EXPECT_EQ(result, kModalAccepted);
    EXPECT_EQ(messages.size(), 2U);

    // A new identifier, so that the name typed in the first dialog is not restored into this one.
    NFileDialog& fresh = MakeDialog("overwrite2", true, &filters);
    EXPECT_EQ(RunModal(fresh,
                       [&] {
                           fresh.GetFileNameField()->SetText("new");
                           fresh.OnOK();
                       }),
              kModalAccepted);
    EXPECT_EQ(messages.size(), 2U) << "a new name asks nothing";
}

TEST_F(FileDialogFixture, WithoutFolderATypedNameIsNoFile) {
    // Passing this string instead of null keeps the fixture's folder out, and the dialog starts
    // with no folder selected.
    const NString everything;
    NFileDialog& dialog = MakeDialog("noroot", true, nullptr, &everything);
    EXPECT_EQ(Text(dialog.GetSelector().GetPath()), "");
    RunModal(dialog, [&] {
        // Without a folder there is nothing the typed name could be joined to, so it is refused
        // with the same message as a missing name.
        dialog.GetFileNameField()->SetText("stray.txt");
        AnswerNextBox(0);
        dialog.OnOK();
        EXPECT_EQ(messages, Texts{kSelectFile});
        dialog.CloseWindow(kModalCancelled);
    });
}

TEST_F(FileDialogFixture, TypedPathsGoIntoFoldersBelowTheRootOnly) {
    // The extra file gives the deepest folder a row, so the list shows whether the dialog really
    // went there.
    MakeFile("sub/deeper/d.htm");
    NFileDialog& dialog = MakeDialog("typed", false, nullptr);
    RunModal(dialog, [&] {
        // Typed with a backslash, the path comes back with a forward slash both from GetPath and
        // in the field itself.
        dialog.GetPathField().SetText("sub\\deeper");
        // The field needs the focus, as the key press below goes to the desktop and names no
        // control.
        dialog.GetPathField().SetFocus();
        Desktop().KeyDown(kKeyEnter);
        Desktop().KeyUp(kKeyEnter);
        Pump();
        EXPECT_EQ(Text(dialog.GetPath()), "sub/deeper");
        EXPECT_EQ(Text(dialog.GetPathField().GetText()), "sub/deeper");
        EXPECT_EQ(ListTexts(dialog), Texts{"d.htm"});
        EXPECT_TRUE(messages.empty());

        dialog.SetPath(PathIn("sub"), false);
        EXPECT_EQ(Text(dialog.GetPath()), "sub") << "a full path inside the root";
        // Starts the refusals from a folder other than the root, so that staying put can be told
        // from falling back to the root.
        dialog.SetPath("sub/deeper", false);
        // "sub/../.." goes down one level and up two, which ends above the root. "missing" would
        // lie inside but does not exist. Each is refused with one message and leaves the folder
        // unchanged.
        for (const char* outside : {"../", "sub/../..", "missing"}) {
            AnswerNextBox(0);
            dialog.SetPath(outside, false);
            EXPECT_EQ(Text(dialog.GetPath()), "sub/deeper") << outside;
        }
        EXPECT_EQ(messages, Texts(3, kNotAccessible));
        dialog.CloseWindow(kModalCancelled);
    });
}

TEST_F(FileDialogFixture, TheNextDialogOfAnIdentifierOpensWhereTheLastOneEnded) {
    const NFileFilterList filters = Filters({{"HTM files", "htm"}, {"Texts", "txt"}, {"All", ""}});
    NFileDialog& first = MakeDialog("remember", true, &filters);
    // The dialog ends as cancelled, and its folder, filter and name are remembered all the same.
    RunModal(first, [&] {
        first.SetPath("sub", false);
        first.SelectFilter(2);
        first.GetFileNameField()->SetText("x.htm");
        first.CloseWindow(kModalCancelled);
    });

    NFileDialog& second = MakeDialog("remember", true, &filters);
    // With false the folder is a mere suggestion, which the remembered "sub" replaces once the
    // dialog runs. With true, as for the third dialog, it stays.
    second.SetPath("Other", false);
    RunModal(second, [&] {
        EXPECT_EQ(Text(second.GetPath()), "sub");
        EXPECT_EQ(second.GetFilterIndex(), 2);
        // The third filter has no extension to hide, so the name appears in full, and it matches
        // the file in "sub" that is then selected.
        EXPECT_EQ(Text(second.GetFileNameField()->GetText()), "x.htm");
        EXPECT_EQ(Text(second.GetSelector().GetSelectedFileName()), "x.htm");
        second.CloseWindow(kModalCancelled);
    });

    NFileDialog& kept = MakeDialog("remember", true, &filters);
    // The dialog before this one ended in "sub", so "Other" and "mine" can only come from the kept
    // values.
    kept.SetPath("Other", true);
    kept.SetFileName("mine", true);
    RunModal(kept, [&] {
        EXPECT_EQ(Text(kept.GetPath()), "Other") << "a kept folder wins";
        EXPECT_EQ(Text(kept.GetFileNameField()->GetText()), "mine");
        kept.CloseWindow(kModalCancelled);
    });
    EXPECT_TRUE(messages.empty());
}

/// The remembered folder holds more than one file, so a late refill would show as the first file selected.
TEST_F(FileDialogFixture, TheRememberedFileSurvivesTheRestoreAndAKeptFolderWinsOverTheTree) {
    MakeFile("sub/y.htm");
    NFileDialog& first = MakeDialog("restore", false, nullptr);
    RunModal(first, [&] {
        first.SetPath("sub", false);
        // y.htm comes after x.htm in the list, so it is not what a fresh selection of the first
        // row would give.
        first.SetFileName("y.htm", false);
        first.CloseWindow(kModalCancelled);
    });

    NFileDialog& again = MakeDialog("restore", false, nullptr);
    RunModal(again, [&] {
        // Gives delayed work the chance to run before the checks, or a late change of folder or
        // file would go unnoticed.
        Pump();
        EXPECT_EQ(Text(again.GetPath()), "sub");
        EXPECT_EQ(Text(again.GetPathField().GetText()), "sub");
        EXPECT_EQ(Text(again.GetFileName()), "y.htm");
        again.CloseWindow(kModalCancelled);
    });

    NFileDialog& kept = MakeDialog("restore", false, nullptr);
    // Folder and path field are both checked for this, as the tree restores a folder of its own
    // that could overwrite either.
    kept.SetPath("Other", true);
    RunModal(kept, [&] {
        Pump();
        EXPECT_EQ(Text(kept.GetPath()), "Other") << "the tree's remembered folder must not replace it";
        EXPECT_EQ(Text(kept.GetPathField().GetText()), "Other");
        kept.CloseWindow(kModalCancelled);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(FileDialogFixture, ThePathIsRememberedAgainstTheRootTheDialogWasBuiltWith) {
    NFileDialog& first = MakeDialog("reroot", false, nullptr);
    RunModal(first, [&] {
        // With the tree rooted in "sub", GetPath counts from there and gives just "deeper". The
        // stored path has to count from the first root, or the second dialog would look for
        // "deeper" directly below that one.
        first.GetSelector().GetTree().SetRootPath(PathIn("sub"), true);
        Pump();
        first.GetSelector().GetTree().SelectPath("deeper", true);
        Pump();
        EXPECT_EQ(Text(first.GetPath()), "deeper");
        first.CloseWindow(kModalCancelled);
    });
    NFileDialog& second = MakeDialog("reroot", false, nullptr);
    RunModal(second, [&] {
        EXPECT_EQ(Text(second.GetPath()), "sub/deeper");
        second.CloseWindow(kModalCancelled);
    });
    EXPECT_TRUE(messages.empty());
}

/// A state file is outside data: what no longer fits is ignored, a folder gone is reported after the
/// first paint (never from inside it) and the dialog stays where it was.
TEST_F(FileDialogFixture, RememberedValuesThatNoLongerFitAreIgnoredOrReported) {
    const NFileFilterList filters = Filters({{"HTM files", "htm"}, {"Texts", "txt"}});
    // Raw attribute texts for the state file, and what the dialog should make of them.
    struct Case {
        const char* filterIndex;
        const char* path;
        int32_t expectedFilter;
        const char* expectedPath;
        Texts expectedMessages;
    };
    // With two filters, 5 is too high, -1 too low and "x" no number, and all three fall back to
    // filter 0. Filter and folder are judged apart: a bad index still opens "sub", and a folder
    // that is gone still leaves filter 1 in force.
    const Case cases[] = {
        {"1", "sub", 1, "sub", {}},
        {"5", "sub", 0, "sub", {}},
        {"-1", "Other", 0, "Other", {}},
        {"x", "", 0, "", {}},
        {"1", "gone", 1, "", {kNotAccessible}},
        {"0", "../..", 0, "", {kNotAccessible}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filterIndex) + " " + c.path);
        messages.clear();
        NFileDialog& dialog = MakeDialog(("stale" + std::to_string(id++)).c_str(), true, &filters);
        NXMLItem state("ControlState");
        state.SetAttribute("filterindex", c.filterIndex);
        state.SetAttribute("Path", c.path);
        state.SetAttribute("FileName", "nothing");
        // A splitter position that is no number either; the dialog has to open in spite of it.
        state.GetOrCreateSubItem("Selector")->GetOrCreateSubItem("splitter")->SetAttribute("columns0", "x");
        // The file is written after the dialog was built and before it runs, so the state has to
        // be read when the dialog is shown.
        state.SaveToFile(dialog.GetWindowStatePath(), false, "utf-8");
        // A box opened by the posted report runs its own loop, which takes the next step: the first step
        // queues the answer, then the checks.
        bool paintedBeforeBox = true;
        Desktop().Post([&] {
            Desktop().Post([&] {
                // An empty text means that no box was open, so the flag takes the dialog's shown
                // state only when there was a report.
                if (!AnswerOpenBox(0).empty())
                    paintedBeforeBox = dialog.GetState().shown;
            });
            Desktop().Post([&] {
                Pump();
                EXPECT_EQ(dialog.GetFilterIndex(), c.expectedFilter);
                EXPECT_EQ(Text(dialog.GetPath()), c.expectedPath);
                EXPECT_EQ(Text(dialog.GetFileNameField()->GetText()), "nothing");
                dialog.CloseWindow(kModalCancelled);
            });
        });
        // RunModal would pump before its step could queue an answer, and a box opened by that pump
        // would find none waiting. The steps are therefore posted by hand.
        dialog.ShowModal(nullptr);
        EXPECT_TRUE(paintedBeforeBox);
        EXPECT_EQ(messages, c.expectedMessages);
    }
}

TEST_F(FileDialogFixture, TheFilterMenuListsEveryFilterAndAChoiceApplies) {
    const NFileFilterList filters = Filters({{"HTM files", "htm"}, {"Texts", "txt"}});
    NFileDialog& dialog = MakeDialog("menu", false, &filters);
    RunModal(dialog, [&] {
        NButton& button = *dialog.GetFilterButton();
        // The click opens the menu; a position of 3, 3 lies just inside the button's corner.
        ClickAt(button, 3, 3);
        Pump();
        NMenu* menu = dialog.GetFilterMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 2);
        EXPECT_EQ(Utf8(menu->GetItemText(1)), "Texts (txt)");
        // The entries stand in the order of the filters, so entry 1 is the second filter, and
        // GetFilterIndex gives the same number after the choice.
        menu->SetSelected(1, false);
        menu->ChooseCurrent();
        Pump();
        EXPECT_EQ(dialog.GetFilterIndex(), 1);
        EXPECT_EQ(ButtonText(button), "Texts (txt)");
        // c.txt is listed as "c", because the filter now in force has a single extension.
        EXPECT_EQ(ListTexts(dialog), Texts{"c"});
        dialog.CloseWindow(kModalCancelled);
    });
}

TEST_F(FileDialogFixture, AHostClosingTheOwnerEndsTheDialogAsCancelled) {
    NWindow& editor = MakeWindow({300, 200}, {0, 0}, "editor");
    Show(editor);
    NFileDialog& dialog = MakeDialog("hostclose", false, nullptr);
    const int32_t result = RunModal(
        dialog,
        [&] {
            // With a file selected, the cancelled result cannot come from a lack of choice.
            dialog.GetSelector().SelectFile("a.htm");
            // The owner is deleted from inside the modal loop, and the step closes nothing else:
            // losing the owner alone has to end the loop.
            DeleteWindow(editor);
        },
        &editor);
    EXPECT_EQ(result, kModalCancelled);
    // -1 means that no cursor is forced, which has to hold after this way out of the loop too.
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

TEST_F(FileDialogFixture, TheForcedCursorIsReleasedWhileTheDialogRunsAndRestoredAfter) {
    // Forces the wait cursor before the dialog opens, as a host busy with something would.
    Manager().RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
    NFileDialog& dialog = MakeDialog("cursor", false, nullptr);
    int32_t during = 0;
    RunModal(dialog, [&] {
        // The value is only noted here and compared after the loop, together with the restored
        // one.
        during = Manager().GetForcedCursor();
        dialog.CloseWindow(kModalCancelled);
    });
    EXPECT_EQ(during, -1);
    EXPECT_EQ(Manager().GetForcedCursor(), static_cast<int32_t>(NStdCursor::Wait));
    // Lifts the force again, so that it does not outlast the test.
    Manager().RestoreMouseState(-1);
}

} // namespace

namespace {

TEST_F(FileDialogFixture, OnASmallScreenTheListsGiveUpRowsUntilTheWindowFits) {
    // One screen with ample room, one too low for the full lists and one that may be too low even
    // for the shortest.
    for (const int32_t height : {1040, 420, 200}) {
        SCOPED_TRACE(height);
        // The bottom edge is inclusive: a height of 420 ends at 419.
        Desktop().SetWorkAreas({{0, 0, 1023, height - 1}});
        // The height is part of the identifier, so no run starts from the state of the one before.
        NFileDialog& dialog = MakeDialog(("small" + std::to_string(height)).c_str(), true, nullptr);
        RunModal(dialog, [&] { dialog.CloseWindow(kModalCancelled); });
        // Read after the dialog has closed, since the rows are given up on the way to showing it
        // and stay that way.
        const int32_t rows = dialog.GetSelector().GetList().GetMinimalVisibleRows();
        if (height == 1040) {
            EXPECT_EQ(rows, 16);
        } else {
            EXPECT_LT(rows, 16);
        }
        // Four rows are the floor. A window that has reached it may still be higher than the
        // screen, so the fit is demanded only above it.
        if (rows > 4) {
            EXPECT_LE(dialog.GetMinimalSize().height, height);
        }
        EXPECT_GE(rows, 4);
        // Tree and file list stand side by side, so they have to give up the same number of rows.
        EXPECT_EQ(dialog.GetSelector().GetTree().GetMinimalVisibleRows(), rows);
    }
}

} // namespace
