#pragma once

#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <algorithm>
#include <cstdint>

// The per-pixel steps of the raster families: what each colour operation does to one destination pixel, exact
// to the bit. Every raster routine is one template over the operation that takes its step from the rows
// below, so that the choice of operation is made once per call and no pixel loop tests it.
//
// Arithmetic is on 8-bit channels in 32-bit integers. Blends divide by 256, not 255:
// mix(s, d, a) = (s a + d (255 - a)) >> 8, so that an opaque white source lands as 254 and a weight of 0
// lowers every non-zero channel by one. The two forms differ only in their weight, the effective alpha:
//   source form (copies of a bitmap)   a = (opacity x (source alpha + 1)) >> 8
//   colour form (shapes, lines, masks) a = (coverage x (colour alpha + 1)) >> 8
// Only Copy and Overlay write the destination alpha; every other operation keeps it.

/// The weight of a blend: `scale` (an opacity or a coverage) applied to an alpha byte. Equals `alpha` for a
/// scale of 255 and 0 for a scale of 0.
constexpr uint8_t NEffectiveAlpha(uint8_t scale, uint8_t alpha) noexcept {
    return static_cast<uint8_t>((scale * (alpha + 1)) >> 8);
}

/// mix(s, d, a) = (s a + d (255 - a)) >> 8 on one channel.
constexpr uint8_t NMixChannel(int source, int target, int weight) noexcept {
    return static_cast<uint8_t>((source * weight + target * (255 - weight)) >> 8);
}

/// The rule of one operation: `Apply(target, source, a)` changes the destination pixel given the source pixel
/// or drawing colour and the effective alpha. One row for each operation 1 to 16; the blend steps below read
/// them.
template <NColorOp Op> struct NColorOpRule;

namespace NPixelBlendDetail {

/// Applies `channel(s, d)` to blue, green and red; alpha stays.
template <class Channel> constexpr void EachChannel(NColor& target, NColor source, Channel channel) noexcept {
    target.blue = channel(source.blue, target.blue);
    target.green = channel(source.green, target.green);
    target.red = channel(source.red, target.red);
}

/// mix(f(s, d), d, a) on blue, green and red: the operations that compute a new channel and then blend it.
template <class Value>
constexpr void MixEachChannel(NColor& target, NColor source, int a, Value value) noexcept {
    EachChannel(target, source, [a, value](int s, int d) { return NMixChannel(value(s, d), d, a); });
}

constexpr int Clamp255(int v) noexcept {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

constexpr int MaxChannel(NColor c) noexcept {
    return std::max({int{c.blue}, int{c.green}, int{c.red}});
}

/// Lighten and Darken: scales the destination's blue, green and red so that their largest becomes `newValue`
/// (hue and saturation kept); a black destination becomes grey `newValue`.
constexpr void ScaleToValue(NColor& target, int newValue) noexcept {
    const int v = MaxChannel(target);
    if (v == 0) {
        target.blue = target.green = target.red = static_cast<uint8_t>(newValue);
        return;
    }
    target.blue = static_cast<uint8_t>(target.blue * newValue / v);
    target.green = static_cast<uint8_t>(target.green * newValue / v);
    target.red = static_cast<uint8_t>(target.red * newValue / v);
}

} // namespace NPixelBlendDetail

template <> struct NColorOpRule<NColorOp::Alphablend> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int s, int) { return s; });
    }
};

template <> struct NColorOpRule<NColorOp::Modulate> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int s, int d) { return ((d + 1) * s) >> 8; });
    }
};

/// Colour channels unblended, the effective alpha as the new alpha.
template <> struct NColorOpRule<NColorOp::Copy> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        target = NColor{source.blue, source.green, source.red, static_cast<uint8_t>(a)};
    }
};

/// A transparent destination is replaced outright; any other is blended and its alpha raised by a.
template <> struct NColorOpRule<NColorOp::Overlay> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        if (target.alpha == 0) {
            target = NColor{source.blue, source.green, source.red, static_cast<uint8_t>(a)};
            return;
        }
        NColorOpRule<NColorOp::Alphablend>::Apply(target, source, a);
        target.alpha = static_cast<uint8_t>(std::min(target.alpha + a, 255));
    }
};

/// The source's hue at the destination's saturation and value, blended.
template <> struct NColorOpRule<NColorOp::Color> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        const NColorHSV from = NColorToHSV(target);
        NColor hued = target;
        NColorFromHSV(hued, NColorHSV{NColorToHSV(source).hue, from.saturation, from.value});
        NColorOpRule<NColorOp::Alphablend>::Apply(target, hued, a);
    }
};

/// The source's channels are not read, only its weight.
template <> struct NColorOpRule<NColorOp::Invert> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int, int d) { return 255 - d; });
    }
};

template <> struct NColorOpRule<NColorOp::Add> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::EachChannel(target, source, [a](int s, int d) {
            return static_cast<uint8_t>(std::min(d + (((s + 1) * a) >> 8), 255));
        });
    }
};

