#pragma once

// What the tests of the equalizer's editor and of its analyser's views share: the equalizer in its adapter
// with its editor opened into a window as a host's parameter panel opens it, and an analyser over a lock of
// its own. No test framework: the fuzz targets use it as well.

#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/threads/NLock.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/host/NAudioEffectPluginHost.h"

#include <cstdint>
#include <memory>

namespace eqtest {

using Effect = NPlotShaperAudioEffectPlugin;

/// The rate the tests run the equalizer and the analyser at, in Hz.
inline constexpr double kRate = 48000.0;

/// The equalizer's plug-in interface function: the first call makes the effect.
inline intptr_t EqualizerInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    if (plugin == 0)
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(new Effect));
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return plugin;
    return reinterpret_cast<NPlugin*>(plugin)->Dispatch(command, args);
}

/// The editor around the curve editor that `effect` publishes; null while none is published.
inline NEqualizerEditor* FindEditor(Effect& effect) {
    auto* graphs = dynamic_cast<NControl*>(effect.GraphEditor());
    return graphs != nullptr ? dynamic_cast<NEqualizerEditor*>(graphs->GetParent()) : nullptr;
}

/// The equalizer inside its adapter (named `name`, default size 550 x 400), with the editor builder
/// installed while it lives. Its editor opens by command 5 into a container "user" that fills a window
/// of the test's, as the parameter panel's host sends it, and is closed when the instance goes unless the
/// test closed it or its window took it along. GUI thread only.
class EqualizerInstance {
public:
    explicit EqualizerInstance(const char* name) {
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
        adapter.Initialize(name, "Maker", &EqualizerInterface, {550, 400});
        effect = dynamic_cast<Effect*>(adapter.GetEffect());
    }
    ~EqualizerInstance() {
        CloseEditor();
        NSetEqualizerEditorBuilder(nullptr);
    }
    EqualizerInstance(const EqualizerInstance&) = delete;
    EqualizerInstance& operator=(const EqualizerInstance&) = delete;

    /// Adds the container "user" to `window`, filling it, and opens the editor in it.
    void OpenEditorIn(NWindow& window) {
        user_ = &window.AddChild<NContainer>("user");
        window.MakeLayout<NLayoutVertical>().AddControl(*user_);
        OpenEditor();
    }
    /// Opens the editor again in the container of `OpenEditorIn`.
    void OpenEditor() {
        parents_ = {user_, nullptr};
        adapter.GetEffectHost()->OpenEditor(&parents_);
        open_ = true;
    }
    /// Closes the editor by command 6 when it is open.
    void CloseEditor() {
        if (open_)
            adapter.GetEffectHost()->CloseEditor(&parents_);
        open_ = false;
    }
    /// Forgets the editor without closing it: its controls went with their window.
    void ForgetEditor() noexcept { open_ = false; }

    NContainer& User() const noexcept { return *user_; }

    NAudioEffectPluginToAudioPluginAdapter adapter;
    /// The adapter's effect; null only when the adapter made another kind.
    Effect* effect = nullptr;

private:
    NContainer* user_ = nullptr;
    NPluginEditorParents parents_;
    bool open_ = false;
};

/// An analyser over a lock of its own, standing for the equalizer's plug-in lock; a base of the analyser
/// views' fixtures, after the desktop's fixture so that the analyser goes before the desktop does.
class AnalyzerOwner {
protected:
    AnalyzerOwner() { analyzer_.SetLock(&lock_); }
    NSpectralAnalyzerSettings& Settings() { return analyzer_.Settings(); }

    NLock lock_;
    NSpectralAnalyzerAdvanced analyzer_;
};

/// The analyser configured at `kRate` with its editor-side view. The fixture resets `view_` in its
/// `TearDown`, before the desktop goes.
class AnalyzerViewOwner : protected AnalyzerOwner {
protected:
    AnalyzerViewOwner() {
        analyzer_.Configure(kRate, true);
        view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
    }

    std::unique_ptr<NSpectralAnalyzerView> view_;
};

} // namespace eqtest
