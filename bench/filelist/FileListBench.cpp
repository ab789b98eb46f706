// Filling the file list from a folder of 10,000 files with icons off and one filter of one extension
// (listing, items, display texts, sorting, actualising) against listing the same folder with the same
// filter through the data layer.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NFileSystem.h"
#include "data/files/NListDirectory.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "gui/files/NFileListBox.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A multiple of four, so that each name pattern is used exactly 2,500 times; the expected count
// below relies on it.
constexpr int32_t kFiles = 10000;

/// Names of several extensions and shapes; three in four pass the filter.
NString FileName(int32_t index) {
    // The index modulo 4 picks the pattern: 5 gives "loop.5.WAV" and 7 gives "notes 7.txt". The
    // upper-case extension must pass the "wav" filter too, or the count would come to 5,000.
    static constexpr const char* kPatterns[] = {"Take {0}.wav", "loop.{0}.WAV", "Sample {0} (dry).wav",
                                                "notes {0}.txt"};
    return NFormatter(kPatterns[index % 4]).Arg(static_cast<long long>(index)).GetText();
}

} // namespace

int main() {
    // Shared by the file system calls here and never checked, so a folder that could not be made
    // shows up only through the fill or the count.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::temp_directory_path(error) / "nt-bench-filelist";
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(root, error);
    const NString folder(root.generic_u16string().c_str());
    // The stream is a temporary that ends with its statement, leaving an empty file and never more
    // than one stream alive.
    for (int32_t i = 0; i < kFiles; ++i)
        NStdFileStream(NJoinPath(folder, FileName(i)), NStdFileStream::kCreateForWriting);

    NFileFilterList filters;
    NFileFilter wave;
    wave.name = "Wave";
    wave.extensions.Add(NString("wav"));
    filters.Add(std::move(wave));

    NModule module;
    module.SetName("file list bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    // Declared outside the block so that it outlives the window, which must be gone before the
    // window manager is destroyed.
    int status = 0;
    {
        auto window = nt::bench::MakePlainWindow(400, 600);
        auto& list = window->AddChild<NFileListBox>("files", false, false);
        window->SetLinkedControl(&list);
        window->ShowWindow();
        nt::bench::Settle(desktop);

        // The same list is refilled on every call, so each run after the first also replaces the
        // previous rows. A failure in any run, timed or not, makes the program return 1.
        const auto fill = [&] {
            if (!list.Fill(folder, &filters))
                status = 1;
        };
        fill();
        // 10,000 / 4 * 3 gives 7,500, the names that are not ".txt".
        if (list.GetItemCount() != kFiles / 4 * 3) {
            std::fprintf(stderr, "file_list_fill_10k: %d items listed\n",
                         static_cast<int>(list.GetItemCount()));
            status = 1;
        }
        // At 0.4 the fill may take 2.5 times as long as the bare listing.
        nt::bench::Compare("file_list_fill_10k", 0.4, fill, [&] {
            NStringList names;
            NListDirectoryRequest request;
            request.path = folder;
            request.list = &names;
            request.filters = &filters;
            NListDirectory(request);
            nt::bench::KeepValue(names.GetCount());
        });
    }
    NDestroyWindowManager();
    // Reached after a failed check as well, so the folder is removed whatever the status.
    std::filesystem::remove_all(root, error);
    return status;
}
