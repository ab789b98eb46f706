/*
 * Exercises the main and advanced parameter panels over one test effect and checks what arrives at
 * the controls, the effect and the host. A test usually adjusts declarations first, then calls
 * Build, because the panel reads them while it is built. Edits travel from a control to its
 * declaration, the effect and the host; changes made by the effect wait as marks until
 * ApplyEditorRequests. Controls and the effect count by declaration, the host by parameter, and
 * ParameterOf converts between them. The failure switch, editor link and preset name hook outlive
 * a test, so whoever sets them puts them back.
 */
#include "PanelTestEffect.h"
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "editor/framework/NMainParameterPanel.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/presets/NPresetView.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginEditorLink.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "plugin/params/NParameterBase.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NGuiFixture.h"
#include "support/NTestEffect.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using paneltest::PanelTestEffect;
using Adapter = NAudioEffectPluginToAudioPluginAdapter;

// Declared ahead of its definition because the fixture's ChildIds already calls it.
std::string Narrow(const NString& text);

/// An adapter over the test effect, its main panel in a window, in an editor mode.
class ParameterPanel : public NGuiFixture {
protected:
    ParameterPanel() {
        // The switch is static, so a value left by an earlier test would make this fixture's
        // editor fail too.
        PanelTestEffect::failEditor = false;
        adapter.Initialize("Panel Test", "Maker", paneltest::PanelTestEffectFunction, {550, 400});
        adapter.SetHostAdapter(&host);
        // Read after Initialize, which constructs the effect; its constructor is what sets the
        // pointer.
        effect = PanelTestEffect::latest;
        // The context gets the address, not the number, so Build can choose the mode later by
        // writing the member.
        adapter.GetProcessingContext().editorMode = &editorMode;
    }
    ~ParameterPanel() override {
        // The adapter is a member and dies before the base fixture does. Deleting the window here
        // keeps the panel from outliving the adapter it was built on.
        DeleteWindows();
        PanelTestEffect::failEditor = false;
    }

    // The mode is written before the panel is built, because the kind of each control is chosen
    // during the build. To see another mode, a test deletes the windows and builds again.
    NMainParameterPanel& Build(int32_t mode = 0, NSize size = {900, 700}) {
        editorMode = mode;
        window = &MakeWindow(size);
        panel = &NBuildMainParameterPanel(adapter, *window);
        ShowSized(*window);
        return *panel;
    }
    // May be called repeatedly or before any Build, as a null window is skipped. Both pointers are
    // cleared because the panel goes with its window.
    void DeleteWindows() {
        if (window != nullptr)
            DeleteWindow(*window);
        window = nullptr;
        panel = nullptr;
    }
    /// The global index of a declaration's parameter.
    int32_t ParameterOf(int32_t declaration) const {
        // The result of Find is used unchecked, so the declaration must be one that has a
        // parameter.
        return adapter.GetParameterControlTable().Find(declaration)->GetFirstIndex();
    }
    NParameterDeclaration& Declaration(int32_t index) {
        return effect->declarations[static_cast<size_t>(index)];
    }
    NControl* Control(int32_t index) const { return panel->GetControl(index); }
    /// The user switches a caption button, as its caption delivers the click.
    static void Switch(NCaptionButton& button, bool on) {
        // Setting the state alone does not run the handlers, and calling the event alone does not
        // change the state. The state comes first so that the handlers find the new one.
        button.SetSwitched(on);
        NOnItemParams<NCaptionButton*> click;
        click.item = &button;
        button.clickEvent.Call(click);
    }
    /// The ids of the children of a container, in order.
    static std::vector<std::string> ChildIds(const NControl& container) {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < container.GetChildren().GetCount(); ++i)
            ids.push_back(Narrow(container.GetChildren()[i]->GetID()));
        return ids;
    }

    Adapter adapter;
    NTestAutomationHost host;
    PanelTestEffect* effect = nullptr;
    int32_t editorMode = 0;
    NWindow* window = nullptr;
    NMainParameterPanel* panel = nullptr;
};

// Copies the bytes up to their terminating zero into a std::string, so the result does not depend
// on the shared buffer after the return.
std::string Narrow(const NString& text) {
    const NSharedBytes bytes = text.ToNarrow(true);
    return reinterpret_cast<const char*>(bytes.Data());
}

/// The caption button of `control` named `id`; null when it has none.
NCaptionButton* CaptionButton(const NControl& control, const char* id) {
    for (NCaptionButton* button : control.GetCaptionButtons())
        if (Narrow(button->GetID()) == id)
            return button;
    return nullptr;
}

// Compares the exact dynamic type, so a class derived from C does not match. A null control gives
// false rather than letting typeid throw.
template <class C> bool Is(const NControl* control) {
    return control != nullptr && typeid(*control) == typeid(C);
}

// Pairs an editor mode with the control type its numbers take; the type is given as an instance of
// Is, so one loop can test all modes.
struct ModeCase {
    int32_t mode;
    bool (*numberIs)(const NControl*);
    bool numberLabelled;
};

