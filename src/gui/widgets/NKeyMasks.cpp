/*
 * Copies row-major coverage bytes into an alpha mask, then builds its span list from the finished
 * values.
 */
#include "gui/widgets/NKeyMasks.h"

#include "graphics/NAlphaMask.h"

void NLoadBuiltInMask(NAlphaMask& mask, const NBuiltInMask& data) {
    mask.Create(data.width, data.height);
    for (int32_t y = 0; y < data.height; ++y) {
        for (int32_t x = 0; x < data.width; ++x)
            mask.SetValue(x, y, data.values[y * data.width + x]);
    }
    mask.BuildSpanList();
}
