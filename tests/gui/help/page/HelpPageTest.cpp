/*
 * Follows help texts from single controls to the page the user sees: gathering them, building the
 * page markup, showing it in a modal viewer and writing it as HTML for the browser. The gathering
 * and page tests mostly compare whole strings, so a changed word or tag in the page builder must
 * be changed here too. Opening the viewer blocks until it is closed. The viewer tests therefore
 * post a callback to the desktop first, which inspects the page and closes it, and make the
 * blocking call afterwards; in the other order nothing would end the wait.
 */
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/dialogs/NViewerWindow.h"
#include "gui/help/NBrowser.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NGatherControlHelp.h"
#include "gui/help/NHelpText.h"
#include "gui/help/NHelpViewer.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NUsageHelp.h"
#include "support/NGuiFixture.h"
#include "support/NMarkedTranslations.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr const char* kSeparator = "<justify><s/></justify>";
// The banners as the default style shows them. A dark style gets another fill and lacks the inner
// tag around the title, as the test with `DarkDial` shows.
constexpr const char* kMeaning =
    "<center fill=000000FF singleline=1><clight><l2>Control meaning</l2></clight></center>";
constexpr const char* kUsage =
    "<center fill=000000FF singleline=1><clight><l2>General control usage</l2></clight></center>";
// The hint is expected on pages that gather parts, where the user can point at one of them for
// more. It brings its own leading paragraph break.
constexpr const char* kHint =
    "<p/><p><i><cgreen>Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 "
    "key is captured by another application, try using Ctrl+F1, Shift+F1 or another combination."
    "</cgreen></i></p>";

// Each entry becomes one list item at the end of the page, in this order.
constexpr std::array<NUsageLine, 2> kDialLines = {{
    {"<control>Drag</control> turns it."},
    {"<control>Right mouse button</control> selects default value."},
}};

/// A control of a kind with usage help, as the widgets write it.
class Dial : public NControl {
public:
    Dial(NControl* parent, NString id, const char* help = nullptr) : NControl(parent, std::move(id)) {
        if (help != nullptr)
            SetHelpText(help);
        StoreSize(40, 20);
    }
    // The base class puts the control's own help text into the item and the call after it adds the
    // usage. Without the base call the page would lose its "Control meaning" half.
    void GetHelpText(NXMLItem& item) override {
        NControl::GetHelpText(item);
        NWriteUsageHelp(item, "Dial", "A dial sets a value.", kDialLines, false);
    }
};

/// A plain control with a help text of its own.
class Part : public NControl {
public:
    // It adds no usage lines, so a page made of such parts has no usage banner.
    Part(NControl* parent, NString id, const char* help) : NControl(parent, std::move(id)) {
        SetHelpText(help);
        StoreSize(40, 20);
    }
};

// Collecting may climb to a parent and returns the control that the help belongs to. The page has
// to be built for that owner, not for the control asked about, because the owner's parts are the
// ones to be listed.
std::string Page(NControl& control) {
    NXMLItem item;
    NControl& owner = NCollectHelpItem(control, item);
    return Utf8(NBuildHelpPage(owner, item));
}

std::string Gathered(NControl& control) {
    return Utf8(NGatherControlHelp(control));
}

using HelpGathering = NGuiFixture;

TEST_F(HelpGathering, PanelAddsEachVisiblePartAfterASeparatorInChildOrder) {
    NWindow& window = MakeWindow();
    auto& panel = window.AddChild<NPanel>("panel", false);
    panel.AddChild<Part>("first", "<name>First</name>");
    // The hidden part, the undocumented one and the control without a text must leave no trace,
    // not even a separator of their own.
    panel.AddChild<Part>("hidden", "<name>Hidden</name>").EditState().visible = false;
    panel.AddChild<Part>("undocumented", "<name>Skipped</name>").EditState().documented = false;
    panel.AddChild<NControl>("silent");
    auto& inner = panel.AddChild<NPanel>("inner", true);
    // A nested panel hands on its parts but not its own text, so "Inner panel" is missing from the
    // expected string.
    inner.SetHelpText("<name>Inner panel</name>");
    inner.AddChild<Part>("second", "<name>Second</name>");
    EXPECT_EQ(Gathered(panel),
              std::string(kSeparator) + "<name>First</name>" + kSeparator + "<name>Second</name>");
    EXPECT_EQ(Gathered(window), Gathered(panel)) << "a window is a group of its own";

    // Switching off help on the panel silences its parts as well.
    panel.EditState().help = false;
    EXPECT_EQ(Gathered(panel), "");
}

