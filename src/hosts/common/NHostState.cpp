#include "hosts/common/NHostState.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NXMLItem.h"
#include "data/xml/NXMLWholeDocument.h"
#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"
#include "values/NStoreContext.h"

namespace {

constexpr char kEncoding[] = "utf-8";
/// Bytes inflated per read.
constexpr int32_t kInflateBlock = 65536;
constexpr int kCompressionQuality = 100;

/// Parses `stream` into `document`; true for a whole document with the state's root element.
bool ParseStateDocument(NXMLItem& document, NStream& stream) {
    return NReadWholeXMLDocument(document, stream, NString(kEncoding)) &&
           document.Name() == NString(kHostStateRootName);
}

/// Inflates the zlib stream at the start of `source` into `inflated`, up to the size limit. Throws
/// `NException` for data that is not compressed, damaged, or inflates beyond the limit.
void Inflate(NMemoryStream& source, NMemoryStream& inflated) {
    NZLibStream zlib(&source, false, kCompressionQuality);
    std::unique_ptr<uint8_t[]> block(new uint8_t[kInflateBlock]);
    for (;;) {
        const int32_t count = zlib.Read(block.get(), kInflateBlock);
        if (count <= 0)
            break;
        if (inflated.GetSize() + count > kMaxHostStateSize)
            throw NException(NString("The state inflates beyond its size limit."));
        inflated.Write(block.get(), count);
    }
    inflated.Seek(0, NSeekOrigin::Start);
}

} // namespace

NSharedBytes NWriteHostStateDocument(const NXMLItem& settings) {
    NMemoryStream stream;
    settings.SaveToZLibStream(stream, NString(kEncoding));
    stream.Compact();
    return stream.GetSize() > 0 ? stream.GetData() : NSharedBytes();
}

bool NReadHostStateDocument(NXMLItem& settings, const void* data, int64_t size) {
    settings.Clear();
    if (data == nullptr || size <= 0 || size > kMaxHostStateSize)
        return false;
    NMemoryStream source;
    // Only read: the stream never writes into the host's bytes.
    source.AttachBuffer(const_cast<void*>(data), static_cast<int32_t>(size));
    NXMLItem document;
    bool read = false;
    try {
        NMemoryStream inflated;
        Inflate(source, inflated);
        read = ParseStateDocument(document, inflated);
    } catch (const NException&) {
        // Not compressed, or damaged: the same bytes may still be the plain document.
    }
    if (!read) {
        try {
            source.Seek(0, NSeekOrigin::Start);
            read = ParseStateDocument(document, source);
        } catch (const NException&) {
            read = false;
        }
    }
    if (!read)
        return false;
    settings = document;
    return true;
}

NSharedBytes NStoreHostState(NAudioPlugin& plugin) {
    NXMLItem settings{NString(kHostStateRootName), NString()};
    NStoreContext context(NStoreContext::Direction::Store, settings);
    plugin.Store(context);
    return NWriteHostStateDocument(settings);
}

bool NLoadHostState(NAudioPlugin& plugin, const void* data, int64_t size) noexcept {
    return NCatchAllResult("NLoadHostState", false, [&] {
        NXMLItem settings;
        if (!NReadHostStateDocument(settings, data, size))
            return false;
        NStoreContext context(NStoreContext::Direction::Load, settings);
        plugin.Store(context);
        return true;
    });
}
