/*
 * Paints controls either through a back buffer of their own or straight into the window's bitmap.
 * PaintControl picks the path: a control whose paint covers its area goes to PaintIntoWindow when
 * the window's drawer has a bitmap target, and others are composed in their buffer and then copied
 * over. Buffers live in each control's window data and link the controls, because a child reads
 * what lies under it from its nearest painted ancestor's buffer. An ancestor therefore has to be
 * painted before its descendants.
 */
#include "gui/styles/NRendererBitmap.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

/// Resets a bitmap's clip rectangle to the whole image when it goes out of scope, also when painting
/// throws.
class NClipReset {
public:
    // Keeps only a reference, so the bitmap must outlive the guard.
    explicit NClipReset(NBitmap& bitmap) noexcept : bitmap_(bitmap) {}
    ~NClipReset() { bitmap_.ResetClipRect(); }
    NClipReset(const NClipReset&) = delete;
    NClipReset& operator=(const NClipReset&) = delete;

private:
    NBitmap& bitmap_;
};

NControl* NearestPaintedAncestor(const NControl& control) noexcept {
    NControl* ancestor = control.GetParent();
    while (ancestor != nullptr && ancestor->GetControlType() == NControlType::Empty)
        ancestor = ancestor->GetParent();
    return ancestor;
}

// The cast relies on the tag holding nothing but the bitmap that PrepareBackBuffer stores there.
// Null means that no buffer has been made yet.
NBitmap* FindBackBuffer(const NControl& control) noexcept {
    NObject* object =
        const_cast<NControl&>(control).GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag);
    return static_cast<NBitmap*>(object);
}

/// A buffer starts at the control's origin and ends at the edges of its window's back buffer at the latest:
/// what lies beyond them never reaches the window.
NSize BufferSize(const NControl& control) noexcept {
    const NSize size = control.GetEffectiveSize();
    const NControl& window = *control.GetWindow();
    const NSize room = NWindowSystem::CapWindowSize(window.GetEffectiveSize());
    // In a window 800 wide, a control at x 700 with width 200 gets 100 columns, and one at x 900
    // gets 0 instead of -100. The subtraction runs in 64 bits so that a far negative origin cannot
    // overflow.
    const auto within = [](int32_t extent, int32_t roomExtent, int32_t origin) {
        return static_cast<int32_t>(std::clamp<int64_t>(
            std::min<int64_t>(extent, int64_t{roomExtent} - origin), 0, NWindowSystem::kMaxWindowExtent));
    };
    return {within(size.width, room.width, control.GetWindowX()),
            within(size.height, room.height, control.GetWindowY())};
}

} // namespace

NBitmap& NRenderer_NBitmap::PrepareBackBuffer(NControl& control) {
    const NSize size = BufferSize(control);
    NBitmap* buffer = FindBackBuffer(control);
    if (buffer == nullptr) {
        auto made = std::make_unique<NBitmap>();
        // The plain pointer is taken before ownership moves into the control's data, and stays
        // valid because the bitmap itself does not move.
        buffer = made.get();
        if (!control.GetWindowData().InsertOwned(kBackBufferTag, std::move(made)))
            throw NException(NTranslate("The control has no room for its back buffer."));
    } else if (buffer->Width() == size.width && buffer->Height() == size.height) {
        // A buffer of the right size keeps its pixels, so a partial repaint only has to renew its
        // own rectangle.
        return *buffer;
    }
    // Opaque from the start: blending keeps the destination's alpha, so a control painted by blending
    // onto transparent pixels would stay transparent in the window.
    buffer->Create(size.width, size.height, true);
    buffer->Fill(NColor{0, 0, 0, 255});
    return *buffer;
}

