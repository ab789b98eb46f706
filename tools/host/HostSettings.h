#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nthost {

/// An element of a settings document as this host needs it: name, attributes and child elements. Text
/// content, comments and processing instructions are passed over.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;

    /// The attribute's value, or null. Names are compared exactly.
    const std::string* Attribute(std::string_view attribute) const noexcept;
    /// The first child of that name, compared without regard to case (as the plug-in finds its items), or
    /// null.
    const XmlElement* Child(std::string_view child) const noexcept;
};

/// Parses the document's root element; throws `std::runtime_error` at the first malformed markup.
std::unique_ptr<XmlElement> ParseXml(std::string_view text);

/// The shape of the curve between a point and the next, by the point's "Type" ("Mode 2" when missing) and
/// its curvature "c" in -1..1 (0 when missing: a straight line for every shape here), with t running from
/// 0 to 1 over the segment in log frequency and the gain running from the point's to the next one's.
enum class SegmentShape {
    Quadratic, ///< "Mode 1": c t^2 + (1 - c) t
    Quartic,   ///< "Mode 2": c t^4 + (1 - c) t for c > 0, else that curve mirrored through its middle
    Power,     ///< "Mode 3": 1 - (1 - t^e)^(1/e), e = exp(3 c)
    Bezier,    ///< "Free 1": the quadratic Bezier whose control point lies at ((cx + 1) / 2, (c + 1) / 2)
    Double,    ///< "Double 1": two quartic halves, the second bent the other way
};

/// A point of a drawn curve: x = log10 of the frequency in Hz, y in -1..1, and the segment that starts
/// here.
struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
    SegmentShape shape = SegmentShape::Quartic;
    double c = 0.0;
    double cx = 0.0;
};

/// The curve a settings document draws: its points in x order, the range in dB that y = 1 stands for and
/// the output gain in dB added to the whole curve.
struct DrawnCurve {
    std::vector<CurvePoint> points;
    double rangeDb = 24.0;
    double outputGainDb = 0.0;

    /// The drawn gain in dB at `frequency`, through the points' segments over log frequency and continuing
    /// the end points flat, plus the output gain; the output gain alone without points.
    double GainDb(double frequency) const noexcept;
    /// The same without the output gain: the drawn curve alone.
    double CurveDb(double frequency) const noexcept;
};

/// The curve of a "settings" document: the "Point" items of its "graph" item, its "parameterRange"
/// attribute (24 dB when missing) and its "parametergain" attribute (0 dB when missing). Throws
/// `std::runtime_error` when there is no "graph" item, and for a point whose segment has a shape this host
/// does not draw (the smooth, stair and wave types) or whose corner is rounded ("SmoothX1").
DrawnCurve ReadDrawnCurve(const XmlElement& settings);

/// The document text of a state as the plug-in hands it to a host: a zlib stream of the document, or the
/// document as plain text (what the plug-in also reads). Throws `std::runtime_error` for a zlib stream
/// that is damaged or inflates beyond 64 MiB.
std::string StateDocument(std::span<const uint8_t> state);

/// The curve of a state as the plug-in hands it to a host; throws `std::runtime_error` when it holds no
/// readable settings document.
DrawnCurve ReadStateCurve(std::span<const uint8_t> state);

/// A point of the analyser's prefilter: x = log10 of the frequency in Hz, the weighting in dB.
struct PrefilterPoint {
    double x = 0.0;
    double db = 0.0;
};

/// The prefilter of a state as the plug-in hands it to a host: the "Point" items of the "Prefiltering"
/// item of its "Analyzer" item, in x order. Throws `std::runtime_error` when the state holds no readable
/// settings document or the document no prefilter.
std::vector<PrefilterPoint> ReadStatePrefilter(std::span<const uint8_t> state);

} // namespace nthost
