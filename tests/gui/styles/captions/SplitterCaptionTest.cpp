// A splitter with a caption: its caption panel, a child of the splitter that the style makes when the
// splitter is placed, stays in the caption band whenever the children are put into the cells again.
#include "CaptionTestSupport.h"

#include "gui/widgets/NSplitter.h"
#include "support/NDescriptionMarkup.h"

#include <tuple>

namespace {

TEST_F(CaptionFixture, CaptionPanel_StaysOutOfTheCellsOfASplitterReadAgain) {
    NWindow& window = MakeCaptionedWindow({300, 200}, 0);
    auto& splitter = window.AddChild<NSplitter>("splitter", true);
    window.SetLinkedControl(&splitter);
    splitter.AddChild<NControl>("c0");
    splitter.AddChild<NControl>("c1");
    const NXMLItem element = NParseDescription(R"(<splitter caption="Split" columns="3"/>)");
    splitter.LoadFromXml(element);
    Show(window);
    const NPanel* panel = PanelOf(splitter);
    ASSERT_NE(panel, nullptr);
    const auto place = [panel] {
        return std::tuple{panel->GetX(), panel->GetY(), panel->GetWidth(), panel->GetHeight()};
    };
    const auto band = place();

    splitter.LoadFromXml(element);
    Replace(window);
    EXPECT_EQ(Utf8(splitter.GetCellControl(1, 0)->GetID()), "c1");
    EXPECT_EQ(splitter.GetCellControl(2, 0), nullptr);
    EXPECT_TRUE(place() == band) << "the caption panel keeps its place in the caption band";
}

} // namespace
