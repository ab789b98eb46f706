// Descriptions loaded into windows of the windowless desktop: what each element makes, where layout
// elements put their controls, and what happens to a description that fails or asks too much.
#include "DescriptionTestSupport.h"

#include "foundation/NException.h"
#include "gui/controls/NControlChildLoader.h"
#include "gui/controls/NControlValue.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/files/NFileSelector.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NComboEdit.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenuBar.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NTreeControl.h"
#include "gui/widgets/NVector2DEditor.h"
#include "gui/widgets/NZoomer.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"
#include "values/NValueUnits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

// Shared base of the description tests: it registers the elements once per test object, loads XML
// into a fresh or given window, and gives short access to children and layouts by index.
class Description : public NGuiFixture {
protected:
    // Elements have to be registered before anything is loaded. GoogleTest constructs a new
    // fixture for each test, so the registration is repeated within one process and must put up
    // with that.
    Description() { NRegisterGuiDescriptionElements(); }

    /// A window that has loaded `xml`, whose root element stands for the window itself.
    NWindow& Load(const char* xml) {
        NWindow& window = MakeWindow({400, 300});
        // The parsed tree is a temporary that is gone after this statement, so whatever the window
        // keeps from the description must not point into it.
        window.LoadFromXml(*ParseDescription(xml));
        return window;
    }

    /// The message of the `NException` that loading `xml` into `window` throws; empty when none.
    static std::string FailureOf(NControl& window, const char* xml) {
        // Just NException is turned into text; another type of exception leaves the function and
        // fails the test. As success gives an empty string, a test that expects a message also
        // fails when the load goes through.
        try {
            window.LoadFromXml(*ParseDescription(xml));
        } catch (const NException& exception) {
            return Utf8(exception.Message());
        }
        return {};
    }

    // The list entry is dereferenced without a check, so the index must be below the number of
    // children. Children count in the order of the description, across all layouts of the parent.
    static NControl& Child(const NControl& parent, int32_t index) { return *parent.GetChildren()[index]; }
    static NLayout& LayoutOf(const NControl& parent, int32_t index) { return *parent.GetLayouts()[index]; }
};

