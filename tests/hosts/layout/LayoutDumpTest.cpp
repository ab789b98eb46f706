// The layout dump of the real editor: the records a test host reads, consistent with the editor itself.
#include "LayoutEditor.h"

#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the dump, split at white space: the first word is the kind, the rest are its fields,
// counted from 0. `Int` and `Real` go through `at()`, so a field that is missing or is not a
// number throws and the test fails, instead of reading past the end of the vector.
struct Record {
    std::string kind;
    std::vector<std::string> fields;
    int32_t Int(size_t index) const { return std::stoi(fields.at(index)); }
    double Real(size_t index) const { return std::stod(fields.at(index)); }
};

// Text with spaces in it is spread over several fields here, and `ItemCaption` has to join it
// again. An empty line becomes a record with an empty kind and no fields, which matches none of
// the kinds looked for below.
std::vector<Record> Parse(const std::string& dump) {
    std::vector<Record> records;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Record record;
        words >> record.kind;
        for (std::string word; words >> word;)
            record.fields.push_back(word);
        records.push_back(record);
    }
    return records;
}

// The first record of `kind`, null when there is none. The result points into `records`, so that
// vector must outlive it unchanged.
const Record* Find(const std::vector<Record>& records, const std::string& kind) {
    for (const Record& record : records)
        if (record.kind == kind)
            return &record;
    return nullptr;
}

// An empty mode leaves the choice to the plug-in. Width and height 0 leave the size to the editor,
// and the test can then check only lower bounds.
struct Case {
    const char* style;
    const char* factor;
    const char* mode;
    int32_t width;
    int32_t height;
};

class LayoutDump : public testing::TestWithParam<Case> {};

