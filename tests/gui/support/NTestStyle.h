#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NFont.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NCursor.h"

#include <array>
#include <cstdint>

/// A style of small fixed numbers for tests, so that sizes and pixels can be predicted by hand.
///
/// Every control type below 22 has a frame of `kBorder` on every side (`kPlainBorder` with `plainFrame`),
/// a caption band of `kCaptionHeight` (top border included) for every caption type but none, a minimal
/// size of `kMinimalSize` on both sides and a default size of `kDefaultWidth` x `kDefaultHeight`; types
/// from 22 on have none of these. Layout spacing is `kSpacing`. Every standard font is one cell font whose
/// printable characters are `kCharWidth` wide and whose lines are `kLineHeight` high.
///
/// Painting is plain fills that tell controls apart: the frame in `FrameColor`, the caption band in
/// `kCaptionColor` (the highlight colour while the control's active mark is set) and the rest in
/// `FillColor` of the control's type and draw state. Types "empty" and
/// "nobackground" paint nothing. The style makes its bitmap renderer on construction, so it serves with
/// or without a window manager.
class NTestStyle : public NStyle {
public:
    static constexpr int32_t kSpacing = 4;
    static constexpr int32_t kBorder = 2;
    static constexpr int32_t kPlainBorder = 1;
    static constexpr int32_t kCaptionHeight = 16;
    static constexpr int32_t kMinimalSize = 8;
    static constexpr int32_t kDefaultWidth = 40;
    static constexpr int32_t kDefaultHeight = 20;
    static constexpr int32_t kCharWidth = 6;
    static constexpr int32_t kLineHeight = 8;
    /// Standard icons are squares of this side, standard bitmaps of twice it.
    static constexpr int32_t kIconSize = 8;
    static constexpr NColor kCaptionColor = NColorFromValue(0xFF203080);
    /// Scroll bars: the arrow zone at each end and the thumb's least length along the bar; the thumb is
    /// painted in the shape colour across the bar's inside.
    static constexpr int32_t kScrollBarArrowSize = 8;
    static constexpr int32_t kScrollBarMinimalThumb = 8;

    /// The opaque fill of a control type: distinct for each type below 22. A pressed control (draw state
    /// `kDrawPressed`) gets its colour at half brightness.
    static NColor FillColor(NControlType type, uint8_t drawState = kDrawEnabled) noexcept;
    static NColor FrameColor(NControlType type) noexcept;
    /// Whether a control of `type` is painted with a frame: every type of the fills but `Empty` and
    /// `NoBackground`.
    static bool IsFramed(NControlType type) noexcept;
    /// The fixed answers of `GetColor` and `GetMetric`.
    static NColor StdColor(NStdColor color) noexcept;
    static int32_t StdMetric(NStdMetric metric) noexcept;
    /// The colour that fills the standard icon `icon` (index `kStdIconCount` + n: standard bitmap n).
    static NColor IconColor(int32_t index) noexcept;

    NTestStyle();
    ~NTestStyle() override;

    NStyleDescription GetDescription() const override;
    /// The test style has no resources: nothing is read or written.
    void LoadResources(NStream& stream) override;
    void StoreResources(NStream& stream) override;
    void Initialize(NWindows& windowManager) override;

    NBitmap* GetStdIcon(NStdIcon icon, const NControl* control, uint8_t drawState) override;
    NBitmap* GetStdBitmap(NStdBitmap bitmap, const NControl* control, uint8_t drawState) override;
    NFont* GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) override;
    NCursor* GetStdCursor(NStdCursor cursor, const NControl* control, uint8_t drawState) override;
    NColor GetColor(NStdColor color, const NControl* control, uint8_t drawState) override;
    int32_t GetMetric(NStdMetric metric) override;

    void ExcludeCaption(const NControl& control, NRect& rectangle) override;
    int32_t AddBorders(const NControl& control, bool vertical, int32_t size) override;
    int32_t RemoveBorders(const NControl& control, bool vertical, int32_t size) override;
    void ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                 NRect& contentRectangle) override;
    bool ContainsPoint(const NControl& control, int32_t x, int32_t y) override;
    bool IsInCaption(const NControl& control, int32_t x, int32_t y) override;
    void GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) override;
    void GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) override;
    void GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) override;
    NControl* GetCaptionButtonControl(const NCaptionButton& button) override;
    void ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight, int32_t& width,
                           int32_t& height) override;
    void UpdateControl(NControl& control) override;
    bool ProcessSystemEvent(NControl& control, const NSystemEvent& event) override;
    void PaintControl(NControl& control, NDrawer& drawer) override;
    void ReleaseControl(NControl& control) override;
    void AdjustClientRectangle(const NControl& control, NRect& rectangle) override;

    /// Trackers: a tracker W pixels wide that shows a value button (`NControlValue::kValueButton`) and is
    /// at least 2 x `kTrackerValueButtonWidth` wide has the button in its last `kTrackerValueButtonWidth`
    /// columns and its track in the columns left of the one before them; otherwise the track is the whole
    /// width. Over a track T columns wide, x = kBorder stands for 0 and x = T - kBorder for 1, linearly
    /// and without clamping: (x - kBorder) / (T - 2 x kBorder); 0 for a track of at most 2 x kBorder.
    static constexpr int32_t kTrackerValueButtonWidth = 10;
    double TrackerPositionToValue(const NControl& tracker, int32_t x) override;
    /// {W - kTrackerValueButtonWidth, 0, W - 1, H - 1} when the tracker has a value button, else
    /// {0, 0, -1, -1}.
    NRect GetTrackerValueButtonRectangle(const NControl& tracker) override;
    /// `NScrollBar::ProcessMouse` with `kScrollBarArrowSize`; the bar's position after it (0 for another
    /// control).
    int32_t ProcessScrollBarMouse(NControl& scrollBar, const NSystemEvent& event) override;
    /// "move" while the thumb is dragged; otherwise "link" over an arrow zone (of a bar with a track
    /// between them, as only such a bar steps there), "move" over the thumb, else "arrow".
    NStdCursor GetScrollBarCursor(const NControl& scrollBar, int32_t x, int32_t y) override;
    /// Fills the rectangle with the text colour (on), the shape colour (grayed) or the light colour (off).
    void PaintCheckIcon(NControl& control, NDrawer& drawer, NCheckBoxState state,
                        const NRect& rectangle) override;
    /// Fills a selected row (flag bit 8) with the highlight colour and frames the current one in the text
    /// colour.
    void PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                       bool current) override;
    /// A framed box with a minus, and with a plus's upright when closed, in the text colour.
    void PaintTreeCross(NControl& control, NDrawer& drawer, const NRect& rectangle, bool open) override;
    void PaintTreeLines(NControl& control, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) override;
    /// Selected tabs, items and highlighted splitters in the highlight colour, others in the light one.
    void PaintTab(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected) override;
    void PaintMenuBarItem(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected,
                          bool enabled) override;
    void PaintSplitter(NControl& control, NDrawer& drawer, const NRect& rectangle, int32_t direction,
                       bool highlighted) override;

private:
    /// The frame border of the control across and down.
    static NSize BorderOf(const NControl& control) noexcept;
    static int32_t CaptionHeightOf(const NControl& control) noexcept;
    /// The thumb of a scroll bar, over its fill.
    static void PaintScrollBarThumb(NControl& control, NDrawer& drawer);

    NFont font_;
    std::array<NBitmap, kStdIconCount> icons_;
    std::array<NBitmap, 5> bitmaps_;
    std::array<NCursor, kStdCursorCount> cursors_;
};
