/*
 * Clicks the Help button of a section's caption with different mouse buttons and held keys, and
 * checks whether help, documentation or neither is asked for. The fixture registers two recorders
 * with the window manager, so a request ends up in their vectors instead of opening something. A
 * witness control in the same window counts paints made under the forced wait cursor. A test
 * builds the window, clicks, lets the posted work run, then reads the recorders and the witness.
 */
#include "CaptionTestSupport.h"

#include "graphics/NDrawer.h"

#include <vector>

namespace {

constexpr uint8_t kAllModifiers = kModCtrl | kModAlt | kModShift;

/// Records the help requests that reach the window manager.
class RecordingHelpViewer final : public NHelpViewer {
public:
    // The control is kept by address only: good for comparing with the section while its window
    // exists, not for calling into later.
    void ShowHelp(int32_t topic, NControl& control) override {
        topics.push_back(topic);
        controls.push_back(&control);
    }
    std::vector<int32_t> topics;
    std::vector<NControl*> controls;
};

class RecordingGenerator final : public NDocumentationGenerator {
public:
    void GenerateDocumentation(NControl& control) override { controls.push_back(&control); }
    std::vector<NControl*> controls;
};

/// Notes each paint that happens while the wait cursor is forced: a screenshot being taken.
class CaptureWitness : public NControl {
public:
    explicit CaptureWitness(NControl* parent) : NControl(parent, u"witness") {
        EditState().autoSize = false;
        EditState().overlay = true;
        StorePosition(10, 40);
        StoreSize(20, 20);
        SetControlType(NControlType::Static);
    }
    void Paint(NDrawer&) override {
        // Ordinary paints, such as those of showing the window, leave the count alone, so a
        // captures value of 0 means nothing was painted under the forced wait cursor.
        if (NGetWindowManager()->GetForcedCursor() == static_cast<int32_t>(NStdCursor::Wait))
            ++captures;
    }
    int captures = 0;
};

class HelpButtonFixture : public CaptionFixture {
protected:
    HelpButtonFixture() {
        Manager().SetHelpViewer(&viewer);
        Manager().SetDocumentationGenerator(&generator);
    }
    // The recorders are members of this class and are destroyed before the base fixture.
    // Unregistering them here keeps the manager from holding their addresses while the base is
    // torn down.
    ~HelpButtonFixture() override {
        Manager().SetHelpViewer(nullptr);
        Manager().SetDocumentationGenerator(nullptr);
    }

    /// A shown window whose section has a caption with a Help button.
    NPanel& MakeSectionWithHelp() {
        // The window gets no caption flags of its own, so the Help button belongs to the section
        // alone. Both have a help text, which lets a test tell whose help was asked for.
        NWindow& window = MakeCaptionedWindow({200, 120}, 0);
        window.SetHelpText(u"A window");
        NPanel& section = AddSection(window, "section");
        section.SetCaptionFlags(kCaptionHelp);
        section.SetHelpText(u"A section");
        witness = &window.AddChild<CaptureWitness>();
        Show(window);
        return section;
    }
    // The keys stay held through Pump, so handling that is put off until then still sees them, and
    // are let go afterwards so that the next click starts plain. If the button is missing, the
    // assertion leaves this helper, not the calling test, before any key is held.
    void ClickHelp(const NControl& control, uint8_t button, uint8_t modifiers) {
        NButton* help = ButtonOf(control, "Help");
        ASSERT_NE(help, nullptr);
        Desktop().SetHeldKeys(modifiers);
        ClickAt(*help, 3, 3, button);
        Pump();
        Desktop().SetHeldKeys(0);
    }

    RecordingHelpViewer viewer;
    RecordingGenerator generator;
    // Set anew by each MakeSectionWithHelp, so the table test reads it before it deletes the
    // window of that row.
    CaptureWitness* witness = nullptr;
};

TEST_F(HelpButtonFixture, ClicksReachHelpDocumentationOrNothingByButtonAndKeys) {
    const struct {
        const char* name;
        uint8_t button;
        uint8_t modifiers;
        int helps;
        int documentations;
    } cases[] = {
        {"plain click", kModLeftButton, 0, 1, 0},
        {"click with Ctrl and Alt only", kModLeftButton, kModCtrl | kModAlt, 1, 0},
        {"click with Ctrl, Alt and Shift", kModLeftButton, kAllModifiers, 0, 1},
        {"plain right click", kModRightButton, 0, 0, 0},
        {"right click with Alt and Shift only", kModRightButton, kModAlt | kModShift, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        NPanel& section = MakeSectionWithHelp();
        // Past the click block that deleting the previous window set.
        Desktop().AdvanceClock(1000);
        viewer.controls.clear();
        generator.controls.clear();

        ClickHelp(section, row.button, row.modifiers);
        // Asserted rather than expected, since the checks below index the first entry and need it
        // to exist. The third row, for example, must give 0 helps and 1 documentation.
        ASSERT_EQ(static_cast<int>(viewer.controls.size()), row.helps);
        ASSERT_EQ(static_cast<int>(generator.controls.size()), row.documentations);
        // Help and documentation are of the captioned section, not of its window or the button.
        if (row.helps != 0) {
            EXPECT_EQ(viewer.controls[0], &section);
            EXPECT_EQ(viewer.topics[0], 1) << "the Help button asks for help with its own topic";
        }
        if (row.documentations != 0) {
            EXPECT_EQ(generator.controls[0], &section);
        }
        EXPECT_EQ(witness->captures, 0);
        DeleteWindow(*section.GetWindow());
    }
}

TEST_F(HelpButtonFixture, DocumentationClickWithoutAGeneratorDoesNothing) {
    // Undoes the registration made by the fixture's constructor, for this test only.
    Manager().SetDocumentationGenerator(nullptr);
    NPanel& section = MakeSectionWithHelp();
    ClickHelp(section, kModLeftButton, kAllModifiers);
    // The full set of keys does not fall back to plain help when there is no generator.
    EXPECT_TRUE(viewer.controls.empty());
    EXPECT_EQ(witness->captures, 0);
}

} // namespace
