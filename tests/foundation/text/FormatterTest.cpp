/*
 * Checks text formatting with numbered placeholders, the conversion of numbers to text,
 * printf-style formatting, and the scanner that reads values back out of text by a similar
 * pattern. Format and pattern share their syntax: an index in braces, optional flags after it, and
 * escapes for literal braces. Arguments are given one after another and take the indices 0, 1, 2
 * in turn, and the scanner hands its values out in that order too. Number conversions are compared
 * with literals or with snprintf, which follows the process-wide C locale, so a test that changes
 * the locale has to set it back.
 */
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Copies by length rather than up to a zero, so an embedded zero would show up as a difference.
std::u16string Units(const NString& text) {
    std::u16string units;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        units += text[i];
    return units;
}

// Meant for ASCII: a char above 0x7F could widen with its sign, depending on the platform.
std::u16string Widened(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Expects the one exception that unfinished specifications raise, from the formatter and the
// scanner alike. ADD_FAILURE records a missing exception without leaving the caller's loop, and an
// exception of another type passes through to the test framework.
void ExpectSpecificationError(const std::function<void()>& operation) {
    try {
        operation();
        ADD_FAILURE() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Units(exception.Message()), u"Formatting string ends in an argument specification.");
        EXPECT_TRUE(exception.FirstText().IsEmpty());
        EXPECT_EQ(exception.Code(), 0);
    }
}

} // namespace

TEST(Formatter, ArgumentsFillPlaceholdersInIndexOrder) {
    struct Case {
        const char* format;
        std::function<void(NFormatter&)> arguments;
        const char16_t* expected;
    };
    // A brace escapes through doubling, so "{{0}}" is the literal text {0} and takes no argument.
    // A lone } also makes the next character literal, which is why "a}b" loses only the brace. In
    // "{1}{0}" the longer second argument lands in front of the first, so positions must be
    // adjusted as text grows. An argument whose index has no placeholder still uses up that index:
    // with "{0}, {2}" the second one is lost and the third lands at 2.
    const Case cases[] = {
        {"{0}-{1}", [](NFormatter& f) { f.Arg("a").Arg("b"); }, u"a-b"},
        {"{1}-{0}", [](NFormatter& f) { f.Arg("a").Arg("b"); }, u"b-a"},
        {"{0}{1}", [](NFormatter& f) { f.Arg("a").Arg("bb"); }, u"abb"},
        {"{1}{0}", [](NFormatter& f) { f.Arg("a").Arg("bb"); }, u"bba"},
        {"<{2}{0}{1}>", [](NFormatter& f) { f.Arg("0").Arg("1").Arg("2"); }, u"<201>"},
        {"{{0}}", [](NFormatter& f) { f.Arg("unused"); }, u"{0}"},
        {"a}b", [](NFormatter&) {}, u"ab"},
        {"{0} and {0}", [](NFormatter& f) { f.Arg("x"); }, u" and x"}, // the last occurrence wins
        {"{0}, {2}", [](NFormatter& f) { f.Arg("a").Arg("lost").Arg("c"); }, u"a, c"},
        {"{0}{1}", [](NFormatter& f) { f.Arg("only"); }, u"only"},
        {"{0}", [](NFormatter& f) { f.Arg("a").Arg("extra"); }, u"a"},
        {"No codec found for encoding {0}.", [](NFormatter& f) { f.Arg(NString(u"x\u00e9")); },
         u"No codec found for encoding x\u00e9."},
    };
    for (const Case& c : cases) {
        NFormatter formatter(c.format);
        c.arguments(formatter);
        EXPECT_EQ(Units(formatter.GetText()), c.expected) << c.format;
    }
}

