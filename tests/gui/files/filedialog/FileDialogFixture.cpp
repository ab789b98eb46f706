/*
 * Gives file dialog tests a real folder tree on disk, dialogs over it and the means to drive them
 * while a modal call blocks. Work is posted to the desktop first and then executed by the loop
 * inside that call, so an answer has to be queued before the action that opens a box. The texts of
 * answered boxes gather in one list that keeps growing until a test clears it.
 */
#include "FileDialogFixture.h"

#include "support/NTestText.h"

#include "data/files/NPathNames.h"
#include "foundation/containers/NStringList.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileListBox.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <fstream>
#include <random>
#include <system_error>

FileDialogFixture::FileDialogFixture() {
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    std::random_device seed;
    root_ = std::filesystem::temp_directory_path() / ("ntessella-filedialog-" + std::to_string(seed()));
    std::filesystem::create_directories(root_ / "sub" / "deeper");
    std::filesystem::create_directories(root_ / "Other");
    for (const char* file : {"a.htm", "b.htm", "c.txt", "Song.WAV", "sub/x.htm"})
        MakeFile(file);
}

FileDialogFixture::~FileDialogFixture() {
    // The error code overloads do not throw on a file system error, which would end the program in
    // a destructor. Access is given back first, because a folder without it could not be emptied.
    std::error_code error;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(root_, error);
}

NString FileDialogFixture::Root() const {
    return NMakeAbsolutePath(NString::FromNarrow(root_.string().c_str()));
}

NString FileDialogFixture::PathIn(const char* relative) const {
    return Root() + NString("/") + NString::FromNarrow(relative);
}

void FileDialogFixture::MakeFile(const char* relative) const {
    std::ofstream(root_ / relative) << "data";
}

NFileDialog& FileDialogFixture::MakeDialog(const char* id, bool save, const NFileFilterList* filters,
                                           const NString* root) {
    // A null root stands for the fixture's own folder, whereas a string that is passed goes to the
    // dialog as it is, even an empty one.
    return Adopt(std::make_unique<NFileDialog>(NString::FromNarrow(id), save, NString("Choose"), filters,
                                               root != nullptr ? *root : Root(), kFileSelectorDefault));
}

int32_t FileDialogFixture::RunModal(NFileDialog& dialog, const std::function<void()>& step, NControl* owner) {
    // ShowModal blocks, so the step is posted beforehand and runs inside the dialog's loop. It has
    // to bring about the end of the dialog, or the call does not return.
    Desktop().Post([this, step] {
        Pump();
        step();
    });
    const int32_t result = dialog.ShowModal(owner);
    Pump();
    return result;
}

namespace {

NMessageDialogWindow* FindBox(NWindows& manager) {
    // Hidden boxes are passed over, so one that is closed but still listed is not answered twice.
    for (NControl* window : manager.GetTopLevelControls())
        if (auto* box = dynamic_cast<NMessageDialogWindow*>(window); box != nullptr && box->IsWindowVisible())
            return box;
    return nullptr;
}

} // namespace

std::string FileDialogFixture::AnswerOpenBox(int32_t modalValue) {
    NMessageDialogWindow* box = FindBox(Manager());
    if (box == nullptr)
        return std::string();
    std::string text = Utf8(box->GetInfo().GetContent()->GetText());
    messages.push_back(text);
    // With 0 the first button matches at once. A value that no button carries falls through to the
    // cancel below, so the box is closed in either case.
    for (int32_t i = 0; i < box->GetButtonCount(); ++i) {
        NButton* button = box->GetButton(i);
        if (modalValue == 0 || button->GetModalValue() == modalValue) {
            box->CloseWindow(button->GetModalValue());
            return text;
        }
    }
    box->CloseWindow(kModalCancelled);
    return text;
}

void FileDialogFixture::AnswerNextBox(int32_t modalValue) {
    // The step runs once. If no box is open at that moment, it records nothing and the answer is
    // spent.
    Desktop().Post([this, modalValue] { AnswerOpenBox(modalValue); });
}

std::vector<std::string> FileDialogFixture::ListTexts(NFileDialog& dialog) const {
    std::vector<std::string> texts;
    NFileListBox& list = dialog.GetSelector().GetList();
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(Utf8(list.GetItem(i)->text));
    return texts;
}

void FileDialogFixture::DoubleClickFile(NFileDialog& dialog, const char* name) {
    NFileListBox& list = dialog.GetSelector().GetList();
    const NRect row = list.GetItemRectangle(list.FindItem(NString(name)));
    // A box closed just before blocks clicks for a moment.
    Desktop().AdvanceClock(1000);
    // DoubleClick takes no position, so the pointer is moved to the middle of the row first. The
    // name has to be in the list as given.
    MoveTo(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    Desktop().DoubleClick(kModLeftButton);
}

void FileDialogFixture::ClickFile(NFileDialog& dialog, const char* name) {
    NFileListBox& list = dialog.GetSelector().GetList();
    const NRect row = list.GetItemRectangle(list.FindItem(NString(name)));
    Desktop().AdvanceClock(1000);
    ClickAt(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

NFileFilterList
FileDialogFixture::Filters(std::initializer_list<std::pair<const char*, const char*>> filters) {
    NFileFilterList list;
    for (const auto& [name, extensions] : filters) {
        NFileFilter filter;
        filter.name = NString(name);
        // Sorting makes the order of the argument irrelevant: "txt;htm" ends up as htm, txt.
        NString(extensions).Split(u';', filter.extensions);
        filter.extensions.Sort();
        list.Add(filter);
    }
    return list;
}
