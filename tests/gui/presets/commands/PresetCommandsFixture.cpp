/*
 * Gives each test a preset manager with its own library file, a scratch folder and an owner
 * window, and clears them away afterwards. Tests write the library as XML text, open the preset
 * window on it and compare the result through outlines, list rows and a check that window and
 * library agree. Dialogs are modal, so their answers are queued on the desktop before the command
 * that opens them, in the order in which the dialogs will appear. Each answer first records what
 * the dialog showed, for the test to compare later.
 */
#include "PresetCommandsFixture.h"

#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileDialog.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NTestText.h"

#include <utility>

// A preset with the value "declined" is refused before anything changes, so `value` and `loads`
// keep their state. The hook runs last and therefore sees the new value and count.
bool Instrument::LoadPreset(NXMLItem& item, NObject*) {
    const NString loaded = item.GetAttributeOr(NString("value"), NString());
    if (loaded == NString("declined"))
        return false;
    value = loaded;
    ++loads;
    if (onLoad)
        onLoad();
    return true;
}

// The name prompt comes first, so a cancelled prompt returns false whatever `store` says. After
// that, `store` selects the outcome the test wants.
bool Instrument::StoreNewPreset(NXMLItem& item, int32_t count, NObject* parent, bool keepName) {
    if (!NPromptNewPresetName(item, count, parent, keepName))
        return false;
    switch (store) {
    case Store::Nothing:
        return false;
    case Store::Throws:
        // The item is changed before the throw, so the caller receives the exception together with
        // a half-filled item.
        item.SetAttribute(NString("value"), NString("half"));
        throw NException(NString("The instrument could not be stored."));
    case Store::Normally:
        break;
    }
    item.SetAttribute(NString("value"), value);
    return true;
}

namespace {

// Element names are compared without regard to case, so "directory" counts as a folder too.
bool IsNamed(const NXMLItem& item, const char* name) {
    return NCompareNoCase(item.Name(), NString(name)) == 0;
}

// Adds one line per folder and preset in library order, a folder before its contents. A preset
// "p0" with value 0 gives "p0=0"; a folder "F" holding "p2" with value 2 gives "F/" and then
// "F/p2=2". Other elements are skipped.
void OutlineOf(const NXMLItem& folder, const std::string& prefix, std::vector<std::string>& outline) {
    for (const NXMLItem* item : folder.GetSubItems()) {
        if (IsNamed(*item, "Directory")) {
            const std::string path = prefix + Utf8(item->GetAttributeOr(NString("Name"), NString())) + "/";
            outline.push_back(path);
            OutlineOf(*item, path, outline);
        } else if (IsNamed(*item, "preset")) {
            // The attribute itself is looked up, not its text with a default, so that a missing
            // name ("(unnamed)=1") differs from an empty one ("=1").
            const NAttribute* name = item->FindAttribute(NString("name"));
            std::string value;
            // Caught for each preset, so that a damaged one is marked and the rest of the library
            // is still listed.
            try {
                NXMLItem plain;
                NExpandPresetItem(*item, plain);
                value = Utf8(plain.GetAttributeOr(NString("value"), NString()));
            } catch (const NException&) {
                value = "(damaged)";
            }
            outline.push_back(prefix + (name != nullptr ? Utf8(name->value) : "(unnamed)") + "=" + value);
        }
    }
}

// Returns the first visible top-level window of type W, or null. Hidden windows of that type are
// passed over.
template <class W> W* FindShown(const NWindows& manager) {
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
            return found;
    return nullptr;
}

} // namespace

PresetCommandsFixture::PresetCommandsFixture(const char* name) : libraryName(name) {
    NInstallDialogServices(Manager());
    NSetPresetExchangeClock(nullptr);
    manager = std::make_unique<InstrumentPresets>();
    manager->SetLibraryName(NString(name));
    manager->SetManagedObject(&instrument);
    // No online exchange: opening the window never runs one.
    manager->SetExchangeAddress(NString());
    // Depends on the library name set above. A file left by an earlier run is deleted, so a test
    // starts without a library until it writes one.
    path = manager->GetPresetFilePath();
    NCreatePath(NGetDirectoryFromPath(path));
    RemoveFile(path);
    // Scratch folder beside the library: the name "Probe" gives "ProbeFiles". It is emptied by
    // deleting and creating it again.
    files = NJoinPath(NGetDirectoryFromPath(path), NString(name) + NString("Files"));
    if (NPathExists(files))
        NDeleteDirectoryTree(files, false);
    NCreatePath(files);
    owner = &MakeWindow({400, 300}, {10, 10}, "owner");
    Show(*owner);
    // Window states remembered from an earlier run are removed before a test can open the windows.
    statePath = NJoinPath(Module().GetOwnDataPath(), NString(name) + NString("presets.winstate"));
    RemoveFile(statePath);
    RemoveFile(NJoinPath(Module().GetOwnDataPath(), NString("ExportPresets.winstate")));
}