TEST(Formatter, SpecificationsShapeNumbers) {
    struct Case {
        const char* format;
        std::function<void(NFormatter&)> argument;
        const char16_t* expected;
    };
    // The width counts digits and not the sign, and padding goes between them: -7 with width 4
    // gives "-   7", five characters. Flags also work before the semicolon, as in "{0x;02}" and
    // "{+0.2}". A plus is written only for values above zero, and 1e-21 counts as zero here.
    // Doubles have four decimals unless the format says otherwise, and a very large width is cut
    // to a limit. An int8_t is formatted as a number, not as a character.
    const Case cases[] = {
        {"{0;04}", [](NFormatter& f) { f.Arg(7); }, u"0007"},
        {"{0; 4}", [](NFormatter& f) { f.Arg(-7); }, u"-   7"},
        {"{0;04}", [](NFormatter& f) { f.Arg(-5); }, u"-0005"},
        {"{0;x}", [](NFormatter& f) { f.Arg(255); }, u"FF"},
        {"{0x;02}", [](NFormatter& f) { f.Arg(10u); }, u"0A"},
        {"{0;+}", [](NFormatter& f) { f.Arg(5); }, u"+5"},
        {"{0;+}", [](NFormatter& f) { f.Arg(0); }, u"0"},
        {"{0;+}", [](NFormatter& f) { f.Arg(7ull); }, u"+7"},
        {"{0;.2} dB", [](NFormatter& f) { f.Arg(1.5); }, u"1.50 dB"},
        {"{0;.1} kHz", [](NFormatter& f) { f.Arg(2.46); }, u"2.5 kHz"},
        {"{0;+.02}", [](NFormatter& f) { f.Arg(0.5); }, u"+0.50"},
        {"{0;+.02}", [](NFormatter& f) { f.Arg(-0.5); }, u"-0.50"},
        {"{0;+.02}", [](NFormatter& f) { f.Arg(1e-21); }, u"0.00"},
        {"{0}", [](NFormatter& f) { f.Arg(1.5); }, u"1.5000"},
        {"{0}", [](NFormatter& f) { f.Arg(1.5f); }, u"1.5000"},
        // A width is for integers: a double keeps its default decimals (the curve's hover text).
        {"{0;02} dB", [](NFormatter& f) { f.Arg(-5.98012); }, u"-5.9801 dB"},
        {"{+0.2} dB", [](NFormatter& f) { f.Arg(3.0); }, u"+3.00 dB"},
        {"{0.1}%", [](NFormatter& f) { f.Arg(12.34); }, u"12.3%"},
        {"{0;099}", [](NFormatter& f) { f.Arg(1); },
         u"00000000000000000000000000000000000000000000000000000000000001"},
        {"{0;04}", [](NFormatter& f) { f.Arg(int8_t(-1)).Arg(uint16_t(1)); }, u"-0001"},
    };
    for (const Case& c : cases) {
        NFormatter formatter(c.format);
        c.argument(formatter);
        EXPECT_EQ(Units(formatter.GetText()), c.expected) << c.format;
    }
}

TEST(Formatter, IndicesOutsideTheTableAreDropped) {
    // Indices 40 and 999 leave no text and take no argument, so "x" goes to {0}.
    EXPECT_EQ(Units(NFormatter("{40}a{0}b{999}").Arg("x").GetText()), u"axb");
    EXPECT_EQ(Units(NFormatter("{-1}{0}").Arg("x").Arg("y").GetText()), u"x");
    EXPECT_EQ(Units(NFormatter("{31}").Arg("").GetText()), u"");
    NFormatter last("{31}");
    // These 31 arguments use up indices 0 to 30, which have no placeholder. "end" then fills index
    // 31, the last one accepted, and "beyond" has no index left.
    for (int i = 0; i < 31; ++i)
        last.Arg(i);
    last.Arg("end").Arg("beyond");
    EXPECT_EQ(Units(last.GetText()), u"end");
}

TEST(Formatter, FormatEndingInsideASpecificationThrows) {
    for (const char* format : {"abc {0", "{", "{0;.2", "x {1;+"})
        ExpectSpecificationError([&] { NFormatter formatter(format); });
}

