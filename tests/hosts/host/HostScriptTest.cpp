#include "HostScript.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HostScript, StepsKeepTheirNumbersTextsAndLines) {
    const auto steps = nthost::ParseScript("# fresh editor\n"
                                           "size 552 494\n"
                                           "\n"
                                           "drag 10 20 30 -5   # across\n"
                                           "shot-window areas Area settings \r\n"
                                           "key A shift\n");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].verb, "size");
    EXPECT_EQ(steps[0].numbers, (std::vector<int>{552, 494}));
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].numbers, (std::vector<int>{10, 20, 30, -5}));
    EXPECT_EQ(steps[2].text, "areas Area settings");
    EXPECT_EQ(steps[3].text, "A shift");
    EXPECT_EQ(steps[3].line, 6);
}

TEST(HostScript, BadLinesAreRefusedWithTheirNumber) {
    for (const char* bad : {"jump 1 2", "move 1", "move 1 x", "wait 5 extra", "shot", "window"}) {
        try {
            nthost::ParseScript(std::string("wait 1\n") + bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

} // namespace
