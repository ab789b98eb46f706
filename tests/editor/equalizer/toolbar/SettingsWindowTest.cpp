// The analyser's settings window: both forms as built, its controls writing their settings and applying
// them, following settings changed elsewhere, presets, and closing with the editor.

#include "../EqualizerTestSupport.h"

#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NLock.h"
#include "gui/controls/NControlState.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NKnob.h"
#include "support/NGuiFixture.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

namespace {

using eqtest::kRate;

class AnalyzerSettingsWindow : public NGuiFixture, protected eqtest::AnalyzerViewOwner {
protected:
    void TearDown() override {
        view_.reset();
        NGuiFixture::TearDown();
    }
    NSpectralAnalyzerSettingsWindow& Open(bool full) {
        editorWindow_ = &MakeWindow({600, 320});
        NSpectralAnalyzerCustomGraphEditor& editor = view_->CreateGraphEditor(editorWindow_);
        editorWindow_->SetLinkedControl(&editor);
        Show(*editorWindow_);
        if (full)
            view_->ShowSettingsFull();
        else
            view_->ShowSettings();
        NSpectralAnalyzerSettingsWindow& window = *view_->GetSettingsWindow();
        window.EditState().autoSaveState = false;
        Pump();
        return window;
    }
    template <class C = NControl> C& Find(const char16_t* id) {
        auto* control = dynamic_cast<C*>(view_->GetSettingsWindow()->FindControl(NString(id)));
        EXPECT_NE(control, nullptr);
        return *control;
    }
    NSpectralAnalyzerSettings Copy() {
        NSynchronizerLocker locker(analyzer_.GetLock());
        return analyzer_.Settings();
    }

    NWindow* editorWindow_ = nullptr;
};

} // namespace

TEST_F(AnalyzerSettingsWindow, BothFormsAsBuilt) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        NSpectralAnalyzerSettingsWindow& window = Open(full);
        EXPECT_TRUE(window.IsWindowVisible());
        for (const char16_t* id : {u"freeze",
                                   u"normalize",
                                   u"Opacity",
                                   u"ViewType",
                                   u"Header",
                                   u"Basic",
                                   u"SuperResolution",
                                   u"MaximizedSmoothing",
                                   u"EnableWhenHidden",
                                   u"Slope",
                                   u"Deharmonize",
                                   u"Decay",
                                   u"Gain",
                                   u"Resolution",
                                   u"TimeResolution",
                                   u"PeakDetection",
                                   u"PeakDetectionThreshold",
                                   u"ChannelMode",
                                   u"Overlap",
                                   u"FFTSize",
                                   u"WindowType",
                                   u"Appearance",
                                   u"Average",
                                   u"Maximum (infinite)",
                                   u"Comparison",
                                   u"comparecopy",
                                   u"comparepaste",
                                   u"Sonogram",
                                   u"Colors",
                                   u"Prefilter",
                                   u"Depth",
                                   u"Prefiltering",
                                   u"okbutton"})
            EXPECT_NE(window.FindControl(NString(id)), nullptr) << NString(id).ToUTF8(true).Data();
        for (const char16_t* id : {u"enabled", u"Averaging", u"Smoothness"})
            EXPECT_EQ(window.FindControl(NString(id)) != nullptr, full);
        DeleteWindow(*editorWindow_);
        view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
    }
}

TEST_F(AnalyzerSettingsWindow, ValueControlsInTheEditorsKind) {
    struct Row {
        int32_t kind;
        bool full;
        int32_t columns;
        bool knobs;
    };
    const Row rows[] = {{0, true, 4, false}, {0, false, 2, false}, {1, true, 6, true}, {1, false, 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind * 2 + row.full);
        const int32_t kind = row.kind;
        analyzer_.SetControlKind(&kind);
        NSpectralAnalyzerSettingsWindow& window = Open(row.full);
        int32_t columns = 0;
        for (NLayout* layout : window.GetLayouts())
            if (auto* grid = dynamic_cast<NLayoutGrid*>(layout); grid != nullptr && columns == 0)
                columns = grid->GetColumnCount();
        EXPECT_EQ(columns, row.columns);
        EXPECT_EQ(dynamic_cast<NKnob*>(window.FindControl(NString(u"Slope"))) != nullptr, row.knobs);
        DeleteWindow(*editorWindow_);
        view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
        analyzer_.SetControlKind(nullptr);
    }
}

