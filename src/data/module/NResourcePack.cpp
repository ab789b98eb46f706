#include "data/module/NResourcePack.h"

#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <string>

namespace {

/// What `NCompareNoCase` compares of a name: each unit's base letter with A-Z lowered, up to the first zero.
std::u16string FoldedName(const NString& name) {
    std::u16string folded;
    folded.reserve(static_cast<size_t>(name.GetLength()));
    for (int32_t index = 0; index < name.GetLength(); ++index) {
        char16_t unit = NBaseLetter(name[index]);
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        if (unit == 0)
            break;
        folded += unit;
    }
    return folded;
}

/// The largest piece read at once: a length that the stream does not back costs at most this much memory
/// beyond the data that did arrive.
constexpr int32_t kReadPiece = 1 << 20;

/// Reads until `count` bytes have come or the stream ends; the number read.
int32_t ReadFully(NStream& stream, uint8_t* buffer, int32_t count) {
    int32_t total = 0;
    while (total < count) {
        const int32_t got = stream.Read(buffer + total, count - total);
        if (got < 1)
            break;
        total += got;
    }
    return total;
}

int32_t ReadField(NStream& stream) {
    uint8_t bytes[4];
    if (ReadFully(stream, bytes, 4) < 4)
        NThrowStreamReadError();
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteField(NStream& stream, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    stream.Write(bytes, 4);
}

/// The two lengths of the header {0, index length, data length}; negative lengths are damage.
struct Lengths {
    int32_t index;
    int32_t data;
};

Lengths ReadHeader(NStream& stream) {
    ReadField(stream);
    const Lengths lengths{ReadField(stream), ReadField(stream)};
    if (lengths.index < 0 || lengths.data < 0)
        NThrowStreamReadError();
    return lengths;
}

/// `count` bytes of the stream, read piece by piece.
std::vector<uint8_t> ReadBlock(NStream& stream, int32_t count) {
    std::vector<uint8_t> block;
    while (static_cast<int32_t>(block.size()) < count) {
        const int32_t start = static_cast<int32_t>(block.size());
        const int32_t piece = std::min(count - start, kReadPiece);
        block.resize(static_cast<size_t>(start + piece));
        if (ReadFully(stream, block.data() + start, piece) < piece)
            NThrowStreamReadError();
    }
    return block;
}

/// Lets `stream` read `size` bytes in place; a write gives the stream a copy of its own.
void AttachReadOnly(NMemoryStream& stream, const uint8_t* bytes, int32_t size) {
    stream.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(bytes), size));
}

/// The decimal number at the start of the text (0 when it starts with no digit); nothing for a negative
/// number or one beyond 32 bits.
std::optional<int64_t> ReadCount(const NString& text) noexcept {
    int64_t value = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (i == 0 && c == u'-')
            return std::nullopt;
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return value;
}

/// Whether `read` gives `written` back as it is: the same name, the same attributes (names and values, in
/// order) and the same sub-items. Texts are not compared: the reader collapses their blanks, and no text
/// changes the structure.
bool SameStructure(const NXMLItem& written, const NXMLItem& read) noexcept {
    const NXMLItem::Attributes& attributes = written.GetAttributes();
    const NXMLItem::Attributes& readAttributes = read.GetAttributes();
    if (written.Name() != read.Name() || attributes.GetCount() != readAttributes.GetCount() ||
        written.GetSubItemCount() != read.GetSubItemCount())
        return false;
    for (int32_t i = 0; i < attributes.GetCount(); ++i)
        if (attributes[i]->name != readAttributes[i]->name ||
            attributes[i]->value != readAttributes[i]->value)
            return false;
    for (int32_t i = 0; i < written.GetSubItemCount(); ++i)
        if (!SameStructure(*written.GetSubItemAt(i), *read.GetSubItemAt(i)))
            return false;
    return true;
}

/// Reads the written index back and throws when it would not load as `index` is. XML cannot carry every
/// name and value (an element named "?xml" reads as a declaration, a carriage return in a value is dropped,
/// of two attributes of one name the later comes first), and a pack must load as it was saved.
void CheckIndexReadsBack(const NXMLItem& index, NMemoryStream& written) {
    bool same = false;
    try {
        written.Seek(0, NSeekOrigin::Start);
        NXMLItem read;
        read.LoadFromZLibStream(written);
        same = SameStructure(index, read);
    } catch (const NException&) {
    }
    if (!same)
        throw NException(NTranslate("The resource index cannot be saved: it would not read back as it is."));
}

} // namespace

