#include "presets/NPresetManager.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "presets/NPresetLibrary.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const NString kPreset("preset");
const NString kDirectory("Directory");
const NString kFolderName("Name");
const NString kCompressed("compressed");

/// How many backup names are tried for a library file at the older place.
constexpr int32_t kMaxBackupNames = 100;

/// Moves a library file at the older place out of the way once merged: deleted when everything in it was
/// taken over, else kept under the first free backup name.
void RetireOlderLibrary(const NString& olderPath, const NPresetMergeCount& merged) {
    if (merged.skipped == 0) {
        NDeleteFile(olderPath);
        return;
    }
    for (int32_t attempt = 1; attempt <= kMaxBackupNames; ++attempt) {
        const NString backup =
            olderPath + NString(".bak") + (attempt > 1 ? NIntegerToString(attempt) : NString());
        if (!NPathExists(backup)) {
            NRenameFile(olderPath, backup);
            return;
        }
    }
}

/// The draw of the shared random state that the preset choices use: 0-65535.
uint32_t DrawRandom() noexcept {
    return NRandom32() >> 16;
}

int32_t DrawIndex(int32_t count) noexcept {
    return static_cast<int32_t>(DrawRandom() % static_cast<uint32_t>(count));
}

} // namespace

NPresetManagerBase::~NPresetManagerBase() {
    // The attachment (and a preset window it owns) goes while the manager is still whole.
    attachment_.reset();
}

void NPresetManagerBase::SetAttachment(std::unique_ptr<NPresetManagerAttachment> attachment) noexcept {
    // The old one is deleted after the new one is in place, so that its destructor never sees itself.
    attachment_.swap(attachment);
}

NString NPresetManagerBase::GetPresetFileName() const {
    return libraryName_ + NString("presets.xml");
}

NString NPresetManagerBase::GetPresetFilePath() const {
    const NString folder = NGetSystemPath(NSystemFolder::UserData);
    const NString fileName = GetPresetFileName();
    const NString path = NJoinPath(folder, fileName);
    const NString olderPath = NJoinPath(NGetDirectoryFromPath(folder), fileName);
    try {
        if (NPathExists(olderPath))
            RetireOlderLibrary(olderPath, NMergePresetLibraryFile(path, olderPath, 0));
    } catch (const NException&) {
        // No library here yet, or either file unreadable: both stay, and the next call tries again.
    } catch (...) {
        NReportError(NString("SYSTEM EXCEPTION! Merge ") + olderPath);
    }
    return path;
}

bool NPresetManagerBase::ReadLibrary(NXMLItem& library, NList<NXMLItem*>& presets) const {
    try {
        NLoadPresetLibraryFile(library, GetPresetFilePath());
        NCollectPresetItems(library, presets);
        return true;
    } catch (const NException&) {
        return false;
    }
}

void NPresetManagerBase::OpenForChange(NXMLItem& library, const NString& path) const {
    library.SetName(libraryName_ + NString("presets"));
    if (!NPathExists(path))
        return;
    // An existing library is read whole or not at all: a save after a partial read would drop presets.
    NLoadPresetLibraryFile(library, path);
    NCheckPresetFolderDepth(library);
}

void NPresetManagerBase::AnnounceLoaded() {
    presetLoaded.Post(&gEventProcessor, NOnNotifyParams{nullptr, GetSender()});
    if (display_ != nullptr)
        display_->RepaintAfterPreset();
}

bool NPresetManagerBase::LoadPlain(NXMLItem& item, NObject* parent) {
    bool loaded = false;
    try {
        loaded = LoadManaged(item, parent);
    } catch (...) {
        AfterLoadDeclined();
        throw;
    }
    if (!loaded) {
        AfterLoadDeclined();
        return false;
    }
    FinishLoad();
    return true;
}

void NPresetManagerBase::FinishLoad() {
    AfterLoadManaged();
    AnnounceLoaded();
}

bool NPresetManagerBase::LoadPresetItem(const NXMLItem& item, NObject* parent) {
    // The managed object gets a plain temporary in either case, so that it cannot change the library.
    NXMLItem plain;
    NExpandPresetItem(item, plain);
    return LoadPlain(plain, parent);
}

bool NPresetManagerBase::LoadPresetAsCurrent(const NXMLItem& item, int32_t index, NObject* parent) {
    return LoadAsCurrent(item, index, std::nullopt, parent);
}

bool NPresetManagerBase::LoadAsCurrent(const NXMLItem& item, int32_t index, std::optional<int32_t> expected,
                                       NObject* parent) {
    NXMLItem plain;
    NExpandPresetItem(item, plain);
    bool loaded = false;
    try {
        // The settings and the index change together: a state stored meanwhile has both or neither. What
        // the load tells others (the host among them) comes after, so that nobody it calls waits for us;
        // also what a load that failed left them.
        NSynchronizerLocker presetGuard(presetLock_);
        if (expected && GetCurrentPreset() != *expected)
            return false;
        loaded = LoadManaged(plain, parent);
        if (loaded)
            SetCurrentPreset(index);
    } catch (...) {
        AfterLoadDeclined();
        throw;
    }
    if (!loaded) {
        AfterLoadDeclined();
        return false;
    }
    FinishLoad();
    return true;
}

bool NPresetManagerBase::StorePresetItem(NXMLItem& item, int32_t presetCount, NObject* parent,
                                         bool keepName) {
    return StoreManaged(item, presetCount, parent, keepName);
}

