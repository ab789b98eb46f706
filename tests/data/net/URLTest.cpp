/*
 * Checks through tables of cases how a URL is split into host, path and port, and how text is
 * percent-encoded. Paths and values have separate encoders, so each encoding row states both
 * results for one text. A further case needs only another row.
 */
#include "data/net/NURL.h"

#include "../support/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Utf8;

TEST(URL, ParseSplitsHostPathAndPort) {
    struct Case {
        const char* url;
        const char* host;
        const char* path;
        uint16_t port;
    };
    // A port that is zero, negative, above 65535 or not a number falls back to 80 without an
    // error. The scheme is dropped in either case, the host keeps its case, and a missing path
    // becomes "/".
    const Case cases[] = {
        {"http://example.org:81", "example.org", "/", 81},
        {"http://example.org", "example.org", "/", 80},
        {"http://example.org/a/b.php?x=1", "example.org", "/a/b.php?x=1", 80},
        {"example.org:8080/x", "example.org", "/x", 8080},
        {"HTTP://Host:0/p", "Host", "/p", 80},
        {"http://host:abc/p", "host", "/p", 80},
        {"http://host:70000/p", "host", "/p", 80},
        {"http://host:-5/p", "host", "/p", 80},
        {"ftp://host:21/file", "host", "/file", 21},
        {"", "", "/", 80},
    };
    for (const Case& c : cases) {
        // The outputs start with wrong values, so a parser that leaves one untouched fails, even
        // for the empty URL.
        NString host = "old";
        NString path = "old";
        uint16_t port = 1;
        NParseURL(NString::FromNarrow(c.url), host, path, port);
        EXPECT_EQ(Utf8(host), c.host) << c.url;
        EXPECT_EQ(Utf8(path), c.path) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
}

TEST(URL, EncodersWorkOnUtf8BytesSoNoCharacterTurnsIntoAnother) {
    struct Case {
        const char16_t* text;
        const char* path;
        const char* value;
    };
    // The path encoder leaves "/", "&", "+", "%", "=" and "~" alone, so it does not escape an
    // existing "%20" again. The value encoder escapes them all, and "." too.
    const Case cases[] = {
        {u"/a b.php", "/a%20b.php", "%2Fa%20b%2Ephp"},
        {u"x y&z", "x%20y&z", "x%20y%26z"},
        {u"a+b%c=d", "a+b%c=d", "a%2Bb%25c%3Dd"},
        {u"tab\there", "tab%09here", "tab%09here"},
        {u"caf\u00e9", "caf%C3%A9", "caf%C3%A9"},
        // U+0141 and U+2041 share their low byte with "A" and "A": they must not become it.
        {u"\u0141\u2041", "%C5%81%E2%81%81", "%C5%81%E2%81%81"},
        {u"\U0001F600", "%F0%9F%98%80", "%F0%9F%98%80"},
        {u"AZaz09~", "AZaz09~", "AZaz09%7E"},
        {u"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(NEncodeURLPath(NString(c.text))), c.path) << c.path;
        EXPECT_EQ(Utf8(NEncodeURLValue(NString(c.text))), c.value) << c.value;
    }
}

} // namespace
