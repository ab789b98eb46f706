// The analyser's buttons: the row as built, what each click does to the settings and the analysis, and
// the switches following settings that changed elsewhere.

#include "../EqualizerTestSupport.h"

#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NLock.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NClipboard.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eqtest::kRate;

// The view and the analyser come from the base classes; the fixture adds the window they are shown
// in. Tests change settings by clicking, or directly on analyzer_ under its lock, and read them
// back through Copy().
class AnalyzerToolbar : public NGuiFixture, protected eqtest::AnalyzerViewOwner {
protected:
    void TearDown() override {
        // The view goes first, while everything NGuiFixture has set up still stands; the base's
        // tear-down has to come last.
        view_.reset();
        NGuiFixture::TearDown();
    }
    /// A window with the button row above the view's graph editor, shown.
    NSpectralAnalyzerToolbar& ShowToolbar(bool sideChain = false, bool pre = true) {
        window_ = &MakeWindow({800, 420});
        auto& row = window_->AddChild<NContainer>(u"Buttons");
        window_->MakeLayout<NLayoutTop>().AddControl(row);
        row.MakeLayout<NLayoutTop>();
        // sideChain and pre decide whether those two buttons are built at all. The literal true is
        // the one choice that no test varies.
        NSpectralAnalyzerToolbar& toolbar = view_->CreateToolbar(row, true, sideChain, pre);
        NSpectralAnalyzerCustomGraphEditor& editor = view_->CreateGraphEditor(window_);
        window_->MakeLayout<NLayoutVertical>().AddControl(editor);
        // Computed once both layouts hold their controls and before the window shows, so that the
        // row and the editor both count.
        window_->ComputeMinimalSizes();
        Show(*window_);
        return toolbar;
    }
    /// The paint that the editor's periodic invalidation brings.
    void Repaint() {
        // Switches catch up with settings changed elsewhere when the window paints, so a test
        // calls this between such a change and its checks.
        window_->InvalidateInWindow();
        Pump();
    }
    // For ids that must be in the row, as the result is dereferenced. A test for an absent button
    // asks the toolbar itself and compares with null.
    NButton& Button(const char16_t* id) {
        NButton* button = view_->GetToolbar()->GetButton(NString(id));
        EXPECT_NE(button, nullptr) << std::u16string(id).size();
        return *button;
    }
    NSpectralAnalyzerSettings Copy() {
        // The lock covers just the copy: the caller gets one consistent state and holds nothing
        // while it goes on to click or paint.
        NSynchronizerLocker locker(analyzer_.GetLock());
        return analyzer_.Settings();
    }

    NWindow* window_ = nullptr;
};

std::string Narrow(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    // The length comes from the byte count, so the text needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

} // namespace

