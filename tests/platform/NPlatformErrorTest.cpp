/*
 * These tests cover how a failed call reports itself: through the Status it returns, through the
 * thread's last error, and through the text for that code. Result carries either a value or such a
 * Status.
 */
#include "platform/NPlatformError.h"

#include "platform/NPlatformFolder.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

TEST(ErrorText, CodeZeroHasTheSystemsTextAndAnUnknownCodeHasNone) {
    const auto success = ErrorText(0);
    ASSERT_TRUE(success.has_value());
    EXPECT_FALSE(success->empty());
    EXPECT_FALSE(ErrorText(987654321).has_value());
}

TEST(ErrorText, AFailedCallLeavesItsCodeAsTheThreadsLastError) {
    const Status status = RemoveFile(u"no-such-folder-anywhere/no-such-file");
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.Code(), 0u);
    // The last error is compared straight after the failed call, since another platform call in
    // between could replace it.
    EXPECT_EQ(LastError(), status.Code());
    const auto text = LastErrorText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, status.Text().value_or(u""));
    EXPECT_FALSE(text->empty());
    SetLastError(0);
    EXPECT_EQ(LastError(), 0u);
}

TEST(Result, CarriesAValueOrTheFailure) {
    const Result<int> value = 7;
    const Result<int> failure = Status::Failure(5);
    EXPECT_TRUE(value.Ok());
    EXPECT_EQ(value.Value(), 7);
    EXPECT_FALSE(failure.Ok());
    EXPECT_EQ(failure.GetStatus().Code(), 5u);
    // ValueOr gives its argument only because the result failed; 5 is the error code, not a value.
    EXPECT_EQ(failure.ValueOr(3), 3);
    EXPECT_FALSE(Status::Failure(0).Ok()) << "a failure without a code is still a failure";
}

} // namespace
} // namespace nt::platform
