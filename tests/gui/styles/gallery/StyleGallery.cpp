/*
 * Builds a page of sample controls under a parent, by which a style's painting can be seen at
 * once. A table pairs row ids and labels with maker functions; for each row the builder calls the
 * maker once per state, so a grid has controls down and states across, while the captions section
 * is built by hand. A sample gets its state directly where the control can hold it; otherwise a
 * watch on it is stored, and the hover and press flags are set when the page is complete. Focus is
 * not given here: the samples meant for it are handed out to the caller. Lookups go through
 * watches too, so deleted controls read as null.
 */
#include "StyleGallery.h"

#include "foundation/NObject.h"
#include "graphics/NDrawer.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NPanelGradient.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "values/NValueNumber.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using State = StyleGallery::State;
using Section = StyleGallery::Section;

/// A double from 0 to 100 set to `value`.
NOwnedPointer<NValue> MakeValue(double value) {
    // The range is 0 to 100 and the default 50, whatever the sample shows, so only the value set
    // last tells two samples of a widget apart.
    auto made = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    made->SetDefaultValue(50.0);
    made->Set(value);
    return NOwnedPointer<NValue>(std::unique_ptr<NValue>(std::move(made)));
}

/// `size` pixels across and down at the parent's size factors.
NSize Scaled(NControl& parent, NSize size) {
    NStyle* style = parent.GetStyle();
    // With a factor of 1.5 across, a width of 150 becomes 225. Without a style the size comes back
    // unscaled.
    return style != nullptr ? NSize{style->ConvertSizeX(size.width), style->ConvertSizeY(size.height)} : size;
}

/// A plain control of a list, tree, menu, menu-bar or splitter kind whose rows and items are painted by
/// the style's item painters, as the widgets of those kinds will paint them. Its client area holds
/// `rows` rows of the kind's item height.
class ItemSample final : public NControl {
public:
    ItemSample(NControl* parent, NString id, NControlType kind, int32_t rows)
        : NControl(parent, std::move(id)), rows_(rows) {
        // The kind is set before RowHeight is called below, because the height of a row depends on
        // it.
        SetControlType(kind);
        NControlState& state = EditState();
        // Trees show no hover of their own; lists, menus and bars do.
        state.showsMouseState = kind != NControlType::TreeControl;
        // The sample sets its own minimal size below, in place of a default one for its kind.
        state.takesDefaultSize = false;
        const NSize client = Scaled(*parent, {150, 0});
        SetMinimalClientSize(client.width, rows * RowHeight());
    }

    void Paint(NDrawer& drawer) override {
        NStyle* style = GetStyle();
        if (style == nullptr)
            return;
        // The control type chosen at construction picks the painter. Splitters have no case of
        // their own: their row passes the Panel type, which ends in the default.
        switch (GetControlType()) {
        case NControlType::ListBox:
        case NControlType::Menu:
            PaintList(*style, drawer);
            break;
        case NControlType::TreeControl:
            PaintTree(*style, drawer);
            break;
        case NControlType::MenuBar:
            PaintMenuBar(*style, drawer);
            break;
        default:
            PaintSplitters(*style, drawer);
            break;
        }
    }

private:
    // Bits of the flags byte handed to PaintListItem, so their values have to match the ones the
    // style tests. A ticked, enabled item with a box is 1 + 4 + 32 = 37.
    static constexpr uint8_t kItemChecked = 1;
    static constexpr uint8_t kItemEnabled = 4;
    static constexpr uint8_t kItemSelected = 8;
    static constexpr uint8_t kItemHasCheckBox = 32;

    int32_t RowHeight() {
        NStyle* style = GetStyle();
        const NStdMetric metric = GetControlType() == NControlType::TreeControl
                                      ? NStdMetric::DefaultTreeItemHeight
                                      : NStdMetric::DefaultListBoxItemHeight;
        const int32_t height = style != nullptr ? style->GetMetric(metric) : 0;
        // A missing style or a metric of zero falls back to 22 pixels at the size factor. Without
        // that the rows would have no height and lie on top of each other.
        return height > 0 ? height : Scaled(*this, {0, 22}).height;
    }

    NRect Row(int32_t index) {
        const NRect& client = GetClientRectangle();
        // Edges are inclusive, hence the -1: with a height of 22 and the client area at 0, row 0
        // covers 0 to 21 and row 1 starts at 22.
        const int32_t top = client.top + index * RowHeight();
        return {client.left, top, client.right, top + RowHeight() - 1};
    }

