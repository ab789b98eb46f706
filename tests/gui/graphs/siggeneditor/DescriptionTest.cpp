// The GUI description reader of the signal-generator editor: "type" names the working generator's main
// shape without regard to case, shows it and posts nothing; a name of no shape fails and keeps the shape.
#include "dsp/siggen/NSignalGenerator.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NDescriptionMarkup.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SignalGeneratorDescription : public NGuiFixture {
protected:
    /// An editor of a link, whose working generator is `master`.
    NSignalGeneratorEditor& MakeEditor() {
        // With a master set, the editor works on that master, so the tests can read and write its
        // values directly without asking the editor.
        link_.SetMaster(&master);
        NWindow& window = MakeWindow({640, 420});
        auto& editor = window.AddChild<NSignalGeneratorEditor>("siggen", link_, 0, 0);
        window.MakeLayout<NLayoutVertical>().AddControl(editor);
        Show(window);
        // Runs what showing the window has queued, so the tests start with the editor at rest.
        Pump();
        return editor;
    }
    /// The text of the main shape's row.
    static std::string ShapeRowText(NControl& control) {
        // Searches the control itself and then its children, depth first, and stops at the first
        // row with the right identifier. A dash means that no row was found, which differs from a
        // row whose text is empty.
        if (auto* row = dynamic_cast<NControlValue*>(&control);
            row != nullptr && row->GetID() == NString("Shape"))
            return Utf8(row->GetValue()->GetText());
        for (NControl* child : control.GetChildren())
            if (std::string text = ShapeRowText(*child); text != "-")
                return text;
        return "-";
    }

    // Declared before the link, so it is destroyed after the link that refers to it.
    NSignalGenerator master;

private:
    NSignalGenerator link_;
};

TEST_F(SignalGeneratorDescription, TypeNamesTheMainShapeInAnyCaseAndPostsNothing) {
    struct Case {
        const char* type;
        double shape;
        const char* shown;
    };
    // The names are written in mixed case, while the text shown is the shape's own spelling: "FULL
    // SAW" sets 13 and shows "Full saw".
    const Case cases[] = {
        {"Sine", 5, "Sine"},
        {"mess", 15, "Mess"},
        {"FULL SAW", 13, "Full saw"},
        {"Exponencial", 0, "Exponencial"},
        {"Sine 4-root", 10, "Sine 4-root"},
    };
    NSignalGeneratorEditor& editor = MakeEditor();
    // Counts over all five loads. A description sets the editor up and is no edit by a user, so
    // none may be posted.
    NPostCounter changes(editor);
    for (const Case& c : cases) {
        NXMLItem element("signalgeneratoreditor");
        element.SetAttribute("type", c.type);
        editor.LoadFromXml(element);
        EXPECT_EQ(master.shapePosition, c.shape) << c.type;
        // The row is checked beside the value, since the load has to refresh the control without
        // any posted change.
        EXPECT_EQ(ShapeRowText(editor), c.shown) << c.type;
    }
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(SignalGeneratorDescription, ANameOfNoShapeFailsAndKeepsTheShape) {
    NSignalGeneratorEditor& editor = MakeEditor();
    // Written straight into the generator; it is the value that each failing load must leave
    // alone.
    master.shapePosition = 11;
    // The trailing space in the last name makes it unknown: only case is forgiven, and nothing is
    // trimmed.
    for (const char* type : {"Square", "", "Sine "}) {
        NXMLItem element("signalgeneratoreditor");
        element.SetAttribute("type", type);
        const std::string failure = NDescriptionFailure([&] { editor.LoadFromXml(element); });
        // The message repeats the name as it was given, "(Square)" for the first.
        EXPECT_EQ(failure, "Invalid NSignalGeneratorShape identifier to parse (" + std::string(type) + ").");
        EXPECT_EQ(master.shapePosition, 11) << type;
    }
    // An element without the attribute is valid. Its identifier is taken over, so the editor goes
    // from "siggen" to "generator" while the shape stays at 11.
    editor.LoadFromXml(NParseDescription(R"(<signalgeneratoreditor id="generator"/>)"));
    EXPECT_EQ(master.shapePosition, 11) << "no type, no change";
    EXPECT_EQ(Utf8(editor.GetID()), "generator");
}

} // namespace