TEST_F(ParameterPanel, EveryKindGetsItsControlInEachEditorMode) {
    const ModeCase cases[] = {
        {0, &Is<NTracker>, true},
        {1, &Is<NKnob>, false},
        {2, &Is<NValueButton>, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Build(c.mode);
        EXPECT_TRUE(c.numberIs(Control(PanelTestEffect::kDrive)));
        EXPECT_TRUE(c.numberIs(Control(PanelTestEffect::kVoices))) << "an integer follows the mode";
        // A label's id is the declaration's identifier followed by "Label". It is expected for
        // trackers and value buttons, but not for knobs.
        EXPECT_EQ(FindControl(*window, "driveLabel") != nullptr, c.numberLabelled);
        EXPECT_TRUE(Is<NSwitcher>(Control(PanelTestEffect::kShape))) << "a switcher in every mode";
        EXPECT_NE(FindControl(*window, "shapeLabel"), nullptr);
        EXPECT_TRUE(Is<NSwitcher>(Control(PanelTestEffect::kSlope)));
        EXPECT_TRUE(Is<NSelector>(Control(PanelTestEffect::kMode)));
        EXPECT_TRUE(Is<NCheckBox>(Control(PanelTestEffect::kLink)));
        EXPECT_TRUE(Is<NButton>(Control(PanelTestEffect::kStereo)));
        EXPECT_EQ(FindControl(*window, "widestereoLabel"), nullptr) << "the button carries its name";
        EXPECT_TRUE(Is<NEdit>(Control(PanelTestEffect::kNote)));
        // Both declarations carry the hidden flag: the plain number, and the "Filter on" switch.
        EXPECT_EQ(Control(PanelTestEffect::kHidden), nullptr);
        EXPECT_EQ(Control(PanelTestEffect::kFilterOn), nullptr);
        // A caption switch is a button in its group's caption and not a control of its own, so the
        // panel offers it through a separate lookup.
        EXPECT_NE(panel->GetCaptionSwitch(PanelTestEffect::kCaptionSwitch), nullptr);
        EXPECT_EQ(Control(PanelTestEffect::kCaptionSwitch), nullptr);
        if (c.mode == 1) {
            EXPECT_EQ(Control(PanelTestEffect::kDrive)->GetColumnSpan(), 2)
                << "a knob without label spans the pair";
        }
        // The next Build overwrites the window pointer, and FindControl must not meet controls of
        // the previous mode.
        DeleteWindows();
    }
}

TEST_F(ParameterPanel, KnobsOfARowShareItsWidthEvenly) {
    // Their texts differ in width; each once kept its own, and the boxes of a row differed. The row alone
    // in its grid, as the main panel's parameter row is.
    for (const int32_t index : {PanelTestEffect::kMode, PanelTestEffect::kShape, PanelTestEffect::kLink})
        Declaration(index).SetFlag(NParameterFlag::kHidden, true);
    // The knobs mode is built after the flags are set. With three declarations hidden, cutoff,
    // resonance and drive are the value controls left in the group.
    Build(1);
    const int32_t width = Control(PanelTestEffect::kCutoff)->GetWidth();
    // One pixel of tolerance leaves room for a row width that does not divide evenly.
    for (const int32_t index : {PanelTestEffect::kResonance, PanelTestEffect::kDrive})
        EXPECT_NEAR(Control(index)->GetWidth(), width, 1) << index;
}

TEST_F(ParameterPanel, NumbersShowTheirTextsAndHelpWithTheRange) {
    Build(0);
    // GetControl returns the base type; the cast holds because a number gets a value control in
    // each mode.
    auto* cutoff = static_cast<NControlValue*>(Control(PanelTestEffect::kCutoff));
    EXPECT_EQ(cutoff->GetValue()->GetText(), NString("1.00 kHz")) << "through the text function";
    const std::string help = Narrow(cutoff->GetHelpTextMarkup());
    // All three figures pass through the text function, so the lower end reads "20 Hz" while the
    // upper end and the default switch to kHz.
    EXPECT_NE(help.find("Range: 20 Hz to 20.00 kHz, default 1.00 kHz"), std::string::npos) << help;
    // The text function reads the number out of a declaration, so writing the range needs 20 and
    // 20000 in that place. The check makes sure the parameter itself still holds 1000.
    EXPECT_EQ(Declaration(PanelTestEffect::kCutoff).number.value, 1000.0) << "making texts changes nothing";
    // "Resonance" is declared with an empty help text, and the range is an addition to a help
    // text, not a replacement for one.
    EXPECT_TRUE(Control(PanelTestEffect::kResonance)->GetHelpTextMarkup().IsEmpty()) << "no help, no range";
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    EXPECT_EQ(drive->GetValue()->GetText(), NString("0.0 dB"));
}

TEST_F(ParameterPanel, AnEditWritesTheDeclarationTellsTheEffectAndSendsAutomation) {
    Build(1);
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    std::vector<int32_t> posted;
    // A handler must be a member of an event target, so this small type forwards each reported
    // index to the vector of the test.
    struct Listener : NEventTarget {
        std::vector<int32_t>* out;
        void OnChange(NOnPluginParameterChangeParams& params) { out->push_back(params.index); }
    } listener;
    listener.out = &posted;
    panel->parameterChangeEvent.AddHandler(&listener, &Listener::OnChange);

    // The position is normalized: 1.0 is the upper end of -24 to 24 dB, so the declaration must
    // end at 24.0.
    drive->SetNormalizedValue(1.0, false);
    Pump();

    EXPECT_DOUBLE_EQ(Declaration(PanelTestEffect::kDrive).number.value, 24.0);
    // The effect is told the declaration index, while the host below is told the parameter index
    // and the normalized value.
    EXPECT_EQ(effect->lastChanged.load(), PanelTestEffect::kDrive);
    ASSERT_FALSE(host.automation.empty());
    EXPECT_EQ(host.automation.back().index, ParameterOf(PanelTestEffect::kDrive));
    EXPECT_DOUBLE_EQ(host.automation.back().value, 1.0);
    // Comparing the whole vector also proves that one edit is posted once, not once per receiver.
    EXPECT_EQ(posted, std::vector<int32_t>{PanelTestEffect::kDrive});
}

TEST_F(ParameterPanel, ResettingAControlRestoresItsDeclaredDefault) {
    struct Case {
        int32_t declaration;
        const char* shownAtDefault;
    };
    // The texts are those of the declared initial values. The upper ends read differently, so the
    // check before the reset proves that the edit really moved the control.
    const Case cases[] = {
        {PanelTestEffect::kDrive, "0.0 dB"},
        {PanelTestEffect::kVoices, "4 voices"},
        {PanelTestEffect::kSlope, "12 dB"},
    };
    Build(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        auto* control = static_cast<NControlValue*>(Control(c.declaration));
        control->SetNormalizedValue(1.0, false);
        Pump();
        ASSERT_NE(Narrow(control->GetValue()->GetText()), c.shownAtDefault);
        control->ResetToDefault();
        Pump();
        EXPECT_EQ(Narrow(control->GetValue()->GetText()), c.shownAtDefault);
        ASSERT_FALSE(host.automation.empty());
        EXPECT_EQ(host.automation.back().index, ParameterOf(c.declaration));
        // A reset is an edit like any other for the host: it must be sent, as the normalized
        // default that the adapter itself reports.
        EXPECT_DOUBLE_EQ(host.automation.back().value,
                         adapter.GetParameterDefaultValue(ParameterOf(c.declaration)));
    }
    EXPECT_EQ(Declaration(PanelTestEffect::kSlope).list.index, 1);
}

TEST_F(ParameterPanel, HostAutomationShowsInTheControl) {
    Build(2);
    // The host speaks in normalized values: 1.0 selects the last of the three slopes, "24 dB", and
    // 0.0 is the lower end of the drive, -24 dB.
    adapter.SetParameter(ParameterOf(PanelTestEffect::kSlope), 1.0, false);
    adapter.SetParameter(ParameterOf(PanelTestEffect::kDrive), 0.0, false);
    // The automation update thread's GUI half refreshes the queued parameters.
    for (int32_t index : {PanelTestEffect::kSlope, PanelTestEffect::kDrive})
        adapter.GetParameterControlTable().Find(index)->UpdateControl();
    // The updates above were made by hand on this thread, so no update thread is needed in this
    // test.
    Pump();
    auto* slope = static_cast<NControlValue*>(Control(PanelTestEffect::kSlope));
    EXPECT_EQ(slope->GetValue()->GetText(), NString("24 dB"));
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    EXPECT_EQ(drive->GetValue()->GetText(), NString("-24.0 dB"));
    EXPECT_TRUE(host.automation.empty()) << "nothing echoes back to the host";
}

TEST_F(ParameterPanel, HostAutomationFromAnotherThreadReachesTheControlThroughTheUpdateThread) {
    // The link is global to the process. It is kept here and set back at the end, so later tests
    // find the one they started with.
    NAudioPluginEditorLink* before = NGetAudioPluginEditorLink();
    NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
    // The first editor starts the automation update thread; the panel is built as the frame builds it.
    ASSERT_TRUE(adapter.CreateEditor());
    Build(1);
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    auto* slope = static_cast<NControlValue*>(Control(PanelTestEffect::kSlope));
    std::thread hostThread([&] {
        adapter.SetParameter(ParameterOf(PanelTestEffect::kSlope), 1.0, false);
        adapter.SetParameter(ParameterOf(PanelTestEffect::kDrive), 1.0, false);
    });
    // Joined before anything is read, so both parameters are certainly set. The drive must still
    // show its old text because no event has been pumped since.
    hostThread.join();
    EXPECT_EQ(drive->GetValue()->GetText(), NString("0.0 dB")) << "the host's thread touches no control";

    // Only pumping the GUI thread's events: the update thread posts the refresh.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for both texts, as the two refreshes need not arrive in the same pump. The deadline
    // turns a refresh that never comes into a failed check instead of a hang.
    while ((drive->GetValue()->GetText() != NString("+24.0 dB") ||
            slope->GetValue()->GetText() != NString("24 dB")) &&
           std::chrono::steady_clock::now() < deadline) {
        Pump();
        // A short sleep gives the update thread time to run between two pumps.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Checked again after the loop, because it also ends when the time is up.
    EXPECT_EQ(drive->GetValue()->GetText(), NString("+24.0 dB"));
    EXPECT_EQ(slope->GetValue()->GetText(), NString("24 dB"));
    EXPECT_TRUE(host.automation.empty()) << "nothing echoes back to the host";

    // Torn down from the outside in: the panel's window, then the adapter's editor, then the
    // events still queued. The link is restored last, so all of that still finds the toolkit's
    // link.
    DeleteWindows();
    adapter.DestroyEditor();
    Pump();
    NSetAudioPluginEditorLink(before);
}

TEST_F(ParameterPanel, TheEffectsRequestsWaitAsMarksAndCollapse) {
    Build(0);
    // The same store that ApplyEditorRequests empties, so the test can look at the marks without
    // going through the panel.
    NParameterPanelRequests& marks = adapter.GetEffectHost()->GetPanelRequests();
    // Written straight into the declaration, as an effect changing its own value does. The control
    // knows nothing of it until the request is applied.
    Declaration(PanelTestEffect::kDrive).number.value = 12.0;
    effect->NotifyHostPresetLoaded(PanelTestEffect::kDrive);
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    EXPECT_EQ(drive->GetValue()->GetText(), NString("0.0 dB")) << "a request only marks";
    EXPECT_TRUE(adapter.HasEditorRequests());

    // Applies the waiting marks on the calling thread: the control is refreshed and the single
    // change goes to the host.
    adapter.ApplyEditorRequests();
    EXPECT_EQ(drive->GetValue()->GetText(), NString("+12.0 dB"));
    ASSERT_EQ(host.automation.size(), 1u) << "a change made by the effect reaches the host";
    EXPECT_EQ(host.automation[0].index, ParameterOf(PanelTestEffect::kDrive));
    EXPECT_FALSE(marks.HasPending());

    // Two declarations changed before the GUI thread came, and then all of them: each kind is kept once.
    Declaration(PanelTestEffect::kResonance).number.value = 50.0;
    // Four requests, with the drive named twice. They leave two single marks and the mark for all,
    // which -1 sets.
    effect->NotifyHostPresetLoaded(PanelTestEffect::kDrive);
    effect->NotifyHostPresetLoaded(PanelTestEffect::kResonance);
    effect->NotifyHostPresetLoaded(PanelTestEffect::kDrive);
    effect->NotifyHostPresetLoaded(-1);
    // Take hands out the marks and clears them in one step, so nothing is pending afterwards.
    const NParameterPanelRequests::Pending pending = marks.Take();
    EXPECT_TRUE(pending.all);
    // Goes over the whole range of indices, so a mark set for a neighbour by mistake would show
    // too.
    for (int32_t index = 0; index < PanelTestEffect::kCount; ++index)
        EXPECT_EQ(pending.IsSingleChange(index),
                  index == PanelTestEffect::kDrive || index == PanelTestEffect::kResonance)
            << index;
    EXPECT_FALSE(marks.HasPending());
    // Every declaration of the effect has its own mark; an index beyond them can only mean all.
    EXPECT_EQ(marks.GetDeclarationCount(), PanelTestEffect::kCount);
    // Valid marks run from 0 to kCount - 1, so kCount is the first index without a mark of its
    // own.
    marks.MarkChanged(PanelTestEffect::kCount);
    EXPECT_TRUE(marks.Take().all);
}

TEST_F(ParameterPanel, AllChangedShowsEveryValueInBothPanelsAndSendsNoAutomation) {
    Build(0);
    ASSERT_NE(panel->GetAdvancedPanel(), nullptr);
    // Cleared so that the checks below count nothing sent during the build.
    host.automation.clear();
    Declaration(PanelTestEffect::kDrive).number.value = 12.0;
    Declaration(PanelTestEffect::kBothPanels).number.value = 0.75;
    // The index -1 names no declaration and stands for all of them. Such a request refreshes the
    // controls but is not sent to the host.
    effect->NotifyHostPresetLoaded(-1);
    adapter.ApplyEditorRequests();
    EXPECT_EQ(static_cast<NControlValue*>(Control(PanelTestEffect::kDrive))->GetValue()->GetText(),
              NString("+12.0 dB"));
    const auto* twin =
        static_cast<NControlValue*>(panel->GetAdvancedPanel()->GetControl(PanelTestEffect::kBothPanels));
    ASSERT_NE(twin, nullptr);
    // The range is 0 to 1 with the default mapping, so the value and its normalized position are
    // the same number.
    EXPECT_DOUBLE_EQ(twin->GetValue()->GetNormalized(), 0.75);
    EXPECT_TRUE(host.automation.empty());

    // A single change that came with it still reaches the host, alone.
    Declaration(PanelTestEffect::kResonance).number.value = 50.0;
    effect->NotifyHostPresetLoaded(PanelTestEffect::kResonance);
    effect->NotifyHostPresetLoaded(-1);
    adapter.ApplyEditorRequests();
    // Both marks were pending together. The refresh of everything must neither swallow the single
    // change nor add the other parameters to what the host receives.
    ASSERT_EQ(host.automation.size(), 1u);
    EXPECT_EQ(host.automation[0].index, ParameterOf(PanelTestEffect::kResonance));
}

TEST_F(ParameterPanel, ChangesMergedIntoAllChangedStillReachTheHostOneByOne) {
    Build(0);
    host.automation.clear();
    Declaration(PanelTestEffect::kDrive).number.value = 12.0;
    Declaration(PanelTestEffect::kResonance).number.value = 50.0;
    effect->NotifyHostPresetLoaded(PanelTestEffect::kDrive);
    effect->NotifyHostPresetLoaded(PanelTestEffect::kResonance);
    adapter.ApplyEditorRequests();
    // Returns the last value sent for a declaration, or nothing when the host was not told about
    // it, so a missing change differs from a value of 0.
    const auto sent = [&](int32_t declaration) {
        std::optional<double> value;
        for (const auto& automation : host.automation)
            if (automation.index == ParameterOf(declaration))
                value = automation.value;
        return value;
    };
    ASSERT_TRUE(sent(PanelTestEffect::kDrive).has_value());
    // The host receives normalized values and the drive has a mapping of its own, so the expected
    // position comes from the adapter and not from 12.0 dB directly.
    EXPECT_DOUBLE_EQ(*sent(PanelTestEffect::kDrive),
                     adapter.GetParameter(ParameterOf(PanelTestEffect::kDrive)));
    ASSERT_TRUE(sent(PanelTestEffect::kResonance).has_value());
    EXPECT_DOUBLE_EQ(*sent(PanelTestEffect::kResonance),
                     adapter.GetParameter(ParameterOf(PanelTestEffect::kResonance)));
}

TEST_F(ParameterPanel, TheGroupSwitchGreysItsMembersAndALoadRestoresIt) {
    Build(0);
    NControl* group = Control(PanelTestEffect::kFilterGroup);
    ASSERT_NE(group, nullptr);
    // The group's own switch sits in its caption and is found by the fixed id "enable"; it is not
    // a declaration's control.
    NCaptionButton* enable = CaptionButton(*group, "enable");
    ASSERT_NE(enable, nullptr);
    EXPECT_TRUE(Control(PanelTestEffect::kCutoff)->GetState().enabled);

    Switch(*enable, false);
    Pump();
    // The group was declared with the address of filterOn, so the click must arrive in that
    // member.
    EXPECT_FALSE(effect->filterOn) << "written through the effect";
    EXPECT_FALSE(Control(PanelTestEffect::kCutoff)->GetState().enabled);
    EXPECT_FALSE(Control(PanelTestEffect::kSlope)->GetState().enabled);
    // A caption button has no control state, so its greying is read from its own flags.
    EXPECT_FALSE(panel->GetCaptionSwitch(PanelTestEffect::kCaptionSwitch)
                     ->GetFlags()
                     .GetFlag(NCaptionButton::kEnabled));
    EXPECT_TRUE(Control(PanelTestEffect::kVoices)->GetState().enabled) << "another group is not touched";

    // Now the change starts in the effect. The panel has to read the member again and bring both
    // the switch and the members of the group up to date.
    effect->filterOn = true;
    effect->NotifyHostParametersLoaded();
    adapter.ApplyEditorRequests();
    EXPECT_TRUE(Control(PanelTestEffect::kCutoff)->GetState().enabled);
    EXPECT_TRUE(enable->IsSwitched());
}

TEST_F(ParameterPanel, ALoadReportedAfterTheEffectShortenedItsListKeepsTheControlsItCannotRead) {
    Build(0);
    NCaptionButton* enable = CaptionButton(*Control(PanelTestEffect::kFilterGroup), "enable");
    ASSERT_NE(enable, nullptr);
    // The effect's list no longer holds the groups when it reports a load, before the panel is rebuilt.
    effect->GetInfo().declarationCount = PanelTestEffect::kFilterGroup;
    // The shortened count is 0, as kFilterGroup is the first index. The member now disagrees with
    // the switch, so a panel that still read the declaration would turn the switch off.
    effect->filterOn = false;
    effect->NotifyHostParametersLoaded();
    adapter.ApplyEditorRequests();
    EXPECT_TRUE(enable->IsSwitched()) << "nothing read of a declaration that is gone";
    // Put back before the fixture closes the panel, which was built from the full list.
    effect->GetInfo().declarationCount = PanelTestEffect::kCount;
}

TEST_F(ParameterPanel, ACaptionSwitchBehindABorderlessGroupIsGreyedByTheGroupWhoseCaptionHoldsIt) {
    // Moved behind "Output", which has no border, the switch still goes to the caption of "Filter".
    Declaration(PanelTestEffect::kCaptionSwitch).panel.moveOffsets = {1, 0, 0};
    // The first offset belongs to the sliders mode. One place forward carries the switch from
    // index 9 past the "Output" group at index 10.
    Build(0);
    NControl* filter = Control(PanelTestEffect::kFilterGroup);
    NCaptionButton* solo = panel->GetCaptionSwitch(PanelTestEffect::kCaptionSwitch);
    ASSERT_NE(solo, nullptr);
    // Comparing pointers shows that the button in the caption is the one the panel hands out, not
    // a second one with the same id.
    ASSERT_EQ(CaptionButton(*filter, "solo"), solo);
    ASSERT_EQ(CaptionButton(*Control(PanelTestEffect::kOutputGroup), "solo"), nullptr);

    NCaptionButton* enable = CaptionButton(*filter, "enable");
    Switch(*enable, false);
    Pump();
    EXPECT_FALSE(solo->GetFlags().GetFlag(NCaptionButton::kEnabled));
    // The way back matters as well: the group that greyed the switch must also be the one that
    // enables it again.
    Switch(*enable, true);
    Pump();
    EXPECT_TRUE(solo->GetFlags().GetFlag(NCaptionButton::kEnabled));
}

TEST_F(ParameterPanel, ACaptionSwitchAndAButtonReachTheEffect) {
    Build(0);
    NCaptionButton* solo = panel->GetCaptionSwitch(PanelTestEffect::kCaptionSwitch);
    solo->SetSwitched(true);
    NOnItemParams<NCaptionButton*> click;
    click.item = solo;
    solo->clickEvent.Call(click);
    EXPECT_TRUE(Declaration(PanelTestEffect::kCaptionSwitch).toggle.value);
    // Reading the last entry assumes that the click has sent something, which is the point of this
    // check.
    EXPECT_EQ(host.automation.back().index, ParameterOf(PanelTestEffect::kCaptionSwitch));

    // A real click at the middle of the button runs the declared callback, which counts on the
    // latest effect. That is this fixture's, as no other was constructed since.
    ClickMiddle(*Control(PanelTestEffect::kResetButton));
    EXPECT_EQ(effect->buttonClicks, 1);
}

TEST_F(ParameterPanel, AdvancedDeclarationsLiveInTheirOwnWindowAndTwinsFollowEachOther) {
    Build(0);
    // "Oversampling bias" has its main panel flag cleared, while "Smoothing" keeps it and adds the
    // advanced one. Hence one has a single control and the other a pair.
    EXPECT_EQ(Control(PanelTestEffect::kAdvancedOnly), nullptr);
    EXPECT_NE(Control(PanelTestEffect::kBothPanels), nullptr);
    NPluginParameters* advanced = panel->GetAdvancedPanel();
    ASSERT_NE(advanced, nullptr);
    EXPECT_NE(advanced->GetControl(PanelTestEffect::kAdvancedOnly), nullptr);
    EXPECT_EQ(advanced->GetControl(PanelTestEffect::kDrive), nullptr) << "main-panel declarations stay there";
    // The advanced panel and its controls exist from the build on; the button merely shows the
    // window.
    EXPECT_FALSE(advanced->IsWindowVisible());

    NControl& advancedButton = *FindControl(*window, "AdvancedButton");
    EXPECT_EQ(advancedButton.GetFont(), NStdFont::Large3);
    ClickMiddle(advancedButton);
    EXPECT_TRUE(advanced->IsWindowVisible());

    auto* twin = static_cast<NControlValue*>(advanced->GetControl(PanelTestEffect::kBothPanels));
    // Edits the advanced copy and then looks at the main one, so the value has to travel through
    // the shared declaration.
    twin->SetNormalizedValue(1.0, false);
    Pump();
    auto* main = static_cast<NControlValue*>(Control(PanelTestEffect::kBothPanels));
    EXPECT_DOUBLE_EQ(main->GetValue()->GetNormalized(), 1.0);
    EXPECT_DOUBLE_EQ(Declaration(PanelTestEffect::kBothPanels).number.value, 1.0);
    ASSERT_FALSE(host.automation.empty()) << "an edit in the advanced window reaches the host";
    EXPECT_EQ(host.automation.back().index, ParameterOf(PanelTestEffect::kBothPanels));
}

TEST_F(ParameterPanel, AnAdvancedDeclarationThatIsNeverShownStillOpensTheAdvancedWindow) {
    // Hides both declarations that normally fill the advanced panel. What remains is one that
    // carries the advanced flag but is itself hidden.
    for (const int32_t index : {PanelTestEffect::kAdvancedOnly, PanelTestEffect::kBothPanels})
        Declaration(index).SetFlag(NParameterFlag::kHidden, true);
    Declaration(PanelTestEffect::kHidden).SetFlag(NParameterFlag::kAdvancedPanel, true);
    Build(0);
    // The advanced flag alone decides whether the window exists, even when no control results from
    // it.
    ASSERT_NE(panel->GetAdvancedPanel(), nullptr);
    EXPECT_NE(FindControl(*window, "AdvancedButton"), nullptr);
    EXPECT_EQ(panel->GetAdvancedPanel()->GetControl(PanelTestEffect::kHidden), nullptr);
}

TEST_F(ParameterPanel, TheAdvancedWindowsStateKeepsItsPlacementAndNoValue) {
    Build(0);
    NPluginParameters* advanced = panel->GetAdvancedPanel();
    ASSERT_NE(advanced, nullptr);
    advanced->ShowWindow();
    auto* twin = static_cast<NControlValue*>(advanced->GetControl(PanelTestEffect::kBothPanels));
    // Moves a value away from its default of 0.25 first, so that there would be something to write
    // if controls saved their values.
    twin->SetNormalizedValue(1.0, false);
    Pump();
    NXMLItem saved(NString("state"));
    advanced->SaveState(saved);
    // The placement is kept in attributes of the item itself, while a control's value would show
    // up as a sub-item.
    EXPECT_TRUE(saved.HasAttribute(NString("windowsizex")));
    EXPECT_EQ(saved.GetSubItemCount(), 0) << "no control of the window writes its value";
}

/// The ids of a control's caption buttons, in order.
std::vector<std::string> CaptionIds(const NControl& control) {
    // The order is kept because callers compare the whole list, not just its members.
    std::vector<std::string> ids;
    for (const NCaptionButton* button : control.GetCaptionButtons())
        ids.push_back(Narrow(button->GetID()));
    return ids;
}

void RemoveFile(const NString& file) {
    // The first run finds no library, so a missing file is no error here.
    if (NPathExists(file))
        NDeleteFile(file);
}

// Answers the question for a preset's name in place of a dialog: it fills in the text and accepts.
bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

TEST_F(ParameterPanel, AGroupsPresetsLoadThroughTheEffectAndReachTheHost) {
    // Installed before AddPreset, which asks for a name. It is taken out again at the end, as the
    // hook is not tied to this fixture.
    NSetPresetNameDialog(&NameEveryPreset);
    NPresetManagerBase& presets = *Declaration(PanelTestEffect::kFilterGroup).GetPresetManager();
    const NString library = presets.GetPresetFilePath();
    // Starts from an empty library. A preset left by an earlier run could otherwise be the one
    // that gets loaded below.
    RemoveFile(library);
    Build(0);
    NControl& filter = *Control(PanelTestEffect::kFilterGroup);
    EXPECT_EQ(CaptionIds(filter), (std::vector<std::string>{"Random", "presetbutton", "enable", "solo"}))
        << "the compact bar with Random, then the group's switch and its caption switches";
    EXPECT_TRUE(CaptionIds(*Control(PanelTestEffect::kOutputGroup)).empty()) << "no presets, no bar";
    EXPECT_FALSE(NPresetView::Of(presets).IsShownByPicture());

    // Stores 9 dB and slope index 2, then moves both away to -3 dB and 0. The voices are changed
    // after the store and belong to the other group, so a correct load leaves them at 7.
    Declaration(PanelTestEffect::kDrive).number.value = 9.0;
    Declaration(PanelTestEffect::kSlope).list.index = 2;
    ASSERT_TRUE(presets.AddPreset());
    Declaration(PanelTestEffect::kDrive).number.value = -3.0;
    Declaration(PanelTestEffect::kSlope).list.index = 0;
    Declaration(PanelTestEffect::kVoices).integer.value = 7;
    panel->RepaintPanel();
    // The host's record is emptied so that it holds the effects of the load alone.
    host.automation.clear();

    // Ctrl and the presets button load a whole preset of the library, here its only one.
    NCaptionButton* button = CaptionButton(filter, "presetbutton");
    ASSERT_NE(button, nullptr);
    Desktop().SetHeldKeys(kModCtrl);
    button->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, &filter, button});
    // Released straight after the click; the next click has to count as one without Ctrl.
    Desktop().SetHeldKeys(0);
    Pump();

    EXPECT_DOUBLE_EQ(Declaration(PanelTestEffect::kDrive).number.value, 9.0);
    EXPECT_EQ(Declaration(PanelTestEffect::kSlope).list.index, 2);
    EXPECT_EQ(Declaration(PanelTestEffect::kVoices).integer.value, 7) << "another group keeps its values";
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    EXPECT_EQ(drive->GetValue()->GetText(), NString("+9.0 dB"));
    // Collects the indices alone, as the order in which the host hears of them is not part of the
    // rule. Members of the group must appear, the voices must not.
    std::vector<int32_t> told;
    for (const NTestAutomationHost::Change& change : host.automation)
        told.push_back(change.index);
    for (int32_t index : {PanelTestEffect::kDrive, PanelTestEffect::kSlope})
        EXPECT_NE(std::find(told.begin(), told.end(), ParameterOf(index)), told.end()) << index;
    EXPECT_EQ(std::find(told.begin(), told.end(), ParameterOf(PanelTestEffect::kVoices)), told.end());

    // Without Ctrl it opens the preset window, which closes with the panel; the manager stays.
    button->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, &filter, button});
    Pump();
    EXPECT_NE(NPresetView::Of(presets).GetPresetWindow(), nullptr);
    DeleteWindows();
    // The manager belongs to the declaration and survives the panel, so it can still be asked
    // here. It must no longer refer to a window or control that is gone.
    EXPECT_EQ(NPresetView::Of(presets).GetPresetWindow(), nullptr);
    EXPECT_EQ(presets.GetDisplay(), nullptr) << "the panel leaves the manager with its controls";
    NSetPresetNameDialog(nullptr);
    RemoveFile(library);
}

