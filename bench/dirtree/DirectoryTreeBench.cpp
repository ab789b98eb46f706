// Opening a folder of 5,000 sub-folders in a directory tree with icons (a new root for it, listed and
// shown open) and painting the page, against listing the same folders with `NListDirectory`. Every
// sub-folder holds one folder of its own, so that a row that asks the disk whether it has sub-folders
// finds one. The program fails when opening the folder asks more than the rows of one page.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NListDirectory.h"
#include "data/module/NModule.h"
#include "foundation/containers/NStringList.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 600;
constexpr int32_t kFolders = 5000;

/// A temporary folder of `kFolders` sub-folders, removed at the end.
class BigFolder {
public:
    BigFolder() {
        path_ = fs::temp_directory_path() / ("nt-dirtree-bench-" + std::to_string(std::random_device{}()));
        for (int32_t i = 0; i < kFolders; ++i)
            fs::create_directories(path_ / ("folder " + std::to_string(i)) / "inner");
    }
    ~BigFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BigFolder(const BigFolder&) = delete;
    BigFolder& operator=(const BigFolder&) = delete;

    NString Path() const { return NString::FromNarrow(path_.generic_string().c_str()); }

private:
    fs::path path_;
};

/// The rows whose sub-folder answer is known: asked of the disk or listed.
int32_t CountAnsweredRows(const NDirectoryTreeDynamic& root) {
    int32_t answered = 0;
    for (const NDirectoryTreeDynamic* child : root.children) {
        if ((child->loadState &
             (NDirectoryTreeDynamic::kAnswerCached | NDirectoryTreeDynamic::kChildrenLoaded)) != 0)
            ++answered;
    }
    return answered;
}

} // namespace

int main() {
    NModule module;
    module.SetName("directory tree bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        const BigFolder folder;
        const NString path = folder.Path();
        auto window = nt::bench::MakePlainWindow(kWidth, kHeight);
        auto& tree = window->AddChild<NDirectoryTreeControl>("tree", NString(), false, true);
        window->SetLinkedControl(&tree);
        window->ShowWindow();
        nt::bench::Settle(desktop);

        const auto open = [&] {
            tree.SetRootPath(path, false);
            desktop.PaintPending();
        };
        open();
        const NDirectoryTreeDynamic* root = tree.GetRoot();
        const int32_t answered = root != nullptr ? CountAnsweredRows(*root) : 0;
        const int32_t pageRows = kHeight / 10;
        if (root == nullptr || root->children.GetCount() != kFolders || answered == 0 ||
            answered > pageRows) {
            std::fprintf(stderr, "dir_tree_open_5k: %d of %d rows asked the disk, at most %d expected\n",
                         answered, root != nullptr ? root->children.GetCount() : 0, pageRows);
            status = 1;
        }

        nt::bench::Compare("dir_tree_open_5k", 0.3, open, [&] {
            NStringList names;
            NListDirectoryRequest request;
            request.directories = true;
            request.files = false;
            request.path = path;
            request.baseFolder = path;
            request.list = &names;
            NListDirectory(request);
            nt::bench::KeepValue(names.GetCount());
        });
    }
    NDestroyWindowManager();
    return status;
}
