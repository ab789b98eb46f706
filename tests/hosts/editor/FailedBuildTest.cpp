// The shell's editor whose frame, or the equalizer's editor inside it, cannot be built, through both host
// families: the host is told no, nothing of the half-built editor stays attached to the instance, and the
// next opening builds the whole editor.
#include "ShellEditorSupport.h"
#include "editor/framework/NEditorFrame.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/NException.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/adapter/NAdapterFrameBuilder.h"
#include "support/NGuiFixture.h"
#include "support/NTestHostWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;

/// Builds the editor layer's whole frame, then fails while told to, as a build that runs out of
/// resources half-way does.
class FailingFrameBuilder final : public NAdapterFrameBuilder {
public:
    std::unique_ptr<NAdapterEditorFrame> BuildFrame(NAudioEffectPluginToAudioPluginAdapter& adapter,
                                                    NAudioPluginEditor& editor) override {
        std::unique_ptr<NAdapterEditorFrame> frame = NGetEditorFrameBuilder().BuildFrame(adapter, editor);
        if (fails && foreign)
            throw std::bad_alloc();
        if (fails)
            throw NException(NString("out of resources"));
        return frame;
    }
    bool fails = true;
    /// Fails with an exception of the runtime's own instead of the library's.
    bool foreign = false;
};

/// The editor layer's equalizer editor, or, while told to fail, nothing and the failure.
class FailingCurveEditorBuilder final : public NEqualizerEditorBuilder {
public:
    void BuildEditor(NPlotShaperAudioEffectPlugin& effect, const NPluginEditorParents& parents) override {
        if (fails && foreign)
            throw std::bad_alloc();
        if (fails)
            throw NException(NString("no curve editor"));
        NGetEqualizerEditorBuilderOfEditor().BuildEditor(effect, parents);
    }
    bool fails = true;
    bool foreign = false;
};

std::vector<std::string> gReports;

intptr_t Vst2Callback(nt::vst2::Effect*, int32_t, int32_t, intptr_t, void*, float) {
    return 0;
}

void RecordReport(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    gReports.emplace_back(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

class FailedBuild : public NGuiFixture {
protected:
    std::unique_ptr<NNimbrelAudioEffectPlugin> MakeShell() {
        std::unique_ptr<NNimbrelAudioEffectPlugin> made = MakeEqualizerShell();
        shell = made.get();
        return made;
    }

    /// Nothing of a failed build is left where the instance or the window system would reach it.
    void ExpectNothingLeft(int32_t timers) {
        EXPECT_FALSE(shell->HasEditor());
        EXPECT_EQ(shell->MainParameterPanel(), nullptr);
        EXPECT_EQ(static_cast<NPlotShaperAudioEffectPlugin*>(shell->GetEffect())->GraphEditor(), nullptr);
        EXPECT_FALSE(shell->IsEditorOpen());
        EXPECT_EQ(Desktop().GetTimerCount(), timers);
    }

    /// The whole editor: frame, header and the equalizer's editor inside.
    /// A new VST 2.4 instance of the shell opens its editor in a host window while `failBuild(true)` makes
    /// the build fail (asked for its size first when `askSize`): the opening answers no with exactly
    /// `reports` and leaves nothing behind; once `failBuild(false)`, the next opening builds the whole
    /// editor.
    void ExpectAFailedVst2OpeningThenAWholeOne(const std::function<void(bool)>& failBuild, bool askSize,
                                               const std::vector<std::string>& reports) {
        auto* adapter = new NAudioPluginVSTAdapter(&Vst2Callback, MakeShell());
        const auto dispatch = [adapter](EffectOpcode opcode, void* pointer = nullptr) {
            return adapter->Dispatch(static_cast<int32_t>(opcode), 0, 0, pointer, 0.0f);
        };
        NTestHostWindow host(Desktop());
        const int32_t timers = Desktop().GetTimerCount();
        failBuild(true);
        gReports.clear();
        NSetErrorReportHook(&RecordReport);
        nt::vst2::EditorRect* rect = nullptr;
        if (askSize) {
            EXPECT_EQ(dispatch(EffectOpcode::EditorGetRect, &rect), 0);
        }
        EXPECT_EQ(dispatch(EffectOpcode::EditorOpen, host.Handle()), 0);
        NSetErrorReportHook(nullptr);
        EXPECT_EQ(gReports, reports);
        Pump();
        ExpectNothingLeft(timers);

        failBuild(false);
        ASSERT_EQ(dispatch(EffectOpcode::EditorOpen, host.Handle()), 1);
        Pump();
        ExpectWholeEditor();
        dispatch(EffectOpcode::EditorClose);
        dispatch(EffectOpcode::Close);
    }
    void ExpectWholeEditor() {
        ASSERT_TRUE(shell->HasEditor());
        EXPECT_NE(shell->MainParameterPanel(), nullptr);
        EXPECT_TRUE(shell->IsEditorOpen());
        EXPECT_NE(static_cast<NPlotShaperAudioEffectPlugin*>(shell->GetEffect())->GraphEditor(), nullptr);
    }

    FailingFrameBuilder builder;
    ShellEditorInstalled installed{Desktop(), builder};
    NNimbrelAudioEffectPlugin* shell = nullptr;
};

/// A frame that fails with the library's exception is not reported; one that fails with another is
/// reported once, under the adapter's build.
TEST_F(FailedBuild, Vst2OpenAnswersNoAndTheNextOpenBuildsTheWholeEditor) {
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign);
        builder.foreign = foreign;
        // The size query and the opening each try to build the editor.
        std::vector<std::string> reports;
        if (foreign)
            reports.assign(2, "SYSTEM EXCEPTION! NAudioEffectPluginToAudioPluginAdapter::BuildEditor");
        ExpectAFailedVst2OpeningThenAWholeOne([&](bool fails) { builder.fails = fails; }, true, reports);
    }
}

/// The equalizer's own editor is built behind the plug-in's interface function, which no exception
/// crosses: its failure is reported once, by the equalizer, and still fails the opening.
TEST_F(FailedBuild, ACurveEditorThatCannotBeBuiltFailsTheOpeningWithOneReport) {
    builder.fails = false;
    FailingCurveEditorBuilder curves;
    NSetEqualizerEditorBuilder(&curves);
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign);
        curves.foreign = foreign;
        ExpectAFailedVst2OpeningThenAWholeOne(
            [&](bool fails) { curves.fails = fails; }, false,
            {foreign ? "SYSTEM EXCEPTION! NPlotShaperAudioEffectPlugin::CreateEditor"
                     : "NPlotShaperAudioEffectPlugin::CreateEditor: no curve editor"});
    }
    NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
}

TEST_F(FailedBuild, Vst3AttachedAnswersFalseAndTheNextViewBuildsTheWholeEditor) {
    auto* adapter = new NAudioPluginVST3Adapter(MakeShell());
    adapter->initialize(nullptr);
    NTestHostWindow host(Desktop());
    const int32_t timers = Desktop().GetTimerCount();
    vst3::IPlugView* view = adapter->createView("editor");
    ASSERT_NE(view, nullptr);
    vst3::ViewRect rect{};
    EXPECT_EQ(view->getSize(&rect), vst3::kResultFalse);
    EXPECT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultFalse);
    view->release();
    Pump();
    ExpectNothingLeft(timers);

    builder.fails = false;
    view = adapter->createView("editor");
    ASSERT_EQ(view->attached(host.Handle(), "HWND"), vst3::kResultTrue);
    Pump();
    ExpectWholeEditor();
    view->removed();
    view->release();
    adapter->terminate();
    adapter->release();
}

} // namespace
