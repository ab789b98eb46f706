#pragma once

#include "foundation/NRect.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"
#include "gui/styles/NStyleTypes.h"

#include <cstdint>
#include <memory>

class NAlphaMask;
class NBitmap;
class NCaptionButton;
class NControl;
class NCursor;
class NDrawer;
class NFont;
class NRenderer;
class NStream;
struct NSystemEvent;
class NWindows;
class NXMLItem;

/// What a style says about itself.
struct NStyleDescription {
    int32_t version = 0;
    int32_t revision = 1;
    NString className;
    NString description;
    NString copyright;
};

/// How every control asks how it looks and how large it is: colours for its draw state, standard icons,
/// bitmaps, fonts and cursors, metrics, the default and minimal size of its type, its borders and caption
/// band, size scaling, hit tests, the renderer that paints it, and the painting of every control type.
/// Controls draw no frame, background, tab, selection or tree cross themselves.
///
/// A control's style is its window's (`NControl::SetStyle`), else the window manager's default. Styles are
/// used on the GUI thread while the caller holds its window's lock; they keep no per-call state, so one
/// style serves many windows.
///
/// Rectangles are in the control's own coordinates, inclusive. Sizes that come from the style are final
/// pixels; sizes from code or GUI descriptions pass through `ConvertSizeX` and `ConvertSizeY` first.
class NStyle : public NEventTarget {
public:
    NStyle();
    /// Deletes the renderer.
    ~NStyle() override;

    virtual NStyleDescription GetDescription() const = 0;
    /// Reads a style resource pack and makes it the style's.
    virtual void LoadResources(NStream& stream) = 0;
    virtual void StoreResources(NStream& stream) = 0;
    /// The folder in which the user keeps styles of this class: the one set, else "NStyles" in the maker's
    /// all-users data folder.
    virtual NString GetStyleFolder() const;
    /// The user's settings (colours, size factors); nothing here.
    virtual void LoadSettings(const NXMLItem& settings);
    virtual void StoreSettings(NXMLItem& settings) const;
    /// Binds the style to its window manager and readies it; here only the binding.
    virtual void Initialize(NWindows& windowManager);
    /// Runs the style's configuration window modally; true when something changed. False here.
    virtual bool Configure(NControl* owner);

