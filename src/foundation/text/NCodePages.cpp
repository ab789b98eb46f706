#include "foundation/text/NCodePages.h"

#include "foundation/NException.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <utility>

namespace {

/// Serialises the first builds of the reverse tables; made at its first use.
std::mutex& ReverseTableLock() {
    static std::mutex lock;
    return lock;
}

template <size_t... Index>
constexpr std::array<NCodePage, sizeof...(Index)> MakeCodePages(std::index_sequence<Index...>) {
    return {NCodePage(kCodePageData[Index])...};
}

constinit std::array<NCodePage, kCodePageCount> gCodePages =
    MakeCodePages(std::make_index_sequence<kCodePageCount>());

template <size_t... Index>
constexpr std::array<NEncoding::TableCodec, sizeof...(Index)> MakeTableCodecs(std::index_sequence<Index...>) {
    return {NEncoding::TableCodec(gCodePages[Index])...};
}

} // namespace

void NCodePage::BuildReverseTable() {
    std::lock_guard<std::mutex> guard(ReverseTableLock());
    if (reverseCount_.load(std::memory_order_relaxed) != 0)
        return;
    for (int32_t i = 0; i < 128; ++i)
        entries_[i] = {data_->upperHalf[i], static_cast<uint8_t>(0x80 + i)};
    std::sort(entries_, entries_ + 128, [](const Entry& a, const Entry& b) {
        const int bucketA = a.unit % kBuckets;
        const int bucketB = b.unit % kBuckets;
        if (bucketA != bucketB)
            return bucketA < bucketB;
        return a.unit != b.unit ? a.unit < b.unit : a.byte < b.byte;
    });
    int32_t next = 0;
    for (int32_t bucket = 0; bucket < kBuckets; ++bucket) {
        bucketStart_[bucket] = static_cast<uint8_t>(next);
        while (next < 128 && entries_[next].unit % kBuckets == bucket)
            ++next;
    }
    bucketStart_[kBuckets] = 128;
    reverseCount_.store(128, std::memory_order_release);
}

int32_t NCodePage::FindByte(char16_t unit) {
    if (unit < 0x80)
        return unit;
    if (reverseCount_.load(std::memory_order_acquire) == 0)
        BuildReverseTable();
    const int32_t bucket = unit % kBuckets;
    const Entry* first = entries_ + bucketStart_[bucket];
    const Entry* last = entries_ + bucketStart_[bucket + 1];
    const Entry* found = std::lower_bound(first, last, unit,
                                          [](const Entry& entry, char16_t key) { return entry.unit < key; });
    return found != last && found->unit == unit ? found->byte : -1;
}

void NReleaseCodePageTables() noexcept {
    for (NCodePage& page : gCodePages)
        page.ReleaseReverseTable();
}

namespace NEncoding {

constinit const std::array<TableCodec, kCodePageCount> gTableCodecs =
    MakeTableCodecs(std::make_index_sequence<kCodePageCount>());

NString TableCodec::GetName() const {
    return page_->GetData().names[0];
}

NString TableCodec::Decode(const NSharedBytes& bytes) const {
    constexpr int32_t kChunk = 256;
    char16_t chunk[kChunk];
    int32_t gathered = 0;
    NString text;
    const uint8_t* data = bytes.Data();
    for (int32_t i = 0; i < bytes.Size() && data[i] != 0; ++i) {
        chunk[gathered++] = page_->Decode(data[i]);
        if (gathered == kChunk) {
            text.AppendWide(chunk, gathered);
            gathered = 0;
        }
    }
    text.AppendWide(chunk, gathered);
    return text;
}

NSharedBytes TableCodec::Encode(const NString& text, bool terminate) const {
    const int64_t capacity = int64_t{text.GetLength()} + 1;
    if (capacity > std::numeric_limits<int32_t>::max())
        NThrowOutOfMemory();
    NSharedBytes bytes;
    bytes.Resize(static_cast<int32_t>(capacity));
    uint8_t* const start = bytes.MutableData();
    uint8_t* out = start;
    NCodePage& page = *page_;
    text.VisitText([&out, &page](const auto* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            const int32_t byte = page.FindByte(NCodeUnit(units[i]));
            if (byte >= 0)
                *out++ = static_cast<uint8_t>(byte);
        }
    });
    if (terminate)
        *out++ = 0;
    bytes.Resize(static_cast<int32_t>(out - start));
    return bytes;
}

void TableCodec::ReadHeader(NCodecStream&) const {}

void TableCodec::WriteHeader(NCodecStream&) const {}

bool TableCodec::ReadLine(NStreamByteSource& source, NString& line) const {
    const NCodePage& page = *page_;
    return NReadCodecLine(source, line, [&page](NStreamByteSource& from, char16_t* units) {
        uint8_t byte = 0;
        if (!from.TakeByte(byte))
            return -1;
        units[0] = page.Decode(byte);
        return 1;
    });
}

void TableCodec::Write(NStreamByteSink& sink, const NString& text) const {
    NCodePage& page = *page_;
    text.VisitText([&sink, &page](const auto* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            const int32_t byte = page.FindByte(NCodeUnit(units[i]));
            if (byte >= 0)
                sink.Put(static_cast<uint8_t>(byte));
        }
    });
}

} // namespace NEncoding