TEST_F(ParameterPanel, ACaptionSwitchShowsItsStateInItsContent) {
    Build(0);
    NCaptionButton* solo = panel->GetCaptionSwitch(PanelTestEffect::kCaptionSwitch);
    ASSERT_NE(solo, nullptr);
    EXPECT_TRUE(solo->IsSwitchable());
    EXPECT_TRUE(solo->GetFlags().GetFlag(NCaptionButton::kHasSwitchedContent));
    // The two contents must be different blocks, or the button would look the same on and off.
    EXPECT_NE(solo->GetContent().GetBlock(), solo->GetSwitchedContent().GetBlock());
    Declaration(PanelTestEffect::kCaptionSwitch).toggle.value = true;
    // Writing the declaration does not touch the button; this call makes the panel read the value
    // again.
    panel->RefreshParameterControl(PanelTestEffect::kCaptionSwitch);
    EXPECT_TRUE(solo->IsSwitched()) << "the host's value is shown";
}

TEST_F(ParameterPanel, MoveOffsetsReorderThePanelOnlyInTheirMode) {
    // The first of the value declarations moves two places forward in the knobs mode.
    Declaration(PanelTestEffect::kCutoff).panel.moveOffsets = {0, 2, 0};
    // The offsets are listed by editor mode, and the middle one is for the knobs. Two places
    // forward carry cutoff past resonance and drive, which gives resonance, drive, cutoff.
    Build(1);
    const std::vector<std::string> knobs = ChildIds(*Control(PanelTestEffect::kFilterGroup));
    ASSERT_GE(knobs.size(), 3u);
    EXPECT_EQ(knobs[0], "resonance");
    EXPECT_EQ(knobs[1], "drive");
    EXPECT_EQ(knobs[2], "cutoff");
    DeleteWindows();
    // The same declarations built for the sliders have an offset of 0, so the declared order
    // returns.
    Build(0);
    EXPECT_EQ(ChildIds(*Control(PanelTestEffect::kFilterGroup))[0], "cutoff");
}