TEST_F(Description, EveryControlElementMakesItsClassAsTheTableConstructsIt) {
    struct Case {
        const char* element;
        std::type_index type;
        // Rows that name no check of their own get this one, which accepts any control.
        std::function<bool(NControl&)> constructed = [](NControl&) { return true; };
    };
    // Casts without a runtime check, as the other row checks do, so it may be used just for
    // elements whose class derives from NControlValue.
    const auto valueless = [](NControl& c) { return static_cast<NControlValue&>(c).GetValue() == nullptr; };
    const Case cases[] = {
        {"control", typeid(NControl)},
        {"panel", typeid(NPanel), [](NControl& c) { return c.GetControlType() == NControlType::Panel; }},
        {"container", typeid(NContainer),
         [](NControl& c) { return c.GetControlType() == NControlType::Empty; }},
        {"static", typeid(NStatic)},
        {"multilinestatic", typeid(NStaticMultiLine)},
        {"button", typeid(NButton)},
        {"repeaterbutton", typeid(NRepeaterButton)},
        {"checkbox", typeid(NCheckBox)},
        {"comboedit", typeid(NComboEdit)},
        {"edit", typeid(NEdit),
         [](NControl& c) { return static_cast<NEdit&>(c).GetKeyboardButton() != nullptr; }},
        {"multilineedit", typeid(NMultiLineEdit),
         [](NControl& c) { return static_cast<NEdit&>(c).GetKeyboardButton() != nullptr; }},
        {"tabset", typeid(NTabSet)},
        {"listbox", typeid(NListBox)},
        {"treecontrol", typeid(NTreeControl)},
        {"menubar", typeid(NMenuBar)},
        {"progressbar", typeid(NProgressBar),
         [](NControl& c) {
             auto& bar = static_cast<NProgressBar&>(c);
             return bar.GetMinimum() == 0 && bar.GetMaximum() == 100;
         }},
        {"scrollbar", typeid(NScrollBar),
         [](NControl& c) {
             auto& bar = static_cast<NScrollBar&>(c);
             return bar.GetMinimum() == 0 && bar.GetMaximum() == 100 && bar.GetPageSize() == 10 &&
                    bar.GetIncrease() == 1 && bar.GetPosition() == 0;
         }},
        {"tracker", typeid(NTracker), valueless},
        {"rotator", typeid(NRotator), valueless},
        {"knob", typeid(NKnob), valueless},
        {"switcher", typeid(NSwitcher), valueless},
        {"zoomer", typeid(NZoomer)},
        {"splitter", typeid(NSplitter)},
        {"directorytree", typeid(NDirectoryTreeControl),
         [](NControl& c) { return static_cast<NDirectoryTreeControl&>(c).GetRootPath().IsEmpty(); }},
        {"coloreditor", typeid(NColorEditor)},
        {"colorselectbutton", typeid(NColorSelectButton)},
        {"filelistbox", typeid(NFileListBox),
         [](NControl& c) {
             auto& list = static_cast<NFileListBox&>(c);
             return !list.ListsFolders() && list.ShowsIcons();
         }},
        {"fileselector", typeid(NFileSelector),
         [](NControl& c) {
             auto& selector = static_cast<NFileSelector&>(c);
             return selector.GetRootPath().IsEmpty() && selector.GetFilters() == nullptr;
         }},
        {"grapheditor", typeid(NGraphEditor)},
        {"signalgeneratoreditor", typeid(NSignalGeneratorEditor),
         [](NControl& c) {
             auto& editor = static_cast<NSignalGeneratorEditor&>(c);
             return editor.GetValueKind() == 0 && !editor.IsWide();
         }},
        {"vector2deditor", typeid(NVector2DEditor)},
    };
    NWindow& window = MakeWindow({400, 300});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.element);
        const std::string xml = std::string("<window><") + row.element + " id=\"made\"/></window>";
        // One window serves all rows. Without this, the children of earlier rows would add up and
        // the count of one below would fail from the second row on.
        window.DeleteChildren();
        window.LoadFromXml(*ParseDescription(xml.c_str()));
        ASSERT_EQ(window.GetChildren().GetCount(), 1);
        NControl& made = Child(window, 0);
        // typeid on a reference to a polymorphic object gives its exact class, so a class derived
        // from the expected one does not pass.
        EXPECT_EQ(std::type_index(typeid(made)), row.type);
        EXPECT_EQ(Utf8(made.GetID()), "made");
        EXPECT_TRUE(row.constructed(made));
        EXPECT_EQ(made.GetOwnerLayout(), nullptr) << "outside a layout element nothing places it";
    }
    window.DeleteChildren();
    // After all the elements have come and gone, the emptied window must still be able to show.
    Show(window);
}

TEST_F(Description, EveryLayoutElementAppendsItsLayout) {
    struct Case {
        const char* element;
        std::type_index type;
    };
    const Case cases[] = {
        {"grid", typeid(NLayoutGrid)},         {"top", typeid(NLayoutTop)},
        {"left", typeid(NLayoutLeft)},         {"right", typeid(NLayoutRight)},
        {"bottom", typeid(NLayoutBottom)},     {"corner", typeid(NLayoutCorner)},
        {"vertical", typeid(NLayoutVertical)}, {"horizontal", typeid(NLayoutHorizontal)},
        {"overlay", typeid(NLayoutSwitch)},    {"occupyborder", typeid(NLayoutOccupyBorder)},
    };
    // All ten elements go into one window as siblings. Layouts are appended in document order, so
    // the layout at index i belongs to row i of the table.
    std::string xml = "<window>";
    for (const Case& row : cases)
        xml += std::string("<") + row.element + "/>";
    NWindow& window = Load((xml + "</window>").c_str());
    ASSERT_EQ(window.GetLayouts().GetCount(), 10);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(std::type_index(typeid(LayoutOf(window, i))), cases[i].type) << cases[i].element;

    // Without attributes a grid starts with one column and no rows; rows come with its content.
    const auto& grid = static_cast<NLayoutGrid&>(LayoutOf(window, 0));
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetRowCount(), 0);
    const NRect all{0, 0, 99, 99};
    // The same rectangle comes back, so none of the four margins takes anything off.
    EXPECT_EQ(LayoutOf(window, 9).Arrange(window, all), all)
        << "an occupy-border layout starts without margins";
}

