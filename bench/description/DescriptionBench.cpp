// Loading a GUI description of 1,000 controls of every kind into a window, against building the same tree
// in code with the same constructors and setters: what the loader adds (finding each element's creator,
// reading the attributes) must cost less than the controls themselves.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NContentData.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/files/NFileSelector.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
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
#include "support/NTestStyle.h"
#include "values/NValueNumber.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// How many controls each side builds per call. With 31 rows in `kKinds`, 1000 = 32 * 31 + 8, so
// the first eight kinds, control to checkbox, occur 33 times and the others 32 times.
constexpr int32_t kControls = 1000;
// Used both in the description's grid element and in the layout made in code, so the two sides
// arrange the controls alike.
constexpr int32_t kColumns = 8;

/// One kind of control: its element as a description writes it, and the same control built in code.
struct Kind {
    // Written into the start tag and the end tag alike, so it has to be a bare element name.
    const char* element;
    /// Attributes after the id, and the element's content.
    const char* attributes;
    // Pasted between the tags unescaped, so it has to be well-formed XML by itself; an empty
    // string gives an element without content.
    const char* content;
    // A plain function pointer, which a lambda without captures or an instance of `ValueControl`
    // converts to. It adds one control to `parent` and returns it, because the caller still has to
    // hand it to the grid.
    NControl& (*build)(NControl& parent, const NString& id);
};

NContentRef Text(const char* text) {
    return NMakeTextContent(NString(text));
}

/// The value of the value controls' elements: an integer 0 to 10 holding 3.
NOwnedPointer<NValue> Number() {
    // Has to agree with `max="10" value="3"` in the rows that use `ValueControl`. Each call makes
    // a new value, since the control it goes to receives it as an owned pointer.
    return NOwnedPointer<NValue>(
        std::unique_ptr<NValue>(std::make_unique<NValueInt>(NValueRef<int>(3), 0, 10)));
}

// Builder for the controls whose constructor takes just an id and an owned value; naming an
// instance such as `ValueControl<NKnob>` in the table replaces a lambda.
template <class T> NControl& ValueControl(NControl& parent, const NString& id) {
    return parent.AddChild<T>(id, Number());
}

// Each row states one control twice, as XML and as code. Nothing compares the two halves, so a
// change to one needs the same change in the other, or the benchmark times different trees.
// Non-empty attribute strings begin with a space because they follow directly after the closing
// quote of the id.
const Kind kKinds[] = {
    {"control", "", "", [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NControl>(id); }},
    {"panel", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NPanel>(id, true); }},
    {"container", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NContainer>(id); }},
    {"static", R"( text="Label")", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NStatic>(id, Text("Label")); }},
    {"multilinestatic", R"( text="A text of a few words")", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NStaticMultiLine>(id, NString("A text of a few words"));
     }},
    {"button", R"( text="Apply")", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NButton>(id, Text("Apply")); }},
    {"repeaterbutton", R"( text="Step")", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NRepeaterButton>(id, Text("Step"));
     }},
    {"checkbox", R"( text="Bypass")", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NCheckBox>(id, Text("Bypass")); }},
    {"comboedit", R"( text="One")", R"(<items><item text="One"/><item text="Two"/></items>)",
     [](NControl& p, const NString& id) -> NControl& {
         auto& combo = p.AddChild<NComboEdit>(id, NString("One"));
         NStringList items;
         items.Add(NString("One"));
         items.Add(NString("Two"));
         // The items go in after construction, as one list, in the order of the `<items>` element.
         combo.SetItems(items);
         return combo;
     }},
    {"edit", R"( text="Name")", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NEdit>(id, NString("Name"), true);
     }},
    {"multilineedit", R"( text="Notes")", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NMultiLineEdit>(id, NString("Notes"), true);
     }},
    {"tabset", "", R"(<items><item text="Mix"/><item text="Master"/></items>)",
     [](NControl& p, const NString& id) -> NControl& {
         auto& tabs = p.AddChild<NTabSet>(id);
         tabs.AddTab(Text("Mix"));
         tabs.AddTab(Text("Master"));
         return tabs;
     }},
    {"listbox", "", R"(<item text="Drums"/><item text="Bass"/><item text="Keys"/>)",
     [](NControl& p, const NString& id) -> NControl& {
         auto& list = p.AddChild<NListBox>(id);
         // Here the element holds its items directly, without the `<items>` wrapper that comboedit
         // and tabset have.
         for (const char* text : {"Drums", "Bass", "Keys"})
             list.AddItem(std::make_unique<NListBoxItem>(Text(text)));
         return list;
     }},
    {"treecontrol", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NTreeControl>(id); }},
    {"menubar", "", "", [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NMenuBar>(id); }},
    {"progressbar", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NProgressBar>(id, 0.0, 100.0); }},
    {"scrollbar", R"( vertical="0")", "",
     [](NControl& p, const NString& id) -> NControl& {
         // The horizontal direction is the counterpart of `vertical="0"` in the element.
         return p.AddChild<NScrollBar>(id, NScrollBar::Direction::Horizontal, 0, 100, 0, 10, 1);
     }},
    {"tracker", "", R"(<value type="int" max="10" value="3"/>)", ValueControl<NTracker>},
    {"rotator", "", R"(<value type="int" max="10" value="3"/>)", ValueControl<NRotator>},
    {"knob", "", R"(<value type="int" max="10" value="3"/>)", ValueControl<NKnob>},
    {"zoomer", R"( vertical="0")", "",
     [](NControl& p, const NString& id) -> NControl& {
         auto& zoomer = p.AddChild<NZoomer>(id);
         // The constructor gets no direction, so the parts are built in a second step, horizontal
         // as `vertical="0"` asks.
         zoomer.BuildParts(NScrollBar::Direction::Horizontal, NZoomer::kAllZoomButtons);
         return zoomer;
     }},
    {"splitter", "", "",
     [](NControl& p, const NString& id) -> NControl& {
         auto& splitter = p.AddChild<NSplitter>(id, false);
         splitter.SetGridSize(1, 1);
         return splitter;
     }},
    {"switcher", "", R"(<value type="int" max="10" value="3"/>)", ValueControl<NSwitcher>},
    {"directorytree", "", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NDirectoryTreeControl>(id, NString(), false, true);
     }},
    {"coloreditor", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NColorEditor>(id); }},
    {"colorselectbutton", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NColorSelectButton>(id); }},
    {"filelistbox", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NFileListBox>(id, false, true); }},
    {"fileselector", "", "",
     [](NControl& p, const NString& id) -> NControl& {
         return p.AddChild<NFileSelector>(id, NString(), nullptr, kFileSelectorDefault);
     }},
    {"grapheditor", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NGraphEditor>(id); }},
    {"signalgeneratoreditor", "", "",
     [](NControl& p, const NString& id) -> NControl& {
         NSignalGenerator defaults;
         return p.AddChild<NSignalGeneratorEditor>(id, defaults, 0, 0);
     }},
    {"vector2deditor", "", "",
     [](NControl& p, const NString& id) -> NControl& { return p.AddChild<NVector2DEditor>(id); }},
};
// Derived from the table, so a new row joins the rotation without another edit; it also changes
// which kind each index gets.
constexpr int32_t kKindCount = static_cast<int32_t>(sizeof kKinds / sizeof kKinds[0]);

