/*
 * Turns an encoding name into a pointer to a shared codec object. GetCodec settles the empty name
 * and the UTF spellings itself and asks the registry only for the rest, so those names never cause
 * a fill. The registry is built from the code-page table on first need; lookups read it without
 * the lock, relying on filled_ being set only after the last insertion. Clear takes the registry
 * back to its unfilled state, so a later lookup builds it again.
 */
#include "foundation/text/NCodecRegistry.h"

#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NCodePages.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NTextCodecASCII.h"
#include "foundation/text/NTextCodecUTF16.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

/// The code-page names: 32 buckets chosen by the low 5 bits of `NString::HashNoCase`, each sorted by
/// `NCompareNoCase`.
class CodecRegistry {
public:
    const NEncoding::Codec* Find(const NString& name) {
        if (!filled_.load(std::memory_order_acquire))
            Fill();
        const std::vector<Entry>& bucket = buckets_[BucketOf(name)];
        // The search needs the bucket sorted by this same comparison, which Insert ensures. It
        // finds the first entry not below the name, so equality is still to be checked.
        const auto found =
            std::lower_bound(bucket.begin(), bucket.end(), name, [](const Entry& entry, const NString& key) {
                return NCompareNoCase(entry.name, key) < 0;
            });
        if (found != bucket.end() && NCompareNoCase(found->name, name) == 0)
            return found->codec;
        return nullptr;
    }

    void Clear() noexcept {
        std::lock_guard<std::mutex> guard(lock_);
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        for (std::vector<Entry>& bucket : buckets_)
            std::vector<Entry>().swap(bucket);
        filled_.store(false, std::memory_order_release);
    }

private:
    struct Entry {
        NString name;
        const NEncoding::Codec* codec;
    };
    static constexpr uint32_t kBucketMask = 0x1F;

    // Names that are equal under NCompareNoCase must hash alike here, or a lookup would search the
    // wrong bucket.
    static uint32_t BucketOf(const NString& name) noexcept { return name.HashNoCase() & kBucketMask; }

    void Fill() {
        std::lock_guard<std::mutex> guard(lock_);
        // A thread that waited for the lock may find the work done; filling again would enter each
        // name twice.
        if (filled_.load(std::memory_order_relaxed))
            return;
        for (int32_t page = 0; page < kCodePageCount; ++page) {
            const NEncoding::TableCodec& codec = NEncoding::gTableCodecs[page];
            for (const char* name : codec.GetCodePage().GetData().names) {
                if (name != nullptr)
                    Insert(NString(name), &codec);
            }
        }
        filled_.store(true, std::memory_order_release);
    }

    // An equal name goes in front of the earlier one, and Find takes the first match, so the last
    // insertion wins.
    void Insert(const NString& name, const NEncoding::Codec* codec) {
        std::vector<Entry>& bucket = buckets_[BucketOf(name)];
        const auto before = std::find_if(bucket.begin(), bucket.end(), [&name](const Entry& entry) {
            return NCompareNoCase(entry.name, name) >= 0;
        });
        bucket.insert(before, Entry{name, codec});
    }

    std::mutex lock_;
    std::atomic<bool> filled_{false};
    std::array<std::vector<Entry>, kBucketMask + 1> buckets_;
};

/// Made at its first use, so that lookups from static initialisers find it ready.
CodecRegistry& Registry() {
    static CodecRegistry registry;
    return registry;
}

bool NameIs(const NString& name, const char* expected) {
    return NCompareNoCase(name, NString(expected)) == 0;
}

} // namespace

namespace NEncoding {

const Codec* GetCodec(const NString& name) {
    if (name.IsEmpty())
        return &gASCIICodec;
    if (NameIs(name, "utf8") || NameIs(name, "utf-8"))
        return &gUTF8Codec;
    if (NameIs(name, "utf16") || NameIs(name, "utf-16"))
        return &gUTF16Codec;
    if (const Codec* codec = Registry().Find(name))
        return codec;
    throw NException(NFormatter("No codec found for encoding {0}.").Arg(name).GetText(), 0);
}

void ReleaseCodecTables() noexcept {
    Registry().Clear();
    NReleaseCodePageTables();
}

} // namespace NEncoding
