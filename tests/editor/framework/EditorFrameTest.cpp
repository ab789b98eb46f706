// The effect adapter's editor frame as a VST 2.4 host opens it in its window: the caption and its buttons,
// the panels, Bypass and "!", rebuilding after an editor-mode change, and a release after which nothing
// reaches into the deleted controls.
#include "PanelTestEffect.h"
#include "data/xml/NXMLItem.h"
#include "editor/framework/NControllerEditorBuilder.h"
#include "editor/framework/NEditorFrame.h"
#include "editor/framework/NMainParameterPanel.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlValue.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NTracker.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "plugin/params/NParameterBase.h"
#include "presets/NPresetLibrary.h"
#include "support/NGuiFixture.h"
#include "support/NTestHostWindow.h"
#include "values/NStoreContext.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;
using paneltest::PanelTestEffect;
using Adapter = NAudioEffectPluginToAudioPluginAdapter;

std::string Narrow(const NString& text) {
    const NSharedBytes bytes = text.ToNarrow(true);
    // The string is read up to its first zero byte and copied before bytes goes out of scope.
    return reinterpret_cast<const char*>(bytes.Data());
}

/// The VST 2.4 host: the sizes the editor asked for.
struct Vst2Host {
    static intptr_t Callback(nt::vst2::Effect*, int32_t opcode, int32_t index, intptr_t value, void*, float) {
        // The width arrives in index and the height in value. The answer 1 tells the caller that
        // the resize was done; any other opcode is answered with 0.
        if (opcode == static_cast<int32_t>(nt::vst2::HostOpcode::SizeWindow)) {
            sizes.push_back({index, static_cast<int32_t>(value)});
            return 1;
        }
        return 0;
    }
    // Static because the callback is a plain function without an object. The tests share it, so
    // the fixture's constructor clears it.
    static inline std::vector<NEditorSize> sizes;
};

/// Stands between the plug-in and its VST 2.4 adapter and records what the plug-in tells the host.
class HostRecorder : public NAudioPluginAdapter {
public:
    explicit HostRecorder(NAudioPluginAdapter& host) noexcept : host_(host) {}
    void SendAutomation(int32_t index, double value) override { host_.SendAutomation(index, value); }
    // The one call that is kept back: it is recorded and not passed on, while the others go
    // through to host_.
    void SendBypassAutomation(bool bypass) override { bypasses.push_back(bypass); }
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override {
        host_.GenerateMIDIEvent(offset, message);
    }
    void ReportLatency() override { host_.ReportLatency(); }
    bool ChangeEditorSize(const NEditorSize& size) override { return host_.ChangeEditorSize(size); }

    std::vector<bool> bypasses;

private:
    // Not owned; the wrapped adapter has to outlive any call made through the recorder.
    NAudioPluginAdapter& host_;
};

/// An effect adapter over the test effect, as the VST 2.4 adapter hosts it, with the editor layer's frame
/// builder installed and a host window to open the editor in.
class EditorFrame : public NGuiFixture {
protected:
    EditorFrame() {
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        Vst2Host::sizes.clear();
        // A static of the effect class, reset here so that a value set earlier in the process
        // cannot carry over into this test.
        PanelTestEffect::failEditor = false;
        auto made = std::make_unique<Adapter>();
        made->Initialize("Frame Test", "Maker", paneltest::PanelTestEffectFunction, {550, 400});
        // Ownership moves to the VST 2.4 adapter two lines further down, so the tests keep this
        // plain pointer to reach the plug-in.
        plugin = made.get();
        effect = PanelTestEffect::latest;
        vst2 = new NAudioPluginVSTAdapter(&Vst2Host::Callback, std::move(made));
        // Wraps the host adapter that the plug-in has by now, so this must follow the construction
        // of the VST 2.4 adapter. From here on the plug-in talks to the recorder.
        recorder = std::make_unique<HostRecorder>(*plugin->GetHostAdapter());
        plugin->SetHostAdapter(recorder.get());
    }
    ~EditorFrame() override {
        // Members are destroyed after this body, so whatever the plug-in reports while closing
        // still finds the recorder. The two global links are taken out only after that.
        Dispatch(EffectOpcode::Close);
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
    }