TEST_F(HelpGathering, CaptionButtonsWithTextComeFirstAndTheCaptionPanelAddsNothing) {
    NWindow& window = MakeWindow();
    auto& panel = window.AddChild<NPanel>("panel", false);
    // The reference is taken before the button moves into the panel, which owns it from then on,
    // so the caller can still change its flags.
    auto add = [&](const char* id, const char* text) -> NCaptionButton& {
        auto button = std::make_unique<NCaptionButton>(id, NMakeTextContent(id), false);
        NCaptionButton& made = *button;
        made.SetText(text);
        panel.AddCaptionButton(std::move(button));
        return made;
    };
    add("load", "<name>Load</name>");
    add("empty", "");
    add("unshown", "<name>Unshown</name>").GetFlags().SetFlag(NCaptionButton::kVisible, false);
    auto& captionPanel = panel.AddChild<NPanel>("caption", false);
    captionPanel.EditState().captionPanel = true;
    // This part repeats the text of the caption button. If the caption panel were gathered too,
    // "Load" would appear twice.
    captionPanel.AddChild<Part>("loadbutton", "<name>Load</name>");
    panel.AddChild<Part>("part", "<name>Part</name>");
    EXPECT_EQ(Gathered(panel),
              std::string(kSeparator) + "<name>Load</name>" + kSeparator + "<name>Part</name>");
}

// The `helpGroup` state makes a control gather the help of its children. These types must have it
// from construction, while a `Dial` gets it by hand in the tests below. The viewer needs it on its
// inner container too, or the walk would stop there.
TEST_F(HelpGathering, EveryWindowPanelAndCompoundControlIsAGroup) {
    NWindow& window = MakeWindow();
    EXPECT_TRUE(window.GetState().helpGroup);
    EXPECT_TRUE(window.AddChild<NPanel>("panel", true).GetState().helpGroup);
    EXPECT_TRUE(window.AddChild<NContainer>("container").GetState().helpGroup);
    auto& viewer = window.AddChild<NViewer>("viewer", NMakeTextContent("text"), false);
    EXPECT_TRUE(viewer.GetState().helpGroup);
    EXPECT_TRUE(viewer.GetContainer().GetState().helpGroup);
}

using HelpPage = NGuiFixture;

TEST_F(HelpPage, ControlWithUsageShowsBothBannersAndNoKeyHint) {
    // The dial is no group and has no parts, so the page is its own text under the first banner
    // and its usage under the second, with no F1 hint.
    NWindow& window = MakeWindow();
    auto& dial = window.AddChild<Dial>("dial", "<name>Gain</name> sets the level.");
    EXPECT_EQ(Page(dial),
              std::string(kHelpTagSets) + kMeaning + kSeparator + "<name>Gain</name> sets the level." +
                  "<p/>" + kUsage + "<tr><td><justify></justify>A dial sets a value." +
                  "<li><control>Drag</control> turns it.</li>" +
                  "<li><control>Right mouse button</control> selects default value.</li></td></tr>");
}

/// A dial in a dark style: light text over dark surfaces, the raised one at "Light".
class DarkDial : public Dial {
public:
    using Dial::Dial;
    // Just the two colours that matter to the banners are replaced; the others come from the
    // normal style.
    NColor GetStyleColor(NStdColor color) override {
        if (color == NStdColor::Text)
            return NColorFromValue(0xFFE4E7EB);
        if (color == NStdColor::Light)
            return NColorFromValue(0xFF3A414B);
        return Dial::GetStyleColor(color);
    }
};

