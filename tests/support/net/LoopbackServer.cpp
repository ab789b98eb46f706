#include "LoopbackServer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace testsupport {

namespace {

namespace platform = nt::platform;

/// The longest request the server reads; what comes beyond is dropped.
constexpr std::size_t kMaxRequestBytes = 64u << 20;
/// Every wait of the serving thread, so that it sees the stop soon.
constexpr int kPollMs = 50;
/// How long one send of a reply may wait for the client to take data.
constexpr int kSendTimeoutMs = 5000;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Where the header ends (behind its empty line) and the body begins; npos while it has not come whole.
std::size_t HeaderEnd(const std::string& text) {
    const std::size_t plain = text.find("\n\n");
    const std::size_t crlf = text.find("\r\n\r\n");
    if (plain == std::string::npos && crlf == std::string::npos)
        return std::string::npos;
    if (crlf == std::string::npos || (plain != std::string::npos && plain < crlf))
        return plain + 2;
    return crlf + 4;
}

/// The header's lines without their line ends, the request line first.
std::vector<std::string> HeaderLines(const std::string& header) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string::npos)
            end = header.size();
        std::string line = header.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

Request Parse(std::string raw) {
    Request request;
    request.raw = std::move(raw);
    const std::size_t end = HeaderEnd(request.raw);
    const std::string header = request.raw.substr(0, std::min(end, request.raw.size()));
    if (end != std::string::npos)
        request.body = request.raw.substr(end);
    const std::vector<std::string> lines = HeaderLines(header);
    if (lines.empty())
        return request;
    const std::string& first = lines[0];
    const std::size_t space = first.find(' ');
    request.method = first.substr(0, space);
    if (space != std::string::npos) {
        const std::size_t second = first.find(' ', space + 1);
        request.target =
            first.substr(space + 1, second == std::string::npos ? std::string::npos : second - space - 1);
    }
    const std::size_t question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos)
        request.query = request.target.substr(question + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos)
            continue;
        std::size_t valueStart = colon + 1;
        while (valueStart < lines[i].size() && lines[i][valueStart] == ' ')
            ++valueStart;
        request.headers.emplace_back(lines[i].substr(0, colon), lines[i].substr(valueStart));
    }
    return request;
}

/// The request's length once its header has come: the header and the body its "Content-Length"
/// announces (none without one); npos before.
std::size_t RequestLength(const std::string& text) {
    const std::size_t end = HeaderEnd(text);
    if (end == std::string::npos)
        return std::string::npos;
    const Request head = Parse(text.substr(0, end));
    // A length that is no decimal number announces no body; one beyond the request limit is cut there.
    const std::string length = head.Header("Content-Length");
    std::size_t body = 0;
    for (const char c : length) {
        if (c < '0' || c > '9')
            return end;
        body = std::min<std::size_t>(body * 10 + static_cast<std::size_t>(c - '0'), kMaxRequestBytes);
    }
    return end + body;
}

std::string ReadRequest(platform::Socket& connection, const std::atomic<bool>& stop) {
    std::string text;
    std::size_t wanted = std::string::npos;
    char buffer[16384];
    while (!stop && text.size() < std::min(wanted, kMaxRequestBytes)) {
        auto got = connection.Receive(buffer, sizeof buffer, kPollMs);
        if (!got) {
            if (platform::IsTimeOut(got.GetStatus()))
                continue;
            break;
        }
        if (got.Value() == 0)
            break;
        text.append(buffer, got.Value());
        if (wanted == std::string::npos)
            wanted = RequestLength(text);
    }
    return text;
}

