#include "plugin/NAudioPluginConfiguration.h"

#include "data/files/NFileSystem.h"
#include "data/module/NConfiguration.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NStdFileStream.h"
#include "data/streams/NTextWriter.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "values/NEnumNames.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <memory>

namespace {

const char kRootName[] = "Configuration";
const char kSurround[] = "Surround";
const char kConfirmationEnabled[] = "ConfirmationEnabled";
const char kTabletMode[] = "TabletMode";
const char kOnlinePresetExchange[] = "OnlinePresetExchange";
const char kEditorMode[] = "EditorMode";
const char kDefaultSizePrefix[] = "DefaultSize";
const char kDefaultSettings[] = "DefaultSettings";
const char kSettings[] = "Settings";

/// The default size may not reach closer than this to the work area's right edge, in pixels.
constexpr int32_t kWorkAreaMargin = 32;

const NEnumNames& EditorModeNames() {
    static const char* const names[] = {"Sliders", "Knobs", "Buttons"};
    static const NEnumNames table(names, {});
    return table;
}

/// What a failure to open an existing file means to the reader.
enum class OpenFailure { ReadsAsEmpty, Throws };

void MakeEmpty(NXMLItem& item) {
    item.Clear();
    item.SetName(kRootName);
}

/// Reads the configuration file at `path` into `item`. A missing or damaged file leaves the item empty; so
/// does one that exists but cannot be opened, unless `onOpenFailure` asks for its open error. False only
/// for a file that exists but cannot be opened (another program may hold it for a moment).
bool ReadConfiguration(const NString& path, NXMLItem& item, OpenFailure onOpenFailure) {
    MakeEmpty(item);
    std::unique_ptr<NStdFileStream> file;
    try {
        file = std::make_unique<NStdFileStream>(path, NStdFileStream::kRead);
    } catch (const NException&) {
        const bool exists = NPathExists(path);
        if (onOpenFailure == OpenFailure::Throws && exists)
            throw;
        return !exists;
    }
    try {
        if (!item.LoadFromStream(*file))
            MakeEmpty(item);
    } catch (const NException&) {
        MakeEmpty(item);
    }
    return true;
}

/// The configuration at the path that `path()` gives, or the empty item when it cannot be read; false as
/// `ReadConfiguration`, and when the path cannot be found.
template <class Path> bool ReadOrEmpty(Path&& path, NXMLItem& item) {
    try {
        return ReadConfiguration(path(), item, OpenFailure::ReadsAsEmpty);
    } catch (const NException&) {
        MakeEmpty(item);
    }
    return false;
}

/// The low byte of the attribute's number, as a flag; `fallback` when the item has no such attribute.
bool ReadFlag(const NXMLItem& item, const char* name, bool fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return fallback;
    return (attribute->value.ToInteger() & 0xFF) != 0;
}

NString FlagText(bool flag) {
    return NString(flag ? "1" : "0");
}

/// Changes one attribute of the plug-in configuration and writes it back.
void SetPluginAttribute(const char* name, const NString& value) {
    NXMLItem item;
    ReadConfiguration(NGetPluginConfigurationPath(), item, OpenFailure::Throws);
    item.SetAttribute(name, value);
    NSavePluginConfiguration(item);
}

/// Two positive numbers "{0},{1}" or "{0};{1}", else {0, 0}.
NEditorSize ParseSize(const NString& text) {
    for (const char* pattern : {"{0},{1}", "{0};{1}"}) {
        NTextScanner scanner(pattern, text);
        NEditorSize size;
        if (scanner.GetReachedCount() == 2 && scanner.ReadInt32(size.width) &&
            scanner.ReadInt32(size.height)) {
            if (size.width > 0 && size.height > 0)
                return size;
            break;
        }
    }
    return {};
}

/// The element as a document without declaration, zlib-compressed, as hexadecimal text.
void StoreCompressed(const NXMLItem& element, NXMLItem& target) {
    NMemoryStream plain;
    NTextWriter writer(&plain, "utf-8");
    NXMLEntities entities;
    entities.BuildLookup();
    element.WriteCompact(writer, entities, 0);
    entities.ReleaseLookup();
    writer.Close();
    target.SetTextData(plain, true);
}

} // namespace

void NAudioPluginConfiguration::LoadGlobalConfiguration(NXMLItem& item) const {
    ReadOrEmpty([this] { return NGetGlobalConfigurationPath(module_); }, item);
}

bool NAudioPluginConfiguration::LoadPluginConfiguration(NXMLItem& item) const {
    return ReadOrEmpty(NGetPluginConfigurationPath, item);
}

void NAudioPluginConfiguration::LoadGlobalForChange(NXMLItem& item) const {
    ReadConfiguration(NGetGlobalConfigurationPath(module_), item, OpenFailure::Throws);
}

void NAudioPluginConfiguration::SaveGlobal(NXMLItem& item) const {
    NSaveGlobalConfiguration(module_, item);
}

void NAudioPluginConfiguration::SetGlobalAttribute(const NString& name, const NString& value) const {
    NXMLItem item;
    LoadGlobalForChange(item);
    item.SetAttribute(name, value);
    SaveGlobal(item);
}

bool NAudioPluginConfiguration::GetSurround() const {
    NXMLItem item;
    LoadPluginConfiguration(item);
    return ReadSurround(item);
}

bool NAudioPluginConfiguration::ReadSurround(const NXMLItem& configuration) {
    return ReadFlag(configuration, kSurround, false);
}

