// Reads arbitrary bytes as the window state of a save dialog with three filters over a small fixed folder
// tree and loads it into a fresh dialog: whatever the state holds (attributes, "Selector" and "Custom"
// sub-elements of any shape), the filter index stays within the filters, the selector shows a folder of
// the tree with a valid current row, and the state saved then loads
// into another dialog with the same folder and filter.

#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/system/NWindows.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using guifuzz::Check;

/// The tree and the filters, made once:
///
///     root/ a.wav  b.txt  sub/ c.wav  sub/deeper/  Other/ d.WAV
struct Fixture {
    Fixture() : desktop("file dialog state fuzz") {
        const std::filesystem::path base =
            std::filesystem::temp_directory_path() / "ntessella-fuzz-filedialog";
        std::filesystem::create_directories(base / "sub" / "deeper");
        std::filesystem::create_directories(base / "Other");
        for (const char* file : {"a.wav", "b.txt", "sub/c.wav", "Other/d.WAV"})
            std::ofstream(base / file) << "x";
        root = NString::FromNarrow(base.string().c_str());
        for (const char* extensions : {"wav", "txt", ""}) {
            NFileFilter filter;
            filter.name = NString("Filter");
            if (*extensions != '\0')
                filter.extensions.Add(NString(extensions));
            filters.Add(filter);
        }
    }

    std::unique_ptr<NFileDialog> MakeDialog() const {
        auto dialog = std::make_unique<NFileDialog>(NString("FuzzDialog"), true, NString("Save"), &filters,
                                                    root, kFileSelectorDefault);
        dialog->EditState().autoSaveState = false;
        return dialog;
    }

    guifuzz::FuzzDesktop desktop;
    NString root;
    NFileFilterList filters;
};

Fixture& TheFixture() {
    static Fixture* const fixture = new Fixture;
    return *fixture;
}

void CheckDialog(const Fixture& fixture, NFileDialog& dialog) {
    Check(dialog.GetFilterIndex() >= 0 && dialog.GetFilterIndex() < fixture.filters.GetCount());
    const NString path = dialog.GetPath();
    Check(path.IsEmpty() || path == NString("sub") || path == NString("sub/deeper") ||
          path == NString("Other"));
    NFileListBox& list = dialog.GetSelector().GetList();
    const int32_t count = list.GetItemCount();
    Check(count == 0 || (list.GetCurrentIndex() >= 0 && list.GetCurrentIndex() < count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    Fixture& fixture = TheFixture();
    NXMLItem saved("ControlState");
    NString path;
    int32_t filter = 0;
    {
        const std::unique_ptr<NFileDialog> dialog = fixture.MakeDialog();
        dialog->LoadState(state);
        CheckDialog(fixture, *dialog);
        path = dialog->GetPath();
        filter = dialog->GetFilterIndex();
        dialog->SaveState(saved);
    }
    // A remembered folder out of reach posted its report; the dialog is gone, and the report with it.
    gEventProcessor.ProcessEvents();
    {
        const std::unique_ptr<NFileDialog> again = fixture.MakeDialog();
        again->LoadState(saved);
        CheckDialog(fixture, *again);
        Check(again->GetPath() == path);
        Check(again->GetFilterIndex() == filter);
    }
    gEventProcessor.ProcessEvents();
    return 0;
}