    void Text(NStyle& style, NDrawer& drawer, const NRect& place, const char* text) {
        NFont* font = style.GetStdFont(NStdFont::Normal, this, GetDrawState());
        // Without a font just the text is left out; what the style has painted of the item stays.
        if (font == nullptr)
            return;
        drawer.AlignedTextOut(font, place.left, place.top, place.right, place.bottom, NString(text),
                              NTextAlign::kSingleLine | NTextAlign::kVerticalCenter,
                              GetStyleColor(NStdColor::Text), NColorOp::Alphablend);
    }

    /// Rows: plain, under the pointer, selected, selected under the pointer, with a ticked check box,
    /// disabled, and (the list's seventh) with an empty check box.
    void PaintList(NStyle& style, NDrawer& drawer) {
        struct Item {
            const char* text;
            uint8_t flags;
            bool current;
        };
        static constexpr Item kItems[] = {
            {"Plain item", kItemEnabled, false},
            {"Under the pointer", kItemEnabled, true},
            {"Selected", kItemEnabled | kItemSelected, false},
            {"Selected, pointer", kItemEnabled | kItemSelected, true},
            {"With a check box", kItemEnabled | kItemHasCheckBox | kItemChecked, false},
            {"Disabled item", 0, false},
            {"With an empty box", kItemEnabled | kItemHasCheckBox, false},
        };
        // At least 1, so that the box's inclusive rectangle below never ends before it starts.
        const int32_t iconSize = std::max(1, style.GetMetric(NStdMetric::ListBoxItemCheckBoxSize));
        // Stops at the shorter of the two: the menu, made with 6 rows, leaves out the last entry,
        // and a sample with more rows than entries would leave the rest blank.
        for (int32_t index = 0; index < rows_ && index < static_cast<int32_t>(std::size(kItems)); ++index) {
            const Item& item = kItems[index];
            const NRect row = Row(index);
            // The item is painted first because the check box and the text lie on top of it.
            style.PaintListItem(*this, drawer, row, item.flags, item.current);
            NRect text = row;
            text.left += Scaled(*this, {6, 0}).width;
            if ((item.flags & kItemHasCheckBox) != 0) {
                // Centres the box in the row. For a row of 22 pixels and a box of 13 the offset is
                // (22 - 13) / 2 = 4, which leaves 4 pixels above and 5 below.
                const int32_t top = row.top + (row.bottom - row.top + 1 - iconSize) / 2;
                style.PaintCheckIcon(*this, drawer,
                                     (item.flags & kItemChecked) != 0 ? NCheckBoxState::On
                                                                      : NCheckBoxState::Off,
                                     {text.left, top, text.left + iconSize - 1, top + iconSize - 1});
                // Moves the text past the box and a gap, so labels of items with a box start
                // further right than the others.
                text.left += iconSize + Scaled(*this, {6, 0}).width;
            }
            Text(style, drawer, text, item.text);
        }
    }

