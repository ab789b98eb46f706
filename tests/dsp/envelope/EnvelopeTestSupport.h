#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePoint.h"
#include "foundation/simd/NProcessorFeatures.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace envelopetest {

using Type = NEnvelopePointType;

/// One segment as the oracle sees it: the start point's shape between two points, in long double.
/// `s0` and `s1` are the end slopes of a cubic (the smooth types).
struct Segment {
    Type type;
    long double x0, y0, x1, y1;
    long double c = 0.0L;
    long double cx = 0.0L;
    long double s0 = 0.0L;
    long double s1 = 0.0L;
};

inline int OracleCount(long double c) {
    const int n = static_cast<int>(std::floor(c * c * 64.0L + 0.5L));
    return n < 1 ? 1 : n;
}

inline long double FourthOrderOf(long double t, long double c) {
    if (c > 0)
        return c * t * t * t * t + (1 - c) * t;
    return c * t * t * t * t - 4 * c * t * t * t + 6 * c * t * t + (1 - 3 * c) * t;
}

/// The quadratic Bezier P0, Q, P1 in Bernstein form, its parameter found by bisection on x.
inline long double BezierOf(long double x0, long double y0, long double qx, long double qy, long double x1,
                            long double y1, long double x) {
    const auto along = [](long double a, long double q, long double b, long double s) {
        return (1 - s) * (1 - s) * a + 2 * s * (1 - s) * q + s * s * b;
    };
    long double low = 0;
    long double high = 1;
    for (int i = 0; i < 200; ++i) {
        const long double middle = (low + high) / 2;
        if (along(x0, qx, x1, middle) < x)
            low = middle;
        else
            high = middle;
    }
    return along(y0, qy, y1, (low + high) / 2);
}

/// The segment's value at x, each formula written out as its shape is defined.
inline long double OracleValue(const Segment& s, long double x) {
    const long double dx = s.x1 - s.x0;
    const long double dy = s.y1 - s.y0;
    const long double t = (x - s.x0) / dx;
    const long double c = s.c;
    const long double low = c >= -1e-50L ? s.y0 : s.y1;
    const long double high = c >= -1e-50L ? s.y1 : s.y0;
    const int n = OracleCount(c);
    switch (s.type) {
    case Type::Mode1: {
        const long double a = dy / dx * (1 - c);
        const long double square = (dy - a * dx) / (dx * dx);
        return s.y0 + a * (x - s.x0) + square * (x - s.x0) * (x - s.x0);
    }
    case Type::Mode2:
        return s.y0 + dy * FourthOrderOf(t, c);
    case Type::Mode3: {
        const long double clamped = t < 0 ? 0 : (t > 1 ? 1 : t);
        const long double e = std::exp(3 * c);
        const long double rise = std::pow(clamped, e);
        return s.y0 + dy * (1 - std::pow(std::fmax(0.0L, 1 - rise), 1 / e));
    }
    case Type::Free1:
        return BezierOf(s.x0, s.y0, s.x0 + dx * (s.cx + 1) / 2, s.y0 + dy * (c + 1) / 2, s.x1, s.y1, x);
    case Type::Double1: {
        const long double mx = (s.x0 + s.x1) / 2;
        const long double my = (s.y0 + s.y1) / 2;
        if (x < mx)
            return s.y0 + (my - s.y0) * FourthOrderOf((x - s.x0) / (mx - s.x0), c);
        return my + (s.y1 - my) * FourthOrderOf((x - mx) / (s.x1 - mx), -c);
    }
    case Type::Smooth1:
    case Type::Smooth2: {
        // Hermite basis.
        const long double h00 = 2 * t * t * t - 3 * t * t + 1;
        const long double h10 = t * t * t - 2 * t * t + t;
        const long double h01 = -2 * t * t * t + 3 * t * t;
        const long double h11 = t * t * t - t * t;
        return h00 * s.y0 + h10 * dx * s.s0 + h01 * s.y1 + h11 * dx * s.s1;
    }
    case Type::Stairs:
        return s.y0 + std::trunc((x - s.x0) / (dx / n)) * (dy / n);
    case Type::Pulses: {
        const long double half = std::trunc((x - s.x0) / (dx / (2 * n)));
        const bool odd = std::fmod(std::fabs(half), 2.0L) >= 1;
        const bool startHigh = c > 1e-20L;
        return (odd != startHigh) ? s.y1 : s.y0;
    }
    case Type::Saw:
        return low + (high - low) * std::fmod((x - s.x0) * n / dx, 1.0L);
    case Type::Triangles:
        return low + (high - low) * (1 - std::fabs(std::fmod((x - s.x0) * (2 * n - 1) / dx, 2.0L) - 1));
    case Type::Sines: {
        const long double pi = std::numbers::pi_v<long double>;
        return (low + high) / 2 + (high - low) / 2 * std::sin((x - s.x0) * (2 * pi * n - pi) / dx - pi / 2);
    }
    }
    return 0;
}

/// The slope by a central difference in long double.
inline long double OracleSlope(const Segment& s, long double x) {
    const long double h = 1e-7L * std::fabs(s.x1 - s.x0);
    return (OracleValue(s, x + h) - OracleValue(s, x - h)) / (2 * h);
}

/// The second derivative by a central difference in long double.
inline long double OracleBend(const Segment& s, long double x) {
    const long double h = 1e-5L * std::fabs(s.x1 - s.x0);
    return (OracleValue(s, x + h) - 2 * OracleValue(s, x) + OracleValue(s, x - h)) / (h * h);
}

/// Sets the processor flag that chooses the SSE items, for a scope.
class ForcedSSE2 {
public:
    explicit ForcedSSE2(bool on) : previous_(NProcessorFeatures.sse2) { NProcessorFeatures.sse2 = on; }
    ~ForcedSSE2() { NProcessorFeatures.sse2 = previous_; }
    ForcedSSE2(const ForcedSSE2&) = delete;
    ForcedSSE2& operator=(const ForcedSSE2&) = delete;

private:
    bool previous_;
};

/// Appends a point with the given shape and no flags.
inline NEnvelopePoint& AddPoint(NEnvelope& envelope, double x, double y, Type type = Type::Mode2,
                                double c = 0.0) {
    NEnvelopePoint& point = envelope.AddPoint(x, y, c);
    point.type = type;
    point.flags = 0;
    return point;
}

inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// The root element of a document.
inline std::unique_ptr<NXMLItem> Parse(const std::string& document) {
    NMemoryStream stream;
    stream.Write(document.data(), static_cast<int32_t>(document.size()));
    stream.Seek(0, NSeekOrigin::Start);
    auto item = std::make_unique<NXMLItem>();
    item->LoadFromStream(stream);
    return item;
}

/// The item as a compact document.
inline std::string Written(const NXMLItem& item) {
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes data = stream.GetData();
    return std::string(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(stream.GetSize()));
}

/// The attribute's text, or "<none>".
inline std::string AttributeOf(const NXMLItem& item, const char* name) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute != nullptr ? Utf8(attribute->value) : std::string("<none>");
}

} // namespace envelopetest
