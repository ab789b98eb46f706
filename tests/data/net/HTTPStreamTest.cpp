/*
 * Runs NHTTPStream against LoopbackServer objects on this machine, which send prepared replies and
 * record the requests they receive. A test opens a GET or POST, may add headers, calls SendRequest
 * with the number of redirects allowed, and then reads status, headers and body. SendRequest gives
 * true for success and false for another status or a redirect it will not follow, while broken
 * replies and connections throw. Code 512 marks network errors and 513 reply errors.
 */
#include "data/net/NHTTPStream.h"

#include "../support/DataTestSupport.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::Thrown;
using testsupport::Utf8;

std::string Port(const LoopbackServer& server) {
    return std::to_string(server.Port());
}

/// The rest of the body, read in small pieces.
std::string ReadBody(NHTTPStream& stream) {
    // Reads until Read returns 0 or less instead of trusting GetSize, which is 0 when the reply
    // names no length.
    std::string body;
    char buffer[7];
    for (int32_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;)
        body.append(buffer, static_cast<size_t>(got));
    return body;
}

TEST(HTTPStream, GetSendsAnEncodedRequestWithLineFeedsAndReadsTheReply) {
    LoopbackServer server({{"HTTP/1.0 200 OK\r\nContent-Length: 5\r\nX-Note: yes\r\n\r\nhello"}});
    NHTTPFields fields;
    // Blanks become %20 in path and query alike, the ampersand in a value becomes %26 so that it
    // does not start a new field, and the accented letter is sent as its two UTF-8 bytes, %C3%A9.
    NAddHTTPField(fields, "q", "x y&z");
    NAddHTTPField(fields, "w", u"\u00e9");
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/a b.php", &fields, server.Port());
    // Extra headers are added between opening and sending; they go out after Host and Connection.
    stream.AddRequestHeader("User-Agent", "NTessella");
    ASSERT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(stream.GetStatus(), 200);
    EXPECT_EQ(Utf8(stream.GetStatusText()), "OK");
    EXPECT_EQ(stream.GetSize(), 5);
    EXPECT_EQ(Utf8(stream.GetHeader("x-note")), "yes");
    EXPECT_EQ(ReadBody(stream), "hello");

    // The count is asserted first, because the line below indexes the list.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].raw, "GET /a%20b.php?q=x%20y%26z&w=%C3%A9 HTTP/1.0\n"
                                        "Host: 127.0.0.1:" +
                                            Port(server) +
                                            "\n"
                                            "Connection: Close\n"
                                            "User-Agent: NTessella\n"
                                            "\n");
}

TEST(HTTPStream, PostSendsEncodedFieldsWithTheirLength) {
    LoopbackServer server({{"HTTP/1.0 201 Created\n\nstored"}});
    NHTTPFields fields;
    NAddHTTPField(fields, "note", "a&b=c+d 100%");
    NAddHTTPField(fields, "n", "2");
    NHTTPStream stream;
    stream.OpenPost("localhost", "/submit.php", &fields, server.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    // A size of 0 therefore does not mean an empty body: the six bytes of "stored" still follow.
    EXPECT_EQ(stream.GetSize(), 0) << "no Content-length";
    EXPECT_EQ(ReadBody(stream), "stored");

    // Content-Length has to count the encoded form, 31 bytes here, where the plain fields would
    // make only 21.
    const std::string body = "note=a%26b%3Dc%2Bd%20100%25&n=2";
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].raw, "POST /submit.php HTTP/1.0\n"
                                        "Content-Type: application/x-www-form-urlencoded\n"
                                        "Content-Length: " +
                                            std::to_string(body.size()) +
                                            "\n"
                                            "Host: localhost:" +
                                            Port(server) +
                                            "\n"
                                            "Connection: Close\n"
                                            "\n" +
                                            body);
}

