#include "hosts/shell/NProcessAllPresets.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/system/NWindowSystem.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/NGainCompensation.h"
#include "presets/NPresetLibrary.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kDefaultWaitMs = 5000;
/// The gain compensation's window during the run, in seconds: steadier than the default for a measure
/// of the whole preset.
constexpr double kBatchWindowSeconds = 3.0;
/// How often a wait looks at its clock and at Cancel, in milliseconds.
constexpr int32_t kWaitTickMs = 20;

std::atomic<int32_t> gWaitForTesting{0};

/// The gain compensation's switch and window length as the run found them, put back on every way out
/// with processing set up again for them; nothing once the shell is gone.
class GainCompensationRestore {
public:
    explicit GainCompensationRestore(NNimbrelAudioEffectPlugin& shell)
        : shell_(shell), life_(shell.WatchLife()), requested_(shell.IsGainCompensationRequested()),
          window_(shell.GetGainCompensationWindow()) {}
    ~GainCompensationRestore() {
        if (life_.expired())
            return;
        NCatchAll("NProcessAllPresetsWithAGC", [this] {
            shell_.SetGainCompensationRequested(requested_);
            shell_.SetGainCompensationWindow(window_);
            shell_.InitProcessing();
        });
    }
    GainCompensationRestore(const GainCompensationRestore&) = delete;
    GainCompensationRestore& operator=(const GainCompensationRestore&) = delete;

private:
    NNimbrelAudioEffectPlugin& shell_;
    std::weak_ptr<const void> life_;
    bool requested_;
    double window_;
};

/// A wait that lets the window system run: a hidden control in the progress window whose timer ends a
/// modal loop on that window once the window system's clock has passed the end of the wait, or once the
/// work is cancelled (by the user, or because the owner went). It never ends while a question of the
/// progress window is open.
class PumpingWait final : public NControl {
public:
    PumpingWait(NProgressWindow& window, NWindowSystem& system, int32_t milliseconds)
        : NControl(&window, NString("batchwait")), window_(window), system_(system),
          end_(system.GetTime() + milliseconds) {
        SetVisible(false);
    }

    /// Runs the loop until the wait is over or the window system ends it otherwise (the application
    /// quitting or, on the windowless desktop, nothing left to run).
    void Run() {
        StartTimer(kWaitTickMs);
        system_.RunModalLoop(window_);
        StopTimer();
        NControlWriteLock lock(window_);
        window_.GetTopLevel()->modalResult = kModalNone;
    }

    void OnTimer() override {
        if (window_.FindShownDialog() != nullptr)
            return;
        if (window_.IsCancelled() || system_.GetTime() >= end_)
            system_.EndModal(window_, kModalAccepted);
    }

private:
    NProgressWindow& window_;
    NWindowSystem& system_;
    int64_t end_;
};

/// Lets `milliseconds` pass under the progress window while it paints and answers.
void WaitUnder(NProgressWindow& window, int32_t milliseconds) {
    if (NWindowSystem* system = NControlWindowSystem()) {
        // A child of the progress window, which outlives it here: the window is the caller's.
        PumpingWait wait(window, *system, milliseconds);
        wait.Run();
    }
}

/// The names of the library's presets in library order, as the user knows them.
struct PresetNames {
    std::vector<NString> names;
    /// Why a library that exists could not be read; empty when it was read, or when there is none.
    NString failure;
};

PresetNames ReadPresetNames(NPresetManagerBase& manager) {
    PresetNames read;
    const NString path = manager.GetPresetFilePath();
    try {
        NXMLItem library;
        NLoadPresetLibraryFile(library, path);
        NPresetItemList presets;
        NCollectPresetItems(library, presets);
        for (const NXMLItem* preset : presets) {
            const NString name = preset->GetAttributeOr(NString("name"), NString());
            read.names.push_back(name.IsEmpty() ? NTranslate("Unnamed preset") : name);
        }
    } catch (const NException& error) {
        read.names.clear();
        // No library is an empty one; one that does not read is not taken for empty.
        if (NPathExists(path))
            read.failure = error.Message().IsEmpty() ? NTranslate("The preset library could not be read.")
                                                     : error.Message();
    }
    return read;
}

/// Whether the gain compensation measured a whole window of audio since it had measured `before` frames,
/// so that its gain rests on the preset loaded then and not on what played before it.
bool MeasuredWholeWindow(const NGainCompensation& compensation, int64_t before) {
    const int32_t window = compensation.WindowFrames();
    return window > 0 && compensation.MeasuredFrames() - before >= window;
}

