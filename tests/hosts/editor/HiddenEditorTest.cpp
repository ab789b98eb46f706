// A closed editor around the equalizer, through both host families: with the analyser and both sonograms
// on it gives back its back buffers, the sonogram's row images and pending rows and most of its history,
// paints nothing while closed, and shows the kept newest rows again when the host opens it anew.
#include "ShellEditorSupport.h"
#include "data/module/NLibraryEntry.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "editor/framework/NEditorFrame.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/system/NWindowDescriptor.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "support/NGuiFixture.h"
#include "support/NTestHostWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;

/// What a closed editor may hold in images and sonogram rows.
constexpr int64_t kMaxClosedImageBytes = 2'000'000;

int64_t BitmapBytes(const NBitmap* bitmap) {
    if (bitmap == nullptr || !bitmap->HasPixels())
        return 0;
    return int64_t{bitmap->Width()} * bitmap->Height() * static_cast<int64_t>(sizeof(NColor));
}

NEqualizerEditor* FindEqualizer(NControl& control) {
    if (auto* found = dynamic_cast<NEqualizerEditor*>(&control))
        return found;
    for (NControl* child : control.GetChildren())
        if (NEqualizerEditor* found = FindEqualizer(*child))
            return found;
    return nullptr;
}

/// The renderer's back buffers of the tree below and including `control`.
int64_t BackBufferBytes(NControl& control) {
    int64_t bytes = BitmapBytes(
        static_cast<const NBitmap*>(control.GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag)));
    for (NControl* child : control.GetChildren())
        bytes += BackBufferBytes(*child);
    return bytes;
}

class HiddenEditor : public NGuiFixture {
protected:
    /// The shell around the equalizer, processing at 48 kHz, with the analyser, its full sonogram of the
    /// first processor and the sonogram on.
    std::unique_ptr<NNimbrelAudioEffectPlugin> MakeShell() {
        std::unique_ptr<NNimbrelAudioEffectPlugin> made = MakeEqualizerShell();
        made->SetSampleRate(48000.0);
        made->SetMaxBlockSize(512);
        made->InitProcessing();
        shell = made.get();
        NSpectralAnalyzerAdvanced& analyzer = Effect().GetAnalyzer();
        {
            NSynchronizerLocker locker(analyzer.GetLock());
            NSpectralAnalyzerSettings& s = analyzer.Settings();
            s.enabled = true;
            s.processors[0].enabled = true;
            s.processors[0].showColorValuesFill = true;
            s.sonogramEnabled = true;
        }
        analyzer.Configure(48000.0, true);
        return made;
    }
    NPlotShaperAudioEffectPlugin& Effect() const {
        return *static_cast<NPlotShaperAudioEffectPlugin*>(shell->GetEffect());
    }
    NPluginEditorWindow& Root() const { return *dynamic_cast<NPluginEditorWindow*>(shell->GetEditor()); }
    NSpectralAnalyzerGraphs::SonogramGraph& Sonogram() const {
        return FindEqualizer(Root())->GetAnalyzerView().GetSonogramGraph();
    }

    /// Half a second of a 1 kHz sine, with the host's ticks between blocks.
    void PlayAndTick(const std::function<void()>& tick) {
        std::vector<float> in(512), outL(512), outR(512);
        for (int32_t block = 0; block < 48; ++block) {
            for (int32_t i = 0; i < 512; ++i)
                in[static_cast<size_t>(i)] = 0.25F * static_cast<float>(std::sin(0.1309 * (phase_ + i)));
            phase_ += 512;
            const float* inputs[NAudioPlugin::kChannelSlots] = {in.data(), in.data()};
            float* outputs[NAudioPlugin::kChannelSlots] = {outL.data(), outR.data()};
            shell->ProcessAudio(inputs, outputs, 512, true);
            if (block % 4 == 3) {
                tick();
                Pump();
            }
        }
    }

    /// The images the editor holds: its window's back buffer, its controls' and the sonogram's rows, and
    /// the sonogram's rows of spectra.
    int64_t ImageBytes() const {
        const NWindowDescriptor* descriptor = NWindowDescriptor::Find(Root());
        const int64_t window =
            descriptor == nullptr ? 0
                                  : BitmapBytes(&const_cast<NWindowDescriptor*>(descriptor)->GetBackBuffer());
        return window + BackBufferBytes(Root()) + Sonogram().GetImageBytes() + Sonogram().GetRowBytes() +
               FindEqualizer(Root())->GetCurveGraph().GetImageBytes();
    }