// Gives the same ids as `MakeDescription` writes, "c0" to "c999", so that both sides carry ids of
// equal length and content.
NString IdOf(int32_t index) {
    return NString::FromNarrow(("c" + std::to_string(index)).c_str());
}

/// A window element holding a grid of `kControls` controls, the kinds in turn.
std::unique_ptr<NXMLItem> MakeDescription() {
    std::string xml = "<window><grid columns=\"" + std::to_string(kColumns) + "\">";
    for (int32_t i = 0; i < kControls; ++i) {
        const Kind& kind = kKinds[i % kKindCount];
        xml += std::string("<") + kind.element + " id=\"c" + std::to_string(i) + "\"" + kind.attributes +
               ">" + kind.content + "</" + kind.element + ">";
    }
    xml += "</grid></window>";
    NMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    // Back to the first byte, so that loading reads what was just written.
    stream.Seek(0, NSeekOrigin::Start);
    auto description = std::make_unique<NXMLItem>();
    if (!description->LoadFromStream(stream))
        std::abort();
    return description;
}

// The controls become children of the window itself, while the grid only arranges them. Kinds and
// ids follow the index exactly as in `MakeDescription`.
void BuildInCode(NControl& window) {
    auto& grid = window.MakeLayout<NLayoutGrid>(kColumns, 0);
    for (int32_t i = 0; i < kControls; ++i)
        grid.AddControl(kKinds[i % kKindCount].build(window, IdOf(i)));
}

} // namespace

int main() {
    NModule module;
    module.SetName("description bench");
    // The returned desktop is not needed, because this benchmark never shows or paints its window.
    nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    NRegisterGuiDescriptionElements();
    // Parsed once, ahead of the timing, so the ratio covers building controls from the parsed tree
    // and not reading XML text.
    const std::unique_ptr<NXMLItem> description = MakeDescription();
    {
        std::unique_ptr<NWindow> window = nt::bench::MakePlainWindow(1600, 1000);
        window->LoadFromXml(*description);
        // One trial load before timing: every element has to yield exactly one direct child, or
        // the program aborts instead of timing an incomplete tree. Parts inside a composite
        // control do not count here.
        if (window->GetChildren().GetCount() != kControls)
            std::abort();
        window->DeleteChildren();
        // Five repetitions of at least about 0.2 s for each routine, longer than the default 0.02
        // s because a single call builds a thousand controls.
        const nt::bench::Options options{5, 0.2};
        // The ratio is build time / load time, so the target 0.5 means that loading takes at most
        // twice as long as building: with 10 ms to build, 20 ms to load gives 10 / 20 = 0.5.
        nt::bench::Compare(
            "gui_description_1k", 0.5,
            [&] {
                window->LoadFromXml(*description);
                // Empties the window so that the next call starts as this one did; otherwise the
                // children would pile up from call to call. Both routines do this, so the cost of
                // destroying the controls is in both times.
                window->DeleteChildren();
            },
            [&] {
                BuildInCode(*window);
                window->DeleteChildren();
            },
            options);
    }
    // Comes after the block above, whose end has already destroyed the window, so no window
    // outlives its manager.
    NDestroyWindowManager();
    // The status does not depend on the ratio, which is only reported beside its target; failed
    // checks end in `std::abort` instead.
    return 0;
}
