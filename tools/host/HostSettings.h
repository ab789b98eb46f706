#pragma once

#include <memory>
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

/// The curve a settings document draws: points (x = log10 of the frequency in Hz, y in -1..1) and the
/// range in dB that y = 1 stands for.
struct DrawnCurve {
    std::vector<std::pair<double, double>> points;
    double rangeDb = 24.0;

    /// The drawn gain in dB at `frequency`, joining the points by straight lines over log frequency and
    /// continuing the end points flat; 0 dB without points.
    double GainDb(double frequency) const noexcept;
};

/// The curve of a "settings" document: the "Point" items of its "graph" item and its "parameterRange"
/// attribute (24 dB when missing). Throws `std::runtime_error` when there is no "graph" item.
DrawnCurve ReadDrawnCurve(const XmlElement& settings);

} // namespace nthost