    /// Plays while open, closes, plays while closed, opens again: the checks of every host family.
    void CheckCloseAndReopen(const std::function<void()>& open, const std::function<void()>& close,
                             const std::function<void()>& tick) {
        open();
        // A large editor, whose buffers alone are well over what a closed one may keep.
        Root().SetSize(NEditorSize{1600, 1000});
        Pump();
        PlayAndTick(tick);
        ASSERT_GT(Sonogram().GetImageBytes(), 0) << "the open editor rendered its sonogram";
        ASSERT_GT(FindEqualizer(Root())->GetCurveGraph().GetImageBytes(), 0)
            << "the curve's fill was painted";
        const std::vector<NSpectralAnalyzerGraphs::Values> shown = Sonogram().RingInOrder();
        constexpr int32_t kKept = NSpectralAnalyzerGraphs::GraphSonogramBase::kHiddenRows;
        ASSERT_GT(static_cast<int32_t>(shown.size()), kKept);
        const std::vector<NSpectralAnalyzerGraphs::Values> newest(shown.end() - kKept, shown.end());
        EXPECT_GT(ImageBytes(), kMaxClosedImageBytes) << "the open editor holds large images";

        close();
        Pump();
        EXPECT_LE(ImageBytes(), kMaxClosedImageBytes);
        EXPECT_EQ(Sonogram().GetImageBytes(), 0);
        EXPECT_EQ(FindEqualizer(Root())->GetCurveGraph().GetImageBytes(), 0) << "the curve's fill image";
        const int64_t rendered = Sonogram().GetRenderedRows();
        PlayAndTick(tick);
        Root().InvalidateAll();
        Pump();
        EXPECT_EQ(Sonogram().GetRenderedRows(), rendered) << "a closed editor paints nothing";
        EXPECT_LE(ImageBytes(), kMaxClosedImageBytes);
        EXPECT_EQ(Sonogram().RingInOrder(), newest) << "the newest history stays while closed";

        open();
        Pump();
        EXPECT_GT(Sonogram().GetImageBytes(), 0) << "the rows are shown again";
        EXPECT_GE(Sonogram().GetRenderedRows(), rendered + Sonogram().GetRingSize());
        const std::vector<NSpectralAnalyzerGraphs::Values> again = Sonogram().RingInOrder();
        ASSERT_GE(again.size(), newest.size());
        EXPECT_TRUE(std::equal(newest.begin(), newest.end(), again.end() - kKept)) << "at the bottom";
        EXPECT_TRUE(Desktop().GetWindowImage(Root()).HasPixels());
        close();
    }

    ShellEditorInstalled installed{Desktop()};
    NNimbrelAudioEffectPlugin* shell = nullptr;

private:
    int64_t phase_ = 0;
};

intptr_t Vst2Callback(nt::vst2::Effect*, int32_t, int32_t, intptr_t, void*, float) {
    return 0;
}

TEST_F(HiddenEditor, Vst2CloseGivesBackTheImagesAndOpenShowsTheSonogramAgain) {
    auto* adapter = new NAudioPluginVSTAdapter(&Vst2Callback, MakeShell());
    NTestHostWindow host(Desktop());
    const auto dispatch = [adapter](EffectOpcode opcode, void* pointer = nullptr) {
        return adapter->Dispatch(static_cast<int32_t>(opcode), 0, 0, pointer, 0.0f);
    };
    CheckCloseAndReopen([&] { ASSERT_EQ(dispatch(EffectOpcode::EditorOpen, host.Handle()), 1); },
                        [&] { dispatch(EffectOpcode::EditorClose); },
                        [&] { dispatch(EffectOpcode::EditorIdle); });
    dispatch(EffectOpcode::Close);
}

TEST_F(HiddenEditor, Vst3RemovedGivesBackTheImagesAndAttachedShowsTheSonogramAgain) {
    auto* adapter = new NAudioPluginVST3Adapter(MakeShell());
    adapter->initialize(nullptr);
    NTestHostWindow host(Desktop());
    vst3::IPlugView* view = nullptr;
    CheckCloseAndReopen(
        [&] {
            view = adapter->createView("editor");
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
        },
        [&] {
            view->removed();
            view->release();
        },
        [&] { shell->ProcessUpdate(); });
    adapter->terminate();
    adapter->release();
}

} // namespace
