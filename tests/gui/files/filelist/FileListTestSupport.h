#pragma once

#include "data/support/DataTestSupport.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/files/NFileListBox.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NWindowServices.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/// A text from UTF-8.
inline NString U8(const std::string& text) {
    const std::u16string wide = std::filesystem::path(std::u8string(text.begin(), text.end())).u16string();
    return NString(wide.c_str());
}

/// Filters from {name, {extensions}} rows.
inline NFileFilterList
MakeFilters(std::initializer_list<std::pair<const char*, std::vector<const char*>>> rows) {
    NFileFilterList filters;
    for (const auto& [name, extensions] : rows) {
        NFileFilter filter;
        filter.name = name;
        for (const char* extension : extensions)
            filter.extensions.Add(NString(extension));
        filter.extensions.Sort();
        filters.Add(std::move(filter));
    }
    return filters;
}

/// Keeps every error message it is asked to show, with its owner.
class RecordingErrorBox : public NErrorBox {
public:
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        messages.push_back(testsupport::Utf8(message));
        owners.push_back(owner);
    }
    std::vector<std::string> messages;
    std::vector<NControl*> owners;
};

/// How the user answers a text dialog or a question.
struct Answer {
    enum class Kind { Text, Cancel, Yes, No };
    Kind kind = Kind::Cancel;
    NString text;
    /// Runs while the dialog is open, before it is answered (the host closing the editor, say).
    std::function<void()> during;
};

/// A window filled by a file list over a private folder, with the error box recorded. The text dialogs and
/// questions are the real ones, answered through the desktop's input as a user would.
class FileListFixture : public NGuiFixture {
protected:
    FileListFixture() { Manager().SetErrorBox(&errors_); }
    ~FileListFixture() override { EXPECT_EQ(pending_, 0) << "answers left unused"; }

    /// The next dialog gets this answer; what it asked and the text it started with are recorded.
    void Expect(Answer answer) {
        ++pending_;
        Desktop().Post([this, answer = std::move(answer)] {
            --pending_;
            Pump();
            NControl* dialog = Desktop().GetForegroundControl();
            if (dialog == nullptr || dialog == window_) {
                ADD_FAILURE() << "no dialog is open";
                return;
            }
            const NControlWatch watch = dialog->Watch();
            auto* box = dynamic_cast<NMessageDialogWindow*>(dialog);
            if (auto* edit = dynamic_cast<NEditTextDialog*>(dialog)) {
                prompts_.push_back(edit->GetInfo() != nullptr ? Text(*edit->GetInfo()) : std::string());
                startTexts_.push_back(testsupport::Utf8(edit->GetEditor().GetText()));
            } else if (box != nullptr) {
                prompts_.push_back(Text(box->GetInfo()));
            }
            if (answer.during)
                answer.during();
            if (!watch.IsAlive())
                return;
            switch (answer.kind) {
            case Answer::Kind::Text:
                if (answer.text.IsEmpty())
                    Press(kBackspace);
                else
                    Desktop().TypeText(answer.text);
                Press(kKeyEnter);
                break;
            case Answer::Kind::Cancel:
                Press(kKeyEscape);
                break;
            case Answer::Kind::Yes:
                ASSERT_NE(box, nullptr);
                // Clicks right after another window was hidden are dropped.
                Desktop().AdvanceClock(kClickBlock);
                ClickAt(*box->GetButton(0), 4, 4);
                break;
            case Answer::Kind::No:
                // No is the default button.
                Press(kKeyEnter);
                break;
            }
            Pump();
        });
    }
    /// Fails when `command` opens a dialog.
    void ExpectNoDialog(const std::function<void()>& command) {
        bool inDialog = false;
        Desktop().Post([this, &inDialog] {
            NControl* front = Desktop().GetForegroundControl();
            inDialog = dynamic_cast<NEditTextDialog*>(front) != nullptr ||
                       dynamic_cast<NMessageDialogWindow*>(front) != nullptr;
        });
        command();
        Pump();
        EXPECT_FALSE(inDialog);
    }
    const std::vector<std::string>& Prompts() const { return prompts_; }
    const std::vector<std::string>& StartTexts() const { return startTexts_; }

    NFileListBox& Build(bool listFolders = false, bool icons = false, NSize size = {240, 200}) {
        window_ = &MakeWindow(size);
        list_ = &window_->AddChild<NFileListBox>("files", listFolders, icons);
        window_->SetLinkedControl(list_);
        Show(*window_);
        return *list_;
    }
    void Fill(const NFileFilterList* filters = nullptr, const std::string& relative = std::string()) {
        EXPECT_TRUE(list_->Fill(folder_.Path(relative), filters));
        Pump();
    }
    void Touch(std::initializer_list<const char*> names) const {
        for (const char* name : names)
            folder_.WriteFile(name, name);
    }
    void Select(const std::string& name) {
        const int32_t index = list_->FindItem(U8(name));
        ASSERT_GE(index, 0) << name;
        list_->SelectOnly(index, false);
    }
    /// The shown texts in list order, joined by '|'.
    std::string Texts() const {
        return Join([](const NFileListBoxItem& item) { return item.text; });
    }
    std::string Names() const {
        return Join([](const NFileListBoxItem& item) { return item.name; });
    }
    /// The folder's entries, joined by '|' in byte order.
    std::string Disk(const std::string& relative = std::string()) const {
        std::string joined;
        for (const std::string& name : folder_.List(relative))
            joined += (joined.empty() ? "" : "|") + name;
        return joined;
    }

    /// Clicks on a control of the list's window, after the pause that follows a closed dialog.
    void ClickLater(const NControl& control) {
        Desktop().AdvanceClock(kClickBlock);
        ClickAt(control, control.GetWidth() / 2, control.GetHeight() / 2);
        Pump();
    }
    void Press(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
    }

    testsupport::TempFolder folder_;
    RecordingErrorBox errors_;
    NWindow* window_ = nullptr;
    NFileListBox* list_ = nullptr;

private:
    static constexpr uint32_t kBackspace = 8;
    static constexpr int64_t kClickBlock = 200;

    static std::string Text(NStatic& label) {
        const NContentRef content = label.GetContent();
        return content ? testsupport::Utf8(content->GetText()) : std::string();
    }

    int pending_ = 0;
    std::vector<std::string> prompts_;
    std::vector<std::string> startTexts_;

    template <class Field> std::string Join(Field field) const {
        std::string joined;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i)
            joined += (i == 0 ? "" : "|") + testsupport::Utf8(field(*list_->GetItem(i)));
        return joined;
    }
};
