// The analyser's settings window: both forms as built, its modal loop, its controls writing their settings
// and applying them, following settings changed elsewhere, presets, and ending with the editor or its view.

#include "../EqualizerTestSupport.h"

#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "equalizer/analyser/NSpectralBlockProcessor.h"
#include "foundation/threads/NLock.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlState.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NTabSet.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NGuiFixture.h"
#include "support/NMarkedTranslations.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using eqtest::kRate;

/// The first control with `id` below `root`, depth first; null when none.
NControl* FindIn(const NControl& root, const char16_t* id) {
    // A child is tested before its own subtree, and that subtree before the next sibling; `root`
    // itself is not tested. Starting from a container picks one of several controls with the same
    // id, as with "Opacity", which is used for the curve and again inside "Sonogram".
    for (NControl* child : root.GetChildren()) {
        if (child->GetID() == NString(id))
            return child;
        if (NControl* found = FindIn(*child, id))
            return found;
    }
    return nullptr;
}

// Runs the settings window in its real modal loop. Showing the window blocks until the loop ends,
// so a case posts its steps to the desktop first and the loop then carries them out. The cases
// change settings either through the window's controls or directly under the analyser's lock, and
// read them back with `Copy()`.
class AnalyzerSettingsWindow : public NGuiFixture, protected eqtest::AnalyzerViewOwner {
protected:
    using Window = NSpectralAnalyzerSettingsWindow;

    void TearDown() override {
        // The view goes while the fixture's windows still exist. On a view that a case has already
        // reset this does nothing.
        view_.reset();
        NGuiFixture::TearDown();
    }
    /// The editor's window with the analyser's graph editor, shown.
    void OpenEditor() {
        editorWindow_ = &MakeWindow({600, 320});
        NSpectralAnalyzerCustomGraphEditor& editor = view_->CreateGraphEditor(editorWindow_);
        editorWindow_->SetLinkedControl(&editor);
        Show(*editorWindow_);
    }
    /// Opens the editor, then shows the window in its modal loop and runs `body` inside it; the loop then
    /// ends with OK unless `body` ended it. The window goes after its loop.
    void WithWindow(bool full, const std::function<void(Window&)>& body) {
        // A case that needs something in the editor window beforehand, such as a toolbar, calls
        // `OpenEditor()` itself, and that window is then used here.
        if (editorWindow_ == nullptr)
            OpenEditor();
        // Shows that the posted function got as far as `body`. An `ASSERT_` inside `body` returns
        // from `body` alone, so `ran` still becomes true and the window is still closed; a failed
        // `ASSERT_NE` on the window leaves it false.
        bool ran = false;
        // Posted before the window is shown, because the show call below does not return until the
        // loop ends. The locals captured by reference live on through that blocking call.
        Desktop().Post([&] {
            Window* window = view_->GetSettingsWindow();
            ASSERT_NE(window, nullptr);
            window->EditState().autoSaveState = false;
            Pump();
            body(*window);
            ran = true;
            // `body` may have reset the view, closed the window or hidden it, so each is looked up
            // again here instead of using `window`, which may be gone by now.
            if (view_ != nullptr)
                if (Window* open = view_->GetSettingsWindow(); open != nullptr && open->IsWindowVisible())
                    open->CloseWindow(kModalAccepted);
        });
        // Blocks until the modal loop has ended; the checks after it see the state the window left
        // behind.
        if (full)
            view_->ShowSettingsFull();
        else
            view_->ShowSettings();
        EXPECT_TRUE(ran);
        if (view_ != nullptr) {
            EXPECT_EQ(view_->GetSettingsWindow(), nullptr) << "the window goes after its loop";
        }
    }
    /// A new editor and view for the next case.
    void Renew() {
        // Needs an open editor, since the pointer is dereferenced. The analyser is kept, so
        // settings changed by one pass of a loop are still in place for the next.
        DeleteWindow(*editorWindow_);
        // Null is what makes the next `WithWindow` open a new editor.
        editorWindow_ = nullptr;
        view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
    }
    // Usable only while the settings window exists, so from within its loop. The cast is part of
    // the check: a control with the right id but another type is reported as well.
    template <class C = NControl> C& Find(const char16_t* id) {
        auto* control = dynamic_cast<C*>(view_->GetSettingsWindow()->FindControl(NString(id)));
        EXPECT_NE(control, nullptr) << NString(id).ToUTF8(true).Data();
        return *control;
    }
    /// The rows of the preset menu that a click on `owner`'s "Presets" button opens, noted while it is open;
    /// none when the button opens no menu.
    std::vector<std::string> PresetMenuRowsOf(NControl& owner) {
        NCaptionButton* button = nullptr;
        for (NCaptionButton* each : owner.GetCaptionButtons())
            if (each->GetID() == NString(u"presetbutton"))
                button = each;
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return {};
        // Filled by the posted function below, which captures it by reference and has run by the
        // time this method returns.
        std::vector<std::string> rows;
        // Runs inside the menu's loop, or after the click when the button opened no menu.
        Desktop().Post([&] {
            // The menu is a top-level window of its own, so it is looked for among those and not
            // below `owner`. Hidden windows are skipped.
            for (NControl* window : Manager().GetTopLevelControls()) {
                if (!window->IsWindowVisible())
                    continue;
                // The texts are noted before the menu is cancelled, and cancelling lets the menu's
                // loop end so that the click below can return. A row without text gives an empty
                // string, as the colour presets show.
                if (auto* menu = dynamic_cast<NMenu*>(window)) {
                    for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                        rows.push_back(Utf8(menu->GetItem(i)->GetText()));
                    menu->Cancel();
                } else if (auto* presets = dynamic_cast<NPresetWindow*>(window)) {
                    // The preset window opened instead of the menu.
                    presets->CloseWindow(kModalCancelled);
                }
            }
        });
        // The button's event is called directly. With a menu this returns after the menu's loop;
        // without one the posted function is still waiting, and the `Pump()` that follows runs it.
        button->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, &owner, button});
        Pump();
        return rows;
    }
    /// The weighting curve flat at 0 dB but, unless `y` is 0, for one point at 1 kHz of `y` dB.
    void SetPrefilterMiddle(double y) {
        NSynchronizerLocker locker(analyzer_.GetLock());
        NEnvelope& prefilter = Settings().prefilter;
        // Takes out whatever lies between the two end points: with four points, index 1 is removed
        // twice and the first and last stay. The curve is never left without its ends.
        while (prefilter.GetPointCount() > 2)
            prefilter.RemovePointAt(1);
        if (y != 0.0) {
            // x is the base 10 logarithm of the frequency, so 3.0 stands for 1000 Hz. Index 1 puts
            // the point between the two ends, which keeps the points in order of x.
            NEnvelopePoint point;
            point.Set(3.0, y, 0.0);
            prefilter.InsertPoint(1, point);
        }
    }
    /// The level of that point; 0 when the curve has no middle point.
    double PrefilterMiddle() {
        NSynchronizerLocker locker(analyzer_.GetLock());
        const NEnvelope& prefilter = Settings().prefilter;
        // Counts on the shape `SetPrefilterMiddle` makes: two ends and one point. A curve with
        // four points also gives 0.
        return prefilter.GetPointCount() == 3 ? prefilter.GetPoint(1).y : 0.0;
    }
    // Returns a copy made under the lock, so that a case can compare several fields of one moment
    // without holding the lock while it clicks or pumps.
    NSpectralAnalyzerSettings Copy() {
        NSynchronizerLocker locker(analyzer_.GetLock());
        return analyzer_.Settings();
    }

    // Null while no editor is open, which `WithWindow` tests. It does not own the window; whoever
    // deletes the window must set it back to null.
    NWindow* editorWindow_ = nullptr;
};

} // namespace