    /// A root with two children, the first open with a child of its own and a check box.
    void PaintTree(NStyle& style, NDrawer& drawer) {
        const int32_t height = RowHeight();
        // One level is as wide as a row is high, so a cross has a square cell to sit in.
        const int32_t indent = height;
        // The `| 1` makes the size odd, so the cross has a middle pixel: a height of 22 gives 11,
        // a height of 24 gives 12 and then 13. It never goes below 5.
        const int32_t cross = std::max(5, height / 2) | 1;
        const auto crossAt = [&](int32_t level, int32_t index) {
            const NRect row = Row(index);
            const int32_t left = row.left + level * indent + (indent - cross) / 2;
            const int32_t top = row.top + (height - cross) / 2;
            return NRect{left, top, left + cross - 1, top + cross - 1};
        };
        const auto middleX = [&](int32_t level) { return Row(0).left + level * indent + indent / 2; };
        const auto middleY = [&](int32_t index) { return Row(index).top + height / 2; };
        // The root's line down to its last child, and each child's line across to its text.
        style.PaintTreeLines(*this, drawer, middleX(0), middleY(0), middleX(0), middleY(3));
        // Rows 1 and 3 are the root's children. Row 2 is the leaf under the open child, so it gets
        // its line from level 1 below.
        for (int32_t index : {1, 3})
            style.PaintTreeLines(*this, drawer, middleX(0), middleY(index), middleX(1), middleY(index));
        style.PaintTreeLines(*this, drawer, middleX(1), middleY(1), middleX(1), middleY(2));
        style.PaintTreeLines(*this, drawer, middleX(1), middleY(2), middleX(2), middleY(2));
        // The crosses come after the lines, so they cover the lines where the two meet. The flag
        // is true for an open node; the leaf in row 2 has no children and gets no cross.
        style.PaintTreeCross(*this, drawer, crossAt(0, 0), true);
        style.PaintTreeCross(*this, drawer, crossAt(1, 1), true);
        style.PaintTreeCross(*this, drawer, crossAt(1, 3), false);
        struct Node {
            int32_t level;
            const char* text;
        };
        // The level here is the column of the text, one to the right of the node's own cross: the
        // root has its cross in column 0 and its text in column 1.
        static constexpr Node kNodes[] = {{1, "Root"}, {2, "Open child"}, {3, "Leaf"}, {2, "Closed child"}};
        for (int32_t index = 0; index < rows_ && index < static_cast<int32_t>(std::size(kNodes)); ++index) {
            NRect row = Row(index);
            row.left += kNodes[index].level * indent;
            // The leaf is the selected item. Its rectangle starts at the indented position, so the
            // selection does not paint over the lines to the left.
            if (index == 2) {
                style.PaintListItem(*this, drawer, row, kItemEnabled | kItemSelected, false);
            }
            Text(style, drawer, {row.left + 2, row.top, row.right, row.bottom}, kNodes[index].text);
        }
    }

    /// Items: selected, plain, disabled.
    void PaintMenuBar(NStyle& style, NDrawer& drawer) {
        const NRect& client = GetClientRectangle();
        // The division drops the remainder: a client width of 152 gives three items of 50 pixels
        // and leaves 2 at the right unpainted.
        const int32_t width = (client.right - client.left + 1) / 3;
        static constexpr const char* kTexts[] = {"File", "Edit", "View"};
        for (int32_t index = 0; index < 3; ++index) {
            const NRect item{client.left + index * width, client.top, client.left + (index + 1) * width - 1,
                             client.bottom};
            style.PaintMenuBarItem(*this, drawer, item, index == 0, index != 2);
            Text(style, drawer, {item.left + Scaled(*this, {8, 0}).width, item.top, item.right, item.bottom},
                 kTexts[index]);
        }
    }

    /// A vertical and a horizontal separator, each plain and highlighted.
    void PaintSplitters(NStyle& style, NDrawer& drawer) {
        const NRect& client = GetClientRectangle();
        const int32_t size = std::max(1, style.GetMetric(NStdMetric::VSplitterSize));
        const int32_t middle = (client.top + client.bottom) / 2;
        for (int32_t index = 0; index < 2; ++index) {
            // The step of twice the size leaves a gap as wide as a separator. With a size of 4 at
            // factor 1 the two cover 10 to 13 and 18 to 21 from the left edge.
            const int32_t left = client.left + Scaled(*this, {10, 0}).width + index * 2 * size;
            // The number after the rectangle goes with the direction: 2 for the upright strips
            // here, 1 for the level ones below.
            style.PaintSplitter(*this, drawer, {left, client.top, left + size - 1, client.bottom}, 2,
                                index == 1);
            // One horizontal separator lies in each half of the height, and both start further
            // right than the vertical ones so that they do not cross.
            const int32_t top = index == 0 ? client.top + 2 : middle + 2;
            const int32_t from = client.left + Scaled(*this, {40, 0}).width;
            style.PaintSplitter(*this, drawer, {from, top, client.right, top + size - 1}, 1, index == 1);
        }
    }

    // Gives the height of the client area and also limits how many table entries the list and tree
    // painters show.
    int32_t rows_;
};

/// What a row's maker may need beside the parent: the gallery's root adopts shared objects.
struct Context {
    NPanel& root;
};

using Maker = std::function<NControl&(Context& context, NControl& parent, const NString& id)>;

struct Row {
    const char* id;
    const char* label;
    Maker make;
};

// The arguments are captured by copy, since the maker runs after this function has returned. It is
// called once for each state, so it passes the copies on without using them up.
template <class C, class... Args> Maker Make(Args... args) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        return parent.AddChild<C>(id, args...);
    };
}

