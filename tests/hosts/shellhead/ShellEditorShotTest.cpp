#include "data/module/NLibraryEntry.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/framework/NEditorFrame.h"
#include "editor/framework/NPluginParameters.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/system/NToolkitEditorLink.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "styles/gallery/GalleryLooks.h"
#include "support/NControlSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;

/// The whole editor as a host opens it, around the equalizer: the caption with its buttons, the
/// parameters, the curve editor and the bar, in every look at its opening size, and larger with the
/// compensation switched on and another slot current.
class ShellEditorShot : public GalleryDesktopTest {
protected:
    ShellEditorShot() : GalleryDesktopTest("shell editor shot") {}
    void SetUp() override {
        GalleryDesktopTest::SetUp();
        NEnsureModuleInitialized();
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterFrameBuilder(&NGetEditorFrameBuilder());
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
    }
    void TearDown() override {
        GalleryDesktopTest::TearDown();
        NSetEqualizerEditorBuilder(nullptr);
        NSetAdapterFrameBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        NDestroyModuleInstance();
    }
    void DeleteWindows() override { shell_.reset(); }

    /// A new shell with its editor built in `mode`, sized as a host with no stored size opens it, and shown.
    NPluginEditorWindow& OpenShell(NEditorMode mode) {
        shell_ = std::make_unique<NNimbrelAudioEffectPlugin>();
        shell_->Initialize("NTessella", "Nimbrel", &NPlotShaperAudioEffectPluginInterface, {550, 400});
        shell_->SetSampleRate(48000.0);
        shell_->SetMaxBlockSize(512);
        shell_->InitProcessing();
        EXPECT_TRUE(shell_->SetEditorMode(mode));
        EXPECT_TRUE(shell_->CreateEditor());
        shell_->ApplyDefaultSize();
        shell_->SetEditorOpen(true);
        auto& editor = *dynamic_cast<NPluginEditorWindow*>(shell_->GetEditor());
        editor.ShowWindow();
        Pump();
        return editor;
    }

    void Save(NControl& editor, const std::string& name) {
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(editor);
        ASSERT_TRUE(image.HasPixels()) << name;
        std::printf("%s (%d x %d)\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str(),
                    editor.GetWidth(), editor.GetHeight());
    }

    std::unique_ptr<NNimbrelAudioEffectPlugin> shell_;
};

TEST_P(ShellEditorShot, TheWholeEditor) {
    NPluginEditorWindow& editor = OpenShell(NEditorMode::Knobs);
    Save(editor, "editor");
    // The icon buttons, the analyser's toolbar's and the bar's alike, are squares of one size.
    int32_t side = 0;
    for (const char* id : {"Pause", "Normalize", "Copy", "Paste", "Morph", "copy", "paste"}) {
        const NControl* button = FindControl(editor, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetWidth(), button->GetHeight()) << id;
        if (side == 0)
            side = button->GetHeight();
        EXPECT_EQ(button->GetHeight(), side) << id;
    }
    // Larger, with the compensation on and slot C current: the switched states show.
    shell_->SetGainCompensationRequested(true);
    shell_->SetRequestedPresetIndex(2);
    shell_->OnChangePreset();
    shell_->ProcessUpdate();
    const NEditorSize opening = editor.GetSize();
    editor.SetSize(NEditorSize{opening.width + 450, opening.height + 40});
    Save(editor, "editor-large");
}

/// The rows of the parameter panel (controls whose heights overlap share one) and the widest row's cells.
struct ParameterRows {
    size_t rows = 0;
    size_t cellsPerRow = 0;
};

ParameterRows RowsOf(const NPluginParameters& panel) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int32_t index : {Effect::kRange, Effect::kGain, Effect::kPhase, Effect::kQuality}) {
        const NControl* control = panel.GetControl(index);
        EXPECT_NE(control, nullptr) << index;
        if (control != nullptr)
            spans.emplace_back(control->GetWindowY(), control->GetWindowY() + control->GetHeight());
    }
    std::sort(spans.begin(), spans.end());
    ParameterRows rows;
    size_t cells = 0;
    int32_t rowBottom = std::numeric_limits<int32_t>::min();
    for (const auto& [top, bottom] : spans) {
        if (top >= rowBottom) {
            ++rows.rows;
            cells = 0;
        }
        rowBottom = std::max(rowBottom, bottom);
        rows.cellsPerRow = std::max(rows.cellsPerRow, ++cells);
    }
    return rows;
}

TEST_P(ShellEditorShot, EachModeGivesTheCurveEditorTwoThirdsAndFitsTheScreen) {
    struct ModeCase {
        NEditorMode mode;
        const char* name;
        size_t rows;
    };
    const ModeCase cases[] = {{NEditorMode::Knobs, "knobs", 1},
                              {NEditorMode::Sliders, "sliders", 2},
                              {NEditorMode::Buttons, "buttons", 1}};
    const bool unitSize = std::strcmp(GetParam().factor, "1") == 0;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        NPluginEditorWindow& editor = OpenShell(c.mode);
        auto* panel = dynamic_cast<NPluginParameters*>(shell_->MainParameterPanel());
        ASSERT_NE(panel, nullptr);
        const ParameterRows rows = RowsOf(*panel);
        EXPECT_EQ(rows.rows, c.rows);
        EXPECT_EQ(rows.cellsPerRow, 4 / c.rows);

        const NEditorSize size = editor.GetSize();
        EXPECT_GE(size.width, 550);
        EXPECT_GE(size.height, 400);
        if (unitSize) {
            // With room to spare for the host's own frame and toolbar.
            EXPECT_LE(size.width, 1024 - 64);
            EXPECT_LE(size.height, 768 - 128);
        }
        auto* equalizer = dynamic_cast<NEqualizerEditor*>(FindControl(editor, "EqualizerEditor"));
        ASSERT_NE(equalizer, nullptr);
        const NGraphEditor& curve = equalizer->GetGraphEditor();
        const double share = static_cast<double>(curve.GetWidth()) * curve.GetHeight() /
                             (static_cast<double>(size.width) * size.height);
        EXPECT_GE(share, 2.0 / 3.0) << size.width << " x " << size.height;
        Save(editor, std::string("editor-") + c.name);
        shell_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ShellEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