NResourcePack::Resource::Resource(const NString& name, const uint8_t* bytes, int32_t size, bool compressed,
                                  NXMLItem* item)
    : name_(name), stored_(bytes, static_cast<size_t>(size)), compressed_(compressed), item_(item) {
    AttachReadOnly(stream_, bytes, size);
}

NMemoryStream& NResourcePack::Resource::GetRawStream() {
    if (compressed_)
        throw NException("Attempt to attach compressed resource using memory-stream.");
    stream_.Seek(0, NSeekOrigin::Start);
    return stream_;
}

NResourcePack::NResourcePack() noexcept = default;

NResourcePack::~NResourcePack() {
    Close();
}

void NResourcePack::Close() noexcept {
    byName_.clear();
    resources_.Clear();
    index_.Clear();
    ownedData_.clear();
    ownedData_.shrink_to_fit();
    data_ = nullptr;
    dataSize_ = 0;
    external_ = false;
}

void NResourcePack::LoadFromStream(NStream& stream) {
    Close();
    const Lengths lengths = ReadHeader(stream);
    const std::vector<uint8_t> indexBytes = ReadBlock(stream, lengths.index);
    NMemoryStream indexStream;
    AttachReadOnly(indexStream, indexBytes.data(), lengths.index);
    index_.LoadFromZLibStream(indexStream);
    ownedData_ = ReadBlock(stream, lengths.data);
    data_ = ownedData_.data();
    dataSize_ = lengths.data;
    ReadIndex();
}

void NResourcePack::LoadFromMemory(NMemoryStream& stream) {
    Close();
    const Lengths lengths = ReadHeader(stream);
    const int64_t left = stream.GetSize() - stream.GetPosition();
    if (lengths.index > left || lengths.data > left - lengths.index)
        NThrowStreamReadError();
    NMemoryStream indexStream;
    AttachReadOnly(indexStream, stream.GetCurrentPointer(), lengths.index);
    index_.LoadFromZLibStream(indexStream);
    stream.Seek(lengths.index, NSeekOrigin::Current);
    data_ = stream.GetCurrentPointer();
    dataSize_ = lengths.data;
    external_ = true;
    ReadIndex();
}

void NResourcePack::LoadFromFile(const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    LoadFromStream(file);
}

void NResourcePack::ReadIndex() {
    NXMLItem* list = index_.GetOrCreateSubItem("resources");
    NXMLItem::Iterator items(list, "resource");
    while (NXMLItem* item = items.Next()) {
        const NString name = item->GetRequiredAttribute("id");
        const bool compressed = item->GetAttributeOr("compressed", "0").ToInteger() != 0;
        const std::optional<int64_t> size = ReadCount(item->GetRequiredAttribute("size"));
        const std::optional<int64_t> offset = ReadCount(item->GetRequiredAttribute("offset"));
        if (!size || !offset || *offset > dataSize_ || *size > dataSize_ - *offset)
            NThrowStreamReadError();
        auto resource = std::unique_ptr<Resource>(
            new Resource(name, data_ + *offset, static_cast<int32_t>(*size), compressed, item));
        byName_.try_emplace(FoldedName(name), resource.get());
        resources_.Add(std::move(resource));
    }
}

void NResourcePack::Save(NStream& stream) const {
    NMemoryStream index;
    index_.SaveToZLibStream(index, "utf-8");
    CheckIndexReadsBack(index_, index);
    const int32_t indexLength = static_cast<int32_t>(index.GetSize());
    WriteField(stream, 0);
    WriteField(stream, indexLength);
    WriteField(stream, dataSize_);
    stream.Write(index.GetData().Data(), indexLength);
    stream.Write(data_, dataSize_);
}

NResourcePack::Resource* NResourcePack::FindResource(const NString& name) const noexcept {
    try {
        const auto found = byName_.find(FoldedName(name));
        return found != byName_.end() ? found->second : nullptr;
    } catch (const std::bad_alloc&) {
        // Without memory for the key, the names are compared one by one.
        for (Resource* resource : resources_)
            if (NCompareNoCase(resource->GetName(), name) == 0)
                return resource;
        return nullptr;
    }
}

bool NResourcePack::HasResource(const NString& name) const noexcept {
    return FindResource(name) != nullptr;
}

NResourcePack::Resource& NResourcePack::GetResource(const NString& name) {
    Resource* resource = FindResource(name);
    if (resource == nullptr)
        throw NException(NFormatter(NTranslate("Cannot find requested resource ({0}).")).Arg(name).GetText());
    resource->GetStream().Seek(0, NSeekOrigin::Start);
    return *resource;
}
