#include "dsp/envelope/NEnvelopeComputer.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "foundation/containers/NListStorage.h"
#include "foundation/simd/NProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Item = NEnvelopeComputer::Item;
using Items = std::vector<std::unique_ptr<Item>>;
using Vertex = NEnvelopeComputer::Vertex;
using Type = NEnvelopePointType;

/// Neighbouring points at most this far apart in x make a vertical step, and get no rounded corner.
constexpr double kStepWidth = 1e-8;
/// A rise below this is flat, and so is a curvature.
constexpr double kFlat = 1e-20;
/// A point rounds its corner from this width on.
constexpr double kLeastRounding = 1e-5;
/// How far inside the corner the tangents of a Bezier corner must meet.
constexpr double kCornerMargin = 1e-10;

Vertex VertexOf(const NEnvelopePoint& point) noexcept {
    return {point.x, point.y};
}

template <class Plain, class SSE, class... Arguments>
std::unique_ptr<Item> MakeItem(bool sse2, const Arguments&... arguments) {
    if (sse2)
        return std::make_unique<SSE>(arguments...);
    return std::make_unique<Plain>(arguments...);
}

[[noreturn]] void ThrowInvalidType() {
    throw NException("Invalid control point type.");
}

bool IsSmooth(Type type) noexcept {
    return type == Type::Smooth1 || type == Type::Smooth2;
}

/// The item of the segment from `start` to `end` for every type but the smooth ones.
std::unique_ptr<Item> SegmentItem(const NEnvelopePoint& start, const NEnvelopePoint& end, bool sse2) {
    const Vertex p0 = VertexOf(start);
    const Vertex p1 = VertexOf(end);
    const double c = start.c;
    const auto constant = [&] { return std::make_unique<NEnvelopeComputer::ItemConstant>(end.x, start.y); };
    if (std::fabs(end.x - start.x) <= kStepWidth)
        return constant();
    switch (start.type) {
    case Type::Stairs:
        if (NCurvatureToCount(c) <= 1)
            return constant();
        return std::make_unique<NEnvelopeComputer::ItemStairs>(p0, p1, c);
    case Type::Pulses:
        return std::make_unique<NEnvelopeComputer::ItemPulses>(p0, p1, c);
    case Type::Saw:
        return std::make_unique<NEnvelopeComputer::ItemSaw>(p0, p1, c);
    case Type::Triangles:
        return std::make_unique<NEnvelopeComputer::ItemTriangles>(p0, p1, c);
    case Type::Sines:
        return std::make_unique<NEnvelopeComputer::ItemSines>(p0, p1, c);
    case Type::Mode1:
    case Type::Mode2:
    case Type::Mode3:
    case Type::Free1:
    case Type::Double1:
        break;
    default:
        ThrowInvalidType();
    }

    if (std::fabs(start.y - end.y) < kFlat)
        return constant();
    const bool usesCx = (NEnvelopePointTypeFlags(start.type) & NEnvelopeTypeFlag::kUsesCx) != 0;
    if (std::fabs(c) < kFlat && (!usesCx || std::fabs(start.cx) < kFlat))
        return std::make_unique<NEnvelopeComputer::ItemLinear>(p0.x, p0.y, p1.x, p1.y);
    switch (start.type) {
    case Type::Mode1:
        return MakeItem<NEnvelopeComputer::ItemQuadratic, NEnvelopeComputer::ItemQuadraticSSE>(sse2, p0, p1,
                                                                                               c);
    case Type::Mode2:
        return MakeItem<NEnvelopeComputer::ItemFourthOrder, NEnvelopeComputer::ItemFourthOrderSSE>(sse2, p0,
                                                                                                   p1, c);
    case Type::Mode3:
        return std::make_unique<NEnvelopeComputer::ItemExponencial>(p0, p1, c);
    case Type::Free1:
        return MakeItem<NEnvelopeComputer::ItemBezier, NEnvelopeComputer::ItemBezierSSE>(sse2, p0, p1,
                                                                                         start.cx, c);
    default:
        return std::make_unique<NEnvelopeComputer::ItemDouble>(p0, p1, c);
    }
}