TEST_F(AnalyzerSettingsWindow, BothFormsAsBuilt) {
    // The second pass gets a new editor and view from `Renew()`, so the compact form is built from
    // scratch and not from what the full form left.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full);
        WithWindow(full, [&](Window& window) {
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
            // Comparing the presence with `full` checks both directions: these three must be there
            // in the full form and must be missing in the compact one.
            for (const char16_t* id : {u"enabled", u"Averaging", u"Smoothness"})
                EXPECT_EQ(window.FindControl(NString(id)) != nullptr, full);
        });
        Renew();
    }
}

TEST_F(AnalyzerSettingsWindow, RunsModallyOverTheGraphEditorUntilOk) {
    OpenEditor();
    bool modal = false;
    bool endedByOk = false;
    // Waits in the queue until the loop of `ShowSettingsFull` below runs it. `WithWindow` is not
    // used here because it would end the loop itself and so hide whether the OK button did.
    Desktop().Post([&] {
        Window& window = *view_->GetSettingsWindow();
        window.EditState().autoSaveState = false;
        Pump();
        EXPECT_EQ(window.GetOwner(), editorWindow_);
        modal = window.GetState().dialog && !window.GetState().modeless;
        ClickMiddle(Find(u"okbutton"));
        // Runs after the loop only when OK ended it.
        Desktop().Post([&] { endedByOk = view_->GetSettingsWindow() == nullptr; });
    });
    view_->ShowSettingsFull();
    // Once OK has ended the loop, the inner post is still queued. This runs it, and by then the
    // settings window is gone, which sets `endedByOk`.
    Pump();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(endedByOk);
}

