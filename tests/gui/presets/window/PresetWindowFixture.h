#pragma once

#include "data/files/NFileSystem.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/widgets/NStatic.h"
#include "presets/NPresetManagerT.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// A managed object shown by name with one setting, "value".
struct NamedSettings {
    NString value = NString("initial");
    int32_t loads = 0;

    bool LoadPreset(NXMLItem& item, NObject*) {
        value = item.GetAttributeOr(NString("value"), NString());
        ++loads;
        return true;
    }
    bool StoreNewPreset(NXMLItem& item, int32_t count, NObject* parent, bool keepName) {
        if (!NPromptNewPresetName(item, count, parent, keepName))
            return false;
        item.SetAttribute(NString("value"), value);
        return true;
    }
};

using NamedManager = NPresetManagerT<NamedSettings>;

/// A document parsed from markup; false when it is not one.
inline bool ParseXml(NXMLItem& item, const std::string& markup) {
    NMemoryStream stream;
    stream.Write(markup.data(), static_cast<int32_t>(markup.size()));
    stream.Seek(0, NSeekOrigin::Start);
    return item.LoadFromStream(stream);
}

/// A preset element as the library holds a plain one: `<preset name=... value=.../>`.
inline std::string Preset(const std::string& name, const std::string& value = "v") {
    return "<preset name=\"" + name + "\" value=\"" + value + "\"/>";
}

/// The test bed of the preset window: a manager of a library of its own in the private data root, an
/// owner window to open the preset window from, and the dialog services. The manager takes part in no
/// online exchange until a case gives it the address of a test server. The manager goes first, with its
/// view and the window it owns.
class PresetWindowFixture : public NGuiFixture {
protected:
    explicit PresetWindowFixture(const char* library = "PresetWindowTest") {
        NInstallDialogServices(Manager());
        NSetPresetExchangeClock(nullptr);
        manager = std::make_unique<NamedManager>();
        manager->SetLibraryName(NString(library));
        manager->SetManagedObject(&settings);
        manager->SetExchangeAddress(NString());
        path = manager->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        RemoveFile(path);
        owner = &MakeWindow({400, 300}, {10, 10}, "owner");
        Show(*owner);
        statePath = NJoinPath(Module().GetOwnDataPath(), NString(library) + NString("presets.winstate"));
        RemoveFile(statePath);
    }
    ~PresetWindowFixture() override {
        manager.reset();
        gEventProcessor.ProcessEvents();
        NSetPresetExchangeClock(nullptr);
        RemoveFile(statePath);
    }

    static void RemoveFile(const NString& file) {
        if (!file.IsEmpty() && NPathExists(file))
            NDeleteFile(file);
    }

    void WriteFile(const NString& file, const std::string& text) const {
        NStdFileStream stream(file, NStdFileStream::kCreateForWriting);
        stream.Write(text.data(), static_cast<int32_t>(text.size()));
        stream.Close();
    }
    std::string ReadFile(const NString& file) const {
        NStdFileStream stream(file, NStdFileStream::kRead);
        std::string text;
        char block[4096];
        for (int32_t got; (got = stream.Read(block, sizeof block)) > 0;)
            text.append(block, static_cast<size_t>(got));
        return text;
    }
    /// A library of `body` inside the root element.
    void WriteLibrary(const std::string& body) const {
        WriteFile(path, "<PresetWindowTestpresets>" + body + "</PresetWindowTestpresets>");
    }

    NPresetView& View() const { return NPresetView::Of(*manager); }
    /// Opens the manager's window from the owner window and runs what that posted; null when none opened.
    NPresetWindow* Open() {
        const bool shown = NShowPresetWindow(*manager, owner);
        Pump();
        return shown ? View().GetPresetWindow() : nullptr;
    }

    /// The texts of the list's rows.
    static std::vector<std::string> Rows(const NPresetWindow& window) {
        std::vector<std::string> rows;
        const NPresetListBox& list = window.GetPresetList();
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(Utf8(list.GetItemText(i)));
        return rows;
    }
    /// The folder node at a path of names below the root, or null.
    static NPresetTree* Folder(const NPresetWindow& window, const std::vector<std::string>& names) {
        NPresetTree* node = &window.GetRootNode();
        for (const std::string& name : names) {
            NPresetTree* next = nullptr;
            for (NPresetTree* child : node->children)
                if (Utf8(child->name) == name)
                    next = child;
            if (next == nullptr)
                return nullptr;
            node = next;
        }
        return node;
    }
    /// Selects a folder as the user's click does (with the selection event) and runs what it posted.
    void SelectFolder(NPresetWindow& window, NPresetTree* folder) {
        window.GetFolderTree().SetSelectedItem(folder, true);
        Pump();
    }

    /// The visible message box, or null.
    NMessageDialogWindow* FindBox() const {
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* box = dynamic_cast<NMessageDialogWindow*>(window);
                box != nullptr && box->IsWindowVisible())
                return box;
        return nullptr;
    }
    /// Has the next modal loop close the box it shows, keeping its text in `boxes`.
    void AnswerNextBox() {
        Desktop().Post([this] {
            if (NMessageDialogWindow* box = FindBox()) {
                boxes.push_back(Utf8(box->GetInfo().GetContent()->GetText()));
                box->CloseWindow(kModalCancelled);
            }
        });
    }

    NamedSettings settings;
    std::unique_ptr<NamedManager> manager;
    NString path;
    /// The window-state file of the manager's preset window.
    NString statePath;
    NWindow* owner = nullptr;
    std::vector<std::string> boxes;
};
