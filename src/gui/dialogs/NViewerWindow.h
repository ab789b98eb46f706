#pragma once

#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"

class NButton;
class NLayoutBottom;
class NViewer;

/// A window that shows one long content, as a rule a rich-text page, in a scrolling viewer with an OK
/// button under it; the OK row stays in view while the content scrolls. The user scrolls with the bar or
/// the wheel and closes with OK, Enter (the default button) or Escape.
///
/// It is a plain top-level window, not shown by construction: the caller shows it (modally with
/// `ShowModal`, which OK ends with `kModalOk`) and deletes it. Callers may add buttons of their own to the
/// OK row (`GetButtonRow`) before showing it. GUI thread only.
class NViewerWindow : public NWindow {
public:
    /// `caption` empty: "Information", translated. `inTaskBar` as for `NWindow`. The viewer ("viewer")
    /// chooses its size from the content and the work area.
    NViewerWindow(NControl* owner, NString id, NContentRef content, const NString& caption, bool inTaskBar);

    NViewer& GetViewer() const noexcept { return *viewer_; }
    /// The bottom layout that holds the OK button.
    NLayoutBottom& GetButtonRow() const noexcept { return *buttonRow_; }
    NButton& GetOkButton() const noexcept { return *okButton_; }

private:
    NViewer* viewer_ = nullptr;
    NLayoutBottom* buttonRow_ = nullptr;
    NButton* okButton_ = nullptr;
};
