#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <optional>

class NModule;
class NStoreContext;
class NXMLItem;

/// How the generic parameter panels show parameters.
enum class NEditorMode : int32_t { Sliders = 0, Knobs = 1, Buttons = 2 };

/// An editor size in pixels.
struct NEditorSize {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(const NEditorSize&, const NEditorSize&) noexcept = default;
};

/// The plug-in whose whole state the default settings hold.
class NPluginState {
public:
    /// Writes the whole state into the context's item, or reads it from there and sets processing up for
    /// it. A load that fails part-way throws and may leave the state partly loaded.
    virtual void Store(NStoreContext& context) = 0;
    /// Sets processing up for the state as it is.
    virtual void InitProcessing() = 0;

protected:
    ~NPluginState() = default;
};

/// The settings that belong to the user rather than to a song, kept in the two configuration files:
/// "NPluginConfiguration.xml", shared by all of the maker's plug-ins ("Surround", "ConfirmationEnabled",
/// "TabletMode", "OnlinePresetExchange"), and this product's "GlobalConfiguration.xml" (the default editor
/// size under "DefaultSize" followed by the product key, "EditorMode", and the default settings as the
/// compressed sub-element "DefaultSettings").
///
/// Every operation reads the file it needs afresh and writes a change back at once. A missing or damaged
/// file reads as empty, so every key falls back to its default, and a write creates the file anew. A file
/// that exists but cannot be opened (another instance may be writing it) also reads as empty, but then a
/// write throws the open error and leaves the file alone, so that no other key is lost. Writes replace the
/// file in one step, never in place.
///
/// A light view over the files, made where it is needed: the module gives the product's data folder, the
/// product key keeps sizes apart between the maker's products, the default editor mode stands in for a
/// missing "EditorMode". Runs on the GUI thread (or the host's thread that creates the instance); two
/// instances writing one file at the same moment may lose one of the writes.
class NAudioPluginConfiguration {
public:
    NAudioPluginConfiguration(const NModule& module, const NString& productKey,
                              NEditorMode defaultEditorMode) noexcept
        : module_(module), productKey_(productKey), defaultEditorMode_(defaultEditorMode) {}

    /// "GlobalConfiguration.xml" into `item`; empty and named "Configuration" when it cannot be read.
    void LoadGlobalConfiguration(NXMLItem& item) const;
    /// "NPluginConfiguration.xml" into `item`, in the same way. False when the file exists but cannot be
    /// opened (another program holds it): the item then says nothing about what the file holds.
    bool LoadPluginConfiguration(NXMLItem& item) const;

    /// Whether surround processing is offered: the low byte of "Surround" is not 0 (default 0).
    bool GetSurround() const;
    /// Writes "Surround" as 0 or 1. Throws when the file cannot be opened or written.
    void SetSurround(bool surround) const;
    /// Whether confirmations are shown: the low byte of "ConfirmationEnabled" is not 0 (default 1).
    bool GetConfirmationEnabled() const;
    /// What `GetSurround` and `GetConfirmationEnabled` answer for a plug-in configuration already read
    /// (`LoadPluginConfiguration`), for a reader that wants both of one read.
    static bool ReadSurround(const NXMLItem& configuration);
    static bool ReadConfirmationEnabled(const NXMLItem& configuration);
    void SetConfirmationEnabled(bool enabled) const;
    /// Whether the online preset exchange of the plug-in's own library is switched on: "OnlinePresetExchange"
    /// read as a decimal number is not 0 (text without digits reads as 0). A missing key is first written as
    /// 0, so that the file shows the setting; a failure to write it is ignored and reads as off, and a file
    /// that exists but cannot be opened is left alone. Needs no module: the file is the maker's.
    static bool GetOnlinePresetExchange();
    /// Writes "OnlinePresetExchange" as 1 or 0. Throws when the file cannot be opened or written.
    static void SetOnlinePresetExchange(bool on);
    /// The low byte of the stored "TabletMode" as a flag; nothing when none is stored or the file cannot be
    /// read, so that the library-wide flag keeps its value.
    std::optional<bool> LoadTabletMode() const;
    /// Writes the tablet mode flag as 0 or 1. Throws when the file cannot be opened or written.
    void StoreTabletMode(bool tabletMode) const;

    /// The stored "EditorMode" ("Sliders", "Knobs", "Buttons", any case; another or an empty name reads as
    /// sliders), or the default editor mode when none is stored or the file cannot be read.
    NEditorMode GetEditorMode() const;
    /// Writes the mode's name (the empty text for a value without a name).
    void SetEditorMode(NEditorMode mode) const;

    /// The stored default size, {0, 0} when none is stored (or not as two positive numbers, "{0},{1}" or
    /// "{0};{1}"). With the primary monitor's work-area width, the width is limited to it minus 32; with
    /// its height, the height likewise, so that an edited file never opens an editor beyond the screen.
    NEditorSize GetDefaultSize(std::optional<int32_t> workAreaWidth,
                               std::optional<int32_t> workAreaHeight = std::nullopt) const;
    /// Writes the size as "{0},{1}". Throws when the file cannot be opened or written.
    void SetDefaultSize(NEditorSize size) const;
    /// Removes the stored size, so that the editor opens at its own default size.
    void ResetDefaultSize() const;

    /// Stores the plug-in's whole state as "Settings" and keeps it, compressed, as the default settings.
    /// Throws when the state cannot be stored or the file cannot be opened or written; the file then stays
    /// as it was.
    void SetDefaultSettingsToCurrent(NPluginState& plugin) const;
    /// Loads the default settings into the plug-in: false when there are none or they cannot be decoded
    /// (the state stays as it was), and false when the load fails part-way, after processing has been set
    /// up again for what was loaded.
    bool LoadDefaultSettings(NPluginState& plugin) const noexcept;

private:
    NString GetDefaultSizeName() const;
    /// `LoadGlobalConfiguration`, but throwing the open error of a file that exists.
    void LoadGlobalForChange(NXMLItem& item) const;
    void SaveGlobal(NXMLItem& item) const;
    void SetGlobalAttribute(const NString& name, const NString& value) const;
    /// Decodes the default settings and hands them to `plugin`; false when there are none.
    bool ApplyDefaultSettings(NPluginState& plugin) const;

    const NModule& module_;
    NString productKey_;
    NEditorMode defaultEditorMode_;
};