TEST_F(AnalyzerSettingsWindow, ValueControlsInTheEditorsKindAndTheScreensRoom) {
    struct Row {
        int32_t kind;
        bool full;
        bool lowScreen;
        int32_t columns;
        int32_t basicColumns;
        bool knobs;
    };
    // On a low screen knobs go four a row (eight columns) and the top row also holds the view type.
    const Row rows[] = {
        {0, true, false, 2, 4, false}, {0, false, false, 2, 4, false}, {1, true, false, 6, 4, true},
        {1, false, false, 2, 4, true}, {0, true, true, 4, 6, false},   {0, false, true, 4, 6, false},
        {1, true, true, 8, 8, true},   {1, false, true, 4, 8, true},
    };
    for (const Row& row : rows) {
        // Gives each row its own number from 0 to 7: kind 1, full, on a low screen is 4 + 2 + 1 =
        // 7, and kind 0, compact, on a high screen is 0.
        SCOPED_TRACE(row.kind * 4 + row.full * 2 + row.lowScreen);
        // A local whose address goes to the analyser, so it has to stay alive while the window is
        // open. The pointer is set back to null at the end of the pass, before the local goes.
        const int32_t kind = row.kind;
        analyzer_.SetControlKind(&kind);
        // Lower than either form needs in the regular layout.
        Desktop().SetWorkAreas({row.lowScreen ? NRect{0, 0, 1023, 599} : NRect{0, 0, 1919, 1199}});
        WithWindow(row.full, [&](Window& window) {
            EXPECT_EQ(window.GetDensity(), row.lowScreen ? Window::Density::Dense : Window::Density::Regular);
            // Takes the first grid among the window's layouts; the test for 0 keeps later grids
            // from replacing it. Without a grid the count stays 0, which matches no row.
            int32_t columns = 0;
            for (NLayout* layout : window.GetLayouts())
                if (auto* grid = dynamic_cast<NLayoutGrid*>(layout); grid != nullptr && columns == 0)
                    columns = grid->GetColumnCount();
            EXPECT_EQ(columns, row.columns);
            // The same search inside the "Basic" group, whose grid has a column count of its own:
            // full knobs on a high screen give 6 columns for the window but 4 here.
            int32_t basicColumns = 0;
            for (NLayout* layout : Find(u"Basic").GetLayouts())
                if (auto* grid = dynamic_cast<NLayoutGrid*>(layout); grid != nullptr && basicColumns == 0)
                    basicColumns = grid->GetColumnCount();
            EXPECT_EQ(basicColumns, row.basicColumns);
            // "Slope" stands in for the value controls: it is a knob exactly in the rows of kind
            // 1.
            EXPECT_EQ(dynamic_cast<NKnob*>(window.FindControl(NString(u"Slope"))) != nullptr, row.knobs);
        });
        Renew();
        analyzer_.SetControlKind(nullptr);
    }
}

TEST_F(AnalyzerSettingsWindow, ResettingAValueRestoresTheInitialSetting) {
    // Every setting away from its initial value when the window opens, so that a default taken from the
    // setting as found shows.
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        NSpectralAnalyzerSettings& s = Settings();
        s.alpha = 0.9;
        s.averageLength = 0.5;
        s.smoothness = 0.1;
        s.slope = -4.0;
        s.deharmonize = 0.7;
        s.decay = 0.6;
        s.gain = 12.0;
        s.resolutionDb = -120;
        s.timeResolution = 0.4;
        s.peakDetection = 0.3;
        s.peakDetectionThreshold = -80.0;
        s.overlapPow = 7;
        s.fftSizePow = 16;
        s.channelMode = NSpectralAnalyzerChannelMode::Left;
        s.windowType = NSignalWindowType::Kaiser;
        s.viewType = 2;
        s.sonogramAlpha = 0.2;
        s.prefilterDepth = 0.3;
    }
    // The values are reset through the controls' own value objects, so this also shows that a
    // default is written through to the setting and not just displayed.
    WithWindow(true, [&](Window&) {
        for (const char16_t* id :
             {u"Opacity", u"Averaging", u"Smoothness", u"Slope", u"Deharmonize", u"Decay", u"Gain",
              u"Resolution", u"TimeResolution", u"PeakDetection", u"PeakDetectionThreshold", u"Overlap",
              u"FFTSize", u"ChannelMode", u"WindowType", u"Depth"}) {
            auto& control = Find<NControlValue>(id);
            ASSERT_NE(control.GetValue(), nullptr);
            control.GetValue()->SetDefault();
        }
        // The view type is a selector, not an `NControlValue`, so the loop above cannot fetch it.
        Find<NSelector>(u"ViewType").GetValue()->SetDefault();
        // The sonogram's opacity shares its id with the curve's, so the search starts at the
        // "Sonogram" control. The loop above reset the other one.
        auto* sonogram = dynamic_cast<NControlValue*>(FindIn(Find(u"Sonogram"), u"Opacity"));
        ASSERT_NE(sonogram, nullptr);
        sonogram->GetValue()->SetDefault();
    });
    // Copied after the loop, when the window is gone, so the checks below see the analyser's
    // settings alone. Slope, for one, was -4.0 on opening and must be 3.0 now; a default taken
    // from the setting as found would leave -4.0.
    const NSpectralAnalyzerSettings s = Copy();
    EXPECT_DOUBLE_EQ(s.alpha, 0.5);
    EXPECT_DOUBLE_EQ(s.averageLength, 0.1);
    EXPECT_DOUBLE_EQ(s.smoothness, 0.01);
    EXPECT_DOUBLE_EQ(s.slope, 3.0);
    EXPECT_DOUBLE_EQ(s.deharmonize, 0.0);
    EXPECT_DOUBLE_EQ(s.decay, 0.0);
    EXPECT_DOUBLE_EQ(s.gain, 0.0);
    EXPECT_EQ(s.resolutionDb, -60);
    EXPECT_DOUBLE_EQ(s.timeResolution, 0.0);
    EXPECT_DOUBLE_EQ(s.peakDetection, 0.0);
    EXPECT_DOUBLE_EQ(s.peakDetectionThreshold, -40.0);
    EXPECT_EQ(s.overlapPow, 2);
    EXPECT_EQ(s.fftSizePow, 12);
    EXPECT_EQ(s.channelMode, NSpectralAnalyzerChannelMode::Mix);
    EXPECT_EQ(s.windowType, NSignalWindowType::Hann);
    EXPECT_EQ(s.viewType, 0);
    EXPECT_DOUBLE_EQ(s.sonogramAlpha, 1.0);
    EXPECT_DOUBLE_EQ(s.prefilterDepth, 1.0);
}

