#pragma once

#include "support/NGuiFixture.h"

#include "data/files/NDirectoryIterator.h"
#include "gui/files/NFileDialog.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A folder tree made fresh for each test, removed afterwards:
///
///     root/ a.htm  b.htm  c.txt  Song.WAV
///           sub/ x.htm  deeper/
///           Other/
class FileDialogFixture : public NGuiFixture {
protected:
    FileDialogFixture();
    ~FileDialogFixture() override;

    /// The root in the library's form.
    NString Root() const;
    NString PathIn(const char* relative) const;
    void MakeFile(const char* relative) const;

    /// A dialog over the root (or `root`), deleted with the fixture.
    NFileDialog& MakeDialog(const char* id, bool save, const NFileFilterList* filters,
                            const NString* root = nullptr);
    /// Runs `dialog` modally while `step` drives it; the dialog's result.
    int32_t RunModal(NFileDialog& dialog, const std::function<void()>& step, NControl* owner = nullptr);
    /// The next message box that opens is answered with the button of `modalValue` (its first button for
    /// 0), and its text recorded in `messages`.
    void AnswerNextBox(int32_t modalValue);
    /// The text of the message box open now, answered as `AnswerNextBox` does; empty when none is open.
    std::string AnswerOpenBox(int32_t modalValue);
    /// The texts of the list's rows in order.
    std::vector<std::string> ListTexts(NFileDialog& dialog) const;
    void DoubleClickFile(NFileDialog& dialog, const char* name);
    void ClickFile(NFileDialog& dialog, const char* name);

    static NFileFilterList Filters(std::initializer_list<std::pair<const char*, const char*>> filters);

    std::filesystem::path root_;
    std::vector<std::string> messages;
};