    intptr_t Dispatch(EffectOpcode opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr,
                      float option = 0.0f) {
        return vst2->Dispatch(static_cast<int32_t>(opcode), index, value, pointer, option);
    }
    /// The host opens the editor in its window and idles once.
    NPluginEditorWindow& Open() {
        EXPECT_EQ(Dispatch(EffectOpcode::EditorOpen, 0, 0, hostWindow.Handle()), 1);
        Dispatch(EffectOpcode::EditorIdle);
        Pump();
        auto* root = dynamic_cast<NPluginEditorWindow*>(plugin->GetEditor());
        EXPECT_NE(root, nullptr);
        return *root;
    }
    // Asks the plug-in at each call, so after a rebuild it gives the new frame. Call it only while
    // an editor exists, since the result is dereferenced.
    NEditorFrame& Frame() const { return *dynamic_cast<NEditorFrame*>(plugin->GetEditorFrame()); }
    /// The caption panel's click: a switchable button toggles, then its click event runs.
    void Click(NCaptionButton& button) {
        // The event is called directly and not by way of the mouse, so the toggle that comes
        // before it in a real click has to be repeated here.
        if (button.IsSwitchable())
            button.SetSwitched(!button.IsSwitched());
        NOnItemParams<NCaptionButton*> click;
        click.item = &button;
        button.clickEvent.Call(click);
        Pump();
    }
    static std::vector<std::string> CaptionIds(const NControl& control) {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < control.GetCaptionButtons().GetCount(); ++i)
            ids.push_back(Narrow(control.GetCaptionButtons()[i]->GetID()));
        return ids;
    }
    /// A block of silence through the host's entry.
    void ProcessBlock() {
        // The empty braces zero the arrays, which makes the input silent. Two channels of 64
        // samples match the block size that the Panic test sets.
        std::array<float, 64> left{}, right{}, outLeft{}, outRight{};
        float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        nt::vst2::Effect* record = vst2->GetEffect();
        record->processReplacing(record, inputs, outputs, 64);
    }

    NTestHostWindow hostWindow{Desktop()};
    Adapter* plugin = nullptr;
    PanelTestEffect* effect = nullptr;
    NAudioPluginVSTAdapter* vst2 = nullptr;
    std::unique_ptr<HostRecorder> recorder;
};

TEST_F(EditorFrame, OpeningBuildsTheCaptionAndTheMainPanelAroundTheEffect) {
    NPluginEditorWindow& root = Open();
    EXPECT_EQ(Narrow(root.GetCaption()), "Frame Test");
    EXPECT_EQ(CaptionIds(root),
              (std::vector<std::string>{"presetbutton", "presetprevious", "presetnext", "Bypass", "Panic"}));

    NEditorFrame& frame = Frame();
    ASSERT_NE(frame.GetUserControls(), nullptr);
    ASSERT_NE(frame.GetParametersContainer(), nullptr);
    EXPECT_EQ(Narrow(frame.GetUserControls()->GetID()), "UserControls");
    EXPECT_EQ(frame.GetUserControls()->GetParent(), &root);
    EXPECT_EQ(root.GetLinkedControl(), frame.GetParametersContainer());
    EXPECT_EQ(Narrow(frame.GetParametersContainer()->GetID()), "PluginParametersContainer");

    NMainParameterPanel* panel = frame.GetMainPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Narrow(panel->GetID()), "MainPluginParameters");
    EXPECT_EQ(panel->GetParent(), frame.GetParametersContainer());
    // The cast gives both sides the same pointer type, so the comparison is of one panel seen
    // through its base class.
    EXPECT_EQ(plugin->MainParameterPanel(), static_cast<NParameterPanel*>(panel));
    EXPECT_EQ(panel->GetHost(), plugin->GetEffectHost());
    EXPECT_NE(panel->GetControl(PanelTestEffect::kDrive), nullptr);
    // The panel fills the editor below the caption, so that an effect's own editor grows with it.
    const NRect client = frame.GetParametersContainer()->GetClientRectangle();
    // The rectangle's right and bottom edges are inclusive, hence the + 1: edges at 0 and 549 make
    // a width of 550.
    EXPECT_EQ(panel->GetWidth(), client.right - client.left + 1);
    EXPECT_EQ(panel->GetHeight(), client.bottom - client.top + 1);
    EXPECT_NE(root.GetCaptionFlags() & kCaptionHelp, 0) << "sized for the host afresh";

    // The size given to Initialize is a lower bound: the frame may come out larger than 550 by
    // 400.
    EXPECT_GE(root.GetWidth(), 550);
    EXPECT_GE(root.GetHeight(), 400);
    EXPECT_TRUE(plugin->IsEditorOpen());
    EXPECT_FALSE(Desktop().GetWindowImage(root).IsEmpty());
}