TEST_F(AnalyzerSettingsWindow, EnumeratedSettingsStepThroughTheirNames) {
    WithWindow(true, [&](Window&) {
        NValue& channels = *Find<NControlValue>(u"ChannelMode").GetValue();
        EXPECT_EQ(channels.GetText(), NString(u"Mix"));
        // One fine step moves an enumerated value to its next name, here from Mix to LeftAndRight,
        // and the setting changes at once, without a pump.
        channels.StepFine(1);
        EXPECT_EQ(Copy().channelMode, NSpectralAnalyzerChannelMode::LeftAndRight);
        {
            NSynchronizerLocker locker(analyzer_.GetLock());
            Settings().channelMode = NSpectralAnalyzerChannelMode::Left;
        }
        EXPECT_EQ(channels.GetText(), NString(u"Left")) << "read from the setting, not a copy";
        NValue& windows = *Find<NControlValue>(u"WindowType").GetValue();
        // Setting by name goes the other way: the text is matched to an enumerator, and true means
        // that it was accepted.
        EXPECT_TRUE(windows.SetText(NString(u"Blackman")));
        EXPECT_EQ(Copy().windowType, NSignalWindowType::Blackman);
    });
}

TEST_F(AnalyzerSettingsWindow, ViewTypesAreTranslated) {
    // Made before the window opens and kept until the case ends, so it covers both the building of
    // the selector and the reading of its texts.
    const NMarkedTranslations translations{"Normal", "1/3 oct", "1 oct"};
    WithWindow(false, [&](Window&) {
        NValue& view = *Find<NSelector>(u"ViewType").GetValue();
        // Has to hold before the texts are read, since index 2 exists only with three steps.
        ASSERT_EQ(view.GetStepCount(), 3);
        EXPECT_EQ(Utf8(view.GetStepText(0)), NMarkedTranslations::Marked("Normal"));
        EXPECT_EQ(Utf8(view.GetStepText(2)), NMarkedTranslations::Marked("1 oct"));
    });
}

TEST_F(AnalyzerSettingsWindow, SwitchesAndBoxesToggleTheirSettingsAndApplyThem) {
    OpenEditor();
    // The toolbar has to exist before the settings window changes anything, as the case later
    // checks that it followed. That is why the editor is opened by hand first.
    NSpectralAnalyzerToolbar& toolbar = view_->CreateToolbar(*editorWindow_, true, false, true);
    WithWindow(true, [&](Window& window) {
        struct Row {
            const char16_t* id;
            // A plain function pointer is enough because the lambdas in the table capture nothing;
            // each picks one flag out of a copied settings object.
            bool (*read)(const NSpectralAnalyzerSettings&);
            // Whether a click on this control must make the analyser configure itself again. The
            // others must leave the configure count alone.
            bool configures;
        };
        const Row rows[] = {
            {u"enabled", [](const NSpectralAnalyzerSettings& s) { return s.enabled; }, true},
            {u"freeze", [](const NSpectralAnalyzerSettings& s) { return s.freeze; }, false},
            {u"SuperResolution", [](const NSpectralAnalyzerSettings& s) { return s.superResolution; }, true},
            {u"MaximizedSmoothing", [](const NSpectralAnalyzerSettings& s) { return s.maximizedSmoothing; },
             false},
            {u"EnableWhenHidden", [](const NSpectralAnalyzerSettings& s) { return s.enableWhenHidden; },
             false},
            {u"Maximum", [](const NSpectralAnalyzerSettings& s) { return s.processors[2].enabled; }, true},
            {u"Comparison", [](const NSpectralAnalyzerSettings& s) { return s.comparisonEnable; }, true},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(NString(row.id).ToUTF8(true).Data());
            // Read anew for each row, so a row checks the toggle whatever value its setting
            // started with.
            const bool before = row.read(Copy());
            const uint64_t configured = analyzer_.GetConfigureCount();
            ClickMiddle(Find(row.id));
            EXPECT_EQ(row.read(Copy()), !before);
            // Works in both directions: it fails when a needed configuration is missing and also
            // when a plain flag such as "freeze" causes one. More than one configuration for a
            // click is accepted.
            EXPECT_EQ(analyzer_.GetConfigureCount() > configured, row.configures);
        }
        // The toolbar follows a switch of the window; the options panel of a processor that went on is
        // drawn active.
        EXPECT_TRUE(toolbar.GetButton(NString(u"Pause"))->IsSwitched());
        // Panel 2 belongs to the processor the "Maximum" row switched on, and panel 4 went active
        // with the "Comparison" row. Panel 1 was not touched and serves as the contrast.
        EXPECT_FALSE(window.GetOptionsPanel(2).IsDrawnInactive());
        EXPECT_TRUE(window.GetOptionsPanel(1).IsDrawnInactive());
        EXPECT_FALSE(window.GetOptionsPanel(4).IsDrawnInactive());
        // "enabled" went off first: the processor's graph shows only once the analyser is on again.
        EXPECT_FALSE(analyzer_.GetGraphVisibility().processors[2][0]);
        // Clicked a second time, which turns the analyser back on. The processor's own switch
        // stayed on throughout, so its graph becomes visible without another click on it.
        ClickMiddle(Find(u"enabled"));
        EXPECT_TRUE(analyzer_.GetGraphVisibility().processors[2][0]);
    });
}