TEST_F(ParameterPanel, GroupsWithTheModesOptionShareTheMainContainerAndCollapseTogether) {
    for (int32_t group : {PanelTestEffect::kFilterGroup, PanelTestEffect::kOutputGroup})
        Declaration(group).SetFlag(NParameterFlag::kOption2, true);
    // The option is tied to the buttons mode, whose number is 2, and it is read during the build,
    // so the flags are set before.
    Build(2);
    NControl* main = FindControl(*window, "MainContainer");
    ASSERT_NE(main, nullptr);
    NControl* filter = Control(PanelTestEffect::kFilterGroup);
    NControl* output = Control(PanelTestEffect::kOutputGroup);
    // Collapsing one group is enough: the shared container and the other group must follow it.
    output->SetCollapsed(true);
    EXPECT_TRUE(filter->GetState().collapsed);
    EXPECT_TRUE(main->GetState().collapsed);
    DeleteWindows();
    Build(0);
    EXPECT_EQ(FindControl(*window, "MainContainer"), nullptr) << "the option is the mode's own";
}

TEST_F(ParameterPanel, OnlyTheLastOfTheCollapsableGroupsKeepsItsCollapse) {
    for (int32_t group : {PanelTestEffect::kFilterGroup, PanelTestEffect::kOutputGroup})
        Declaration(group).SetFlag(NParameterFlag::kCollapsable, true);
    // Both groups ask for it. The first is followed by another group and loses the state, the last
    // one keeps it.
    Build(0);
    EXPECT_FALSE(Control(PanelTestEffect::kFilterGroup)->GetState().collapsable)
        << "a group followed by another is sized and fixed";
    EXPECT_TRUE(Control(PanelTestEffect::kOutputGroup)->GetState().collapsable);
}