TEST(Formatter, LongFormatsKeepEveryCharacter) {
    std::string format(600, 'a');
    // The placeholder takes up positions 300 to 302 and its three-character replacement keeps the
    // total at 600, so a lost or doubled character on either side shows as a difference.
    format[300] = '{';
    format[301] = '0';
    format[302] = '}';
    std::string expected = format.substr(0, 300) + "<x>" + format.substr(303);
    const NString text = NFormatter(NString(format.c_str())).Arg("<x>").GetText();
    EXPECT_EQ(Units(text), Widened(expected));
}

TEST(Formatter, CopiesShareOneRecord) {
    NFormatter first("{0}+{1}");
    // The copy refers to the same record, including the index of the next argument: "a" given to
    // the first fills {0}, and "b" given to the second fills {1} and shows in the first.
    NFormatter second = first;
    first.Arg("a");
    second.Arg("b");
    EXPECT_EQ(Units(first.GetText()), u"a+b");
}

TEST(NumberText, IntegersInEveryRadixWithWidthAndPad) {
    struct Case {
        int64_t value;
        int radix;
        int width;
        char16_t pad;
        const char16_t* expected;
    };
    // The magnitude of INT64_MIN does not fit in int64_t, so its digits must come from an unsigned
    // value. Negative numbers keep a minus sign in all radixes instead of showing two's
    // complement. The width is a minimum, so 12345 stays whole at width 3, but it is capped: 100
    // gives a shorter text.
    const Case cases[] = {
        {0, 10, 0, u' ', u"0"},
        {-5, 10, 4, u'0', u"-0005"},
        {-5, 10, 4, u' ', u"-   5"},
        {255, 16, 0, u' ', u"FF"},
        {5, 2, 8, u'0', u"00000101"},
        {INT64_MIN, 10, 0, u' ', u"-9223372036854775808"},
        {INT64_MIN, 16, 0, u' ', u"-8000000000000000"},
        {-1, 2, 0, u' ', u"-1"},
        {12345, 10, 3, u'0', u"12345"},
        {7, 10, 100, u'0', u"00000000000000000000000000000000000000000000000000000000000007"},
        {10, 99, 0, u' ', u"A"}, // radix clamped to 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(Units(NIntegerToString(c.value, c.radix, c.width, c.pad)), c.expected) << c.value;
    EXPECT_EQ(Units(NIntToString(INT32_MIN)), u"-2147483648");
    EXPECT_EQ(Units(NUnsignedToString(UINT64_MAX, 16)), u"FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Units(NUInt16ToString(65535)), u"65535");
    EXPECT_EQ(Units(NCharToString(u'\u00e9')), u"\u00e9");
}

TEST(NumberText, PointersArePointerSizedUnsignedHex) {
    const NString text = NPointerToString(reinterpret_cast<const void*>(uintptr_t(0xAB)));
    // There are two digits per byte, padded with zeros: with 8-byte pointers 0xAB gives 16
    // characters ending in 0AB.
    EXPECT_EQ(text.GetLength(), static_cast<int32_t>(2 * sizeof(void*)));
    EXPECT_EQ(Units(text.Mid(text.GetLength() - 3, 3)), u"0AB");
    const NString high = NPointerToString(reinterpret_cast<const void*>(~uintptr_t(0)));
    // With all bits set the digits are all F, so a minus would mean a signed conversion and a 0
    // would mean a prefix or padding.
    EXPECT_EQ(high.Find(u'-'), -1);
    EXPECT_EQ(high.Find(u'0'), -1);
}

TEST(NumberText, DoublesMatchPrintfInTheCLocale) {
    const double values[] = {
        0.0,           -0.0,        1.5,      2.46,     2.0 / 3.0, 0.125,
        0.375,         2.5,         -1e-7,    1e-300,   1e300,     1.7976931348623157e308,
        123456789.125, -987.654321, 5e-324,   1e15,     1e16,      0.1,
        100.0,         999.9999999, HUGE_VAL, -HUGE_VAL};
    // Large enough for the longest case: the greatest double has 309 digits, and nine decimals, a
    // point and a sign bring that to 320.
    char expected[512];
    for (const double value : values) {
        for (int decimals : {0, 1, 2, 4, 6, 9, 10, 12, 15, 17, 20, 40, 99}) {
            // Below 10 the number means decimals after the point. From 10 on it means significant
            // digits as in %g, so 2/3 with 12 gives 0.666666666667.
            std::snprintf(expected, sizeof expected, decimals < 10 ? "%.*f" : "%.*g", decimals, value);
            EXPECT_EQ(Units(NDoubleToString(value, decimals)), Widened(expected)) << value << " " << decimals;
        }
    }
    EXPECT_EQ(Units(NDoubleToString(2.0 / 3.0, 12)), u"0.666666666667");
}

TEST(NumberText, DoublesIgnoreTheCLocale) {
    const char* german = nullptr;
    // Locale names differ between platforms, so several are tried. A failed setlocale returns null
    // and leaves the locale as it was, so the skip below has nothing to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE", "German_Germany.1252", "German"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            german = name;
            break;
        }
    }
    if (!german)
        GTEST_SKIP() << "no locale with a decimal comma";
    // All three conversions run while the comma locale is active, and the checks wait until it is
    // reset. Leaving it set would change what snprintf writes in other tests.
    const NString text = NDoubleToString(1.5, 2);
    const double read = NString("2.5").ToDouble();
    const NString printed = NString::Format("%.2f %s %d", 1.5, "1,5", 1234567);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Units(text), u"1.50");
    EXPECT_EQ(read, 2.5);
    EXPECT_EQ(Units(printed), u"1.50 1,5 1234567");
}

