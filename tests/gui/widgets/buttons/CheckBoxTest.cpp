// Check boxes and their exclusive groups: toggling, the limits of the state wherever it comes from, the
// group's rule, loading, the mark painted through the style, and a group and its boxes ending in either
// order.
#include "ButtonTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Places boxes of one size and works them through the desktop. Each box is 100 x 20 with its frame
// and mark at known offsets, so the tests can name single pixels of it.
class CheckBoxTest : public WidgetTest {
protected:
    // The state argument decides who owns the value: nothing leaves it to the box, a char is
    // copied as the start value, and a bound variable is shared with the caller.
    NCheckBox& AddBox(const NString& id, const NValueOrReference<char>& state = {}, int32_t y = 10) {
        auto& box = window.AddChild<NCheckBox>(id, NMakeTextContent(id), state);
        box.StorePosition(10, y);
        box.StoreSize(100, 20);
        return box;
    }
    /// A pixel of a box's own coordinates in the window's image.
    NColor BoxPixel(const NCheckBox& box, int32_t x, int32_t y) const {
        return PixelAt(window, box.GetWindowX() + x, box.GetWindowY() + y);
    }
    // The point (50, 10) lies over the content and not the mark, so the whole box has to react.
    // The Pump delivers the change and repaints before the caller looks.
    void ClickBox(const NCheckBox& box) {
        ClickAt(box, 50, 10);
        Pump();
    }
};

TEST_F(CheckBoxTest, ClicksCycleThroughTheStatesAndEachPostsAChange) {
    NCheckBox& box = AddBox("three");
    box.SetThreeState(true);
    PostedEvents posted(Desktop());
    posted.Listen(box.changeEvent);
    ShowActive();
    std::vector<NCheckBoxState> seen;
    // One click more than there are states, so the step from off back to on is covered too.
    for (int click = 0; click < 4; ++click) {
        ClickBox(box);
        seen.push_back(box.GetCheck());
    }
    EXPECT_EQ(seen, (std::vector<NCheckBoxState>{NCheckBoxState::On, NCheckBoxState::Grayed,
                                                 NCheckBoxState::Off, NCheckBoxState::On}));
    EXPECT_EQ(posted.changes, 4);

    // A two-state box that holds grayed goes off, not to a state below it.
    box.SetThreeState(false);
    // A two-state box still accepts grayed when it is set directly; the limit to two states
    // applies to toggling.
    box.SetCheck(NCheckBoxState::Grayed);
    box.Toggle();
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Off);
    box.Toggle();
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::On);

    // Return toggles once per press, however long the key repeats.
    box.SetFocus();
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    // The box was on, so one toggle gives off. If the repeated key-down counted as well, it would
    // be on again.
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Off);
}

// The valid values run from 0 to 2. Numbers outside are moved to the nearer end, whether they come
// from a copy, a bound variable or a loaded state.
TEST_F(CheckBoxTest, TheStateStaysWithinOffOnAndGrayedWhereverItComesFrom) {
    char outside = 7;
    NCheckBox& bound = AddBox("bound", NValueOrReference<char>::Bind(outside));
    EXPECT_EQ(outside, 2) << "the bound variable is limited at construction";
    // The state at construction, once limited, also becomes the default that loading falls back
    // on.
    EXPECT_EQ(bound.GetDefaultState(), NCheckBoxState::Grayed);
    EXPECT_EQ(AddBox("negative", char{-3}, 40).GetCheck(), NCheckBoxState::Off);

    NCheckBox& box = AddBox("copied", {}, 70);
    box.SetCheckBinding(char{9});
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Grayed);
    char later = 0;
    box.SetCheckBinding(NValueOrReference<char>::Bind(later));
    // Written after binding, so the box cannot correct it in time. It limits what it reads
    // instead: the variable holds 50 and the box reports grayed.
    later = 50;
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Grayed) << "whatever its owner writes there";
    later = 100;
    box.SetCheckBinding(NValueOrReference<char>::Bind(later));
    EXPECT_EQ(later, 2) << "binding again limits the variable";
    // The own state dates from the copied 9, limited to 2. The bindings in between wrote to the
    // variable and left it alone.
    box.SetCheckBinding(NValueOrReference<char>::Own());
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::Grayed) << "its own state kept the copied value";

    struct Case {
        const char* saved;
        NCheckBoxState loaded;
    };
    // A box built grayed: a missing state, or one without a number, restores grayed.
    NCheckBox& loaded = AddBox("loaded", char{2}, 100);
    loaded.SetThreeState(true);
    for (const Case& c :
         {Case{"1", NCheckBoxState::On}, Case{"7", NCheckBoxState::Grayed}, Case{"-1", NCheckBoxState::Off},
          Case{"0", NCheckBoxState::Off}, Case{"99999999999", NCheckBoxState::Grayed},
          Case{"abc", NCheckBoxState::Grayed}, Case{"-", NCheckBoxState::Grayed},
          Case{"", NCheckBoxState::Grayed}, Case{nullptr, NCheckBoxState::Grayed}}) {
        SCOPED_TRACE(c.saved != nullptr ? c.saved : "missing");
        // Set to on before every load, so that a load which does nothing would be caught wherever
        // grayed or off is expected.
        loaded.SetCheck(NCheckBoxState::On);
        NXMLItem item("loaded");
        if (c.saved != nullptr)
            item.SetAttribute("check", c.saved);
        loaded.LoadState(item);
        EXPECT_EQ(loaded.GetCheck(), c.loaded);
    }
    // The last case, without the attribute, left the box grayed, and that is the state painted
    // here.
    ShowActive();
    EXPECT_EQ(BoxPixel(loaded, 2, 8), NTestStyle::StdColor(NStdColor::Shape)) << "painted grayed";
}

