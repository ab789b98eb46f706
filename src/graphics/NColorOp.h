#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <type_traits>

/// How a raster primitive combines what it draws with the pixels already there. What each operation does to
/// one pixel is fixed to the bit by `NPixelBlendSource` and `NPixelBlendColor` (graphics/NPixelBlend.h). The
/// values are stored in styles and presets (by name) and passed across the drawer's interface.
enum class NColorOp : uint8_t {
    /// Draws nothing; so does every value above `AddAndOverflow`.
    None = 0,
    Alphablend = 1,
    Modulate = 2,
    Copy = 3,
    Overlay = 4,
    Color = 5,
    Invert = 6,
    Add = 7,
    Subtract = 8,
    Lighten = 9,
    Darken = 10,
    Difference = 11,
    IncContrast = 12,
    DecContrast = 13,
    LightenByContrast = 14,
    DarkenByContrast = 15,
    AddAndOverflow = 16,
};

/// The name under which styles store an operation, "None" to "AddAndOverflow"; empty for a value above 16.
NString NColorOpName(NColorOp op);

/// Calls X(NColorOp::Alphablend) ... X(NColorOp::AddAndOverflow), one for each operation that draws: for
/// explicit instantiation of a raster family that is defined in a .cpp file.
#define NT_FOR_EACH_COLOR_OP(X)                                                                              \
    X(NColorOp::Alphablend)                                                                                  \
    X(NColorOp::Modulate)                                                                                    \
    X(NColorOp::Copy)                                                                                        \
    X(NColorOp::Overlay)                                                                                     \
    X(NColorOp::Color)                                                                                       \
    X(NColorOp::Invert)                                                                                      \
    X(NColorOp::Add)                                                                                         \
    X(NColorOp::Subtract)                                                                                    \
    X(NColorOp::Lighten)                                                                                     \
    X(NColorOp::Darken)                                                                                      \
    X(NColorOp::Difference)                                                                                  \
    X(NColorOp::IncContrast)                                                                                 \
    X(NColorOp::DecContrast)                                                                                 \
    X(NColorOp::LightenByContrast)                                                                           \
    X(NColorOp::DarkenByContrast)                                                                            \
    X(NColorOp::AddAndOverflow)

/// The one dispatch from an operation value to the instance of a raster family: calls
/// `f(std::integral_constant<NColorOp, op>{})` for the operations 1 to 16 and returns true; returns false and
/// calls nothing for `None` and any value above 16. The choice is made once per call, so that no pixel loop
/// tests the operation:
///
///     NWithColorOp(op, [&](auto o) { NRaster::FillRectangleT<o.value>(bitmap, x1, y1, x2, y2, color); });
template <class F> constexpr bool NWithColorOp(NColorOp op, F&& f) {
    switch (op) {
#define NT_COLOR_OP_CASE(o)                                                                                  \
    case o:                                                                                                  \
        f(std::integral_constant<NColorOp, o>{});                                                            \
        return true;
        NT_FOR_EACH_COLOR_OP(NT_COLOR_OP_CASE)
#undef NT_COLOR_OP_CASE
    case NColorOp::None:
        break;
    }
    return false;
}