PresetCommandsFixture::~PresetCommandsFixture() {
    // The manager goes first and the queued events are then processed, so that this work is done
    // before the files disappear.
    manager.reset();
    gEventProcessor.ProcessEvents();
    RemoveFile(path);
    RemoveFile(statePath);
    if (NPathExists(files))
        NDeleteDirectoryTree(files, false);
}

// Wraps the body in the root element: for "Probe" it writes <Probepresets>, the body and
// </Probepresets>. The body is not escaped or checked, so a test can write damaged presets.
void PresetCommandsFixture::WriteLibrary(const std::string& body) const {
    const std::string root = libraryName + "presets";
    WriteFile(path, "<" + root + ">" + body + "</" + root + ">");
}

void PresetCommandsFixture::WriteFile(const NString& file, const std::string& text) const {
    NStdFileStream stream(file, NStdFileStream::kCreateForWriting);
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Close();
}

std::string PresetCommandsFixture::ReadFile(const NString& file) const {
    NStdFileStream stream(file, NStdFileStream::kRead);
    std::string text;
    char block[4096];
    // A read may return less than a full block, so only the bytes received are appended. Zero or a
    // negative count ends the loop.
    for (int32_t got; (got = stream.Read(block, sizeof block)) > 0;)
        text.append(block, static_cast<size_t>(got));
    return text;
}

// An empty path or a missing file is no error, so this can be called for clean-up without knowing
// what a test has created.
void PresetCommandsFixture::RemoveFile(const NString& file) {
    if (!file.IsEmpty() && NPathExists(file))
        NDeleteFile(file);
}

// Reads the file again, so it shows what was saved and not what an open window holds in memory.
NXMLItem PresetCommandsFixture::ReadLibrary() const {
    NXMLItem library;
    NLoadPresetLibraryFile(library, path);
    return library;
}

std::vector<std::string> PresetOutline(const NXMLItem& library) {
    std::vector<std::string> outline;
    OutlineOf(library, "", outline);
    return outline;
}

NPresetWindow& PresetCommandsFixture::Open() {
    const bool shown = NShowPresetWindow(*manager, owner);
    Pump();
    NPresetWindow* window = shown ? NPresetView::Of(*manager).GetPresetWindow() : nullptr;
    // Throws because the function returns a reference: a gtest ASSERT needs a function returning
    // void.
    if (window == nullptr)
        throw NException(NString("No preset window opened."));
    return *window;
}

// Follows the names down from the root; an empty list gives the root itself. Among children of the
// same name the first one wins, and a name not found gives null.
NPresetTree* PresetFolderAt(const NPresetWindow& window, const std::vector<std::string>& names) {
    NPresetTree* node = &window.GetRootNode();
    for (const std::string& name : names) {
        NPresetTree* next = nullptr;
        for (NPresetTree* child : node->children)
            if (next == nullptr && Utf8(child->name) == name)
                next = child;
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}

void PresetCommandsFixture::SelectFolder(NPresetWindow& window, const std::vector<std::string>& names) {
    NPresetTree* folder = Folder(window, names);
    // Leaves only this function on failure, so the calling test continues with the old selection.
    ASSERT_NE(folder, nullptr);
    window.GetFolderTree().SetSelectedItem(folder, true);
    Pump();
}

std::vector<std::string> PresetCommandsFixture::Rows(const NPresetWindow& window) {
    std::vector<std::string> rows;
    const NPresetListBox& list = window.GetPresetList();
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(Utf8(list.GetItemText(i)));
    return rows;
}

// Checks that the folder tree, the library and the preset list still describe the same data, as
// they must after each command that changes one of them.
void PresetCommandsFixture::ExpectInLine(NPresetWindow& window) {
    NXMLItem& library = window.GetLibrary();
    EXPECT_EQ(window.GetRootNode().folder, &library);
    int32_t nodes = 0;
    std::vector<const NPresetTree*> open{&window.GetRootNode()};
    while (!open.empty()) {
        const NPresetTree* node = open.back();
        open.pop_back();
        ++nodes;
        for (const NPresetTree* child : node->children) {
            // Each child node must refer to a folder that lies directly inside its parent node's
            // folder, and carry that folder's current name.
            EXPECT_EQ(child->folder->GetParent(), node->folder);
            EXPECT_EQ(Utf8(child->name), Utf8(child->folder->GetAttributeOr(NString("Name"), NString())));
            open.push_back(child);
        }
    }
    // Starts at 1 for the library itself, matching the root node counted above. Folders "F" and
    // "F/G" make 3 on both sides.
    int32_t folders = 1;
    std::vector<const NXMLItem*> items{&library};
    while (!items.empty()) {
        const NXMLItem* item = items.back();
        items.pop_back();
        for (const NXMLItem* sub : item->GetSubItems()) {
            if (IsNamed(*sub, "Directory")) {
                ++folders;
                items.push_back(sub);
            }
        }
    }
    // The walk over the nodes cannot notice a folder that has no node; the comparison of the
    // counts does.
    EXPECT_EQ(nodes, folders);
    const NPresetTree* selected = window.GetSelectedFolder();
    ASSERT_NE(selected, nullptr);
    // Finding the selected node again from the root shows that it belongs to the present tree and
    // is not left from one built earlier.
    EXPECT_EQ(NPresetWindow::FindByItem(&window.GetRootNode(), selected->folder), selected);
    const NPresetListBox& list = window.GetPresetList();
    // Rows hold pointers into the library, and each must point to a preset directly in the
    // selected folder.
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.GetItem(i)->preset->GetParent(), selected->folder);
}