TEST_P(LayoutDump, DescribesTheEditorItBuilt) {
    const Case& c = GetParam();
    nt::layout::Request request;
    request.look = {c.style, c.factor, c.mode};
    request.width = c.width;
    request.height = c.height;
    const std::vector<Record> records = Parse(nt::layout::DumpRealEditor(request));

    const Record* editor = Find(records, "editor");
    ASSERT_NE(editor, nullptr);
    // Width, height, style, factor and mode, in this order. The count is asserted first because
    // `fields[2]` to `fields[4]` are read below without a bounds check.
    ASSERT_EQ(editor->fields.size(), 5u);
    const int32_t width = editor->Int(0);
    const int32_t height = editor->Int(1);
    // A requested size must come back exactly, as 1000 x 640 does in the last case.
    if (c.width > 0) {
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    } else {
        EXPECT_GT(width, 300);
        EXPECT_GT(height, 200);
    }
    EXPECT_EQ(editor->fields[2], c.style);
    EXPECT_EQ(editor->fields[3], c.factor);
    if (*c.mode != 0)
        EXPECT_EQ(editor->fields[4], c.mode);
    else // the plug-in's own default, named
        EXPECT_TRUE(editor->fields[4] == "sliders" || editor->fields[4] == "knobs" ||
                    editor->fields[4] == "buttons");

    // Every path once, every shown control inside the editor.
    std::map<std::string, int> paths;
    int shown = 0;
    for (const Record& record : records) {
        if (record.kind != "control")
            continue;
        // A caption, where there is one, follows the six fields.
        ASSERT_GE(record.fields.size(), 6u) << record.fields.at(0);
        // A new map entry starts at 0, so the first sight of a path gives 1 and a repeated path
        // gives 2.
        EXPECT_EQ(++paths[record.fields[0]], 1) << "twice: " << record.fields[0];
        // Hidden controls count for the unique paths above, but their places are not checked.
        if (record.fields[5] != "1")
            continue;
        ++shown;
        // Fields 1 to 4 are left, top, width and height, measured from the editor's top left
        // corner.
        const int32_t x = record.Int(1);
        const int32_t y = record.Int(2);
        EXPECT_GE(x, 0) << record.fields[0];
        EXPECT_GE(y, 0) << record.fields[0];
        EXPECT_LE(x + record.Int(3), width) << record.fields[0];
        EXPECT_LE(y + record.Int(4), height) << record.fields[0];
    }
    EXPECT_GT(shown, 10);
    // The first control whose path ends with `tail`, null when there is none. The length is tested
    // first, because the subtraction of unsigned sizes would wrap for a path shorter than `tail`.
    // The match is by characters, not by whole path parts, so a tail must be long enough to be
    // unambiguous.
    const auto box = [&](const std::string& tail) -> const Record* {
        for (const Record& record : records)
            if (record.kind == "control" && record.fields[0].size() >= tail.size() &&
                record.fields[0].compare(record.fields[0].size() - tail.size(), tail.size(), tail) == 0)
                return &record;
        return nullptr;
    };
    for (const char* tail : {"EqualizerEditor/Graph", "EqualizerEditor/Graph/Buttons/Areas",
                             "EqualizerEditor/Graph/Buttons/Reset", "CaptionPanel/Help"})
        EXPECT_NE(box(tail), nullptr) << tail;

    // The plot: inside the editor, over 20 Hz .. 20 kHz on a log10 axis and a symmetric dB axis.
    const Record* plot = Find(records, "plot");
    ASSERT_NE(plot, nullptr);
    // Fields 0 to 3 are the plot's rectangle, 4 and 5 the ends of the frequency axis, 8 and 9
    // those of the dB axis.
    ASSERT_EQ(plot->fields.size(), 12u);
    EXPECT_GT(plot->Int(2), width / 3);
    EXPECT_GT(plot->Int(3), height / 4);
    EXPECT_LE(plot->Int(0) + plot->Int(2), width);
    EXPECT_LE(plot->Int(1) + plot->Int(3), height);
    // The axis ends are stored as exponents of ten: about 1.30103 for 20 Hz and 4.30103 for 20
    // kHz. The two tolerances are the same relative error, 5e-8 of the value.
    EXPECT_NEAR(std::pow(10.0, plot->Real(4)), 20.0, 1e-6);
    EXPECT_NEAR(std::pow(10.0, plot->Real(5)), 20000.0, 1e-3);
    EXPECT_DOUBLE_EQ(plot->Real(6), 0.0);
    EXPECT_DOUBLE_EQ(plot->Real(7), 1.0);
    // The upper end must be positive, or an empty axis from 0 to 0 would pass the symmetry check
    // that follows.
    EXPECT_GT(plot->Real(9), 0.0);
    EXPECT_DOUBLE_EQ(plot->Real(8), -plot->Real(9));
    // Within the curve editor's control, whose labels lie beside it.
    if (const Record* graph = box("EqualizerEditor/Graph")) {
        // Strict on the left, right and bottom, where the plot must leave room; only at the top
        // may it touch the control's edge.
        EXPECT_GT(plot->Int(0), graph->Int(1));
        EXPECT_GE(plot->Int(1), graph->Int(2));
        EXPECT_LT(plot->Int(0) + plot->Int(2), graph->Int(1) + graph->Int(3));
        EXPECT_LT(plot->Int(1) + plot->Int(3), graph->Int(2) + graph->Int(4));
        // The button row runs along its top inside it, above the plot, and holds every button.
        const Record* row = box("EqualizerEditor/Graph/Buttons");
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->Int(1), graph->Int(1));
        EXPECT_GE(row->Int(2), graph->Int(2));
        EXPECT_LE(row->Int(1) + row->Int(3), graph->Int(1) + graph->Int(3));
        // Top plus height is the first line below the row, so at least one free pixel line lies
        // between the row and the plot.
        EXPECT_LT(row->Int(2) + row->Int(4), plot->Int(1));
        for (const char* tail : {"Buttons/Reset", "Buttons/Areas", "Buttons/Analyzer", "Buttons/Paste"}) {
            const Record* button = box(tail);
            ASSERT_NE(button, nullptr) << tail;
            EXPECT_GE(button->Int(1), row->Int(1)) << tail;
            EXPECT_LE(button->Int(1) + button->Int(3), row->Int(1) + row->Int(3)) << tail;
            EXPECT_LE(button->Int(2) + button->Int(4), row->Int(2) + row->Int(4)) << tail;
        }
        // The text buttons of the row share one height, the curve editor's own as the analyser's.
        const Record* analyzer = box("Buttons/Analyzer");
        for (const char* tail : {"Buttons/Reset", "Buttons/Areas"})
            EXPECT_EQ(box(tail)->Int(4), analyzer->Int(4)) << tail;
    }
}

