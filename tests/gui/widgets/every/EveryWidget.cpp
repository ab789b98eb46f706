/*
 * Fills a parent control with one root panel whose grid holds nine framed family panels, then
 * offers ways to look controls up again by id. The constructor makes each family panel with
 * MakeFamily and hands it to a Build function, which adds widgets through Stack; Stack in turn
 * relies on Place to put them into the panel's column. State that several widgets share is adopted
 * by the root. The constructor keeps only a watch on the root, so Root and Family answer null once
 * the panel is deleted. FramedBelow and PathOf serve checks and their messages.
 */
#include "EveryWidget.h"

#include "foundation/NObject.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NContentData.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NComboEdit.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"
#include "gui/widgets/NVector2DEditor.h"
#include "gui/widgets/NZoomer.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "values/NValueNumber.h"

#include <cstring>
#include <string>

namespace {

/// The radio group's integer, owned by the root so that it lives as long as its buttons may.
struct RadioGroup final : NObject {
    // Starts at the radio value of the first button, so the group begins on a value that one of
    // its buttons carries.
    int32_t selected = 1;
};

/// `base` followed by the decimal number, as an owned text.
NString Numbered(const char* base, int32_t number) {
    // Adding the std::string makes a temporary that lives to the end of this expression, long
    // enough for the conversion. "radio" and 2 give "radio2".
    return NString::FromNarrow((base + std::to_string(number)).c_str());
}

/// A double from 0 to 100 set to `value`.
NOwnedPointer<NValue> MakeValue(double value) {
    auto made = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    made->SetDefaultValue(50.0);
    made->Set(value);
    // Converted to the base type before it is wrapped; ownership moves along, so each call yields
    // a value of its own that no other widget shares.
    return NOwnedPointer<NValue>(std::unique_ptr<NValue>(std::move(made)));
}

/// A widget added to the panel's column (its last layout) at its own height, from the default size of its
/// kind. It takes no share of free height: a column shares its height evenly among weighted controls, so
/// it would ask each for the tallest one's minimum.
template <class C, class... Args> C& Stack(NControl& panel, Args&&... args) {
    C& control = panel.AddChild<C>(std::forward<Args>(args)...);
    control.SetLayoutRatio(control.GetLayoutRatioX(), 0);
    EveryWidget::Place(control);
    return control;
}

/// A framed panel in the next cell of the grid whose widgets stack in a column from the top, below the
/// OK and Cancel bar with `buttonBar`.
NPanel& MakeFamily(NPanel& root, NLayoutGrid& grid, const char* id, bool buttonBar = false) {
    NPanel& panel = root.AddChild<NPanel>(id, true);
    if (buttonBar)
        NMakeOkCancelButtonBar(panel, true);
    // Made after the bar, because Place adds to whichever layout of the panel is last; a layout
    // made later would receive the widgets instead.
    panel.MakeLayout<NLayoutVertical>();
    // Cells fill in the order of these calls, so the order in the constructor decides where a
    // family appears.
    grid.AddControl(panel);
    return panel;
}

// Needs the root besides the panel, because the two radio buttons point into a shared integer that
// has to outlast either of them.
void BuildButtons(NPanel& panel, NPanel& root) {
    Stack<NButton>(panel, "push", NMakeTextContent("Push"));
    NButton& toggle = Stack<NButton>(panel, "toggle", NMakeTextContent("Toggle"));
    toggle.SetSwitchable(true);
    toggle.SetMaySwitchOff(true);
    auto group = std::make_unique<RadioGroup>();
    for (int32_t value = 1; value <= 2; ++value) {
        NButton& radio = Stack<NButton>(panel, Numbered("radio", value),
                                        NMakeTextContent(value == 1 ? "Radio one" : "Radio two"));
        radio.SetSwitchable(true);
        // The button keeps the address of the integer. The group is on the heap, so this address
        // stays the same when the owning pointer moves to the root below.
        radio.SetRadioGroup(&group->selected);
        radio.SetRadioValue(value);
    }
    // Comes after the loop, since `group` is empty once moved from.
    root.AdoptObject(std::move(group));
    Stack<NButton>(panel, "yes", NStdButton::Yes).SetModalValue(0);
    Stack<NButtonWithInfo>(panel, "withinfo", "Title", "Information below", std::nullopt);
    Stack<NRepeaterButton>(panel, "repeater", NMakeTextContent("Repeat"));
    // Goes through a helper and not through Stack, so the zero height ratio and Place are not
    // applied here.
    NAddButton(panel, "added", NMakeTextContent("Add"), "Adds an item");
}

void BuildChecks(NPanel& panel, NPanel& root) {
    Stack<NCheckBox>(panel, "twostate", NMakeTextContent("Two states"));
    Stack<NCheckBox>(panel, "threestate", NMakeTextContent("Three states")).SetThreeState(true);
    Stack<NCheckBoxWithInfo>(panel, "withinfo", "Title", "Information below");
    auto group = std::make_unique<NCheckBoxGroup>();
    // The id doubles as the label. "choice" has six letters, so id[6] is the last one: only
    // "choicea" starts with 1, the others with 0.
    for (const char* id : {"choicea", "choiceb", "choicec"})
        group->Add(
            Stack<NCheckBox>(panel, id, NMakeTextContent(id), NValueOrReference<char>(id[6] == 'a' ? 1 : 0)));
    root.AdoptObject(std::move(group));
}

void BuildStatics(NPanel& panel) {
    Stack<NStatic>(panel, "label", NString("A label"));
    Stack<NStaticMultiLine>(panel, "text", NString("A longer text that wraps onto several lines"));
    NPanel& framed = Stack<NPanel>(panel, "panel", true);
    // Added straight to the inner panel's layout, without Stack, so the text keeps its default
    // layout ratio.
    framed.MakeLayout<NLayoutVertical>().AddControl(
        framed.AddChild<NStatic>("inside", NString("In a panel")));
    Stack<NSpacer>(panel, "spacer", NSize{40, 8});
    NContainer& container = Stack<NContainer>(panel, "container");
    // The id "inside" occurs twice in this family, which is allowed because ids need to be unique
    // among siblings only: the paths are "panel/inside" and "container/inside".
    container.MakeLayout<NLayoutVertical>().AddControl(
        container.AddChild<NStatic>("inside", NString("In a container")));
}

void BuildValues(NPanel& panel) {
    Stack<NKnob>(panel, "knob", MakeValue(30));
    Stack<NRotator>(panel, "rotator", MakeValue(60));
    Stack<NTracker>(panel, "tracker", MakeValue(40));
    // Takes two values, 20 and 70, where the tracker above takes one.
    Stack<NTracker>(panel, "interval", MakeValue(20), MakeValue(70));
    Stack<NSwitcher>(panel, "switcher", MakeValue(10));
    Stack<NValueButton>(panel, "valuebutton", MakeValue(50));
}

void BuildScrolling(NPanel& panel) {
    Stack<NScrollBar>(panel, "hbar", NScrollBar::Direction::Horizontal, 0, 100, 10, 20, 1);
    NScrollBar& vertical = Stack<NScrollBar>(panel, "vbar", NScrollBar::Direction::Vertical, 0, 50, 5, 10, 1);
    // The bar gets no share of free height, so its minimum has to give it a usable length.
    vertical.SetMinimalClientSize(0, 40);
    NZoomer& zoomer = Stack<NZoomer>(panel, "zoomer", NScrollBar::Direction::Horizontal, 0.0, 1000.0,
                                     NZoomer::kAllZoomButtons, 10.0);
    NScroller& scroller = Stack<NScroller>(panel, "scroller", NScroller::kBothBars, NControlType::Panel);
    NContainer& form = scroller.GetContainer();
    auto& rows = form.MakeLayout<NLayoutVertical>();
    // In the test style a text line is 8 pixels high, so eight rows need at least 64 pixels, more
    // than the 60 set for the scroller below: there is something to scroll.
    for (int i = 0; i < 8; ++i) {
        NStatic& item = form.AddChild<NStatic>(Numbered("item", i), Numbered("A scrolled item, number ", i));
        item.SetLayoutRatio(item.GetLayoutRatioX(), 0);
        rows.AddControl(item);
    }
    scroller.SetMinimalClientSize(0, 60);
    // Linked only now because the zoomer stacks above the scroller and is therefore made first.
    zoomer.SetLinkedView(&scroller);
    Stack<NViewer>(panel, "viewer",
                   NMakeTextContent("A viewer shows a longer text wrapped to its width, with a vertical bar "
                                    "where it does not fit."),
                   false)
        .SetMinimalClientSize(0, 50);
    Stack<NProgressBar>(panel, "progress", 0.0, 100.0).SetProgress(40.0);
}

void BuildEdits(NPanel& panel) {
    Stack<NEdit>(panel, "edit", NString("Single line"));
    Stack<NEdit>(panel, "keyed", NString("With keyboard"), true);
    Stack<NMultiLineEdit>(panel, "multiline", NString("First line\nsecond line\nthird line"))
        .SetMinimalClientSize(0, 40);
    // Its text equals the second of the items set below.
    NComboEdit& combo = Stack<NComboEdit>(panel, "combo", NString("Beta"));
    NStringList items;
    for (const char* item : {"Alpha", "Beta", "Gamma"})
        items.Add(NString(item));
    combo.SetItems(items);
}

// The pages are stacked in the family panel beside the tab set, not inside it, so their paths are
// "tabs/page0" to "tabs/page3". The tab set only gets a pointer to each.
void BuildTabs(NPanel& panel) {
    NTabSet& tabs = Stack<NTabSet>(panel, "tabset");
    for (int i = 0; i < 4; ++i) {
        NPanel& page = Stack<NPanel>(panel, Numbered("page", i), true);
        page.MakeLayout<NLayoutVertical>().AddControl(page.AddChild<NStatic>("inside", Numbered("Page ", i)));
        tabs.AddTab(NMakeTextContent(Numbered("Tab ", i)), &page);
    }
    NTabSet& fit = Stack<NTabSet>(panel, "fittabs", true);
    fit.AddTab(NMakeTextContent("Left"));
    fit.AddTab(NMakeTextContent("Right"));
    for (const char* id : {"selector", "gradient"}) {
        NSelector& selector = Stack<NSelector>(panel, id);
        for (const char* item : {"One", "Two", "Three"})
            selector.AddItem(NMakeTextContent(item));
        // Only "gradient" begins with a g, so the first selector keeps its default look.
        if (id[0] == 'g')
            selector.SetFillLook(NSelector::FillLook::MirroredGradient);
    }
}

void BuildSplitter(NPanel& panel) {
    NSplitter& splitter = Stack<NSplitter>(panel, "splitter", true);
    splitter.SetGridSize(2, 2);
    for (int32_t cell = 0; cell < 4; ++cell) {
        NStatic& content = splitter.AddChild<NStatic>(Numbered("cell", cell), Numbered("Cell ", cell), true);
        // Column first, then row, filling row by row: cell 1 goes to column 1, row 0 and cell 2 to
        // column 0, row 1.
        splitter.SetCellControl(cell % 2, cell / 2, &content);
    }
    splitter.SetMinimalClientSize(0, 60);
}

void BuildColors(NPanel& panel) {
    Stack<NColorEditor>(panel, "editor", NValueOrReference<NColor>(NColor{40, 120, 200, 255}));
    Stack<NColorButton>(panel, "button", NValueOrReference<NColor>(NColor{200, 60, 20, 255}));
    Stack<NColorSelectButton>(panel, "select", NValueOrReference<NColor>(NColor{20, 160, 60, 255}));
    Stack<NVector2DEditor>(panel, "vector", NValueOrReference<NVector2DEditor::Vector>({0.25, -0.5}));
}

} // namespace

