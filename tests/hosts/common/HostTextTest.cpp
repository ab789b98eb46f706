/*
 * Checks NCopyHostText, which copies a string into a fixed buffer of a host, for both char and
 * char16_t units. Each copy goes into a buffer filled with a marker, so the tests see the text,
 * its terminator and any write past the size they passed.
 */
#include "hosts/common/NHostText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

/// A host buffer with guard bytes after the part handed to the copy.
template <class Unit> struct GuardedBuffer {
    static constexpr int32_t kGuard = 8;
    // GuardIntact reads 8 units from the given size on, so sizes up to 64 stay inside the array;
    // at 64 the last unit read is 71.
    Unit units[64 + kGuard];
    explicit GuardedBuffer() {
        // None of the copied texts contains '#', so any unit written into the guard, a terminator
        // included, shows up.
        for (Unit& unit : units)
            unit = Unit('#');
    }
    bool GuardIntact(int32_t size) const {
        for (int32_t i = size; i < size + kGuard; ++i)
            if (units[i] != Unit('#'))
                return false;
        return true;
    }
};

struct NarrowCase {
    const char* text;
    int32_t size;
    // Limits the text without its terminator, whereas size includes it, so the smaller of size - 1
    // and this limit wins: 64 and 24 keep 24 characters, 10 and 24 keep 9.
    int32_t maxCharacters;
    const char* expected;
};

TEST(HostText, NarrowCopiesAreCutToTheBufferAndTheCharacterLimitAndAlwaysTerminated) {
    const NarrowCase cases[] = {
        {"Gain", 8, NString::kMaxCount, "Gain"},
        {"Frequency", 8, NString::kMaxCount, "Frequen"},
        {"Frequency", 1, NString::kMaxCount, ""},
        {"", 8, NString::kMaxCount, ""},
        {"Envelope point 12 smoothing X", 64, 24, "Envelope point 12 smooth"},
        {"Envelope point 12 smoothing X", 10, 24, "Envelope "},
        {"Quality", 32, 0, ""},
    };
    for (const NarrowCase& c : cases) {
        GuardedBuffer<char> buffer;
        NCopyHostText(buffer.units, c.size, NString(c.text), c.maxCharacters);
        EXPECT_STREQ(buffer.units, c.expected) << c.text << " into " << c.size;
        EXPECT_TRUE(buffer.GuardIntact(c.size)) << c.text << " into " << c.size;
    }
}

TEST(HostText, NullOrEmptyBuffersReceiveNothing) {
    // The casts pick the char and the char16_t form, since a bare nullptr names neither.
    NCopyHostText(static_cast<char*>(nullptr), 16, NString("Gain"));
    NCopyHostText(static_cast<char16_t*>(nullptr), 16, NString("Gain"));
    char narrow[2] = {'#', '#'};
    NCopyHostText(narrow, 0, NString("Gain"));
    NCopyHostText(narrow, -5, NString("Gain"));
    EXPECT_EQ(narrow[0], '#');
}

TEST(HostText, WideCopiesAreCutWithoutSplittingASurrogatePair) {
    // U+1D11E (a clef) takes two code units.
    const NString text(u"ab\U0001D11Ecd");
    // The text is 6 units long and size counts the terminator. Size 5 leaves 4 units, enough for
    // "ab" and the pair; size 4 leaves 3, which would take only half of the pair, so the copy
    // stops after "ab".
    struct Case {
        int32_t size;
        std::u16string expected;
    } cases[] = {{16, u"ab\U0001D11Ecd"}, {5, u"ab\U0001D11E"}, {4, u"ab"}, {3, u"ab"}, {1, u""}};
    for (const Case& c : cases) {
        GuardedBuffer<char16_t> buffer;
        NCopyHostText(buffer.units, c.size, text);
        EXPECT_EQ(std::u16string(buffer.units), c.expected) << c.size;
        EXPECT_TRUE(buffer.GuardIntact(c.size)) << c.size;
    }
    GuardedBuffer<char16_t> limited;
    NCopyHostText(limited.units, 64, NString("Frequency"), 4);
    EXPECT_EQ(std::u16string(limited.units), u"Freq");
}

} // namespace