void SendAll(platform::Socket& connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        auto put = connection.Send(bytes.data() + sent, bytes.size() - sent, kSendTimeoutMs);
        if (!put)
            return;
        sent += put.Value();
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<NamedText> SplitForm(const std::string& text) {
    std::vector<NamedText> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields.emplace_back(PercentDecode(pair.substr(0, equals)),
                            equals == std::string::npos ? std::string()
                                                        : PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

} // namespace

Reply Reply::Status(int status, const std::string& reason, const std::string& body,
                    const std::vector<NamedText>& headers) {
    std::string bytes = "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\n";
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    for (const NamedText& header : headers)
        bytes += header.first + ": " + header.second + "\r\n";
    bytes += "\r\n" + body;
    return Reply{std::move(bytes), Then::Close};
}

Reply Reply::Zlib(const std::string& document) {
    return Status(200, "OK", Deflate(document));
}

Reply Reply::CutOff(const std::string& body, std::size_t sent) {
    Reply whole = Status(200, "OK", body);
    whole.bytes.resize(whole.bytes.size() - body.size() + std::min(sent, body.size()));
    return whole;
}

Reply Reply::Redirect(const std::string& location, int status) {
    return Status(status, "Found", std::string(), {{"Location", location}});
}

std::string Request::Header(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const NamedText& header : headers) {
        if (Lower(header.first) == wanted)
            return header.second;
    }
    return std::string();
}

std::vector<NamedText> Request::Form() const {
    return SplitForm(method == "POST" ? body : query);
}

std::optional<std::string> Request::Field(const std::string& name) const {
    for (const NamedText& field : Form()) {
        if (field.first == name)
            return field.second;
    }
    return std::nullopt;
}

std::vector<std::string> Request::FieldNames() const {
    std::vector<std::string> names;
    for (const NamedText& field : Form())
        names.push_back(field.first);
    return names;
}

LoopbackServer::LoopbackServer(std::vector<Reply> replies) : queue_(std::move(replies)) {
    if (!listener_.Listen(platform::kLoopbackAddress, 0).Ok())
        return;
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
    if (!listener_.Listen(platform::kLoopbackAddress, 0).Ok())
        return;
    thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LoopbackServer::Queue(Reply reply) {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(std::move(reply));
}

std::vector<Request> LoopbackServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

Reply LoopbackServer::NextReply(const Request* request) {
    if (responder_ && request != nullptr)
        return responder_(*request);
    std::lock_guard<std::mutex> guard(lock_);
    if (nextReply_ < queue_.size())
        return queue_[nextReply_++];
    return Reply::Status(500, "No reply queued", std::string());
}

void LoopbackServer::Serve() {
    // Connections left open by silent replies stay open until the server stops.
    std::vector<platform::Socket> open;
    while (!stop_) {
        auto accepted = listener_.Accept(kPollMs);
        if (!accepted)
            continue;
        platform::Socket connection = std::move(accepted).Value();
        ++connections_;
        bool read = true;
        if (!responder_) {
            std::lock_guard<std::mutex> guard(lock_);
            read = nextReply_ >= queue_.size() || queue_[nextReply_].then != Reply::Then::DoNotRead;
        }
        Reply reply;
        if (read) {
            Request request = Parse(ReadRequest(connection, stop_));
            {
                std::lock_guard<std::mutex> guard(lock_);
                requests_.push_back(request);
            }
            reply = NextReply(&request);
        } else {
            reply = NextReply(nullptr);
        }
        SendAll(connection, reply.bytes);
        if (reply.then != Reply::Then::Close)
            open.push_back(std::move(connection));
    }
}

void ExchangeService::QueueReceive(Reply reply) {
    std::lock_guard<std::mutex> guard(lock_);
    receives_.push_back(std::move(reply));
}

void ExchangeService::QueueSend(Reply reply) {
    std::lock_guard<std::mutex> guard(lock_);
    sends_.push_back(std::move(reply));
}

Responder ExchangeService::GetResponder() {
    return [this](const Request& request) { return Answer(request); };
}

std::vector<std::string> ExchangeService::Commands() const {
    std::lock_guard<std::mutex> guard(lock_);
    return commands_;
}

std::vector<std::string> ExchangeService::SentDocuments() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sent_;
}

Reply ExchangeService::Answer(const Request& request) {
    const std::string command = request.Field("cmd").value_or(std::string());
    std::lock_guard<std::mutex> guard(lock_);
    commands_.push_back(command);
    const auto next = [](const std::vector<Reply>& replies, std::size_t& count, Reply otherwise) {
        if (replies.empty())
            return otherwise;
        return replies[std::min(count++, replies.size() - 1)];
    };
    if (command == "receive")
        return next(receives_, receiveCount_, Reply::Status(500, "No reply queued", std::string()));
    if (command == "send") {
        const std::optional<std::string> bytes = HexDecode(request.Field("data").value_or(std::string()));
        const std::optional<std::string> document = bytes ? Inflate(*bytes) : std::nullopt;
        sent_.push_back(document.value_or("(undecodable)"));
        return next(sends_, sendCount_, Reply::Ok("OK\n"));
    }
    return Reply::Status(400, "Unknown command", "Unknown command");
}

std::string PercentDecode(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::optional<std::string> HexDecode(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string HexEncode(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    return packed;
}

std::optional<std::string> Inflate(const std::string& bytes, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof buffer - stream.avail_out);
        if (text.size() > limit)
            status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return text;
}

} // namespace testsupport
