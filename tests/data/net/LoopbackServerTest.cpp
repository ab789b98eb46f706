#include "data/net/NHTTPStream.h"

#include "../support/DataTestSupport.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

// The shared test server, as the services' tests rely on it: its canned replies reach a real client as
// described, and what the client sent comes back decoded.

namespace {

using testsupport::ExchangeService;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::Thrown;
using testsupport::Utf8;

// A zero and a negative count both end the loop, so a broken transfer shows here only if the
// stream throws.
std::string ReadBody(NHTTPStream& stream) {
    std::string body;
    char buffer[512];
    for (int32_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;)
        body.append(buffer, static_cast<size_t>(got));
    return body;
}

TEST(LoopbackServer, CannedRepliesReachTheClientAsDescribed) {
    // Five replies serve four opens, since following the redirect costs a second request.
    LoopbackServer server({Reply::Status(404, "Not Found", "gone", {{"X-Why", "test"}}),
                           Reply::Zlib("<presets/>"), Reply::Redirect("/landing.php"),
                           Reply::Ok("OK\n7.10\n"), Reply::CutOff("0123456789", 4)});
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/first", nullptr, server.Port());
    // An error status makes SendRequest return false without throwing; status, headers and body
    // can still be read.
    EXPECT_FALSE(stream.SendRequest(1));
    EXPECT_EQ(stream.GetStatus(), 404);
    // Queued as "X-Why" and looked up as "x-why": header names match in any case.
    EXPECT_EQ(Utf8(stream.GetHeader("x-why")), "test");
    EXPECT_EQ(ReadBody(stream), "gone");

    stream.OpenGet("127.0.0.1", "/zlib", nullptr, server.Port());
    EXPECT_TRUE(stream.SendRequest(1));
    // The client hands over the body still compressed, so inflating it is left to the caller.
    EXPECT_EQ(testsupport::Inflate(ReadBody(stream)), "<presets/>");

    // The redirect goes to another path of the same server, which answers with the next reply.
    stream.OpenGet("127.0.0.1", "/moved", nullptr, server.Port());
    EXPECT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(ReadBody(stream), "OK\n7.10\n");

    stream.OpenGet("127.0.0.1", "/cut", nullptr, server.Port());
    // The header arrives whole, so the request succeeds; the missing part of the body shows only
    // when it is read.
    EXPECT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(Thrown([&] { ReadBody(stream); }).Code(), 512);

    const auto requests = server.Requests();
    // Fatal, because the indexes below need all five entries. Entry 2 is the redirected request
    // and entry 3 the one that followed it.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2].path, "/moved");
    EXPECT_EQ(requests[3].path, "/landing.php");
    EXPECT_EQ(requests[3].Header("connection"), "Close");
}

TEST(LoopbackServer, RequestsComeBackWithTheirFormDecoded) {
    LoopbackServer server({Reply::Ok(""), Reply::Ok("")});
    NHTTPFields fields;
    NAddHTTPField(fields, "cmd", "check");
    // Each special character here would spoil a form if sent raw: "&" and "=" separate fields and
    // "%" starts an escape. U+00E9 must come back as its two UTF-8 bytes, C3 A9.
    NAddHTTPField(fields, "text", u"a&b=c 100% \u00e9\n");
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/q.php", &fields, server.Port());
    stream.SendRequest(1);
    stream.OpenPost("127.0.0.1", "/p.php", &fields, server.Port());
    stream.SendRequest(1);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.FieldNames(), (std::vector<std::string>{"cmd", "text"})) << request.method;
        EXPECT_EQ(request.Field("cmd"), "check");
        EXPECT_EQ(request.Field("text"), "a&b=c 100% \xc3\xa9\n");
        EXPECT_FALSE(request.Field("missing"));
    }
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(LoopbackServer, TheExchangeServiceAnswersEachCommandInTurnAndKeepsWhatWasSent) {
    ExchangeService exchange;
    exchange.QueueReceive(Reply::Zlib("<presets><preset name=\"a\" ExchangeIndex=\"4\"/></presets>"));
    exchange.QueueReceive(Reply::Status(500, "Broken", ""));
    LoopbackServer server(exchange.GetResponder());

    // Packs the outcome into one text: status, a space or " failed ", then the body, for example
    // "200 OK\n" or "500 failed ".
    const auto ask = [&](const char* command, const std::string& data) {
        NHTTPFields fields;
        NAddHTTPField(fields, "id", "NTessella");
        NAddHTTPField(fields, "cmd", command);
        // A command without data sends no "data" field at all, rather than an empty one.
        if (!data.empty())
            NAddHTTPField(fields, "data", NString(data.c_str()));
        NHTTPStream stream;
        stream.OpenPost("127.0.0.1", "/nonlinepresetexchange.php", &fields, server.Port());
        const bool ok = stream.SendRequest(1);
        return std::to_string(stream.GetStatus()) + (ok ? " " : " failed ") + ReadBody(stream);
    };
    // Dropping four characters removes "200 " and leaves the compressed body.
    EXPECT_EQ(testsupport::Inflate(ask("receive", "").substr(4)),
              "<presets><preset name=\"a\" ExchangeIndex=\"4\"/></presets>");
    // A send takes nothing from the receive queue, so the 500 is still waiting for the next
    // receive.
    EXPECT_EQ(ask("send", testsupport::HexEncode(testsupport::Deflate("<presets/>"))), "200 OK\n");
    EXPECT_EQ(ask("receive", ""), "500 failed ");
    EXPECT_EQ(ask("receive", ""), "500 failed ") << "the last reply repeats";
    // Data that cannot be decoded is acknowledged all the same; the failure shows only in
    // SentDocuments.
    EXPECT_EQ(ask("send", "not hex"), "200 OK\n");
    EXPECT_EQ(exchange.Commands(),
              (std::vector<std::string>{"receive", "send", "receive", "receive", "send"}));
    EXPECT_EQ(exchange.SentDocuments(), (std::vector<std::string>{"<presets/>", "(undecodable)"}));
}

} // namespace
