#pragma once

#include "equalizer/NFrequencyAreas.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NModelListItems.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetManagerT.h"
#include "values/NValueNumber.h"
#include "values/NValueUnits.h"

#include <cstdint>

class NCaptionButton;
class NCheckBoxWithInfo;
class NColorSelectButton;
class NEdit;
class NObject;
class NPanel;
class NTracker;
class NXMLItem;
struct NOnClickParams;
template <class T> struct NOnItemParams;

/// The window "Area settings": edits the frequency areas that the curve editor marks under its curve (an
/// `NFrequencyAreas`, borrowed, which must outlive the window).
///
/// The user sets the row height (2 to 64), the opacity and the three layout boxes in "Globals"; adds an
/// area with the list's plus button (it is selected and its name is ready to be typed over), deletes the
/// selected one with the minus button, shows or hides areas with their check boxes and drags rows to
/// reorder them (and so their paint order); and edits the selected area's name, colour, bounds, first row
/// (0 to 16) and height in rows (1 to 16) in "Properties", which is disabled while no area is selected. OK
/// closes the window with result 1. Every change takes effect at once and posts `changeEvent` once,
/// sender the window; the opener repaints its curve editor then.
///
/// The areas may be stored or loaded on a host thread while the window is open, which replaces every
/// area. So the controls never point into the areas: they edit values the window holds, and each change
/// is written into the model under its lock, into the selected area found again in the list at that
/// moment; when it is gone, or holds other values than the window last read or wrote there (a new area
/// where the old one lay), nothing is written and the window binds again to the list's selection. Reading the
/// model into the window (`Actualise`) happens under the lock too; it runs when the list's selection changes,
/// after a preset load and when the model posts its change notice (`NFrequencyAreas::OnChange`, which a state
/// load is followed by). The list box reads the model's own list under the lock.
///
/// Presets: the manager's library is the window's id, shown by name in the caption's preset bar; a new
/// preset asks for its name and holds the whole model (`NFrequencyAreas::Store`); loading one replaces
/// every area and setting, then actualises, repaints and posts the change. A preset with any content loads
/// within the model's ranges.
///
/// Window state: only the window's placement; nothing of the areas. GUI thread only.
class NAreasEditor : public NWindow, public NPresetDisplay {
public:
    /// The window on `owner` (none for a window of its own) with `id`, which also names the preset
    /// library, over `areas`; the properties are bound to the first area, when there is one.
    NAreasEditor(NControl* owner, NString id, NFrequencyAreas& areas);
    ~NAreasEditor() override;

    /// Under the model's lock: the global values and the list from the model, then the properties bound to
    /// the list's selection (none without areas). Posts nothing.
    void Actualise() override;

    /// Binds the properties to the area at `index` of the list, or to none outside the list: the values the
    /// window holds are read from the area (under the lock), the panel is enabled; with none the name is
    /// emptied, the colour button shows its own colour, the bounds show no value, the row and height
    /// return to 0 and 1, and the panel is disabled. Posts nothing.
    void SelectArea(int32_t index);
    /// The area the properties edit (compare only: it may have gone since, see the class comment); null
    /// for none.
    const NFrequencyAreas::Item* GetBoundArea() const noexcept { return bound_; }

    /// Appends a new area ("Undefined", 100 Hz, red with alpha 100, row 0, one row), selects it, binds the
    /// properties, posts the change and puts the focus in the name edit with the whole name selected.
    void AddArea();
    /// Deletes the selected area and binds to the list's selection afterwards; posts the change. Nothing
    /// without areas.
    void DeleteSelectedArea();

    /// For the preset manager: under the model's lock loads the whole model from the preset, then
    /// actualises, repaints and posts the change; true.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    /// Asks for the preset's name unless kept, then under the model's lock stores the whole model; false
    /// when the name was not given.
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    NPresetManagerT<NAreasEditor>& GetPresetManager() noexcept { return presets_; }
    /// The quick preset menu of the window's library (`NShowPresetMenu`) for the equalizer's Areas button,
    /// before the window is shown: a preset chosen there is loaded, "Add" stores the areas as a new preset,
    /// and "Edit" (or a library that cannot be read) shows the window modally, keeping its owner. The
    /// window may be destroyed while the menu is open; nothing more happens then. True when the window was
    /// shown.
    bool ShowPresetMenu();

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

