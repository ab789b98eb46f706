// The Help button's documentation command: Ctrl, Alt and Shift held, the file dialog asks where to write.
#include "DocumentationTestSupport.h"

#include "gui/dialogs/NDialogServices.h"
#include "gui/files/NFileDialog.h"
#include "gui/help/NDocumentationGenerator.h"
#include "gui/system/NWindowServices.h"
#include "gui/widgets/NEdit.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Skips file dialogs that exist but are not visible, and gives null when none is open. The caller
// does not own the result.
NFileDialog* FindFileDialog(NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* dialog = dynamic_cast<NFileDialog*>(window); dialog != nullptr && dialog->IsWindowVisible())
            return dialog;
    return nullptr;
}

/// Records the error boxes instead of showing them.
class RecordedErrors final : public NErrorBox {
public:
    // Returns at once, so a test does not wait for a user. The three lists grow together, and one
    // index describes one error. The forced cursor is read here because only its value at the
    // moment of the call matters.
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        messages.push_back(Utf8(message));
        owners.push_back(owner);
        forcedCursors.push_back(NGetWindowManager()->GetForcedCursor());
    }
    std::vector<std::string> messages;
    std::vector<NControl*> owners;
    std::vector<int32_t> forcedCursors;
};

class DocumentationCommandTest : public DocumentationTest {
protected:
    DocumentationCommandTest() {
        NInstallDialogServices(Manager());
        NInstallDocumentationGenerator(Manager());
    }

    /// Clicks the window's Help button with `held` keys while `answer` plays the user in the dialog; the
    /// identifier of the dialog that opened, or empty.
    std::string ClickHelp(NControl& window, uint8_t held, const std::function<void(NFileDialog&)>& answer) {
        std::string opened;
        // Queued before the click, so that the answer is ready when the dialog runs its own
        // message loop and holds up OnHelpButton. If no dialog is found, `answer` is not called
        // and `opened` stays empty.
        Desktop().Post([&] {
            Pump();
            if (NFileDialog* dialog = FindFileDialog(Manager())) {
                opened = Utf8(dialog->GetID());
                answer(*dialog);
            }
        });
        Desktop().SetHeldKeys(held);
        NOnClickParams click;
        window.OnHelpButton(click);
        // Releases the keys, so that later events do not see them as held.
        Desktop().SetHeldKeys(0);
        // Gives the queued closure its turn even if the click opened no dialog. It refers to
        // locals of this function and must not run after the return.
        Pump();
        return opened;
    }
};

constexpr uint8_t kAllThree = kModCtrl | kModAlt | kModShift;

} // namespace

TEST_F(DocumentationCommandTest, WritesTheDocumentationWhereTheUserChose) {
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedKnob>(window, "knob", "<name>Gain</name> sets the level.");
    ShowSized(window);

    const std::string opened = ClickHelp(window, kAllThree, [&](NFileDialog& dialog) {
        dialog.SetPath(chosenFolder_, true);
        // The name is given without an extension; the file is expected as manual.htm.
        dialog.GetFileNameField()->SetText("manual");
        dialog.OnOK();
    });

    EXPECT_EQ(opened, "generatedocumentation");
    const NString file = NJoinPath(chosenFolder_, "manual.htm");
    ASSERT_TRUE(NPathExists(file));
    EXPECT_NE(ReadWholeFile(file).find("<span class=\"name\">Gain</span>"), std::string::npos);
    EXPECT_TRUE(NPathExists(NJoinPath(chosenFolder_, "images/window_knob.png")));
    // -1 means that no cursor is forced any more once the run is over.
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

TEST_F(DocumentationCommandTest, CancelWritesNothingAndFewerKeysAskForNoFile) {
    NWindow& window = MakeColumn({200, 120});
    ShowSized(window);

    EXPECT_EQ(ClickHelp(window, kAllThree, [](NFileDialog& dialog) { dialog.CloseWindow(kModalCancelled); }),
              "generatedocumentation");
    EXPECT_EQ(FilesIn(chosenFolder_), std::vector<std::string>{});

    // Without Alt no file dialog is found, hence the empty identifier. The answer would still
    // close one, so that a failure cannot leave the test waiting.
    EXPECT_EQ(ClickHelp(window, kModCtrl | kModShift,
                        [](NFileDialog& dialog) { dialog.CloseWindow(kModalCancelled); }),
              "");
}

TEST_F(DocumentationCommandTest, AFailedRunIsShownInAnErrorBoxOfTheWindowAndKeepsWhatWasWritten) {
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedKnob>(window, "knob", "<name>Gain</name> sets the level.");
    ShowSized(window);
    // A file where the pictures' folder should be: the first picture cannot be saved.
    WriteWholeFile(NJoinPath(chosenFolder_, "images"), "not a folder");
    RecordedErrors errors;
    // The manager only holds a pointer to the error box. The former one is put back before the
    // first ASSERT, which could leave the test early while the manager still pointed to the local
    // recorder.
    NErrorBox* const shown = Manager().GetErrorBox();
    Manager().SetErrorBox(&errors);

    ClickHelp(window, kAllThree, [&](NFileDialog& dialog) {
        dialog.SetPath(chosenFolder_, true);
        dialog.GetFileNameField()->SetText("manual");
        dialog.OnOK();
    });
    Manager().SetErrorBox(shown);

    // Has to be an ASSERT, since the lines below read element 0.
    ASSERT_EQ(errors.messages.size(), 1U);
    EXPECT_FALSE(errors.messages[0].empty());
    EXPECT_EQ(errors.owners[0], &window);
    // The box waits for the user, so the wait cursor is gone by then.
    EXPECT_EQ(errors.forcedCursors[0], -1);
    const std::string html = ReadWholeFile(NJoinPath(chosenFolder_, "manual.htm"));
    // Searching backwards from position 0 can only match at the very start. The page therefore
    // begins properly but has no closing body tag: what was written before the failure stays on
    // disk.
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML", 0), 0U);
    EXPECT_EQ(html.find("</body>"), std::string::npos);
}