TEST(HTTPStream, ARedirectIsFollowedOnceOnAFreshConnectionWithOnlyTheNewHeaders) {
    // The target is started first because its port goes into the Location header of the other
    // server's reply.
    LoopbackServer target({{"HTTP/1.0 200 OK\nContent-Length: 2\nX-Second: 1\n\nok"}});
    LoopbackServer first({{"HTTP/1.1 302 Found\nLocation: http://127.0.0.1:" + Port(target) +
                           "/new/place.php\nX-First: 1\n\nmoved"}});
    NHTTPFields fields;
    NAddHTTPField(fields, "a", "1");
    NHTTPStream stream;
    stream.OpenPost("127.0.0.1", "/old.php", &fields, first.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    EXPECT_EQ(Utf8(stream.GetHost()), "127.0.0.1");
    // After the redirect the stream reports the address it ended up at, not the one it was opened
    // with.
    EXPECT_EQ(stream.GetPort(), target.Port());
    EXPECT_EQ(Utf8(stream.GetPath()), "/new/place.php");
    EXPECT_EQ(ReadBody(stream), "ok");
    EXPECT_EQ(Utf8(stream.GetHeader("X-Second")), "1");
    EXPECT_EQ(Thrown([&] { stream.GetHeader("X-First"); }).Code(), 513) << "the first reply's headers went";
    EXPECT_EQ(stream.GetReplyHeaders().GetCount(), 2);
    ASSERT_EQ(target.Requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the request. The method stays POST after a 302.
    EXPECT_EQ(target.Requests()[0].raw.rfind("POST /new/place.php HTTP/1.0\n", 0), 0u);
    // The body has to follow the empty line directly, so the search covers both together.
    EXPECT_NE(target.Requests()[0].raw.find("\n\na=1"), std::string::npos) << "the body goes again";
}

TEST(HTTPStream, RedirectLocationsWithoutHostReplaceOrJoinThePath) {
    struct Case {
        const char* location;
        const char* path;
    };
    // The request is for /x/y/old.php. A leading slash replaces the whole path, a bare name
    // replaces the last part, and ".." also drops the folder y.
    const Case cases[] = {
        {"/x/new.php", "/x/new.php"},
        {"new.php", "/x/y/new.php"},
        {"../z.php", "/x/z.php"},
        // An address in the query makes no new host.
        {"/login?next=https://elsewhere/", "/login?next=https://elsewhere/"},
    };
    for (const Case& c : cases) {
        // One server holds both replies, the redirect and then the success, since a Location
        // without a host leads back to the same address.
        LoopbackServer server(
            {{std::string("HTTP/1.0 301 Moved\nLocation: ") + c.location + "\n\n"}, {"HTTP/1.0 200 OK\n\n"}});
        NHTTPStream stream;
        stream.OpenGet("127.0.0.1", "/x/y/old.php", nullptr, server.Port());
        EXPECT_TRUE(stream.SendRequest(1)) << c.location;
        ASSERT_EQ(server.Requests().size(), 2u);
        EXPECT_EQ(server.Requests()[1].raw.rfind(std::string("GET ") + c.path + " HTTP/1.0\n", 0), 0u)
            << server.Requests()[1].raw;
    }
}

TEST(HTTPStream, RedirectsThatCannotBeFollowedGiveFalse) {
    // Stands at the address that the refused redirects name; its connection count shows whether
    // anything was sent there.
    LoopbackServer other({{"HTTP/1.0 200 OK\n\n"}});
    struct Case {
        std::string reply;
        // How many redirects SendRequest may follow. The cases with 1 are refused for their
        // scheme, not for the count.
        int32_t redirects;
    };
    const Case cases[] = {
        // A second redirect once the one allowed has been used.
        {"HTTP/1.0 302 Found\nLocation: /again.php\n\n", 0},
        // A secure address gets no plain-text request, and certainly not the body.
        {"HTTP/1.0 302 Found\nLocation: https://127.0.0.1:" + Port(other) + "/\n\n", 1},
        {"HTTP/1.0 307 Temporary\nLocation: ftp://127.0.0.1:" + Port(other) + "/\n\n", 1},
    };
    for (const Case& c : cases) {
        LoopbackServer server({{c.reply}});
        NHTTPFields fields;
        NAddHTTPField(fields, "secret", "1");
        NHTTPStream stream;
        stream.OpenPost("127.0.0.1", "/p.php", &fields, server.Port());
        EXPECT_FALSE(stream.SendRequest(c.redirects)) << c.reply;
        // The redirect's own reply stays readable after the refusal: 302 / 100 and 307 / 100 both
        // give 3.
        EXPECT_EQ(stream.GetStatus() / 100, 3);
    }
    EXPECT_EQ(other.Connections(), 0);

    // With one redirect allowed, /a leads to /b, and the second redirect is returned as false. Two
    // requests in all show that /c was not asked for.
    LoopbackServer twice(
        {{"HTTP/1.0 302 Found\nLocation: /b\n\n"}, {"HTTP/1.0 302 Found\nLocation: /c\n\n"}});
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/a", nullptr, twice.Port());
    EXPECT_FALSE(stream.SendRequest(1));
    EXPECT_EQ(twice.Requests().size(), 2u);

    LoopbackServer noLocation({{"HTTP/1.0 302 Found\n\n"}});
    // The same stream is opened again after a failed request. A redirect without a Location throws
    // instead of giving false, with the error GetHeader gives for a missing header.
    stream.OpenGet("127.0.0.1", "/a", nullptr, noLocation.Port());
    const NException error = Thrown([&] { stream.SendRequest(1); });
    EXPECT_EQ(Utf8(error.Message()), "Requested HTTP header not found.");
    EXPECT_EQ(error.Code(), 513);
}

TEST(HTTPStream, AStatusOutsideTheSuccessRangeGivesFalse) {
    LoopbackServer server({{"HTTP/1.0 404 Not Found\n\ngone"}});
    NHTTPStream stream;
    // Sending before opening is answered with false, not with an exception.
    EXPECT_FALSE(stream.SendRequest(1)) << "nothing opened";
    stream.OpenGet("127.0.0.1", "/missing", nullptr, server.Port());
    EXPECT_FALSE(stream.SendRequest(1));
    EXPECT_EQ(stream.GetStatus(), 404);
    EXPECT_EQ(Utf8(stream.GetStatusText()), "Not Found");
    // The body of an error reply can still be read after SendRequest has given false.
    EXPECT_EQ(ReadBody(stream), "gone");
}

TEST(HTTPStream, ABodyCutOffBeforeItsLengthThrowsANetworkError) {
    LoopbackServer server({{"HTTP/1.0 200 OK\nContent-Length: 100\n\n" + std::string(40, 'b')}});
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    ASSERT_TRUE(stream.SendRequest(1));
    char buffer[100];
    // Only 40 of the promised 100 bytes arrive. Read must throw instead of returning the 40, or a
    // caller would take the cut body for a complete one.
    const NException error = Thrown([&] { stream.Read(buffer, 100); });
    EXPECT_EQ(Utf8(error.Message()), "The connection ended before the whole reply had arrived.");
    EXPECT_EQ(error.Code(), 512);
}

TEST(HTTPStream, ASilentServerTimesOutInsteadOfHanging) {
    // The two servers stall in different ways, one staying silent and one not reading the request,
    // and both must end in the same error.
    for (Reply::Then then : {Reply::Then::StaySilent, Reply::Then::DoNotRead}) {
        LoopbackServer server({{"", then}});
        NHTTPStream stream;
        stream.SetTimeout(300);
        stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
        const NException error = Thrown([&] { stream.SendRequest(1); });
        EXPECT_EQ(Utf8(error.Message()), "The network connection timed out.");
        EXPECT_EQ(error.Code(), 512);
    }
    // Silent after the header: reading the body times out too.
    LoopbackServer server({{"HTTP/1.0 200 OK\nContent-Length: 10\n\n12345", Reply::Then::StaySilent}});
    NHTTPStream stream;
    stream.SetTimeout(300);
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    // The header arrives whole, so SendRequest succeeds; only 5 of the 10 body bytes follow, and
    // the time limit has to hold in Read as well.
    ASSERT_TRUE(stream.SendRequest(1));
    char buffer[10];
    EXPECT_EQ(Thrown([&] { stream.Read(buffer, 10); }).Code(), 512);
}

TEST(HTTPStream, AnEndlessHeaderIsRefused) {
    // The header line is far over the limit of NHTTPReplyHeader, whose message and code must reach
    // the caller of SendRequest unchanged.
    LoopbackServer server({{"HTTP/1.0 200 OK\nX: " + std::string(100000, 'a') + "\n\n"}});
    NHTTPStream stream;
    stream.OpenGet("127.0.0.1", "/", nullptr, server.Port());
    const NException error = Thrown([&] { stream.SendRequest(1); });
    EXPECT_EQ(Utf8(error.Message()), "Invalid HTTP reply header.");
    EXPECT_EQ(error.Code(), 513);
}

} // namespace
