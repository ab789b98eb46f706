#pragma once

#include "values/NVector2D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

    /// The evaluator of an envelope without points: 0.5 everywhere.
    NEnvelopeComputer();
    /// Builds from `envelope`.
    explicit NEnvelopeComputer(const NEnvelope& envelope);
    ~NEnvelopeComputer();
    NEnvelopeComputer(const NEnvelopeComputer&) = delete;
    NEnvelopeComputer& operator=(const NEnvelopeComputer&) = delete;

    /// Replaces the items by those of `envelope`, whose points must be ordered by x (as `CorrectPoints`
    /// leaves them). Throws `NException` "Invalid control point type." for a point type outside the table
    /// and then keeps the previous items. The cursor goes back to the first item. Rebuilding on one thread
    /// from a curve of no more points and items than the build before allocates nothing.
    void Build(const NEnvelope& envelope);

    /// The value at `x`.
    double GetValue(double x);
    /// The slope at `x`, from the left where the item's formula has a corner.
    double GetDerivative(double x);
    /// Rewinds the cursor to the item that covers `x`, for a query below the last one; nothing when the
    /// cursor is not beyond it.
    void SetPosition(double x);
    /// `count` values at x0 + i dx, one call per item covered. A step that is not positive gives every
    /// value from the item of x0.
    void FillFloat(float* dst, double x0, double dx, int32_t count);
    void FillDouble(double* dst, double x0, double dx, int32_t count);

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

private:
    /// The cursor moved to the item that covers `x`.
    const Item& Seek(double x);
    template <class Sample> void Fill(Sample* dst, double x0, double dx, int32_t count);

    /// The blocks of items deleted during a `Build`, by size class, which the items of the next `Build` of
    /// this computer take again: rebuilding a curve of the same shape allocates nothing. Declared before
    /// the item lists, so that it outlives them; its blocks are freed with the computer.
    class ItemPool {
    public:
        ItemPool() = default;
        ~ItemPool();
        ItemPool(const ItemPool&) = delete;
        ItemPool& operator=(const ItemPool&) = delete;

        /// A block of size class `sizeClass`, or null when none is kept.
        void* Take(size_t sizeClass) noexcept;
        /// Keeps `block` of size class `sizeClass`; false when the class is full.
        bool Keep(size_t sizeClass, void* block) noexcept;

        /// Makes `pool` the one that items made and deleted on this thread use, until the scope ends.
        class Scope {
        public:
            explicit Scope(ItemPool& pool) noexcept : previous_(current) { current = &pool; }
            ~Scope() { current = previous_; }
            Scope(const Scope&) = delete;
            Scope& operator=(const Scope&) = delete;

        private:
            ItemPool* previous_;
        };

        /// The pool of the build running on this thread; null outside a build. A plain pointer, so that a
        /// thread's end has nothing to destroy.
        static thread_local ItemPool* current;

        /// Every item block has the whole size of its class, wherever it was made, so that any pool can
        /// keep it.
        static size_t SizeClassOf(size_t size) noexcept;

        static constexpr size_t kGranule = 16;
        /// Items up to 16 x 16 bytes are pooled; larger ones go to the heap directly.
        static constexpr size_t kSizeClasses = 16;
        static constexpr uint32_t kMostKept = 1024;

    private:
        struct FreeBlock {
            FreeBlock* next;
        };
        std::array<FreeBlock*, kSizeClasses> heads_{};
        std::array<uint32_t, kSizeClasses> counts_{};
    };

    ItemPool pool_;
    std::vector<std::unique_ptr<Item>> items_;
    /// Work lists of `Build`, kept with their capacity, so that a rebuild of no more items than before
    /// allocates no list (and, with the item pool, nothing at all).
    std::vector<std::unique_ptr<Item>> segments_;
    std::vector<std::unique_ptr<Item>> corners_;
    std::vector<std::unique_ptr<Item>> built_;
    std::vector<int32_t> deferred_;
    size_t cursor_ = 0;
    double minX_ = 0.0;
    double maxX_ = 1.0;
    double zeroTailStart_ = kUnbounded;
};
