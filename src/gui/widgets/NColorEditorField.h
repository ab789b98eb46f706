#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"

#include <cstdint>

/// The picture part of the colour editor: a 256 x 256 map of two of hue, saturation and value and, right of
/// it, a 24 x 256 strip of the third. The mode names the component the strip controls; the map shows the
/// other two (hue or saturation across, value or saturation upwards).
///
/// The user presses or drags the left button over the map to choose its two components, over the strip
/// (from x 264 of the content rectangle on) to choose the third; each step repaints and posts the change
/// event (sender: the field). Points are taken relative to the content rectangle's top-left corner and
/// limited to the pictures. A small circle marks the chosen point of the map, black over light colours and
/// white over dark ones; two marks in the style's "shape" colour flank the strip at its chosen row.
///
/// Hue, saturation and value are bytes (`NColorHSV`); alpha is not edited here. GUI thread only; setters
/// take the window lock for writing and post nothing. No state is saved: the editor saves the colour.
class NColorEditorField : public NControl {
public:
    /// Which component the strip controls.
    enum class Mode : int32_t { Hue = 0, Saturation = 1, Value = 2 };

    static constexpr int32_t kMapSize = 256;
    static constexpr int32_t kStripWidth = 24;
    /// The strip's left edge, from the content rectangle's left.
    static constexpr int32_t kStripLeft = kMapSize + 16;
    /// Points right of this x (content coordinates) belong to the strip.
    static constexpr int32_t kStripSide = kMapSize + 7;
    static constexpr int32_t kMarkRadius = 4;

    /// Kind "nobackground", no tab stop, mode hue, hue 0, saturation and value 128, both pictures built.
    NColorEditorField(NControl* parent, NString id);
    ~NColorEditorField() override;

    /// 312 x 256: the map, the gap, the strip and its marks.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void Paint(NDrawer& drawer) override;
    /// Left presses and moves with the left button held on the field choose a point; other events go to
    /// the base.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// The control's own help, then how the map and the strip are used.
    void GetHelpText(NXMLItem& item) override;

    /// Value from `color`; saturation only when the value is not 0, hue only when both are not 0 (black
    /// keeps the last hue and saturation, a grey the last hue). Rebuilds both pictures and invalidates.
    /// (write)
    void SetColor(NColor color);
    /// The colour of hue, saturation and value, opaque. (read)
    NColor GetColor() const;
    NColorHSV GetHSV() const noexcept { return hsv_; }
    /// Stores the three components as given, without rebuilding. (write)
    void SetHSV(NColorHSV hsv);
    Mode GetMode() const noexcept { return mode_; }
    /// Stores the mode, rebuilds both pictures and invalidates. (write)
    void SetMode(Mode mode);

    /// Redraws the strip (the mode's component, growing upwards) and the map from the components. (read)
    void RebuildStrip();
    void RebuildMap();
    const NBitmap& GetMap() const noexcept { return map_; }
    const NBitmap& GetStrip() const noexcept { return strip_; }

    /// The map point that shows the components, in map coordinates.
    NPoint GetMapPoint() const noexcept;
    /// The strip's component.
    uint8_t GetStripComponent() const noexcept;

private:
    /// Applies a point of content coordinates: the strip's component, or the map's two. (write)
    void ChooseAt(int32_t x, int32_t y);
    /// Lets the style's renderer drop what it derived from a redrawn picture.
    void PictureChanged(NBitmap& picture);

    NBitmap map_;
    NBitmap strip_;
    Mode mode_ = Mode::Hue;
    NColorHSV hsv_{0, 128, 128};
};
