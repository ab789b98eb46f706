#include "data/net/NURL.h"

#include <string>

namespace {

constexpr uint16_t kDefaultPort = 80;

/// Encodes the UTF-8 bytes of `text`: those for which `keep` is false become "%XX".
template <class Keep> NString PercentEncode(const NString& text, Keep keep) {
    const NSharedBytes bytes = text.ToUTF8(false);
    std::u16string encoded;
    encoded.reserve(static_cast<size_t>(bytes.Size()));
    for (int32_t i = 0; i < bytes.Size(); ++i) {
        const uint8_t byte = bytes.Data()[i];
        if (keep(byte)) {
            encoded.push_back(byte);
        } else {
            encoded.push_back(u'%');
            encoded.push_back(u"0123456789ABCDEF"[byte >> 4]);
            encoded.push_back(u"0123456789ABCDEF"[byte & 15]);
        }
    }
    return NString(encoded.c_str());
}

bool IsAsciiAlphanumeric(uint8_t byte) noexcept {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

/// The decimal port at the start of `text`; the default for none, 0 and values beyond 16 bits.
uint16_t PortFromText(const NString& text) noexcept {
    int32_t used = 0;
    const int64_t value = text.ToInteger(10, &used);
    for (int32_t i = 0; i < used; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return kDefaultPort;
    if (used == 0 || used > 5 || value < 1 || value > 65535)
        return kDefaultPort;
    return static_cast<uint16_t>(value);
}

} // namespace

void NParseURL(const NString& url, NString& host, NString& path, uint16_t& port) {
    NString rest = url;
    if (const int32_t scheme = url.FindNoCase("://"); scheme >= 0)
        rest = url.Mid(scheme + 3, NString::kMaxCount);
    NString hostPart = rest;
    path = "/";
    if (const int32_t slash = rest.Find(u'/'); slash >= 0) {
        hostPart = rest.Mid(0, slash);
        path = rest.Mid(slash, NString::kMaxCount);
    }
    port = kDefaultPort;
    if (const int32_t colon = hostPart.Find(u':'); colon >= 0) {
        port = PortFromText(hostPart.Mid(colon + 1, NString::kMaxCount));
        hostPart = hostPart.Mid(0, colon);
    }
    host = hostPart;
}

NString NEncodeURLPath(const NString& text) {
    return PercentEncode(text, [](uint8_t byte) { return byte > 32 && byte < 128; });
}

NString NEncodeURLValue(const NString& text) {
    return PercentEncode(text, IsAsciiAlphanumeric);
}