/// The slope of a "Smooth 2" point: the mean of the secants to its neighbours, or 0 for a point no higher
/// than its lower neighbour or one that shares its x with a neighbour.
double MeanSecantSlope(const NEnvelopePoint& before, const NEnvelopePoint& point,
                       const NEnvelopePoint& after) noexcept {
    if (std::fabs(before.x - point.x) <= kNegligible || std::fabs(after.x - point.x) <= kNegligible)
        return 0.0;
    if (point.y <= std::min(before.y, after.y) + kFlat)
        return 0.0;
    return ((after.y - point.y) / (after.x - point.x) + (point.y - before.y) / (point.x - before.x)) * 0.5;
}

/// The item that rounds a corner from a (arriving with slope sa) to b (leaving with slope sb); null for an
/// unknown smoothing type.
std::unique_ptr<Item> CornerItem(NEnvelopeSmoothingType type, Vertex a, double sa, Vertex b, double sb,
                                 bool sse2) {
    switch (type) {
    case NEnvelopeSmoothingType::Mode1:
        if (std::fabs(sa - sb) >= kNegligible) {
            // The tangents meet at xa + c; inside the corner they span a Bezier.
            const double c = (a.y - b.y - sb * (a.x - b.x)) / (sb - sa);
            if (c >= kCornerMargin && c <= (b.x - a.x) - kCornerMargin)
                return MakeItem<NEnvelopeComputer::ItemBezier, NEnvelopeComputer::ItemBezierSSE>(
                    sse2, a, Vertex{a.x + c, a.y + sa * c}, b);
        }
        return MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(sse2, a, sa, b, sb);
    case NEnvelopeSmoothingType::Mode2:
        return MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(sse2, a, sa, b, sb);
    default:
        return nullptr;
    }
}

double ShareOf(double width) noexcept {
    return width > 0.0 ? std::min(width, 1.0) : 0.0;
}

/// The items of an envelope of two or more points.
class Builder {
public:
    /// Builds into `items`, with the three work lists, all of which start empty.
    Builder(const NEnvelope& envelope, bool sse2, Items& segments, Items& corners,
            std::vector<int32_t>& deferred)
        : envelope_(envelope), sse2_(sse2), items_(segments), corners_(corners), deferred_(deferred) {}

    void Build(Items& items) {
        const int32_t count = envelope_.GetPointCount();
        items_.reserve(static_cast<size_t>(count) + 1);
        items_.push_back(std::make_unique<NEnvelopeComputer::ItemConstant>(Point(0).x, Point(0).y));
        for (int32_t i = 1; i < count; ++i) {
            const NEnvelopePoint& start = Point(i - 1);
            if (IsSmooth(start.type) && std::fabs(Point(i).x - start.x) > kStepWidth) {
                deferred_.push_back(i);
                items_.push_back(nullptr);
            } else {
                items_.push_back(SegmentItem(start, Point(i), sse2_));
            }
        }
        items_.push_back(std::make_unique<NEnvelopeComputer::ItemConstant>(NEnvelopeComputer::kUnbounded,
                                                                           Point(count - 1).y));
        for (const int32_t segment : deferred_)
            BuildSmoothSegment(segment);
        corners_.resize(items_.size());
        for (int32_t u = count - 1; u >= 0; --u)
            RoundCorner(u);
        WithCorners(items);
    }

    double GetZeroTailStart() const noexcept { return zeroTailStart_; }

private:
    const NEnvelopePoint& Point(int32_t index) const {
        return envelope_.GetPoint(std::clamp(index, 0, envelope_.GetPointCount() - 1));
    }

