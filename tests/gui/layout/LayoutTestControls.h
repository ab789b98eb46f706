#pragma once

#include "gui/controls/NControl.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

/// A control of wrapped text: `characters` cells of `kCellWidth` x `kLineHeight`, as many to a line as the
/// width holds. Narrower means taller, and the two directions give different answers for one number, so
/// that a computation that mixes them up shows.
class WrappedText : public NControl {
public:
    static constexpr int32_t kCellWidth = 6;
    static constexpr int32_t kLineHeight = 8;

    WrappedText(NControl* parent, int32_t characters) : NControl(parent, NString()), characters_(characters) {
        EditState().plastic = true;
    }

    int32_t ComputePlasticSize(NExtent given, int32_t extent) override {
        if (given == NExtent::Width) {
            const int32_t perLine = std::max(1, extent / kCellWidth);
            return (characters_ + perLine - 1) / perLine * kLineHeight;
        }
        const int32_t lines = std::max(1, extent / kLineHeight);
        return (characters_ + lines - 1) / lines * kCellWidth;
    }

private:
    int32_t characters_;
};

/// A plain child of a fixed size and layout ratios.
inline NControl& AddBox(NControl& parent, int32_t width, int32_t height, int32_t ratioX = 0,
                        int32_t ratioY = 0) {
    NControl& box = parent.AddChild<NControl>(NString());
    box.StoreSize(width, height);
    box.SetLayoutRatio(ratioX, ratioY);
    return box;
}

inline void PrintTo(const NRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

inline void PrintTo(const NSize& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
