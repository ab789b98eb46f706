#pragma once

#include "foundation/containers/NListAlgorithms.h"
#include "foundation/containers/NListStorage.h"
#include "foundation/containers/NOwnedPointer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

/// Whether removing items from an owning list deletes them (`No`) or leaves them alive for a caller that
/// holds them elsewhere (`Yes`).
enum class NKeep : bool { No = false, Yes = true };

/// How a list holds one kind of element: one row per kind.
template <class T, NOwnership Ownership> struct NListElementTraits;

/// Values stored in place: texts, records, numbers, and pointers to objects the list does not own.
template <class T> struct NListElementTraits<T, NOwnership::None> {
    using Element = T;
    static constexpr bool kCopyable = std::is_copy_constructible_v<T>;
    static void Release(Element& element) noexcept { std::destroy_at(&element); }
};

/// Items the list owns: stored as pointers, deleted through their (for `NObject` classes, virtual)
/// destructor when the list lets go of them.
template <class T> struct NListElementTraits<T, NOwnership::Owned> {
    using Element = T*;
    /// Copying the list copies the items, which a class tree cannot do without slicing.
    static constexpr bool kCopyable = std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>;
    static void Release(Element& element) noexcept { delete element; }
};

/// The library's growable array: {capacity, items, count}.
///
/// `NList<T>` stores values of type T in place (`NList<NString>`, `NList<double>`, `NList<NControl*>` of
/// pointers it does not own); `NList<T, NOwnership::Owned>` stores pointers to T items that it owns and
/// deletes when they are removed, truncated or cleared, unless the caller passes `NKeep::Yes`.
///
/// Growth rule: the wanted capacity for a count is the count itself up to 2, otherwise the next power of
/// two. An addition reallocates only to grow; a removal or truncation refits the array to the wanted
/// capacity, so arrays also shrink and an emptied list holds no memory. Arrays come from the C heap;
/// trivially copyable elements move by realloc, others are move-constructed into a new array.
///
/// Failures: an allocation the heap refuses, or a count beyond 2^30, throws `NException` "Out of memory."
/// and leaves the list unchanged; so does an element copy that throws. An indexed removal outside
/// 0..count - 1 throws "Index out of range." and changes nothing. Insert positions and move indices are
/// clamped instead. Element access by index is not checked.
///
/// A list has no lock; its owner locks it.
template <class T, NOwnership Ownership = NOwnership::None> class NList {
    static_assert(Ownership == NOwnership::None || Ownership == NOwnership::Owned);
    using Traits = NListElementTraits<T, Ownership>;

public:
    using Element = typename Traits::Element;
    static constexpr bool kOwnsItems = Ownership == NOwnership::Owned;

    static_assert(std::is_nothrow_move_constructible_v<Element>, "elements must move without throwing");

    constexpr NList() noexcept = default;
    ~NList() { FreeAll(NKeep::No); }

    /// Copies every value, or, in an owning list, makes a new copy of every item. The capacity follows the
    /// growth rule for the other's count.
    NList(const NList& other) requires(Traits::kCopyable) {
        AppendConstructed(other.count_, [&other](Element* slot, int32_t index) {
            if constexpr (kOwnsItems)
                ::new (static_cast<void*>(slot)) Element(NewCopy(*other.items_[index]));
            else
                ::new (static_cast<void*>(slot)) Element(other.items_[index]);
        });
    }
    /// Releases the present elements and copies the other's, as the copy constructor; when a copy fails the
    /// list keeps its old elements.
    NList& operator=(const NList& other) requires(Traits::kCopyable) {
        if (this != &other) {
            NList copy(other);
            Swap(copy);
        }
        return *this;
    }
    /// Takes the other's array; the other one is left empty.
    NList(NList&& other) noexcept
        : capacity_(std::exchange(other.capacity_, 0)), items_(std::exchange(other.items_, nullptr)),
          count_(std::exchange(other.count_, 0)) {}
    NList& operator=(NList&& other) noexcept {
        if (this != &other) {
            FreeAll(NKeep::No);
            capacity_ = std::exchange(other.capacity_, 0);
            items_ = std::exchange(other.items_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }

    // Inspecting.

    int32_t GetCount() const noexcept { return count_; }
    int32_t GetCapacity() const noexcept { return capacity_; }
    bool IsEmpty() const noexcept { return count_ == 0; }

    /// The element at `index`, 0 <= index < count. Owning lists hand out the item pointer.
    decltype(auto) operator[](int32_t index) noexcept {
        assert(index >= 0 && index < count_);
        if constexpr (kOwnsItems)
            return static_cast<T*>(items_[index]);
        else
            return static_cast<Element&>(items_[index]);
    }
    decltype(auto) operator[](int32_t index) const noexcept {
        assert(index >= 0 && index < count_);
        if constexpr (kOwnsItems)
            return static_cast<T*>(items_[index]);
        else
            return static_cast<const Element&>(items_[index]);
    }

    /// The elements in order (item pointers in an owning list, which must not be overwritten).
    const Element* begin() const noexcept { return items_; }
    const Element* end() const noexcept { return items_ + count_; }
    Element* begin() noexcept requires(!kOwnsItems) { return items_; }
    Element* end() noexcept requires(!kOwnsItems) { return items_ + count_; }
    /// The array of a value list (null while it is empty), for code that works on plain arrays.
    Element* Data() noexcept requires(!kOwnsItems) { return items_; }
    const Element* Data() const noexcept { return items_; }

    // Adding.

    /// Stores a copy at the end; returns the new count.
    int32_t Add(const Element& value) requires(!kOwnsItems) { return EmplaceAt(count_, value); }
    int32_t Add(Element&& value) requires(!kOwnsItems) { return EmplaceAt(count_, std::move(value)); }
    /// Takes the item and stores it at the end; returns the new count. When the array cannot grow, the
    /// item is deleted with the exception.
    int32_t Add(std::unique_ptr<T> item) requires(kOwnsItems) {
        int32_t count = EmplaceAt(count_, item.get());
        item.release();
        return count;
    }

    /// Stores `copies` copies of a value at the end; a count of 0 or less adds nothing.
    void AppendCopies(const Element& value,
                      int32_t copies) requires(!kOwnsItems && std::is_copy_constructible_v<Element>) {
        if (copies <= 0)
            return;
        Element model(value);
        AppendConstructed(
            copies, [&model](Element* slot, int32_t) { ::new (static_cast<void*>(slot)) Element(model); });
    }

    /// Sets the count: new elements are value-initialised (zero for numbers and pointers); a smaller count
    /// truncates.
    void Resize(int32_t count) requires(!kOwnsItems && std::is_default_constructible_v<Element>) {
        if (count <= count_)
            Truncate(count);
        else
            AppendConstructed(count - count_,
                              [](Element* slot, int32_t) { ::new (static_cast<void*>(slot)) Element(); });
    }

    /// Stores the element before `index`, clamped to 0..count (a negative index inserts at the front, one
    /// beyond the count appends); returns the index used.
    int32_t InsertAt(int32_t index, const Element& value) requires(!kOwnsItems) {
        index = ClampInsertIndex(index);
        EmplaceAt(index, value);
        return index;
    }
    int32_t InsertAt(int32_t index, Element&& value) requires(!kOwnsItems) {
        index = ClampInsertIndex(index);
        EmplaceAt(index, std::move(value));
        return index;
    }
    int32_t InsertAt(int32_t index, std::unique_ptr<T> item) requires(kOwnsItems) {
        index = ClampInsertIndex(index);
        EmplaceAt(index, item.get());
        item.release();
        return index;
    }

    // Removing.

    /// Removes the element at `index` (0 <= index < count, else "Index out of range."), closing the gap,
    /// then refits the array. An owned item is deleted unless `keep`.
    void RemoveAt(int32_t index, NKeep keep = NKeep::No) requires(kOwnsItems) { RemoveOne(index, keep); }
    void RemoveAt(int32_t index) requires(!kOwnsItems) { RemoveOne(index, NKeep::No); }

    /// Cuts the list to `count` elements (a negative count is 0; a count above the present one changes
    /// nothing), then refits the array. Owned items cut off are deleted unless `keep`.
    void Truncate(int32_t count, NKeep keep = NKeep::No) requires(kOwnsItems) { TruncateTo(count, keep); }
    void Truncate(int32_t count) requires(!kOwnsItems) { TruncateTo(count, NKeep::No); }

    /// Releases every element (owned items deleted unless `keep`) and frees the array.
    void Clear(NKeep keep = NKeep::No) requires(kOwnsItems) { FreeAll(keep); }
    void Clear() requires(!kOwnsItems) { FreeAll(NKeep::No); }

    /// Appends every element of this list to `target` and leaves this list empty without releasing
    /// anything; an empty target takes this list's whole array. When the target cannot grow, both lists
    /// stay as they were.
    void MoveItemsTo(NList& target) {
        if (&target == this || count_ == 0)
            return;
        if (target.count_ == 0) {
            target = std::move(*this);
            return;
        }
        target.ReserveFor(NListGrownCount(target.count_, count_));
        RelocateForward(target.items_ + target.count_, items_, count_);
        target.count_ += count_;
        NListFree(items_);
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

    // Reordering.

    /// Moves the element at `from` to `to` (both clamped to 0..count - 1); the elements between shift by
    /// one. Nothing for an empty list.
    void Move(int32_t from, int32_t to) noexcept {
        if (count_ == 0)
            return;
        from = std::clamp(from, 0, count_ - 1);
        to = std::clamp(to, 0, count_ - 1);
        if (from < to)
            std::rotate(items_ + from, items_ + from + 1, items_ + to + 1);
        else if (to < from)
            std::rotate(items_ + to, items_ + from, items_ + from + 1);
    }

    /// Exchanges two elements; "Index out of range." unless both are below the count.
    void Swap(int32_t a, int32_t b) {
        CheckIndex(a);
        CheckIndex(b);
        using std::swap;
        swap(items_[a], items_[b]);
    }

    /// Exchanges the whole contents with another list.
    void Swap(NList& other) noexcept {
        std::swap(capacity_, other.capacity_);
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
    }

    /// Reverses the order: element i changes places with element count - 1 - i.
    void Reverse() noexcept { std::reverse(items_, items_ + count_); }

    // Sorted lists. `compare(a, b)` is a three-way comparison of two elements (for `FindSorted`, of an
    // element and a key): negative, 0 or positive.

    /// Sorts items[first..last], both clamped into the list, in place (`NSortRange`: not stable).
    template <class Compare> void Sort(int32_t first, int32_t last, Compare compare) {
        first = std::max(first, 0);
        last = std::min(last, count_ - 1);
        if (first < last)
            NSortRange(items_, first, last, compare);
    }
    template <class Compare> void Sort(Compare compare) { Sort(0, count_ - 1, compare); }

    /// Inserts before the first element that is not smaller than the new one, at the end when there is
    /// none; returns the index. An equal element therefore goes before the ones already there.
    template <class Compare>
    int32_t InsertSorted(const Element& value, Compare compare) requires(!kOwnsItems) {
        int32_t index = SortedPosition(value, compare);
        EmplaceAt(index, value);
        return index;
    }
    template <class Compare> int32_t InsertSorted(Element&& value, Compare compare) requires(!kOwnsItems) {
        int32_t index = SortedPosition(value, compare);
        EmplaceAt(index, std::move(value));
        return index;
    }
    template <class Compare>
    int32_t InsertSorted(std::unique_ptr<T> item, Compare compare) requires(kOwnsItems) {
        Element pointer = item.get();
        int32_t index = SortedPosition(pointer, compare);
        EmplaceAt(index, pointer);
        item.release();
        return index;
    }

    /// Binary search (`NBisect`) for an element equal to `key`; its index, or -1.
    template <class Key, class Compare> int32_t FindSorted(const Key& key, Compare compare) const {
        return NBisect(items_, 0, count_ - 1, key, compare);
    }

private:
    static constexpr bool kReallocates = std::is_trivially_copyable_v<Element>;

    /// A new copy of an owned item; a heap that refuses it throws "Out of memory." as the array does.
    static T* NewCopy(const T& item) {
        try {
            return new T(item);
        } catch (const std::bad_alloc&) {
            NThrowListOutOfMemory();
        }
    }

    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= count_)
            NThrowIndexOutOfRange();
    }
    int32_t ClampInsertIndex(int32_t index) const noexcept { return std::clamp(index, 0, count_); }

    template <class Compare> int32_t SortedPosition(const Element& value, Compare& compare) const {
        int32_t index = 0;
        while (index < count_ && compare(items_[index], value) < 0)
            ++index;
        return index;
    }

    // Moving elements between slots: the source slots are left unconstructed.
    static void RelocateForward(Element* to, Element* from, int32_t count) noexcept {
        if constexpr (kReallocates) {
            if (count > 0)
                std::memmove(static_cast<void*>(to), static_cast<const void*>(from), sizeof(Element) * count);
        } else {
            for (int32_t index = 0; index < count; ++index) {
                ::new (static_cast<void*>(to + index)) Element(std::move(from[index]));
                std::destroy_at(from + index);
            }
        }
    }
    static void RelocateBackward(Element* to, Element* from, int32_t count) noexcept {
        if constexpr (kReallocates) {
            if (count > 0)
                std::memmove(static_cast<void*>(to), static_cast<const void*>(from), sizeof(Element) * count);
        } else {
            for (int32_t index = count - 1; index >= 0; --index) {
                ::new (static_cast<void*>(to + index)) Element(std::move(from[index]));
                std::destroy_at(from + index);
            }
        }
    }

    /// Gives the array room for `count` elements by the growth rule; nothing when it has room.
    void ReserveFor(int32_t count) {
        if (count <= capacity_)
            return;
        int32_t capacity = NListWantedCapacity(count);
        if constexpr (kReallocates) {
            items_ = static_cast<Element*>(NListReallocate(items_, capacity, sizeof(Element)));
        } else {
            auto* items = static_cast<Element*>(NListAllocate(capacity, sizeof(Element)));
            RelocateForward(items, items_, count_);
            NListFree(items_);
            items_ = items;
        }
        capacity_ = capacity;
    }

    /// Refits the array to the wanted capacity for the count. When the heap refuses a smaller array, the
    /// present one stays.
    void Fit() noexcept {
        int32_t capacity =
            count_ <= 2 ? count_ : static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(count_)));
        if (capacity == capacity_)
            return;
        if (capacity == 0) {
            NListFree(items_);
            items_ = nullptr;
        } else if constexpr (kReallocates) {
            void* items = NListTryReallocate(items_, capacity, sizeof(Element));
            if (items == nullptr)
                return;
            items_ = static_cast<Element*>(items);
        } else {
            auto* items = static_cast<Element*>(NListTryAllocate(capacity, sizeof(Element)));
            if (items == nullptr)
                return;
            RelocateForward(items, items_, count_);
            NListFree(items_);
            items_ = items;
        }
        capacity_ = capacity;
    }

    /// Builds an element from `args` first (so a throwing copy, or arguments that refer into this list,
    /// leave it intact), then makes room and moves it in before `index`.
    template <class... Args> int32_t EmplaceAt(int32_t index, Args&&... args) {
        Element element(std::forward<Args>(args)...);
        ReserveFor(NListGrownCount(count_, 1));
        RelocateBackward(items_ + index + 1, items_ + index, count_ - index);
        ::new (static_cast<void*>(items_ + index)) Element(std::move(element));
        return ++count_;
    }

    /// Appends `extra` elements built by `construct(slot, i)`. When a construction throws, the elements
    /// built so far are released and the list keeps its old array and elements.
    template <class Construct> void AppendConstructed(int32_t extra, Construct construct) {
        int32_t count = NListGrownCount(count_, extra);
        Element* target = items_;
        int32_t capacity = capacity_;
        bool newArray = false;
        if (count > capacity_) {
            capacity = NListWantedCapacity(count);
            if constexpr (kReallocates) {
                items_ = static_cast<Element*>(NListReallocate(items_, capacity, sizeof(Element)));
                capacity_ = capacity;
                target = items_;
            } else {
                target = static_cast<Element*>(NListAllocate(capacity, sizeof(Element)));
                newArray = true;
            }
        }
        int32_t built = 0;
        try {
            for (; built < extra; ++built)
                construct(target + count_ + built, built);
        } catch (...) {
            for (int32_t index = 0; index < built; ++index)
                Traits::Release(target[count_ + index]);
            if (newArray)
                NListFree(target);
            else
                Fit(); // gives back what realloc grew (all of it for a list being copy-constructed)
            throw;
        }
        if (newArray) {
            RelocateForward(target, items_, count_);
            NListFree(items_);
            items_ = target;
            capacity_ = capacity;
        }
        count_ = count;
    }

    void RemoveOne(int32_t index, NKeep keep) {
        CheckIndex(index);
        if constexpr (kOwnsItems) {
            if (keep == NKeep::No)
                Traits::Release(items_[index]);
        } else {
            Traits::Release(items_[index]);
        }
        RelocateForward(items_ + index, items_ + index + 1, count_ - index - 1);
        --count_;
        Fit();
    }

    void TruncateTo(int32_t count, NKeep keep) noexcept {
        if (count > count_)
            return;
        count = std::max(count, 0);
        ReleaseRange(count, count_, keep);
        count_ = count;
        Fit();
    }

    void ReleaseRange(int32_t first, int32_t end, NKeep keep) noexcept {
        if (kOwnsItems && keep == NKeep::Yes)
            return;
        for (int32_t index = first; index < end; ++index)
            Traits::Release(items_[index]);
    }

    void FreeAll(NKeep keep) noexcept {
        ReleaseRange(0, count_, keep);
        NListFree(items_);
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

    int32_t capacity_ = 0;
    Element* items_ = nullptr;
    int32_t count_ = 0;
};

/// A list that owns its items.
template <class T> using NOwnedList = NList<T, NOwnership::Owned>;
