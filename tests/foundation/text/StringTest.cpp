/*
 * Checks the string class and its byte block through observable results: character units,
 * capacity, share count and buffer identity. Text takes one of two forms here, a borrowed 8-bit
 * literal or a counted 16-bit buffer, and many tests run an operation on both because a change
 * moves a literal into a buffer. Sharers of a buffer must separate before one of them is written,
 * so tests often keep a second string and confirm that it did not change. The helpers copy text
 * and bytes into standard strings, so a failure prints the contents.
 */
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reads through the index operator, which widens literal characters, so literals and buffers can
// be checked against the same UTF-16 expectation.
std::u16string Units(const NString& text) {
    std::u16string units;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        units += text[i];
    return units;
}

// Takes exactly Size() bytes, so a terminator held in the block becomes part of the result.
// Expectations for such blocks need a std::string built with an explicit length.
std::string Bytes(const NSharedBytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

// Returns the 16-bit storage itself, or null when VisitText hands over 8-bit units. Equal non-null
// results therefore prove that two strings share one buffer. The pointer owns nothing and is only
// good while that buffer lives unchanged.
const char16_t* BufferOf(const NString& text) {
    return text.VisitText([](const auto* units, int32_t) -> const char16_t* {
        if constexpr (sizeof(*units) == 2)
            return units;
        else
            return nullptr;
    });
}

// Passes only if the operation throws NException with this message and code 0. Returning normally
// adds a failure, and an exception of another type is not caught here.
template <class Operation> void ExpectOutOfMemory(Operation&& operation) {
    try {
        operation();
        ADD_FAILURE() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Units(exception.Message()), u"Out of memory.");
        EXPECT_EQ(exception.Code(), 0);
    }
}

} // namespace

TEST(String, NullPointersGiveTheEmptyLiteral) {
    // The casts pick the constructor overload, since a bare nullptr would fit both pointer types.
    for (const NString& text :
         {NString(static_cast<const char*>(nullptr)), NString(static_cast<const char16_t*>(nullptr)),
          NString::FromNarrow(nullptr), NString()}) {
        EXPECT_TRUE(text.IsLiteral());
        EXPECT_EQ(text.GetLength(), 0);
        // Index 0 equals the length here, so this reads the terminator; even the empty text must
        // have one.
        EXPECT_EQ(text[0], 0);
    }
}

TEST(String, CapacityIsTwoBytesPerCharacterPlusHeaderRoundedToPowerOfTwo) {
    struct Case {
        int32_t characters; // terminator excluded
        int32_t capacity;
    };
    // Each size is the last that fits a block or the first that does not. Three characters and the
    // terminator take 8 bytes, which with an 8-byte header fill 16; four characters take 10 + 8 =
    // 18 and move up to 32.
    for (const Case c : {Case{0, 16}, {3, 16}, {4, 32}, {11, 32}, {12, 64}, {27, 64}, {28, 128}}) {
        // CapacityFor counts the terminator, hence the + 1.
        EXPECT_EQ(NString::CapacityFor(c.characters + 1), c.capacity) << c.characters;
        NString text;
        text.AppendRepeated(u'x', c.characters);
        if (c.characters > 0) {
            EXPECT_EQ(text.GetCapacity(), c.capacity) << c.characters;
        }
    }
}

TEST(String, AppendingToALiteralMakesAUniqueBuffer) {
    NString text = "ab";
    EXPECT_TRUE(text.IsLiteral());
    // The literal's storage is not the string's own, so the append has to copy "ab" into a new
    // buffer first. Three characters and the terminator then give the smallest capacity, 16.
    text += "c";
    EXPECT_FALSE(text.IsLiteral());
    EXPECT_EQ(text.GetCapacity(), 16);
    EXPECT_EQ(text.GetShareCount(), 1);
    EXPECT_EQ(Units(text), u"abc");
}

TEST(String, ChangingOneOfTwoSharersLeavesTheOtherUnchanged) {
    NString a(u"abc");
    NString b = a;
    EXPECT_EQ(BufferOf(a), BufferOf(b));
    EXPECT_EQ(a.GetShareCount(), 2);
    // The append must detach b before writing. Afterwards a holds the old buffer alone, so its
    // count falls from 2 to 1.
    b += "d";
    EXPECT_EQ(Units(a), u"abc");
    EXPECT_EQ(Units(b), u"abcd");
    EXPECT_EQ(a.GetShareCount(), 1);
    NString c = a;
    // Removing from the front moves the remaining characters down, which would damage a if it were
    // done in the shared buffer.
    c.Remove(0, 1);
    EXPECT_EQ(Units(a), u"abc");
    EXPECT_EQ(Units(c), u"bc");
    a = a; // self-assignment keeps the text
    EXPECT_EQ(Units(a), u"abc");
}

