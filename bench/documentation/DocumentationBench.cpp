// Documenting a window of 200 controls with help texts (the window and 199 controls in it: one capture of
// the window, a block and a picture per control, the control specification) against saving 200 PNG files
// of the controls' sizes cut out of the same capture: the generator's own work on top of the pictures is
// to stay small.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/help/NDocumentation.h"
#include "gui/layout/NLayoutGrid.h"
#include "platform/NPlatformShell.h"
#include "support/NTestStyle.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The window is one of them.
constexpr int32_t kControls = 200;
constexpr int32_t kColumns = 20;

/// A control of one size with a help text of the usual length.
class Documented : public NControl {
public:
    Documented(NControl* parent, NString id, int32_t index) : NControl(parent, std::move(id)) {
        SetHelpText(NString::Format("<name>Setting %d</name> changes <reference>one thing</reference> of the "
                                    "sound.<p><range>Range: 0 to 100, default 50</range>",
                                    static_cast<int>(index)));
        SetLayoutRatio(0, 0);
    }
    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = 36;
        height = 20;
    }
    void GetHelpText(NXMLItem& item) override {
        NControl::GetHelpText(item);
        item.SetAttribute("controlname", "Setting");
        item.SetAttribute("control", "<control>Drag</control> changes the value.");
    }
};

/// A private data root, so that the run writes nowhere else.
std::string MakeDataRoot() {
    if (const char* set = std::getenv(nt::platform::kDataRootVariable); set != nullptr && *set != '\0')
        return std::string();
    std::string root = (std::filesystem::temp_directory_path() / "ntessella-bench-documentation").string();
    std::filesystem::create_directories(root);
    setenv(nt::platform::kDataRootVariable, root.c_str(), 1);
    return root;
}

} // namespace

int main() {
    const std::string privateRoot = MakeDataRoot();
    NModule module;
    module.SetName("documentation bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    {
        auto window = nt::bench::MakePlainWindow(kColumns * 44, (kControls / kColumns) * 28);
        window->SetHelpText("<name>Effect</name> shapes the sound.");
        auto& grid = window->MakeLayout<NLayoutGrid>(kColumns);
        std::vector<NControl*> controls{window.get()};
        for (int32_t i = 1; i < kControls; ++i) {
            auto& control =
                window->AddChild<Documented>(NString::Format("setting%d", static_cast<int>(i)), i);
            grid.AddControl(control);
            controls.push_back(&control);
        }
        window->ComputeMinimalSizes();
        window->ShowWindow();
        nt::bench::Settle(desktop);

        const NString folder = NJoinPath(NGetDocumentationsFolder(), "bench");
        const NString pictures = NJoinPath(folder, "reference");
        NCreatePath(pictures);
        NBitmap capture;
        desktop.CaptureWindowImage(*window, capture);

        nt::bench::Compare(
            "documentation_200", 0.6, [&] { NGenerateDocumentation(*window, NJoinPath(folder, "doc.htm")); },
            [&] {
                NBitmap image;
                desktop.CaptureWindowImage(*window, image);
                for (int32_t i = 0; i < kControls; ++i) {
                    const NControl& control = *controls[static_cast<size_t>(i)];
                    NBitmap picture(control.GetWidth(), control.GetHeight());
                    for (int32_t y = 0; y < picture.Height(); ++y)
                        for (int32_t x = 0; x < picture.Width(); ++x)
                            picture.PixelAt(x, y) =
                                image.ColorAt(control.GetWindowX() + x, control.GetWindowY() + y);
                    NSavePNGFile(picture,
                                 NJoinPath(pictures, NString::Format("%d.png", static_cast<int>(i))));
                }
            });
        NDeleteDirectoryTree(NGetDocumentationsFolder(), false);
    }
    NDestroyWindowManager();
    if (!privateRoot.empty())
        std::filesystem::remove_all(privateRoot);
    return 0;
}
