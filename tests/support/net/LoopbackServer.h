#pragma once

#include "platform/NPlatformSocket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The test HTTP server of every program that talks to a web service: a real TCP server on 127.0.0.1, on a
// port the system picks, that serves canned replies and keeps every request it read. It runs natively and,
// under Wine, over Winsock. A test starts one, points the code under test at `Address()`, and reads
// `Requests()` after the call; the server stops when it is destroyed.
//
//     testsupport::LoopbackServer server({testsupport::Reply::Ok("OK\n7.10\n")});
//     ... the code under test asks "127.0.0.1:" + port ...
//     EXPECT_EQ(server.Requests().at(0).Field("cmd"), "check");

namespace testsupport {

/// One name and value of a header or a form.
using NamedText = std::pair<std::string, std::string>;

/// What the server sends for one connection, and what it does afterwards.
struct Reply {
    enum class Then {
        Close,      ///< sends `bytes` and closes the connection
        StaySilent, ///< reads the request, sends `bytes` (may be empty), then keeps the connection open
                    ///< without another word until the server stops: the client's time-out ends it
        DoNotRead,  ///< reads nothing, sends `bytes`, keeps the connection open
    };

    std::string bytes;
    Then then = Then::Close;

    /// A whole reply: "HTTP/1.0 " `status` `reason`, "Content-Length", the extra headers, the body.
    static Reply Status(int status, const std::string& reason, const std::string& body,
                        const std::vector<NamedText>& headers = {});
    /// 200 "OK" with `body`.
    static Reply Ok(const std::string& body) { return Status(200, "OK", body); }
    /// 200 "OK" whose body is `document` deflated with zlib.
    static Reply Zlib(const std::string& document);
    /// A header that announces `body` whole, then only its first `sent` bytes, and the connection closed.
    static Reply CutOff(const std::string& body, std::size_t sent);
    /// The request is read, and no byte ever comes back.
    static Reply Silence() { return Reply{std::string(), Then::StaySilent}; }
    /// `status` (a 3xx) with "Location: " `location`: a path on this server ("/landing.php") or an address.
    static Reply Redirect(const std::string& location, int status = 302);
    /// Exactly these bytes (a header without status line, a body without header, ...), then closed.
    static Reply Raw(std::string bytes) { return Reply{std::move(bytes), Then::Close}; }
};

/// One request as the server read it.
struct Request {
    /// The bytes as they came: the header up to its empty line and as many bytes of body as its
    /// "Content-Length" announced (none without one).
    std::string raw;
    std::string method;
    /// The request line's target, still encoded: path and, behind "?", the query.
    std::string target;
    std::string path;
    std::string query;
    std::vector<NamedText> headers;
    std::string body;

    /// The first header of `name` (any case); empty when there is none.
    std::string Header(const std::string& name) const;
    /// The form of the request, percent-decoded, in order: the body of a POST, the query of any other.
    std::vector<NamedText> Form() const;
    /// The first form field of `name`, decoded; nothing when there is none.
    std::optional<std::string> Field(const std::string& name) const;
    /// The names of the form's fields, in order.
    std::vector<std::string> FieldNames() const;
};

/// Answers each request with a reply made from it; runs on the server's thread.
using Responder = std::function<Reply(const Request& request)>;

class LoopbackServer {
public:
    /// Answers the connections, in turn, with the replies of the queue (`Queue` adds more); a connection
    /// beyond them gets 500 "No reply queued".
    explicit LoopbackServer(std::vector<Reply> replies = {});
    /// Answers every request with what `responder` makes of it.
    explicit LoopbackServer(Responder responder);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Adds a reply behind those queued.
    void Queue(Reply reply);

    std::uint16_t Port() const noexcept { return listener_.Port(); }
    /// "127.0.0.1:" and the port: the server as a web-server setting names it.
    std::string Address() const { return "127.0.0.1:" + std::to_string(Port()); }

    /// The requests read so far, one per connection that was read.
    std::vector<Request> Requests() const;
    /// The number of connections accepted so far.
    int Connections() const noexcept { return connections_; }

private:
    void Serve();
    Reply NextReply(const Request* request);

    nt::platform::TcpListener listener_;
    Responder responder_;
    mutable std::mutex lock_;
    std::vector<Reply> queue_;
    std::size_t nextReply_ = 0;
    std::vector<Request> requests_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

/// The server side of the online preset exchange: a responder that answers each "receive" (the form's
/// "cmd") with the next of its receive replies and each "send" with the next of its send replies, the last
/// of each repeated once the others are used; and keeps every document that was sent, decoded from its
/// "data" field (hexadecimal, then zlib).
class ExchangeService {
public:
    /// Without queued replies a receive gets 500 "No reply queued" and a send "OK".
    ExchangeService() = default;

    void QueueReceive(Reply reply);
    void QueueSend(Reply reply);

    /// The responder for a `LoopbackServer`; the service must outlive the server.
    Responder GetResponder();

    /// The commands in the order they came ("receive", "send", or whatever else was asked).
    std::vector<std::string> Commands() const;
    /// Every sent document, inflated; a "data" that cannot be decoded is kept as "(undecodable)".
    std::vector<std::string> SentDocuments() const;

private:
    Reply Answer(const Request& request);

    mutable std::mutex lock_;
    std::vector<Reply> receives_;
    std::vector<Reply> sends_;
    std::size_t receiveCount_ = 0;
    std::size_t sendCount_ = 0;
    std::vector<std::string> commands_;
    std::vector<std::string> sent_;
};

/// "%41" becomes "A" and "+" a blank, as form parsers read it.
std::string PercentDecode(const std::string& text);
/// Pairs of hexadecimal digits (either case) as bytes; nothing for an odd count or any other character.
std::optional<std::string> HexDecode(const std::string& text);
/// The bytes of `text` as upper-case hexadecimal digits, two per byte.
std::string HexEncode(const std::string& bytes);
/// `bytes` deflated as a zlib stream.
std::string Deflate(const std::string& bytes);
/// A zlib stream inflated, at most `limit` bytes of it; nothing when it is damaged or longer.
std::optional<std::string> Inflate(const std::string& bytes, std::size_t limit = 64u << 20);

} // namespace testsupport