EveryWidget::EveryWidget(NControl& parent) {
    NPanel& root = parent.AddChild<NPanel>("everywidget", false);
    parent.MakeLayout<NLayoutVertical>().AddControl(root);
    root_ = root.Watch();
    auto& grid = root.MakeLayout<NLayoutGrid>(kColumns);
    // The ids and their order must match kFamilies, through which the tests look the panels up.
    // With three columns the fifth, "scrolling", lands in the middle cell.
    BuildButtons(MakeFamily(root, grid, "buttons", true), root);
    BuildChecks(MakeFamily(root, grid, "checks"), root);
    BuildStatics(MakeFamily(root, grid, "statics"));
    BuildValues(MakeFamily(root, grid, "values"));
    BuildScrolling(MakeFamily(root, grid, "scrolling"));
    BuildEdits(MakeFamily(root, grid, "edits"));
    BuildTabs(MakeFamily(root, grid, "tabs"));
    BuildSplitter(MakeFamily(root, grid, "splitter"));
    BuildColors(MakeFamily(root, grid, "colors"));
}

NPanel* EveryWidget::Root() const noexcept {
    // The cast holds because the watch was taken from an NPanel; a null stays null.
    return static_cast<NPanel*>(root_.Get());
}

// The cast is unchecked, so `family` must name a panel: Find would also follow a longer path to
// some other widget.
NPanel* EveryWidget::Family(const char* family) const {
    NPanel* root = Root();
    return root != nullptr ? static_cast<NPanel*>(Find(*root, family)) : nullptr;
}

