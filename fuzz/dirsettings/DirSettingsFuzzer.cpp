// Writes arbitrary bytes as a folder's ".dirsettings" and lists that folder in a directory tree with icons,
// whose row is then painted. Whatever the file holds, the listing ends with the folder's node, whose font
// is none or a standard font, and the tree paints it.

#include "../GuiFuzz.h"
#include "gui/files/NDirectoryTreeControl.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using guifuzz::Check;

/// A private folder holding the one folder whose settings each run writes; removed at exit.
struct SettingsFolder {
    SettingsFolder() {
        root = fs::temp_directory_path() / ("nt-dirsettings-fuzz-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "folder");
        settings = root / "folder" / ".dirsettings";
    }
    ~SettingsFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    fs::path settings;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static guifuzz::FuzzDesktop* const desktop = new guifuzz::FuzzDesktop("dirsettings fuzz");
    static SettingsFolder folder;
    std::ofstream(folder.settings, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 219, 139});
    const NString rootPath = NString::FromNarrow(folder.root.generic_string().c_str());
    auto& tree = window->AddChild<NDirectoryTreeControl>("tree", rootPath, false, true);
    window->SetLinkedControl(&tree);
    window->ShowWindow();

    NDirectoryTreeDynamic* node = tree.FindItem("folder", false);
    Check(node != nullptr && node->name == "folder");
    Check(node->font >= NDirectoryTreeDynamic::kNoFont &&
          node->font <= static_cast<int32_t>(NStdFont::Large4));
    tree.SelectPath("folder", true);
    desktop->Pump();
    return 0;
}
