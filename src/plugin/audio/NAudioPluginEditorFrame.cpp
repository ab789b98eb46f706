// The editor of `NAudioPlugin` (through the process's editor link) and the user's configuration.

#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "plugin/audio/NAudioPluginInternals.h"

#include <algorithm>

// Creates, rebuilds, sizes and destroys the plug-in's one editor, and reads and writes the user's
// settings. CreateEditor gets an empty root from the process's editor link, has BuildEditor fill
// it and starts the update thread; RebuildEditor refills an open editor in place, and
// ApplyDefaultSize then fits it to the stored size. The creation, rebuilding and destruction of
// editor_ happen under editorLock_, which is taken again in nested calls and so must be
// re-entrant. Settings go through a configuration object made afresh for each call, which throws
// without a module; getters turn that into a default and setters into false with a message.
NAudioPluginConfiguration NAudioPlugin::Configuration() const {
    const NModule* module = NGetModule();
    if (module == nullptr)
        throw NException("The configuration cannot be reached without the module.");
    return NAudioPluginConfiguration(*module, GetProductKey(), defaultEditorMode_);
}

// False both when no link is installed and when making the window system throws.
bool NAudioPlugin::InitializeNWindows() {
    return NCatchAllResult("InitializeNWindows", false, [] {
        NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
        return link != nullptr && link->InitializeWindowSystem();
    });
}

// Catches nothing itself: an exception from the link reaches CreateEditor, which answers false.
// Null means only that no link is installed.
std::unique_ptr<NAudioPluginEditor> NAudioPlugin::CreateEditorWindow() {
    NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    if (link == nullptr)
        return nullptr;
    return link->CreateEditor(*this);
}

// Called with editor_ already set and empty, under editorLock_, for a new editor and again for
// each rebuild. It may throw: the callers then undo what was built.
void NAudioPlugin::BuildEditor() {}

// Runs before the editor or its contents are deleted, so the controls still exist. It also follows
// a BuildEditor that threw, so an override must cope with contents only partly built.
void NAudioPlugin::ReleaseEditor() {}

void NAudioPlugin::RefreshEditor() {}

void NAudioPlugin::ProcessUpdate() {}

bool NAudioPlugin::CreateEditor() {
    return NCatchAllResult("NAudioPlugin::CreateEditor", false, [this] {
        // Before the controls are built, so that they are made with the stored flag already set.
        // It catches its own exceptions: an unreadable configuration does not prevent the editor.
        LoadTabletMode();
        NSynchronizerLocker lock(editorLock_);
        NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
        // An editor that exists already also gives false; RebuildEditor is the way to renew one.
        if (editor_ != nullptr || link == nullptr)
            return false;
        if (!link->HasWindowSystem() && !InitializeNWindows())
            return false;
        editor_ = CreateEditorWindow();
        if (editor_ == nullptr)
            return false;
        try {
            BuildEditor();
            StartUpdateThread();
        } catch (...) {
            // A half-built editor would make every later creation answer false, and one whose creation
            // failed is never sized: it goes, and the next opening starts afresh.
            ReleaseEditor();
            editor_.reset();
            // Rethrown so that the surrounding catch-all handles the exception and answers false.
            throw;
        }
        return true;
    });
}

void NAudioPlugin::StopUpdateThread() noexcept {
    NCatchAll("NAudioPlugin::StopUpdateThread", [this] {
        // The request must come first: the thread's loop ends only on it, and the wait would
        // otherwise not return. updateThreadStarted_ stays true, so StartUpdateThread does not
        // start the thread again after this.
        updateThread_->RequestStop();
        updateThread_->WaitForEnd(-1);
    });
}

void NAudioPlugin::StopBackgroundWork() noexcept {
    StopUpdateThread();
}

void NAudioPlugin::StartUpdateThread() {
    // Runs from the first editor on until the plug-in goes; later editors find it running.
    if (updateThreadStarted_)
        return;
    updateThread_->SetPriority(NThread::Priority::Lowest);
    updateThread_->Start();
    // Set only after Start has returned, so that a start that threw is tried again with the next
    // editor.
    updateThreadStarted_ = true;
}

bool NAudioPlugin::RebuildEditor() {
    return NCatchAllResult("NAudioPlugin::CreateEditor", false, [this] {
        {
            // The lock's scope ends before CreateEditor below, which loads the tablet mode from
            // the configuration before it takes the lock itself.
            NSynchronizerLocker lock(editorLock_);
            if (editor_ != nullptr) {
                // From a handler of the editor (a menu of a control being rebuilt), the contents go once
                // that handler has returned.
                if (!editor_->RunAfterHandlers([this] { RebuildEditorContents(); }))
                    RebuildEditorContents();
                // True means that the rebuild was done or is queued, not that BuildEditor
                // succeeded: RebuildEditorContents keeps its failures to itself.
                return true;
            }
        }
        return CreateEditor();
    });
}