TEST_F(EditorFrame, BypassSwitchesThePluginAndTellsTheHostOfEveryChange) {
    Open();
    NCaptionButton& bypass = *Frame().GetBypassButton();
    EXPECT_FALSE(bypass.IsSwitched());

    Click(bypass);
    EXPECT_TRUE(plugin->IsBypassed());
    EXPECT_TRUE(bypass.IsSwitched());
    Click(bypass);
    EXPECT_FALSE(plugin->IsBypassed());
    EXPECT_FALSE(bypass.IsSwitched());
    // One entry per click, in order and with the new state each time.
    EXPECT_EQ(recorder->bypasses, (std::vector<bool>{true, false}));

    // The host switches it: the button follows at the editor's next tick, and tells the host nothing.
    plugin->SetBypass(true);
    // Just past one update interval, so that a tick falls due.
    Desktop().AdvanceClock(NPluginEditorWindow::kUpdateInterval + 10);
    EXPECT_TRUE(bypass.IsSwitched());
    EXPECT_EQ(recorder->bypasses.size(), 2u);
    // A closed editor does not tick.
    Dispatch(EffectOpcode::EditorClose);
    // The plug-in is now off while the button still shows on, and a single tick would bring them
    // together. Four intervals without a change show that none came. Closing leaves the controls
    // in place, so the button can still be asked; DestroyEditor is what deletes them.
    plugin->SetBypass(false);
    Desktop().AdvanceClock(NPluginEditorWindow::kUpdateInterval * 4);
    EXPECT_TRUE(bypass.IsSwitched());
}

TEST_F(EditorFrame, PanicSetsProcessingUpAgainBetweenTheBlocksOfARunningAudioThread) {
    // Rate and block size are given before processing is switched on, and all three before the
    // audio thread sends its first block.
    Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(EffectOpcode::SetBlockSize, 0, 64);
    Dispatch(EffectOpcode::MainsChanged, 0, 1);
    Open();
    NCaptionButton& panic = *Frame().GetPanicButton();
    EXPECT_EQ(Narrow(panic.GetContent()->GetText()), "!");
    EXPECT_FALSE(panic.GetText().IsEmpty()) << "it explains itself";

    std::atomic<bool> stop{false};
    std::atomic<int32_t> blocks{0};
    // The lambda refers to stop and blocks on this stack frame, so the thread has to be joined
    // before the test ends.
    std::thread audio([&] {
        while (!stop.load()) {
            ProcessBlock();
            ++blocks;
        }
    });
    // Waits until blocks are really flowing, so that the clicks land on a running audio thread and
    // not ahead of its first block.
    while (blocks.load() < 10)
        std::this_thread::yield();
    // Taken after opening, so that set-ups made up to this point do not count towards the two
    // clicks.
    const int32_t setUps = effect->initCount.load();
    const int32_t guiSetUps = effect->guiInitCount.load();
    Click(panic);
    Click(panic);
    const int32_t blocksAfter = blocks.load();
    // Ten more blocks after the clicks show that the audio thread was not left waiting by the new
    // set-up.
    while (blocks.load() < blocksAfter + 10)
        std::this_thread::yield();
    stop = true;
    audio.join();
    // Exactly one processing set-up per click. The GUI part below needs to follow only once at
    // least, since one round may serve both clicks.
    EXPECT_EQ(effect->initCount.load(), setUps + 2);
    Pump();
    EXPECT_GE(effect->guiInitCount.load(), guiSetUps + 1) << "the GUI part follows on the GUI thread";
}

