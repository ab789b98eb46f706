/*
 * Reads a plug-in state's bytes into a drawn curve or a list of prefilter points. The bytes are
 * inflated if they are a zlib stream, parsed into a tree of elements, and the wanted elements are
 * then copied out and sorted by x, so results do not depend on the tree. Evaluating a curve relies
 * on that order. Broken structure and curve features that cannot be drawn throw
 * std::runtime_error, whereas a missing or unreadable number quietly falls back to a default.
 */
#include "HostSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <zlib.h>

namespace nthost {
namespace {

// Folds only the ASCII letters, so the result does not depend on the locale; other bytes must
// match exactly.
bool SameNoCase(std::string_view a, std::string_view b) noexcept {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

/// Reads elements from markup, keeping only names, attributes and nesting.
class XmlReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit XmlReader(std::string_view text) : text_(text) {}

    std::unique_ptr<XmlElement> ReadDocument() {
        SkipMisc();
        if (!Peek('<'))
            Fail("no root element");
        auto root = ReadElement(0);
        SkipMisc();
        // A document has exactly one root; after it only what SkipMisc passes over may follow.
        if (at_ != text_.size())
            Fail("text after the root element");
        return root;
    }

private:
    // ReadElement calls itself for each nested element, so this bounds the stack that a document
    // can use. The root has depth 0.
    static constexpr int kMaxDepth = 256;

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("XML: " + what + " at offset " + std::to_string(at_));
    }
    bool Peek(char c) const noexcept { return at_ < text_.size() && text_[at_] == c; }
    // at_ may equal the text's size but must not pass it: substr would then throw, and out of a
    // noexcept function that ends the program. For this reason the cursor advances only over
    // characters already seen.
    bool StartsWith(std::string_view s) const noexcept { return text_.substr(at_).starts_with(s); }
    void SkipSpace() noexcept {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }
    void SkipPast(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string_view::npos)
            Fail("unterminated markup");
        at_ = found + end.size();
    }
    /// Declarations, comments, processing instructions and the byte-order mark between elements.
    void SkipMisc() {
        if (StartsWith("\xEF\xBB\xBF"))
            at_ += 3;
        for (;;) {
            SkipSpace();
            // The comment test must come before the one for "<!", which would match a comment as
            // well and end it at the first '>' inside.
            if (StartsWith("<?"))
                SkipPast("?>");
            else if (StartsWith("<!--"))
                SkipPast("-->");
            else if (StartsWith("<!"))
                SkipPast(">");
            else
                return;
        }
    }
    // Takes everything up to a space, '/', '>' or '=' without checking which characters a name may
    // hold. An empty name fails, which also catches the end of the text.
    std::string ReadName() {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n/>=").find(text_[at_]) == std::string_view::npos)
            ++at_;
        if (at_ == start)
            Fail("a name is missing");
        return std::string(text_.substr(start, at_ - start));
    }
    // Works in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;"
    // and not '<'.
    static std::string Decode(std::string_view raw) {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (auto [entity, c] : kEntities)
                if (raw.substr(i).starts_with(entity)) {
                    out += c;
                    // One less than the entity's length, because the outer loop adds the last
                    // step.
                    i += entity.size() - 1;
                    known = true;
                    break;
                }
            if (!known)
                out += '&'; // numeric references stay as written; nothing here needs them
        }
        return out;
    }

    // Expects the cursor on the element's '<' and leaves it just past its end, so that the caller
    // can go on with the next sibling. An element that fails throws through all levels, and the
    // unique_ptr owners release the part of the tree built so far.
    std::unique_ptr<XmlElement> ReadElement(int depth) {
        if (depth > kMaxDepth)
            Fail("elements nested too deeply");
        ++at_; // '<'
        auto element = std::make_unique<XmlElement>();
        element->name = ReadName();
        for (;;) {
            SkipSpace();
            // A self-closed element returns at once, without children.
            if (StartsWith("/>")) {
                at_ += 2;
                return element;
            }
            if (Peek('>')) {
                ++at_;
                break;
            }
            std::string name = ReadName();
            SkipSpace();
            if (!Peek('='))
                Fail("attribute without a value");
            ++at_;
            SkipSpace();
            if (!Peek('"') && !Peek('\''))
                Fail("attribute value without quotes");
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const char quote = text_[at_++];
            const std::size_t end = text_.find(quote, at_);
            if (end == std::string_view::npos)
                Fail("unterminated attribute value");
            // Decoding comes after the closing quote is found, so an escaped quote in the value
            // does not end it.
            element->attributes.emplace_back(std::move(name), Decode(text_.substr(at_, end - at_)));
            at_ = end + 1;
        }
        for (;;) {
            // Jumping to the next '<' drops the text between elements.
            const std::size_t next = text_.find('<', at_);
            if (next == std::string_view::npos)
                Fail("element " + element->name + " is not closed");
            at_ = next;
            if (StartsWith("</")) {
                at_ += 2;
                // End tags must match in exact case, unlike the lookups in Child.
                if (ReadName() != element->name)
                    Fail("mismatched end tag of " + element->name);
                SkipSpace();
                if (!Peek('>'))
                    Fail("malformed end tag");
                ++at_;
                return element;
            }
            // Reached only when the markup is not an end tag. Comments and CDATA sections are
            // skipped whole, since a '<' inside them would otherwise be taken for a child element.
            if (StartsWith("<!--"))
                SkipPast("-->");
            else if (StartsWith("<![CDATA["))
                SkipPast("]]>");
            else if (StartsWith("<?"))
                SkipPast("?>");
            else
                element->children.push_back(ReadElement(depth + 1));
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

/// The most a state's document may hold once inflated.
constexpr std::size_t kMaxStateBytes = std::size_t{64} << 20;

double ToNumber(const std::string& text, double fallback) {
    double value = fallback;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts neither leading spaces nor a '+', so both are stepped over first. In
    // return it expects a decimal point whatever the locale.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    // Characters after the number are ignored, so "3.5 dB" reads as 3.5. Infinities and NaN are
    // refused, since they would spread through every later calculation.
    return result.ec == std::errc() && std::isfinite(value) ? value : fallback;
}

} // namespace

// Compares in exact case, and the first of several equal names wins. The pointer refers into this
// element and is valid only while the element lives unchanged.
const std::string* XmlElement::Attribute(std::string_view attribute) const noexcept {
    for (const auto& [name, value] : attributes)
        if (name == attribute)
            return &value;
    return nullptr;
}

// Ignores case, looks only at direct children and returns the first match, which this element
// still owns.
const XmlElement* XmlElement::Child(std::string_view child) const noexcept {
    for (const auto& element : children)
        if (SameNoCase(element->name, child))
            return element.get();
    return nullptr;
}

std::unique_ptr<XmlElement> ParseXml(std::string_view text) {
    return XmlReader(text).ReadDocument();
}

double DrawnCurve::GainDb(double frequency) const noexcept {
    return outputGainDb + CurveDb(frequency);
}

namespace {

/// Narrower segments are steps: the gain of their start holds up to their end.
constexpr double kStepWidth = 1e-8;

/// The quartic rise of a "Mode 2" segment at t.
double Quartic(double t, double c) noexcept {
    // Positive c sags below the straight line, and the other branch is the same curve turned about
    // the centre: Quartic(t, -c) = 1 - Quartic(1 - t, c). At t = 0.5, c = 1 gives 0.0625 and c =
    // -1 gives 0.9375. Both branches give t at c = 0.
    if (c > 0.0)
        return c * t * t * t * t + (1.0 - c) * t;
    return c * t * t * t * t - 4.0 * c * t * t * t + 6.0 * c * t * t + (1.0 - 3.0 * c) * t;
}

/// The rise from 0 to 1 of a segment of `point`'s shape at t in 0..1.
double Rise(const CurvePoint& point, double t) noexcept {
    // Each shape must give 0 at t = 0 and 1 at t = 1, or the curve would jump at its points.
    const double c = point.c;
    switch (point.shape) {
    case SegmentShape::Quadratic:
        // At t = 0.5, c = 1 gives 0.25, c = 0 gives 0.5 and c = -1 gives 0.75.
        return c * t * t + (1.0 - c) * t;
    case SegmentShape::Quartic:
        return Quartic(t, c);
    case SegmentShape::Power: {
        // An exponent of 1 at c = 0 makes the segment straight. The max below keeps a rounding
        // error from handing pow a negative base, which would yield NaN.
        const double e = std::exp(3.0 * c);
        return 1.0 - std::pow(std::max(0.0, 1.0 - std::pow(t, e)), 1.0 / e);
    }
    case SegmentShape::Bezier: {
        // x(s) = (1 - 2 qx) s^2 + 2 qx s and y(s) = (1 - 2 qy) s^2 + 2 qy s: solved for s at x = t.
        const double qx = (point.cx + 1.0) * 0.5;
        const double qy = (c + 1.0) * 0.5;
        const double g = 1.0 - 2.0 * qx;
        // At cx = 0 the quadratic term vanishes and the root formula would divide by zero, so s
        // follows from the linear equation: qx = 0.5 gives s = t. With cx = 1, qx is 1 and g is
        // -1, and t = 0.75 gives s = (-1 + 0.5) / -1 = 0.5.
        const double s = std::fabs(g) < 1e-12 ? t / (2.0 * qx) : (-qx + std::sqrt(qx * qx + g * t)) / g;
        return (1.0 - 2.0 * qy) * s * s + 2.0 * qy * s;
    }
    case SegmentShape::Double:
        // Two half-size rises with opposite c meet at (0.5, 0.5). With c = 1, t = 0.25 gives
        // 0.03125 and t = 0.75 gives 0.96875.
        return t < 0.5 ? 0.5 * Quartic(2.0 * t, c) : 0.5 + 0.5 * Quartic(2.0 * t - 1.0, -c);
    }
    return t;
}

/// The shape named by a point's "Type"; false for a shape this host does not draw.
bool ParseShape(const std::string& name, SegmentShape& shape) noexcept {
    static constexpr std::pair<std::string_view, SegmentShape> kShapes[] = {
        {"Mode 1", SegmentShape::Quadratic},
        {"Mode 2", SegmentShape::Quartic},
        {"Mode 3", SegmentShape::Power},
        {"Free 1", SegmentShape::Bezier},
        {"Double 1", SegmentShape::Double}};
    for (const auto& [known, value] : kShapes)
        if (SameNoCase(name, known)) {
            shape = value;
            return true;
        }
    return false;
}

} // namespace

double DrawnCurve::CurveDb(double frequency) const noexcept {
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // before the logarithm.
    if (points.empty() || !(frequency > 0.0))
        return 0.0;
    const double x = std::log10(frequency);
    // Before the first point and after the last one the curve stays flat at that point's gain.
    if (x <= points.front().x)
        return rangeDb * points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CurvePoint& start = points[i - 1];
        const CurvePoint& end = points[i];
        // Finds the first point at or to the right of x, which needs the points in ascending
        // order.
        if (x > end.x)
            continue;
        if (end.x - start.x <= kStepWidth)
            return rangeDb * start.y;
        // The shape belongs to the segment's left point. With straight segments, a range of 12 dB
        // and points (2, 0) and (3, 1), 316 Hz has x = 2.5 and so gives 6 dB.
        return rangeDb * (start.y + (end.y - start.y) * Rise(start, (x - start.x) / (end.x - start.x)));
    }
    return rangeDb * points.back().y;
}