    /// The segment from point i - 1 to point i, which is item i.
    void BuildSmoothSegment(int32_t i) {
        const NEnvelopePoint& start = Point(i - 1);
        const NEnvelopePoint& end = Point(i);
        double s0 = 0.0;
        double s1 = 0.0;
        if (start.type == Type::Smooth1) {
            s0 = items_[static_cast<size_t>(i) - 1]->DerivativeAt(start.x);
            if (const Item* next = items_[static_cast<size_t>(i) + 1].get())
                s1 = next->DerivativeAfter(end.x);
        } else {
            s0 = MeanSecantSlope(Point(i - 2), start, end);
            s1 = MeanSecantSlope(start, end, Point(i + 1));
        }
        items_[static_cast<size_t>(i)] =
            MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(sse2_, VertexOf(start),
                                                                                    s0, VertexOf(end), s1);
    }

    /// Walking down from the last point: a zero y extends the curve's zero tail, any other ends it.
    void NoteTail(double x, double y) noexcept {
        if (!tailOpen_)
            return;
        if (std::fabs(y) < kNegligible)
            zeroTailStart_ = x;
        else
            tailOpen_ = false;
    }

    /// Rounds the corner at point u between item u (arriving) and item u + 1 (leaving).
    void RoundCorner(int32_t u) {
        const NEnvelopePoint& point = Point(u);
        NoteTail(point.x, point.y);
        const int32_t last = envelope_.GetPointCount() - 1;
        if ((u > 0 && std::fabs(point.x - Point(u - 1).x) <= kStepWidth) ||
            (u < last && std::fabs(Point(u + 1).x - point.x) <= kStepWidth))
            return;
        if (!(std::fabs(point.smoothX1) >= kLeastRounding || std::fabs(point.smoothX2) >= kLeastRounding))
            return;

        const NEnvelopeSpan span = envelope_.GetPointSpan(u);
        const double w1 = ShareOf(point.smoothX1);
        const double w2 = (point.flags & NEnvelopePoint::kLockSides) != 0 ? w1 : ShareOf(point.smoothX2);
        const double xa = (1.0 - w1) * point.x + w1 * span.left;
        const double xb = (1.0 - w2) * point.x + w2 * span.right;
        // A corner inside the point's own span, and wider than nothing, keeps the items in order.
        if (!(span.left <= xa && xa <= point.x && point.x <= xb && xb <= span.right && xa < xb))
            return;

        Item& arriving = *items_[static_cast<size_t>(u)];
        const Item& leaving = *items_[static_cast<size_t>(u) + 1];
        const double ya = arriving.ValueAt(xa);
        const double yb = leaving.ValueAt(xb);
        if (std::fabs(ya - yb) < kNegligible && std::fabs(ya - point.y) < kNegligible)
            return;
        const double sa = arriving.DerivativeAt(xa);
        const double sb = leaving.DerivativeAfter(xb);
        std::unique_ptr<Item> corner = CornerItem(point.smoothingType, {xa, ya}, sa, {xb, yb}, sb, sse2_);
        arriving.SetEndX(xa);
        corners_[static_cast<size_t>(u)] = std::move(corner);
        NoteTail(xb, yb);
    }

    /// The items with each corner after the segment that arrives at its point, in one pass.
    void WithCorners(Items& items) {
        items.reserve(items_.size() * 2);
        for (size_t i = 0; i < items_.size(); ++i) {
            items.push_back(std::move(items_[i]));
            if (corners_[i])
                items.push_back(std::move(corners_[i]));
        }
    }

    const NEnvelope& envelope_;
    const bool sse2_;
    Items& items_;
    /// The corner of point u, which goes between items u and u + 1.
    Items& corners_;
    std::vector<int32_t>& deferred_;
    double zeroTailStart_ = NEnvelopeComputer::kUnbounded;
    bool tailOpen_ = true;
};

void FillItem(const Item& item, float* dst, double x0, double dx, int32_t count) {
    item.FillFloat(dst, x0, dx, count);
}
void FillItem(const Item& item, double* dst, double x0, double dx, int32_t count) {
    item.FillDouble(dst, x0, dx, count);
}

} // namespace

NEnvelopeComputer::NEnvelopeComputer() {
    items_.push_back(std::make_unique<ItemConstant>(kUnbounded, 0.5));
}

NEnvelopeComputer::NEnvelopeComputer(const NEnvelope& envelope) {
    Build(envelope);
}

