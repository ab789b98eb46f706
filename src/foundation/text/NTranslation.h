#pragma once

#include "foundation/NTranslate.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>

/// One translation: a text, the context it is used in (often empty) and its translation.
struct NTranslationEntry {
    NString text;
    NString context;
    NString translation;
};

/// The table `NTranslate` looks texts up in: 256 buckets, each a list of entries sorted by text and then
/// by context, both by `NCompareNoCase`, so texts that differ only in case or accents find the same
/// entry. An entry lives in the bucket given by the low 8 bits of HashNoCase(context) exclusive-or
/// HashNoCase(text).
class NTranslationTable {
public:
    static constexpr int32_t kBucketCount = 256;

    NTranslationTable() noexcept = default;

    /// Enters a translation; one for the same text and context is replaced.
    void Add(const NString& text, const NString& context, const NString& translation);

    /// The translation of `text` in `context`: a shared copy of the entry's translation, or of the text
    /// itself when there is no entry for both.
    NString Lookup(const NString& text, const NString& context) const;

    static int32_t BucketOf(const NString& text, const NString& context) noexcept;

    /// Binary search of {text, context} in one bucket; the index or -1.
    int32_t Find(int32_t bucket, const NString& text, const NString& context) const;

private:
    NList<NTranslationEntry> buckets_[kBucketCount];
};

/// Installs the table that `NTranslate` uses from now on; a table installed before is deleted. Install
/// before other threads translate: `NTranslate` reads the table without a lock.
void NInstallTranslationTable(std::unique_ptr<NTranslationTable> table) noexcept;

/// Deletes the installed table, if any; texts are then returned unchanged. Only after the threads that
/// translate have stopped (module teardown).
void NDeleteTranslationTable() noexcept;
