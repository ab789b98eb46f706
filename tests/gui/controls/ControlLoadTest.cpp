/*
 * Loads controls from XML elements built in memory and checks which properties the attributes end
 * up in. Attribute parsing is covered by a table whose cases each run on a fresh control, followed
 * by a check function. Further tests cover the help button, the parent's linked control and the
 * child loader. That loader is a global hook, so a fixture installs a recording one and removes it
 * after the test.
 */
#include "ControlTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlChildLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

NXMLItem MakeElement(Attributes attributes) {
    NXMLItem element("control");
    for (const auto& [name, value] : attributes)
        element.SetAttribute(name, value);
    return element;
}

TEST(ControlLoad, CommonAttributesReachTheirProperties) {
    struct Case {
        const char* name;
        // The list only refers to its array. Initialised in place with braces, that array lives as
        // long as the table; a list stored by assignment would be left dangling.
        Attributes attributes;
        std::function<bool(const NControl&)> holds;
    };
    const Case cases[] = {
        {"a boolean is a number: the word true reads as 0",
         {{"visible", "true"}},
         [](const NControl& c) { return !c.GetState().visible; }},
        {"visible 1", {{"visible", "1"}}, [](const NControl& c) { return c.GetState().visible; }},
        {"any non-zero number is true",
         {{"tabstop", "0"}, {"plastic", "-3"}},
         [](const NControl& c) { return !c.GetState().tabStop && c.GetState().plastic; }},
        {"caption alone is a normal caption",
         {{"caption", "Gain"}},
         [](const NControl& c) {
             return Utf8(c.GetCaption()) == "Gain" && c.GetCaptionType() == NCaptionType::Normal;
         }},
        {"captiontype wins over caption",
         {{"caption", "Gain"}, {"captiontype", "small"}},
         [](const NControl& c) { return c.GetCaptionType() == NCaptionType::Small; }},
        {"font names ignore case",
         {{"font", "Bold"}},
         [](const NControl& c) { return c.GetFont() == NStdFont::Bold; }},
        {"an unknown font is the normal one",
         {{"font", "heavy"}},
         [](const NControl& c) { return c.GetFont() == NStdFont::Normal; }},
        {"an unknown control type is empty",
         {{"controltype", "dial"}},
         [](const NControl& c) { return c.GetControlType() == NControlType::Empty; }},
        {"control type by name",
         {{"controltype", "Button"}},
         [](const NControl& c) { return c.GetControlType() == NControlType::Button; }},
        {"numbers stop at the first other character",
         {{"sizex", "120px"}, {"posy", "-7"}, {"sizey", "px"}},
         [](const NControl& c) { return c.GetWidth() == 120 && c.GetY() == -7 && c.GetHeight() == 0; }},
        {"numbers beyond 32767 in size are held to it; a boolean stays true",
         {{"sizex", "99999999999"},
          {"posx", "-2147483649"},
          {"layoutratiox", "4294967396"},
          {"plastic", "4294967296"}},
         [](const NControl& c) {
             // The inputs tell clamping from wrapping: cut to 32 bits, 4294967396 would become 100
             // and 4294967296 would become 0, so plastic would read as false. The range is
             // symmetric, hence -32767 and not -32768.
             return c.GetWidth() == 32767 && c.GetX() == -32767 && c.GetLayoutRatioX() == 32767 &&
                    c.GetState().plastic;
         }},
        {"placement by name",
         {{"layoutplacement", "left,top"}},
         [](const NControl& c) { return c.GetLayoutPlacement() == (kAlignLeft | kAlignTop); }},
        {"layout ratios and borders",
         {{"layoutratiox", "0"}, {"layoutratioy", "250"}, {"layoutbordery", "3"}},
         [](const NControl& c) {
             return c.GetLayoutRatioX() == 0 && c.GetLayoutRatioY() == 250 && c.GetLayoutBorderX() == 0 &&
                    c.GetLayoutBorderY() == 3;
         }},
        {"minimal client size in style units",
         {{"minclientsizex", "30"}, {"minclientsizey", "12"}},
         [](const NControl& c) {
             return c.GetMinimalClientSize() == NSize{30, 12};
         }},
        {"without showhelp the help button is on",
         {},
         [](const NControl& c) { return (c.GetCaptionFlags() & kCaptionHelp) != 0; }},
        {"state-saving switches",
         {{"autosavestate", "0"}, {"savewindowsize", "0"}, {"enablesavestate", "1"}},
         [](const NControl& c) {
             return !c.GetState().autoSaveState && !c.GetState().saveWindowSize &&
                    c.GetState().enableSaveState;
         }},
        {"help text",
         {{"help", "Sets the <b>gain</b>."}, {"useparenthelp", "1"}},
         [](const NControl& c) {
             return Utf8(c.GetHelpTextMarkup()) == "Sets the <b>gain</b>." && c.GetState().useParentHelp;
         }},
        {"id", {{"id", "gain"}}, [](const NControl& c) { return Utf8(c.GetID()) == "gain"; }},
    };
    for (const Case& test : cases) {
        NControl window(nullptr, "window");
        NControl& control = window.AddChild<NControl>("control");
        // The help flag is off at the start, so the case without showhelp proves that loading
        // turns it on.
        control.SetCaptionFlags(kCaptionClose);
        // A starting height of 9 shows that a sizey of "px" really writes 0 rather than leaving
        // the size alone.
        control.StoreSize(9, 9);
        control.LoadFromXml(MakeElement(test.attributes));
        EXPECT_TRUE(test.holds(control)) << test.name;
    }
}

