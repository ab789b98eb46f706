// Reads arbitrary bytes as a preset folder file and imports it, as the preset window's "Import" does once
// the user agreed, into a folder of a small library (folders three deep, named, unnamed and nameless
// presets; the folder chosen by the input's first byte), then lays the window out and paints it. A file
// that does not read, holds a folder without "Name" or nests too deeply changes nothing, on disk or in the
// window; any other replaces the folder's content, after which the library file reads whole, holds the
// window's copy, and the tree and the list show that copy with the root selected.

#include "../GuiFuzz.h"
#include "../PresetWindowFuzz.h"
#include "data/files/NFileSystem.h"
#include "data/streams/NStdFileStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NPathText.h"
#include "gui/presets/NPresetFolderExport.h"
#include "gui/presets/NPresetWindow.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestPresetLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using guifuzz::Check;

void Append(std::u16string& text, const NString& part) {
    for (int32_t i = 0; i < part.GetLength(); ++i)
        text += part[i];
}

/// Everything an element holds, as one text: its name, attributes, text and sub-items, to any depth.
void Describe(const NXMLItem& item, std::u16string& text) {
    std::vector<std::pair<const NXMLItem*, bool>> open{{&item, false}};
    while (!open.empty()) {
        auto [at, closing] = open.back();
        open.pop_back();
        if (closing) {
            text += u")";
            continue;
        }
        text += u"(";
        Append(text, at->Name());
        for (const NAttribute* attribute : at->GetAttributes()) {
            text += u" ";
            Append(text, attribute->name);
            text += u"=";
            Append(text, attribute->value);
        }
        text += u":";
        Append(text, at->Text());
        open.push_back({at, true});
        for (int32_t i = at->GetSubItemCount() - 1; i >= 0; --i)
            open.push_back({at->GetSubItemAt(i), false});
    }
}

std::u16string DescriptionOf(const NXMLItem& item) {
    std::u16string text;
    Describe(item, text);
    return text;
}

/// The library, its file and the input's file.
struct Fixture {
    Fixture() : desktop("preset import fuzz") {
        desktop.system->SetWorkAreas({{0, 0, 319, 239}});
        manager.SetLibraryName(NString("FuzzImport"));
        NAddTestPreset(library, "top", "1");
        NAddTestPreset(library, "", "1");
        NAddTestPreset(library, nullptr, "1");
        NXMLItem* a = NAddTestFolder(library, "A");
        NAddTestPreset(*a, "a1", "1");
        NXMLItem* b = NAddTestFolder(*a, "B");
        NAddTestPreset(*b, "b1", "1");
        NAddTestPreset(*NAddTestFolder(*b, "Deep"), "d1", "1");
        NAddTestFolder(library, "a");
        path = manager.GetPresetFilePath();
        input = NJoinPath(NGetDirectoryFromPath(path), NString("FuzzImport.npresets"));
        NCreatePath(NGetDirectoryFromPath(path));
    }

    /// A window over the library as it was at the start.
    std::unique_ptr<NPresetWindow> MakeWindow() {
        NXMLItem fresh = library;
        NSavePresetLibrary(fresh, path);
        return guifuzz::MakePresetWindow(manager);
    }

    guifuzz::FuzzDesktop desktop;
    NPresetManagerT<NInertPresetObject> manager;
    NXMLItem library{NString("FuzzImportpresets")};
    NString path;
    NString input;
};

Fixture& TheFixture() {
    static Fixture* const fixture = new Fixture;
    return *fixture;
}

/// The folders of the tree in pre-order.
std::vector<NPresetTree*> FoldersOf(NPresetTree& root) {
    std::vector<NPresetTree*> folders{&root};
    for (size_t i = 0; i < folders.size(); ++i)
        for (NPresetTree* child : folders[i]->children)
            folders.push_back(child);
    return folders;
}

/// The tree shows the copy: a node for every folder element and nothing else; the list shows presets of
/// the selected folder.
void CheckInLine(NPresetWindow& window) {
    int32_t nodes = 0;
    for (NPresetTree* node : FoldersOf(window.GetRootNode())) {
        ++nodes;
        for (const NPresetTree* child : node->children)
            Check(child->folder->GetParent() == node->folder);
    }
    int32_t folders = 1;
    std::vector<const NXMLItem*> open{&window.GetLibrary()};
    while (!open.empty()) {
        const NXMLItem* item = open.back();
        open.pop_back();
        for (const NXMLItem* sub : item->GetSubItems()) {
            if (NCompareNoCase(sub->Name(), NString("Directory")) == 0) {
                ++folders;
                open.push_back(sub);
            }
        }
    }
    Check(nodes == folders);
    const NPresetTree* selected = window.GetSelectedFolder();
    Check(selected != nullptr &&
          NPresetWindow::FindByItem(&window.GetRootNode(), selected->folder) == selected);
    const NPresetListBox& list = window.GetPresetList();
    for (int32_t i = 0; i < list.GetItemCount(); ++i)
        Check(list.GetItem(i)->preset->GetParent() == selected->folder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& fixture = TheFixture();
    {
        NStdFileStream file(fixture.input, NStdFileStream::kCreateForWriting);
        file.Write(data, static_cast<int32_t>(size));
        file.Close();
    }
    NXMLItem document;
    try {
        NLoadPresetLibraryFile(document, fixture.input);
    } catch (const NException&) {
        // The command shows the reader's error and changes nothing.
        return 0;
    }
    {
        const std::unique_ptr<NPresetWindow> window = fixture.MakeWindow();
        window->ShowWindow();
        const std::vector<NPresetTree*> folders = FoldersOf(window->GetRootNode());
        NPresetTree* target = folders[size > 0 ? data[0] % folders.size() : 0];
        window->GetFolderTree().SetSelectedItem(target, true);
        fixture.desktop.Pump();
        const std::u16string copyBefore = DescriptionOf(window->GetLibrary());
        bool refused = false;
        try {
            NCheckPresetFolderImport(document, *target->folder);
        } catch (const NException&) {
            refused = true;
        }
        bool failed = false;
        try {
            NImportPresetFolder(*window, document);
        } catch (const NException&) {
            failed = true;
        }
        // Refused before anything changed, or done and written.
        Check(failed == refused);
        NXMLItem written;
        NLoadPresetLibraryFile(written, fixture.path);
        NPresetTree reread;
        reread.Build(written);
        Check(DescriptionOf(written) == DescriptionOf(window->GetLibrary()));
        if (refused)
            Check(DescriptionOf(window->GetLibrary()) == copyBefore);
        else
            Check(window->GetSelectedFolder() == &window->GetRootNode());
        fixture.desktop.Pump();
        CheckInLine(*window);
    }
    gEventProcessor.ProcessEvents();
    return 0;
}