TEST_F(ParameterPanel, ThePanelsOptionMakesEveryGroupCollapsable) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option);
        Build(0);
        // The option takes effect when the panel is built, and setting a host that is already set
        // rebuilds nothing. The panel is therefore detached, changed and attached again.
        panel->SetPlugin(nullptr, false);
        panel->SetCollapsableGroups(option);
        panel->SetPlugin(adapter.GetEffectHost(), false);
        // The last group; the one before it is fixed by the group after it.
        EXPECT_EQ(Control(PanelTestEffect::kOutputGroup)->GetState().collapsable, option);
        DeleteWindows();
    }
}

TEST_F(ParameterPanel, AGroupsIconSitsAtItsRightEdgeBesideItsControls) {
    Build(0);
    EXPECT_EQ(FindControl(*Control(PanelTestEffect::kFilterGroup), "icon"), nullptr);
    NControl& group = *Control(PanelTestEffect::kOutputGroup);
    NControl* icon = FindControl(group, "icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->GetParent(), &group);
    // Window coordinates put the icon, its group and the other children on one common scale.
    const int32_t iconLeft = icon->GetWindowX();
    // The right side of the rectangle is inclusive, hence the 1: a group at x = 10 with right = 99
    // ends at 110, where the icon must end too.
    EXPECT_EQ(iconLeft + icon->GetWidth(), group.GetWindowX() + group.GetFullClientRectangle().right + 1);
    for (const NControl* child : group.GetChildren()) {
        // The icon cannot lie left of itself, and a child that is not visible takes no place
        // beside it.
        if (child != icon && child->GetState().visible) {
            EXPECT_LE(child->GetWindowX() + child->GetWidth(), iconLeft) << Narrow(child->GetID());
        }
    }
}

// One combination of information flags with the containers expected from it. An empty list means
// that the panel makes no separate areas.
struct ContainerCase {
    uint8_t flags;
    bool singleContainer;
    std::vector<std::string> containers;
    bool userIsParameterArea;
    bool hasRight;
    /// "left" and "right" take their share of the width from their minimal sizes.
    bool columnsFollowContents = false;
};

TEST_F(ParameterPanel, TheInformationFlagsChooseTheContainers) {
    const ContainerCase cases[] = {
        {NPluginInfo::kFlagBase, false, {}, true, false},
        {NPluginInfo::kSideContainers, false, {"standard", "user", "right"}, false, true},
        {NPluginInfo::kSideContainers | NPluginInfo::kSideLayoutVariant,
         false,
         {"standard", "user", "right"},
         false,
         true},
        {NPluginInfo::kSideContainers | NPluginInfo::kTwoColumns,
         false,
         {"left", "right"},
         false,
         true,
         true},
        {NPluginInfo::kSideContainers | NPluginInfo::kTwoColumns | NPluginInfo::kSideLayoutVariant,
         false,
         {"left", "right"},
         false,
         true},
        {NPluginInfo::kSideContainers, true, {"standard"}, false, false},
    };
    for (const ContainerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " single " << c.singleContainer);
        // Set before the panel is created, since the containers are chosen while it is built.
        effect->GetInfo().flags = c.flags;
        editorMode = 0;
        window = &MakeWindow({900, 700});
        // Adding the panel with the adapter already attaches the effect, so no SetPlugin follows
        // unless the single container is asked for.
        panel = &window->AddChild<NMainParameterPanel>(adapter);
        if (c.singleContainer) {
            // As with other options of the panel, a detach is needed for the next attach to build
            // anew.
            panel->SetPlugin(nullptr, false);
            panel->SetSingleContainer(true);
            panel->SetPlugin(adapter.GetEffectHost(), false);
        }
        NControl* area = panel->GetParameterContainer();
        // Climbs from the parameter container to the outermost area, which sits directly in the
        // panel or in "fillcontainer". Its parent then holds the containers side by side.
        while (area->GetParent() != panel && area->GetParent()->GetID() != NString("fillcontainer"))
            area = area->GetParent();
        if (c.containers.empty()) {
            EXPECT_EQ(panel->GetUserContainer(), panel->GetParameterContainer());
        } else {
            // Asks for at least the expected number, so further helper controls beside them do no
            // harm.
            EXPECT_EQ(ChildIds(*area->GetParent()).size() >= c.containers.size(), true);
            for (const std::string& id : c.containers)
                EXPECT_NE(FindControl(*panel, id.c_str()), nullptr) << id;
            EXPECT_EQ(panel->GetParameterContainer()->GetID(), NString("standard"));
        }
        EXPECT_EQ(panel->GetRightContainer() != nullptr, c.hasRight);
        for (const char* column : {"left", "right"}) {
            // Cases without such a column are skipped here. "right" also occurs beside "standard"
            // and "user", where it must not follow its contents.
            if (NControl* control = FindControl(*panel, column)) {
                EXPECT_EQ(control->GetState().ratioFromMinimalSize, c.columnsFollowContents) << column;
            }
        }
        // True for one case of the table, in which the two columns and the layout variant come
        // together.
        if ((c.flags & NPluginInfo::kSideLayoutVariant) != 0 && (c.flags & NPluginInfo::kTwoColumns) != 0) {
            EXPECT_EQ(panel->GetRightContainer()->GetLayoutRatioX(), 0);
        }
        DeleteWindows();
    }
}