    virtual NBitmap* GetStdIcon(NStdIcon icon, const NControl* control, uint8_t drawState) = 0;
    virtual NBitmap* GetStdBitmap(NStdBitmap bitmap, const NControl* control, uint8_t drawState) = 0;
    virtual NFont* GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) = 0;
    virtual NCursor* GetStdCursor(NStdCursor cursor, const NControl* control, uint8_t drawState) = 0;
    /// The colour for a control (or none) in a draw state (`NDrawStateBits`).
    virtual NColor GetColor(NStdColor color, const NControl* control, uint8_t drawState) = 0;
    virtual int32_t GetMetric(NStdMetric metric) = 0;
    /// 0 to 255: the text shadow of the control's type; 255 here.
    virtual uint8_t GetTextShadowAlpha(const NControl& control);

    /// Sets the rectangle's top below the caption band when the control has a caption.
    virtual void ExcludeCaption(const NControl& control, NRect& rectangle) = 0;
    /// `size` plus (minus) twice the control's border across (`vertical` false) or down.
    virtual int32_t AddBorders(const NControl& control, bool vertical, int32_t size) = 0;
    virtual int32_t RemoveBorders(const NControl& control, bool vertical, int32_t size) = 0;
    /// The rectangles inside the frame and below the caption, into the control's inner and client
    /// rectangles' places.
    virtual void ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) = 0;
    /// Whether a point of own coordinates lies in the control's visible rectangle, edges included.
    virtual bool ContainsPoint(const NControl& control, int32_t x, int32_t y) = 0;
    /// Whether y lies above the bottom of the caption band; x is not tested.
    virtual bool IsInCaption(const NControl& control, int32_t x, int32_t y) = 0;
    /// The minimal size of the control's type less twice its borders (0 x 0 from type 22 on).
    virtual void GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) = 0;
    /// The default size of the control's type, never below its minimal size.
    virtual void GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) = 0;
    /// What a collapsed control keeps: width 0 and the caption band's height.
    virtual void GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) = 0;
    /// The button control a caption panel shows for a caption button, or null.
    virtual NControl* GetCaptionButtonControl(const NCaptionButton& button) = 0;
    /// A pixel size scaled by the style's size factors; unchanged here.
    virtual int32_t ConvertSizeX(int32_t size);
    virtual int32_t ConvertSizeY(int32_t size);
    /// The narrowest outer width at which the control's caption shows its whole title beside its caption
    /// buttons and their spacing; 0 (no need) here and for a control without a caption.
    virtual int32_t GetCaptionMinimalWidth(NControl& control);
    /// A control's outer size from its client size: borders and caption band added.
    virtual void ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight,
                                   int32_t& width, int32_t& height) = 0;
    /// After a control's placement changed: its caption panel and buttons.
    virtual void UpdateControl(NControl& control) = 0;
    /// Sees every routed event before the control; true stops it.
    virtual bool ProcessSystemEvent(NControl& control, const NSystemEvent& event) = 0;
    /// The renderer that hands out drawers bound to a control and this style, and paints controls.
    virtual NRenderer* GetRenderer();
    /// Paints the frame and background of a control of any type.
    virtual void PaintControl(NControl& control, NDrawer& drawer) = 0;
    /// Forgets what the style attached to a control that leaves its window or is destroyed.
    virtual void ReleaseControl(NControl& control) = 0;
    /// Before a top-level window repaints whole; nothing here.
    virtual void OnWindowRepaint(NControl& window, const NRect& area);
    /// The window's shape; an empty mask (the styles' answer) keeps it rectangular.
    virtual void GetWindowShape(const NControl& window, NAlphaMask& shape);
    /// The last correction of a client rectangle (a pressed button shifts its content).
    virtual void AdjustClientRectangle(const NControl& control, NRect& rectangle) = 0;

    // Widget painting and geometry.
    virtual double TrackerPositionToValue(const NControl& tracker, int32_t x) = 0;
    /// {0, 0, -1, -1} when the tracker has no value button.
    virtual NRect GetTrackerValueButtonRectangle(const NControl& tracker) = 0;
    virtual int32_t ProcessScrollBarMouse(NControl& scrollBar, const NSystemEvent& event) = 0;
    virtual NStdCursor GetScrollBarCursor(const NControl& scrollBar, int32_t x, int32_t y) = 0;
    virtual void PaintCheckIcon(NControl& control, NDrawer& drawer, NCheckBoxState state,
                                const NRect& rectangle) = 0;
    /// The background of a list, tree or menu row; `flags` are the item's flag bits.
    virtual void PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                               bool current) = 0;
    virtual void PaintTreeCross(NControl& control, NDrawer& drawer, const NRect& rectangle, bool open) = 0;
    virtual void PaintTreeLines(NControl& control, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                                int32_t y2) = 0;
    virtual void PaintTab(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected) = 0;
    virtual void PaintMenuBarItem(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected,
                                  bool enabled) = 0;
    virtual void PaintSplitter(NControl& control, NDrawer& drawer, const NRect& rectangle, int32_t direction,
                               bool highlighted) = 0;

    NWindows* GetWindowManager() const noexcept { return windowManager_; }
    /// Replaces the folder of `GetStyleFolder`; an empty one restores the class's own.
    void SetStyleFolder(NString folder) { styleFolder_ = std::move(folder); }
    /// The folder set with `SetStyleFolder`, or empty.
    const NString& GetStyleFolderOverride() const noexcept { return styleFolder_; }

protected:
    /// Concrete styles make their renderer in `Initialize`.
    void SetRenderer(std::unique_ptr<NRenderer> renderer);

private:
    std::unique_ptr<NRenderer> renderer_;
    NWindows* windowManager_ = nullptr;
    NString styleFolder_;
};