// The control must already have its parent, and that parent at least one layout, or the index
// below would be -1.
void EveryWidget::Place(NControl& control) {
    NControl& panel = *control.GetParent();
    const NList<NLayout*>& layouts = panel.GetLayouts();
    layouts[layouts.GetCount() - 1]->AddControl(control);
    // Widgets may also be placed long after the window was first laid out, as when a test's
    // handler replaces one.
    panel.InvalidateLayout();
}

// Takes one id per round and goes down one level. For "edits/multiline" the first round finds
// "edits" and moves `part` behind the slash; the second finds "multiline" and moves `part` to the
// closing zero, which ends the loop. An empty path gives `from` itself, and an id without a match
// gives null.
NControl* EveryWidget::Find(NControl& from, const char* path) {
    NControl* at = &from;
    const char* part = path;
    while (at != nullptr && *part != '\0') {
        const char* slash = std::strchr(part, '/');
        const std::string id(part, slash != nullptr ? slash - part : std::strlen(part));
        NControl* next = nullptr;
        // The search does not stop at a match, so the last child with the id would win; unique
        // sibling ids make that the only one.
        for (NControl* child : at->GetChildren())
            if (child->GetID() == NString::FromNarrow(id.c_str()))
                next = child;
        at = next;
        part = slash != nullptr ? slash + 1 : part + id.size();
    }
    return at;
}

std::string EveryWidget::PathOf(const NControl& control) {
    std::string path = Utf8(control.GetID());
    // Stops before the topmost ancestor, which has no parent, so the window's id is left out. The
    // root's id is included: "everywidget/edits/edit". Such a path is therefore not one to hand to
    // Find with the root as its start.
    for (const NControl* at = control.GetParent(); at != nullptr && at->GetParent() != nullptr;
         at = at->GetParent())
        path = Utf8(at->GetID()) + "/" + path;
    return path;
}

std::vector<const NControl*> EveryWidget::FramedBelow(const NControl& control) {
    std::vector<const NControl*> framed;
    for (const NControl* child : control.GetChildren()) {
        // Skips the whole subtree, not just this child.
        if (!child->IsShownOnScreen())
            continue;
        if (NTestStyle::IsFramed(child->GetControlType()))
            framed.push_back(child);
        // Descends whether or not the child itself is framed, so frames inside an unframed
        // container are found. Adding the child before this call puts parents ahead of their
        // descendants.
        const std::vector<const NControl*> below = FramedBelow(*child);
        framed.insert(framed.end(), below.begin(), below.end());
    }
    return framed;
}