bool NPresetManagerBase::StepPreset(NObject* parent, int32_t delta) {
    // The library is read with no lock held; a step that another one overtook meanwhile loads nothing.
    const int32_t current = GetCurrentPreset();
    NXMLItem library;
    NList<NXMLItem*> presets;
    if (!ReadLibrary(library, presets) || presets.IsEmpty())
        return false;
    const int64_t count = presets.GetCount();
    // In 64 bits: `currentPreset` may be any stored value.
    int64_t index = int64_t{current} + delta;
    if (index < 0)
        index += 100 * count;
    const auto chosen = static_cast<int32_t>(std::max<int64_t>(index, 0) % count);
    return LoadAsCurrent(*presets[chosen], chosen, current, parent);
}

bool NPresetManagerBase::SelectRandomPreset(NObject* parent) {
    const int32_t current = GetCurrentPreset();
    NXMLItem library;
    NList<NXMLItem*> presets;
    if (!ReadLibrary(library, presets) || presets.IsEmpty())
        return false;
    const int32_t index = DrawIndex(presets.GetCount());
    return LoadAsCurrent(*presets[index], index, current, parent);
}

int32_t NPresetManagerBase::GetPresetCount() const {
    NXMLItem library;
    NList<NXMLItem*> presets;
    return ReadLibrary(library, presets) ? presets.GetCount() : 0;
}

bool NPresetManagerBase::LoadPresetByIndex(NObject* parent, int32_t index) {
    const int32_t current = GetCurrentPreset();
    NXMLItem library;
    NList<NXMLItem*> presets;
    if (!ReadLibrary(library, presets) || index < 0 || index >= presets.GetCount())
        return false;
    return LoadAsCurrent(*presets[index], index, current, parent);
}

bool NPresetManagerBase::StoreCurrentPreset(NObject* parent) {
    NXMLItem library;
    NList<NXMLItem*> presets;
    const int32_t current = GetCurrentPreset();
    if (!ReadLibrary(library, presets) || current < 0 || current >= presets.GetCount())
        return false;
    NXMLItem& preset = *presets[current];
    // The new content is made beside the old one and replaces it only when the store succeeded.
    NXMLItem replacement(preset.GetName());
    for (const NAttribute* attribute : preset.GetAttributes())
        replacement.SetAttribute(attribute->name, attribute->value);
    replacement.RemoveAttribute(kCompressed);
    if (!StoreManaged(replacement, presets.GetCount(), parent, true))
        return false;
    preset = replacement;
    NSavePresetLibrary(library, GetPresetFilePath());
    return true;
}

bool NPresetManagerBase::AddPreset() {
    const NString path = GetPresetFilePath();
    NXMLItem library;
    OpenForChange(library, path);
    NXMLItem* preset = library.AddSubItem(kPreset);
    if (!StoreManaged(*preset, 0, nullptr, false))
        return false;
    NSavePresetLibrary(library, path);
    return true;
}

int32_t NPresetManagerBase::LoadRandomPreset() {
    NXMLItem mixture;
    const int32_t drawnFrom = MixRandomPreset(mixture);
    if (drawnFrom == 0 || !LoadPlain(mixture, DisplayParent()))
        return 0;
    return drawnFrom;
}

bool NPresetManagerBase::ApplyMixedPreset(NXMLItem& mixture) {
    return LoadManaged(mixture, DisplayParent());
}

void NPresetManagerBase::AnnounceMixedPreset() {
    AnnounceLoaded();
}

void NPresetManagerBase::FinishMixedPreset() {
    FinishLoad();
}

NObject* NPresetManagerBase::DisplayParent() const {
    return display_ != nullptr ? display_->GetPresetParent() : nullptr;
}

int32_t NPresetManagerBase::MixRandomPreset(NXMLItem& mixture) const {
    NXMLItem library;
    NList<NXMLItem*> unused;
    if (!ReadLibrary(library, unused))
        return 0;
    NXMLItem* source = library.FindSubItemByAttribute(kDirectory, kFolderName, NString("Randomizer"));
    bool multi = false;
    if (source == nullptr || (DrawRandom() & 1) != 0) {
        if (NXMLItem* folder =
                library.FindSubItemByAttribute(kDirectory, kFolderName, NString("Randomizer Multi"))) {
            source = folder;
            multi = true;
        }
    }
    NList<NXMLItem*> presets;
    NCollectPresetItems(source != nullptr ? *source : library, presets);
    const int32_t n = presets.GetCount();
    if (n <= 1)
        return 0;
    // The exponent is 0.3333, not a third: 8 presets give 1 extra, 27 give 2, 64 give 3.
    const int32_t extra =
        multi ? std::clamp(n / 2, 1, 8)
              : std::clamp(static_cast<int32_t>(std::pow(static_cast<double>(n), 0.3333)), 1, 5);

    const int32_t first = DrawIndex(presets.GetCount());
    NExpandPresetItem(*presets[first], mixture);
    presets.RemoveAt(first);
    for (int32_t i = 0; i < extra; ++i) {
        const int32_t drawn = DrawIndex(presets.GetCount());
        NXMLItem other;
        NExpandPresetItem(*presets[drawn], other);
        presets.RemoveAt(drawn);
        mixture.MixRandomly(other, true);
    }
    mixture.GetOrCreateSubItem(NString("ActivePreset"))->SetAttribute(NString("Edit"), NString("1"));
    const int64_t drawnFrom = multi ? int64_t{n} * n : n;
    return static_cast<int32_t>(std::min<int64_t>(drawnFrom, INT32_MAX));
}
