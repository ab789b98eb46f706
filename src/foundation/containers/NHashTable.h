#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/containers/NSortedKeys.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

/// A hash table keyed by text, without regard to case or accents: `kBucketCount` buckets (a power of two),
/// each a keyed list (`NSortedKeys.h`) kept sorted for bisection, and a count of all entries.
///
/// An entry lives in the bucket given by the low bits of `NString::HashNoCase` of its key, so keys that
/// `NCompareNoCase` finds equal meet in one bucket. `Bucket` is a list of {`NString` key, value} entries
/// (`NStringMap`, `NStringPairTable`) or of pointers to named items, owned or not (registries).
///
/// The table may also hold one further object with an ownership mode; clearing or destroying the table
/// deletes it when it is owned.
template <class Bucket, int32_t kBucketCount = 32> class NHashTable {
    static_assert(kBucketCount > 0 && (kBucketCount & (kBucketCount - 1)) == 0, "a power of two");

public:
    using Element = typename Bucket::Element;
    static constexpr int32_t kBuckets = kBucketCount;

    constexpr NHashTable() noexcept = default;
    ~NHashTable() { Clear(); }

    NHashTable(const NHashTable&) = delete;
    NHashTable& operator=(const NHashTable&) = delete;

    static int32_t BucketOf(const NString& key) noexcept {
        return static_cast<int32_t>(key.HashNoCase() & static_cast<uint32_t>(kBucketCount - 1));
    }

    /// The number of entries in all buckets.
    int32_t GetCount() const noexcept { return count_; }
    const Bucket& GetBucket(int32_t index) const noexcept { return buckets_[index]; }

    /// The entry whose key equals `key`: a pointer to the {key, value} entry, or for buckets of pointers the
    /// item pointer; null when there is none.
    auto Find(const NString& key) const { return Lookup(*this, key); }
    auto Find(const NString& key) { return Lookup(*this, key); }

    /// What `Insert` takes: an entry, an item pointer, or for buckets that own their items the item itself.
    using Incoming =
        std::conditional_t<Bucket::kOwnsItems, std::unique_ptr<std::remove_pointer_t<Element>>, Element>;

    /// Inserts an entry (or takes an item) before the first one of its bucket whose key is not smaller, so a
    /// key that is already there gets a second entry; callers look up first where a key must be unique.
    void Insert(Incoming element) {
        Bucket& bucket = buckets_[BucketOf(KeyOfIncoming(element))];
        NInsertSorted(bucket, std::move(element));
        ++count_;
    }

    /// Empties every bucket (owned items deleted unless `keep`), sets the count to 0 and lets go of the
    /// further object (deleted when owned).
    void Clear(NKeep keep = NKeep::No) noexcept {
        for (Bucket& bucket : buckets_) {
            if constexpr (Bucket::kOwnsItems)
                bucket.Clear(keep);
            else
                bucket.Clear();
        }
        count_ = 0;
        object_.Reset();
    }

    /// The further object and its ownership mode.
    NOwnedPointer<NObject>& AttachedObject() noexcept { return object_; }

private:
    template <class Self> static auto Lookup(Self& self, const NString& key) {
        auto& bucket = self.buckets_[BucketOf(key)];
        int32_t index = NFindSorted(bucket, key);
        if constexpr (std::is_pointer_v<Element>)
            return index < 0 ? Element{} : static_cast<Element>(bucket[index]);
        else
            return index < 0 ? nullptr : &bucket[index];
    }

    template <class Incoming> static decltype(auto) KeyOfIncoming(const Incoming& element) {
        if constexpr (requires { element.get(); })
            return NKeyOf(static_cast<const typename Incoming::element_type*>(element.get()));
        else
            return NKeyOf(element);
    }

    Bucket buckets_[kBucketCount]{};
    int32_t count_ = 0;
    NOwnedPointer<NObject> object_;
};

/// Text keys with values of type `Value`, such as the parameter lookup by identifier or the codec registry.
template <class Value> using NStringMap = NHashTable<NList<NKeyValue<NString, Value>>, 32>;

/// Pairs of texts, keyed by the first.
using NStringPairTable = NStringMap<NString>;