    // The parts, for layouts, help and tests.
    NFrequencyAreas& GetAreas() const noexcept { return areas_; }
    NAreasListBox& GetList() const noexcept { return *list_; }
    NPanel& GetGlobalsPanel() const noexcept { return *globals_; }
    NPanel& GetPropertiesPanel() const noexcept { return *properties_; }
    NTracker& GetRowHeightTracker() const noexcept { return *rowHeightTracker_; }
    NTracker& GetOpacityTracker() const noexcept { return *opacityTracker_; }
    NCheckBoxWithInfo& GetMaximizeRowsBox() const noexcept { return *maximizeRowsBox_; }
    NCheckBoxWithInfo& GetFromTopBox() const noexcept { return *fromTopBox_; }
    NCheckBoxWithInfo& GetInvertRowsBox() const noexcept { return *invertRowsBox_; }
    NEdit& GetNameEdit() const noexcept { return *nameEdit_; }
    NColorSelectButton& GetColorButton() const noexcept { return *colorButton_; }
    NTracker& GetMinTracker() const noexcept { return *minTracker_; }
    NTracker& GetMaxTracker() const noexcept { return *maxTracker_; }
    NTracker& GetRowTracker() const noexcept { return *rowTracker_; }
    NTracker& GetHeightTracker() const noexcept { return *heightTracker_; }

private:
    /// One of the selected area's properties, for writing it back.
    enum class Property : uint8_t { Name, Color, Minimum, Maximum, Row, Height };
    /// One of the global settings.
    enum class Global : uint8_t { RowHeight, Alpha, MaximizeRows, FromTop, InvertRows };

    void BuildGlobals();
    void BuildList();
    void BuildProperties();
    NCheckBoxWithInfo& AddLayoutBox(NString id, const char* caption, const char* info, char& state);

    /// Under the lock: the global values from the model, the row height clamped into its range and written
    /// back.
    void ReadGlobals();
    /// Under the lock: the values from `area`, or a new area's with none.
    void ReadProperties(const NFrequencyAreas::Item* area);
    /// The controls from the values the window holds.
    void ShowGlobals();
    void ShowProperties();
    /// The bound area if it is still in the list and still holds what the window last read or wrote there;
    /// call under the lock. An area that a load put where a destroyed one lay is so told apart from it.
    NFrequencyAreas::Item* FindBoundArea() const noexcept;
    /// Writes one property into the bound area under the lock and posts the change; when the area is gone,
    /// binds again to the list's selection instead.
    void WriteProperty(Property property);
    void WriteGlobal(Global global);

    // Handlers.
    void OnNameChange(NOnNotifyParams& params);
    void OnAdd(NOnItemParams<NCaptionButton*>& params);
    void OnDelete(NOnItemParams<NCaptionButton*>& params);
    void OnSelectionChange(NOnNotifyParams& params);
    void OnItemsMoved(NOnNotifyParams& params);
    void OnItemCheck(NOnItemParams<NFrequencyAreas::Item*>& params);
    void OnPropertyChange(NOnNotifyParams& params);
    void OnGlobalChange(NOnNotifyParams& params);
    void OnModelChange(NOnNotifyParams& params);

    NFrequencyAreas& areas_;
    /// Identity only: dereferenced after `FindBoundArea` found it under the lock.
    NFrequencyAreas::Item* bound_ = nullptr;
    /// What the bound area held when the window last read or wrote it.
    struct AreaRecord {
        NString name;
        NColor color{};
        double minimum = 0.0;
        double maximum = 0.0;
        int32_t row = 0;
        int32_t height = 0;

        static AreaRecord Of(const NFrequencyAreas::Item& area);
        bool Matches(const NFrequencyAreas::Item& area) const noexcept;
    };
    AreaRecord boundRecord_;

    // What the controls edit.
    int32_t rowHeight_ = NFrequencyAreas::kDefaultRowHeight;
    double alpha_ = NFrequencyAreas::kDefaultAlpha;
    char maximizeRows_ = 1;
    char fromTop_ = 0;
    char invertRows_ = 0;
    NString name_;
    NColor color_{};
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int32_t row_ = 0;
    int32_t height_ = 1;
    NValueNumber<int> rowHeightValue_;
    NValuePercents alphaValue_;
    NValueFrequencyLog minimumValue_;
    NValueFrequencyLog maximumValue_;
    NValueNumber<int> rowValue_;
    NValueNumber<int> heightValue_;

    NAreasListBox* list_ = nullptr;
    NPanel* globals_ = nullptr;
    NPanel* properties_ = nullptr;
    NTracker* rowHeightTracker_ = nullptr;
    NTracker* opacityTracker_ = nullptr;
    NCheckBoxWithInfo* maximizeRowsBox_ = nullptr;
    NCheckBoxWithInfo* fromTopBox_ = nullptr;
    NCheckBoxWithInfo* invertRowsBox_ = nullptr;
    NEdit* nameEdit_ = nullptr;
    NColorSelectButton* colorButton_ = nullptr;
    NTracker* minTracker_ = nullptr;
    NTracker* maxTracker_ = nullptr;
    NTracker* rowTracker_ = nullptr;
    NTracker* heightTracker_ = nullptr;
    NPresetManagerT<NAreasEditor> presets_;
};
