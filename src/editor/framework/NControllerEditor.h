#pragma once

#include "foundation/containers/NStringList.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NModelListItems.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "plugin/adapter/NMIDIControllers.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetManagerT.h"
#include "values/NValueEnum.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"
#include "values/NValueUnits.h"
#include "values/NVector2D.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class NAudioEffectPluginToAudioPluginAdapter;
class NButton;
class NCaptionButton;
class NCheckBox;
class NObject;
class NPanel;
class NSwitcher;
class NTracker;
class NXMLItem;
struct NOnClickParams;
struct NOnNotifyParams;
template <class T> struct NOnItemParams;

/// The window "MIDI settings" (id "MIDISettings"): the user maps MIDI controllers and notes onto the
/// plug-in's parameters and picks the controller that steps presets, with MIDI learn.
///
/// "Controllers" and "Notes" stand side by side, "Preset switch trigger" below them. Each table has its
/// "Enable" caption button (the table's master switch; the rest of the panel is disabled while it is off),
/// the list of its 32 entries (a row's check box is the entry's "Enabled"; a click selects the entry the
/// controls below edit), a "Parameter" button that opens the parameter selector and shows the entry's
/// parameter, a "MIDI" panel with "Learn" (the entry follows every controller or note that comes in while it
/// is on, also after another entry is selected, until the user switches it off or the window closes),
/// "Channel" ("All", "1" ... "16") and "Controller" (the 132 sources) or "Note" (0 ... 127 by name), and a
/// "Values" panel: "Value" and "Max value" (0 ... 1, shown and typed in the entry's parameter's own units),
/// "Depth" (percent), "Range mode" and "Invert" for a controller; "Mode", "Min value" and "Max value" for a
/// note controller. The trigger has "Enable", "Learn", "Channel" and "Controller". The caption's preset bar
/// keeps presets of the two tables (not the master switches, nor the trigger). Every change acts at once, a
/// mapping made by "Learn" included, and stays: "OK", "Cancel", the close box and a host that closes the
/// editor only close the window and end its learning.
///
/// The controls never point into the adapter: they edit values the window holds, and each change is
/// written through the adapter, the entry's parameter records as a host would set them (the host hears of
/// them as automation), the other settings under the plug-in lock (`EditControllers`). The window reads
/// the tables anew (`Actualise`) when the user selects an entry, when a parameter of the entries changes
/// (host automation, MIDI), after a state, preset or random settings replaced the tables, and after a
/// learned message; so it always shows the live values.
///
/// Window state: its placement only, never a value. GUI thread only; the adapter must outlive it.
class NControllerEditor : public NWindow, public NAdapterToolWindow, public NPresetDisplay {
public:
    /// The least client width of the window, in style units.
    static constexpr int32_t kMinimalWidth = 600;

    /// Builds the window over `adapter` (not shown): entries without a parameter take the identifier of
    /// the parameter at their index; entry `controller` (0 ... 31; otherwise the first) is selected and,
    /// with `learn`, learns.
    NControllerEditor(NAudioEffectPluginToAudioPluginAdapter& adapter, int32_t controller, bool learn);
    ~NControllerEditor() override;

    // NAdapterToolWindow.
    bool IsOpen() const noexcept override;
    /// Ends an open parameter selector with Cancel and hides the window.
    void Close() noexcept override;
    /// Shows the window above `owner`'s window (see `NControl::ShowAsToolWindow`); it is open from now on.
    void ShowAsToolWindow(NControl* owner);
    NButton& GetOkButton() const noexcept { return *ok_; }
    NButton& GetCancelButton() const noexcept { return *cancel_; }

    /// Reads the selected entries, the master switches and the trigger under the plug-in lock and shows
    /// them; refreshes both lists. Posts nothing.
    void Actualise() override;