TEST_F(EditorFrame, TheUpdateThreadFromTheFirstEditorOnBringsHostChangesAndRequestsToThePanel) {
    Open();
    NMainParameterPanel& panel = *Frame().GetMainPanel();
    auto* drive = dynamic_cast<NControlValue*>(panel.GetControl(PanelTestEffect::kDrive));
    ASSERT_NE(drive, nullptr);
    const NString before = drive->GetValue()->GetText();
    // The host addresses parameters by index and the effect by its own id; the table turns kDrive
    // into the first index that belongs to it.
    const int32_t index = plugin->GetParameterControlTable().Find(PanelTestEffect::kDrive)->GetFirstIndex();
    // Both the change and the request come from a thread other than the GUI's, so the panel can
    // learn of them only by way of the update thread.
    std::thread host([&] {
        plugin->SetParameter(index, 0.0, false);
        effect->NotifyHostParametersLoaded();
    });
    host.join();
    // The thread looks every 100 ms and has the GUI thread refresh the control and take the request.
    for (int round = 0;
         round < 100 && (drive->GetValue()->GetText() == before || plugin->HasEditorRequests()); ++round) {
        // At most 100 rounds of 20 ms, so 2 s or about twenty looks of the update thread. Pump
        // belongs inside the loop because the refresh runs on this thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Pump();
    }
    EXPECT_NE(drive->GetValue()->GetText(), before);
    EXPECT_FALSE(plugin->HasEditorRequests());
}

TEST_F(EditorFrame, TheMIDISettingsWindowGoesWithTheEditorsContents) {
    // Installed for this test alone; the fixture does not take it out, so the last line does.
    NSetAdapterEditorBuilder(&NGetControllerEditorBuilder());
    NPluginEditorWindow& root = Open();
    plugin->ShowControllerEditor(&root, -1, false);
    Pump();
    EXPECT_NE(plugin->GetOpenControllerEditor(), nullptr);
    // The rebuild replaces the contents and keeps the root window, which is why root can be handed
    // over again below.
    ASSERT_TRUE(plugin->RebuildEditor());
    EXPECT_EQ(plugin->GetOpenControllerEditor(), nullptr);
    plugin->ShowControllerEditor(&root, 3, false);
    Pump();
    EXPECT_NE(plugin->GetOpenControllerEditor(), nullptr);
    plugin->DestroyEditor();
    EXPECT_EQ(plugin->GetOpenControllerEditor(), nullptr);
    Pump();
    NSetAdapterEditorBuilder(nullptr);
}

TEST_F(EditorFrame, RebuildingAfterAModeChangeMakesAFreshFrameAndTellsTheHostOnlyTheFinalSize) {
    // The mode is set before opening, so the first panel is built with sliders. The type of the
    // Drive control then tells the modes apart: NTracker before the change, NKnob after it.
    ASSERT_TRUE(plugin->SetEditorMode(NEditorMode::Sliders));
    NPluginEditorWindow& root = Open();
    // A watch can be asked whether its control still lives after that control has been deleted,
    // which the plain pointer could not.
    NControlWatch oldPanel = Frame().GetMainPanel()->Watch();
    EXPECT_EQ(typeid(*Frame().GetMainPanel()->GetControl(PanelTestEffect::kDrive)), typeid(NTracker));

    ASSERT_TRUE(plugin->SetEditorMode(NEditorMode::Knobs));
    // Drops the sizes that opening asked for, so that what follows comes from the rebuild alone.
    Vst2Host::sizes.clear();
    ASSERT_TRUE(plugin->RebuildEditor());
    Pump();
    EXPECT_EQ(plugin->GetEditor(), &root) << "the root stays";
    EXPECT_FALSE(oldPanel.IsAlive());
    NMainParameterPanel* panel = Frame().GetMainPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(plugin->MainParameterPanel(), static_cast<NParameterPanel*>(panel));
    EXPECT_EQ(typeid(*panel->GetControl(PanelTestEffect::kDrive)), typeid(NKnob));
    EXPECT_EQ(plugin->GetCurrentEditorMode(), NEditorMode::Knobs);
    EXPECT_EQ(CaptionIds(root).size(), 5u) << "the caption buttons are built once, not added again";
    for (const NEditorSize& size : Vst2Host::sizes) {
        EXPECT_GE(size.width, 550);
        EXPECT_GE(size.height, 400);
    }
    // No request at all is fine, as the size may not have changed. If there is one, it must be the
    // final size; asking for an intermediate one as well would leave two entries here.
    ASSERT_LE(Vst2Host::sizes.size(), 1u);
    if (!Vst2Host::sizes.empty()) {
        EXPECT_EQ(Vst2Host::sizes.back().width, root.GetWidth());
        EXPECT_EQ(Vst2Host::sizes.back().height, root.GetHeight());
    }
    EXPECT_FALSE(Desktop().GetWindowImage(root).IsEmpty());
}

