#pragma once

#include "foundation/text/NTextCodec.h"

#include <array>
#include <atomic>
#include <cstdint>

/// The single-byte code pages besides ASCII: 28 pages that map the bytes 0x00-0x7F to the same codes and
/// the bytes 0x80-0xFF through a table each. Found by name through `NEncoding::GetCodec`.
inline constexpr int32_t kCodePageCount = 28;
/// Name slots of a page: the primary name, then up to six aliases.
inline constexpr int32_t kCodePageNameSlots = 7;
/// The character of a byte that the page leaves undefined.
inline constexpr char16_t kNoCharacter = 0xFFFD;

/// The constant part of a code page.
struct NCodePageData {
    /// The primary name, then the aliases; unused slots are null.
    const char* names[kCodePageNameSlots];
    /// The character of each byte 0x80-0xFF, in byte order; `kNoCharacter` for a byte without one.
    char16_t upperHalf[128];
};

/// The 28 pages in table order, from the published mapping tables (tools/gen_code_pages.py).
extern const NCodePageData kCodePageData[kCodePageCount];

/// One code page: its data and its reverse table, which is built at the first encoding through the page
/// (once, under a lock) and released by `NReleaseCodePageTables`.
class NCodePage {
public:
    explicit constexpr NCodePage(const NCodePageData& data) noexcept : data_(&data) {}

    NCodePage(const NCodePage&) = delete;
    NCodePage& operator=(const NCodePage&) = delete;

    const NCodePageData& GetData() const noexcept { return *data_; }

    /// The character of any byte: bytes below 0x80 stand for themselves.
    char16_t Decode(uint8_t byte) const noexcept {
        return byte < 0x80 ? char16_t{byte} : data_->upperHalf[byte - 0x80];
    }

    /// The byte of a unit: the unit itself below 0x80, else looked up in the reverse table (built first
    /// when needed); -1 when the page has no byte for it. `kNoCharacter` finds the lowest undefined byte of
    /// a page that has one.
    int32_t FindByte(char16_t unit);

    /// Entries of the reverse table: 128 once built, 0 before.
    int32_t GetReverseCount() const noexcept { return reverseCount_.load(std::memory_order_acquire); }

    /// Forgets the reverse table; the next encoding builds it again. Not while the page is in use.
    void ReleaseReverseTable() noexcept { reverseCount_.store(0, std::memory_order_release); }

private:
    struct Entry {
        char16_t unit;
        uint8_t byte;
    };
    static constexpr int32_t kBuckets = 32;

    void BuildReverseTable();

    const NCodePageData* data_;
    std::atomic<int32_t> reverseCount_{0};
    /// Sorted by bucket (unit & 0x1F), then unit, then byte.
    Entry entries_[128]{};
    /// Where each bucket starts in `entries_`; bucket b is entries_[start[b] .. start[b + 1]).
    uint8_t bucketStart_[kBuckets + 1]{};
};

namespace NEncoding {

/// The codec of one code page. Reached only through `GetCodec`.
class TableCodec final : public Codec {
public:
    explicit constexpr TableCodec(NCodePage& page) noexcept : page_(&page) {}

    const NCodePage& GetCodePage() const noexcept { return *page_; }

    /// The page's primary name.
    NString GetName() const override;
    /// One character per byte, up to a zero byte; a byte without a character gives U+FFFD.
    NString Decode(const NSharedBytes& bytes) const override;
    /// One byte per unit; a unit the page lacks is left out.
    NSharedBytes Encode(const NString& text, bool terminate) const override;
    /// Nothing: code pages have no header.
    void ReadHeader(NCodecStream& stream) const override;
    void WriteHeader(NCodecStream& stream) const override;
    bool ReadLine(NStreamByteSource& source, NString& line) const override;
    void Write(NStreamByteSink& sink, const NString& text) const override;

private:
    NCodePage* page_;
};

/// The codecs of the 28 pages, in table order.
extern const std::array<TableCodec, kCodePageCount> gTableCodecs;

} // namespace NEncoding

/// Frees the reverse tables of all pages (module teardown); they are rebuilt on demand.
void NReleaseCodePageTables() noexcept;
