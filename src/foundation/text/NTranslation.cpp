/*
 * Keeps one installed table of translations and answers lookups from it. `Add` and `Lookup` both
 * go through `BucketOf` and `Find`, so texts that compare as equal must also hash alike, or an
 * entry would be sought in the wrong bucket.
 */
#include "foundation/text/NTranslation.h"

#include "foundation/text/NBaseLetter.h"

#include <atomic>

namespace {

std::atomic<NTranslationTable*> gTranslationTable{nullptr};

// The context only breaks ties between equal texts. Searching and inserting share this order,
// which the binary search depends on.
int CompareEntry(const NTranslationEntry& entry, const NString& text, const NString& context) noexcept {
    int result = NCompareNoCase(entry.text, text);
    return result != 0 ? result : NCompareNoCase(entry.context, context);
}

} // namespace

int32_t NTranslationTable::BucketOf(const NString& text, const NString& context) noexcept {
    // The mask keeps the index within 0 to 255: hashes 0x1234 and 0x00FF combine to 0x12CB and
    // select bucket 203.
    return static_cast<int32_t>((context.HashNoCase() ^ text.HashNoCase()) & (kBucketCount - 1));
}

int32_t NTranslationTable::Find(int32_t bucket, const NString& text, const NString& context) const {
    return buckets_[bucket].FindSorted(text, [&context](const NTranslationEntry& entry, const NString& key) {
        return CompareEntry(entry, key, context);
    });
}

void NTranslationTable::Add(const NString& text, const NString& context, const NString& translation) {
    int32_t bucket = BucketOf(text, context);
    NList<NTranslationEntry>& entries = buckets_[bucket];
    int32_t index = Find(bucket, text, context);
    if (index >= 0) {
        // The entry keeps its text and context as first entered, so its place in the order stays
        // valid.
        entries[index].translation = translation;
        return;
    }
    entries.InsertSorted(NTranslationEntry{text, context, translation},
                         [](const NTranslationEntry& a, const NTranslationEntry& b) {
                             return CompareEntry(a, b.text, b.context);
                         });
}

NString NTranslationTable::Lookup(const NString& text, const NString& context) const {
    int32_t bucket = BucketOf(text, context);
    int32_t index = Find(bucket, text, context);
    return index < 0 ? text : buckets_[bucket][index].translation;
}

void NInstallTranslationTable(std::unique_ptr<NTranslationTable> table) noexcept {
    // The exchange publishes the filled table to the acquiring load in `NTranslate` and hands each
    // old pointer to one caller for deletion. A null `table` leaves none installed.
    delete gTranslationTable.exchange(table.release(), std::memory_order_acq_rel);
}

void NDeleteTranslationTable() noexcept {
    delete gTranslationTable.exchange(nullptr, std::memory_order_acq_rel);
}

NString NTranslate(const NString& text, const NString& context) {
    const NTranslationTable* table = gTranslationTable.load(std::memory_order_acquire);
    return table == nullptr ? text : table->Lookup(text, context);
}