TEST_F(ParameterPanel, SettingTheSameHostRebuildsNothingAndNoHostEmptiesThePanel) {
    Build(0);
    NControl* drive = Control(PanelTestEffect::kDrive);
    panel->SetPlugin(adapter.GetEffectHost(), false);
    // The same pointer as before shows that the control was kept, not replaced by an equal one.
    EXPECT_EQ(Control(PanelTestEffect::kDrive), drive);
    EXPECT_EQ(adapter.MainParameterPanel(), panel);
    panel->SetPlugin(nullptr, false);
    EXPECT_EQ(Control(PanelTestEffect::kDrive), nullptr);
    EXPECT_EQ(panel->GetAdvancedPanel(), nullptr);
    // With the panel detached nobody listens to the effect, so its request must leave no mark in
    // the adapter.
    effect->NotifyHostPresetLoaded(-1);
    EXPECT_FALSE(adapter.HasEditorRequests()) << "no handler is left on the host";
    DeleteWindows();
    // The adapter must forget a deleted panel, or it would keep a pointer to freed memory.
    EXPECT_EQ(adapter.MainParameterPanel(), nullptr);
}

TEST_F(ParameterPanel, AShownPanelShowsWhatItHoldsAfterEveryAttach) {
    Build(0);
    const auto image = [&] {
        const NBitmap& bitmap = Desktop().GetWindowImage(*window);
        // Copies the pixels, as the next repaint may change the bitmap that the desktop returns.
        return std::vector<NColor>(bitmap.Pixels(), bitmap.Pixels() + bitmap.Width() * bitmap.Height());
    };
    // What the window shows after the attach, against a full repaint of the window.
    const auto showsAFullRepaint = [&] {
        // Lets the attach finish its own painting first. The full repaint then changes no pixel
        // unless the attach had left an old control visible or a new one unpainted.
        Pump();
        const std::vector<NColor> painted = image();
        window->RepaintWindow();
        Pump();
        return painted == image();
    };
    panel->SetPlugin(nullptr, false);
    EXPECT_TRUE(showsAFullRepaint()) << "the controls are gone from the window";
    panel->SetPlugin(adapter.GetEffectHost(), false);
    EXPECT_TRUE(showsAFullRepaint()) << "the new controls are painted in their places";
}

