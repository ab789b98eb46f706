#include "data/net/NHTTPStream.h"

#include "data/net/NNetErrors.h"
#include "data/net/NURL.h"
#include "data/streams/NTextWriter.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"

namespace {

/// The fields as "name=value&name=value", values percent-encoded.
NString FormText(const NHTTPFields* fields) {
    NString text;
    if (fields == nullptr)
        return text;
    for (int32_t i = 0; i < fields->GetCount(); ++i) {
        if (i > 0)
            text += "&";
        text += (*fields)[i]->name;
        text += "=";
        text += NEncodeURLValue((*fields)[i]->value);
    }
    return text;
}

/// The length of the scheme before the "://" that begins `location` ("http", "https"), or -1 when the
/// location begins with none: a scheme is a letter followed by letters, digits, "+", "-" and ".". A location
/// without one names a place on the same server, also when its query holds an address
/// ("/login?next=http://...").
int32_t SchemeLength(const NString& location) noexcept {
    const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isSchemeCharacter = [&](char16_t c) {
        return isLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    };
    if (location.GetLength() == 0 || !isLetter(location[0]))
        return -1;
    int32_t length = 1;
    while (length < location.GetLength() && isSchemeCharacter(location[length]))
        ++length;
    return location.Mid(length, 3) == NString("://") ? length : -1;
}

bool InRange(int32_t status, int32_t hundreds) noexcept {
    return status >= hundreds && status < hundreds + 100;
}

} // namespace

NHTTPStream::NHTTPStream() : reply_(*this) {}

NHTTPStream::~NHTTPStream() = default;

void NHTTPStream::Open(Method method, const NString& host, const NString& path, uint16_t port) {
    method_ = method;
    reply_.Clear();
    inBody_ = false;
    Connect(port, host);
    body_.Clear();
    host_ = host;
    path_ = path;
    port_ = port;
    query_.Clear();
}

void NHTTPStream::OpenGet(const NString& host, const NString& path, const NHTTPFields* fields,
                          uint16_t port) {
    Open(Method::Get, host, path, port);
    query_ = FormText(fields);
}

void NHTTPStream::OpenPost(const NString& host, const NString& path, const NHTTPFields* fields,
                           uint16_t port) {
    Open(Method::Post, host, path, port);
    const NSharedBytes form = FormText(fields).ToUTF8(false);
    body_.Write(form.Data(), form.Size());
}

void NHTTPStream::AddRequestHeader(const NString& name, const NString& value) {
    NAddHTTPField(requestHeaders_, name, value);
}

void NHTTPStream::AddReplyHeader(const NString& name, const NString& value) {
    reply_.Append(name, value);
}

void NHTTPStream::WriteRequest() {
    NTextWriter writer(this, "utf-8");
    if (method_ == Method::Post) {
        writer.Write(NFormatter("POST {0} HTTP/1.0\n").Arg(NEncodeURLPath(path_)).GetText());
        writer.Write("Content-Type: application/x-www-form-urlencoded\n");
        writer.Write(NFormatter("Content-Length: {0}\n").Arg(body_.GetSize()).GetText());
    } else {
        const NString query = query_.IsEmpty() ? NString() : "?" + query_;
        writer.Write(NFormatter("GET {0}{1} HTTP/1.0\n").Arg(NEncodeURLPath(path_)).Arg(query).GetText());
    }
    writer.Write(NFormatter("Host: {0}:{1}\n").Arg(host_).Arg(port_).GetText());
    writer.Write("Connection: Close\n");
    for (const NHTTPField* header : requestHeaders_)
        writer.Write(NFormatter("{0}: {1}\n").Arg(header->name).Arg(header->value).GetText());
    writer.Write("\n");
    writer.Close();
    if (body_.GetSize() > 0) {
        body_.Seek(0, NSeekOrigin::Start);
        body_.CopyTo(*this);
    }
}

bool NHTTPStream::SendRequest(int32_t redirects) {
    if (method_ == Method::None)
        return false;
    WriteRequest();
    inBody_ = false;
    reply_.Read(*this);
    inBody_ = true;
    bodyRead_ = 0;
    if (redirects >= 1 && InRange(reply_.GetStatus(), 300))
        return FollowRedirect(redirects - 1);
    return InRange(reply_.GetStatus(), 200);
}

bool NHTTPStream::FollowRedirect(int32_t redirects) {
    const NString location = reply_.GetHeader("Location");
    if (const int32_t scheme = SchemeLength(location); scheme >= 0) {
        // Only plain HTTP is spoken here: a secure address must not receive the request in the clear.
        if (NCompareNoCase(location.Mid(0, scheme), "http") != 0)
            return false;
        NParseURL(location, host_, path_, port_);
    } else if (location[0] == u'/') {
        path_ = location;
    } else {
        path_ = NJoinPath(NGetDirectoryFromPath(path_), location);
    }
    query_.Clear();
    Close();
    reply_.Clear();
    inBody_ = false;
    Connect(port_, host_);
    return SendRequest(redirects);
}

int32_t NHTTPStream::Read(void* buffer, int32_t count) {
    const int32_t got = NSocketStream::Read(buffer, count);
    if (!inBody_)
        return got;
    if (got > 0)
        bodyRead_ += got;
    if (IsEnded() && bodyRead_ < reply_.GetContentLength())
        NThrowNetworkError(NTranslate("The connection ended before the whole reply had arrived."));
    return got;
}

int64_t NHTTPStream::GetSize() {
    return reply_.GetContentLength();
}