// A showhelp of 0 only keeps loading from adding the help button; it does not clear one. Both
// starting flag sets come out unchanged, whereas leaving the attribute out adds the button.
TEST(ControlLoad, ShowHelpZeroKeepsAHelpButtonAlreadyThere) {
    NControl window(nullptr, "window");
    window.SetCaptionFlags(kCaptionClose | kCaptionHelp);
    window.LoadFromXml(MakeElement({{"showhelp", "0"}}));
    EXPECT_EQ(window.GetCaptionFlags(), kCaptionClose | kCaptionHelp);
    window.SetCaptionFlags(kCaptionClose);
    window.LoadFromXml(MakeElement({{"showhelp", "0"}}));
    EXPECT_EQ(window.GetCaptionFlags(), kCaptionClose);
}

TEST(ControlLoad, ClientLayoutMakesTheControlItsParentsLinkedControl) {
    NControl window(nullptr, "window");
    NControl& first = window.AddChild<NControl>("first");
    NControl& second = window.AddChild<NControl>("second");
    first.LoadFromXml(MakeElement({{"clientlayout", "1"}}));
    // This load comes after the first, so a 0 that cleared or took over the parent's link would
    // show in the next check.
    second.LoadFromXml(MakeElement({{"clientlayout", "0"}}));
    EXPECT_EQ(window.GetLinkedControl(), &first);
    EXPECT_TRUE(first.GetState().laidOut);
}

// Load is a static function without an object to write to, so what it sees goes into static
// members. The id is copied during the call because it has to show the state at that moment; the
// two pointers serve for comparing addresses.
struct LoaderCall {
    static inline NControl* control = nullptr;
    static inline const NXMLItem* element = nullptr;
    static inline std::string idSeen;
    static void Load(NControl& control, const NXMLItem& element) {
        LoaderCall::control = &control;
        LoaderCall::element = &element;
        idSeen = Utf8(control.GetID());
    }
};

/// Installs the recording child loader for one test.
class ControlLoadWithLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // Static members outlive a test, so the pointers are cleared here; otherwise a null check
        // could see a call from an earlier test.
        LoaderCall::control = nullptr;
        LoaderCall::element = nullptr;
        NSetControlChildLoader(&LoaderCall::Load);
    }
    void TearDown() override { NSetControlChildLoader(nullptr); }
};

TEST_F(ControlLoadWithLoader, ChildrenAreCreatedAfterTheAttributes) {
    NControl window(nullptr, "window");
    const NXMLItem element = MakeElement({{"id", "main"}});
    window.LoadFromXml(element);
    EXPECT_EQ(LoaderCall::control, &window);
    EXPECT_EQ(LoaderCall::element, &element);
    // The control was created as "window", so "main" proves the attribute was applied before the
    // loader ran.
    EXPECT_EQ(LoaderCall::idSeen, "main");
}

TEST_F(ControlLoadWithLoader, AnUnknownPlacementFailsBeforeTheChildren) {
    NControl window(nullptr, "window");
    try {
        // The placement names have a fixed order: "left,top" is accepted in the table above,
        // "top,left" throws.
        window.LoadFromXml(
            MakeElement({{"sizex", "50"}, {"layoutplacement", "top,left"}, {"caption", "Late"}}));
        FAIL() << "no exception";
    } catch (const NException& exception) {
        EXPECT_EQ(Utf8(exception.Message()), "Invalid NAlignment identifier to parse (top,left).");
    }
    // Loading is not undone on failure, so a caller that catches the exception holds a partly
    // loaded control.
    EXPECT_EQ(window.GetWidth(), 50) << "what was read before stays";
    EXPECT_EQ(Utf8(window.GetCaption()), "") << "what follows is not read";
    // SetUp cleared this pointer, so null means the loader was not called.
    EXPECT_EQ(LoaderCall::control, nullptr);
}

} // namespace
