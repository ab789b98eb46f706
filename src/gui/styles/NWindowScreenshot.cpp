// A window's image saved as a PNG file, from the Help button of its caption.
#include "gui/styles/NWindowScreenshot.h"

#include "data/files/NFileSystem.h"
#include "data/module/NModule.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <optional>

namespace {

/// The maker's name as it opens module names.
constexpr char16_t kMakerPrefix[] = u"Nimbrel ";
constexpr int32_t kScreenshotSlots = 100;

/// Shows the wait cursor for its life.
class ForcedWaitCursor {
public:
    explicit ForcedWaitCursor(NWindows* windows) : windows_(windows) {
        if (windows_ != nullptr)
            windows_->RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
    }
    ~ForcedWaitCursor() {
        if (windows_ != nullptr)
            windows_->RestoreMouseState(-1);
    }
    ForcedWaitCursor(const ForcedWaitCursor&) = delete;
    ForcedWaitCursor& operator=(const ForcedWaitCursor&) = delete;

private:
    NWindows* windows_;
};

} // namespace

NString NChooseScreenshotPath(const NString& folder, const NString& base) {
    NString path;
    for (int32_t i = 0; i < kScreenshotSlots; ++i) {
        path = NJoinPath(folder, base + NString::Format("%02d.png", static_cast<int>(i)));
        if (!NPathExists(path))
            break;
    }
    return path;
}

NString NScreenshotBaseName(const NString& moduleName) {
    NString base = moduleName;
    base.ReplaceNoCase(kMakerPrefix, NString());
    return base;
}

void NControl::SaveWindowScreenshot() {
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return;
    std::optional<NString> failure;
    {
        const ForcedWaitCursor waiting(windows);
        try {
            NBitmap image;
            windows->GetWindowSystem().CaptureWindowImage(*GetWindow(), image);
            const NString base = NScreenshotBaseName(
                windows->GetModule() != nullptr ? windows->GetModule()->GetName() : NString());
            NSavePNGFile(image, NChooseScreenshotPath(NGetScreenshotFolder(), base));
        } catch (const NException& caught) {
            failure = caught.Message();
        }
    }
    // The error box waits for the user, who must not see the wait cursor over its Close button.
    if (failure)
        NShowErrorMessage(*failure, this);
}