void NAudioPlugin::RebuildEditorContents() {
    NCatchAll("NAudioPlugin::CreateEditor", [this] {
        NSynchronizerLocker lock(editorLock_);
        // Checked anew, as this may run later than the RebuildEditor call that asked for it.
        if (editor_ == nullptr)
            return;
        ReleaseEditor();
        editor_->ClearContents();
        // Contents that cannot be built go again: the host keeps an empty editor, sized for it.
        if (!NCatchAllResult("NAudioPlugin::CreateEditor", false, [this] {
                BuildEditor();
                return true;
            })) {
            ReleaseEditor();
            editor_->ClearContents();
        }
        // Drops the minimal size computed for the former contents, so that ApplyDefaultSize
        // measures the new ones.
        editor_->ResetSize();
        ApplyDefaultSize();
    });
}

void NAudioPlugin::ApplyDefaultSize() {
    NCatchAll("NAudioPlugin::ApplyDefaultSize", [this] {
        NSynchronizerLocker lock(editorLock_);
        if (editor_ == nullptr)
            return;
        editorInitialised_ = true;
        // Focusing the initial control also ends a rebuild's hold on the sizes told to the host: it runs
        // however the sizing ends.
        const struct Focus {
            NAudioPluginEditor& editor;
            // Declared after the lock, so it runs while the lock is still held. The exception is
            // caught here because one leaving a destructor would end the process.
            ~Focus() {
                NCatchAll("NAudioPlugin::ApplyDefaultSize", [this] { editor.FocusInitialControl(); });
            }
        } focus{*editor_};
        editor_->PrepareForHost(defaultEditorSize_);
        // Without a readable configuration the editor keeps the size its contents give it.
        NEditorSize size = NCatchAllResult("NAudioPlugin::ApplyDefaultSize", NEditorSize{}, [this] {
            const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
            if (link == nullptr)
                return Configuration().GetDefaultSize(std::nullopt);
            return Configuration().GetDefaultSize(link->GetWorkAreaWidth(), link->GetWorkAreaHeight());
        });
        // Width 0 is the fallback for a configuration that threw. Otherwise each side is raised to
        // the minimum separately: a stored 600 x 400 with a minimum of 640 x 300 gives 640 x 400.
        if (size.width > 0) {
            const NEditorSize minimal = editor_->ComputeMinimalSize();
            size.width = std::max(size.width, minimal.width);
            size.height = std::max(size.height, minimal.height);
            editor_->SetSize(size);
        }
    });
}

void NAudioPlugin::DestroyEditor() noexcept {
    NCatchAll("NAudioPlugin::DestroyEditor", [this] {
        NSynchronizerLocker lock(editorLock_);
        if (editor_ == nullptr)
            return;
        ReleaseEditor();
        editor_.reset();
    });
}

// The host decides first: without an adapter, or when it refuses, the editor keeps its size.
// SetGrantedSize then applies the size without asking the host a second time.
bool NAudioPlugin::ResizeEditor(NEditorSize size) {
    return NCatchAllResult("NAudioPlugin::ResizeEditor", false, [this, size] {
        NAudioPluginAdapter* adapter = GetHostAdapter();
        if (adapter == nullptr || !adapter->ChangeEditorSize(size))
            return false;
        if (editor_ != nullptr)
            editor_->SetGrantedSize(size);
        return true;
    });
}

void NAudioPlugin::SetEditorOpen(bool open) {
    // Relaxed order suffices for the flag alone; it publishes no other data to a thread that reads
    // it.
    editorOpen_.store(open, std::memory_order_relaxed);
}

// Configuration. Getters fall back on their defaults; setters answer whether the change was written.

namespace {

/// Runs the write; false after an exception, whose message (an `NException`'s, or a general one for any
/// other) goes to `failure` when given.
template <class Call> bool Written(const char* context, Call&& call, NString* failure = nullptr) {
    // NException is caught first so that its own message reaches the user; any other exception is
    // reported and replaced by a general text. On success `failure` is left untouched.
    try {
        call();
        return true;
    } catch (const NException& exception) {
        if (failure != nullptr)
            *failure = exception.Message();
    } catch (...) {
        NReportSystemException(context);
        if (failure != nullptr)
            *failure = NTranslate("The settings could not be saved.");
    }
    return false;
}

} // namespace