TEST(NumberText, PrintfFormatIsCutAt8191Characters) {
    EXPECT_EQ(Units(NString::Format("%d-%s", 42, "x")), u"42-x");
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "%+08.3f|%-5d|%5s|%#x|%%|%c|%*d|%.*e|%lld|%zu|%hhd|%.3g|%-*.*s|%Lf|%a", -3.14159, 42, "ab",
                  255u, 'q', 6, -7, 2, 12345.678, -1234567890123ll, size_t(77), 300, 1e-7, -6, 2, "xyz", 2.5L,
                  1.0);
    EXPECT_EQ(Units(NString::Format("%+08.3f|%-5d|%5s|%#x|%%|%c|%*d|%.*e|%lld|%zu|%hhd|%.3g|%-*.*s|%Lf|%a",
                                    -3.14159, 42, "ab", 255u, 'q', 6, -7, 2, 12345.678, -1234567890123ll,
                                    size_t(77), 300, 1e-7, -6, 2, "xyz", 2.5L, 1.0)),
              Widened(expected));
    // A negative precision counts as none given, so 0.5 gets six decimals, and the apostrophe flag
    // adds no grouping. The two results follow each other directly: 0.500000 and 1234567.
    EXPECT_EQ(Units(NString::Format("%.*f%'d", -1, 0.5, 1234567)), u"0.5000001234567");
    const std::string longText(10000, 'q');
    EXPECT_EQ(NString::Format("%s", longText.c_str()).GetLength(), 8191);
    // The byte widens with its sign, so it does not become U+00E9.
    EXPECT_EQ(NString::Format("\xE9")[0], 0xFFE9);
}

TEST(TextScanner, CapturesUpToTheNextPatternCharacter) {
    // The first capture ends at the colon and the second at the end of the text, so {2} is never
    // reached.
    NTextScanner scanner("{0}:{1}:{2}", "12:34");
    EXPECT_EQ(scanner.GetReachedCount(), 2);
    int32_t hours = -1, minutes = -1, seconds = -1;
    EXPECT_TRUE(scanner.ReadInt32(hours));
    EXPECT_TRUE(scanner.ReadInt32(minutes));
    // A failed read returns false and leaves its variable alone, which the -1 below confirms.
    EXPECT_FALSE(scanner.ReadInt32(seconds));
    EXPECT_EQ(hours, 12);
    EXPECT_EQ(minutes, 34);
    EXPECT_EQ(seconds, -1);
}

