/*
 * Feeds short scripts to ParseScript and checks the steps it returns: a verb, its leading
 * integers, the remaining text and the line it stood on. Bad lines must raise
 * std::invalid_argument with a message that names the line.
 */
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
                                           "key A shift\n"
                                           "click-in 12 30 Analyzer settings\n"
                                           "shot-area 0 -4 200 310 07-menu\n"
                                           "reopen\n");
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].verb, "size");
    EXPECT_EQ(steps[0].numbers, (std::vector<int>{552, 494}));
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].numbers, (std::vector<int>{10, 20, 30, -5}));
    // Spaces inside the text stay, while the trailing space and the carriage return go.
    EXPECT_EQ(steps[2].text, "areas Area settings");
    EXPECT_EQ(steps[3].text, "A shift");
    EXPECT_EQ(steps[3].line, 6);
    EXPECT_EQ(steps[4].numbers, (std::vector<int>{12, 30}));
    EXPECT_EQ(steps[4].text, "Analyzer settings");
    EXPECT_EQ(steps[5].numbers, (std::vector<int>{0, -4, 200, 310}));
    EXPECT_EQ(steps[5].text, "07-menu");
    EXPECT_TRUE(steps[6].numbers.empty() && steps[6].text.empty());
}

TEST(HostScript, BadLinesAreRefusedWithTheirNumber) {
    for (const char* bad :
         {"jump 1 2", "move 1", "move 1 x", "wait 5 extra", "shot", "window", "click-in 1 2",
          "shot-area 1 2 3 name", "resize 800", "reopen now", "say", "click-right 5"}) {
        try {
            nthost::ParseScript(std::string("wait 1\n") + bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

} // namespace