TEST(String, UniqueBufferGrowsInPlaceAndNeverShrinks) {
    NString text(u"a");
    // 100 units take 200 bytes, and with the 8-byte header 208, which rounds up to 256.
    text.ReserveUnique(100);
    const int32_t capacity = text.GetCapacity();
    EXPECT_EQ(capacity, 256);
    // A request below the present capacity is no order to shrink: on an unshared buffer both block
    // and text stay as they are.
    text.ReserveUnique(2);
    EXPECT_EQ(text.GetCapacity(), capacity);
    EXPECT_EQ(Units(text), u"a");
}

TEST(String, ReserveOnSharedBufferCutsTheCopy) {
    NString a(u"abcdef");
    NString b = a;
    // The count includes the terminator, so 3 units leave room for two characters and the copy is
    // cut to "ab". A caller who wants to keep the text must ask for at least its length + 1.
    b.ReserveUnique(3);
    EXPECT_EQ(Units(b), u"ab");
    EXPECT_EQ(Units(a), u"abcdef");
}

// The source of each change is the string being changed. If the block were replaced or its
// characters moved before the source was read, the copy would come from released or overwritten
// memory.
TEST(String, AppendingAStringToItselfDoublesIt) {
    NString literal = "ab";
    literal += literal;
    EXPECT_EQ(Units(literal), u"abab");
    NString buffer(u"xyz");
    // The text grows from 3 to 6 to 12 characters, which need 16, 32 and 64 bytes by the capacity
    // rule, so the source does not fit its old block after either append.
    buffer += buffer;
    buffer += buffer;
    EXPECT_EQ(Units(buffer), u"xyzxyzxyzxyz");
    EXPECT_EQ(buffer[buffer.GetLength()], 0);
    NString inserted(u"ab");
    // Inserting "ab" between a and b gives a + ab + b. The tail has to move to make room, and that
    // tail is also part of the source.
    inserted.Insert(1, inserted);
    EXPECT_EQ(Units(inserted), u"aabb");
    NString wide(u"ab");
    // Here the string gets only a raw pointer and cannot compare string objects to notice the
    // overlap; it has to recognise or preserve its own storage.
    wide.AppendWide(BufferOf(wide), 2);
    EXPECT_EQ(Units(wide), u"abab");
}

TEST(String, MidClampsAndSharesTheWholeText) {
    const NString text(u"abcdef");
    // A range that covers the whole text shares the buffer instead of copying it.
    EXPECT_EQ(BufferOf(text.Mid(0, 6)), BufferOf(text));
    // A start at the end, a negative start and a zero count each yield a literal, so no buffer is
    // allocated. The negative start is not moved up to 0, or the second call would have returned
    // characters.
    EXPECT_TRUE(text.Mid(6, 1).IsLiteral());
    EXPECT_TRUE(text.Mid(-1, 2).IsLiteral());
    EXPECT_TRUE(text.Mid(2, 0).IsLiteral());
    EXPECT_EQ(Units(text.Mid(2, 100)), u"cdef");
    const NString literal = "abcdef";
    // A part of a literal is copied into a buffer, while the full range below stays a literal.
    EXPECT_FALSE(literal.Mid(1, 2).IsLiteral());
    EXPECT_EQ(Units(literal.Mid(1, 2)), u"bc");
    EXPECT_TRUE(literal.Mid(0, 6).IsLiteral());
}

