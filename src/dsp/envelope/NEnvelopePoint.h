#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NStoreContext;

/// The shape of the curve segment that starts at a point. The names are the envelope XML's and the
/// menus' ("Mode 1" ... "Sines"); the value is the index of the name.
enum class NEnvelopePointType : int32_t {
    Mode1,     ///< quadratic
    Mode2,     ///< fourth order
    Mode3,     ///< exponential
    Free1,     ///< quadratic Bezier, curvature in both axes
    Double1,   ///< two fourth-order halves bent in opposite directions
    Smooth1,   ///< cubic joining the neighbouring segments' slopes
    Smooth2,   ///< cubic through the neighbours' mean secants
    Stairs,    ///< c sets the number of stairs
    Pulses,    ///< c sets the number of pulses
    Saw,       ///< c sets the number of teeth
    Triangles, ///< c sets the number of triangles
    Sines,     ///< c sets the number of waves
};

inline constexpr int32_t kEnvelopePointTypeCount = 12;

/// How a point rounds its corner: "Mode 1" a Bezier where the two tangents meet inside the corner (a cubic
/// otherwise), "Mode 2" always a cubic.
enum class NEnvelopeSmoothingType : int32_t { Mode1, Mode2 };

inline constexpr int32_t kEnvelopeSmoothingTypeCount = 2;

/// What a point type lets the editor adjust (bits of `NEnvelopePointTypeFlags`).
namespace NEnvelopeTypeFlag {
/// The horizontal curvature cx.
inline constexpr uint8_t kUsesCx = 0x01;
/// The curvature c.
inline constexpr uint8_t kUsesC = 0x02;
/// The graph drags the curvature relative to where it is.
inline constexpr uint8_t kRelative = 0x04;
} // namespace NEnvelopeTypeFlag

/// "Mode 1" ... "Sines"; empty outside the table.
NString NEnvelopePointTypeName(NEnvelopePointType type);
/// The type's `NEnvelopeTypeFlag` bits; 0 outside the table.
uint8_t NEnvelopePointTypeFlags(NEnvelopePointType type) noexcept;
/// The type's help text; empty outside the table.
NString NEnvelopePointTypeDescription(NEnvelopePointType type);
/// "Mode 1", "Mode 2"; empty outside the table.
NString NEnvelopeSmoothingTypeName(NEnvelopeSmoothingType type);

/// Tells one point object from every other made in the process, also from one made later at the same
/// address: editors that keep a point across events find it again by address and serial. A copy is a new
/// point with a new serial; an assignment of values keeps the target's.
class NEnvelopePointSerial {
public:
    NEnvelopePointSerial() noexcept : value_(Next()) {}
    NEnvelopePointSerial(const NEnvelopePointSerial& /*other*/) noexcept : value_(Next()) {}
    NEnvelopePointSerial& operator=(const NEnvelopePointSerial& /*other*/) noexcept { return *this; }

    uint64_t Get() const noexcept { return value_; }

private:
    static uint64_t Next() noexcept;

    uint64_t value_;
};

/// One point of an envelope: where it lies, how the segment that starts at it is shaped, how its corner
/// is rounded and what the editor may do with it.
struct NEnvelopePoint {
    // Bits of `flags`.

    /// Not moved horizontally, neither by the editor nor by the spacing correction; end points carry it.
    static constexpr uint8_t kFixedX = 0x01;
    /// Not moved vertically. Points with `kFixedX` or `kFixedY` survive `NEnvelope::DeleteSelected`.
    static constexpr uint8_t kFixedY = 0x02;
    /// `smoothX2` follows `smoothX1`.
    static constexpr uint8_t kLockSides = 0x04;
    /// The span is symmetric: the smaller half-distance to a neighbour on both sides.
    static constexpr uint8_t kProportional = 0x08;
    static constexpr uint8_t kSelected = 0x10;
    /// Neither edited nor moved by the spacing correction.
    static constexpr uint8_t kLocked = 0x40;

    double x = 0.0;
    double y = 0.0;
    uint8_t flags = kLockSides | kProportional;
    /// Horizontal curvature, -1..1 ("Free 1" only).
    double cx = 0.0;
    /// Curvature, -1..1; for the periodic types its square sets the repeat count.
    double c = 0.0;
    /// Width of the corner rounding to the left, as a share 0..1 of the point's left span.
    double smoothX1 = 0.0;
    /// The same to the right (ignored with `kLockSides`).
    double smoothX2 = 0.0;
    /// Shape of the segment that starts here. Any value can be stored; the envelope computer refuses the
    /// ones outside the table.
    NEnvelopePointType type = NEnvelopePointType::Mode2;
    NEnvelopeSmoothingType smoothingType = NEnvelopeSmoothingType::Mode1;
    /// Which point object this is; see `NEnvelopePointSerial`.
    NEnvelopePointSerial serial{};

    /// Resets the point to a new point at (x, y) with curvature c: type "Mode 2", flags `kLockSides` |
    /// `kProportional`, no horizontal curvature, no rounding, smoothing "Mode 1".
    void Set(double x, double y, double c) noexcept;

    bool IsFixedInBothAxes() const noexcept { return (flags & (kFixedX | kFixedY)) == (kFixedX | kFixedY); }
    bool IsSelected() const noexcept { return (flags & kSelected) != 0; }

    /// The type a stored point has when its "Type" attribute is missing: "Mode 2" for a straight segment
    /// (c = 0 within 1e-50), "Mode 3" otherwise.
    NEnvelopePointType GetDefaultType() const noexcept;

    /// Writes the point into the context's item as the attributes of a "Point" element, or reads it from
    /// them. Written: "x", "y", "c", "cx", "SmoothingType", "SmoothX1" when non-zero, "Type" when it
    /// differs from `GetDefaultType`, "Flags" always, "SmoothX2" when non-zero and not locked to
    /// "SmoothX1"; an attribute not written is removed. Read: a missing attribute gives its default, a
    /// value that is not finite too; the curvatures are clamped to -1..1 and the rounding widths to 0..1;
    /// an unknown type or smoothing name gives item 0; without "Flags" the older "fixed" is read and
    /// `kLockSides` | `kProportional` are added to it; with `kLockSides`, `smoothX2` = `smoothX1`.
    void Store(NStoreContext& context);
};