// Peak detection has nothing else to act through: a change of its control reaches the frame analysis at
// once, so that the next frame lowers a sine's skirt.
TEST_F(AnalyzerSettingsWindow, PeakDetectionActsOnTheNextFrame) {
    {
        // The case compares two frames fed one after the other, so averaging over time is turned
        // off to keep the first out of the second.
        NSynchronizerLocker locker(analyzer_.GetLock());
        Settings().averageLength = 0.0;
    }
    analyzer_.Configure(kRate, true);
    // A frame of a sine on bin 100 of the 4096-point analysis; its skirt one bin above, against the peak,
    // in nepers.
    const auto skirt = [&] {
        // The sine makes 100 whole periods in the 4096 samples, so its peak falls on bin 100
        // exactly. 4096 is 2 to the power 12, the initial FFT size setting.
        std::vector<float> sine(4096);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = static_cast<float>(
                std::sin(2.0 * std::numbers::pi * 100.0 * static_cast<double>(i) / 4096.0));
        const float* channel = sine.data();
        // One full FFT length in a single call, as one channel, which gives the analyser a
        // complete frame.
        analyzer_.Feed(&channel, static_cast<int32_t>(sine.size()), 1);
        const NSpectralBlockProcessor* processor =
            analyzer_.GetChain(0).Processor(0, NSpectralProcessorKind::Average);
        // Sized by the processor, which writes one natural logarithm for each bin. The bins read
        // below, 100 and 101, lie well inside a 4096-point analysis.
        std::vector<float> logs(static_cast<size_t>(processor->Bins()));
        processor->Output(logs.data());
        // A difference of logarithms is the logarithm of the ratio, so the sine's overall level
        // drops out. It is negative while the skirt lies below the peak.
        return static_cast<double>(logs[101] - logs[100]);
    };
    // The reference, taken before the window opens and with peak detection at its initial 0.
    const double plain = skirt();
    WithWindow(true, [&](Window&) {
        // The value is set and then announced by `PostChange()`, and `Pump()` lets the window
        // handle it. The expected drop of 60 dB is 60 * 2.3026 / 20, about 6.91 nepers; the
        // tolerance of 0.01 neper is just under 0.09 dB.
        auto& control = Find<NControlValue>(u"PeakDetection");
        control.GetValue()->SetNormalized(0.5);
        control.PostChange();
        Pump();
        // Half the amount lowers everything but the peaks by 60 dB.
        EXPECT_NEAR(skirt() - plain, -60.0 * std::log(10.0) / 20.0, 0.01);
    });
}

TEST_F(AnalyzerSettingsWindow, AnInactiveOptionsPanelLooksDisabledAndStaysEditable) {
    WithWindow(true, [&](Window& window) {
        // Processor 1 ("Average (infinite)") is off.
        NControl& panel = window.GetOptionsPanel(1);
        ASSERT_TRUE(panel.IsDrawnInactive());
        // Searched from the panel, so that the box found is the one of processor 1.
        auto* peaks = dynamic_cast<NCheckBox*>(FindIn(panel, u"ShowPeaks"));
        ASSERT_NE(peaks, nullptr);
        EXPECT_EQ(peaks->GetDrawState() & kDrawEnabled, 0) << "drawn at the disabled opacity";
        // The missing enabled bit concerns the drawing alone: the click still has to reach the box
        // and change the setting of the processor that is off.
        ClickMiddle(*peaks);
        EXPECT_TRUE(Copy().processors[1].peaks);
        EXPECT_EQ(peaks->GetCheck(), NCheckBoxState::On);
    });
}

TEST_F(AnalyzerSettingsWindow, FollowsAStateLoad) {
    WithWindow(true, [&](Window& window) {
        NXMLItem item(u"Analyzer");
        {
            // A second analyser serves only to write a state that differs from the one on show. It
            // lives in this scope, so nothing but the item links it to the analyser that loads.
            NSpectralAnalyzerAdvanced other;
            other.Settings().normalize = false;
            other.Settings().superResolution = true;
            other.Settings().processors[3].enabled = true;
            other.Settings().fftSizePow = 14;
            NStoreContext store(NStoreContext::Direction::Store, item);
            other.Store(store);
        }
        NStoreContext load(NStoreContext::Direction::Load, item);
        // `Store` serves both directions; the context decides whether the item is written or read.
        // Here it reads the item written above into the analyser that the window shows.
        analyzer_.Store(load);
        analyzer_.Configure(kRate, true);
        // Called by hand instead of waiting for the timer. The load went past the window's
        // controls, and this tick is what makes them take over the new settings.
        window.OnTimer();
        Pump();
        EXPECT_FALSE(Find<NButton>(u"normalize").IsSwitched());
        EXPECT_EQ(Find<NCheckBox>(u"SuperResolution").GetCheck(), NCheckBoxState::On);
        EXPECT_TRUE(Find<NButton>(u"Maximum (infinite)").IsSwitched());
        EXPECT_FALSE(window.GetOptionsPanel(3).IsDrawnInactive());
    });
}

