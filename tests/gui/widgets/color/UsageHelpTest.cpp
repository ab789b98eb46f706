/*
 * Checks the help item that two controls fill in: their own help text, the name of their kind and
 * one sub-item for each gesture.
 */
#include "ColorTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "gui/widgets/NColorEditorField.h"
#include "gui/widgets/NVector2DEditor.h"

#include <gtest/gtest.h>

namespace {

class UsageHelp : public ColorFixture {};

TEST_F(UsageHelp, NamesTheKindAndEveryGestureAfterTheOwnHelp) {
    NWindow& window = MakeColumn({400, 400});
    struct Case {
        NControl* control;
        const char* name;
        int32_t lines;
    };
    // The last number is the count of gesture lines expected.
    const Case cases[] = {
        {&Add<NColorEditorField>(window, "field"), "Color field", 2},
        {&Add<NVector2DEditor>(window, "vector"), "Vector editor", 1},
    };
    for (const Case& test : cases) {
        test.control->SetHelpText("Own words.");
        NXMLItem help("help");
        test.control->GetHelpText(help);
        EXPECT_EQ(help.GetAttributeOr("info", NString()), NString("Own words."));
        EXPECT_EQ(help.GetAttributeOr("controlname", NString()), NString(test.name));
        EXPECT_FALSE(help.GetAttributeOr("control", NString()).IsEmpty());
        // Stops the test on a wrong count, since the loop below indexes that many sub-items.
        ASSERT_EQ(help.GetSubItemCount(), test.lines) << test.name;
        for (int32_t i = 0; i < test.lines; ++i) {
            EXPECT_EQ(help.GetSubItemAt(i)->Name(), NString("controlitem"));
            // Position 0 means that each line starts with the bracket.
            EXPECT_EQ(help.GetSubItemAt(i)->Text().Find(u'<'), 0);
        }
    }
}

} // namespace
