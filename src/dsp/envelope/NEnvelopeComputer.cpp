#include "dsp/envelope/NEnvelopeComputer.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "foundation/NException.h"
#include "foundation/NNumericConstants.h"
#include "foundation/containers/NListStorage.h"
#include "foundation/simd/NProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

using Item = NEnvelopeComputer::Item;
using ItemPool = NEnvelopeComputer::ItemPool;
using ItemPointer = NEnvelopeComputer::ItemPointer;
using Items = std::vector<ItemPointer>;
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

/// A new item of class `Kind` in a block of `pool`.
template <class Kind, class... Arguments> ItemPointer Make(ItemPool& pool, const Arguments&... arguments) {
    static_assert(sizeof(Kind) <= ItemPool::kBlockSize && alignof(Kind) <= ItemPool::kBlockAlignment,
                  "every item fits a block of the pool");
    void* block = pool.Take();
    // Item constructors do not throw.
    return ItemPointer(new (block) Kind(arguments...), NEnvelopeComputer::ItemDeleter{&pool});
}

/// The vectorised class where the processor has SSE2, else the plain one.
template <class Plain, class SSE, class... Arguments>
ItemPointer MakeItem(ItemPool& pool, bool sse2, const Arguments&... arguments) {
    if (sse2)
        return Make<SSE>(pool, arguments...);
    return Make<Plain>(pool, arguments...);
}

[[noreturn]] void ThrowInvalidType() {
    throw NException("Invalid control point type.");
}

bool IsSmooth(Type type) noexcept {
    return type == Type::Smooth1 || type == Type::Smooth2;
}