/// Counts its paints.
class PaintCountingGraph final : public NGraph {
public:
    // Draws nothing, so the editor looks the same with it; the count goes up by one each time the
    // editor paints its graphs.
    void Paint(NGraphEditor&, NDrawer&) override { ++paints; }
    int32_t paints = 0;
};

TEST_F(AnalyzerSettingsWindow, TheWeightingCurveRepaintsOnlyWhenItChanged) {
    // Declared outside `WithWindow`, because the editor refers to it and the window goes at the
    // end of that call.
    PaintCountingGraph counter;
    WithWindow(true, [&](Window& window) {
        auto& editor = Find<NGraphEditor>(u"Prefiltering");
        editor.AddGraph(counter, false);
        // The curve is on the second tab, index 1. Until that tab is selected the editor is not
        // shown and the counter would stay at 0.
        Find<NTabSet>(u"Header").SetSelected(NValueOrReference<int32_t>(1), false);
        Find<NTabSet>(u"Header").Actualise();
        Pump();
        const int32_t shown = counter.paints;
        // Without at least one paint noted, the check for no further paints would pass even if the
        // counter were never reached.
        ASSERT_GT(shown, 0);
        // The editor's repaint requests go through the invalidator thread: one round of it after each tick.
        const auto tick = [&] {
            window.OnTimer();
            NGetControlInvalidatorThread().ProcessAll();
            Pump();
        };
        for (int i = 0; i < 3; ++i)
            tick();
        EXPECT_EQ(counter.paints, shown) << "nothing changed";

        // A curve loaded elsewhere (a preset, the host's state) shows at the next tick.
        {
            // Changes the curve behind the window's back, with no control involved and no change
            // posted; the tick has to notice the difference by itself.
            NSynchronizerLocker locker(analyzer_.GetLock());
            analyzer_.Settings().prefilter.InsertPoint(1, [] {
                NEnvelopePoint point;
                point.Set(3.0, -12.0, 0.0);
                return point;
            }());
        }
        tick();
        EXPECT_GT(counter.paints, shown);
    });
}

TEST_F(AnalyzerSettingsWindow, ARefreshKeepsAColourPickedBeforeItsChangeIsHandled) {
    WithWindow(true, [&](Window& window) {
        const NColor picked{10, 20, 30, 255};
        auto& colors = Find<NValueToColorEditor>(u"Colors");
        auto* button = dynamic_cast<NColorButton*>(FindIn(window.GetOptionsPanel(0), u"Color"));
        ASSERT_NE(button, nullptr);
        // The pick: each control changed, its change posted and not handled yet when the timer ticks.
        colors.GetColors()->colors[2] = picked;
        // Announces the colour written into the editor's own data above. The change now waits in
        // the queue, and until it is handled the analyser still has the old colour.
        colors.PostChange();
        button->SetColor(NValueOrReference<NColor>(picked));
        button->PostChange();
        // The order is the point of the case: the tick comes before the pump. A refresh that
        // copied the settings into the controls here would overwrite the pick, and the handler
        // would then store the old colour again.
        window.OnTimer();
        Pump();
        const NSpectralAnalyzerSettings s = Copy();
        EXPECT_EQ(s.sonogramColors.colors[2], picked);
        EXPECT_EQ(s.processors[0].color, picked);
        // A colour changed elsewhere still reaches the controls.
        const NColor loaded{200, 100, 50, 255};
        {
            NSynchronizerLocker locker(analyzer_.GetLock());
            Settings().sonogramColors.colors[2] = loaded;
            Settings().processors[0].color = loaded;
        }
        // No change is pending this time, so the refresh may take the settings over. It acts
        // within the call; no pump is needed before the checks.
        window.OnTimer();
        EXPECT_EQ(colors.GetColors()->colors[2], loaded);
        EXPECT_EQ(button->GetColor(), loaded);
    });
}

TEST_F(AnalyzerSettingsWindow, StateKeepsThePlaceAndTheTabNeverAValue) {
    WithWindow(true, [&](Window& window) {
        NXMLItem item(u"state");
        // The item starts empty, so what is found in it below was written by this call.
        window.SaveState(item);
        EXPECT_NE(item.FindSubItem(NString(u"Header")), nullptr);
        // A sample of the kinds of control that show a setting: value controls, a group, the
        // curve's tab and a switch. The settings are stored with the analyser, so none of these
        // may leave an entry.
        for (const char16_t* id : {u"Opacity", u"ViewType", u"Settings", u"Prefilter", u"freeze"})
            EXPECT_EQ(item.FindSubItem(NString(id)), nullptr) << NString(id).ToUTF8(true).Data();
    });
}

TEST_F(AnalyzerSettingsWindow, PresetLoadConfiguresAndStoreWritesTheSettings) {
    WithWindow(false, [&](Window& window) {
        NXMLItem item(u"preset");
        {
            NSynchronizerLocker locker(analyzer_.GetLock());
            Settings().overlapPow = 5;
        }
        ASSERT_TRUE(window.StoreNewPreset(item, 0, nullptr, true));
        {
            NSynchronizerLocker locker(analyzer_.GetLock());
            Settings().overlapPow = 1;
        }
        // Read after both direct changes, so that a higher count later can come only from loading
        // the preset. The overlap goes from 5, stored, to 1, and has to come back as 5.
        const uint64_t configured = analyzer_.GetConfigureCount();
        ASSERT_TRUE(window.LoadPreset(item, nullptr));
        EXPECT_EQ(Copy().overlapPow, 5);
        EXPECT_GT(analyzer_.GetConfigureCount(), configured);
    });
}