TEST_F(HelpPage, ADarkStylesBannersLieOnItsRaisedSurfaceNotOnAnInvertedBar) {
    NWindow& window = MakeWindow();
    const std::string page = Page(window.AddChild<DarkDial>("dial", "<name>Gain</name> sets the level."));
    EXPECT_EQ(page.find("invert=1"), std::string::npos);
    // The bar's lighter middle is the raised surface.
    const std::string bar = "<center fill=2D333BFF singleline=1><l2>";
    // The expected fill is not the Light colour itself: the bar is 2D333B where Light is 3A414B.
    // Both banners must use it.
    EXPECT_NE(page.find(bar + "Control meaning</l2></center>"), std::string::npos) << page;
    EXPECT_NE(page.find(bar + "General control usage</l2></center>"), std::string::npos) << page;
}

TEST_F(HelpPage, PanelWithPartsShowsThePartsAndTheKeyHint) {
    NWindow& window = MakeWindow();
    auto& panel = window.AddChild<NPanel>("panel", false);
    panel.AddChild<Part>("a", "<name>A</name>");
    panel.AddChild<Part>("b", "<name>B</name>");
    panel.AddChild<Part>("c", "<name>C</name>").EditState().visible = false;
    // The panel has neither a text nor usage lines, so both banners are missing. The invisible
    // third part leaves no separator behind.
    EXPECT_EQ(Page(panel), std::string(kHelpTagSets) + kSeparator + "<name>A</name>" + kSeparator +
                               "<name>B</name>" + kHint);
}

// Follows `NCollectHelpItem` upwards: a control that uses its parent's help passes the request on,
// and the returned reference tells where the walk ended.
TEST_F(HelpPage, ParentHelpWalkTakesTheOwnersTextAndEveryUsageLine) {
    NWindow& window = MakeWindow();
    auto& outer = window.AddChild<Dial>("outer", "<name>Outer</name>");
    auto& inner = outer.AddChild<Dial>("inner", "<name>Inner</name>");
    inner.EditState().useParentHelp = true;
    outer.EditState().helpGroup = true;
    NXMLItem item;
    EXPECT_EQ(&NCollectHelpItem(inner, item), &outer);
    EXPECT_EQ(Utf8(item.GetAttributeOr(kHelpInfoKey, "")), "<name>Outer</name>");
    // Each dial writes the two entries of `kDialLines`, so 2 + 2 = 4 sub-items are collected. The
    // text is different: it is a single attribute, and the owner's replaces the inner one.
    ASSERT_EQ(item.GetSubItemCount(), 4) << "the inner control's lines, then the outer one's";

    // Without a text of its own the owner shows the inner control's.
    outer.SetHelpText("");
    NXMLItem second;
    NCollectHelpItem(inner, second);
    EXPECT_EQ(Utf8(second.GetAttributeOr(kHelpInfoKey, "")), "<name>Inner</name>");

    // The walk stops at the window even when it takes its parent's help.
    window.EditState().useParentHelp = true;
    outer.EditState().useParentHelp = true;
    NXMLItem third;
    EXPECT_EQ(&NCollectHelpItem(inner, third), &window);
}

TEST_F(HelpPage, TheFullPageReadsInOrderWithEveryFixedTextTranslated) {
    // The list names the fixed texts of the page and no others, so the dial's and the part's own
    // texts are expected unmarked. The object has to stay alive while the page is built.
    const NMarkedTranslations translations{"Control meaning", "General control usage",
                                           "Move mouse cursor on a control and press F1 to get detailed info "
                                           "about it. If the F1 key is captured by another application, try "
                                           "using Ctrl+F1, Shift+F1 or another combination."};
    auto marked = [](const char* text) { return NMarkedTranslations::Marked(text); };
    NWindow& window = MakeWindow();
    auto& dial = window.AddChild<Dial>("dial", "<name>Gain</name> sets the level.");
    // As a group the dial has every section at once: its text, its part, the hint and the usage.
    // This is the one test that fixes their whole order, with the hint before the usage banner.
    dial.EditState().helpGroup = true;
    dial.AddChild<Part>("part", "<name>Part</name> of it.");
    EXPECT_EQ(
        Page(dial),
        std::string(kHelpTagSets) + "<center fill=000000FF singleline=1><clight><l2>" +
            marked("Control meaning") + "</l2></clight></center>" + kSeparator +
            "<name>Gain</name> sets the level." + kSeparator + "<name>Part</name> of it." +
            "<p/><p><i><cgreen>" +
            marked("Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 "
                   "key is captured by another application, try using Ctrl+F1, Shift+F1 or another "
                   "combination.") +
            "</cgreen></i></p><p/><center fill=000000FF singleline=1><clight><l2>" +
            marked("General control usage") +
            "</l2></clight></center><tr><td><justify></justify>A dial sets a value." +
            "<li><control>Drag</control> turns it.</li>" +
            "<li><control>Right mouse button</control> selects default value.</li></td></tr>");
}

