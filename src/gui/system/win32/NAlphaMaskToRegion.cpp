/*
 * Turns an alpha mask into a system region by collecting each row's runs of pixels at or above the
 * threshold as one-pixel-high rectangles, then handing them to `ExtCreateRegion` behind a header.
 */
#include "gui/system/win32/NAlphaMaskToRegion.h"

#include "graphics/NAlphaMask.h"

#include <cstring>
#include <vector>

namespace {

/// The runs of covered pixels, one rectangle each, in the order the system's region data wants (rows from
/// the top, runs from the left).
std::vector<RECT> CoveredRuns(const NAlphaMask& mask, uint8_t threshold) {
    std::vector<RECT> runs;
    for (int32_t y = 0; y < mask.Height(); ++y) {
        int32_t x = 0;
        while (x < mask.Width()) {
            while (x < mask.Width() && mask.Value(x, y) < threshold)
                ++x;
            // The right edge is exclusive: with values 0, 200, 200, 0 in row 0 and threshold 100,
            // the run becomes {1, 0, 3, 1}.
            const int32_t start = x;
            while (x < mask.Width() && mask.Value(x, y) >= threshold)
                ++x;
            // After a row's uncovered tail both stand at the width, so no empty rectangle is
            // added.
            if (x > start)
                runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    return runs;
}

} // namespace

NWin32Region NAlphaMaskToRegion(const NAlphaMask& mask, uint8_t threshold) {
    const std::vector<RECT> runs = CoveredRuns(mask, threshold);
    std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(runs.size());
    header.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header.rcBound = RECT{0, 0, mask.Width(), mask.Height()};
    std::memcpy(data.data(), &header, sizeof header);
    // Without runs the data is the header alone, and `runs.data()` may be null, which `memcpy`
    // must not get.
    if (!runs.empty())
        std::memcpy(data.data() + sizeof header, runs.data(), runs.size() * sizeof(RECT));
    return NWin32Region(::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                          reinterpret_cast<const RGNDATA*>(data.data())));
}