DrawnCurve ReadDrawnCurve(const XmlElement& settings) {
    const XmlElement* graph = settings.Child("graph");
    if (graph == nullptr)
        throw std::runtime_error("the settings hold no \"graph\" item");
    DrawnCurve curve;
    if (const std::string* range = settings.Attribute("parameterRange"))
        curve.rangeDb = ToNumber(*range, curve.rangeDb);
    if (const std::string* gain = settings.Attribute("parametergain"))
        curve.outputGainDb = ToNumber(*gain, curve.outputGainDb);
    // A missing attribute and an unreadable one both count as 0.
    const auto number = [](const XmlElement& point, std::string_view name) {
        const std::string* value = point.Attribute(name);
        return value != nullptr ? ToNumber(*value, 0.0) : 0.0;
    };
    for (const auto& child : graph->children) {
        if (!SameNoCase(child->name, "Point"))
            continue;
        // A point without a "Type" keeps the quartic shape set here.
        CurvePoint point{number(*child, "x"), number(*child, "y"), SegmentShape::Quartic, number(*child, "c"),
                         number(*child, "cx")};
        const std::string* type = child->Attribute("Type");
        // An unknown shape is refused, not replaced, because a substitute would silently yield a
        // different curve.
        if (type != nullptr && !ParseShape(*type, point.shape))
            throw std::runtime_error("the curve has a segment of type \"" + *type +
                                     "\", which this host does not draw");
        if (number(*child, "SmoothX1") != 0.0)
            throw std::runtime_error("the curve has a rounded corner, which this host does not draw");
        curve.points.push_back(point);
    }
    // CurveDb needs ascending x. The sort is stable because points with equal x form a step, and
    // their order in the document decides which gain lies on which side.
    std::ranges::stable_sort(curve.points, {}, &CurvePoint::x);
    return curve;
}