void NRenderer_NBitmap::PaintControl(NControl& control, const NRect& rectangle) {
    if (control.GetControlType() == NControlType::Empty)
        return;
    NStyle* style = control.GetStyle();
    if (style == nullptr)
        return;
    // A window manager set on the renderer takes precedence over the style's.
    NWindows* windowManager = GetWindowManager() != nullptr ? GetWindowManager() : style->GetWindowManager();
    NDrawer* window = windowManager != nullptr
                          ? windowManager->GetWindowSystem().GetWindowDrawer(*control.GetWindow())
                          : nullptr;
    // A collapsed control never counts as covering, since its own paint is skipped and only the
    // background fills it.
    const bool covers = !control.GetState().collapsed && control.PaintCoversBackground(rectangle);
    // The direct path needs a bitmap to clip and read back. A null or different kind of window
    // drawer fails the cast and leads to the buffered path.
    if (auto* windowBitmap = dynamic_cast<NDrawerToNBitmap*>(window);
        covers && windowBitmap != nullptr && windowBitmap->GetTarget() != nullptr) {
        PaintIntoWindow(control, rectangle, *style, *windowBitmap->GetTarget());
        return;
    }
    NBitmap& buffer = PrepareBackBuffer(control);
    {
        // The inner block ends the clip before the buffer serves as the source of the copy below.
        NClipReset clipReset(buffer);
        buffer.SetClipRect(rectangle);
        NDrawerUsingStyle<NDrawerToNBitmap> drawer(&control, *style);
        drawer.SetTarget(&buffer);
        drawer.SetSystemShapes(systemShapes_);
        // The order matters: pixels from below first, then the background, then the control's own
        // picture, each over the last. A covering control skips the first two.
        if (!covers) {
            PaintUnder(control, rectangle, buffer);
            control.PaintBackground(drawer);
        }
        if (!control.GetState().collapsed)
            control.Paint(drawer);
    }
    // The buffer already holds the composed result, so it replaces the window's pixels instead of
    // blending. With the control at x 40, columns 0 to 9 land on 40 to 49.
    if (window != nullptr)
        window->BitBlt(rectangle.left + control.GetWindowX(), rectangle.top + control.GetWindowY(),
                       rectangle.right + control.GetWindowX(), rectangle.bottom + control.GetWindowY(),
                       &buffer, rectangle.left, rectangle.top, 255, NColorOp::Copy);
}

void NRenderer_NBitmap::PaintUnder(const NControl& control, const NRect& rectangle, NBitmap& buffer) const {
    NDrawerToNBitmap plain(&buffer);
    if (const NControl* ancestor = NearestPaintedAncestor(control)) {
        // What shows through a control that does not cover its area.
        if (NBitmap* under = FindBackBuffer(*ancestor))
            plain.BitBlt(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, under,
                         rectangle.left + control.GetWindowX() - ancestor->GetWindowX(),
                         rectangle.top + control.GetWindowY() - ancestor->GetWindowY(), 255, NColorOp::Copy);
    } else if (control.GetParent() == nullptr && control.GetControlType() != NControlType::Window &&
               clearBackBuffer_) {
        plain.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                            NColor{0, 0, 0, 255}, NColorOp::Copy);
    }
}

void NRenderer_NBitmap::PaintIntoWindow(NControl& control, const NRect& rectangle, NStyle& style,
                                        NBitmap& windowBuffer) {
    const int32_t x = control.GetWindowX();
    const int32_t y = control.GetWindowY();
    NClipReset clipReset(windowBuffer);
    // The window bitmap is shared by all its controls, so the clip is moved to window coordinates
    // and keeps this paint inside the requested rectangle.
    windowBuffer.SetClipRect(NRectMoved(rectangle, x, y));
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(&control, style);
    drawer.SetTarget(&windowBuffer);
    drawer.SetSystemShapes(systemShapes_);
    // The control's own coordinates, cut to its rectangle in the window.
    NDrawer view(&drawer, x, y, control.GetWidth(), control.GetHeight());
    control.Paint(view);
    // Only children read this control's buffer, so without any it is neither made nor refreshed.
    if (control.GetChildren().IsEmpty())
        return;
    // Its children take what lies under them from its buffer, which gets what was painted there.
    NBitmap& buffer = PrepareBackBuffer(control);
    NClipReset bufferClipReset(buffer);
    buffer.SetClipRect(rectangle);
    NDrawerToNBitmap plain(&buffer);
    // This must follow the control's paint and precede the children's, or their pixels would be
    // taken for background. Empty children count too, because painted controls below them look up
    // this same buffer.
    for (const NControl* child : control.GetChildren()) {
        const NSize size = child->GetEffectiveSize();
        const int32_t left = child->GetWindowX() - x;
        const int32_t top = child->GetWindowY() - y;
        // With the control at x 100 and a child at x 130, 50 wide, the child spans 30 to 79; a
        // rectangle ending at 49 leaves 30 to 49, read from window columns 130 to 149.
        const NRect under =
            NRectIntersection(rectangle, {left, top, left + size.width - 1, top + size.height - 1});
        if (!NRectIsEmpty(under))
            plain.BitBlt(under.left, under.top, under.right, under.bottom, &windowBuffer, under.left + x,
                         under.top + y, 255, NColorOp::Copy);
    }
}

void NRenderer_NBitmap::UpdateBitmap(NBitmap& bitmap) {
    NDrawerToNBitmap::UpdateBitmap(bitmap);
}

void NRenderer_NBitmap::CreateBitmap(NBitmap& bitmap, int32_t width, int32_t height) {
    NDrawerToNBitmap::CreateBitmap(bitmap, width, height);
}
