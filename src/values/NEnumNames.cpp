/*
 * Turns names into item numbers through a chained hash table with exactly as many cells as names.
 * The constructor fits the table to its names; Parse then adds the fallbacks on top of Find, which
 * walks one chain. Build and Find must share Bucket and the same prefix length, or names would be
 * sought in the wrong cell.
 */
#include "values/NEnumNames.h"

#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"

#include <algorithm>
#include <climits>

uint32_t NEnumNameHash(const NString& text, int prefixLength) noexcept {
    int count = std::min(prefixLength, text.GetLength());
    uint32_t hash = 1;
    for (int i = 0; i < count; ++i) {
        char16_t unit = text[i];
        if (unit >= u'A' && unit <= u'Z')
            unit += 32;
        int32_t c = static_cast<int8_t>(static_cast<uint8_t>(unit & 0xFF));
        // "Ab" gives 1 XOR 97 x 5 = 484, then 484 XOR 98 x 6 = 936; with three names that is
        // bucket 0.
        hash ^= static_cast<uint32_t>(c * (i + 5));
    }
    return hash;
}

NEnumNames::NEnumNames(std::span<const char* const> names, Fallback fallback) : fallback_(fallback) {
    names_.reserve(names.size());
    for (const char* name : names)
        names_.emplace_back(name);
    Build();
}

NString NEnumNames::GetName(int index) const {
    if (index < 0 || index >= GetCount())
        return NString();
    return names_[index];
}

int NEnumNames::Bucket(const NString& text) const noexcept {
    return static_cast<int>(NEnumNameHash(text, prefixLength_) % static_cast<uint32_t>(names_.size()));
}

void NEnumNames::Build() {
    const int count = GetCount();
    cellItem_.assign(count, 0);
    // Cells run from 0 to count - 1, so count itself can mark the end of a chain.
    cellNext_.assign(count, count);
    if (count == 0)
        return;

    int longest = 0;
    for (const NString& name : names_)
        longest = std::max(longest, name.GetLength());

    // Choose the prefix length: the first one whose fullest bucket holds at most two names, or else the
    // one of least cost.
    std::vector<int> bucketCounts(count);
    auto countBuckets = [&](int prefixLength) {
        prefixLength_ = prefixLength;
        std::fill(bucketCounts.begin(), bucketCounts.end(), 0);
        for (const NString& name : names_)
            ++bucketCounts[Bucket(name)];
    };
    int best = INT_MAX;
    int bestLength = 1;
    bool settled = false;
    for (int length = 1; length <= longest && !settled; ++length) {
        countBuckets(length);
        int fullest = 0;
        int collisions = 0;
        for (int n : bucketCounts) {
            fullest = std::max(fullest, n);
            collisions += std::max(n - 1, 0);
        }
        int cost = fullest * collisions;
        // A new length competes with its full length added, but the winner is stored with only a
        // quarter of it. Length 4 with cost 6 enters as 10 and leaves 7 to beat, so length 5 then
        // wins only with a cost of 0 or 1.
        if (length + cost < best) {
            best = length / 4 + cost;
            bestLength = length;
            settled = fullest <= 2;
        }
    }
    if (!settled)
        prefixLength_ = bestLength;

    // Every name takes its home bucket when free; the others go to the lowest free cells, in name order,
    // each chained right behind its home bucket.
    std::vector<bool> taken(count, false);
    std::vector<bool> placed(count, false);
    // Homes are filled first, so a spilled name cannot occupy the head cell of a bucket that has
    // names of its own.
    for (int index = 0; index < count; ++index) {
        int home = Bucket(names_[index]);
        if (!taken[home]) {
            taken[home] = true;
            cellItem_[home] = index;
            placed[index] = true;
        }
    }
    int cursor = 0;
    for (int index = 0; index < count; ++index) {
        if (placed[index])
            continue;
        // Spilled names and free cells are equal in number, so the cursor stays in range.
        while (taken[cursor])
            ++cursor;
        int home = Bucket(names_[index]);
        taken[cursor] = true;
        cellItem_[cursor] = index;
        cellNext_[cursor] = cellNext_[home];
        cellNext_[home] = cursor;
    }
}

int NEnumNames::Find(const NString& text) const {
    const int count = GetCount();
    if (count == 0)
        return -1;
    // A text whose bucket has no names may enter another bucket's chain midway; the full
    // comparison still rejects strangers.
    for (int cell = Bucket(text); cell != count; cell = cellNext_[cell]) {
        int item = cellItem_[cell];
        if (NCompareNoCase(text, names_[item]) == 0)
            return item;
    }
    return -1;
}

int NEnumNames::Parse(const NString& text) const {
    if (text.IsEmpty())
        return fallback_.empty;
    int item = Find(text);
    if (item >= 0)
        return item;
    if (fallback_.message)
        throw NException(NFormatter(fallback_.message).Arg(text).GetText());
    return fallback_.unknown;
}