TEST_F(HelpPage, NoHelpAtAllMakesNoPage) {
    NWindow& window = MakeWindow();
    window.AddChild<NControl>("plain");
    // The result is completely empty, without even the tag sets that start other pages, so an
    // empty string can stand for "no help".
    EXPECT_EQ(Page(window), "");
}

TEST_F(HelpPage, MalformedPartShowsWhatReadsThenThePlainRest) {
    NWindow& window = MakeWindow();
    auto& panel = window.AddChild<NPanel>("panel", false);
    // The tag at the end has an unclosed quote. What comes before it keeps its markup, and from
    // the broken tag on the text is shown literally with its bracket escaped. The next part must
    // not suffer from it.
    panel.AddChild<Part>("bad", "<name>Bad</name> part <b x=\"1 rest");
    panel.AddChild<Part>("good", "<name>Good</name>");
    EXPECT_EQ(Page(panel), std::string(kHelpTagSets) + kSeparator + "<name>Bad</name> part &lt;b x=\"1 rest" +
                               kSeparator + "<name>Good</name>" + kHint);
    // A page that cannot be read whole still makes a content.
    EXPECT_TRUE(static_cast<bool>(NMakeHelpPageContent("<b>page <i x=\"")));
}

/// The help viewer installed over the windowless desktop, and a browser hook that records.
class HelpViewer : public NGuiFixture {
protected:
    HelpViewer() {
        NInstallHelpViewer(Manager());
        // The list is static and outlives a single test, so it still holds what an earlier one
        // recorded.
        opened.clear();
        NSetBrowserHook([](const NString& address) { opened.push_back(Utf8(address)); });
    }
    // The hook is global; left in place it would go on recording for tests that do not use this
    // fixture.
    ~HelpViewer() override { NSetBrowserHook(nullptr); }

    /// The open help viewer, or null.
    NViewerWindow* OpenViewer() const {
        // A viewer that is still among the top-level controls but no longer visible does not count
        // as open.
        for (NControl* control : Manager().GetTopLevelControls())
            if (auto* viewer = dynamic_cast<NViewerWindow*>(control);
                viewer != nullptr && viewer->IsWindowVisible())
                return viewer;
        return nullptr;
    }
    /// F1 (with `held` keys) over the middle of `control`, whose window is active.
    void PressF1Over(NControl& control, uint8_t held = 0) {
        // The order matters: the window must be active to get the key, and the mouse must be over
        // the control before F1 goes down, as the help is for the control under the mouse. The
        // held keys are cleared at the end so that they do not affect later key presses.
        control.GetWindow()->ActivateWindow();
        MoveTo(control, control.GetWidth() / 2, control.GetHeight() / 2);
        Desktop().SetHeldKeys(held);
        Desktop().KeyDown(kKeyF1);
        Desktop().KeyUp(kKeyF1);
        Desktop().SetHeldKeys(0);
    }

    // Being static, it can be filled by a hook that captures nothing and so holds no pointer to a
    // fixture.
    static inline std::vector<std::string> opened;
};

