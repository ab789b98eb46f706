#pragma once

#include "data/xml/NXMLItem.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "presets/NPresetManagerT.h"

#include <array>
#include <cstdint>

class NBaseStyle;
class NButton;
class NColorSelectButton;
class NObject;

/// The style configuration window "Style configuration": the user changes the four main colours of a style
/// (each colour button opens the colour window), loads a whole style definition from an ".nrf" file
/// ("Load definition") or saves the style's one to a file ("Save definition"), and closes with OK, which
/// keeps what was applied, or Cancel, which puts back the settings the style had when the window opened.
///
/// Every change applies at once: the style reads its definition again and every open window that uses it
/// is measured again and repainted (`NWindows::RefreshWindowsOfStyle`), so the whole interface previews the
/// colours while they are picked. The colour buttons are bound to the style's main colours
/// (`NBaseStyle::MainColorVariable`); the window keeps no copy of them.
///
/// Presets: the library "nbasestyleconfiguration", shown by picture (the four colours side by side), never
/// named. A preset holds the main colours as "value0" to "value3" (RRGGBBAA); loading one applies each
/// colour it holds as a colour button's change does, and posts the window's change event.
///
/// A definition that cannot be read, or a style that cannot read its definition again, shows the error
/// box owned by the window; the style keeps the pack and the look it had. Cancel, OK and every other way
/// of closing leave "Style.cfg" to the caller (`NRunStyleCommand`). A definition loaded with "Load
/// definition" stays after Cancel: only the settings go back.
///
/// Window state: "NBaseStyleConfiguration.winstate" keeps the position and size only, so that the colour
/// buttons never load remembered colours into the live style.
///
/// GUI thread only, inside the modal loop of `NBaseStyle::Configure`. The style must outlive the window.
class NBaseStyleConfiguration : public NWindow, public NPresetDisplay {
public:
    static constexpr int32_t kMainColorCount = 4;
    /// The window's id; it names the window-state file of both configuration windows.
    static constexpr const char* kWindowId = "NBaseStyleConfiguration";
    /// The preset library of style configurations.
    static constexpr const char* kPresetLibrary = "nbasestyleconfiguration";
    /// The file dialog of "Load definition" and "Save definition", which remembers its folder under it.
    static constexpr const char* kDefinitionDialogId = "BaseStyleLoadDialog";

    /// The whole window over `style`, owned by `owner`'s window (none: a window of its own): the preset bar
    /// place, the four colour rows in a grid of four columns, and the row of "loaddef", "savedef", "ok" and
    /// "cancel".
    NBaseStyleConfiguration(NControl* owner, NBaseStyle& style);
    ~NBaseStyleConfiguration() override;

    /// Whether anything was applied to the style: a colour, a preset, a definition, Cancel; what
    /// `Configure` answers.
    bool IsChanged() const noexcept { return changed_; }
    NBaseStyle& GetConfiguredStyle() const noexcept { return style_; }
    /// The style's settings (`StoreSettings`) when the window was built; Cancel restores them.
    const NXMLItem& GetSavedSettings() const noexcept { return savedSettings_; }
    /// The colour button of main colour `index` ("maincoloreditor" + index), 0 to 3, limited to that.
    NColorSelectButton& GetColorButton(int32_t index) const noexcept;
    /// The control whose caption carries the preset bar: this window; the textured window's "colors"
    /// panel.
    NControl& GetPresetBarOwner() const noexcept { return *presetBarOwner_; }

    /// Shows the style's present colours on the buttons and repaints.
    void Actualise() override;

    // ---- What the user does, the buttons' handlers.

    /// A colour changed (a colour button posts its change on every change in its colour window): the four
    /// main colours go into the style's definition, the style reads it again and every window of the style
    /// follows.
    void ApplyMainColors();
    /// Puts the settings saved at construction back (for a textured style the style named there is read
    /// again); when that style cannot be read any more, the error box, then the saved colours and size
    /// factors on the present pack. Every window follows; the window closes with `kModalCancelled`.
    void Cancel();
    /// The file dialog "Load style definition"; the chosen file becomes the style's definition
    /// (`LoadDefinitionFile`).
    void ChooseDefinitionToLoad();
    /// The file dialog "Save style definition"; the style's pack is written to the chosen file
    /// (`SaveDefinitionFile`).
    void ChooseDefinitionToSave();
    /// Reads the style pack at `path` as the style's definition and lets every window follow; the error
    /// box "Error loading specified style definition." when it cannot be read, and the style stays as it
    /// was. True when it was taken.
    bool LoadDefinitionFile(const NString& path);
    /// Writes the style's pack to `path`; the error box "Error saving specified style definition." when
    /// it cannot be written. True when it was written.
    bool SaveDefinitionFile(const NString& path);

    // ---- Presets.

    NPresetManagerT<NBaseStyleConfiguration>& GetPresetManager() noexcept { return presets_; }
    /// Main colour i becomes "value" + i of the preset where present, then as `ApplyMainColors`. True; false
    /// when the style could not read its definition with them (the colours are put back, the error box
    /// shown).
    bool LoadPreset(NXMLItem& item, NObject* parent);
    /// Writes the four main colours as "value0" to "value3"; never asks for a name. True.
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    /// The picture of a preset: four squares of 24 x 24 (converted by `presetWindow`'s style, the default
    /// style without one) side by side, filled with "value0" to "value3" (opaque black where one is
    /// missing), put into `content`, which owns the bitmap. False, with `content` untouched, when no bitmap
    /// could be made.
    static bool MakePresetPreview(const NXMLItem& item, NContentRef& content, NControl* presetWindow);

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

protected:
    /// The common part only, for the textured window: the window, the fields and the saved settings.
    struct CommonPartOnly {};
    NBaseStyleConfiguration(NControl* owner, NBaseStyle& style, CommonPartOnly);

    /// The preset manager, its display, and the preset bar on `barOwner`'s caption.
    void SetUpPresets(NControl& barOwner);
    /// The four labelled colour buttons in a grid of four columns on `parent`, two to a row.
    void AddColorRows(NControl& parent);
    /// "ok" (closes with `kModalAccepted`) and "cancel" (`Cancel`), children of this window placed by the
    /// caller.
    NButton& MakeOkButton();
    NButton& MakeCancelButton();

    /// Applies the settings saved at construction to the style (`LoadSettings`); throws when the style
    /// they name cannot be read.
    virtual void LoadSavedSettings();
    /// The style reads its definition again bound to its window manager; throws what the reading throws.
    void InitializeStyle();
    /// Marks the change, then every window of the style is measured again and repainted.
    void RefreshStyleWindows();
    /// Repaints the colour buttons, which show the style's main colours.
    void ShowMainColors();
    /// The error box owned by this window: `context` (translated) and the reason below it.
    void ShowError(const char* context, const NString& reason);

private:
    void OnColorChanged(NOnNotifyParams& params);
    void OnCancelClick(NOnClickParams& params);
    void OnLoadDefinitionClick(NOnClickParams& params);
    void OnSaveDefinitionClick(NOnClickParams& params);
    void OnPresetLoaded(NOnNotifyParams& params);

    NBaseStyle& style_;
    bool changed_ = false;
    NPresetManagerT<NBaseStyleConfiguration> presets_;
    NXMLItem savedSettings_;
    NControl* presetBarOwner_ = this;
    std::array<NColorSelectButton*, kMainColorCount> colorButtons_{};
};