NEditorMode NAudioPlugin::GetEditorMode() const {
    return NCatchAllResult("NAudioPlugin::GetEditorMode", defaultEditorMode_,
                           [this] { return Configuration().GetEditorMode(); });
}

bool NAudioPlugin::SetEditorMode(NEditorMode mode, NString* failure) {
    return Written(
        "NAudioPlugin::SetEditorMode", [this, mode] { Configuration().SetEditorMode(mode); }, failure);
}

bool NAudioPlugin::GetSurround() const {
    return NCatchAllResult("NAudioPlugin::GetSurround", false,
                           [this] { return Configuration().GetSurround(); });
}

bool NAudioPlugin::SetSurround(bool surround, NString* failure) {
    return Written(
        "NAudioPlugin::SetSurround", [this, surround] { Configuration().SetSurround(surround); }, failure);
}

bool NAudioPlugin::GetConfirmationEnabled() const {
    // Falls back on true, unlike the other switches: with an unreadable configuration,
    // confirmations stay on.
    return NCatchAllResult("NAudioPlugin::GetConfirmationEnabled", true,
                           [this] { return Configuration().GetConfirmationEnabled(); });
}

bool NAudioPlugin::GetOnlinePresetExchange() {
    // Asked of the class, without a configuration object, so a missing module does not throw in
    // Configuration() here.
    return NCatchAllResult("NAudioPlugin::GetOnlinePresetExchange", false,
                           [] { return NAudioPluginConfiguration::GetOnlinePresetExchange(); });
}

void NAudioPlugin::SetOnlinePresetExchange(bool on) {
    NAudioPluginConfiguration::SetOnlinePresetExchange(on);
}

bool NAudioPlugin::SetConfirmationEnabled(bool enabled, NString* failure) {
    return Written(
        "NAudioPlugin::SetConfirmationEnabled",
        [this, enabled] { Configuration().SetConfirmationEnabled(enabled); }, failure);
}

void NAudioPlugin::LoadTabletMode() {
    NCatchAll("NAudioPlugin::LoadTabletMode", [this] {
        NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
        if (link == nullptr)
            return;
        // Without a stored value the link's flag stays as it is. The flag is shared by the
        // controls of every plug-in that uses the link.
        if (const std::optional<bool> tabletMode = Configuration().LoadTabletMode())
            link->SetTabletMode(*tabletMode);
    });
}

bool NAudioPlugin::SaveTabletMode(NString* failure) {
    const NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
    // No link means no flag to store: false, with `failure` left unchanged.
    if (link == nullptr)
        return false;
    return Written(
        "NAudioPlugin::SaveTabletMode",
        [this, link] { Configuration().StoreTabletMode(link->GetTabletMode()); }, failure);
}

bool NAudioPlugin::LoadConfiguration(NXMLItem& item) const {
    return NCatchAllResult("NAudioPlugin::LoadConfiguration", false, [this, &item] {
        // Replaced before the reading starts, so the caller's former contents are gone even when
        // the answer is false.
        item = NXMLItem(NString("Configuration"));
        return Configuration().LoadPluginConfiguration(item);
    });
}

bool NAudioPlugin::SaveDefaultEditorSize(NString* failure) {
    return Written(
        "NAudioPlugin::SaveDefaultEditorSize",
        [this] {
            NEditorSize size;
            {
                // The file is written after the lock is released: a slow disk keeps nobody out of the editor.
                NSynchronizerLocker lock(editorLock_);
                // The exception is how the text reaches `failure`: Written copies its message
                // there and answers false.
                if (editor_ == nullptr)
                    throw NException(NTranslate("There is no editor."));
                size = editor_->GetSize();
            }
            // Stores the size copied under the lock, so an editor closed meanwhile does no harm;
            // ApplyDefaultSize reads it back.
            Configuration().SetDefaultSize(size);
        },
        failure);
}

bool NAudioPlugin::ResetDefaultEditorSize(NString* failure) {
    return Written(
        "NAudioPlugin::ResetDefaultEditorSize", [this] { Configuration().ResetDefaultSize(); }, failure);
}

bool NAudioPlugin::SetDefaultSettingsToCurrent(NString* failure) {
    return Written(
        "NAudioPlugin::SetDefaultSettingsToCurrent",
        [this] { Configuration().SetDefaultSettingsToCurrent(*this); }, failure);
}

bool NAudioPlugin::LoadDefaultSettings() {
    return NCatchAllResult("NAudioPlugin::LoadDefaultSettings", false,
                           [this] { return Configuration().LoadDefaultSettings(*this); });
}