TEST_F(HelpViewer, F1AndCtrlF1OverAControlOpenTheModalPageWithTheBrowserButtonFirst) {
    NWindow& window = MakeColumn({300, 200});
    auto& dial = Add<Dial>(window, "dial", "<name>Gain</name> sets the level.");
    ShowSized(window);
    for (const uint8_t held : {uint8_t{0}, uint8_t{kModCtrl}}) {
        // A wait cursor is forced beforehand to show that the viewer lifts it while open, where
        // the callback sees -1, and puts it back after closing.
        Manager().RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
        bool seen = false;
        Desktop().Post([&] {
            NViewerWindow* viewer = OpenViewer();
            ASSERT_NE(viewer, nullptr);
            // A failed ASSERT leaves just the callback, not the test. This flag tells the test
            // body that the viewer was really found.
            seen = true;
            EXPECT_EQ(Utf8(viewer->GetID()), "help");
            EXPECT_EQ(Utf8(viewer->GetCaption()), "Information");
            EXPECT_EQ(viewer->GetOwner(), &window);
            EXPECT_EQ(Manager().GetForcedCursor(), -1);
            EXPECT_FALSE(viewer->GetState().autoSaveState);
            const NList<NControl*>& row = viewer->GetButtonRow().GetControls();
            ASSERT_EQ(row.GetCount(), 2);
            EXPECT_EQ(Utf8(row[0]->GetID()), "Generate");
            EXPECT_EQ(row[1], &viewer->GetOkButton());
            // Closing with OK ends the modal call inside `PressF1Over`, which can then return.
            ClickAt(viewer->GetOkButton(), 5, 5);
        });
        PressF1Over(dial, held);
        EXPECT_TRUE(seen) << "held " << int{held};
        EXPECT_EQ(OpenViewer(), nullptr);
        EXPECT_EQ(Manager().GetForcedCursor(), static_cast<int32_t>(NStdCursor::Wait));
    }
    // Removes the wait cursor that the last round restored.
    Manager().RestoreMouseState(-1);
    EXPECT_TRUE(opened.empty()) << "closing with OK writes nothing";
}

TEST_F(HelpViewer, TheViewerAndItsBrowserButtonShowTranslatedTexts) {
    // The text is the key under which the translation is looked up, so it must match the viewer's
    // wording to the character. The pieces are joined by the compiler, and how they are split has
    // no meaning.
    constexpr const char* kButtonHelp =
        "<name>View in web browser button</name> generates the documentation as HTML and opens it in your "
        "web "
        "browser. This has a few advantages. First you can control the layout, font sizes etc., the same way "
        "you are used to in your browser. Second, you can browse it offline, thus without having the "
        "software "
        "open, on your mobile for instance.";
    const NMarkedTranslations translations{"Information", "View in web browser", kButtonHelp,
                                           "Sorry, no help is defined for this control."};
    NWindow& window = MakeColumn({300, 200});
    auto& dial = Add<Dial>(window, "dial", "<name>Gain</name> sets the level.");
    auto& plain = Add<NControl>(window, "plain");
    plain.StoreSize(40, 20);
    ShowSized(window);
    // Filled while the viewer is open and checked after it has closed, since the viewer and its
    // button must not be touched by then.
    struct Seen {
        std::string caption, button, buttonHelp, text;
    } seen;
    // One callback serves both pages. Two controls in the row mean the browser button and OK; with
    // OK alone it is the page that says there is no help, and its text is read instead.
    auto look = [&] {
        NViewerWindow* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        seen.caption = Utf8(viewer->GetCaption());
        const NList<NControl*>& row = viewer->GetButtonRow().GetControls();
        if (row.GetCount() == 2) {
            auto* button = dynamic_cast<NButton*>(row[0]);
            ASSERT_NE(button, nullptr);
            seen.button = Utf8(button->GetContent()->GetText());
            seen.buttonHelp = Utf8(button->GetHelpTextMarkup());
        } else {
            seen.text = Utf8(viewer->GetViewer().GetText().GetContent()->GetText());
        }
        ClickAt(viewer->GetOkButton(), 5, 5);
    };
    Desktop().Post(look);
    NShowControlHelp(NHelpRequest::Key, dial);
    EXPECT_EQ(seen.caption, NMarkedTranslations::Marked("Information"));
    EXPECT_EQ(seen.button, NMarkedTranslations::Marked("View in web browser"));
    EXPECT_EQ(seen.buttonHelp, NMarkedTranslations::Marked(kButtonHelp));

    // A posted callback runs once, so the second page needs it posted again.
    Desktop().Post(look);
    NShowControlHelp(NHelpRequest::Button, plain);
    EXPECT_EQ(seen.text, NMarkedTranslations::Marked("Sorry, no help is defined for this control."));
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpViewer, WithoutHelpF1IsSilentAndTheHelpButtonSaysSo) {
    NWindow& window = MakeColumn({300, 200});
    auto& plain = Add<NControl>(window, "plain");
    plain.StoreSize(40, 20);
    ShowSized(window);
    int32_t viewers = 0;
    // No viewer opens here, so no modal loop runs the callback; `Pump` has to do it. Without that
    // call the count would stay 0 whatever F1 did.
    Desktop().Post([&] { viewers += OpenViewer() != nullptr ? 1 : 0; });
    PressF1Over(plain);
    Pump();
    EXPECT_EQ(viewers, 0);

    std::string shown;
    Desktop().Post([&] {
        NViewerWindow* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        // With no help there is nothing to generate, so OK stands alone in the row.
        EXPECT_EQ(viewer->GetButtonRow().GetControls().GetCount(), 1) << "no browser button";
        shown = Utf8(viewer->GetViewer().GetText().GetContent()->GetText());
        // Escape closes the viewer just as OK does, and lets `OnHelpButton` return.
        Desktop().KeyDown(kKeyEscape);
        Desktop().KeyUp(kKeyEscape);
    });
    NOnClickParams click{};
    window.OnHelpButton(click);
    EXPECT_EQ(shown, "Sorry, no help is defined for this control.");
    EXPECT_EQ(OpenViewer(), nullptr);
}

} // namespace

