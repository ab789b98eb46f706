#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"

#include <array>
#include <cstdint>

class NButton;
class NStatic;

/// The window of the standard message boxes: an image at the left, the message filling the rest, and a
/// row of up to `kMaxButtons` buttons along the bottom. The user answers with a button, or with Enter on the
/// default button; what Escape does is the window's "closeonescape" setting.
///
/// Children: the static "Image" (the image content) in a left layout; the static "Info" (the message,
/// centred, wrapping when it is a plain single-line text) as the client control, 10 pixels of border
/// around it and sized to the proportions of the screen; the buttons "Button0" ... in one bottom layout,
/// each empty until the box gives it its content, each ending the modal loop with "ok" (1) until the box
/// gives it another modal value.
///
/// Always a top-level window, a quarter of the work area wide; neither resizable, nor saving its state,
/// nor closing when it loses the focus; no caption buttons. Built, shown and destroyed on the GUI thread.
class NMessageDialogWindow : public NControl {
public:
    static constexpr int32_t kMaxButtons = 8;

    /// Builds the window without showing it. `buttonCount` is held within 0 ... `kMaxButtons`; a
    /// `defaultButton` outside 0 ... count - 1 leaves the box without default button and focus. The
    /// message block is made private before its alignment and wrapping are set, so the caller's block
    /// stays as it was.
    NMessageDialogWindow(NControl* owner, const NString& caption, NContentRef message, NContentRef image,
                         int32_t buttonCount, int32_t defaultButton);

    int32_t GetButtonCount() const noexcept { return buttonCount_; }
    /// The button at `index`, or null outside 0 ... count - 1.
    NButton* GetButton(int32_t index) const noexcept;
    NStatic& GetImage() const noexcept { return *image_; }
    NStatic& GetInfo() const noexcept { return *info_; }

private:
    NStatic* image_ = nullptr;
    NStatic* info_ = nullptr;
    std::array<NButton*, kMaxButtons> buttons_{};
    int32_t buttonCount_ = 0;
};