TEST_F(EditorFrame, AfterTheReleaseNothingReachesIntoTheDeletedControls) {
    Open();
    NEditorFrame& frame = Frame();
    // Both watches are taken before the release, while the controls can still be reached through
    // the frame.
    NControlWatch panel = frame.GetMainPanel()->Watch();
    NControlWatch container = frame.GetParametersContainer()->Watch();

    plugin->DestroyEditor();
    EXPECT_FALSE(panel.IsAlive());
    EXPECT_FALSE(container.IsAlive());
    EXPECT_EQ(plugin->GetEditorFrame(), nullptr);
    EXPECT_EQ(plugin->MainParameterPanel(), nullptr);

    // Requests 2 and 3, a repaint from a host thread, a preset loaded there and the editor's tick: none
    // finds a control.
    effect->NotifyHostParametersLoaded();
    // With no editor the request may or may not have been kept, so either is accepted; if it is
    // there, applying it must cope with the missing panel.
    if (plugin->HasEditorRequests())
        plugin->ApplyEditorRequests();
    NXMLItem preset(NString("preset"));
    NStoreContext store(NStoreContext::Direction::Store, preset);
    // The preset holds the effect's present settings, so loading it changes no value; what counts
    // is that the load finds no editor to update.
    plugin->StoreSettings(store);
    std::thread host([&] {
        plugin->RefreshEditor();
        plugin->GetPresetManager().LoadPresetItem(preset, nullptr);
    });
    host.join();
    plugin->ProcessUpdate();
    Pump();

    // The editor opens again with a fresh frame.
    NPluginEditorWindow& root = Open();
    ASSERT_NE(plugin->GetEditorFrame(), nullptr);
    EXPECT_NE(Frame().GetMainPanel(), nullptr);
    EXPECT_EQ(plugin->MainParameterPanel(), static_cast<NParameterPanel*>(Frame().GetMainPanel()));
    EXPECT_FALSE(Desktop().GetWindowImage(root).IsEmpty());
}