std::string StateDocument(std::span<const uint8_t> state) {
    // A zlib stream starts with a header whose 16-bit value is a multiple of 31, which no XML text does.
    const bool compressed =
        state.size() >= 2 && (state[0] & 0x0F) == 8 && ((unsigned(state[0]) << 8) | state[1]) % 31 == 0;
    // The bytes 78 9C, for example, count as compressed: the low digit of the first is 8, and
    // 0x789C is 30876 = 31 * 996. A text starting with '<' (0x3C) fails on the first test.
    if (!compressed)
        return std::string(state.begin(), state.end());
    // Zeroed because inflateInit reads the allocator fields, where null selects zlib's own
    // allocator.
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("zlib: cannot start inflating");
    stream.next_in = const_cast<Bytef*>(state.data());
    stream.avail_in = uInt(state.size());
    std::string text;
    char block[65536];
    int status = Z_OK;
    // Runs until zlib reports something other than Z_OK: Z_STREAM_END at the proper end, or an
    // error. A truncated stream ends it too, with Z_BUF_ERROR once no progress is possible.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(block, sizeof block - stream.avail_out);
        // Checked after each block, so the text passes the limit by at most 64 KiB before the loop
        // stops, however far a small input would inflate. The status set here replaces even a
        // successful end.
        if (text.size() > kMaxStateBytes)
            status = Z_MEM_ERROR;
    }
    // Comes before the check that throws, so zlib's memory is released on failure too.
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error(text.size() > kMaxStateBytes ? "the state inflates beyond 64 MiB"
                                                              : "the state's zlib stream is damaged");
    return text;
}

