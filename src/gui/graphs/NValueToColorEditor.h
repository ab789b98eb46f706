#pragma once

#include "equalizer/NValueToColor.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NGeometry.h"
#include "presets/NPresetManagerT.h"

#include <array>
#include <cstdint>

class NColorSelectButton;
class NDrawer;
class NObject;
class NXMLItem;

/// Paints the preview of a five-colour scale into `painted`: opaque black, opaque white dots where x and y
/// are both odd (they show through translucent colours), then one column per x with the scale's colour at
/// (x - full.left) / (full.right - full.left + 1), blended by its alpha. `full` is the rectangle the whole
/// scale spans, so that a preview inset into a control still shows the scale's ends at the control's
/// edges. Without a scale, only black and the dots. Rectangles are inclusive; only the part inside the
/// drawer's clip is visited, however large `painted` is.
void NPaintColorSet(NDrawer& drawer, const NValueToColor<5>* colors, const NRect& full, const NRect& painted);

/// Edits a scale of five colours: five colour buttons "0" to "4" along the top, each opening the colour
/// window for its colour, over the preview of the gradient they make (`NPaintColorSet`, inset by 4
/// pixels). The user clicks a button and picks the colour; the preview follows at once.
///
/// The scale is borrowed (the analyser's settings) and must outlive the editor; it may be none, and then
/// the buttons keep colours of their own and presets store nothing. Every change (a colour picked, a
/// preset loaded) posts `changeEvent` once, sender the editor. Presets live in the library
/// "NValueToColor5" as "Color0" ... "Color4" (RRGGBBAA), shown by picture (`MakePresetPreview`), never
/// named, and reached through the editor's own preset bar, whose presets button shows the quick preset
/// menu; loading reads each colour that is present and keeps the others. The buttons keep no window state:
/// the colours are the scale's. GUI thread only.
class NValueToColorEditor : public NControl, public NPresetDisplay {
public:
    /// The preset library of colour scales.
    static constexpr const char* kPresetLibrary = "NValueToColor5";

    NValueToColorEditor(NControl* parent, NString id, NValueToColor<5>* colors);
    ~NValueToColorEditor() override;

    /// 96 x 24, converted by the style of the control's window.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// The preview: the control's rectangle as the scale's span, its client rectangle with the spacing under
    /// the buttons, less 4 pixels on every side, as the painted part.
    void Paint(NDrawer& drawer) override;
    /// Shows the scale's present colours on the buttons and repaints.
    void Actualise() override;

    NValueToColor<5>* GetColors() const noexcept { return colors_; }
    /// Button `index`, 0 ... 4 (limited to that).
    NColorSelectButton& GetButton(int32_t index) const noexcept;

    /// For the preset manager: without a scale, false; otherwise reads the colours (`NValueToColor::Store`)
    /// and true.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    /// Writes the five colours; never asks for a name. False without a scale.
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    NPresetManagerT<NValueToColorEditor>& GetPresetManager() noexcept { return presets_; }

    /// The picture of a colour-scale preset for the preset window and menu: the rainbow scale
    /// (`NInitRainbowColors5`) with the preset's colours read over it, painted into a new bitmap of 200 x 24
    /// (converted by `presetWindow`'s style, the default style without one) that `content` shows and owns,
    /// with borders of 1 pixel. True; false, with `content` untouched, when no bitmap could be made.
    static bool MakePresetPreview(const NXMLItem& item, NContentRef& content, NControl* presetWindow);

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

private:
    void OnButtonChange(NOnNotifyParams& params);
    void OnPresetLoaded(NOnNotifyParams& params);

    NValueToColor<5>* colors_;
    std::array<NColorSelectButton*, NValueToColor<5>::kCount> buttons_{};
    NPresetManagerT<NValueToColorEditor> presets_;
};