TEST_F(Description, LayoutElementsReadTheirAttributesAndTheirControlsPlacements) {
    NWindow& window = Load(R"(<window>
        <grid columns="2" rows="1" layoutspace="5">
            <button id="wide" hspan="2"/>
            <button id="below"/>
        </grid>
        <occupyborder x1="3" y1="4" x2="5" y2="6"/>
        <corner><static id="bar" target="right"/><static id="box" target="corner3"/></corner>
    </window>)");
    const auto& grid = static_cast<NLayoutGrid&>(LayoutOf(window, 0));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetSpace(), 5);
    // GetCell takes the column first, then the row. The wide button spans both columns of row 0,
    // so the next one goes to column 0 of row 1, although the element asks for a single row.
    EXPECT_EQ(grid.GetCell(0, 0), &Child(window, 0));
    EXPECT_EQ(grid.GetCell(0, 1), &Child(window, 1)) << "the span covered the rest of the first row";
    // Margins 3, 4, 5 and 6 are taken from the left, top, right and bottom: 0+3, 0+4, 99-5 and
    // 99-6 give 3, 4, 94 and 93.
    EXPECT_EQ(LayoutOf(window, 1).Arrange(window, {0, 0, 99, 99}), (NRect{3, 4, 94, 93}));
    // The controls of the layouts are all children of the window, so after the grid's two buttons
    // the bar has index 2 and the box index 3.
    auto& corner = static_cast<NLayoutCorner&>(LayoutOf(window, 2));
    EXPECT_NE(Child(window, 2).GetOwnerLayout(), nullptr) << "the right row holds the bar";
    EXPECT_EQ(corner.GetCorner(NLayoutCorner::Target::BottomRight), &Child(window, 3));
}

TEST_F(Description, ControlsGoIntoTheLastLayoutOfTheirParent) {
    NWindow& window = Load(R"(<window>
        <button id="free"/>
        <vertical>
            <button id="first"/>
            <horizontal><button id="second"/><button id="third"/></horizontal>
            <button id="fourth"/>
            <panel id="client" clientlayout="1"/>
        </vertical>
    </window>)");
    // The horizontal element is written inside the vertical one, yet both layouts belong to the
    // window; a layout element does not become the parent of what it contains.
    ASSERT_EQ(window.GetLayouts().GetCount(), 2);
    NLayout& vertical = LayoutOf(window, 0);
    NLayout& horizontal = LayoutOf(window, 1);
    // The fourth button stands in the vertical element, but after the horizontal one. By then
    // horizontal is the window's last layout, so the button goes there; closing an element does
    // not bring the earlier layout back.
    const char* const placed[][2] = {
        {"first", "vertical"}, {"second", "horizontal"}, {"third", "horizontal"}, {"fourth", "horizontal"}};
    for (const auto& [id, layout] : placed) {
        NControl* control = FindControl(window, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->GetOwnerLayout(), std::string(layout) == "vertical" ? &vertical : &horizontal)
            << id;
    }
    EXPECT_EQ(FindControl(window, "free")->GetOwnerLayout(), nullptr);
    NControl* client = FindControl(window, "client");
    // The clientlayout attribute makes the panel the window's linked control instead of an entry
    // in the last layout.
    EXPECT_EQ(window.GetLinkedControl(), client);
    EXPECT_EQ(client->GetOwnerLayout(), nullptr) << "the linked control is in no layout";
    ShowSized(window);
}