TEST(String, InsertAndRemoveClampTheirRanges) {
    struct Case {
        const char* text;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own operation.
        void (*change)(NString&);
        const char16_t* expected;
    };
    // Insert positions past the end append. Remove cuts its count at the end of the text, but
    // ignores a start of -1 or one equal to the length instead of moving it into range.
    const Case cases[] = {
        {"ab", [](NString& s) { s.Insert(99, "x"); }, u"abx"},
        {"ab", [](NString& s) { s.Insert(0, "x"); }, u"xab"},
        {"ab", [](NString& s) { s.InsertCharacter(1, u'-'); }, u"a-b"},
        {"ab", [](NString& s) { s.InsertCharacter(5, u'-'); }, u"ab-"},
        {"abc", [](NString& s) { s.Remove(1, 100); }, u"a"},
        {"abc", [](NString& s) { s.Remove(-1, 1); }, u"abc"},
        {"abc", [](NString& s) { s.Remove(3, 1); }, u"abc"},
        {"abc", [](NString& s) { s.Remove(1, 0); }, u"abc"},
        {"abc", [](NString& s) { s.Remove(0, NString::kMaxCount); }, u""},
    };
    for (const Case& c : cases) {
        NString text = c.text;
        c.change(text);
        EXPECT_EQ(Units(text), c.expected) << c.text;
        // Each change must also leave the terminator in place behind the new length.
        EXPECT_EQ(text[text.GetLength()], 0);
    }
}

TEST(String, FindAndFindLastClampTheirStart) {
    const NString banana = "banana";
    // FindLast searches backwards from its start. From 100 it begins at the last character and
    // finds index 5; from 4 it passes the n and finds 3; a negative start leaves nothing to
    // search.
    EXPECT_EQ(banana.FindLast(u'a', 100), 5);
    EXPECT_EQ(banana.FindLast(u'a', 4), 3);
    EXPECT_EQ(banana.FindLast(u'a', -1), -1);
    // A start equal to the length is allowed and finds nothing.
    EXPECT_EQ(banana.Find(u'a', 6), -1);
    EXPECT_EQ(banana.Find(u'a', 2), 3);
    EXPECT_EQ(banana.Find(u'x'), -1);
}

TEST(String, FindNoCaseFoldsOnlyAsciiLetters) {
    const NString banana(u"banana");
    // Matching "NaN" from index 2 succeeds, but from index 3 only "ana" is left. An empty pattern
    // counts as not found, even though a start of 0 is valid.
    EXPECT_EQ(banana.FindNoCase("NaN"), 2);
    EXPECT_EQ(banana.FindNoCase("NaN", 3), -1);
    EXPECT_EQ(banana.FindNoCase(""), -1);
    EXPECT_EQ(banana.FindNoCase("a", 7), -1);
    // Accents are kept apart here, unlike in HashNoCase, which ignores them.
    EXPECT_EQ(NString(u"caf\u00e9").FindNoCase("E"), -1);
}

TEST(String, ReplacementsNeverSearchTheInsertedText) {
    NString text = "aba";
    // The replacement contains the character searched for. Scanning must resume behind the
    // inserted "aa", or the replacing would feed itself without end; the count of 2 covers only
    // the original letters.
    EXPECT_EQ(text.ReplaceCharacter(u'a', "aa"), 2);
    EXPECT_EQ(Units(text), u"aabaa");
    NString none = "xyz";
    EXPECT_EQ(none.ReplaceCharacter(u'a', "b"), 0);
    // With no match the string is not converted to a buffer, so a fruitless replace costs no
    // allocation.
    EXPECT_TRUE(none.IsLiteral());
    NString removed(u"a,b,c");
    EXPECT_EQ(removed.ReplaceCharacter(u',', ""), 2);
    EXPECT_EQ(Units(removed), u"abc");

    NString phrase = "Hello hello HELLO";
    // Each of the three matches grows from 5 to 11 characters, so the result has 3 * 11 + 2 spaces
    // = 35. Room has to be found for the growth while the unread part of the text is preserved.
    EXPECT_EQ(phrase.ReplaceNoCase("hello", "hello hello"), 3);
    EXPECT_EQ(Units(phrase), u"hello hello hello hello hello hello");
    // An empty pattern replaces nothing; treating it as a match would never advance.
    EXPECT_EQ(phrase.ReplaceNoCase("", "x"), 0);
    NString self(u"ab");
    // Pattern, replacement and target are one object, so neither argument may be read after the
    // target has been altered.
    EXPECT_EQ(self.ReplaceNoCase(self, self), 1);
    EXPECT_EQ(Units(self), u"ab");
}