namespace {

// Stands in for the user typing a name: the result goes out through `text`, and true means that
// the prompt was accepted.
bool NameItVocal(const NString&, NString& text, NObject*) {
    text = NString(u"Vocal weighting");
    return true;
}

// Stands in for a cancelled prompt. False is the whole answer; the text is left as it was.
bool CancelTheName(const NString&, NString&, NObject*) {
    return false;
}

/// Answers the name prompt with `dialog` while it lives.
struct ScriptedNamePrompt {
    // The dialog is one setting for the whole program, and the destructor sets it to null, not to
    // the one before. Two of these must therefore not overlap.
    explicit ScriptedNamePrompt(NPresetNameDialog dialog) { NSetPresetNameDialog(dialog); }
    ~ScriptedNamePrompt() { NSetPresetNameDialog(nullptr); }
    // Not copyable, since the end of a copy would take the dialog away while the first object
    // still lives.
    ScriptedNamePrompt(const ScriptedNamePrompt&) = delete;
    ScriptedNamePrompt& operator=(const ScriptedNamePrompt&) = delete;
};

/// Removes a preset manager's library now and when the case ends, so that each case starts without one.
class FreshLibrary {
public:
    // The path is kept, so the destructor does not need the preset manager. It is initialised
    // before the constructor's body runs `Remove()`.
    explicit FreshLibrary(NPresetManagerBase& presets) : path_(presets.GetPresetFilePath()) { Remove(); }
    ~FreshLibrary() { Remove(); }
    // Not copyable, since the end of a copy would delete the library in the middle of a case.
    FreshLibrary(const FreshLibrary&) = delete;
    FreshLibrary& operator=(const FreshLibrary&) = delete;
    const NString& Path() const noexcept { return path_; }

private:
    // The file is missing at the start of a case that has not stored a preset yet, so its absence
    // is not an error.
    void Remove() const {
        if (NPathExists(path_))
            NDeleteFile(path_);
    }

    NString path_;
};

} // namespace

TEST_F(AnalyzerSettingsWindow, PrefilterPresetsAreNamedListedByNameAndLoadTheCurve) {
    WithWindow(true, [&](Window& window) {
        auto& presets = window.GetPrefilterPresetManager();
        // Lives to the end of the lambda, so the file is removed even when an `ASSERT_` returns
        // early.
        const FreshLibrary library(presets);
        SetPrefilterMiddle(-12.0);
        {
            const ScriptedNamePrompt prompt(&CancelTheName);
            EXPECT_FALSE(presets.AddPreset());
            EXPECT_EQ(presets.GetPresetCount(), 0) << "a cancelled name stores nothing";
        }
        {
            const ScriptedNamePrompt prompt(&NameItVocal);
            ASSERT_TRUE(presets.AddPreset());
        }
        // Read back from the file and not asked of the manager, to show that the name really was
        // written.
        NXMLItem stored;
        NLoadPresetLibraryFile(stored, library.Path());
        ASSERT_EQ(stored.GetSubItemCount(), 1);
        const NXMLItem& preset = *stored.GetSubItemAt(0);
        EXPECT_EQ(Utf8(preset.GetAttributeOr(NString(u"name"), NString())), "Vocal weighting");
        NContentRef row = NMakeEmptyContent();
        ASSERT_TRUE(NPresetView::Of(presets).MakeDisplay(preset, row, &window)) << "listed in the window";
        EXPECT_EQ(Utf8(row->GetText()), "Vocal weighting");

        // Loading it back gives the analyser that curve, in use once configured.
        SetPrefilterMiddle(0.0);
        // With the middle point gone the curve is flat, and after configuring the analyser no
        // longer uses it. This is the state the load below has to change.
        analyzer_.Configure(kRate, false);
        ASSERT_FALSE(analyzer_.IsPrefilterInUse());
        const uint64_t configured = analyzer_.GetConfigureCount();
        // Index 0 is the one preset in the library. Loading has to restore the point at -12 dB and
        // configure the analyser as well, since changing the curve alone would not put it in use.
        ASSERT_TRUE(presets.LoadPresetByIndex(&window, 0));
        Pump();
        EXPECT_DOUBLE_EQ(PrefilterMiddle(), -12.0);
        EXPECT_GT(analyzer_.GetConfigureCount(), configured);
        EXPECT_TRUE(analyzer_.IsPrefilterInUse());

        // Replacing it asks for no name and keeps it.
        SetPrefilterMiddle(-6.0);
        // No scripted prompt is in place any more. The library must still hold one preset
        // afterwards: storing replaces the selected entry and does not add a second.
        ASSERT_TRUE(presets.StoreCurrentPreset(&window));
        NLoadPresetLibraryFile(stored, library.Path());
        ASSERT_EQ(stored.GetSubItemCount(), 1);
        EXPECT_EQ(Utf8(stored.GetSubItemAt(0)->GetAttributeOr(NString(u"name"), NString())),
                  "Vocal weighting");

        // A curve stored before its presets had names still loads.
        NXMLItem unnamed(u"preset");
        // Written straight from the curve, without the manager, so the item gets no name. It holds
        // the -6 dB point set above; the curve is then flattened so that the load has something to
        // restore.
        ASSERT_TRUE(NStoreEnvelopePreset(window.GetPrefilterModel(), unnamed));
        SetPrefilterMiddle(0.0);
        ASSERT_TRUE(presets.LoadPresetItem(unnamed, &window));
        EXPECT_DOUBLE_EQ(PrefilterMiddle(), -6.0);
    });
}

