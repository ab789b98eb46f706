#pragma once

#include "graphics/NDrawer.h"

#include <cstdint>

class NControl;
class NStyle;

/// A drawer that also answers style questions for one control: its standard icons, bitmaps and fonts
/// (index -1 is the control's own font), colours for its draw state, metrics, state opacity and size
/// scaling. `D` is the drawer it draws with (`NDrawerToNBitmap`; the one instance the library makes).
/// The draw state starts as the control's; the text shadow strength as the style gives it for the control,
/// or none when the control's `textShadow` is off.
template <class D> class NDrawerUsingStyle : public D {
public:
    /// `control` may be null (measuring without one: font 0 for -1).
    NDrawerUsingStyle(NControl* control, NStyle& style);

    NBitmap* GetStdIconElement(int32_t index) override;
    NBitmap* GetStdBitmapElement(int32_t index) override;
    NFont* GetStdFont(int32_t index) override;
    NColor GetStyleColor(int32_t index) override;
    int32_t GetStyleMetric(int32_t index) override;
    /// "alphaenabled" when the draw state has the enabled bit, else "alphadisabled".
    int32_t GetStateAlpha() override;
    int32_t ScaleX(int32_t length) override;
    int32_t ScaleY(int32_t length) override;
    uint8_t GetDrawState() override;
    void SetDrawState(uint8_t state) override;

    NControl* GetControl() const noexcept { return control_; }
    NStyle& GetStyle() const noexcept { return style_; }

private:
    NControl* control_;
    NStyle& style_;
    uint8_t drawState_ = 0;
};