// Three cases leave the size to the editor; the last one asks for a size of its own.
INSTANTIATE_TEST_SUITE_P(Looks, LayoutDump,
                         testing::Values(Case{"light", "1", "", 0, 0}, Case{"light", "1", "sliders", 0, 0},
                                         Case{"dark", "1.5", "knobs", 0, 0},
                                         Case{"light", "1", "buttons", 1000, 640}),
                         [](const testing::TestParamInfo<Case>& info) {
                             // Gives `light_default`, `light_sliders`, `dark_knobs` and
                             // `light_buttons`. The factor stays out, since gtest does not accept
                             // the dot of "1.5" in a name. Names must also be unique, so a new
                             // case that repeats a style and mode needs something more in its
                             // name.
                             return std::string(info.param.style) + "_" +
                                    (*info.param.mode != 0 ? info.param.mode : "default");
                         });

TEST(LayoutDumpWindows, APressDumpsTheWindowItOpensWithItsControls) {
    nt::layout::Request request;
    request.press =
        "PluginParametersContainer/MainPluginParameters/fillcontainer/EqualizerEditor/Graph/Buttons/Areas";
    const std::vector<Record> records = Parse(nt::layout::DumpRealEditor(request));
    // The number of records stands for "no window found". The loop runs to the end, so the last
    // window in the dump is taken, and the assertion below guards the indexing.
    size_t window = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].kind == "window")
            window = i;
    ASSERT_LT(window, records.size());
    const Record& areas = records[window];
    EXPECT_EQ(areas.fields.at(0), "NBandsmithAreasEditor");
    EXPECT_EQ(areas.fields.at(5), "Area");
    // On the 1920 x 1200 screen, with its own controls after it, inside it.
    EXPECT_GE(areas.Int(1), 0);
    // The window's rectangle in fields 1 to 4 is in screen coordinates, hence the comparison with
    // the screen's size.
    EXPECT_GE(areas.Int(2), 0);
    EXPECT_LE(areas.Int(1) + areas.Int(3), 1920);
    EXPECT_LE(areas.Int(2) + areas.Int(4), 1200);
    bool ok = false;
    // Controls listed before the window record are the editor's, so the search starts after it.
    for (size_t i = window + 1; i < records.size(); ++i)
        if (records[i].kind == "control" && records[i].fields[0] == "okbutton") {
            ok = true;
            // A control of the window is placed relative to that window, so its right edge is
            // compared with the window's width alone: the window's left is not added.
            EXPECT_LE(records[i].Int(1) + records[i].Int(3), areas.Int(3));
            EXPECT_LE(records[i].Int(2) + records[i].Int(4), areas.Int(4));
        }
    EXPECT_TRUE(ok);
}

/// The caption that ends an "item" line (it may hold spaces).
std::string ItemCaption(const Record& item) {
    std::string caption;
    // Fields 0 to 5 are the item's window, number and rectangle, and the text starts at 6. `Parse`
    // turns "Mid + Side" into three fields, joined here with single spaces.
    for (size_t i = 6; i < item.fields.size(); ++i)
        caption += (caption.empty() ? "" : " ") + item.fields[i];
    return caption;
}

TEST(LayoutDumpWindows, AMenuOpenedAtThePointerDumpsItsItemsByCaption) {
    struct MenuCase {
        const char* press;
        const char* window;
        const char* caption;
    };
    for (const MenuCase& c : {MenuCase{"CaptionPanel/Button5", "ChannelModeMenu", "Mid + Side"},
                              MenuCase{"CaptionPanel/Button6", "MixerModeMenu", "Set default editor size"}}) {
        nt::layout::Request request;
        request.press = c.press;
        const std::vector<Record> records = Parse(nt::layout::DumpRealEditor(request));
        // The editor's own place on the screen. Window records are in screen coordinates and
        // control records in the editor's, so the origin is subtracted before the two are
        // compared.
        const Record* origin = Find(records, "origin");
        const Record* window = Find(records, "window");
        ASSERT_NE(origin, nullptr) << c.press;
        ASSERT_NE(window, nullptr) << c.press;
        EXPECT_EQ(window->fields.at(0), c.window);
        // The menu opens at the pointer, the middle of the pressed control.
        const Record* pressed = nullptr;
        for (const Record& record : records)
            if (record.kind == "control" && record.fields[0] == c.press)
                pressed = &record;
        ASSERT_NE(pressed, nullptr) << c.press;
        // A control at 100 with width 31 has its middle at 100 + 15 = 115. The tolerance of 1
        // allows for the other way of rounding an odd width.
        EXPECT_NEAR(window->Int(1) - origin->Int(0), pressed->Int(1) + pressed->Int(3) / 2, 1) << c.press;
        EXPECT_NEAR(window->Int(2) - origin->Int(1), pressed->Int(2) + pressed->Int(4) / 2, 1) << c.press;
        // Rows one below the other inside the menu, the wanted one among them.
        int found = 0;
        // The lower edge of the row before, 0 at first, so that the first row cannot start above
        // the menu. Gaps between rows are allowed, overlaps are not: after a row at 20 with height
        // 18, the next must start at 38 or lower.
        int bottom = 0;
        for (const Record& record : records) {
            if (record.kind != "item")
                continue;
            EXPECT_EQ(record.fields[0], c.window);
            EXPECT_GE(record.Int(3), bottom) << ItemCaption(record);
            bottom = record.Int(3) + record.Int(5);
            EXPECT_LE(bottom, window->Int(4));
            if (ItemCaption(record) == c.caption)
                ++found;
        }
        EXPECT_EQ(found, 1) << c.caption;
    }
}