template <> struct NColorOpRule<NColorOp::Subtract> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::EachChannel(target, source, [a](int s, int d) {
            return static_cast<uint8_t>(std::max(d - (((s + 1) * a) >> 8), 0));
        });
    }
};

/// Raises the destination's value by the weighted value of the source, keeping its hue and saturation.
template <> struct NColorOpRule<NColorOp::Lighten> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        const int t = ((NPixelBlendDetail::MaxChannel(source) + 1) * a) >> 8;
        NPixelBlendDetail::ScaleToValue(target, std::min(NPixelBlendDetail::MaxChannel(target) + t, 255));
    }
};

/// Lowers the destination's value, the more the darker the source; a white source changes nothing.
template <> struct NColorOpRule<NColorOp::Darken> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        const int t = ((256 - NPixelBlendDetail::MaxChannel(source)) * a) >> 8;
        NPixelBlendDetail::ScaleToValue(target, std::max(NPixelBlendDetail::MaxChannel(target) - t, 0));
    }
};

template <> struct NColorOpRule<NColorOp::Difference> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int s, int d) { return std::max(s - d, 0); });
    }
};

/// Pushes the channel away from 127 by a factor from 17 (black source) down to 1 (white source).
template <> struct NColorOpRule<NColorOp::IncContrast> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int s, int d) {
            return NPixelBlendDetail::Clamp255(127 + (d - 127) * (4335 - 16 * s) / 255);
        });
    }
};

/// Pulls the channel towards 127 by a factor from 0 (black source: every channel 127) to 1 (white: no
/// change).
template <> struct NColorOpRule<NColorOp::DecContrast> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::MixEachChannel(target, source, a, [](int s, int d) {
            return NPixelBlendDetail::Clamp255(127 + (d - 127) * s / 255);
        });
    }
};

/// Dodge: the weight is folded into the strength, and the result is stored without a blend.
template <> struct NColorOpRule<NColorOp::LightenByContrast> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::EachChannel(target, source, [a](int s, int d) {
            const int t = ((s + 1) * a) >> 8;
            return static_cast<uint8_t>(t == 255 ? 255 : std::min(d * 255 / (255 - t), 255));
        });
    }
};

/// Burn: the weight is folded into the strength, and the result is stored without a blend.
template <> struct NColorOpRule<NColorOp::DarkenByContrast> {
    static constexpr void Apply(NColor& target, NColor source, int a) noexcept {
        NPixelBlendDetail::EachChannel(target, source, [a](int s, int d) {
            const int t = ((256 - s) * a) >> 8;
            return static_cast<uint8_t>(t == 255 ? 0
                                                 : NPixelBlendDetail::Clamp255((d - t) * 255 / (255 - t)));
        });
    }
};

/// Adds the channels modulo 256; reads no alpha, opacity or coverage.
template <> struct NColorOpRule<NColorOp::AddAndOverflow> {
    static constexpr void Apply(NColor& target, NColor source, int) noexcept {
        NPixelBlendDetail::EachChannel(target, source,
                                       [](int s, int d) { return static_cast<uint8_t>(s + d); });
    }
};

/// The step of copies of a bitmap: blends one source pixel into a destination pixel with the opacity of the
/// whole copy. The weight is `NEffectiveAlpha(opacity, source alpha)`: with opacity 255 the source alpha
/// itself.
template <NColorOp Op> struct NPixelBlendSource {
    /// 0 to 255; a blit takes it from the low byte of its alpha argument.
    uint8_t opacity = 255;

    constexpr void Apply(NColor& target, NColor source) const noexcept {
        NColorOpRule<Op>::Apply(target, source, NEffectiveAlpha(opacity, source.alpha));
    }
};

/// The step of shapes, lines and masks: blends the drawing colour into a destination pixel with the pixel's
/// coverage. The weight is `NEffectiveAlpha(coverage, colour alpha)`: solid primitives pass coverage 255 and
/// blend with the colour's own alpha.
template <NColorOp Op> struct NPixelBlendColor {
    NColor color;

    constexpr void Apply(NColor& target, uint8_t coverage) const noexcept {
        NColorOpRule<Op>::Apply(target, color, NEffectiveAlpha(coverage, color.alpha));
    }
};

/// A checkerboard of two colours on the diagonal grid: pixels whose x + y is even take `color0`, odd ones
/// `color1`, each blended by its own alpha (no opacity, no coverage); the destination alpha stays.
struct NPixelBlendChecker {
    NColor color0;
    NColor color1;

    constexpr void Apply(NColor& target, int x, int y) const noexcept {
        // Unsigned, so that the sum cannot overflow.
        const NColor& color =
            ((static_cast<unsigned>(x) + static_cast<unsigned>(y)) & 1u) != 0 ? color1 : color0;
        NColorOpRule<NColorOp::Alphablend>::Apply(target, color, color.alpha);
    }
};
