/*
 * Parses the status line and fields of an HTTP reply from a stream. Read drops the previous reply,
 * takes lines until the empty one and then sorts the fields by name. GetHeader searches that
 * sorted list, while AddHeader only appends, so the search depends on the sort at the end of Read.
 */
#include "data/net/NHTTPReplyHeader.h"

#include "data/net/NNetErrors.h"
#include "data/streams/NTextReader.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"

#include <memory>

namespace {

/// Hands a source's bytes on one at a time, at most `limit` of them: what the header reader reads
/// through, so that it never takes a byte of the body and never reads an endless header.
class HeaderBytes final : public NStream {
public:
    HeaderBytes(NStream& source, int32_t limit) noexcept : source_(source), left_(limit) {}

    int32_t Read(void* buffer, int32_t count) override {
        if (count <= 0)
            return 0;
        // Thrown only when another byte is wanted after the limit is used up, so a header of
        // exactly the limit still passes.
        if (left_ == 0)
            NThrowHTTPReplyError(NTranslate("Invalid HTTP reply header."));
        const int32_t got = source_.Read(buffer, 1);
        if (got > 0)
            --left_;
        return got;
    }

private:
    NStream& source_;
    int32_t left_;
};

} // namespace

void NAddHTTPField(NHTTPFields& fields, const NString& name, const NString& value) {
    fields.Add(std::make_unique<NHTTPField>(NHTTPField{name, value}));
}

NHTTPReplyHeader::~NHTTPReplyHeader() = default;

void NHTTPReplyHeader::Clear() noexcept {
    // Stays -1 until a status line has been parsed.
    status_ = -1;
    statusText_.Clear();
    contentLength_ = 0;
    headers_.Clear();
}

void NHTTPReplyHeader::Read(NStream& source) {
    Clear();
    HeaderBytes bytes(source, kMaxSize);
    NTextReader reader(&bytes, "utf-8", 1);
    NString line;
    if (!reader.ReadLine(line))
        NThrowHTTPReplyError(NTranslate("Invalid HTTP reply header."));
    ReadStatusLine(line);
    for (;;) {
        if (!reader.ReadLine(line))
            NThrowHTTPReplyError(NTranslate("NHTTPStream reading HTTP reply header."));
        // The empty line is the only regular end; a stream that ends before it throws above.
        if (line.IsEmpty())
            break;
        ReadHeaderLine(line);
    }
    headers_.Sort([](const NHTTPField* a, const NHTTPField* b) { return NCompareNoCase(a->name, b->name); });
}

void NHTTPReplyHeader::ReadStatusLine(const NString& line) {
    const int32_t blank = line.Find(u' ');
    if (blank < 0)
        NThrowHTTPReplyError(NTranslate("Invalid HTTP reply header line."));
    // For "HTTP/1.1 404 Not Found" the blank is at 8, so the code is the three characters from 9,
    // "404", and the text is what follows from 12, trimmed to "Not Found".
    status_ = static_cast<int32_t>(line.Mid(blank + 1, 3).ToInteger());
    statusText_ = line.Mid(blank + 4, NString::kMaxCount).Trimmed();
    contentLength_ = 0;
}

void NHTTPReplyHeader::ReadHeaderLine(const NString& line) {
    // The first colon splits the line, so "Location: a:b" gives the name "Location" and the value
    // "a:b".
    const int32_t colon = line.Find(u':');
    if (colon < 0)
        NThrowHTTPReplyError(NTranslate("NHTTPStream invalid HTTP reply header line."));
    const NString name = line.Mid(0, colon).Trimmed();
    const NString value = line.Mid(colon + 1, NString::kMaxCount).Trimmed();
    // The length is kept as a number as well as in the field list. When the field is repeated the
    // last one counts, and without it the length stays 0.
    if (NCompareNoCase(name, "Content-length") == 0) {
        const int64_t length = value.ToInteger();
        if (length < 0)
            NThrowHTTPReplyError(NTranslate("NHTTPStream invalid HTTP reply header line."));
        contentLength_ = length;
    }
    AddHeader(name, value);
}

NString NHTTPReplyHeader::GetHeader(const NString& name) const {
    const int32_t index = NFindSortedByName(0, headers_.GetCount() - 1, headers_, name);
    if (index < 0)
        NThrowHTTPReplyError(NTranslate("Requested HTTP header not found."));
    return headers_[index]->value;
}

void NHTTPReplyHeader::AddHeader(const NString& name, const NString& value) {
    NAddHTTPField(headers_, name, value);
}