TEST(LayoutDumpWindows, AnItemChosenInTheMenuDumpsTheWindowItOpensInsteadOfTheMenu) {
    nt::layout::Request request;
    request.press = "CaptionPanel/Button6";
    request.choose = 1;
    const std::vector<Record> records = Parse(nt::layout::DumpRealEditor(request));
    std::vector<const Record*> windows;
    bool parameter = false;
    for (const Record& record : records) {
        if (record.kind == "window")
            windows.push_back(&record);
        // Counted only once a window record has come, so a control of the same path in the
        // editor's own part would not satisfy the test.
        if (!windows.empty() && record.kind == "control" && record.fields[0] == "Controllers/Parameter")
            parameter = true;
    }
    // Exactly one window: a second would mean that the menu was still listed beside the one it
    // opened.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->fields.at(0), "MIDISettings");
    EXPECT_TRUE(parameter) << "the window's own controls follow it";
    EXPECT_EQ(Find(records, "item"), nullptr) << "the menu has closed";

    // The rest of the request stays valid, so the exception can only come from the item number.
    request.choose = 999;
    EXPECT_THROW(nt::layout::DumpRealEditor(request), NException) << "an item the menu does not have";
}

TEST(LayoutDumpWindows, TabsAreDumpedInsideTheirTabSetWithTheirPages) {
    nt::layout::Request request;
    request.press =
        "PluginParametersContainer/MainPluginParameters/fillcontainer/EqualizerEditor/Graph/Buttons/Settings";
    const std::vector<Record> records = Parse(nt::layout::DumpRealEditor(request));
    const Record* header = nullptr;
    std::vector<const Record*> tabs;
    for (const Record& record : records) {
        if (record.kind == "tab")
            tabs.push_back(&record);
        // The tab set's own control. Its rectangle is in fields 1 to 4, that of a tab in 2 to 5,
        // hence the shifted indices in the comparisons below.
        if (record.kind == "control" && record.fields[0] == "Header")
            header = &record;
    }
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->fields.at(6), "Settings");
    EXPECT_EQ(tabs[1]->fields.at(6), "Prefilter");
    for (const Record* tab : tabs) {
        EXPECT_GE(tab->Int(2), header->Int(1));
        EXPECT_LE(tab->Int(2) + tab->Int(4), header->Int(1) + header->Int(3));
        EXPECT_GE(tab->Int(3), header->Int(2));
        EXPECT_LE(tab->Int(3) + tab->Int(5), header->Int(2) + header->Int(4));
    }
    // The second tab stands to the right of the first and may share one pixel column with it:
    // after a tab at 10 with width 60, it may start at 69.
    EXPECT_GE(tabs[1]->Int(2), tabs[0]->Int(2) + tabs[0]->Int(4) - 1);
}

TEST(LayoutDumpErrors, UnknownLooksAndPathsAreRefused) {
    // Each row has one wrong value, in turn the style, the factor, the mode and the path, so a
    // refusal can be put down to that value.
    const std::vector<nt::layout::Request> bad = {
        {{"purple", "1", "sliders"}, 0, 0, ""},
        {{"light", "3", "sliders"}, 0, 0, ""},
        {{"light", "1", "dials"}, 0, 0, ""},
        {{"light", "1", "sliders"}, 0, 0, "no/such/control"},
    };
    for (const nt::layout::Request& request : bad)
        EXPECT_THROW(nt::layout::DumpRealEditor(request), NException) << request.look.style << request.press;
}

} // namespace
