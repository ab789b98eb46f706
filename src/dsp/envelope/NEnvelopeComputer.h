#pragma once

#include "values/NVector2D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NEnvelope;

/// Evaluates an envelope: turns its points into an ordered list of segment items (NEnvelopeItems.h),
/// rounds the corners the points ask for, and then answers value and slope queries and fills arrays on
/// an even grid. A cursor remembers the item of the last query, so a sweep with rising x costs one step
/// per item passed.
///
/// Every x below `kUnbounded` lies in exactly one item: the first whose end x is greater. Left of the
/// first point the curve is the first point's y, right of the last point the last point's y.
///
/// Queries come with non-decreasing x; before going back to a smaller x the caller calls `SetPosition`
/// (without it, the later item's formula is extrapolated). NaN and x at or above `kUnbounded` are outside
/// the contract. The computer has no lock: its owner builds and queries it under the envelope's lock.
class NEnvelopeComputer {
public:
    using Vertex = NVector2DT<double>;

    class Item;
    class ItemConstant;
    class ItemLinear;
    class ItemQuadratic;
    class ItemQuadraticSSE;
    class ItemFourthOrder;
    class ItemFourthOrderSSE;
    class ItemDouble;
    class ItemExponencial;
    class ItemBezier;
    class ItemBezierSSE;
    class ItemCubic;
    class ItemCubicSSE;
    class ItemStairs;
    class ItemPulses;
    class ItemSaw;
    class ItemTriangles;
    class ItemSines;

    /// The end x of the item right of the last point, and the zero-tail start of a curve that does not
    /// end at 0.
    static constexpr double kUnbounded = 1.7e308;

    class ItemPool;
    /// Gives an item back to the pool whose block it lives in, or deletes one that was made on the heap
    /// (a pool of null).
    struct ItemDeleter {
        ItemPool* pool = nullptr;
        void operator()(Item* item) const noexcept;
    };
    using ItemPointer = std::unique_ptr<Item, ItemDeleter>;

    /// An x interval [from, to).
    struct Interval {
        double from = 0.0;
        double to = 0.0;
    };

    /// The evaluator of an envelope without points: 0.5 everywhere.
    NEnvelopeComputer();
    /// Builds from `envelope`.
    explicit NEnvelopeComputer(const NEnvelope& envelope);
    ~NEnvelopeComputer();
    NEnvelopeComputer(const NEnvelopeComputer&) = delete;
    NEnvelopeComputer& operator=(const NEnvelopeComputer&) = delete;

    /// Makes room for curves of up to `points` points (allocates): later builds from such curves, whatever
    /// their types, curvatures and rounded corners, allocate nothing. A build from more points makes room
    /// for them itself.
    void Reserve(int32_t points);

    /// Replaces the items by those of `envelope`, whose points must be ordered by x (as `CorrectPoints`
    /// leaves them). Throws `NException` "Invalid control point type." for a point type outside the table
    /// and then keeps the previous items. The cursor goes back to the first item. Allocates nothing for a
    /// curve of no more points than the room made (`Reserve`, or an earlier build).
    void Build(const NEnvelope& envelope);

    /// The value at `x`.
    double GetValue(double x);
    /// The slope at `x`, from the left where the item's formula has a corner.
    double GetDerivative(double x);
    /// `GetValue` and `GetDerivative` at each of `count` non-decreasing x, to the same bits, with one call
    /// per item covered.
    void GetValues(const double* x, double* values, int32_t count);
    void GetDerivatives(const double* x, double* slopes, int32_t count);
    /// Rewinds the cursor to the item that covers `x`, for a query below the last one; nothing when the
    /// cursor is not beyond it.
    void SetPosition(double x);
    /// `count` values at x0 + i dx, one call per item covered. A step that is not positive gives every
    /// value from the item of x0.
    void FillFloat(float* dst, double x0, double dx, int32_t count);
    void FillDouble(double* dst, double x0, double dx, int32_t count);

    /// The x intervals outside which this curve and `other` give the same values and slopes, to the bit:
    /// those where the items covering an x differ in class or in shape. Ascending, apart from each other,
    /// at most `out.size()` (at least 1) of them: the last one written then reaches over the rest. Returns
    /// how many it wrote, 0 when the curves agree everywhere.
    int32_t FindDifferences(const NEnvelopeComputer& other, std::span<Interval> out) const noexcept;

    /// The smallest x from which the curve is 0 up to the end, or `kUnbounded`.
    double GetZeroTailStart() const noexcept { return zeroTailStart_; }
    /// The envelope's x range at the last build.
    double GetMinX() const noexcept { return minX_; }
    double GetMaxX() const noexcept { return maxX_; }

    int32_t GetItemCount() const noexcept { return static_cast<int32_t>(items_.size()); }
    const Item& GetItem(int32_t index) const;
    /// Inserts an item before `index`, clamped to 0..count; a null item is ignored. The caller keeps the
    /// items ordered by end x and leaves the last one ending at `kUnbounded`.
    void InsertItem(int32_t index, std::unique_ptr<Item> item);

    /// Blocks for the items of one computer, each large enough for any item class. The block of an item
    /// that is deleted goes back to the pool's free list, and the next item made takes it again: a pool
    /// with blocks for two builds of a curve (the items in use and those being built) lets the curve be
    /// rebuilt without allocating. Its blocks are freed with it, after every item in them.
    class ItemPool {
    public:
        /// The size and alignment of a block: enough for the largest item class.
        static constexpr size_t kBlockSize = 144;
        static constexpr size_t kBlockAlignment = 16;

        ItemPool() noexcept = default;
        ~ItemPool();
        ItemPool(const ItemPool&) = delete;
        ItemPool& operator=(const ItemPool&) = delete;

        /// Adds blocks until `count` items fit at once (allocates; nothing when they fit already).
        void Reserve(size_t count);
        /// How many items fit at once, and how many more fit now.
        size_t GetCapacity() const noexcept { return capacity_; }
        size_t GetFreeCount() const noexcept { return freeCount_; }

        /// A free block; when none is left, a block of new ones (allocates, and may throw).
        void* Take();
        /// Makes `block`, one of this pool's, free again.
        void Give(void* block) noexcept;

    private:
        struct alignas(kBlockAlignment) Block {
            unsigned char bytes[kBlockSize];
        };
        struct FreeBlock {
            FreeBlock* next;
        };
        void AddBlocks(size_t count);

        std::vector<std::unique_ptr<Block[]>> chunks_;
        FreeBlock* head_ = nullptr;
        size_t capacity_ = 0;
        size_t freeCount_ = 0;
    };

private:
    /// The cursor moved to the item that covers `x`.
    const Item& Seek(double x);
    template <class Sample> void Fill(Sample* dst, double x0, double dx, int32_t count);
    /// The items' `ValuesAt` or `DerivativesAt` over the runs of `x` that each item covers.
    template <class Batch> void QueryRuns(const double* x, double* out, int32_t count, Batch batch);

    /// Declared before the item lists, so that it outlives them.
    ItemPool pool_;
    std::vector<ItemPointer> items_;
    /// Work lists of `Build`, kept with their capacity, so that a rebuild within the room made allocates no
    /// list (and, with the item pool, nothing at all).
    std::vector<ItemPointer> segments_;
    std::vector<ItemPointer> corners_;
    std::vector<ItemPointer> built_;
    std::vector<int32_t> deferred_;
    /// The points that the room made is for.
    int32_t reservedPoints_ = -1;
    size_t cursor_ = 0;
    double minX_ = 0.0;
    double maxX_ = 1.0;
    double zeroTailStart_ = kUnbounded;
};
