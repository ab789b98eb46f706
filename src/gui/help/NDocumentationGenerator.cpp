// The documentation command of the Help caption button: where to write, asked with the file dialog.
#include "gui/help/NDocumentationGenerator.h"

#include "data/files/NSystemFolders.h"
#include "foundation/NException.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NModalLoops.h"
#include "gui/files/NFileDialog.h"
#include "gui/help/NDocumentation.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"

#include <optional>

namespace {

constexpr char kDialogIdentifier[] = "generatedocumentation";
/// Shown as it stands: the command is the developer's, not the user's.
constexpr char kDialogCaption[] = "Generate documentation";

/// Shows the wait cursor while the documentation is written and puts back what was forced before.
class WaitCursor {
public:
    explicit WaitCursor(NWindows& windows) : windows_(windows), saved_(windows.GetForcedCursor()) {
        windows_.RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
    }
    ~WaitCursor() { windows_.RestoreMouseState(saved_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    NWindows& windows_;
    int32_t saved_;
};

/// The folder the dialog opens on until it remembers one: the user's documents.
NString StartFolder() {
    try {
        return NGetSystemPath(NSystemFolder::UserDocuments);
    } catch (const NException&) {
        return NString();
    }
}

/// The chosen file, or nothing after Cancel (or when the host closed the window meanwhile).
std::optional<NString> AskForFile(NControl& window) {
    NFileFilterList filters;
    NFileFilter htm;
    htm.name = "HTM files";
    NString("htm").Split(u';', htm.extensions);
    filters.Add(htm);
    NFileDialog dialog(NString(kDialogIdentifier), true, NString(kDialogCaption), &filters, NString());
    const NString start = StartFolder();
    if (!start.IsEmpty())
        dialog.SetPath(start, false);
    if (NRunModal(dialog, &window) != kModalAccepted)
        return std::nullopt;
    return dialog.GetFilePath();
}

class DocumentationCommand final : public NDocumentationGenerator {
public:
    void GenerateDocumentation(NControl& control) override {
        NWindows* windows = NGetWindowManager();
        NControl* window = control.GetWindow();
        if (windows == nullptr || window == nullptr)
            return;
        // The captioned control is documented; the dialog and the error box belong to its window.
        const NControlWatch watch = control.Watch();
        std::optional<NString> failure;
        try {
            const std::optional<NString> path = AskForFile(*window);
            if (!path || path->IsEmpty() || !watch.IsAlive())
                return;
            const WaitCursor waiting(*windows);
            NGenerateDocumentation(control, *path);
        } catch (const NException& caught) {
            failure = caught.Message();
        }
        // The error box waits for the user, who must not see the wait cursor over its button.
        if (failure && watch.IsAlive())
            NShowErrorMessage(*failure, window);
    }
};

} // namespace

void NInstallDocumentationGenerator(NWindows& windows) noexcept {
    static DocumentationCommand command;
    windows.SetDocumentationGenerator(&command);
}
