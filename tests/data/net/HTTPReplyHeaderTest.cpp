/*
 * Feeds reply texts from memory to NHTTPReplyHeader and checks the parsed status and headers,
 * where reading stops, and which error a malformed or oversized reply gives. Read takes the status
 * line first, then header lines up to an empty line, and the getters answer from what it stored.
 * No network is involved.
 */
#include "data/net/NHTTPReplyHeader.h"

#include "../support/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Fill;
using testsupport::Thrown;
using testsupport::Utf8;

TEST(HTTPReplyHeader, ReadsStatusAndHeadersAndStopsAtTheBody) {
    NMemoryStream stream;
    // Mixes CRLF and bare LF line ends and puts spare blanks around the status text, a name and a
    // value; the checks below expect them trimmed.
    Fill(stream, "HTTP/1.1 200  OK \r\n"
                 "Server: test\r\n"
                 "content-LENGTH: 12\n"
                 "X-Empty:\n"
                 " Padded :  a: b  \n"
                 "\r\n"
                 "body follows");
    NHTTPReplyHeader reply;
    reply.Read(stream);
    EXPECT_EQ(reply.GetStatus(), 200);
    EXPECT_EQ(Utf8(reply.GetStatusText()), "OK");
    EXPECT_EQ(reply.GetContentLength(), 12);
    EXPECT_EQ(Utf8(reply.GetHeader("CONTENT-length")), "12");
    // Only the first colon divides name from value, so " Padded :  a: b  " gives "padded" and "a:
    // b".
    EXPECT_EQ(Utf8(reply.GetHeader("padded")), "a: b");
    EXPECT_EQ(Utf8(reply.GetHeader("x-empty")), "");
    ASSERT_EQ(reply.GetHeaders().GetCount(), 4);
    // Sorting ignores case: content-LENGTH, Padded, Server, X-Empty. A plain byte order would put
    // the lower-case name last.
    EXPECT_EQ(Utf8(reply.GetHeaders()[0]->name), "content-LENGTH") << "sorted by name";
    EXPECT_EQ(Utf8(reply.GetHeaders()[3]->name), "X-Empty");
    // "body follows" is 12 bytes long, so the stream must stand exactly at its first byte for the
    // body to be read from there.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize() - 12) << "no byte of the body is taken";

    const NException missing = Thrown([&] { reply.GetHeader("Location"); });
    EXPECT_EQ(Utf8(missing.Message()), "Requested HTTP header not found.");
    EXPECT_EQ(missing.Code(), 513);
}

TEST(HTTPReplyHeader, DamagedRepliesThrowReplyErrors) {
    struct Case {
        std::string reply;
        const char* message;
    };
    // A header that ends without its empty line is an error even when its last line is complete.
    // The last case has 40000 + 30000 characters of mere blanks and carriage returns, which count
    // towards the size limit although they carry nothing.
    const Case cases[] = {
        {"", "Invalid HTTP reply header."},
        {"HTTP/1.0-200-OK\n\n", "Invalid HTTP reply header line."},
        {"HTTP/1.0 200 OK\nno colon here\n\n", "NHTTPStream invalid HTTP reply header line."},
        {"HTTP/1.0 200 OK\nContent-length: -4\n\n", "NHTTPStream invalid HTTP reply header line."},
        {"HTTP/1.0 200 OK\nServer: cut", "NHTTPStream reading HTTP reply header."},
        {"HTTP/1.0 200 OK\n", "NHTTPStream reading HTTP reply header."},
        {"HTTP/1.0 200 OK\nX: " + std::string(70000, 'a') + "\n\n", "Invalid HTTP reply header."},
        {"HTTP/1.0 200 OK\n" + std::string(40000, '\r') + std::string(30000, ' ') + "\n\n",
         "Invalid HTTP reply header."},
    };
    for (const Case& c : cases) {
        NMemoryStream stream;
        Fill(stream, c.reply);
        NHTTPReplyHeader reply;
        const NException error = Thrown([&] { reply.Read(stream); });
        EXPECT_EQ(Utf8(error.Message()), c.message) << c.reply.substr(0, 40);
        EXPECT_EQ(error.Code(), 513);
    }
}

TEST(HTTPReplyHeader, ManyShortHeaderLinesCountTowardsTheLimit) {
    std::string text = "HTTP/1.0 200 OK\n";
    // Steps of 5 bytes end the loop 4 to 8 bytes below kMaxSize. The closing line feed keeps the
    // first text at least 3 bytes under the limit, while the 11 bytes added to the second take it
    // at least 3 over.
    while (text.size() < NHTTPReplyHeader::kMaxSize - 8)
        text += "A: b\n";
    NMemoryStream fits;
    Fill(fits, text + "\n");
    NHTTPReplyHeader reply;
    reply.Read(fits);
    // Every line has the same name, so repeated headers are kept as separate entries.
    EXPECT_GT(reply.GetHeaders().GetCount(), 10000);

    NMemoryStream tooLong;
    Fill(tooLong, text + "A: b\nA: b\n\n");
    EXPECT_EQ(Utf8(Thrown([&] { reply.Read(tooLong); }).Message()), "Invalid HTTP reply header.");
}

} // namespace