namespace {

std::unique_ptr<XmlElement> StateSettings(std::span<const uint8_t> state) {
    // The inflated text is a temporary that lasts until the end of this statement; that is enough,
    // as the tree holds its own strings.
    std::unique_ptr<XmlElement> settings = ParseXml(StateDocument(state));
    if (settings->name != "settings")
        throw std::runtime_error("the state's root element is " + settings->name + ", not settings");
    return settings;
}

} // namespace

DrawnCurve ReadStateCurve(std::span<const uint8_t> state) {
    // The tree lives until the call returns, and the curve holds copies of the numbers, so nothing
    // refers to it afterwards.
    return ReadDrawnCurve(*StateSettings(state));
}

std::vector<PrefilterPoint> ReadStatePrefilter(std::span<const uint8_t> state) {
    const std::unique_ptr<XmlElement> settings = StateSettings(state);
    const XmlElement* analyser = settings->Child("Analyzer");
    // A missing analyser and a missing prefilter end in the same error below.
    const XmlElement* prefilter = analyser != nullptr ? analyser->Child("Prefiltering") : nullptr;
    if (prefilter == nullptr)
        throw std::runtime_error("the settings hold no analyser prefilter");
    std::vector<PrefilterPoint> points;
    for (const auto& child : prefilter->children) {
        if (!SameNoCase(child->name, "Point"))
            continue;
        const std::string* x = child->Attribute("x");
        const std::string* y = child->Attribute("y");
        points.push_back({x != nullptr ? ToNumber(*x, 0.0) : 0.0, y != nullptr ? ToNumber(*y, 0.0) : 0.0});
    }
    // Sorting puts the two ends of the prefilter first and last. An element without points gives
    // an empty list, not an error.
    std::ranges::stable_sort(points, {}, &PrefilterPoint::x);
    return points;
}

} // namespace nthost