// Queued like an answer: call it before the command, and it looks for dialogs when its turn in the
// queue comes.
void PresetCommandsFixture::ExpectNoDialog() {
    Desktop().Post([this] {
        for (NControl* window : Manager().GetTopLevelControls())
            if (window->IsWindowVisible() && (dynamic_cast<NMessageDialogWindow*>(window) != nullptr ||
                                              dynamic_cast<NEditTextDialog*>(window) != nullptr ||
                                              dynamic_cast<NFileDialog*>(window) != nullptr))
                ADD_FAILURE() << "a dialog opened: " << Utf8(window->GetID());
    });
}

NString PresetCommandsFixture::FileIn(const char* name) const {
    return NJoinPath(files, NString::FromNarrow(name));
}

void PresetCommandsFixture::AnswerQuestion(bool yes) {
    Desktop().Post([this, yes] {
        NMessageDialogWindow* box = FindShown<NMessageDialogWindow>(Manager());
        if (box == nullptr) {
            ADD_FAILURE() << "no question was asked";
            return;
        }
        questions.push_back(Utf8(box->GetInfo().GetContent()->GetText()));
        // The button is found by its modal value and not by its label, so the translated text does
        // not matter.
        const int32_t wanted = yes ? kModalYes : kModalNo;
        for (int32_t i = 0; i < box->GetButtonCount(); ++i) {
            if (box->GetButton(i)->GetModalValue() == wanted) {
                box->GetButton(i)->Click(0, 0);
                // Leaves at once, since the box may be closing after the click and must not be
                // asked for further buttons.
                return;
            }
        }
        ADD_FAILURE() << "the box has no button for the answer";
        // Closes the box even so, so that its modal loop ends and the test fails instead of
        // waiting.
        box->CloseWindow(wanted);
    });
}

// No text means Cancel, while an empty text is entered and confirmed with OK. The text is moved
// into the step because that runs after this function has returned.
void PresetCommandsFixture::AnswerPrompt(std::optional<std::u16string> text) {
    Desktop().Post([this, text = std::move(text)] {
        auto* dialog = FindShown<NEditTextDialog>(Manager());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no text was asked for";
            return;
        }
        // Recorded before the field is overwritten, so that the second part is the text the dialog
        // proposed.
        prompts.push_back(
            {Utf8(dialog->GetInfo()->GetContent()->GetText()), Utf8(dialog->GetEditor().GetText())});
        if (!text) {
            dialog->GetCancelButton()->Click(0, 0);
            return;
        }
        dialog->GetEditor().SetText(NString(text->c_str()));
        dialog->GetOkButton().Click(0, 0);
    });
}

void PresetCommandsFixture::AnswerFileDialog(const NString& file) {
    Desktop().Post([this, file] {
        // Laid out and painted, as the user sees it; the steps queued after this one stay queued.
        gEventProcessor.ProcessEvents();
        Desktop().PaintPending();
        auto* dialog = FindShown<NFileDialog>(Manager());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file was asked for";
            return;
        }
        // Taken before the path is set below, so it holds the folder and filters with which the
        // dialog opened.
        fileDialogs.push_back({Utf8(dialog->GetID()), Utf8(dialog->GetCaption()), dialog->IsSaveMode(),
                               Utf8(dialog->GetFilterLabel(0)), Utf8(dialog->GetFilterLabel(1)),
                               Utf8(dialog->GetRootPath())});
        // An empty path stands for a user who cancels.
        if (file.IsEmpty()) {
            dialog->CloseWindow(kModalCancelled);
            return;
        }
        dialog->SetPath(NGetDirectoryFromPath(file), true);
        // Typed without the extension, which the dialog's single filter adds.
        if (dialog->IsSaveMode())
            dialog->GetFileNameField()->SetText(NGetFileBaseName(file));
        else
            dialog->SetFileName(NGetFileName(file), true);
        dialog->OnOK();
    });
}

// For boxes that only inform: the text goes to `boxes`, not to `questions`, and the box is closed
// without pressing a button.
void PresetCommandsFixture::CloseBox() {
    Desktop().Post([this] {
        NMessageDialogWindow* box = FindShown<NMessageDialogWindow>(Manager());
        if (box == nullptr) {
            ADD_FAILURE() << "no box was shown";
            return;
        }
        boxes.push_back(Utf8(box->GetInfo().GetContent()->GetText()));
        box->CloseWindow(kModalCancelled);
    });
}
