/*
 * Checks the error boundary around calls, the exception class it treats as expected, the
 * replaceable table of memory functions and the system error text. The hooks and handlers passed
 * in are plain functions, so they leave what they saw in globals. Tests that change process-wide
 * state, the report hook or the memory table, put it back for the tests that follow.
 */
#include "foundation/NException.h"
#include "platform/NPlatformError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Copies the text unit by unit into a standard string, so comparisons are exact and do not depend
// on how NString compares.
std::u16string Units(const NString& text) {
    std::u16string units;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        units += text[i];
    return units;
}

std::vector<std::u16string> gReports;

void Collect(const NString& text) {
    gReports.push_back(Units(text));
}

/// Installs the collecting report hook for one test.
class Boundary : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is shared by all tests of the fixture, so reports of an earlier one have to go
        // first.
        gReports.clear();
        NSetErrorReportHook(Collect);
    }
    void TearDown() override { NSetErrorReportHook(nullptr); }
};

std::u16string gShown;

void Show(const NException& exception) {
    gShown = Units(exception.Message());
}

void ThrowFromHandler(const NException&) {
    throw std::runtime_error("handler");
}

} // namespace

TEST_F(Boundary, NExceptionGivesTheNeutralResultWithoutAReport) {
    // The lambda needs its explicit return type: its body only throws, so the type would otherwise
    // be deduced as void.
    const bool result = NCatchAllResult("NAudioPlugin::SetParameter", false,
                                        []() -> bool { throw NException("Index out of range."); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(gReports.empty());
    EXPECT_EQ(NCatchAllResult("X::Y", 0, [] { return 7; }), 7);
}

TEST_F(Boundary, ForeignExceptionIsReportedOnceWithTheContext) {
    NCatchAll("NAudioPlugin::SetParameter", [] { throw std::runtime_error("boom"); });
    ASSERT_EQ(gReports.size(), 1u);
    // The report holds a fixed prefix and the context; the exception's own text, "boom", is not
    // part of it.
    EXPECT_EQ(gReports[0], u"SYSTEM EXCEPTION! NAudioPlugin::SetParameter");
    // An int is not derived from std::exception, so this shows that the boundary catches any
    // thrown type.
    EXPECT_EQ(NCatchAllResult("NThread::Thread", -1, []() -> int { throw 42; }), -1);
    EXPECT_EQ(gReports.size(), 2u);
}

TEST_F(Boundary, HandlerSeesTheMessageAndCannotLetAnythingOut) {
    NCatchAll(
        "NButton::OnClick", [] { throw NException(NString(), "Shown.", 3); }, Show);
    EXPECT_EQ(gShown, u"Shown.");
    // The handler throws a runtime_error, which is swallowed without a report, although the same
    // type thrown by the guarded call itself is reported.
    NCatchAll(
        "NButton::OnClick", [] { throw NException("x"); }, ThrowFromHandler);
    EXPECT_TRUE(gReports.empty());
}

TEST(Exception, CopiesKeepTextsAndCode) {
    // 256 does not fit into eight bits, so a code narrowed to a byte on the way would show up as
    // 0.
    const NException original(NString(u"first"), "message", 256);
    const NException copy = original;
    EXPECT_EQ(Units(copy.FirstText()), u"first");
    EXPECT_EQ(Units(copy.Message()), u"message");
    EXPECT_EQ(copy.Code(), 256);
    EXPECT_TRUE(NException("m").FirstText().IsEmpty());
}

TEST(MemoryFunctions, DefaultsAllocateResizeAndRelease) {
    EXPECT_EQ(NMemoryFunctions.allocate, &NAllocate);
    EXPECT_EQ(NMemoryFunctions.release, &NRelease);
    EXPECT_EQ(NMemoryFunctions.reallocate, &NReallocate);
    // These two entries only have to be callable; nothing about their effect is checked.
    NMemoryFunctions.fourth();
    NMemoryFunctions.fifth();

    void* block = NReallocate(nullptr, 16);
    ASSERT_NE(block, nullptr);
    // Marks the last byte of the small block, which must survive the growth to 4096 bytes even if
    // the block moves.
    static_cast<char*>(block)[15] = 'x';
    block = NReallocate(block, 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<char*>(block)[15], 'x');
    // Size 0 releases the block and returns null, so the old pointer must not be used afterwards.
    EXPECT_EQ(NReallocate(block, 0), nullptr);
    EXPECT_EQ(NReallocate(nullptr, 0), nullptr);
    // NRelease throws on null, so this line also requires NAllocate(0) to return a real block.
    NRelease(NAllocate(0));
}

TEST(MemoryFunctions, ReleasingNullThrows) {
    try {
        NRelease(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Units(exception.Message()), u"NULL cannot be released.");
    }
}

namespace {

int gAllocations = 0;
int gReleases = 0;

void* CountingAllocate(size_t size) {
    ++gAllocations;
    // Calls the default function directly. Going through the table would lead back here without
    // end while this function is installed.
    return NAllocate(size);
}

void CountingRelease(void* block) {
    ++gReleases;
    NRelease(block);
}

} // namespace

TEST(MemoryFunctions, ReallocateGoesThroughTheTableForItsEdges) {
    const NMemoryFunctionTable saved = NMemoryFunctions;
    NMemoryFunctions.allocate = CountingAllocate;
    NMemoryFunctions.release = CountingRelease;
    // A null block is passed on to the table's allocate and size 0 to its release, hence one count
    // each.
    void* block = NReallocate(nullptr, 8);
    NReallocate(block, 0);
    // The table is restored before the checks, so later tests do not run with the counting
    // functions.
    NMemoryFunctions = saved;
    EXPECT_EQ(gAllocations, 1);
    EXPECT_EQ(gReleases, 1);
}

TEST(SystemError, TextDescribesTheLastErrorIncludingNone) {
    // Code 0, no error, must still give a description of its own and not the fallback text.
    nt::platform::SetLastError(0);
    const NString none = NGetSystemErrorText();
    EXPECT_FALSE(none.IsEmpty());
    EXPECT_NE(Units(none), u"No error description available.");
    const std::optional<std::u16string> expected = nt::platform::ErrorText(2);
    // Set right before the text is read, so that the ErrorText call above cannot disturb the last
    // error. If the platform has no text for code 2, the fallback is expected.
    nt::platform::SetLastError(2);
    EXPECT_EQ(Units(NGetSystemErrorText()), expected.value_or(u"No error description available."));
}