TEST_F(CheckBoxTest, TheMarkIsPaintedByTheStyleLeftOfTheContent) {
    NCheckBox& box = AddBox("marked", char{1});
    ShowActive();
    // The frame is 2 pixels; the mark's strip follows: 12 pixels wide, centred down the 16 inside.
    const int32_t mark = NTestStyle::StdMetric(NStdMetric::CheckBoxIconSize);
    // The content starts behind the frame and the mark, at 2 + 12 = 14.
    EXPECT_EQ(box.GetInnerRectangle().left, NTestStyle::kBorder + mark);
    EXPECT_EQ(BoxPixel(box, NTestStyle::kBorder, 10), NTestStyle::StdColor(NStdColor::Text));
    box.SetCheck(NCheckBoxState::Grayed);
    Pump();
    // The strip covers columns 2 to 13, so this is its last one and the next check reads the first
    // column beyond it. Row 3 there is also above the mark, which starts at 2 + (16 - 12) / 2 = 4.
    EXPECT_EQ(BoxPixel(box, NTestStyle::kBorder + mark - 1, 10), NTestStyle::StdColor(NStdColor::Shape));
    EXPECT_EQ(BoxPixel(box, NTestStyle::kBorder + mark, 3), NTestStyle::FillColor(NControlType::CheckBox))
        << "the mark stays in its strip";

    uint8_t alpha = 0;
    // No image means that the style draws the mark itself. The alpha starts at 0, so the 255 shows
    // that it is written even then.
    EXPECT_EQ(box.GetStateImage(NCheckBoxState::On, alpha), nullptr);
    EXPECT_EQ(alpha, 255);
    EXPECT_THROW(box.GetStateImage(static_cast<NCheckBoxState>(3), alpha), NException);
}

// The boxes belong to the window and the group only refers to them. As a member of the derived
// fixture, the group ends before the base class does.
class CheckBoxGroupTest : public CheckBoxTest {
protected:
    // Each box already has its state when it joins, so the order of the list decides which one the
    // group accepts as checked.
    void AddBoxes(const std::vector<char>& states) {
        for (size_t index = 0; index < states.size(); ++index) {
            const auto place = static_cast<int32_t>(index);
            boxes.push_back(&group.Add(AddBox("box" + NIntToString(place), states[index], 10 + 30 * place)));
        }
    }
    std::vector<NCheckBoxState> States() const {
        std::vector<NCheckBoxState> states;
        for (const NCheckBox* box : boxes)
            states.push_back(box->GetCheck());
        return states;
    }

    NCheckBoxGroup group;
    std::vector<NCheckBox*> boxes;
};

constexpr NCheckBoxState kOff = NCheckBoxState::Off;
constexpr NCheckBoxState kOn = NCheckBoxState::On;

TEST_F(CheckBoxGroupTest, TheBoxChangedLastIsTheOneThatIsOn) {
    AddBoxes({1, 0, 0});
    EXPECT_EQ(group.GetChecked(), boxes[0]);
    PostedEvents posted(Desktop());
    posted.Listen(boxes[1]->changeEvent);
    ShowActive();

    ClickBox(*boxes[1]);
    EXPECT_EQ(States(), (std::vector<NCheckBoxState>{kOff, kOn, kOff}));
    // The first box was not clicked; its empty mark shows that the group's change repainted it as
    // well.
    EXPECT_EQ(BoxPixel(*boxes[0], 2, 10), NTestStyle::StdColor(NStdColor::Light)) << "the first repainted";
    ClickBox(*boxes[1]);
    EXPECT_EQ(States(), (std::vector<NCheckBoxState>{kOff, kOn, kOff}));
    EXPECT_EQ(posted.changes, 2) << "a click on the checked box still posts";
    // Within a group the checked box cannot be turned off directly, because that would leave none
    // on.
    boxes[1]->SetCheck(kOff);
    EXPECT_EQ(boxes[1]->GetCheck(), kOn);
    EXPECT_EQ(group.GetChecked(), boxes[1]);
}

TEST_F(CheckBoxGroupTest, AddingABoxThatIsOnToAGroupWithACheckedBoxTurnsItOff) {
    // The second box is on when the third arrives, so the newcomer yields. This is the reverse of
    // a change made after joining, where the latest wins.
    AddBoxes({0, 1, 1});
    EXPECT_EQ(States(), (std::vector<NCheckBoxState>{kOff, kOn, kOff}));
    EXPECT_EQ(group.GetChecked(), boxes[1]);
}

