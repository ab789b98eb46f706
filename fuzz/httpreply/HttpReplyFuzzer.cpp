// Reads arbitrary bytes as the header of an HTTP reply and looks up its headers: a damaged or endless
// header must end in an NException, never in a crash, a hang or unbounded memory, and the reader must
// never take more than the header's limit or a byte beyond the header's empty line.

#include "data/net/NHTTPReplyHeader.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    NMemoryStream stream;
    stream.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(data), static_cast<int32_t>(size)));
    NHTTPReplyHeader reply;
    try {
        reply.Read(stream);
        const int64_t end = stream.GetPosition();
        if (end < 1 || (data[end - 1] != '\n' && data[end - 1] != 0))
            std::abort();
        const NHTTPFields& headers = reply.GetHeaders();
        for (const NHTTPField* header : headers)
            reply.GetHeader(header->name);
        if (reply.GetContentLength() < 0)
            std::abort();
        reply.GetHeader("Location");
    } catch (const NException&) {
    }
    if (stream.GetPosition() > NHTTPReplyHeader::kMaxSize)
        std::abort();
    return 0;
}