TEST_F(AnalyzerToolbar, RowAsBuilt) {
    ShowToolbar(true, true);
    struct Row {
        const char16_t* id;
        bool switchable;
        bool icon;
        // Just the beginning of the help markup is compared; the wording after it can change
        // without touching the table.
        const char* helpStart;
    };
    const Row rows[] = {
        {u"Analyzer", true, false, "<name>Analyzer button</name> enables or disables the analyzer."},
        {u"Fill", true, false, "<name>Fill button</name> enables or disables the full-sized"},
        {u"Sonogram", true, false, "<name>Sonogram button</name>"},
        {u"Side-chain", true, false, "<name>Side-chain button</name> makes the analyzer & sonogram"},
        {u"Pre", true, false, "<name>Pre button</name> makes the analyzer & sonogram work with the input"},
        {u"Pause", true, true, "<name><img icon=pause> button</name> stops the analyzer temporarily."},
        {u"Normalize", true, true, "<name><img icon=up> button</name> controls the normalization"},
        {u"Reset", false, true, "<name><img icon=Cancel> button</name> resets analyzer state."},
        {u"Copy", false, true, "<name><img icon=ClipboardCopy> button</name> copies current analysis"},
        {u"Paste", false, true, "<name><img icon=ClipboardPaste> button</name> pastes analysis"},
    };
    // In this order along the row, after nothing else, left to right.
    int32_t left = -1;
    // A width of 0 means that no icon button has been met yet. Pause, the first one in the table,
    // sets the size, and the icon buttons after it are measured against that.
    NSize iconSize{};
    for (const Row& row : rows) {
        NButton& button = Button(row.id);
        SCOPED_TRACE(std::u16string(row.id).size());
        EXPECT_EQ(button.IsSwitchable(), row.switchable);
        // rfind from position 0 can match at the very start only: it gives 0 if the markup begins
        // with helpStart and npos otherwise.
        EXPECT_EQ(Narrow(button.GetHelpTextMarkup()).rfind(row.helpStart, 0), 0u)
            << Narrow(button.GetHelpTextMarkup());
        // Starting from -1 lets a first button at x = 0 pass; after that each button has to lie
        // strictly further right than the one before it.
        EXPECT_GT(button.GetX(), left);
        left = button.GetX();
        if (row.icon) {
            // Square, and every icon button of one size.
            EXPECT_EQ(button.GetWidth(), button.GetHeight());
            if (iconSize.width == 0)
                iconSize = {button.GetWidth(), button.GetHeight()};
            EXPECT_EQ(button.GetWidth(), iconSize.width);
        }
    }
    EXPECT_EQ(Button(u"Pre").GetFont(), NStdFont::Small);
    EXPECT_EQ(Button(u"Side-chain").GetFont(), NStdFont::Small);
    EXPECT_EQ(Button(u"Analyzer").GetFont(), NStdFont::Bold);
    // The text buttons share the row's room in equal parts (the last one takes what the division leaves);
    // the icon buttons keep theirs.
    for (const char16_t* id : {u"Fill", u"Sonogram", u"Side-chain", u"Pre", u"Settings"})
        EXPECT_NEAR(Button(id).GetWidth(), Button(u"Analyzer").GetWidth(), 5) << Narrow(NString(id));
}

TEST_F(AnalyzerToolbar, WithoutSideChainNorPre) {
    ShowToolbar(false, false);
    // A button that was not built is reported as null. Pause, checked last, shows that the rest of
    // the row does not depend on the two options.
    EXPECT_EQ(view_->GetToolbar()->GetButton(NString(u"Pre")), nullptr);
    EXPECT_EQ(view_->GetToolbar()->GetButton(NString(u"Side-chain")), nullptr);
    EXPECT_NE(view_->GetToolbar()->GetButton(NString(u"Pause")), nullptr);
}

TEST_F(AnalyzerToolbar, SwitchesShowTheirSettings) {
    ShowToolbar();
    // The initial settings: analyser and normalisation on, the rest off.
    EXPECT_TRUE(Button(u"Analyzer").IsSwitched());
    EXPECT_TRUE(Button(u"Normalize").IsSwitched());
    EXPECT_FALSE(Button(u"Fill").IsSwitched());
    EXPECT_FALSE(Button(u"Sonogram").IsSwitched());
    EXPECT_FALSE(Button(u"Pause").IsSwitched());
    EXPECT_FALSE(Button(u"Pre").IsSwitched());

    // A state load on another thread, then its configuration: the switches follow at the next paint.
    NXMLItem item(u"Analyzer");
    {
        NSpectralAnalyzerAdvanced other;
        // Each of the six values is the opposite of the initial one checked above, so a switch
        // that failed to follow would be caught whichever it is.
        other.Settings().enabled = false;
        other.Settings().normalize = false;
        other.Settings().freeze = true;
        other.Settings().pre = true;
        other.Settings().sonogramEnabled = true;
        other.Settings().processors[0].showColorValuesFill = true;
        // Store works in both directions: here it writes into the item, and the Load context below
        // reads the same item back into analyzer_. By then the second analyser is gone and the
        // item alone carries the state.
        NStoreContext store(NStoreContext::Direction::Store, item);
        other.Store(store);
    }
    NStoreContext load(NStoreContext::Direction::Load, item);
    analyzer_.Store(load);
    analyzer_.Configure(kRate, true);
    // No button has been clicked, so this paint is what has to bring the six switches into line.
    Repaint();
    EXPECT_FALSE(Button(u"Analyzer").IsSwitched());
    EXPECT_FALSE(Button(u"Normalize").IsSwitched());
    EXPECT_TRUE(Button(u"Pause").IsSwitched());
    EXPECT_TRUE(Button(u"Pre").IsSwitched());
    EXPECT_TRUE(Button(u"Sonogram").IsSwitched());
    EXPECT_TRUE(Button(u"Fill").IsSwitched());
}

