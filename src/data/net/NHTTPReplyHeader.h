#pragma once

#include "data/streams/NStream.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// One name and value: a form field of a request, or a header line.
struct NHTTPField {
    NString name;
    NString value;
};

/// Name/value pairs in order.
using NHTTPFields = NList<NHTTPField, NOwnership::Owned>;

/// Appends a pair to `fields`.
void NAddHTTPField(NHTTPFields& fields, const NString& name, const NString& value);

/// The status line and the header lines of an HTTP reply.
///
/// `Read` takes them from a stream one byte at a time, so that no byte of the body behind them is
/// consumed, and decodes them as UTF-8; carriage returns are dropped, so lines may end in a line feed
/// alone. At most `kMaxSize` bytes are read: a longer header is refused. Every reply error throws
/// `NException` with code 513 (`NDataError::kHttpReply`); errors of the stream pass on.
class NHTTPReplyHeader {
public:
    /// The largest header accepted, status line and empty line included: 64 KiB.
    static constexpr int32_t kMaxSize = 65536;

    NHTTPReplyHeader() noexcept = default;
    virtual ~NHTTPReplyHeader();
    NHTTPReplyHeader(const NHTTPReplyHeader&) = delete;
    NHTTPReplyHeader& operator=(const NHTTPReplyHeader&) = delete;

    /// Forgets a reply read before, then reads the status line and the header lines up to the empty line,
    /// and sorts the headers by name. Throws "Invalid HTTP reply header." when there is no status line or
    /// the header is longer than `kMaxSize`; "Invalid HTTP reply header line." for a status line without a
    /// blank; "NHTTPStream invalid HTTP reply header line." for a header line without ":" and for a
    /// negative "Content-length"; "NHTTPStream reading HTTP reply header." when the stream ends before the
    /// empty line.
    void Read(NStream& source);

    /// Back to the state before a reply: status -1, no text, length 0, no headers.
    void Clear() noexcept;

    /// The three digits after the status line's first blank; -1 before a reply.
    int32_t GetStatus() const noexcept { return status_; }
    /// The rest of the status line, trimmed: "Found".
    const NString& GetStatusText() const noexcept { return statusText_; }
    /// The value of the header "Content-length" (any case); 0 without one.
    int64_t GetContentLength() const noexcept { return contentLength_; }
    /// The headers, sorted by name without regard to case once the header has been read.
    const NHTTPFields& GetHeaders() const noexcept { return headers_; }

    /// The value of the header `name` (without regard to case). Throws "Requested HTTP header not found."
    /// (code 513) when there is none.
    NString GetHeader(const NString& name) const;

    /// Appends one header; `Read` calls it for each header line, with name and value trimmed.
    virtual void AddHeader(const NString& name, const NString& value);

private:
    void ReadStatusLine(const NString& line);
    void ReadHeaderLine(const NString& line);

    int32_t status_ = -1;
    NString statusText_;
    int64_t contentLength_ = 0;
    NHTTPFields headers_;
};