TEST_F(ParameterPanel, ABuildThatFailsLeavesTheWindowPainting) {
    window = &MakeWindow({600, 400});
    // The window is shown before the panel is added, because the case is a failure inside a
    // visible window.
    Show(*window);
    ASSERT_TRUE(window->GetState().shown);
    PanelTestEffect::failEditor = true;
    // Added without a host, so that building and failing happen in the SetPlugin call under test.
    auto& plain = window->AddChild<NPluginParameters>("plain", false, false);
    EXPECT_THROW(plain.SetPlugin(adapter.GetEffectHost(), false), NException);
    // The exception must not leave the window in a state in which it no longer counts as shown.
    EXPECT_TRUE(window->GetState().shown);
    // Nothing of the half-built panel stays, and the same host builds it again.
    EXPECT_EQ(plain.GetHost(), nullptr);
    EXPECT_EQ(plain.GetControl(PanelTestEffect::kDrive), nullptr);
    EXPECT_EQ(plain.GetAdvancedPanel(), nullptr);
    // If a handler of the failed build were still attached, this request would leave a mark
    // behind.
    effect->NotifyHostPresetLoaded(-1);
    EXPECT_FALSE(adapter.HasEditorRequests()) << "the half-built panel removed its handlers";
    PanelTestEffect::failEditor = false;
    // Works with the same host because the failed attempt left none set; otherwise the call would
    // find nothing to do.
    plain.SetPlugin(adapter.GetEffectHost(), false);
    EXPECT_EQ(plain.GetHost(), adapter.GetEffectHost());
    EXPECT_NE(plain.GetControl(PanelTestEffect::kDrive), nullptr);
    // Deletes the window by hand; the fixture's panel pointer was not used in this test and stays
    // null.
    DeleteWindows();
}

