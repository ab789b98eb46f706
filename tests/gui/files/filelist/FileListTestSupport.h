#pragma once

#include "ScriptedDialogs.h"

#include "data/support/DataTestSupport.h"
#include "gui/files/NFileListBox.h"
#include "gui/system/NWindowServices.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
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
inline NFileFilterList MakeFilters(std::initializer_list<std::pair<const char*, std::vector<const char*>>> rows) {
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

/// A window filled by a file list over a private folder, with the error box recorded and the dialogs
/// answered from the script.
class FileListFixture : public NGuiFixture {
protected:
    FileListFixture() {
        scripted::Reset();
        Manager().SetErrorBox(&errors_);
    }
    ~FileListFixture() override {
        EXPECT_EQ(scripted::Pending(), 0u) << "answers left unused";
        scripted::Reset();
    }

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
    std::string Texts() const { return Join([](const NFileListBoxItem& item) { return item.text; }); }
    std::string Names() const { return Join([](const NFileListBoxItem& item) { return item.name; }); }
    /// The folder's entries, joined by '|' in byte order.
    std::string Disk(const std::string& relative = std::string()) const {
        std::string joined;
        for (const std::string& name : folder_.List(relative))
            joined += (joined.empty() ? "" : "|") + name;
        return joined;
    }

    testsupport::TempFolder folder_;
    RecordingErrorBox errors_;
    NWindow* window_ = nullptr;
    NFileListBox* list_ = nullptr;

private:
    template <class Field> std::string Join(Field field) const {
        std::string joined;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i)
            joined += (i == 0 ? "" : "|") + testsupport::Utf8(field(*list_->GetItem(i)));
        return joined;
    }
};
