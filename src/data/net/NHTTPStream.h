#pragma once

#include "data/net/NHTTPReplyHeader.h"
#include "data/net/NTCPClient.h"
#include "data/streams/NMemoryStream.h"

#include <cstdint>

/// A minimal HTTP/1.0 client for one request: connect with `OpenGet` or `OpenPost`, send with
/// `SendRequest`, then read the reply's body with `Read` (up to `GetSize` bytes, or to the end).
///
/// Requests are written as UTF-8 and every line ends in a single line feed, as the library's web services
/// expect. Form fields go percent-encoded (`NEncodeURLValue`): in the query of a GET, in the body of a
/// POST. Reply errors throw `NException` with code 513, network errors code 512, among them the time-out
/// of every wait and a body that ends before its announced length. A stream is used by one thread at a
/// time.
class NHTTPStream : public NTCPClient {
public:
    enum class Method { None, Get, Post };

    NHTTPStream();
    ~NHTTPStream() override;

    /// Connects to `host` (a name or dotted-decimal text) on `port` and prepares a GET of `path`, with the
    /// form fields (null for none) as its query: each name, "=" and the encoded value, joined by "&". The
    /// names are used as they are.
    void OpenGet(const NString& host, const NString& path, const NHTTPFields* fields, uint16_t port = 80);

    /// Connects as `OpenGet` and prepares a POST of `path` whose body holds the form fields (null for none)
    /// in the same form as a GET's query.
    void OpenPost(const NString& host, const NString& path, const NHTTPFields* fields, uint16_t port = 80);

    /// Sends the request and reads the reply's header; the stream is then at the start of the body. True
    /// when the final status is in the 200 range. With `redirects` at least 1, a status in the 300 range is
    /// followed to its "Location" once (with one less to go): the connection is closed and made anew, the
    /// request (a POST with its body) sent again, and the new reply replaces the old one. A location that
    /// begins with a scheme and "://" names a new host, port and path, and is only followed for the scheme
    /// "http": any other gives false without sending anything; one starting with "/" replaces the path; any
    /// other is joined to the folder of the path. Without an open request, false.
    bool SendRequest(int32_t redirects);

    /// Reads the body. Throws "The connection ended before the whole reply had arrived." (code 512) when
    /// the connection ends before `GetSize` bytes of the body have come.
    int32_t Read(void* buffer, int32_t count) override;
    /// The reply's "Content-length"; 0 without one.
    int64_t GetSize() override;

    /// Adds a header to the request; the headers are sent in the order added.
    void AddRequestHeader(const NString& name, const NString& value);

    /// The value of the reply's header `name` (any case); "Requested HTTP header not found." (code 513).
    NString GetHeader(const NString& name) const { return reply_.GetHeader(name); }
    const NHTTPFields& GetReplyHeaders() const noexcept { return reply_.GetHeaders(); }
    /// The reply's status code; -1 before a reply.
    int32_t GetStatus() const noexcept { return reply_.GetStatus(); }
    const NString& GetStatusText() const noexcept { return reply_.GetStatusText(); }

    Method GetMethod() const noexcept { return method_; }
    const NString& GetHost() const noexcept { return host_; }
    const NString& GetPath() const noexcept { return path_; }
    /// The encoded query of a GET; empty when there is none.
    const NString& GetQuery() const noexcept { return query_; }
    uint16_t GetPort() const noexcept { return port_; }

protected:
    /// Receives each header line of a reply; appends it to the reply's headers.
    virtual void AddReplyHeader(const NString& name, const NString& value);

private:
    /// The reply header, handing each header line to `AddReplyHeader`.
    class Reply final : public NHTTPReplyHeader {
    public:
        explicit Reply(NHTTPStream& owner) noexcept : owner_(owner) {}
        void AddHeader(const NString& name, const NString& value) override {
            owner_.AddReplyHeader(name, value);
        }
        void Append(const NString& name, const NString& value) { NHTTPReplyHeader::AddHeader(name, value); }

    private:
        NHTTPStream& owner_;
    };

    void Open(Method method, const NString& host, const NString& path, uint16_t port);
    void WriteRequest();
    bool FollowRedirect(int32_t redirects);

    NHTTPFields requestHeaders_;
    Reply reply_;
    NString host_;
    NString path_;
    NString query_;
    uint16_t port_ = 80;
    NMemoryStream body_;
    Method method_ = Method::None;
    /// The reply's header has been read: reads take the body.
    bool inBody_ = false;
    int64_t bodyRead_ = 0;
};