    /// Selects an entry of a table for the controls below its list; an index outside 0 ... 31 selects
    /// none. Posts nothing.
    void SelectController(int32_t entry);
    void SelectNoteController(int32_t entry);
    int32_t GetSelectedController() const noexcept { return controller_; }
    int32_t GetSelectedNoteController() const noexcept { return note_; }
    /// The learn flags of the entries and of the trigger; setting one shows it on the "Learn" button of its
    /// entry when that is selected. Closing or hiding the window clears them all.
    bool IsControllerLearning(int32_t entry) const noexcept;
    bool IsNoteControllerLearning(int32_t entry) const noexcept;
    bool IsTriggerLearning() const noexcept { return triggerLearning_; }
    void SetControllerLearning(int32_t entry, bool on);
    void SetNoteControllerLearning(int32_t entry, bool on);
    void SetTriggerLearning(bool on);

    /// Runs the parameter selector for the selected entry of a table; a chosen parameter becomes the
    /// entry's (index and identifier) and its button's text. Nothing after Cancel or when the window went
    /// meanwhile.
    void ChooseControllerParameter();
    void ChooseNoteControllerParameter();

    /// Learned messages (GUI thread): every learning controller entry, and the trigger when it learns,
    /// takes (channel, source); every learning note entry takes (channel, note).
    void OnControllerLearn(NOnItemParams<NVector2DT<int>>& params);
    void OnNoteLearn(NOnItemParams<NVector2DT<int>>& params);

    // Presets of the two tables.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    NPresetManagerT<NControllerEditor>& GetPresetManager() noexcept { return presets_; }

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

    /// "0 - Bank select" ... "127 - Poly on", then "Aftertouch", "Pitch-bend", "Velocity (on & off)" and
    /// "Velocity (on)": the texts of sources 0 ... 131.
    static NStringList MakeSourceNames();

    // The parts, for layouts, help and tests.
    NAudioEffectPluginToAudioPluginAdapter& GetAdapter() const noexcept { return adapter_; }
    NPanel& GetControllersPanel() const noexcept { return *controllerTable_.panel; }
    NPanel& GetNotesPanel() const noexcept { return *noteTable_.panel; }
    NPanel& GetTriggerPanel() const noexcept { return *triggerPanel_; }
    NControllerListBox& GetControllerList() const noexcept { return *controllerList_; }
    NNoteControllerListBox& GetNoteControllerList() const noexcept { return *noteList_; }
    NButton& GetControllerParameterButton() const noexcept { return *controllerTable_.parameter; }
    NButton& GetNoteParameterButton() const noexcept { return *noteTable_.parameter; }
    NCaptionButton& GetControllersEnableButton() const noexcept { return *controllerTable_.enable; }
    NCaptionButton& GetNotesEnableButton() const noexcept { return *noteTable_.enable; }
    NCaptionButton& GetTriggerEnableButton() const noexcept { return *triggerEnable_; }
    NCaptionButton& GetControllerLearnButton() const noexcept { return *controllerTable_.learn; }
    NCaptionButton& GetNoteLearnButton() const noexcept { return *noteTable_.learn; }
    NCaptionButton& GetTriggerLearnButton() const noexcept { return *triggerLearn_; }
    NSwitcher& GetControllerChannel() const noexcept { return *controllerTable_.channel; }
    NSwitcher& GetControllerSource() const noexcept { return *controllerSource_; }
    NTracker& GetControllerValue() const noexcept { return *controllerValue_; }
    NTracker& GetControllerMaxValue() const noexcept { return *controllerMaxValue_; }
    NTracker& GetControllerDepth() const noexcept { return *controllerDepth_; }
    NSwitcher& GetControllerRangeMode() const noexcept { return *controllerRangeMode_; }
    NCheckBox& GetControllerInvert() const noexcept { return *controllerInvert_; }
    NSwitcher& GetNoteChannel() const noexcept { return *noteTable_.channel; }
    NTracker& GetNoteNumber() const noexcept { return *noteNumber_; }
    NSwitcher& GetNoteMode() const noexcept { return *noteMode_; }
    NTracker& GetNoteMinValue() const noexcept { return *noteMinValue_; }
    NTracker& GetNoteMaxValue() const noexcept { return *noteMaxValue_; }
    NSwitcher& GetTriggerChannel() const noexcept { return *triggerChannel_; }
    NSwitcher& GetTriggerSource() const noexcept { return *triggerSource_; }

private:
    /// Which setting a control edits.
    enum class Setting : uint8_t {
        ControllerChannel,
        ControllerSource,
        ControllerValue,
        ControllerMaxValue,
        ControllerDepth,
        ControllerRangeMode,
        ControllerInvert,
        NoteChannel,
        NoteNumber,
        NoteMode,
        NoteMinValue,
        NoteMaxValue,
        TriggerChannel,
        TriggerSource,
    };
    /// The selected entries' settings, the master switches and the trigger.
    struct Edited {
        bool controllersEnabled = false;
        bool notesEnabled = false;
        bool triggerEnabled = false;
        int32_t controllerParameter = 0;
        NString controllerParameterName;
        int32_t controllerChannel = kMIDIChannelAll;
        int32_t controllerSource = 1;
        double controllerValue = 0.0;
        double controllerMaxValue = 1.0;
        double controllerDepth = 1.0;
        int32_t controllerRangeMode = static_cast<int32_t>(NRangeMode::Interval);
        char controllerInvert = 0;
        int32_t noteParameter = 0;
        NString noteParameterName;
        int32_t noteChannel = kMIDIChannelAll;
        int32_t noteNumber = 48;
        int32_t noteMode = static_cast<int32_t>(NNoteControllerMode::Logarithmic);
        double noteMinValue = 0.0;
        double noteMaxValue = 1.0;
        int32_t triggerChannel = kMIDIChannelAll;
        int32_t triggerSource = 0;
    };