/// The item of the segment from `start` to `end` for every type but the smooth ones.
ItemPointer SegmentItem(ItemPool& pool, const NEnvelopePoint& start, const NEnvelopePoint& end, bool sse2) {
    const Vertex p0 = VertexOf(start);
    const Vertex p1 = VertexOf(end);
    const double c = start.c;
    const auto constant = [&] { return Make<NEnvelopeComputer::ItemConstant>(pool, end.x, start.y); };
    if (std::fabs(end.x - start.x) <= kStepWidth)
        return constant();
    switch (start.type) {
    case Type::Stairs:
        if (NCurvatureToCount(c) <= 1)
            return constant();
        return Make<NEnvelopeComputer::ItemStairs>(pool, p0, p1, c);
    case Type::Pulses:
        return Make<NEnvelopeComputer::ItemPulses>(pool, p0, p1, c);
    case Type::Saw:
        return Make<NEnvelopeComputer::ItemSaw>(pool, p0, p1, c);
    case Type::Triangles:
        return Make<NEnvelopeComputer::ItemTriangles>(pool, p0, p1, c);
    case Type::Sines:
        return Make<NEnvelopeComputer::ItemSines>(pool, p0, p1, c);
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
        return Make<NEnvelopeComputer::ItemLinear>(pool, p0.x, p0.y, p1.x, p1.y);
    switch (start.type) {
    case Type::Mode1:
        return MakeItem<NEnvelopeComputer::ItemQuadratic, NEnvelopeComputer::ItemQuadraticSSE>(pool, sse2, p0,
                                                                                               p1, c);
    case Type::Mode2:
        return MakeItem<NEnvelopeComputer::ItemFourthOrder, NEnvelopeComputer::ItemFourthOrderSSE>(pool, sse2,
                                                                                                   p0, p1, c);
    case Type::Mode3:
        return Make<NEnvelopeComputer::ItemExponencial>(pool, p0, p1, c);
    case Type::Free1:
        return MakeItem<NEnvelopeComputer::ItemBezier, NEnvelopeComputer::ItemBezierSSE>(pool, sse2, p0, p1,
                                                                                         start.cx, c);
    default:
        return Make<NEnvelopeComputer::ItemDouble>(pool, p0, p1, c);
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
ItemPointer CornerItem(ItemPool& pool, NEnvelopeSmoothingType type, Vertex a, double sa, Vertex b, double sb,
                       bool sse2) {
    switch (type) {
    case NEnvelopeSmoothingType::Mode1:
        if (std::fabs(sa - sb) >= kNegligible) {
            // The tangents meet at xa + c; inside the corner they span a Bezier.
            const double c = (a.y - b.y - sb * (a.x - b.x)) / (sb - sa);
            if (c >= kCornerMargin && c <= (b.x - a.x) - kCornerMargin)
                return MakeItem<NEnvelopeComputer::ItemBezier, NEnvelopeComputer::ItemBezierSSE>(
                    pool, sse2, a, Vertex{a.x + c, a.y + sa * c}, b);
        }
        return MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(pool, sse2, a, sa, b,
                                                                                       sb);
    case NEnvelopeSmoothingType::Mode2:
        return MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(pool, sse2, a, sa, b,
                                                                                       sb);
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
    /// Builds into `items`, with the three work lists, all of which start empty, and items from `pool`.
    Builder(const NEnvelope& envelope, ItemPool& pool, bool sse2, Items& segments, Items& corners,
            std::vector<int32_t>& deferred)
        : envelope_(envelope), pool_(pool), sse2_(sse2), items_(segments), corners_(corners),
          deferred_(deferred) {}

    void Build(Items& items) {
        const int32_t count = envelope_.GetPointCount();
        items_.push_back(Make<NEnvelopeComputer::ItemConstant>(pool_, Point(0).x, Point(0).y));
        for (int32_t i = 1; i < count; ++i) {
            const NEnvelopePoint& start = Point(i - 1);
            if (IsSmooth(start.type) && std::fabs(Point(i).x - start.x) > kStepWidth) {
                deferred_.push_back(i);
                items_.push_back(nullptr);
            } else {
                items_.push_back(SegmentItem(pool_, start, Point(i), sse2_));
            }
        }
        items_.push_back(
            Make<NEnvelopeComputer::ItemConstant>(pool_, NEnvelopeComputer::kUnbounded, Point(count - 1).y));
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
            MakeItem<NEnvelopeComputer::ItemCubic, NEnvelopeComputer::ItemCubicSSE>(
                pool_, sse2_, VertexOf(start), s0, VertexOf(end), s1);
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
        ItemPointer corner = CornerItem(pool_, point.smoothingType, {xa, ya}, sa, {xb, yb}, sb, sse2_);
        arriving.SetEndX(xa);
        corners_[static_cast<size_t>(u)] = std::move(corner);
        NoteTail(xb, yb);
    }

    /// The items with each corner after the segment that arrives at its point, in one pass.
    void WithCorners(Items& items) {
        for (size_t i = 0; i < items_.size(); ++i) {
            items.push_back(std::move(items_[i]));
            if (corners_[i])
                items.push_back(std::move(corners_[i]));
        }
    }

    const NEnvelope& envelope_;
    ItemPool& pool_;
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

// The item pool.

NEnvelopeComputer::ItemPool::~ItemPool() = default;

void NEnvelopeComputer::ItemPool::Reserve(size_t count) {
    if (count > capacity_)
        AddBlocks(count - capacity_);
}

void NEnvelopeComputer::ItemPool::AddBlocks(size_t count) {
    chunks_.reserve(chunks_.size() + 1);
    auto chunk = std::make_unique_for_overwrite<Block[]>(count);
    for (size_t i = count; i-- > 0;)
        Give(&chunk[i]);
    chunks_.push_back(std::move(chunk));
    capacity_ += count;
}

void* NEnvelopeComputer::ItemPool::Take() {
    if (head_ == nullptr)
        AddBlocks(std::max<size_t>(capacity_, 16));
    FreeBlock* block = head_;
    head_ = block->next;
    --freeCount_;
    block->~FreeBlock();
    return block;
}

void NEnvelopeComputer::ItemPool::Give(void* block) noexcept {
    head_ = new (block) FreeBlock{head_};
    ++freeCount_;
}

void NEnvelopeComputer::ItemDeleter::operator()(Item* item) const noexcept {
    if (item == nullptr)
        return;
    if (pool == nullptr) {
        delete item;
        return;
    }
    void* block = dynamic_cast<void*>(item);
    item->~Item();
    pool->Give(block);
}

// The computer.

namespace {

/// Blocks for the items of two builds from `points` points: the lead and trail, a segment and a corner per
/// point, in use and being built.
size_t BlocksFor(int32_t points) noexcept {
    return 2 * (2 * static_cast<size_t>(points) + 2);
}

} // namespace

NEnvelopeComputer::NEnvelopeComputer() {
    Reserve(1);
    items_.push_back(Make<ItemConstant>(pool_, kUnbounded, 0.5));
}

NEnvelopeComputer::NEnvelopeComputer(const NEnvelope& envelope) {
    Build(envelope);
}

NEnvelopeComputer::~NEnvelopeComputer() = default;

void NEnvelopeComputer::Reserve(int32_t points) {
    points = std::max(points, 1);
    if (points <= reservedPoints_)
        return;
    pool_.Reserve(BlocksFor(points));
    const auto listLength = 2 * static_cast<size_t>(points) + 2;
    items_.reserve(listLength);
    built_.reserve(listLength);
    segments_.reserve(static_cast<size_t>(points) + 1);
    corners_.reserve(static_cast<size_t>(points) + 1);
    deferred_.reserve(static_cast<size_t>(points));
    reservedPoints_ = points;
}

void NEnvelopeComputer::Build(const NEnvelope& envelope) {
    const int32_t count = envelope.GetPointCount();
    Reserve(count);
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

    double zeroTailStart = kUnbounded;
    if (count == 0) {
        built_.push_back(
            Make<ItemConstant>(pool_, kUnbounded, (envelope.GetMinY() + envelope.GetMaxY()) / 2));
    } else if (count == 1) {
        built_.push_back(Make<ItemConstant>(pool_, kUnbounded, envelope.GetPoint(0).y));
    } else {
        Builder builder(envelope, pool_, NProcessorFeatures.sse2, segments_, corners_, deferred_);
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

template <class Batch>
void NEnvelopeComputer::QueryRuns(const double* x, double* out, int32_t count, Batch batch) {
    const size_t last = items_.size() - 1;
    for (int32_t i = 0; i < count;) {
        const Item& item = Seek(x[i]);
        // The run ends at the first x that the item no longer covers.
        const int32_t end =
            cursor_ < last ? static_cast<int32_t>(std::lower_bound(x + i + 1, x + count, item.GetEndX()) - x)
                           : count;
        batch(item, x + i, out + i, end - i);
        i = end;
    }
}

void NEnvelopeComputer::GetValues(const double* x, double* values, int32_t count) {
    QueryRuns(x, values, count,
              [](const Item& item, const double* at, double* out, int32_t n) { item.ValuesAt(at, out, n); });
}

void NEnvelopeComputer::GetDerivatives(const double* x, double* slopes, int32_t count) {
    QueryRuns(x, slopes, count, [](const Item& item, const double* at, double* out, int32_t n) {
        item.DerivativesAt(at, out, n);
    });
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
    // Made on the heap, so deleted there.
    items_.insert(items_.begin() + index, ItemPointer(item.release(), ItemDeleter{}));
}

int32_t NEnvelopeComputer::FindDifferences(const NEnvelopeComputer& other,
                                           std::span<Interval> out) const noexcept {
    // Both item lists cut the x axis into the stretches that their items cover; walked together they give
    // the pieces in which one item of each covers every x. A piece counts when its two items differ.
    int32_t written = 0;
    const auto note = [&](double from, double to) {
        if (!(from < to) || out.empty())
            return;
        if (written > 0 && out[static_cast<size_t>(written) - 1].to >= from) {
            out[static_cast<size_t>(written) - 1].to = to;
        } else if (static_cast<size_t>(written) == out.size()) {
            out[static_cast<size_t>(written) - 1].to = to;
        } else {
            out[static_cast<size_t>(written)] = {from, to};
            ++written;
        }
    };
    size_t i = 0;
    size_t j = 0;
    double from = -std::numeric_limits<double>::infinity();
    while (i < items_.size() && j < other.items_.size()) {
        const Item& a = *items_[i];
        const Item& b = *other.items_[j];
        const bool lastA = i + 1 == items_.size();
        const bool lastB = j + 1 == other.items_.size();
        const double endA = lastA ? std::numeric_limits<double>::infinity() : a.GetEndX();
        const double endB = lastB ? std::numeric_limits<double>::infinity() : b.GetEndX();
        const double to = std::min(endA, endB);
        if (!a.HasSameShape(b))
            note(from, to);
        if (lastA && lastB)
            break;
        from = std::max(from, to);
        if (endA <= to)
            ++i;
        if (endB <= to)
            ++j;
    }
    return written;
}
