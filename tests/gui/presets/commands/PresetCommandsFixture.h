#pragma once

#include "data/xml/NXMLItem.h"
#include "gui/presets/NPresetWindow.h"
#include "presets/NPresetManagerT.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// A managed object shown by name with one setting, "value", stored after the name prompt. Its load
/// declines a preset whose value is "declined"; its store can be told to store nothing or to throw after
/// it began to fill the preset.
struct Instrument {
    enum class Store { Normally, Nothing, Throws };

    NString value = NString("initial");
    Store store = Store::Normally;
    int32_t loads = 0;
    /// Run inside a load that applies, and after it where the manager tells others of it.
    std::function<void()> onLoad;
    std::function<void()> afterLoad;

    bool LoadPreset(NXMLItem& item, NObject* parent);
    void PresetLoaded() {
        if (afterLoad)
            afterLoad();
    }
    bool StoreNewPreset(NXMLItem& item, int32_t count, NObject* parent, bool keepName);
};

using InstrumentPresets = NPresetManagerT<Instrument>;

/// A plain preset element: `<preset name=... value=.../>`.
inline std::string Preset(const std::string& name, const std::string& value) {
    return "<preset name=\"" + name + "\" value=\"" + value + "\"/>";
}

/// What a library holds, element by element in document order: "A/B/" for a folder, "A/b1=v" for a
/// preset named b1 with value v in folder A ("(unnamed)" for a preset without name), compressed presets
/// expanded ("(damaged)" for one that does not expand).
std::vector<std::string> PresetOutline(const NXMLItem& library);
/// The folder node of a preset window at a path of names below its root, or null.
NPresetTree* PresetFolderAt(const NPresetWindow& window, const std::vector<std::string>& names);

/// Presets at the top and in folders A, A/B and C, and their outline (`PresetCommandsFixture::Outline`).
inline const std::string kLibrary = Preset("top", "t") + "<Directory Name=\"A\">" + Preset("a1", "1") +
                                    Preset("a2", "2") + "<Directory Name=\"B\">" + Preset("b1", "3") +
                                    "</Directory></Directory><Directory Name=\"C\"/>";
inline const std::vector<std::string> kOutline = {"top=t", "A/",       "A/a1=1", "A/a2=2",
                                                  "A/B/",  "A/B/b1=3", "C/"};

/// The test bed of the preset window's commands: an instrument and its manager over a library of its own
/// in the private data root, an owner window to open the preset window from, the dialog services, and
/// the user's answers to the modal steps of a command, queued before it runs. Each queued answer acts on
/// the next modal loop that runs (a nested one inside an answer included) and fails the test when that
/// loop shows another kind of window.
class PresetCommandsFixture : public NGuiFixture {
protected:
    /// `name` is the manager's library name, a literal.
    explicit PresetCommandsFixture(const char* name = "PresetCommandsTest");
    ~PresetCommandsFixture() override;

    // ---- The library file.

    /// The file holding a library whose root element holds `body`.
    void WriteLibrary(const std::string& body) const;
    void WriteFile(const NString& file, const std::string& text) const;
    std::string ReadFile(const NString& file) const;
    static void RemoveFile(const NString& file);
    /// The library file as it reads now.
    NXMLItem ReadLibrary() const;
    static std::vector<std::string> Outline(const NXMLItem& library) { return PresetOutline(library); }
    std::vector<std::string> OutlineOnDisk() const { return Outline(ReadLibrary()); }

    // ---- The window.

    /// Opens the manager's preset window from the owner window; fails the test when none opens.
    NPresetWindow& Open();
    /// The folder node at a path of names below the root, or null.
    static NPresetTree* Folder(const NPresetWindow& window, const std::vector<std::string>& names) {
        return PresetFolderAt(window, names);
    }
    /// Selects a folder as the user's click does and runs what that posted.
    void SelectFolder(NPresetWindow& window, const std::vector<std::string>& names);
    /// The texts of the list's rows.
    static std::vector<std::string> Rows(const NPresetWindow& window);
    /// Fails unless the tree and the list show the window's library copy: a node for every folder of
    /// the copy and for nothing else, the selected folder one of them, every row a preset of it.
    static void ExpectInLine(NPresetWindow& window);

    // ---- The user's answers, queued.

    void AnswerQuestion(bool yes);
    /// Confirms `text` in the text dialog, or cancels it when there is none.
    void AnswerPrompt(std::optional<std::u16string> text);
    /// Chooses the file `file` in the file dialog (its folder, then its name), or cancels when it is empty.
    void AnswerFileDialog(const NString& file);
    /// Closes the next error or information box.
    void CloseBox();
    /// Fails when a dialog opens in the next modal loop (a loop without a script would end quietly).
    void ExpectNoDialog();

    /// The file `name` in the folder for preset folder files.
    NString FileIn(const char* name) const;

    /// What the answered windows showed.
    std::vector<std::string> questions;
    std::vector<std::string> boxes;
    struct Prompted {
        std::string message;
        std::string proposal;
    };
    std::vector<Prompted> prompts;
    struct FileDialogShown {
        std::string id;
        std::string title;
        bool save = false;
        std::string filter;
        std::string secondFilter;
        std::string root;
    };
    std::vector<FileDialogShown> fileDialogs;

    const std::string libraryName;
    Instrument instrument;
    std::unique_ptr<InstrumentPresets> manager;
    /// The library file.
    NString path;
    NString statePath;
    /// A folder of the private data root for exported and imported files.
    NString files;
    NWindow* owner = nullptr;
};
