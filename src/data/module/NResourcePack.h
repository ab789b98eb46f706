#pragma once

#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

/// Named binary resources (images, style files) behind an XML index: a pack file ("nrf"), or a block of
/// the library's own data.
///
/// Format, all integers 32-bit little-endian: {0, L, D}, then L bytes of index, then the D bytes of the
/// data block. The index is an XML document, zlib-compressed as `Save` writes it (plain XML is read as
/// well), whose root may have any name; its sub-item "resources" holds one element "resource" for each
/// resource, with the attributes "id" (the name), "offset" and "size" (decimal, in the data block) and
/// optionally "compressed" (decimal; not 0 when the bytes are a zlib stream). Other elements of the index
/// are kept and ignored.
///
/// Damaged packs throw `NException`, never read outside the data or allocate more than the data they
/// hold: lengths in the header that are negative or run past the data, and resources whose range leaves
/// the data block, throw "Could not read required data from stream." (code 256). A failed load leaves the
/// pack as far as it got; the next load starts afresh.
class NResourcePack : public NObject {
public:
    /// One resource: a window on its bytes in the data block.
    class Resource : public NObject {
    public:
        const NString& GetName() const noexcept { return name_; }
        /// Whether the bytes are a zlib stream.
        bool IsCompressed() const noexcept { return compressed_; }
        /// The resource's bytes as they are stored (compressed or not), in the pack's data block.
        std::span<const uint8_t> GetStoredBytes() const noexcept { return stored_; }
        /// The resource's bytes as they are stored (compressed or not), at the position last left. The
        /// stream reads the pack's data in place; writing to it changes only a private copy.
        NMemoryStream& GetStream() noexcept { return stream_; }
        /// A zlib stream for the reader of a compressed resource to attach to `GetStream` for inflating.
        NZLibStream& GetInflater() noexcept { return inflater_; }
        /// The resource's element in the index.
        NXMLItem* GetItem() const noexcept { return item_; }
        /// `GetStream`, rewound to the start. Throws "Attempt to attach compressed resource using
        /// memory-stream." for a compressed resource.
        NMemoryStream& GetRawStream();

    private:
        friend class NResourcePack;
        Resource(const NString& name, const uint8_t* bytes, int32_t size, bool compressed, NXMLItem* item);

        NString name_;
        std::span<const uint8_t> stored_;
        NMemoryStream stream_;
        /// After the stream it reads: destroyed first.
        NZLibStream inflater_;
        bool compressed_;
        NXMLItem* item_;
    };

    /// Empty: no index, no resources, no data.
    NResourcePack() noexcept;
    ~NResourcePack() override;
    NResourcePack(const NResourcePack&) = delete;
    NResourcePack& operator=(const NResourcePack&) = delete;

    /// Deletes the resources, empties the index and frees the data block it owns.
    void Close() noexcept;

    /// Reads a pack from the stream at its position; the data block is copied into the pack.
    void LoadFromStream(NStream& stream);
    /// Reads a pack from the memory stream at its position without copying: the index is read in place,
    /// the stream moves past it, and the data block is the stream's memory behind it. The stream's memory
    /// must stay as it is while the pack is used.
    void LoadFromMemory(NMemoryStream& stream);
    /// `LoadFromStream` of the file; its open error passes on.
    void LoadFromFile(const NString& path);

    /// Builds the resource list from the index (the loads call it). Throws "Could not find required
    /// attribute ({0})." for a resource without "id", "offset" or "size".
    void ReadIndex();

    /// Writes the pack: the header, the index compressed, then the data block. Throws "The resource index
    /// cannot be saved: it would not read back as it is.", writing nothing, when the index holds what XML
    /// cannot carry (a name with blanks or markup characters, an element named like a declaration, a
    /// carriage return in a value, two attributes of one name), so that a saved pack always loads as it was.
    void Save(NStream& stream) const;

    /// Whether the pack has a resource of that name (without regard to case).
    bool HasResource(const NString& name) const noexcept;
    /// The first resource of that name (without regard to case), its stream rewound. Throws "Cannot find
    /// requested resource ({0})." with the name when there is none.
    Resource& GetResource(const NString& name);
    /// The first resource of that name (without regard to case), for reading its stored bytes; null when
    /// there is none.
    const Resource* FindStoredResource(const NString& name) const noexcept { return FindResource(name); }

    /// The index document; callers read their own elements of it.
    NXMLItem& GetIndex() noexcept { return index_; }
    const NXMLItem& GetIndex() const noexcept { return index_; }
    const NList<Resource, NOwnership::Owned>& GetResources() const noexcept { return resources_; }
    /// The data block.
    const uint8_t* GetData() const noexcept { return data_; }
    int32_t GetDataSize() const noexcept { return dataSize_; }
    /// Whether the data block belongs to someone else (a memory stream, the library's own data).
    bool IsDataExternal() const noexcept { return external_; }

private:
    Resource* FindResource(const NString& name) const noexcept;

    NXMLItem index_;
    NList<Resource, NOwnership::Owned> resources_;
    /// The first resource of each name as `NCompareNoCase` sees it (base letters, A-Z lowered, up to the
    /// first zero), so that a lookup does not compare the name with every resource's.
    std::unordered_map<std::u16string, Resource*> byName_;
    const uint8_t* data_ = nullptr;
    int32_t dataSize_ = 0;
    bool external_ = false;
    /// The data block when the pack owns it.
    std::vector<uint8_t> ownedData_;
};