TEST_F(AnalyzerSettingsWindow, TheCurvesAndTheColoursPresetButtonsShowTheQuickMenu) {
    WithWindow(true, [&](Window& window) {
        auto& curves = window.GetPrefilterPresetManager();
        // Each manager has a library of its own, and both must start empty, since the menu rows
        // are compared in full.
        const FreshLibrary curveLibrary(curves);
        {
            const ScriptedNamePrompt prompt(&NameItVocal);
            ASSERT_TRUE(curves.AddPreset());
        }
        NPresetManagerBase& colors = Find<NValueToColorEditor>(u"Colors").GetPresetManager();
        const FreshLibrary colorLibrary(colors);
        // Added with no scripted prompt in place: the colours are stored without a name, which is
        // why their menu row below has an empty text.
        ASSERT_TRUE(colors.AddPreset());
        // The curve's presets by name, the colours' by picture.
        EXPECT_EQ(PresetMenuRowsOf(Find(u"Prefiltering")),
                  (std::vector<std::string>{"Vocal weighting", "Add", "Edit", "Close"}));
        // The button sits in the caption of the "Sonogram" group, while the presets belong to the
        // "Colors" editor inside it. The preset's row comes first, then the three commands.
        EXPECT_EQ(PresetMenuRowsOf(Find(u"Sonogram")),
                  (std::vector<std::string>{"", "Add", "Edit", "Close"}));
    });
}

TEST_F(AnalyzerSettingsWindow, TheRefreshTimerRunsOnlyWhileShown) {
    WithWindow(true, [&](Window& window) {
        EXPECT_TRUE(window.GetState().timerRunning);
        // `WithWindow` finds the window no longer visible after this and does not close it again.
        window.HideWindow();
        EXPECT_FALSE(window.GetState().timerRunning);
    });
}

TEST_F(AnalyzerSettingsWindow, EndsWhenTheEditorClosesAndOpensAgainAfter) {
    OpenEditor();
    bool shown = false;
    bool endedAtOnce = false;
    Desktop().Post([&] {
        Window* window = view_->GetSettingsWindow();
        ASSERT_NE(window, nullptr);
        window->EditState().autoSaveState = false;
        shown = window->IsWindowVisible();
        // As a host's close does: the editor's owned windows are asked to close, then it hides.
        std::vector<NControlWatch> owned;
        // The windows are noted before any is closed, because closing one can change the list
        // being walked. A watch gives null once its control is gone, so a window that went along
        // with another is skipped.
        for (NControl* each : editorWindow_->GetTopLevel()->ownedWindows)
            owned.push_back(each->Watch());
        for (const NControlWatch& watch : owned)
            if (NControl* each = watch.Get())
                each->RequestClose();
        editorWindow_->HideWindow();
    });
    // Runs after the loop only when the close ended it.
    Desktop().Post([&] { endedAtOnce = view_->GetSettingsWindow() == nullptr; });
    // Through the toolbar's handler, as a click runs it.
    view_->OnShowSettingsFull();
    // If the close ended the loop, the second post is still queued and runs here, with the
    // settings window gone. Had it run inside the loop, it would have found the window and left
    // `endedAtOnce` false.
    Pump();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(endedAtOnce);
    EXPECT_EQ(view_->GetSettingsWindow(), nullptr);
    // The same editor window is shown again, and `editorWindow_` is still set, so the next call
    // opens the settings over it with the same view.
    Show(*editorWindow_);
    WithWindow(true, [](Window& window) { EXPECT_TRUE(window.IsWindowVisible()); });
}

TEST_F(AnalyzerSettingsWindow, AViewThatGoesDuringTheLoopTakesTheWindowAlong) {
    OpenEditor();
    bool ran = false;
    Desktop().Post([&] {
        ASSERT_NE(view_->GetSettingsWindow(), nullptr);
        view_->GetSettingsWindow()->EditState().autoSaveState = false;
        // The editor's contents go while the window runs (the view first, then its editor).
        view_.reset();
        ran = true;
    });
    // Used for this one call. The view is destroyed while the call is still running, so neither
    // this pointer nor the window it showed may be touched afterwards.
    NSpectralAnalyzerView* view = view_.get();
    view->OnShowSettings();
    EXPECT_TRUE(ran);
    EXPECT_EQ(view_, nullptr);
    // The view is already gone, so `Renew()` is not called; the window is deleted here and its
    // pointer cleared. The later reset in `TearDown` then has nothing left to do.
    DeleteWindow(*editorWindow_);
    editorWindow_ = nullptr;
}