TEST_F(AnalyzerToolbar, SwitchClicksToggleTheirSettings) {
    ShowToolbar();
    struct Row {
        const char16_t* id;
        // A pointer to member, so that one loop can read a different field for each button with
        // Copy().*row.flag.
        bool NSpectralAnalyzerSettings::*flag;
        // Whether a click must also configure the analyser again. For the rows with false the
        // configure count has to stay where it was.
        bool configures;
    };
    const Row rows[] = {
        {u"Analyzer", &NSpectralAnalyzerSettings::enabled, true},
        {u"Sonogram", &NSpectralAnalyzerSettings::sonogramEnabled, true},
        {u"Pre", &NSpectralAnalyzerSettings::pre, false},
        {u"Pause", &NSpectralAnalyzerSettings::freeze, false},
        {u"Normalize", &NSpectralAnalyzerSettings::normalize, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::u16string(row.id).size());
        // The second click undoes the first, so both directions are covered and each row leaves
        // the settings as it found them. Analyzer, for example, goes from on to off and back to
        // on.
        for (int32_t click = 0; click < 2; ++click) {
            const bool before = Copy().*row.flag;
            const uint64_t configured = analyzer_.GetConfigureCount();
            ClickMiddle(Button(row.id));
            EXPECT_EQ(Copy().*row.flag, !before);
            EXPECT_EQ(Button(row.id).IsSwitched(), !before);
            // Growth is compared, not an exact step, so a click that configures more than once
            // passes too.
            EXPECT_EQ(analyzer_.GetConfigureCount() > configured, row.configures);
        }
    }
    // "Analyzer" off takes every processor graph off the display, "Sonogram" on adds the sonogram.
    ClickMiddle(Button(u"Analyzer"));
    // The pairs of clicks above left the analyser on and the sonogram off, so one click on each
    // swaps them. The checks below then show that either one runs without the other.
    ClickMiddle(Button(u"Sonogram"));
    EXPECT_FALSE(analyzer_.GetGraphVisibility().processors[0][0]);
    EXPECT_TRUE(analyzer_.GetGraphVisibility().sonogram);
    EXPECT_TRUE(analyzer_.IsSonogramRunning());
    EXPECT_FALSE(analyzer_.IsAnalyzerRunning());
}

TEST_F(AnalyzerToolbar, SwitchToggleStartsFromTheSettingNotTheButton) {
    ShowToolbar();
    // Changed elsewhere, with no configuration since: the button still shows the old state.
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        analyzer_.Settings().freeze = true;
    }
    // Guards the premise: had the button already caught up, the setting and the button would agree
    // and the click could not tell which one it starts from.
    ASSERT_FALSE(Button(u"Pause").IsSwitched());
    // The setting is on and the button shows off. Negating the setting gives off, which is
    // expected; following the button's toggle would give on.
    ClickMiddle(Button(u"Pause"));
    EXPECT_FALSE(Copy().freeze);
    EXPECT_FALSE(Button(u"Pause").IsSwitched());
}

TEST_F(AnalyzerToolbar, FillSwitchesTheAnalyzerOnEitherWay) {
    ShowToolbar();
    ClickMiddle(Button(u"Analyzer"));
    ASSERT_FALSE(Copy().enabled);
    ClickMiddle(Button(u"Fill"));
    EXPECT_TRUE(Copy().enabled);
    EXPECT_TRUE(Copy().processors[0].showColorValuesFill);
    EXPECT_TRUE(analyzer_.IsAnalyzerRunning());
    // The Analyzer button was not the one clicked, so its switch needs a paint to follow the
    // setting that Fill changed.
    Repaint();
    EXPECT_TRUE(Button(u"Analyzer").IsSwitched());

    // The second round starts with the fill on. Fill now turns its own flag off, yet still brings
    // the analyser back on.
    ClickMiddle(Button(u"Analyzer"));
    ClickMiddle(Button(u"Fill"));
    EXPECT_TRUE(Copy().enabled);
    EXPECT_FALSE(Copy().processors[0].showColorValuesFill);
    EXPECT_FALSE(Button(u"Fill").IsSwitched());
}

