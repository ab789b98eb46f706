// Building, showing and first painting a file dialog on a folder of 10,000 files of one extension (the one
// filter's), against listing the same folder with `NListDirectory`.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NListDirectory.h"
#include "data/module/NModule.h"
#include "foundation/containers/NStringList.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace {

// Sizes the folder and is also the count the dialog's list must show before timing; the names run
// from "take 0.wav" to "take 9999.wav".
constexpr int kFiles = 10000;

/// A fresh folder of `kFiles` empty ".wav" files below the system's temporary folder, removed at the end.
class SampleFolder {
public:
    SampleFolder() : path_(std::filesystem::temp_directory_path() / "ntessella-bench-filedialog") {
        // An interrupted run may have left its folder behind, and any stray file in it would upset
        // the exact count. Removal reports through `error` and is not checked, while
        // `create_directories` below throws on failure.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_ / "samples");
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(path_ / "samples" / ("take " + std::to_string(i) + ".wav"));
    }
    // The overload with an error code keeps a failed removal from throwing, which in a destructor
    // would end the program.
    ~SampleFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    NString Root() const { return NString::FromNarrow(path_.string().c_str()); }
    NString Samples() const { return NString::FromNarrow((path_ / "samples").string().c_str()); }

private:
    std::filesystem::path path_;
};

} // namespace

int main() {
    NModule module;
    module.SetName("file dialog bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        // This scope ends the folder and the filters before the window manager goes. The filters
        // are declared outside `open` because each dialog is given their address.
        const SampleFolder folder;
        NFileFilterList filters;
        NFileFilter wave;
        wave.name = NString("Wave files");
        wave.extensions.Add(NString("wav"));
        filters.Add(wave);

        int32_t listed = 0;
        // Each call builds a new dialog and destroys it on return, so the teardown is timed too.
        // The count has to be copied out to `listed` while the dialog still exists.
        const auto open = [&] {
            NFileDialog dialog(NString("BenchDialog"), false, NString("Load"), &filters, folder.Root(),
                               kFileSelectorDefault);
            dialog.EditState().autoSaveState = false;
            dialog.SetPath(NString("samples"), true);
            dialog.ShowWindow();
            nt::bench::Settle(desktop);
            listed = dialog.GetSelector().GetList().GetItemCount();
        };
        // The request sets no filter, yet both sides cover the same files, since everything in the
        // folder ends in ".wav". A new `names` per call keeps results from piling up.
        const auto list = [&] {
            NStringList names;
            NListDirectoryRequest request;
            request.path = folder.Samples();
            request.list = &names;
            NListDirectory(request);
        };
        // An untimed first run checks the count. A mismatch sets the exit status but does not stop
        // the measurement.
        open();
        if (listed != kFiles) {
            std::fprintf(stderr, "file_dialog_open_10k: the list holds %d files\n", static_cast<int>(listed));
            status = 1;
        }
        // The target is the listing's time over the dialog's: 0.25 lets opening take four times as
        // long as listing.
        nt::bench::Compare("file_dialog_open_10k", 0.25, open, list);
    }
    NDestroyWindowManager();
    return status;
}