TEST_F(CheckBoxGroupTest, ABoxLoadedAsOnBecomesTheGroupsCheckedBoxWithoutPosting) {
    AddBoxes({1, 0, 0});
    PostedEvents posted(Desktop());
    for (NCheckBox* box : boxes)
        posted.Listen(box->changeEvent);
    // The saved tree mirrors the controls: the window hands each box the sub-item that carries its
    // id.
    NXMLItem state("window");
    for (const char* id : {"box0", "box1", "box2"})
        state.AddSubItem(id)->SetAttribute("check", std::string(id) == "box2" ? "1" : "0");
    window.LoadState(state);
    Pump();
    EXPECT_EQ(States(), (std::vector<NCheckBoxState>{kOff, kOff, kOn}));
    EXPECT_EQ(group.GetChecked(), boxes[2]);
    EXPECT_EQ(posted.changes, 0);

    // A state that turns the checked box off leaves the group without one, and the next change decides.
    NXMLItem off("box2");
    off.SetAttribute("check", "0");
    // Loading may empty the group, although SetCheck with off may not: a saved state is restored
    // as it was.
    boxes[2]->LoadState(off);
    EXPECT_EQ(group.GetChecked(), nullptr);
    boxes[0]->Toggle();
    EXPECT_EQ(States(), (std::vector<NCheckBoxState>{kOn, kOff, kOff}));
}

TEST(CheckBoxGroupLifetime, AGroupAndItsBoxesMayEndInEitherOrder) {
    // Boxes without a window: the group's bookkeeping needs none. ASan watches the freed memory.
    NControl owner(nullptr, "owner");
    auto first = std::make_unique<NCheckBox>(&owner, "first", NMakeTextContent("first"));
    auto second = std::make_unique<NCheckBox>(&owner, "second", NMakeTextContent("second"));
    {
        auto group = std::make_unique<NCheckBoxGroup>();
        group->Add(*first);
        group->Add(*second);
        first->SetCheck(NCheckBoxState::On);
        EXPECT_EQ(group->GetChecked(), first.get());
        // The box ends while it is the checked one, so the group must drop it both from its list
        // and as its checked box.
        first.reset();
        EXPECT_EQ(group->GetChecked(), nullptr);
        EXPECT_EQ(group->GetBoxes().size(), 1U);
        second->SetCheck(NCheckBoxState::On);
        EXPECT_EQ(group->GetChecked(), second.get());
    }
    // The inner scope has ended the group, and the surviving box must no longer point to it.
    EXPECT_EQ(second->GetGroup(), nullptr);
    second->SetCheck(NCheckBoxState::Off);
    EXPECT_EQ(second->GetCheck(), NCheckBoxState::Off) << "alone now, the box turns off";
}

TEST_F(CheckBoxTest, APlasticBoxWrapsItsTextInTheWidthBesideTheMark) {
    const NString text("one two three four five six seven eight nine ten eleven twelve");
    // Clearing the single-line bit lets the text wrap; with it set, the width would not change the
    // height.
    const uint8_t wrapping = NContentData::kBuilderTextFormat & ~NContentData::kSingleLineFormat;
    auto& box = window.AddChild<NCheckBox>("box", NMakeTextContent(text, wrapping));
    box.EditState().plastic = true;
    // The same text alone, as the measure of what the width beside the mark holds.
    auto& alone = window.AddChild<NStaticMultiLine>("alone", text);
    const int32_t mark = NTestStyle::StdMetric(NStdMetric::CheckBoxIconSize);
    ASSERT_GT(mark, 0);
    for (const int32_t width : {60, 90, 140}) {
        SCOPED_TRACE(width);
        // The mark takes its 12 pixels first: a box 90 wide must be as high as the text alone at
        // 78.
        EXPECT_EQ(box.ComputePlasticSize(NExtent::Width, width),
                  alone.ComputePlasticSize(NExtent::Width, width - mark));
    }
    // At this width nothing is left for the text, yet the mark still needs its own height.
    EXPECT_GE(box.ComputePlasticSize(NExtent::Width, mark), mark) << "never lower than the mark";
    const int32_t height = alone.ComputePlasticSize(NExtent::Width, 90 - mark);
    // The other direction: a height is given and a width comes back, so the mark is added rather
    // than taken off.
    EXPECT_EQ(box.ComputePlasticSize(NExtent::Height, height),
              alone.ComputePlasticSize(NExtent::Height, height) + mark);
}

TEST_F(CheckBoxTest, InfoBoxShowsRichTextLeftAligned) {
    auto& box = window.AddChild<NCheckBoxWithInfo>("info", "Title", "Explains it", char{1});
    EXPECT_EQ(box.GetCheck(), NCheckBoxState::On);
    const NContentRef content = box.GetContent();
    EXPECT_TRUE(content->HasRichText());
    EXPECT_EQ(content->GetAlignment(), kAlignLeft);
}

} // namespace