TEST(TextScanner, OneBlankInThePatternMatchesARunOfBlanks) {
    NTextScanner scanner("{0} {1}", "12   -34");
    int64_t first = 0, second = 0;
    EXPECT_TRUE(scanner.ReadInt64(first));
    EXPECT_TRUE(scanner.ReadInt64(second));
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, -34);
    // The first placeholder counts as reached even though the blank after it never appears in the
    // text.
    NTextScanner mismatch("{0} {1}", "12-34");
    EXPECT_EQ(mismatch.GetReachedCount(), 1);
}

TEST(TextScanner, AnEscapedBlankMatchesARunOfBlanks) {
    NTextScanner scanner("a} {0}", "a  12");
    int32_t value = 0;
    EXPECT_TRUE(scanner.ReadInt32(value));
    EXPECT_EQ(value, 12);
}

TEST(TextScanner, FlagsEscapesAndDoubles) {
    // The pattern reads as a literal {, placeholder 0 with the hexadecimal flag, a literal }, an
    // equals sign, placeholder 1 and the text " dB".
    NTextScanner scanner("{{{0;x}}}={1;.2} dB", "{ff}=-2.5 dB");
    EXPECT_EQ(scanner.GetReachedCount(), 2);
    EXPECT_EQ(scanner.GetIndexCount(), 2);
    EXPECT_EQ(Units(scanner.GetEntry(0).text), u"ff");
    EXPECT_EQ(scanner.GetEntry(0).flags, NTextScanner::kHexadecimal);
    int16_t hex = 0;
    double gain = 0;
    // The flag stored with the entry selects the radix, so "ff" is read as 255 without the caller
    // asking for hexadecimal.
    EXPECT_TRUE(scanner.ReadInt16(hex));
    EXPECT_TRUE(scanner.ReadDouble(gain));
    EXPECT_EQ(hex, 255);
    EXPECT_EQ(gain, -2.5);
}

TEST(TextScanner, AnArgumentWithoutDigitsEndsTheNarrowReading) {
    NTextScanner scanner("{0}/{1}/{2}", "7/x/9");
    int8_t a = -1, b = -1, c = -1;
    EXPECT_TRUE(scanner.ReadInt8(a));
    // "x" has no digits, yet this read succeeds and stores 0. It is the following read that fails,
    // although "9" stands ready in the text.
    EXPECT_TRUE(scanner.ReadInt8(b));
    EXPECT_FALSE(scanner.ReadInt8(c));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, -1);
}

TEST(TextScanner, IndicesOutsideTheTableCaptureNothing) {
    // The 7 is passed over without being stored or counted, so the first read gives index 0, which
    // holds 8. Asking for entry 40 is allowed and gives an empty text.
    NTextScanner scanner("{40}:{0}", "7:8");
    EXPECT_EQ(scanner.GetReachedCount(), 1);
    int32_t value = 0;
    EXPECT_TRUE(scanner.ReadInt32(value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(scanner.GetEntry(40).text.IsEmpty());
}

TEST(TextScanner, MismatchAndPatternEndsStopQuietly) {
    // The literal a fails on b before a placeholder is reached. Such a mismatch shows only in the
    // count, and a } at the end of the pattern is ignored, whereas an unclosed placeholder throws.
    NTextScanner stopped("a{0}", "b12");
    EXPECT_EQ(stopped.GetReachedCount(), 0);
    NTextScanner trailing("{0}}", "5");
    EXPECT_EQ(trailing.GetReachedCount(), 1);
    EXPECT_EQ(Units(trailing.GetEntry(0).text), u"5");
    ExpectSpecificationError([] { NTextScanner scanner("{0;.2", "1"); });
}