TEST_F(EditorFrame, StateLoadsAndPresetLoadsOfAHostThreadRepaintTheOpenEditor) {
    NPluginEditorWindow& root = Open();
    NXMLItem state(NString("settings"));
    NStoreContext store(NStoreContext::Direction::Store, state);
    // Store writes the plug-in's state, as a host saves it; StoreSettings below writes what a
    // preset holds.
    plugin->Store(store);
    NXMLItem preset(NString("preset"));
    NStoreContext storePreset(NStoreContext::Direction::Store, preset);
    plugin->StoreSettings(storePreset);

    // Three ways for a host thread to affect the editor: loading a state, loading a preset and
    // asking for a refresh.
    const std::vector<std::function<void()>> changes = {
        [&] {
            NStoreContext load(NStoreContext::Direction::Load, state);
            plugin->Store(load);
        },
        [&] { plugin->GetPresetManager().LoadPresetItem(preset, nullptr); },
        [&] { plugin->RefreshEditor(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Drains paints still waiting from the opening or the previous change, so that a higher
        // count afterwards is down to this change.
        Pump();
        const int32_t paints = Desktop().GetPaintCount(root);
        std::thread host(changes[i]);
        host.join();
        // The host thread only marks the editor; the invalidator's round has the GUI thread repaint it.
        NGetControlInvalidatorThread().ProcessAll();
        // The round above was run by hand, so the test need not wait for the invalidator's own
        // timing; this is where the repaint takes place.
        Pump();
        EXPECT_GT(Desktop().GetPaintCount(root), paints) << "change " << i;
    }
}

TEST_F(EditorFrame, PresetStepsOfAHostThreadLoadAndRepaintWhileOpenAndTouchNothingAfterTheRelease) {
    // A library of two presets, told apart by Drive.
    NXMLItem library(plugin->GetPresetManager().GetLibraryName() + NString("presets"));
    for (double drive : {-12.0, 6.0}) {
        // Written straight into the effect and then stored: preset 0 holds -12 and preset 1 holds
        // 6. The effect is left at 6, so stepping to preset 0 has to change it.
        effect->declarations[PanelTestEffect::kDrive].number.value = drive;
        NXMLItem* preset = library.AddSubItem(NString("preset"));
        preset->SetAttribute(NString("name"), NString("Drive"));
        NStoreContext store(NStoreContext::Direction::Store, *preset);
        plugin->StoreSettings(store);
    }
    NSavePresetLibrary(library, plugin->GetPresetManager().GetPresetFilePath());
    // With -1 as the current preset, a step of +1 lands on 0 and the next one on 1.
    plugin->GetPresetManager().SetCurrentPreset(-1);

    NPluginEditorWindow& root = Open();
    // The thread only places the request, so the helper polls for the load, at most 100 times 10
    // ms or about 1 s, pumping in between. It reports nothing on a timeout; the checks after each
    // call do that.
    auto stepAndWait = [&](int32_t expected) {
        std::thread host([&] { plugin->StepPresetRequest(1); });
        host.join();
        for (int round = 0; round < 100 && plugin->GetCurrentPreset() != expected; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Pump();
        }
        Pump();
    };
    const int32_t paints = Desktop().GetPaintCount(root);
    stepAndWait(0);
    EXPECT_EQ(plugin->GetCurrentPreset(), 0);
    EXPECT_DOUBLE_EQ(effect->declarations[PanelTestEffect::kDrive].number.value, -12.0);
    EXPECT_GT(Desktop().GetPaintCount(root), paints);

    plugin->DestroyEditor();
    // Drive stands at -12 from preset 0, so finding 6 below proves that this step loaded its
    // preset with no editor there.
    stepAndWait(1);
    EXPECT_EQ(plugin->GetCurrentPreset(), 1);
    EXPECT_DOUBLE_EQ(effect->declarations[PanelTestEffect::kDrive].number.value, 6.0);
}

TEST_F(EditorFrame, AHostThreadLoadingStatesWhileEditorsComeAndGoNeverMeetsADeletedOne) {
    NXMLItem state(NString("settings"));
    NStoreContext store(NStoreContext::Direction::Store, state);
    plugin->Store(store);
    std::atomic<bool> stop{false};
    std::atomic<int32_t> loads{0};
    // Loads, refreshes and requests without a pause, so that they can fall at any point of the
    // cycles below.
    std::thread host([&] {
        while (!stop.load()) {
            NStoreContext load(NStoreContext::Direction::Load, state);
            plugin->Store(load);
            plugin->RefreshEditor();
            effect->NotifyHostParametersLoaded();
            ++loads;
        }
    });
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(plugin->CreateEditor());
        plugin->ApplyDefaultSize();
        Pump();
        // Even cycles also rebuild: ten of the twenty editors are released as first built and ten
        // after a rebuild.
        if (cycle % 2 == 0) {
            ASSERT_TRUE(plugin->RebuildEditor());
        }
        Pump();
        plugin->DestroyEditor();
        Pump();
    }
    // The cycles may finish before the thread has done much, so the test holds on until at least
    // twenty loads have run.
    while (loads.load() < 20)
        std::this_thread::yield();
    stop = true;
    host.join();
    EXPECT_EQ(plugin->MainParameterPanel(), nullptr);
}

TEST_F(EditorFrame, ThePluginsEntryInstallsTheFrameForTheShellsEditor) {
    // Takes out the builder that the fixture installed; the frame found below can then only come
    // from the one that creating the plug-in instance sets.
    NSetAdapterFrameBuilder(nullptr);
    std::unique_ptr<NAudioPlugin> shell = CreatePluginInstance();
    ASSERT_TRUE(shell->CreateEditor());
    shell->ApplyDefaultSize();
    auto* adapter = dynamic_cast<Adapter*>(shell.get());
    ASSERT_NE(adapter, nullptr);
    auto* frame = dynamic_cast<NEditorFrame*>(adapter->GetEditorFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetMainPanel(), nullptr);
    EXPECT_EQ(Narrow(dynamic_cast<NControl*>(shell->GetEditor())->GetCaption()), "NTessella");
    shell->DestroyEditor();
    EXPECT_EQ(adapter->GetEditorFrame(), nullptr);
    EXPECT_EQ(adapter->MainParameterPanel(), nullptr);
    // The shell is deleted before the editor builder is taken out. The fixture's destructor resets
    // the frame builder and the link but not this one.
    shell.reset();
    NSetAdapterEditorBuilder(nullptr);
}

} // namespace
