#pragma once

#include "foundation/events/NTaggedData.h"
#include "gui/styles/NRenderer.h"

class NStyle;

/// The renderer of the textured style: every painted control gets a back buffer of its own (an `NBitmap`
/// of its effective size, kept in its tagged data under "NBCP"), into which it is painted through a drawer
/// bound to it and its style, and which is then copied into the window's back buffer. A buffer ends at the
/// window's back buffer's right and bottom edges, and is never wider or higher than
/// `NWindowSystem::kMaxWindowExtent`: what a control paints beyond them is cut away.
///
/// A painted control first receives the pixels under it from its nearest painted ancestor's buffer and
/// then its background, unless its paint covers both with a picture of its own
/// (`NControl::PaintCoversBackground`): such a control paints straight into the window's back buffer, and its
/// own buffer takes only what its children's rectangles show, from which they take what lies under them. A
/// control of type "empty" gets no buffer and shows its ancestor. A buffer made or resized starts opaque
/// black; a collapsed control's buffer has the collapsed size, and only its background is painted.
class NRenderer_NBitmap : public NRenderer {
public:
    /// The back buffer's tag.
    static constexpr int32_t kBackBufferTag = NTag("NBCP");

    NRenderer_NBitmap() = default;

    void PaintControl(NControl& control, const NRect& rectangle) override;
    void UpdateBitmap(NBitmap& bitmap) override;
    void CreateBitmap(NBitmap& bitmap, int32_t width, int32_t height) override;

    /// Finds or makes the control's back buffer at its effective size, cut as above.
    NBitmap& PrepareBackBuffer(NControl& control);

    /// Opaque shapes on system-backed buffers go to the system's graphics. Off as built.
    void SetSystemShapes(bool on) noexcept { systemShapes_ = on; }
    /// A control without parent that is no window gets its rectangle cleared to opaque black first. On as
    /// built.
    void SetClearBackBuffer(bool on) noexcept { clearBackBuffer_ = on; }

private:
    /// What lies under the control, from its nearest painted ancestor's buffer, into its `buffer`.
    void PaintUnder(const NControl& control, const NRect& rectangle, NBitmap& buffer) const;
    /// Paints a control that covers `rectangle` with its own picture (`NControl::PaintCoversBackground`)
    /// straight into the window's back buffer.
    void PaintIntoWindow(NControl& control, const NRect& rectangle, NStyle& style, NBitmap& windowBuffer);

    bool systemShapes_ = false;
    bool clearBackBuffer_ = true;
};
