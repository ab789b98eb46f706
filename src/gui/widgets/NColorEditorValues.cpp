/*
 * Keeps one colour as two sets of numbers, RGBA and HSV, that are converted into each other only
 * on request. SetColor updates both sets, while SetHSV leaves RGBA behind until a caller passes
 * the result of GetColorOfHSV on.
 */
#include "gui/widgets/NColorEditorValues.h"

namespace {

constexpr int kDefault = 128;
constexpr int kStart = 255;

void SetUp(NColorEditorValues::Number& number) {
    number.SetRange(0, 255);
    number.SetFineStep(1);
    number.SetDefaultValue(kDefault);
    number.Set(kStart);
}

// Limits before narrowing, so a number outside 0 to 255 cannot wrap: 256 gives 255, not 0.
uint8_t ByteOf(const NColorEditorValues::Number& number) noexcept {
    const int value = number.Get();
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

NColorEditorValues::NColorEditorValues() {
    for (Number& number : rgba_)
        SetUp(number);
    for (Number& number : hsv_)
        SetUp(number);
}

NColor NColorEditorValues::GetColor() const noexcept {
    return NColor{ByteOf(rgba_[kBlue]), ByteOf(rgba_[kGreen]), ByteOf(rgba_[kRed]), ByteOf(rgba_[kAlpha])};
}

void NColorEditorValues::SetColor(NColor color) {
    rgba_[kRed].Set(color.red);
    rgba_[kGreen].Set(color.green);
    rgba_[kBlue].Set(color.blue);
    rgba_[kAlpha].Set(color.alpha);
    const NColorHSV hsv = NColorToHSV(color);
    hsv_[kValue].Set(hsv.value);
    // Going from a full red to black changes only the value number to 0; saturation stays 255.
    if (hsv.value == 0)
        return;
    hsv_[kSaturation].Set(hsv.saturation);
    if (hsv.saturation != 0)
        hsv_[kHue].Set(hsv.hue);
}

NColorHSV NColorEditorValues::GetHSV() const noexcept {
    return NColorHSV{ByteOf(hsv_[kHue]), ByteOf(hsv_[kSaturation]), ByteOf(hsv_[kValue])};
}

void NColorEditorValues::SetHSV(NColorHSV hsv) {
    hsv_[kHue].Set(hsv.hue);
    hsv_[kSaturation].Set(hsv.saturation);
    hsv_[kValue].Set(hsv.value);
}

NColor NColorEditorValues::GetColorOfHSV() const noexcept {
    // Starts from the RGBA colour for its alpha, which the conversion leaves alone.
    NColor color = GetColor();
    NColorFromHSV(color, GetHSV());
    return color;
}