void NAudioPluginConfiguration::SetSurround(bool surround) const {
    SetPluginAttribute(kSurround, FlagText(surround));
}

bool NAudioPluginConfiguration::GetConfirmationEnabled() const {
    NXMLItem item;
    LoadPluginConfiguration(item);
    return ReadConfirmationEnabled(item);
}

bool NAudioPluginConfiguration::ReadConfirmationEnabled(const NXMLItem& configuration) {
    return ReadFlag(configuration, kConfirmationEnabled, true);
}

void NAudioPluginConfiguration::SetConfirmationEnabled(bool enabled) const {
    SetPluginAttribute(kConfirmationEnabled, FlagText(enabled));
}

bool NAudioPluginConfiguration::GetOnlinePresetExchange() {
    NXMLItem item;
    try {
        ReadConfiguration(NGetPluginConfigurationPath(), item, OpenFailure::Throws);
    } catch (const NException&) {
        // Locked by another instance, perhaps: left alone, and off for now.
        return false;
    }
    const NAttribute* stored = item.FindAttribute(kOnlinePresetExchange);
    if (stored == nullptr) {
        item.SetAttribute(kOnlinePresetExchange, FlagText(false));
        try {
            NSavePluginConfiguration(item);
        } catch (const NException&) {
            // The key is written at the next opportunity; until then the exchange stays off.
        }
        return false;
    }
    return stored->value.ToInteger() != 0;
}

void NAudioPluginConfiguration::SetOnlinePresetExchange(bool on) {
    SetPluginAttribute(kOnlinePresetExchange, FlagText(on));
}

std::optional<bool> NAudioPluginConfiguration::LoadTabletMode() const {
    return NCatchAllResult("NAudioPlugin::LoadTabletMode", std::optional<bool>(),
                           [&]() -> std::optional<bool> {
                               NXMLItem item;
                               LoadPluginConfiguration(item);
                               if (item.FindAttribute(kTabletMode) == nullptr)
                                   return std::nullopt;
                               return ReadFlag(item, kTabletMode, false);
                           });
}

void NAudioPluginConfiguration::StoreTabletMode(bool tabletMode) const {
    SetPluginAttribute(kTabletMode, FlagText(tabletMode));
}

NEditorMode NAudioPluginConfiguration::GetEditorMode() const {
    return NCatchAllResult("NAudioPlugin::GetEditorMode", defaultEditorMode_, [&] {
        NXMLItem item;
        LoadGlobalConfiguration(item);
        const NAttribute* attribute = item.FindAttribute(kEditorMode);
        if (attribute == nullptr)
            return defaultEditorMode_;
        return static_cast<NEditorMode>(EditorModeNames().Parse(attribute->value));
    });
}

void NAudioPluginConfiguration::SetEditorMode(NEditorMode mode) const {
    SetGlobalAttribute(kEditorMode, EditorModeNames().GetName(static_cast<int>(mode)));
}

NString NAudioPluginConfiguration::GetDefaultSizeName() const {
    return kDefaultSizePrefix + productKey_;
}

NEditorSize NAudioPluginConfiguration::GetDefaultSize(std::optional<int32_t> workAreaWidth,
                                                      std::optional<int32_t> workAreaHeight) const {
    NXMLItem item;
    LoadGlobalConfiguration(item);
    const NAttribute* attribute = item.FindAttribute(GetDefaultSizeName());
    if (attribute == nullptr)
        return {};
    NEditorSize size = ParseSize(attribute->value);
    if (size.width > 0 && workAreaWidth)
        size.width = std::min(size.width, *workAreaWidth - kWorkAreaMargin);
    if (size.height > 0 && workAreaHeight)
        size.height = std::min(size.height, *workAreaHeight - kWorkAreaMargin);
    return size;
}

void NAudioPluginConfiguration::SetDefaultSize(NEditorSize size) const {
    SetGlobalAttribute(GetDefaultSizeName(),
                       NFormatter("{0},{1}").Arg(size.width).Arg(size.height).GetText());
}

void NAudioPluginConfiguration::ResetDefaultSize() const {
    NXMLItem item;
    LoadGlobalForChange(item);
    item.RemoveAttribute(GetDefaultSizeName());
    SaveGlobal(item);
}

void NAudioPluginConfiguration::SetDefaultSettingsToCurrent(NPluginState& plugin) const {
    NXMLItem item;
    LoadGlobalForChange(item);
    NStoreContext context(kSettings);
    plugin.Store(context);
    StoreCompressed(context.GetItem(), *item.GetOrCreateSubItem(kDefaultSettings));
    SaveGlobal(item);
}

bool NAudioPluginConfiguration::LoadDefaultSettings(NPluginState& plugin) const noexcept {
    return NCatchAllResult("NAudioPlugin::LoadDefaultSettings", false,
                           [&] { return ApplyDefaultSettings(plugin); });
}

bool NAudioPluginConfiguration::ApplyDefaultSettings(NPluginState& plugin) const {
    NXMLItem item;
    LoadGlobalConfiguration(item);
    const NXMLItem* stored = item.FindSubItem(kDefaultSettings);
    if (stored == nullptr)
        return false;
    NMemoryStream plain;
    stored->ReadTextData(plain, true);
    NXMLItem settings;
    if (!settings.LoadFromStream(plain))
        return false;
    NStoreContext context(NStoreContext::Direction::Load, settings);
    try {
        plugin.Store(context);
    } catch (...) {
        // Processing must not run on settings that were loaded only in part without being set up for them.
        plugin.InitProcessing();
        throw;
    }
    return true;
}