// Takes a function and not a finished content, so each button made by this maker asks for its own.
Maker Button(NContentRef (*content)(), NControlType kind = NControlType::Button) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        NButton& button = parent.AddChild<NButton>(id, content());
        if (kind != NControlType::Button) {
            button.SetControlType(kind);
            // The button was constructed as a plain one, so its default size is applied again once
            // the kind has changed.
            button.ApplyDefaultSize();
        }
        return button;
    };
}

Maker Check(NCheckBoxState state, bool grouped) {
    return [=](Context& context, NControl& parent, const NString& id) -> NControl& {
        NCheckBox& box = parent.AddChild<NCheckBox>(id, NMakeTextContent(grouped ? "Option" : "Check"));
        // Comes before SetCheck, so that a box can take the grayed state.
        box.SetThreeState(true);
        box.SetCheck(state);
        // Joining a group keeps the state; a change made afterwards would follow the group's rule and
        // turn a grayed box on.
        if (grouped) {
            // Each radio sample is alone in its group, so one that is on does not turn off the
            // samples beside it. The root adopts the group, which would otherwise be deleted when
            // this maker returns.
            auto group = std::make_unique<NCheckBoxGroup>();
            group->Add(box);
            context.root.AdoptObject(std::move(group));
        }
        return box;
    };
}

Maker Tracker(bool range, bool valueButton) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        // Two values make a range from 25 to 70, one value a plain tracker at 60. The values are
        // made inside the lambda, so samples do not share one and moving one leaves the others
        // alone.
        NTracker& tracker = range ? parent.AddChild<NTracker>(id, MakeValue(25), MakeValue(70))
                                  : parent.AddChild<NTracker>(id, MakeValue(60));
        const uint8_t options = tracker.GetOptions();
        // Changes the value button's bit alone and keeps the other options the tracker came with.
        // The cast is needed because the bit operators work in int.
        tracker.SetOptions(valueButton ? static_cast<uint8_t>(options | NControlValue::kValueButton)
                                       : static_cast<uint8_t>(options & ~NControlValue::kValueButton));
        return tracker;
    };
}

Maker Progress(double value) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        NProgressBar& bar = parent.AddChild<NProgressBar>(id, 0.0, 100.0);
        // The bar runs from 0 to 100 while the labels name the share, so 50 here is the row
        // "Progress 0.5".
        bar.SetProgress(value);
        return bar;
    };
}

// Fits widgets whose constructor takes an id and a single value, which is how the switcher, the
// rotators and the knobs share it. The argument is on the scale of 0 to 100.
template <class C> Maker Rotary(double value) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        return parent.AddChild<C>(id, MakeValue(value));
    };
}

Maker ScrollBar(NScrollBar::Direction direction) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        NScrollBar& bar = parent.AddChild<NScrollBar>(id, direction, 0, 100, 30, 25, 1);
        // The upright bar is given a minimal height, 60 pixels at factor 1 and 90 at 1.5, so that
        // it has a length to show in a grid row. The zero width sets no minimum of its own.
        if (direction == NScrollBar::Direction::Vertical)
            bar.SetMinimalClientSize(0, Scaled(parent, {0, 60}).height);
        return bar;
    };
}

Maker Items(NControlType kind, int32_t rows) {
    return [=](Context&, NControl& parent, const NString& id) -> NControl& {
        return parent.AddChild<ItemSample>(id, kind, rows);
    };
}

Maker Tabs() {
    return [](Context&, NControl& parent, const NString& id) -> NControl& {
        NTabSet& tabs = parent.AddChild<NTabSet>(id);
        for (const char* text : {"One", "Two", "Three"})
            tabs.AddTab(NMakeTextContent(text));
        tabs.SetSelected(NValueOrReference<int32_t>(1));
        return tabs;
    };
}

Maker FramedPanel() {
    return [](Context&, NControl& parent, const NString& id) -> NControl& {
        NPanel& panel = parent.AddChild<NPanel>(id, true);
        // The frame is to fit the label inside it and not a default panel size.
        panel.EditState().takesDefaultSize = false;
        panel.MakeLayout<NLayoutVertical>().AddControl(
            panel.AddChild<NStatic>("inside", NString("In a panel")));
        return panel;
    };
}

NContentRef ButtonText() {
    return NMakeTextContent("Button");
}
NContentRef CloseIcon() {
    return NMakeStdIconContent(NStdIcon::Close);
}

