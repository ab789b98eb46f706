#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/containers/NSortedKeys.h"

#include <cstdint>
#include <utility>

/// A hash map from 32-bit integer keys to values: `kBucketCount` buckets (a power of two), chosen by
/// key AND (bucket count - 1), each an array of {key, value} entries kept sorted by key and searched by
/// bisection; a count of all entries; and one further object with an ownership mode, deleted on clearing
/// when it is owned. Used for maps from declaration indices to the controls made for them.
template <class Value, int32_t kBucketCount = 32> class NIntHashMap {
    static_assert(kBucketCount > 0 && (kBucketCount & (kBucketCount - 1)) == 0, "a power of two");

public:
    using Entry = NKeyValue<int32_t, Value>;
    static constexpr int32_t kBuckets = kBucketCount;

    constexpr NIntHashMap() noexcept = default;
    ~NIntHashMap() { Clear(); }

    NIntHashMap(const NIntHashMap&) = delete;
    NIntHashMap& operator=(const NIntHashMap&) = delete;

    static int32_t BucketOf(int32_t key) noexcept {
        return static_cast<int32_t>(static_cast<uint32_t>(key) & static_cast<uint32_t>(kBucketCount - 1));
    }

    int32_t GetCount() const noexcept { return count_; }
    const NList<Entry>& GetBucket(int32_t index) const noexcept { return buckets_[index]; }

    /// The value stored under `key`; null when there is none.
    Value* Find(int32_t key) noexcept {
        NList<Entry>& bucket = buckets_[BucketOf(key)];
        int32_t index = NFindSorted(bucket, key);
        return index < 0 ? nullptr : &bucket[index].value;
    }
    const Value* Find(int32_t key) const noexcept {
        const NList<Entry>& bucket = buckets_[BucketOf(key)];
        int32_t index = NFindSorted(bucket, key);
        return index < 0 ? nullptr : &bucket[index].value;
    }

    /// Enters {key, value} before the first entry of its bucket whose key is not smaller; a key that is
    /// already there gets a second entry, so callers look up first where a key must be unique.
    void Insert(int32_t key, Value value) {
        NInsertSorted(buckets_[BucketOf(key)], Entry{key, std::move(value)});
        ++count_;
    }

    /// Sets the count to 0, frees every bucket's array and lets go of the further object (deleted when
    /// owned).
    void Clear() noexcept {
        for (NList<Entry>& bucket : buckets_)
            bucket.Clear();
        count_ = 0;
        object_.Reset();
    }

    /// The further object and its ownership mode.
    NOwnedPointer<NObject>& AttachedObject() noexcept { return object_; }

private:
    NList<Entry> buckets_[kBucketCount]{};
    int32_t count_ = 0;
    NOwnedPointer<NObject> object_;
};