/// The test effect with a supplementary declaration, which its requests drop and make anew.
class DynamicPanelEffect : public PanelTestEffect {
public:
    // The base constructor has already filled the normal table. The information keeps the address
    // of the extra member, and the flag is added to those already set.
    DynamicPanelEffect() {
        NDeclareNumberParameter(extra_, "Extra", "extra", NString(), 0.0, 1.0, 0.5, NString(), nullptr);
        GetInfo().extraDeclarations.push_back(&extra_);
        GetInfo().flags |= NPluginInfo::kDynamicParameters;
    }

private:
    NParameterDeclaration extra_;
};

// Under TSan: a host thread's requests drop and rebuild the supplementary parameters while edits in the
// panel look up the wrapper whose values they send to the host.
TEST_F(ParameterPanel, EditsReachTheHostWhileTheEffectRebuildsItsSupplementaryParameters) {
    // A second adapter beside the fixture's. The static pointer now names the new effect, so this
    // test asks the adapter for its effect instead.
    Adapter dynamic;
    dynamic.Initialize("Dynamic Panel Test", "Maker", &NTestEffectFunction<DynamicPanelEffect>, {550, 400});
    NTestAutomationHost dynamicHost;
    dynamic.SetHostAdapter(&dynamicHost);
    NPlugin& dynamicEffect = *dynamic.GetEffect();
    NWindow& shown = MakeWindow({900, 700});
    NMainParameterPanel& dynamicPanel = NBuildMainParameterPanel(dynamic, shown);
    ShowSized(shown);
    auto* cutoff = static_cast<NControlValue*>(dynamicPanel.GetControl(PanelTestEffect::kCutoff));
    ASSERT_NE(cutoff, nullptr);
    std::atomic<bool> stop{false};
    // Drops and rebuilds without pause, so that an edit may fall at any point between the two
    // requests.
    std::thread requests([&] {
        while (!stop.load()) {
            dynamicEffect.SendHostRequest(NPluginRequest::DestroyTemporaryParameters, nullptr);
            dynamicEffect.SendHostRequest(NPluginRequest::RebuildParameters, nullptr);
        }
    });
    // Makes 101 edits from 0.00 to 1.00, pumping after each. The last one is exactly 1.0, which
    // the final check relies on.
    for (int32_t step = 0; step <= 100; ++step) {
        cutoff->SetNormalizedValue(step / 100.0, false);
        Pump();
    }
    // The thread is joined before the first assertion that can leave the test; destroying a
    // running std::thread would end the whole program.
    stop.store(true);
    requests.join();
    ASSERT_FALSE(dynamicHost.automation.empty());
    EXPECT_EQ(dynamicHost.automation.back().index,
              dynamic.GetParameterControlTable().Find(PanelTestEffect::kCutoff)->GetFirstIndex());
    EXPECT_DOUBLE_EQ(dynamicHost.automation.back().value, 1.0);
    // The window is deleted while the local adapter still exists, as the panel in it was built on
    // that adapter.
    DeleteWindow(shown);
    // The host was declared after the adapter and is therefore destroyed before it, so the adapter
    // must let go of it first.
    dynamic.SetHostAdapter(nullptr);
}

TEST_F(ParameterPanel, TheAudioThreadProcessesWhileTheKnobsTurn) {
    Build(1);
    // The rate, the channels and the set-up come before the thread starts, so the first block
    // meets a prepared effect.
    adapter.SetSampleRate(48000.0);
    adapter.SetChannelCounts(2, 2);
    adapter.InitProcessing();
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(64, 0.5f), right(64, 0.5f), outLeft(64), outRight(64);
        // Two channels are given; the remaining entries of the array are initialized to null.
        const float* inputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {outLeft.data(), outRight.data()};
        while (!stop.load()) {
            adapter.ProcessAudio(inputs, outputs, 64, true);
            // Announces the drive from the audio thread after each block, so marks are set there
            // while the loop below applies them.
            effect->NotifyHostPresetLoaded(PanelTestEffect::kDrive);
        }
    });
    auto* drive = static_cast<NControlValue*>(Control(PanelTestEffect::kDrive));
    auto* cutoff = static_cast<NControlValue*>(Control(PanelTestEffect::kCutoff));
    // Takes 201 steps in opposite directions: the drive climbs from -24 to 24 dB while the cutoff
    // falls from its upper end to its lower.
    for (int32_t step = 0; step <= 200; ++step) {
        drive->SetNormalizedValue(step / 200.0, false);
        cutoff->SetNormalizedValue(1.0 - step / 200.0, false);
        Pump();
        adapter.ApplyEditorRequests();
    }
    stop.store(true);
    audio.join();
    // The last step sets 200 / 200.0 = 1.0, which is 24 dB. The thread's requests name an index
    // and carry no value, so applying them must not turn the knob back.
    EXPECT_DOUBLE_EQ(Declaration(PanelTestEffect::kDrive).number.value, 24.0);
}

} // namespace