TEST_F(AnalyzerSettingsWindow, SwitchesAndBoxesToggleTheirSettingsAndApplyThem) {
    Open(true);
    NSpectralAnalyzerToolbar& toolbar = view_->CreateToolbar(*editorWindow_, true, false, true);
    struct Row {
        const char16_t* id;
        bool (*read)(const NSpectralAnalyzerSettings&);
        bool configures;
    };
    const Row rows[] = {
        {u"enabled", [](const NSpectralAnalyzerSettings& s) { return s.enabled; }, true},
        {u"freeze", [](const NSpectralAnalyzerSettings& s) { return s.freeze; }, false},
        {u"SuperResolution", [](const NSpectralAnalyzerSettings& s) { return s.superResolution; }, true},
        {u"MaximizedSmoothing", [](const NSpectralAnalyzerSettings& s) { return s.maximizedSmoothing; },
         false},
        {u"EnableWhenHidden", [](const NSpectralAnalyzerSettings& s) { return s.enableWhenHidden; }, false},
        {u"Maximum", [](const NSpectralAnalyzerSettings& s) { return s.processors[2].enabled; }, true},
        {u"Comparison", [](const NSpectralAnalyzerSettings& s) { return s.comparisonEnable; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NString(row.id).ToUTF8(true).Data());
        const bool before = row.read(Copy());
        const uint64_t configured = analyzer_.GetConfigureCount();
        ClickMiddle(Find(row.id));
        EXPECT_EQ(row.read(Copy()), !before);
        EXPECT_EQ(analyzer_.GetConfigureCount() > configured, row.configures);
    }
    // The toolbar follows a switch of the window; the options panel of a processor that went on is active.
    EXPECT_TRUE(toolbar.GetButton(NString(u"Pause"))->IsSwitched());
    NSpectralAnalyzerSettingsWindow& window = *view_->GetSettingsWindow();
    EXPECT_TRUE(window.GetOptionsPanel(2).GetState().enabled);
    EXPECT_FALSE(window.GetOptionsPanel(1).GetState().enabled);
    EXPECT_TRUE(window.GetOptionsPanel(4).GetState().enabled);
    // "enabled" went off first: the processor's graph shows only once the analyser is on again.
    EXPECT_FALSE(analyzer_.GetGraphVisibility().processors[2][0]);
    ClickMiddle(Find(u"enabled"));
    EXPECT_TRUE(analyzer_.GetGraphVisibility().processors[2][0]);
}

TEST_F(AnalyzerSettingsWindow, FollowsAStateLoad) {
    NSpectralAnalyzerSettingsWindow& window = Open(true);
    NXMLItem item(u"Analyzer");
    {
        NSpectralAnalyzerAdvanced other;
        other.Settings().normalize = false;
        other.Settings().superResolution = true;
        other.Settings().processors[3].enabled = true;
        other.Settings().fftSizePow = 14;
        NStoreContext store(NStoreContext::Direction::Store, item);
        other.Store(store);
    }
    NStoreContext load(NStoreContext::Direction::Load, item);
    analyzer_.Store(load);
    analyzer_.Configure(kRate, true);
    window.OnTimer();
    Pump();
    EXPECT_FALSE(Find<NButton>(u"normalize").IsSwitched());
    EXPECT_EQ(Find<NCheckBox>(u"SuperResolution").GetCheck(), NCheckBoxState::On);
    EXPECT_TRUE(Find<NButton>(u"Maximum (infinite)").IsSwitched());
    EXPECT_TRUE(window.GetOptionsPanel(3).GetState().enabled);
}

TEST_F(AnalyzerSettingsWindow, StateKeepsThePlaceAndTheTabNeverAValue) {
    NSpectralAnalyzerSettingsWindow& window = Open(true);
    NXMLItem item(u"state");
    window.SaveState(item);
    EXPECT_NE(item.FindSubItem(NString(u"Header")), nullptr);
    for (const char16_t* id : {u"Opacity", u"ViewType", u"Settings", u"Prefilter", u"freeze"})
        EXPECT_EQ(item.FindSubItem(NString(id)), nullptr) << NString(id).ToUTF8(true).Data();
}

TEST_F(AnalyzerSettingsWindow, PresetLoadConfiguresAndStoreWritesTheSettings) {
    NSpectralAnalyzerSettingsWindow& window = Open(false);
    NXMLItem item(u"preset");
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        analyzer_.Settings().overlapPow = 5;
    }
    ASSERT_TRUE(window.StoreNewPreset(item, 0, nullptr, true));
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        analyzer_.Settings().overlapPow = 1;
    }
    const uint64_t configured = analyzer_.GetConfigureCount();
    ASSERT_TRUE(window.LoadPreset(item, nullptr));
    EXPECT_EQ(Copy().overlapPow, 5);
    EXPECT_GT(analyzer_.GetConfigureCount(), configured);
}

TEST_F(AnalyzerSettingsWindow, ClosesWithTheEditor) {
    NSpectralAnalyzerSettingsWindow& window = Open(true);
    ASSERT_TRUE(window.IsWindowVisible());
    editorWindow_->HideWindow();
    Pump();
    EXPECT_FALSE(window.IsWindowVisible());
    // The editor goes, then the view and its window.
    DeleteWindow(*editorWindow_);
    Pump();
    view_.reset();
}