TEST(String, TrimmingRemovesBlanksControlsAndOptionallyDigits) {
    const NString text(u" \t12 ab 3\n ");
    NString left = text;
    left.TrimLeft();
    EXPECT_EQ(Units(left), u"12 ab 3\n ");
    NString right = text;
    right.TrimRight();
    EXPECT_EQ(Units(right), u" \t12 ab 3");
    EXPECT_EQ(Units(text.Trimmed()), u"12 ab 3");
    EXPECT_EQ(Units(text), u" \t12 ab 3\n ");
    NString digits = text;
    // Blanks and digits are removed in any mixture: the left side loses space, tab, "12" and the
    // space before a, the right side loses " 3", the line feed and the last space.
    digits.TrimLeftBlanksAndDigits();
    digits.TrimRightBlanksAndDigits();
    EXPECT_EQ(Units(digits), u"ab");
    NString blank(u"  ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(String, WhitespaceAndControlCharacterFilters) {
    // Holds both kinds of control character: tab and line feed, which also count as whitespace,
    // and 0x01 and 0x1F, which do not usually.
    const NString text(u"a\x01 b\tc\nd\x1f");
    NString removed = text;
    // Drops the space and all four control characters, so it removes more than blanks.
    removed.RemoveWhitespace();
    EXPECT_EQ(Units(removed), u"abcd");
    NString controls = text;
    // Tab and line feed survive this filter, whereas ControlCharactersToSpaces below turns them
    // into spaces too.
    controls.RemoveControlCharacters();
    EXPECT_EQ(Units(controls), u"a b\tc\nd");
    NString spaces = text;
    spaces.ControlCharactersToSpaces();
    EXPECT_EQ(Units(spaces), u"a  b c d ");
    NString filtered(u"a-b.9\u0161");
    // Letters and digits pass; punctuation and the letter U+0161, which is outside ASCII, are
    // dropped.
    filtered.ApplyCharFilter(NAlphaStrictFilter);
    EXPECT_EQ(Units(filtered), u"ab9");
}

TEST(String, CaseChangesOnlyAsciiLetters) {
    const NString text(u"aZ\u00e9\u00c9-");
    EXPECT_EQ(Units(text.ToUpper()), u"AZ\u00e9\u00c9-");
    EXPECT_EQ(Units(text.ToLower()), u"az\u00e9\u00c9-");
    const NString digits = "123";
    // Nothing needs changing in "123", so the result remains a literal without a copy.
    EXPECT_TRUE(digits.ToUpper().IsLiteral());
    EXPECT_TRUE(digits.IsDigits());
    // Empty text has no character that breaks the rule and passes, so callers that need a number
    // must test for emptiness separately.
    EXPECT_TRUE(NString().IsDigits());
    EXPECT_FALSE(NString("12a").IsDigits());
}

TEST(String, ToIntegerReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        int radix;
        int64_t value;
        int32_t used;
    };
    // The last column counts consumed characters, sign included. A lone "-" uses 1 yet gives 0,
    // while a plus or leading space is not accepted and uses none. "102" in radix 2 stops at the 2
    // and gives binary 10. The 20-digit row is 2^64 + 1, which wraps to 1 with all digits still
    // consumed.
    const Case cases[] = {
        {"-12kHz", 10, -12, 3},
        {"ff", 16, 255, 2},
        {"FFg", 16, 255, 2},
        {"+5", 10, 0, 0},
        {" 5", 10, 0, 0},
        {"-", 10, 0, 1},
        {"", 10, 0, 0},
        {"102", 2, 2, 2},
        {"777", 8, 511, 3},
        {"a", 10, 0, 0},
        {"fz", 36, 15, 1},                   // radix clamped to 16: no letter beyond f is a digit
        {"18446744073709551617", 10, 1, 20}, // wraps
        {"-9223372036854775808", 10, INT64_MIN, 20},
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so a call that fails to store the count is
        // noticed.
        int32_t used = -1;
        EXPECT_EQ(NString(c.text).ToInteger(c.radix, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        // Repeats the parse on a 16-bit buffer and leaves out the count pointer, which is
        // optional.
        EXPECT_EQ(NString::FromNarrow(c.text).ToInteger(c.radix), c.value) << c.text;
    }
}

TEST(String, ToDoubleReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Read alike by every C library's atof.
    const Case common[] = {
        {"  2.5 dB", 2.5},
        {"-1e3x", -1000.0},
        {"+4", 4.0},
        {".5", 0.5},
        {"1e", 1.0},
        {"abc", 0.0},
        {"", 0.0},
        {"--5", 0.0},
        {"+-5", 0.0},
        {"- 5", 0.0},
        {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL},
        {"1e-999", 0.0},
        {"\t\n12,5", 12.0},
        {"0.1", 0.1},
        {"00012.50e+1", 125.0},
        {"-.", 0.0},
        {"0.0000001e320", HUGE_VAL},
        {"1000000e-400", 0.0},
    };
    // The exponent applies to the whole mantissa before range is judged: "0.0000001e320" is 1e313,
    // beyond a double, and gives infinity, while "1000000e-400" is 1e-394 and gives zero. An
    // exponent mark without digits, as in "1e", is ignored.
    for (const Case& c : common) {
        EXPECT_EQ(NString(c.text).ToDouble(), c.value) << c.text;
        // The agreement relies on the program running in the C locale, where a comma is no decimal
        // separator.
        EXPECT_EQ(NString(c.text).ToDouble(), std::atof(c.text)) << c.text;
    }
    // However long the number, all of it is read.
    const std::string zeros(3000, '0');
    // The digits that matter come after 3000 zeros, so a parser with a fixed-size copy would lose
    // them.
    EXPECT_EQ(NString::FromNarrow((zeros + "1.5 dB").c_str()).ToDouble(), 1.5);
    // The mantissa alone overflows a double and the exponent alone underflows, yet together they
    // make 1. The two have to be combined before conversion.
    EXPECT_EQ(NString::FromNarrow(("1" + zeros + "e-3000").c_str()).ToDouble(), 1.0);
    // Decimal only: no hexadecimal form, no infinity or NaN.
    for (const Case c : {Case{"0x10", 0.0}, {"inf", 0.0}, {"-nan", 0.0}, {"infinity", 0.0}})
        EXPECT_EQ(NString(c.text).ToDouble(), c.value) << c.text;
    // Characters outside ASCII end the number instead of being cut to bytes.
    EXPECT_EQ(NString(u"1\u0131").ToDouble(), 1.0);
}

// Hash tables need equal texts to hash alike, and the reverse is not promised. For "aBc" the value
// is 0x61 ^ (0x62 << 1) ^ (0x63 << 2) = 0x61 ^ 0xC4 ^ 0x18C = 0x129.
TEST(String, HashIgnoresCaseAndAccentsLikeTheComparison) {
    EXPECT_EQ(NString("ABC").HashNoCase(), NString(u"abc").HashNoCase());
    // ASCII texts keep their hash: the low byte of each lowered character, shifted by its index.
    EXPECT_EQ(NString("aBc").HashNoCase(), uint32_t('a' ^ ('b' << 1) ^ ('c' << 2)));
    EXPECT_EQ(NString().HashNoCase(), 0u);
    // Apart from case, these 20-character texts agree only at indexes 0 and 4, so the hash does
    // not depend on the other letters.
    EXPECT_EQ(NString("aXXXbYYYYYYYYYYYYYYY").HashNoCase(), NString(u"AzzzBqqqqqqqqqqqqqqq").HashNoCase());
    // Sixteen different letters hash like the first one alone. Collisions are therefore easy to
    // get, and a matching hash must still be confirmed by comparing the texts.
    EXPECT_EQ(NString("abcdefghijklmnop").HashNoCase(), NString("a").HashNoCase());
    // Characters at or above U+0080 hash by their low byte, sign-extended.
    EXPECT_EQ(NString(u"\u00d7").HashNoCase(), 0xFFFFFFD7u);

    // Every pair that NCompareNoCase finds equal hashes alike.
    const char16_t* alphabet[] = {u"e",      u"E", u"\u00e9", u"\u00c9", u"\u00ea",
                                  u"\u1e17", u"a", u"\u00c5", u"z",      u"\u00c6"};
    // Every pair of letters is placed in a 3-character and a 19-character text, 200 in all, so
    // both short texts and sampled long ones are covered.
    std::vector<NString> texts;
    for (const char16_t* x : alphabet) {
        for (const char16_t* y : alphabet) {
            texts.push_back(NString(x) + NString(y) + "x");
            texts.push_back(NString(x) + "bcdefghijklmnopqr" + NString(y));
        }
    }
    for (const NString& a : texts) {
        for (const NString& b : texts) {
            // Only this direction is required; unequal texts may share a hash.
            if (NCompareNoCase(a, b) == 0) {
                EXPECT_EQ(a.HashNoCase(), b.HashNoCase());
            }
        }
    }
}

TEST(String, EightBitTextIsWidenedAsSignedBytes) {
    const NString literal = "\xE9";
    // The byte 0xE9 is -23 as a signed char, which widens to 0xFFE9 and not to U+00E9.
    EXPECT_EQ(literal[0], 0xFFE9);
    const NString copy = NString::FromNarrow("\xE9z");
    EXPECT_FALSE(copy.IsLiteral());
    EXPECT_EQ(Units(copy), u"\uFFE9z");
    // Narrowing keeps the low byte of 0xFFE9, so the original byte comes back.
    EXPECT_EQ(Bytes(copy.ConvertToNarrow(false)), "\xE9z");
    EXPECT_TRUE(literal == copy.Mid(0, 1));
}

TEST(String, NarrowConversionTakesTheBaseLetterLowByte) {
    const NString text(u"\u00e9\u20ac\u00c6a");
    // U+00E9 becomes its base letter e. U+20AC and U+00C6 have none and give their low bytes AC
    // and C6. The literal is split because a following "a" would be read as another hex digit of
    // the escape.
    EXPECT_EQ(Bytes(text.ConvertToNarrow(false)), "e\xAC\xC6"
                                                  "a");
    // Asking for the terminator adds it to the size, so the expected length is 4 + 1.
    EXPECT_EQ(Bytes(text.ToNarrow(true)), std::string("e\xAC\xC6"
                                                      "a",
                                                      5));
    const NString literal = "lit";
    // A literal is already narrow and terminated, so its own storage is lent without a copy; size
    // 4 is "lit" plus the terminator.
    const NSharedBytes borrowed = literal.ToNarrow(true);
    EXPECT_TRUE(borrowed.IsBorrowed());
    EXPECT_EQ(borrowed.Size(), 4);
    const char* own =
        literal.VisitText([](const auto* units, int32_t) { return reinterpret_cast<const char*>(units); });
    EXPECT_EQ(reinterpret_cast<const char*>(borrowed.Data()), own);
}

TEST(String, ToWideLendsTheBufferAndWidensLiterals) {
    const NString text(u"ab");
    const NSharedBytes wide = text.ToWide(true);
    // Two characters and the terminator make 6 bytes. The block points into the string's buffer,
    // so it must not be used after that buffer is gone.
    EXPECT_TRUE(wide.IsBorrowed());
    EXPECT_EQ(wide.Data(), reinterpret_cast<const uint8_t*>(BufferOf(text)));
    EXPECT_EQ(wide.Size(), 6);
    // 8-bit units cannot serve as wide ones, so this block owns its data and outlives the
    // temporary string.
    const NSharedBytes widened = NString("a\xE9").ToWide(false);
    EXPECT_FALSE(widened.IsBorrowed());
    // Asserted rather than expected, because the next check reads two whole units from the block.
    ASSERT_EQ(widened.Size(), 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(widened.Data()), 2), u"a\uFFE9");
}

TEST(String, Utf8OfLiteralsIsBorrowedOnlyWhenAscii) {
    // The block borrows the literal's static storage, so it stays readable after the temporary
    // string is destroyed.
    const NSharedBytes ascii = NString("abc").ToUTF8OrLiteral(false);
    EXPECT_TRUE(ascii.IsBorrowed());
    EXPECT_EQ(Bytes(ascii), "abc");
    EXPECT_EQ(Bytes(NString(u"\u00e9").ToUTF8OrLiteral(true)), std::string("\xC3\xA9", 3));
    // 0x80 reads as U+FF80, which takes three UTF-8 bytes, so the literal's one byte cannot be
    // lent.
    EXPECT_FALSE(NString("\x80").ToUTF8OrLiteral(false).IsBorrowed());
}

TEST(String, AssigningBytesStopsAtZeroOrTheBlockEnd) {
    NSharedBytes narrow;
    narrow.Resize(5);
    std::memcpy(narrow.MutableData(), "ab\0cd", 5);
    NString text = "old";
    text.AssignNarrowBytes(narrow);
    EXPECT_EQ(Units(text), u"ab");
    // The block now ends right after "ab" with no zero in it, so its size has to bound the
    // reading.
    narrow.Resize(2);
    text.AssignNarrowBytes(narrow);
    EXPECT_EQ(Units(text), u"ab");

    NSharedBytes wide;
    // Seven bytes hold three units and half of the fourth, so the terminator in the source array
    // is never copied whole.
    wide.Resize(7); // an odd byte is not a character
    const char16_t units[] = {u'x', u'\u00e9', u'y', 0};
    std::memcpy(wide.MutableData(), units, 7);
    text.AssignWideBytes(wide);
    EXPECT_EQ(Units(text), u"x\u00e9y");
    // Bytes 2 and 3 are the second unit; clearing them ends the text after x.
    std::memset(wide.MutableData() + 2, 0, 2);
    text.AssignWideBytes(wide);
    EXPECT_EQ(Units(text), u"x");
}

TEST(String, EqualityComparesUnitsOfLiteralsAndBuffers) {
    EXPECT_TRUE(NString("abc") == NString(u"abc"));
    EXPECT_FALSE(NString("abc") == NString(u"abd"));
    EXPECT_FALSE(NString("abc") == NString("ab"));
    EXPECT_TRUE(NString() == NString(u""));
    EXPECT_EQ(Units("x" + NString(u"y") + "z"), u"xyz");
}

TEST(String, OverflowingSizesThrowOutOfMemoryAndLeaveTheStringUnchanged) {
    ExpectOutOfMemory([] { NString::CapacityFor(NString::kMaxCount); });
    NString text(u"keep");
    // A second sharer makes it visible if a failing call detaches the string before it throws.
    NString shared = text;
    // 600,000,000 characters need about 1.2 billion bytes. The next power of two is 2^31, one more
    // than an int32_t can hold, so the size must be refused before anything is allocated.
    ExpectOutOfMemory([&] { text.AppendRepeated(u'x', 600'000'000); });
    ExpectOutOfMemory([&] { text.AppendRepeated(u'x', NString::kMaxCount); });
    ExpectOutOfMemory([&] { text.ReserveUnique(NString::kMaxCount); });
    EXPECT_EQ(Units(text), u"keep");
    // Still 2, so the failed calls neither detached nor released the shared buffer.
    EXPECT_EQ(text.GetShareCount(), 2);
    NString literal = "lit";
    // 2^30 units are 2^31 bytes, again past the range; the string must stay a literal.
    ExpectOutOfMemory([&] { literal.ReserveUnique(1 << 30); });
    EXPECT_TRUE(literal.IsLiteral());
}

TEST(String, SharedBuffersSurviveCopiesOnManyThreads) {
    const NString text(u"shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                // All threads copy the same string at once, so they raise and lower one share
                // count together, which only works if those steps are atomic.
                NString copy = text;
                NString other = copy;
                // Detaches other from the buffer that the remaining threads are still reading.
                other += "!";
                EXPECT_EQ(copy.GetLength(), 22);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Only meaningful after the joins, when every copy is gone. A lost increment or decrement
    // would leave a count other than 1.
    EXPECT_EQ(text.GetShareCount(), 1);
}

TEST(SharedBytes, WritersCopySharedOrBorrowedBlocks) {
    NSharedBytes a;
    EXPECT_EQ(a.Size(), 0);
    a.Resize(3);
    std::memcpy(a.MutableData(), "abc", 3);
    NSharedBytes b = a;
    EXPECT_EQ(a.ShareCount(), 2);
    // Asking for mutable data is what detaches b, so the pointer must be fetched again through the
    // block and not kept from before the copy.
    b.MutableData()[0] = 'x';
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_EQ(Bytes(b), "xbc");
    EXPECT_EQ(a.ShareCount(), 1);
    // Growing and then shrinking keeps the leading bytes; the added bytes are not inspected, as no
    // value is expected of them.
    b.Resize(5);
    b.Resize(2);
    EXPECT_EQ(Bytes(b), "xb");

    uint8_t external[4] = {'q', 'r', 's', 't'};
    NSharedBytes borrowed = NSharedBytes::Borrow(external, 4);
    EXPECT_TRUE(borrowed.IsBorrowed());
    EXPECT_EQ(borrowed.Data(), external);
    // The first write access copies all four bytes into an owned block, so the external array
    // keeps its q.
    borrowed.MutableData()[0] = 'Q';
    EXPECT_FALSE(borrowed.IsBorrowed());
    EXPECT_EQ(external[0], 'q');
    EXPECT_EQ(Bytes(borrowed), "Qrst");
}
