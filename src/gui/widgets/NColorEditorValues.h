#pragma once

#include "graphics/NColor.h"
#include "values/NValueNumber.h"

#include <array>

/// The numbers behind the colour editor's seven sliders: red, green, blue and alpha, then hue, saturation
/// and value, each an integer 0 to 255 in steps of 1 with default 128, starting at 255. The colour is
/// always the four RGBA numbers; the HSV numbers follow it as far as a colour says something about them:
/// black keeps the last hue and saturation, a grey the last hue, so that moving the value slider back up
/// returns to the colour the user had.
///
/// The sliders borrow these values; whoever owns this object keeps it alive as long as they are. No lock:
/// the editor holds its window lock around every use.
class NColorEditorValues {
public:
    enum Channel : int { kRed = 0, kGreen, kBlue, kAlpha };
    enum Component : int { kHue = 0, kSaturation, kValue };
    using Number = NValueNumber<int>;

    NColorEditorValues();
    NColorEditorValues(const NColorEditorValues&) = delete;
    NColorEditorValues& operator=(const NColorEditorValues&) = delete;

    Number& GetChannel(Channel channel) noexcept { return rgba_[channel]; }
    Number& GetComponent(Component component) noexcept { return hsv_[component]; }

    /// The colour of the four RGBA numbers.
    NColor GetColor() const noexcept;
    /// The RGBA numbers become the colour; the HSV numbers follow it (see the class comment).
    void SetColor(NColor color);
    NColorHSV GetHSV() const noexcept;
    /// The HSV numbers as given; the RGBA numbers stay.
    void SetHSV(NColorHSV hsv);
    /// The colour with its alpha and the blue, green and red of the HSV numbers.
    NColor GetColorOfHSV() const noexcept;

private:
    std::array<Number, 4> rgba_;
    std::array<Number, 3> hsv_;
};