NEnvelopeComputer::~NEnvelopeComputer() = default;

void NEnvelopeComputer::Build(const NEnvelope& envelope) {
    // Items made here take the blocks that the previous build's items left in the pool, and the items
    // that go here leave theirs.
    const ItemPool::Scope usePool(pool_);
    // The work lists are emptied however the build ends; a failed build leaves the items as they were.
    struct ClearOnExit {
        NEnvelopeComputer& computer;
        ~ClearOnExit() {
            computer.built_.clear();
            computer.segments_.clear();
            computer.corners_.clear();
            computer.deferred_.clear();
        }
    } clearOnExit{*this};

    const int32_t count = envelope.GetPointCount();
    double zeroTailStart = kUnbounded;
    if (count == 0) {
        built_.push_back(
            std::make_unique<ItemConstant>(kUnbounded, (envelope.GetMinY() + envelope.GetMaxY()) / 2));
    } else if (count == 1) {
        built_.push_back(std::make_unique<ItemConstant>(kUnbounded, envelope.GetPoint(0).y));
    } else {
        Builder builder(envelope, NProcessorFeatures.sse2, segments_, corners_, deferred_);
        builder.Build(built_);
        zeroTailStart = builder.GetZeroTailStart();
    }
    // The previous items go with the work list, back into the pool.
    items_.swap(built_);
    cursor_ = 0;
    minX_ = envelope.GetMinX();
    maxX_ = envelope.GetMaxX();
    zeroTailStart_ = zeroTailStart;
}

const NEnvelopeComputer::Item& NEnvelopeComputer::Seek(double x) {
    const size_t last = items_.size() - 1;
    while (cursor_ < last && items_[cursor_]->GetEndX() <= x)
        ++cursor_;
    return *items_[cursor_];
}

double NEnvelopeComputer::GetValue(double x) {
    return Seek(x).ValueAt(x);
}

double NEnvelopeComputer::GetDerivative(double x) {
    return Seek(x).DerivativeAt(x);
}

void NEnvelopeComputer::SetPosition(double x) {
    while (cursor_ > 0 && items_[cursor_ - 1]->GetEndX() > x)
        --cursor_;
}

template <class Sample> void NEnvelopeComputer::Fill(Sample* dst, double x0, double dx, int32_t count) {
    const size_t last = items_.size() - 1;
    while (cursor_ < last && x0 >= items_[cursor_]->GetEndX())
        ++cursor_;
    double x = x0;
    while (count > 0) {
        const Item& item = *items_[cursor_];
        int32_t piece = count;
        bool endsItem = false;
        if (cursor_ < last && dx > 0.0) {
            const double steps = std::ceil((item.GetEndX() - x) / dx);
            if (steps < count) {
                piece = steps > 0.0 ? static_cast<int32_t>(steps) : 0;
                endsItem = true;
            }
        }
        FillItem(item, dst, x, dx, piece);
        const double next = x + dx * piece;
        dst += piece;
        count -= piece;
        if (endsItem) {
            // Float pieces never start before their item, where a shape may not hold.
            if constexpr (std::is_same_v<Sample, float>)
                x = std::max(next, item.GetEndX());
            else
                x = next;
            ++cursor_;
        } else {
            x = next;
        }
    }
}

void NEnvelopeComputer::FillFloat(float* dst, double x0, double dx, int32_t count) {
    Fill(dst, x0, dx, count);
}

void NEnvelopeComputer::FillDouble(double* dst, double x0, double dx, int32_t count) {
    Fill(dst, x0, dx, count);
}

const NEnvelopeComputer::Item& NEnvelopeComputer::GetItem(int32_t index) const {
    if (index < 0 || index >= GetItemCount())
        NThrowIndexOutOfRange();
    return *items_[static_cast<size_t>(index)];
}

void NEnvelopeComputer::InsertItem(int32_t index, std::unique_ptr<Item> item) {
    if (!item)
        return;
    index = std::clamp(index, 0, GetItemCount());
    items_.insert(items_.begin() + index, std::move(item));
}