namespace {

/// A window named with the maker's prefix whose part has help, and a script that closes its help page
/// with "View in web browser".
class BrowserPath : public HelpViewer {
protected:
    NWindow& MakeHelpedWindow(const char* id) {
        NWindow& window = MakeColumn({300, 200});
        // The id is set on purpose, because the output folder and file are named after it.
        window.SetID(id);
        part = &Add<Part>(window, "part", "<name>Part</name> does things.");
        ShowSized(window);
        return window;
    }
    // Must be called before the help request that opens the viewer, as that request does not
    // return until the posted click has closed the page.
    void ChooseBrowserButton() {
        Desktop().Post([this] {
            NViewerWindow* viewer = OpenViewer();
            ASSERT_NE(viewer, nullptr);
            NControl* generate = viewer->GetButtonRow().GetControls()[0];
            ClickAt(*generate, 5, 5);
        });
    }

    Part* part = nullptr;
};

TEST_F(BrowserPath, ViewInWebBrowserWritesUnderTheDocumentationFolderAndOpensThatPath) {
    // The first two cases drop the maker's prefix, whatever its case. The others must not lead out
    // of the documentation folder: ".." becomes two underscores, and slashes and the colon become
    // underscores, while the dots inside "a/../b:c" may stay, as they no longer form a path step.
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"Nimbrel Equalizer", "Equalizer"},
        {"nimbrel Analyser", "Analyser"},
        {"..", "__"},
        {"a/../b:c", "a_.._b_c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        NWindow& window = MakeHelpedWindow(c.id);
        opened.clear();
        ChooseBrowserButton();
        NOnClickParams click{};
        window.OnHelpButton(click);
        const NString folder = NJoinPath(NGetDocumentationsFolder(), c.name);
        // For the id that gives "Equalizer" this is Equalizer/Equalizer_documentation.htm below
        // the documentations folder.
        const NString expected = NJoinPath(folder, NString(c.name) + "_documentation.htm");
        ASSERT_EQ(opened.size(), 1U);
        EXPECT_EQ(opened[0], Utf8(expected));
        EXPECT_TRUE(NDirectoryExists(folder));
        EXPECT_TRUE(NPathExists(expected));
        // The next round makes a window of its own, so this one and its output are removed first.
        DeleteWindow(window);
        NDeleteDirectoryTree(folder, false);
        // Past the click block that deleting the window set.
        Desktop().AdvanceClock(1000);
    }
}