// The single source of rows for both the page and `RowsOf`, so the two cannot drift apart. The
// table is built anew on each call. An id is the prefix of its samples' ids, so it has to be
// unique within a section.
std::vector<Row> RowTable(Section section) {
    switch (section) {
    case Section::Buttons:
        return {
            {"button", "Button", Button(&ButtonText)},
            {"captionbutton", "Caption button", Button(&CloseIcon, NControlType::CaptionButton)},
            {"checkoff", "Check box off", Check(NCheckBoxState::Off, false)},
            {"checkon", "Check box on", Check(NCheckBoxState::On, false)},
            {"checkgrayed", "Check box grayed", Check(NCheckBoxState::Grayed, false)},
            {"radiooff", "Radio off", Check(NCheckBoxState::Off, true)},
            {"radioon", "Radio on", Check(NCheckBoxState::On, true)},
            {"radiograyed", "Radio grayed", Check(NCheckBoxState::Grayed, true)},
            {"edit", "Edit", Make<NEdit>(NString("Some text"))},
            {"switcher", "Switcher", Rotary<NSwitcher>(40)},
            {"static", "Static", Make<NStatic>(NString("A label"))},
        };
    case Section::Values:
        return {
            {"tracker", "Tracker", Tracker(false, false)},
            {"range", "Range", Tracker(true, false)},
            {"trackervalue", "With value", Tracker(false, true)},
            {"progress0", "Progress 0", Progress(0)},
            {"progress50", "Progress 0.5", Progress(50)},
            {"progress100", "Progress 1", Progress(100)},
            {"rotator0", "Rotator 0", Rotary<NRotator>(0)},
            {"rotator25", "Rotator 0.25", Rotary<NRotator>(25)},
            {"rotator50", "Rotator 0.5", Rotary<NRotator>(50)},
            {"rotator100", "Rotator 1", Rotary<NRotator>(100)},
            {"knob0", "Knob 0", Rotary<NKnob>(0)},
            {"knob25", "Knob 0.25", Rotary<NKnob>(25)},
            {"knob50", "Knob 0.5", Rotary<NKnob>(50)},
            {"knob100", "Knob 1", Rotary<NKnob>(100)},
            {"hscrollbar", "Horizontal bar", ScrollBar(NScrollBar::Direction::Horizontal)},
            {"vscrollbar", "Vertical bar", ScrollBar(NScrollBar::Direction::Vertical)},
        };
    case Section::Items:
        return {
            {"tabset", "Tab set", Tabs()},
            {"panel", "Panel", FramedPanel()},
            {"list", "List", Items(NControlType::ListBox, 7)},
            {"tree", "Tree", Items(NControlType::TreeControl, 4)},
            {"menu", "Menu", Items(NControlType::Menu, 6)},
            {"menubar", "Menu bar", Items(NControlType::MenuBar, 1)},
            {"splitter", "Splitters", Items(NControlType::Panel, 2)},
        };
    case Section::Captions:
        // This section has no rows, as its controls are not made per state, so callers get an
        // empty table.
        break;
    }
    return {};
}

NString Text(const char* text) {
    return NString::FromNarrow(text);
}

/// `control` in the grid's next cell, at its own height.
void Put(NLayoutGrid& grid, NControl& control) {
    control.SetLayoutRatio(0, 0);
    grid.AddControl(control);
}

// Makes one cell of a row and puts it in its state. The id joins the row's id, a dash and the
// state's name, so a sample can be found by name; the names have to stand in the order of the
// enum, which indexes them.
NControl& MakeSample(Context& context, NPanel& section, const Row& table, State state,
                     std::vector<NControlWatch>& hovered, std::vector<NControlWatch>& pressed,
                     std::vector<NControlWatch>& focused) {
    const std::string id =
        std::string(table.id) + "-" + StyleGallery::kStateNames[static_cast<int32_t>(state)];
    NControl& sample = table.make(context, section, Text(id.c_str()));
    switch (state) {
    case State::Normal:
        break;
    case State::Hovered:
        // Hover cannot be set for good at this point, so the sample is remembered and marked after
        // the page is built.
        hovered.push_back(sample.Watch());
        break;
    case State::Pressed:
        // A button can hold the pressed look by itself when it is switched on, so it needs no
        // marking later. Other controls have no such switch and go to the list.
        if (auto* button = dynamic_cast<NButton*>(&sample)) {
            button->SetSwitchable(true);
            button->SetSwitched(true);
        } else {
            pressed.push_back(sample.Watch());
        }
        break;
    case State::Focused:
        // Collected only: one control at a time can have the focus, so the caller has to give it
        // to them in turn.
        focused.push_back(sample.Watch());
        break;
    case State::Disabled:
        sample.SetEnabled(false);
        break;
    }
    return sample;
}

