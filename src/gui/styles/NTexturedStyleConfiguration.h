#pragma once

#include "foundation/text/NString.h"
#include "gui/styles/NBaseStyleConfiguration.h"
#include "gui/widgets/NListBox.h"
#include "values/NValueUnits.h"

class NPanel;
class NTexturedStyle;
class NTracker;

/// The textured style's configuration window "Style configuration": from top to bottom a warning that some
/// sizes follow only after a restart, the list "Available styles" (every style pack of the style folder
/// and the built-in styles that no file shadows, `NTexturedStyle::ListStyles`), the panel "Size" with the
/// trackers "X" and "Y" of the two size factors (80 % to 200 % in steps of 10 %), the panel "Color
/// settings" with the preset bar and the four main colours, and OK and Cancel at the bottom.
///
/// Choosing a style in the list or moving a tracker applies the list's style with both factors at once
/// (the style's pack is read again from its file); a colour applies as in the base window. Every window
/// of the style is measured again and repainted. A style that cannot be read (a pack damaged or removed
/// since the window opened) shows the error box; the style keeps its look, and the list and the trackers
/// show the style in use again. A style whose pack was removed since counts as one that cannot be read
/// (the style would take another pack in its place).
///
/// The list selects the style in use by name without regard to case; when that is not listed, no choice
/// of the list counts until the user picks one, and a tracker then applies only the size factors to the
/// pack in use.
///
/// Window state and everything else as for `NBaseStyleConfiguration`. GUI thread only.
class NTexturedStyleConfiguration : public NBaseStyleConfiguration {
public:
    /// The factors' range and step.
    static constexpr double kMinimalFactor = 0.8;
    static constexpr double kMaximalFactor = 2.0;
    static constexpr double kFactorStep = 0.1;
    /// The styles list shows at least this many rows.
    static constexpr int32_t kStyleRows = 8;

    NTexturedStyleConfiguration(NControl* owner, NTexturedStyle& style);
    ~NTexturedStyleConfiguration() override;

    /// The colour buttons, the list's choice and the trackers from the style in use; repaints.
    void Actualise() override;

    /// Applies the list's choice (when it counts) with the two factors as the style's settings; see the
    /// class comment for a failure.
    void ApplySettings();
    /// Chooses the style `name` in the list (by name without regard to case) and applies it as a user's
    /// choice does; false when it is not listed.
    bool ChooseStyle(const NString& name);

    NTexturedStyle& GetTexturedStyle() const noexcept { return textured_; }
    NStringListBox& GetStylesList() const noexcept { return *styles_; }
    /// Whether the list's current item is a choice: the style in use, or one the user picked.
    bool HasStyleChoice() const noexcept { return styleChosen_; }
    NTracker& GetHorizontalTracker() const noexcept { return *resizeX_; }
    NTracker& GetVerticalTracker() const noexcept { return *resizeY_; }
    NValueStepPercents& GetHorizontalFactor() noexcept { return horizontal_; }
    NValueStepPercents& GetVerticalFactor() noexcept { return vertical_; }
    const NString& GetStyleFolder() const noexcept { return folder_; }

protected:
    /// Throws when the style the saved settings name is no longer available (its pack removed), instead of
    /// reading another one in its place.
    void LoadSavedSettings() override;

private:
    void BuildWarning(NLayout& rows);
    void BuildStylesList(NLayout& rows);
    void BuildSizePanel(NLayout& rows);
    void BuildColorsPanel(NLayout& rows);
    /// The list's current item becomes the style in use; `styleChosen_` says whether it is listed.
    void SelectStyleInUse();
    /// Throws `NException` when no pack of the folder and no built-in style goes by `name` any more: the
    /// style's choice of pack would read another one in its place.
    void RequireAvailable(const NString& name) const;

    void OnStyleChosen(NOnNotifyParams& params);
    void OnFactorChanged(NOnNotifyParams& params);

    NTexturedStyle& textured_;
    NStringListBox* styles_ = nullptr;
    NString folder_;
    NValueStepPercents horizontal_;
    NValueStepPercents vertical_;
    NTracker* resizeX_ = nullptr;
    NTracker* resizeY_ = nullptr;
    NPanel* size_ = nullptr;
    NPanel* colors_ = nullptr;
    bool styleChosen_ = false;
};