TEST_F(Description, ElementsWithoutACreatorAreSkippedWithEverythingInThem) {
    NWindow& window = Load(R"(<window>
        <label><button id="inside"/></label>
        <int type="int"/>
        <value type="int"/>
        <panel id="panel"><unknown><vertical><button id="deep"/></vertical></unknown><BUTTON id="kept"/></panel>
    </window>)");
    // The label, int and value elements make nothing here, and the button inside the label is
    // dropped with it instead of moving up to the window.
    ASSERT_EQ(window.GetChildren().GetCount(), 1);
    NControl& panel = Child(window, 0);
    EXPECT_EQ(Utf8(panel.GetID()), "panel");
    ASSERT_EQ(panel.GetChildren().GetCount(), 1);
    // The element is written BUTTON and still makes a button, so its name is matched without
    // regard to case.
    EXPECT_EQ(Utf8(Child(panel, 0).GetID()), "kept");
    // The vertical element below the unknown one left no layout on the panel: skipping covers
    // layouts as well as controls.
    EXPECT_TRUE(panel.GetLayouts().IsEmpty());
    EXPECT_TRUE(window.GetLayouts().IsEmpty());
}

TEST_F(Description, AFailureStopsTheLoadAndKeepsWhatWasBuilt) {
    struct Case {
        const char* what;
        const char* xml;
        const char* message;
        // Counts the window's direct children, including the one that failed, because a control
        // joins its parent before its attributes and its place are dealt with. In the first row
        // these are the panel and the first button; the second button in the layout and the one
        // after it are never made.
        int32_t builtChildren;
    };
    const Case cases[] = {
        {"a control in an occupy-border layout",
         R"(<window><occupyborder><panel clientlayout="1"/><button/><button/></occupyborder><button/></window>)",
         "Service \"add control to occupy-space layout\" is not implemented.", 2},
        {"a reader's own failure",
         R"(<window><button/><vertical><button/><button layoutplacement="top,left"/><button/></vertical></window>)",
         "Invalid NAlignment identifier to parse (top,left).", 3},
        {"a corner control without a place", R"(<window><corner><button/><button/></corner></window>)",
         "Could not find required attribute (target).", 1},
        {"a corner control in no place", R"(<window><corner><button target="middle"/></corner></window>)",
         "Invalid target for corner layout.", 1},
        {"a value element without a type", R"(<window><knob><value value="3"/></knob><knob/></window>)",
         "Could not find required attribute (type).", 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // A new window for each row keeps the children of one failed load out of the next count.
        NWindow& window = MakeWindow({400, 300});
        EXPECT_EQ(FailureOf(window, row.xml), row.message);
        EXPECT_EQ(window.GetChildren().GetCount(), row.builtChildren)
            << "what was built stays, nothing after";
        // A window whose load broke off halfway must still be fit to lay out and show.
        Show(window);
    }
}

TEST_F(Description, ValueControlsOwnTheValuesTheirElementsDescribe) {
    NWindow& window = Load(R"(<window><knob id="knob"><value type="frequency"/><maxvalue type="int"/></knob>
                                      <tracker id="none"><value type="bogus"/></tracker></window>)");
    auto& knob = static_cast<NControlValue&>(*FindControl(window, "knob"));
    auto* frequency = dynamic_cast<NValueFrequency*>(knob.GetValue());
    ASSERT_NE(frequency, nullptr);
    // The description names just the type, so the range of 20 to 20000 and the default of 1000
    // come from the frequency value itself.
    EXPECT_EQ(frequency->GetMinimum(), 20);
    EXPECT_EQ(frequency->GetMaximum(), 20000);
    EXPECT_EQ(frequency->GetDefaultValue(), 1000);
    // The maxvalue element fills the second value of the control and may have a type different
    // from the first.
    EXPECT_NE(dynamic_cast<NValueInt*>(knob.GetSecondValue()), nullptr);
    // Loads the same control a second time, now without a value element. Comparing the pointers
    // shows that the value was neither replaced nor dropped.
    knob.LoadFromXml(*ParseDescription(R"(<knob caption="Again"/>)"));
    EXPECT_EQ(knob.GetValue(), frequency) << "an element without a value keeps the one there";
    // An unknown type leaves the control without a value and the load goes on, unlike a missing
    // type, which throws.
    EXPECT_EQ(static_cast<NControlValue&>(*FindControl(window, "none")).GetValue(), nullptr);
    ShowSized(window);
}

TEST_F(Description, AValueOfTooManyStepsOffersNoStepMenu) {
    // A click on a switcher opens the menu of its value's steps; a description may give an integer value a
    // range of billions of steps, whose menu would never be ready.
    NWindow& window = Load(R"(<window><vertical>
        <switcher id="huge"><value type="int" max="2147483647"/></switcher>
        <switcher id="wide"><value type="int" max="1000"/></switcher>
        <switcher id="longest"><value type="int" max="999"/></switcher>
    </vertical></window>)");
    // The switchers need a size and a visible window before a click in their middle can reach
    // them.
    ShowSized(window);
    for (const char* id : {"huge", "wide", "longest"}) {
        auto& switcher = static_cast<NControlValue&>(*FindControl(window, id));
        // All three count as discrete, so a menu that does not appear is due to the number of
        // steps and not to the kind of value.
        ASSERT_TRUE(switcher.IsDiscrete()) << id;
        ClickMiddle(switcher);
        // The limit lies between the last two: a maximum of 999 still gets its menu, while 1000
        // and the largest 32-bit integer do not.
        EXPECT_EQ(switcher.GetStepMenu() != nullptr, std::string(id) == "longest") << id;
    }
}

TEST_F(Description, NestingBeyondADocumentsDepthIsNotBuilt) {
    // Deeper than the parser reads: a tree built in code.
    NXMLItem root("window");
    NXMLItem* element = &root;
    // Builds a single chain three times as deep as the limit, alternating panel and vertical, so
    // that both controls and layouts use up depth.
    for (int i = 0; i < 3 * NXMLItem::kMaxLevels; ++i)
        element = element->AddSubItem(i % 2 == 0 ? NString("panel") : NString("vertical"));
    NWindow& window = MakeWindow({400, 300});
    window.LoadFromXml(root);
    int32_t controls = 0;
    // Walks down the first children. Layouts are not children, so a panel's child is the next
    // panel and the vertical elements between them are not counted.
    for (const NControl* control = &window; !control->GetChildren().IsEmpty();
         control = control->GetChildren()[0])
        ++controls;
    // Every second level is a panel, so the count is half the depth that gets built: were the
    // limit 64, there would be 32 panels. The rest of the chain is left out without an exception.
    EXPECT_EQ(controls, NXMLItem::kMaxLevels / 2);
}

TEST_F(Description, TheControlBaseLoadsThroughTheInstalledLoader) {
    // The control base reaches the element registry through this installed loader, which the
    // registration in the fixture's constructor has put in place.
    EXPECT_NE(NGetControlChildLoader(), nullptr);
    NControl& panel = MakeWindow().AddChild<NPanel>("panel", true);
    // The root element stands for the existing panel and makes no second one, so the static is the
    // panel's one child and the top layout is the panel's own.
    panel.LoadFromXml(*ParseDescription(R"(<panel><top><static id="text" text="Hello"/></top></panel>)"));
    ASSERT_EQ(panel.GetChildren().GetCount(), 1);
    EXPECT_NE(dynamic_cast<NStatic*>(&Child(panel, 0)), nullptr);
    EXPECT_EQ(Child(panel, 0).GetOwnerLayout(), &LayoutOf(panel, 0));
}

} // namespace
