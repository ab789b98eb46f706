/*
 * Drives caption buttons that are described by NCaptionButton records and checks the controls the
 * style makes for them. A test adds its records to a window first and then calls Show. After that
 * it finds a control by the id "Button" plus the record's index, or by passing the record to
 * GetCaptionButtonControl. Record flags that change after Show are followed by Replace, so that
 * the layout takes them over before the control is read again.
 */
#include "CaptionTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"

#include <memory>

namespace {

using Strings = std::vector<std::string>;

/// Records the calls of a caption button record's click event.
struct RecordClicks : NEventTarget {
    // Counts calls as well as keeping the last parameters, so a click delivered twice shows up as
    // 2 rather than passing unnoticed.
    void OnClick(NOnItemParams<NCaptionButton*>& params) {
        ++count;
        sender = params.sender;
        item = params.item;
    }
    int count = 0;
    NObject* sender = nullptr;
    NCaptionButton* item = nullptr;
};

// The reference is taken before the record moves into the control, which owns it from then on.
// Tests use it to change flags and to look up the matching button.
NCaptionButton& AddRecord(NControl& control, const char* id, bool separator, bool switchable = false,
                          bool* flag = nullptr) {
    auto record =
        std::make_unique<NCaptionButton>(NString(id), NMakeStdIconContent(NStdIcon::Ok), switchable, flag);
    record->GetFlags().SetFlag(NCaptionButton::kSeparatorBefore, separator);
    NCaptionButton& made = *record;
    control.AddCaptionButton(std::move(record));
    return made;
}

TEST_F(CaptionFixture, CaptionButtons_LastRecordFirstWithGapsBeforeTheOthers) {
    NWindow& window = MakeCaptionedWindow({200, 100}, 0);
    AddRecord(window, "a", true);
    AddRecord(window, "b", true);
    AddRecord(window, "c", true);
    Show(window);

    ASSERT_EQ(VisibleButtons(window), (Strings{"Button0", "Button1", "Button2"}));
    const int32_t right = PanelOf(window)->GetWidth();
    // The panel is 200 - 3 - 4 = 193 wide, so Button2 starts at 183 and touches the right edge
    // although its record asks for a separator too. Three flagged records therefore give two gaps,
    // and Button0 lies at 183 minus two steps of 10 plus the gap.
    const int32_t step = CaptionStyle::kButtonWidth + NTexturedStyle::ControlCaptionInstance::kSeparatorGap;
    EXPECT_EQ(ButtonOf(window, "Button2")->GetX(), right - CaptionStyle::kButtonWidth);
    EXPECT_EQ(ButtonOf(window, "Button1")->GetX(), right - CaptionStyle::kButtonWidth - step);
    EXPECT_EQ(ButtonOf(window, "Button0")->GetX(), right - CaptionStyle::kButtonWidth - 2 * step);
}

TEST_F(CaptionFixture, CaptionButtons_AHiddenRecordStillCountsForTheGap) {
    NWindow& window = MakeCaptionedWindow({200, 100}, 0);
    AddRecord(window, "a", true);
    AddRecord(window, "hidden", true).GetFlags().SetFlag(NCaptionButton::kVisible, false);
    Show(window);

    EXPECT_EQ(VisibleButtons(window), Strings{"Button0"});
    const int32_t right = PanelOf(window)->GetWidth();
    // With no gap the single visible button would start at 183. The hidden record behind it takes
    // no button width, yet Button0 still moves left by one gap.
    EXPECT_EQ(ButtonOf(window, "Button0")->GetX(),
              right - CaptionStyle::kButtonWidth - NTexturedStyle::ControlCaptionInstance::kSeparatorGap);
}

TEST_F(CaptionFixture, CaptionButtons_ClickCallsTheRecordOnceWithControlAndRecord) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose);
    NCaptionButton& record = AddRecord(window, "pin", false);
    record.SetText(u"Pins the window");
    RecordClicks clicks;
    record.clickEvent.AddHandler(&clicks, &RecordClicks::OnClick);
    Show(window);
    EXPECT_EQ(VisibleButtons(window), (Strings{"Button0", "Close"}));

    NControl* button = captionStyle.GetCaptionButtonControl(record);
    ASSERT_EQ(button, ButtonOf(window, "Button0"));
    ClickAt(*button, 3, 3);
    Pump();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.sender, &window);
    EXPECT_EQ(clicks.item, &record);
    // Close is the direct neighbour of Button0 here, so this also shows that the click did not
    // reach it.
    EXPECT_TRUE(window.IsWindowVisible());

    NXMLItem help(u"help");
    button->GetHelpText(help);
    ASSERT_TRUE(help.HasAttribute("info"));
    EXPECT_EQ(Utf8(help.GetAttribute()), "Pins the window");
}