TEST_F(BrowserPath, ABrowserThatFailsIsReported) {
    MakeHelpedWindow("Failing");
    // Replaces the recording hook of the fixture, whose destructor clears this one as well.
    NSetBrowserHook([](const NString&) { throw NException(NString("No browser here.")); });
    ChooseBrowserButton();
    PressF1Over(*part);
    // The exception must not leave the key handler; its message arrives as a desktop warning. The
    // HTML is written before the browser is called, so files exist even though opening them
    // failed.
    ASSERT_FALSE(Desktop().GetWarnings().empty());
    EXPECT_EQ(Utf8(Desktop().GetWarnings().back()), "No browser here.");
    // What was written stays; the next case starts without it.
    NDeleteDirectoryTree(NGetDocumentationsFolder(), true);
}

} // namespace

namespace {

// The window and the dial are deleted while `NShowControlHelp`, which was given the dial, is still
// waiting for the viewer. After the wait it must notice this and use neither, although the
// viewer's result asks for the documentation.
TEST_F(HelpViewer, AHostClosingTheEditorUnderThePageEndsTheRequestQuietly) {
    NWindow& window = MakeColumn({300, 200});
    auto& dial = Add<Dial>(window, "dial", "<name>Gain</name> sets the level.");
    ShowSized(window);
    Desktop().Post([&] {
        NViewerWindow* viewer = OpenViewer();
        ASSERT_NE(viewer, nullptr);
        // The browser button is pressed and the editor goes in the same breath.
        viewer->CloseWindow(kModalYes);
        DeleteWindow(window);
    });
    NShowControlHelp(NHelpRequest::Key, dial);
    EXPECT_EQ(OpenViewer(), nullptr);
    // The test body may not touch `window` or `dial` from here on either, as both references point
    // to deleted controls.
    EXPECT_TRUE(opened.empty()) << "nothing is documented for a window that is gone";
}

using ViewerWindow = NGuiFixture;

TEST_F(ViewerWindow, LongContentScrollsWhileTheOkRowStaysInTheWindow) {
    NString text;
    for (int32_t line = 0; line < 200; ++line)
        text += "A line of a long page that the viewer has to scroll.\n";
    auto& viewer =
        Adopt(std::make_unique<NViewerWindow>(nullptr, "viewer", NMakeTextContent(text, 8), "", true));
    viewer.EditState().autoSaveState = false;
    Show(viewer);
    const NScrollBar& bar = viewer.GetViewer().GetVerticalBar();
    // The maximum is the last position counted from 0, so one is added to get the length: a
    // maximum of 99 means 100 units. A length above the page size means that there is something to
    // scroll.
    EXPECT_GT(bar.GetMaximum() + 1, bar.GetPageSize()) << "the content is longer than the room";
    const NButton& ok = viewer.GetOkButton();
    // These checks hold the layout together: OK lies wholly inside the window, and the scrolling
    // area ends at or above its top edge, so long text cannot push the button out or cover it.
    EXPECT_GE(ok.GetWindowY(), 0);
    EXPECT_LE(ok.GetWindowY() + ok.GetHeight(), viewer.GetHeight());
    EXPECT_LE(viewer.GetViewer().GetWindowY() + viewer.GetViewer().GetHeight(), ok.GetWindowY());
    EXPECT_EQ(viewer.GetViewer().GetControlType(), NControlType::NoBackground);
    // Posted before `ShowModal`, which blocks until Enter has closed the window.
    Desktop().Post([&] {
        Desktop().KeyDown(kKeyEnter);
        Desktop().KeyUp(kKeyEnter);
    });
    EXPECT_EQ(viewer.ShowModal(nullptr), kModalAccepted) << "Enter takes the default OK button";
}

} // namespace
