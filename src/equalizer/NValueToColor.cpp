/*
 * Blends and stores a small colour scale. `GetColor` picks the two neighbouring colours and mixes
 * them byte by byte with `Blend`; `Store` writes or reads one attribute per colour, depending on
 * the direction of the context. Only the five-colour version is instantiated here, so another size
 * needs its own instantiation.
 */
#include "equalizer/NValueToColor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Blend(uint8_t low, uint8_t high, int weight) noexcept {
    return static_cast<uint8_t>((high * weight + low * (255 - weight)) >> 8);
}

} // namespace

template <int N> NColor NValueToColor<N>::GetColor(double position) const noexcept {
    const double scaled = std::isnan(position) ? 0.0 : std::clamp(position * N, 0.0, N - 1.0);
    // The cap at N - 2 keeps `index + 1` inside the array. With five colours, position 0.3 gives
    // 1.5, so index 1 and weight 127; position 1 gives 4, so index 3 and weight 255.
    const int index = std::min(static_cast<int>(scaled), N - 2);
    const int weight = static_cast<int>((scaled - index) * 255.0);
    const NColor& low = colors[index];
    const NColor& high = colors[index + 1];
    return NColor{Blend(low.blue, high.blue, weight), Blend(low.green, high.green, weight),
                  Blend(low.red, high.red, weight), Blend(low.alpha, high.alpha, weight)};
}

template <int N> void NValueToColor<N>::Store(NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    for (int i = 0; i < N; ++i) {
        const NString name = NFormatter("Color{0}").Arg(i).GetText();
        if (context.IsStoring()) {
            item.SetAttribute(name, NColorToHexText(colors[i]));
        } else if (const NAttribute* attribute = item.FindAttribute(name)) {
            colors[i] = NColorFromHexText(attribute->value);
        }
    }
}

template class NValueToColor<5>;

void NInitRainbowColors5(NValueToColor<5>& scale) {
    for (int i = 0; i < 5; ++i) {
        NColor& color = scale.colors[i];
        color.alpha = 255;
        NColorFromHSVFloat(color, static_cast<float>(4 - i) / 5.0f, 1.0f, 0.5f);
    }
}