TEST_F(CaptionFixture, CaptionButtons_SwitchableRecordBindsItsFlagAndSwitchedContent) {
    NWindow& window = MakeCaptionedWindow({200, 100}, 0);
    bool pinned = false;
    NCaptionButton& record = AddRecord(window, "pin", false, true, &pinned);
    record.GetFlags().SetFlag(NCaptionButton::kHasSwitchedContent, true);
    record.GetSwitchedContent() = NMakeStdIconContent(NStdIcon::Cancel);
    Show(window);
    // The same control is used to the end of the test, across the later Replace, so a new layout
    // must reuse it rather than make another.
    auto& button = *static_cast<NButton*>(captionStyle.GetCaptionButtonControl(record));
    EXPECT_TRUE(button.IsSwitchable());
    EXPECT_TRUE(button.HasSwitchedContent());

    ClickAt(button, 3, 3);
    Pump();
    EXPECT_TRUE(pinned);
    EXPECT_TRUE(record.IsSwitched());
    EXPECT_TRUE(record.HasSwitchedValue());

    // Writing the bound variable is enough to switch the button back, with no layout in between.
    // The content flag below is read only after Replace.
    pinned = false;
    EXPECT_FALSE(button.IsSwitched());
    record.GetFlags().SetFlag(NCaptionButton::kHasSwitchedContent, false);
    Replace(window);
    EXPECT_FALSE(button.HasSwitchedContent());
}

TEST_F(CaptionFixture, CaptionButtons_DisabledRecordShowsADisabledButton) {
    NWindow& window = MakeCaptionedWindow({200, 100}, 0);
    AddRecord(window, "pin", false).GetFlags().SetFlag(NCaptionButton::kEnabled, false);
    Show(window);
    // ButtonOf finds visible buttons only, so the disabled button must still be shown for this
    // line to work.
    EXPECT_FALSE(ButtonOf(window, "Button0")->GetState().enabled);
}

TEST_F(CaptionFixture, CaptionButtons_ARecordThatOpensAMenuShowsTheDownMarkAfterItsText) {
    NWindow& window = MakeCaptionedWindow({300, 100}, 0);
    auto record = std::make_unique<NCaptionButton>(NString("settings"), NMakeTextContent("Settings"), false);
    record->GetFlags().SetFlag(NCaptionButton::kOpensMenu, true);
    NCaptionButton& menu = *record;
    window.AddCaptionButton(std::move(record));
    NCaptionButton& plain = AddRecord(window, "plain", false);
    Show(window);

    // The style adds the mark to the content it shows, not to the record: the record has text
    // alone, while the button has the text with the Down icon on its right.
    const NContentRef shown = static_cast<NButton*>(captionStyle.GetCaptionButtonControl(menu))->GetContent();
    EXPECT_EQ(Utf8(shown->GetText()), "Settings");
    EXPECT_EQ(std::get<NStdIcon>(shown->GetImageSource()), NStdIcon::Down);
    EXPECT_EQ(shown->GetLayout(), NContentLayout::ImageRight);
    EXPECT_FALSE(menu.GetContent()->HasImage()) << "the record keeps its own content";
    // A record with an image of its own, and one that opens nothing, show their content as it is.
    const NContentRef icon = static_cast<NButton*>(captionStyle.GetCaptionButtonControl(plain))->GetContent();
    EXPECT_EQ(std::get<NStdIcon>(icon->GetImageSource()), NStdIcon::Ok);
    // Now this record opens a menu as well, but its Ok icon must not give way to the down mark.
    plain.GetFlags().SetFlag(NCaptionButton::kOpensMenu, true);
    Replace(window);
    EXPECT_EQ(std::get<NStdIcon>(static_cast<NButton*>(captionStyle.GetCaptionButtonControl(plain))
                                     ->GetContent()
                                     ->GetImageSource()),
              NStdIcon::Ok);
}

TEST_F(CaptionFixture, CaptionButtons_WindowButtonsGiveNoHelpOfTheirOwn) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose);
    Show(window);
    NXMLItem help(u"help");
    ButtonOf(window, "Close")->GetHelpText(help);
    EXPECT_FALSE(help.HasAttribute("controlname"));
    EXPECT_FALSE(help.HasAttribute("info"));
}

} // namespace