TEST_F(AnalyzerToolbar, CommandsResetCopyAndPaste) {
    ShowToolbar();
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        analyzer_.Settings().processors[0].enabled = false;
        analyzer_.Settings().processors[3].enabled = true;
    }
    analyzer_.Configure(kRate, true);
    std::vector<float> tone(4096);
    // A sine of amplitude 0.5 that advances 0.131 radians per sample, so a period takes about 48
    // samples (6.283 / 0.131). The loop below feeds the same block eight times, 32768 samples in
    // all.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(0.131f * static_cast<float>(i));
    const float* channels[1] = {tone.data()};
    for (int32_t block = 0; block < 8; ++block)
        analyzer_.FeedTap(NSpectralAnalyzerTap::Output, channels, 4096, 1, true);

    // Copy takes the only enabled processor, the infinite maximum; Paste shows it as the comparison.
    const uint32_t format = NRegisterClipboardFormat(kAnalyzerResultsFormat);
    // Overwrites whatever the clipboard held in this format, so that the results parsed below can
    // only come from the click on Copy.
    NSetClipboardData(format, {0});
    ClickMiddle(Button(u"Copy"));
    const std::optional<NSpectralAnalyzerGraphs::Values> copied =
        NParseAnalyzerResults(NGetClipboardData(format));
    ASSERT_TRUE(copied.has_value());
    // Parsing alone shows that the format is right; a peak above zero shows that the tone reached
    // the copied curve.
    EXPECT_GT(*std::max_element(copied->begin(), copied->end()), 0.0f);
    ClickMiddle(Button(u"Paste"));
    EXPECT_TRUE(Copy().comparisonEnable);
    EXPECT_EQ(Copy().comparisonSpectrum, *copied);
    EXPECT_TRUE(analyzer_.GetGraphVisibility().comparison);

    // Reset forgets the infinite maximum: a copy after it holds nothing but silence.
    ClickMiddle(Button(u"Reset"));
    // No block is fed between Reset and this copy, so nothing can build the maximum up again.
    ClickMiddle(Button(u"Copy"));
    const std::optional<NSpectralAnalyzerGraphs::Values> afterReset =
        NParseAnalyzerResults(NGetClipboardData(format));
    ASSERT_TRUE(afterReset.has_value());
    // The limit is relative: after an earlier peak of 2.0, anything below 0.002 counts as silence.
    EXPECT_LT(*std::max_element(afterReset->begin(), afterReset->end()),
              *std::max_element(copied->begin(), copied->end()) * 1e-3f);
}

TEST_F(AnalyzerToolbar, CopyWithEveryProcessorOffLeavesTheClipboard) {
    ShowToolbar();
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        for (NSpectralGraphSettings& processor : analyzer_.Settings().processors)
            processor.enabled = false;
    }
    const uint32_t format = NRegisterClipboardFormat(kAnalyzerResultsFormat);
    // Two marker bytes that must come back unchanged: with nothing to take, Copy may not even
    // write an empty result.
    NSetClipboardData(format, {'m', 0});
    ClickMiddle(Button(u"Copy"));
    EXPECT_EQ(NGetClipboardData(format), (std::vector<uint8_t>{'m', 0}));
}

TEST_F(AnalyzerToolbar, ButtonsMayGoBeforeTheView) {
    ShowToolbar();
    // The row and the editor go with their window, while the view and its toolbar object live on
    // until TearDown.
    DeleteWindow(*window_);
    window_ = nullptr;
    EXPECT_EQ(view_->GetToolbar()->GetButton(NString(u"Pause")), nullptr);
    // Refreshing and configuring have no result to check here; the point is that both run with no
    // buttons left to update.
    view_->GetToolbar()->Refresh();
    analyzer_.Configure(kRate, true);
}
