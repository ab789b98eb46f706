#pragma once

#include "graphics/NColor.h"

#include <array>
#include <cstdint>

class NStoreContext;

/// A colour scale: `N` colours spread evenly over the positions 0 to 1, the colour at a position blended
/// from the two around it. The sonogram's colour scale is one of five colours.
///
/// Plain data: whoever shares a set with another thread guards it with its own lock.
template <int N> class NValueToColor {
    static_assert(N >= 2, "a scale blends between two colours at least");

public:
    static constexpr int kCount = N;

    std::array<NColor, N> colors{};

    /// The colour at `position`: a = position x N kept in 0..N - 1 (a NaN counts as 0), i = the whole part
    /// of a (at most N - 2), w = (a - i) x 255 truncated; each byte is (colour[i + 1] x w + colour[i] x
    /// (255 - w)) >> 8. The weights add up to 255, not 256, so a byte of 255 comes out as 254, and from
    /// position (N - 1) / N on the colour no longer changes.
    NColor GetColor(double position) const noexcept;

    /// Writes the colours as the attributes "Color0" ... into the context's item (`NColorToHexText`), or
    /// reads each attribute that is present (`NColorFromHexText`), keeping a colour whose attribute is
    /// missing.
    void Store(NStoreContext& context);
};

extern template class NValueToColor<5>;

/// Fills a five-colour scale with hues 4/5, 3/5, 2/5, 1/5 and 0 at saturation 1 and value 0.5, opaque:
/// violet, blue, green, yellow, red from the low end up, at half brightness.
void NInitRainbowColors5(NValueToColor<5>& scale);