    /// The controls that both tables have.
    struct Table {
        NPanel* panel = nullptr;
        NCaptionButton* enable = nullptr;
        NButton* parameter = nullptr;
        /// The sub-panel "MIDI", with "Learn" and "Channel".
        NPanel* midi = nullptr;
        NCaptionButton* learn = nullptr;
        NSwitcher* channel = nullptr;
        /// The sub-panel "Values", whose value controls show in the units of the entry's parameter.
        NPanel* values = nullptr;
    };
    /// A fraction 0 ... 1 of an entry's parameter, whose texts at every position are the parameter's, so
    /// that the value button is measured for the parameter's widest text.
    class ParameterFraction final : public NValueDouble {
    public:
        ParameterFraction(double& fraction, const NAudioEffectPluginToAudioPluginAdapter& adapter,
                          const int32_t& index);
        NString GetTextAtPosition(double position) const override;

    private:
        const NAudioEffectPluginToAudioPluginAdapter& adapter_;
        /// The index of the entry's parameter, as the window last read it.
        const int32_t& index_;
    };
    /// What tells the two tables' shared controls apart: their ids, texts, the values they edit and the
    /// handler of the list's selection.
    struct TableDescription {
        const char* id;
        const char* caption;
        const char* help;
        const char* enableHelp;
        const char* listId;
        NValueList<NString> NControllerEditor::*channelValue;
        Setting channelSetting;
        /// The two values shown in the units of the parameter that `Edited::*parameter` indexes.
        ParameterFraction NControllerEditor::*lowValue;
        ParameterFraction NControllerEditor::*highValue;
        int32_t Edited::*parameter;
        void (NControllerEditor::*onSelect)(NOnNotifyParams&);
    };