/// A heading row, then each row's label and its samples, in columns that line up.
void BuildStates(Context& context, NPanel& section, Section which, std::vector<NControlWatch>& hovered,
                 std::vector<NControlWatch>& pressed, std::vector<NControlWatch>& focused) {
    // One column for the labels and one for each state. The grid fills cell by cell, so the
    // heading row and each row below must add exactly this many controls, or the rows after it
    // shift sideways.
    auto& grid = section.MakeLayout<NLayoutGrid>(1 + static_cast<int32_t>(std::size(StyleGallery::kStates)));
    Put(grid,
        section.AddChild<NStatic>("heading", Text(StyleGallery::kSectionNames[static_cast<int32_t>(which)])));
    for (const char* name : StyleGallery::kStateNames)
        Put(grid, section.AddChild<NStatic>(Text((std::string("heading-") + name).c_str()), Text(name)));
    for (const Row& table : RowTable(which)) {
        Put(grid,
            section.AddChild<NStatic>(Text((std::string(table.id) + "-label").c_str()), Text(table.label)));
        for (State state : StyleGallery::kStates)
            Put(grid, MakeSample(context, section, table, state, hovered, pressed, focused));
    }
}

// Goes with the names below index by index, so a type added to one list needs its name in the
// other.
constexpr NCaptionType kCaptionTypes[] = {NCaptionType::None, NCaptionType::Small, NCaptionType::Normal,
                                          NCaptionType::Large};
constexpr const char* kCaptionNames[] = {"none", "small", "normal", "large"};

/// Panels and window-kind controls of each caption type, collapsable with a help button, then the three
/// gradient panels.
void BuildCaptions(NPanel& section) {
    // A column per caption type: the four panels fill the first row, the four window kinds the
    // second, and the gradients begin the third.
    auto& grid = section.MakeLayout<NLayoutGrid>(static_cast<int32_t>(std::size(kCaptionTypes)));
    const NSize inside = Scaled(section, {150, 40});
    for (NControlType kind : {NControlType::Panel, NControlType::Window}) {
        const bool panel = kind == NControlType::Panel;
        for (size_t type = 0; type < std::size(kCaptionTypes); ++type) {
            const std::string id = std::string(panel ? "panel" : "window") + kCaptionNames[type];
            NPanel& captioned = section.AddChild<NPanel>(Text(id.c_str()), true);
            // Still an NPanel inside the section; only its control type says window, so the style
            // treats it as one without a top-level window being made.
            captioned.SetControlType(kind);
            captioned.SetCaption(
                Text((std::string(panel ? "Panel, " : "Window, ") + kCaptionNames[type]).c_str()),
                kCaptionTypes[type]);
            captioned.SetCaptionFlags(kCaptionAll);
            // The help button shows only where there is help to give.
            captioned.SetHelpText(Text("Help of a captioned control"));
            captioned.EditState().collapsable = true;
            captioned.EditState().takesDefaultSize = false;
            captioned.SetMinimalClientSize(inside.width, inside.height);
            captioned.MakeLayout<NLayoutVertical>().AddControl(
                captioned.AddChild<NStatic>("inside", Text("Content")));
            Put(grid, captioned);
        }
    }
    NStatic& plain = section.AddChild<NPanelGradient>("gradient", NMakeTextContent("Gradient"));
    NStatic& black = section.AddChild<NPanelGradientBlack>("gradientblack", NMakeTextContent("Black"), true);
    NStatic& red = section.AddChild<NPanelGradientRed>("gradientred", NMakeTextContent("Red"));
    // The gradients get the same minimal size as the captioned panels, so they line up under them.
    for (NStatic* gradient : {&plain, &black, &red}) {
        gradient->SetMinimalClientSize(inside.width, inside.height);
        Put(grid, *gradient);
    }
}

} // namespace

