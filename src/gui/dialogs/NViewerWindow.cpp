#include "gui/dialogs/NViewerWindow.h"

#include "foundation/NTranslate.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NScroller.h"

namespace {

/// Free room around each button of the OK row, in style units.
constexpr int32_t kButtonBorder = 4;

NString CaptionOrDefault(const NString& caption) {
    return caption.IsEmpty() ? NTranslate("Information") : caption;
}

} // namespace

NViewerWindow::NViewerWindow(NControl* owner, NString id, NContentRef content, const NString& caption,
                             bool inTaskBar)
    : NWindow(owner, std::move(id), CaptionOrDefault(caption), inTaskBar) {
    // The caption keeps a window's buttons: its Help explains the buttons a caller adds to the OK row.
    viewer_ = &AddChild<NViewer>("viewer", std::move(content), true);
    viewer_->SetControlType(NControlType::NoBackground);
    SetLinkedControl(viewer_);
    const NOkCancelButtonBar bar = NMakeOkCancelButtonBar(*this, false);
    buttonRow_ = bar.layout;
    okButton_ = bar.ok;
    okButton_->SetLayoutBorder(NStyleConvertSizeX(this, kButtonBorder),
                               NStyleConvertSizeY(this, kButtonBorder));
}