/// Loads preset `index`; false when it cannot be loaded (damaged, or declined by the plug-in).
bool LoadForProcessing(NPresetManagerBase& manager, NControl* editor, int32_t index) {
    try {
        return manager.LoadPresetByIndex(editor, index);
    } catch (const NException&) {
        return false;
    }
}

void AppendList(NString& text, const char* heading, const std::vector<NString>& names) {
    if (names.empty())
        return;
    if (!text.IsEmpty())
        text += "\n\n";
    text += NTranslate(heading);
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? NString(" ") : NString(", ")) + names[i];
}

NString Report(const NString& failure, const std::vector<NString>& skipped,
               const std::vector<NString>& unmeasured) {
    NString text = failure;
    AppendList(text, "These presets could not be processed and were left as they were:", skipped);
    AppendList(text,
               "The host played no audio while these presets were measured; they were left as they were:",
               unmeasured);
    return text;
}

} // namespace

int32_t NGetPresetBatchWait() noexcept {
    const int32_t wait = gWaitForTesting.load(std::memory_order_relaxed);
    return wait > 0 ? wait : kDefaultWaitMs;
}

void NSetPresetBatchWaitForTesting(int32_t milliseconds) noexcept {
    gWaitForTesting.store(std::max(milliseconds, 0), std::memory_order_relaxed);
}

void NProcessAllPresetsWithAGC(NNimbrelAudioEffectPlugin& shell, NControl* editor) {
    const std::weak_ptr<const void> life = shell.WatchLife();
    const NControlWatch editorWatch = editor != nullptr ? editor->Watch() : NControlWatch();
    const auto editorGone = [&] { return editor != nullptr && !editorWatch.IsAlive(); };

    NPresetManagerBase& manager = shell.GetPresetManager();
    const PresetNames library = ReadPresetNames(manager);
    if (!library.failure.IsEmpty()) {
        NShowErrorMessage(NMakeTextContent(library.failure), editor);
        return;
    }
    const std::vector<NString>& names = library.names;
    const auto count = static_cast<int32_t>(names.size());

    const GainCompensationRestore restore(shell);
    shell.SetGainCompensationWindow(kBatchWindowSeconds);
    shell.SetGainCompensationRequested(true);
    shell.InitProcessing();
    const NGainCompensation& compensation = shell.GetGainCompensation();

    NProgressWindow progress(NMakeTextContent(NTranslate("Processing presets")), editor, 0.0,
                             std::max(count - 1, 0), 0.0, true, 1);
    progress.Show(editor);

    std::vector<NString> skipped;
    std::vector<NString> unmeasured;
    NString failure;
    try {
        for (int32_t i = 0; i < count && !progress.IsCancelled() && !editorGone() && !life.expired(); ++i) {
            const NString& name = names[static_cast<size_t>(i)];
            if (!LoadForProcessing(manager, editor, i)) {
                skipped.push_back(name);
                progress.SetProgress(i);
                continue;
            }
            const int64_t measuredBefore = compensation.MeasuredFrames();
            WaitUnder(progress, NGetPresetBatchWait());
            if (life.expired())
                return;
            // A preset whose measure was cut short stays as it was.
            if (progress.IsCancelled() || editorGone())
                break;
            // Another instance may have added, deleted or moved presets meanwhile, or the host loaded
            // another one: the index no longer names the preset measured, and the store would write
            // over another.
            if (manager.GetCurrentPreset() != i || ReadPresetNames(manager).names != names) {
                failure = NTranslate("The preset library was changed during the run, which stopped there.");
                break;
            }
            // A host that stopped or bypassed the plug-in meanwhile leaves the gain of the audio before
            // the preset (or none at all): that is no measure of it.
            if (!MeasuredWholeWindow(compensation, measuredBefore)) {
                unmeasured.push_back(name);
                progress.SetProgress(i);
                continue;
            }
            shell.ApplyGainCorrection(compensation.CurrentGain());
            if (!manager.StoreCurrentPreset(editor))
                skipped.push_back(name);
            progress.SetProgress(i);
        }
    } catch (const NException& error) {
        failure = error.Message();
    }
    if (life.expired() || editorGone())
        return;
    progress.HideWindow();
    if (!failure.IsEmpty() || !skipped.empty() || !unmeasured.empty())
        NShowErrorMessage(NMakeTextContent(Report(failure, skipped, unmeasured)), editor);
}