// Adds the page to `parent`, which owns the controls from then on; this object keeps only watches.
// The sections appear from top to bottom in the order of the span.
StyleGallery::StyleGallery(NControl& parent, std::span<const Section> sections) {
    NPanel& root = parent.AddChild<NPanel>("stylegallery", false);
    parent.MakeLayout<NLayoutVertical>().AddControl(root);
    root_ = root.Watch();
    // Lives for this constructor only, which is enough because the makers run within it and none
    // keeps the reference.
    Context context{root};
    auto& column = root.MakeLayout<NLayoutVertical>();
    for (Section which : sections) {
        NPanel& section = root.AddChild<NPanel>(kSectionNames[static_cast<int32_t>(which)], false);
        section.SetLayoutRatio(0, 0);
        column.AddControl(section);
        if (which == Section::Captions)
            BuildCaptions(section);
        else
            BuildStates(context, section, which, hovered_, pressed_, focused_);
    }
    // Comes last, when the sections have filled the lists of watches.
    MarkStates();
}

NPanel* StyleGallery::Root() const noexcept {
    // The watch was made from an NPanel in the constructor, so the cast back fits. It gives null
    // once the page has been deleted.
    return static_cast<NPanel*>(root_.Get());
}

NControl* StyleGallery::Find(const char* path) const {
    NPanel* root = Root();
    return root != nullptr ? Find(*root, path) : nullptr;
}

// Walks down one level for each part of the path. For "list/x" the slash is at 4, so the first id
// is "list" and the search goes on among its children with "x". An empty path gives `from` itself,
// and an unknown id ends the walk with null.
NControl* StyleGallery::Find(NControl& from, const char* path) {
    NControl* at = &from;
    const char* part = path;
    while (at != nullptr && *part != '\0') {
        const char* slash = std::strchr(part, '/');
        const std::string id(part, slash != nullptr ? static_cast<size_t>(slash - part) : std::strlen(part));
        NControl* next = nullptr;
        // The loop does not stop at a match, so of several children with one id the last is taken.
        for (NControl* child : at->GetChildren())
            if (child->GetID() == NString::FromNarrow(id.c_str()))
                next = child;
        at = next;
        // Without another slash `part` moves to the closing zero, which ends the loop.
        part = slash != nullptr ? slash + 1 : part + id.size();
    }
    return at;
}

// The returned pointers are those of the string literals in the table, so they stay valid after
// the table itself is gone.
std::vector<const char*> StyleGallery::RowsOf(Section section) {
    std::vector<const char*> rows;
    for (const Row& row : RowTable(section))
        rows.push_back(row.id);
    return rows;
}

// In the order the samples were built, row by row and section by section. Samples deleted since
// then are skipped.
std::vector<NControl*> StyleGallery::FocusSamples() const {
    std::vector<NControl*> samples;
    for (const NControlWatch& watch : focused_)
        if (NControl* sample = watch.Get())
            samples.push_back(sample);
    return samples;
}

// Writes the flags straight into the controls' state, with no pointer event behind them, then asks
// for a repaint. It can be called again if the flags have been lost, for example after real
// pointer input. Deleted samples are skipped, and no flag is ever cleared here.
void StyleGallery::MarkStates() const {
    for (const NControlWatch& watch : hovered_)
        if (NControl* sample = watch.Get()) {
            sample->EditState().hovered = true;
            sample->InvalidateInWindow();
        }
    for (const NControlWatch& watch : pressed_)
        if (NControl* sample = watch.Get()) {
            sample->EditState().leftPressed = true;
            sample->InvalidateInWindow();
        }
}

// Makes a top-level window, as it has no parent, and hands it to the caller, who has to place and
// show it. The id serves as the caption text too.
std::unique_ptr<NWindow> StyleGallery::MakeCaptionedWindow(NCaptionType type, const char* id) {
    auto window = std::make_unique<NWindow>(nullptr, id, Text(id), false);
    window->SetCaptionType(type);
    window->SetCaptionFlags(kCaptionAll);
    window->SetHelpText(Text("Help of a captioned window"));
    NControlState& state = window->EditState();
    state.collapsable = true;
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    // Resizable (so that it can be maximised) at the size it is given: the detection of its minimal size
    // on showing would fix it at that of its text.
    state.autoDetectMinimalSize = false;
    window->MakeLayout<NLayoutVertical>().AddControl(
        window->AddChild<NStatic>("inside", Text("A window with a caption")));
    return window;
}