    void NameUnnamedEntries();
    void BuildControllers();
    void BuildNotes();
    void BuildTrigger();
    /// Builds a table's panel with its shared controls into `table` and its list of rows of `Item`, which it
    /// returns; the table's own value controls go into `table.midi` and `table.values` afterwards.
    template <class Item>
    NListBoxT<NList<Item, NOwnership::Owned>>& BuildTable(const TableDescription& description, Table& table);
    NPanel& AddSubPanel(NPanel& parent, const char* id, const char* caption);
    /// The panel is as tall as its content, not the style's default panel size.
    static void FitToContent(NPanel& panel);
    static void StackTable(const Table& table, NControl& list);
    /// The value boxes of a table's column take one width: each is measured over the texts of all.
    static void MeasureAlike(std::initializer_list<NTracker*> trackers);
    NCaptionButton& AddCaptionSwitch(NControl& control, const char* id, const char* label, const char* help);
    NSwitcher& AddSwitcher(NPanel& panel, const char* label, const char* id, NValue& value, Setting setting,
                           const char* help);
    NTracker& AddTracker(NPanel& panel, const char* label, const char* id, NValue& value, Setting setting,
                         const char* help);
    /// Installs the text callback that shows and reads `value` in the units of the parameter at `*index`.
    void ShowInParameterUnits(ParameterFraction& value, const int32_t& index);
    /// The enabled state of the three panels' contents from the master switches.
    void ShowEnabledStates();
    void ShowLearnButtons();
    void WriteSetting(Setting setting);
    void ChooseParameter(bool notes);
    /// The text of a Parameter button: the parameter's identifier, "-" for none.
    static NString ParameterText(const NString& identifier);

    // Handlers.
    void OnSettingChange(NOnNotifyParams& params);
    void OnControllerSelect(NOnNotifyParams& params);
    void OnNoteSelect(NOnNotifyParams& params);
    void OnEnable(NOnItemParams<NCaptionButton*>& params);
    void OnLearn(NOnItemParams<NCaptionButton*>& params);
    void OnParameterButton(NOnClickParams& params);
    void OnTablesChanged(NOnNotifyParams& params);
    /// A state, preset or random settings replaced the tables.
    void OnTablesReplaced(NOnNotifyParams& params);
    /// Hidden by any way: the window is no longer open.
    void OnWindowClose(NOnNotifyParams& params);
    /// Not open and learning nothing.
    void Closed();

    NAudioEffectPluginToAudioPluginAdapter& adapter_;
    NStringList sourceNames_;
    NStringList channelNames_;
    std::array<bool, NMIDIControllerSet::kEntries> controllerLearning_{};
    std::array<bool, NMIDIControllerSet::kEntries> noteLearning_{};
    bool triggerLearning_ = false;
    bool open_ = false;
    int32_t controller_ = -1;
    int32_t note_ = -1;
    /// The parameter selector while it is shown.
    NControlWatch selector_;
    /// The value controls and what each edits.
    std::vector<std::pair<const NObject*, Setting>> settings_;

    /// What the controls edit and show, as last read from the adapter or written to it.
    Edited edited_;

    NValueList<NString> controllerChannelValue_;
    NValueList<NString> controllerSourceValue_;
    ParameterFraction controllerValueValue_;
    ParameterFraction controllerMaxValueValue_;
    NValuePercents controllerDepthValue_;
    NValueEnumBase controllerRangeModeValue_;
    NValueList<NString> noteChannelValue_;
    NValueMIDINote noteNumberValue_;
    NValueEnumBase noteModeValue_;
    ParameterFraction noteMinValueValue_;
    ParameterFraction noteMaxValueValue_;
    NValueList<NString> triggerChannelValue_;
    NValueList<NString> triggerSourceValue_;

    Table controllerTable_;
    Table noteTable_;
    NPanel* triggerPanel_ = nullptr;
    NControllerListBox* controllerList_ = nullptr;
    NNoteControllerListBox* noteList_ = nullptr;
    NCaptionButton* triggerEnable_ = nullptr;
    NCaptionButton* triggerLearn_ = nullptr;
    NSwitcher* controllerSource_ = nullptr;
    NTracker* controllerValue_ = nullptr;
    NTracker* controllerMaxValue_ = nullptr;
    NTracker* controllerDepth_ = nullptr;
    NSwitcher* controllerRangeMode_ = nullptr;
    NCheckBox* controllerInvert_ = nullptr;
    NTracker* noteNumber_ = nullptr;
    NSwitcher* noteMode_ = nullptr;
    NTracker* noteMinValue_ = nullptr;
    NTracker* noteMaxValue_ = nullptr;
    NSwitcher* triggerChannel_ = nullptr;
    NSwitcher* triggerSource_ = nullptr;
    NButton* ok_ = nullptr;
    NButton* cancel_ = nullptr;
    NPresetManagerT<NControllerEditor> presets_;
};
