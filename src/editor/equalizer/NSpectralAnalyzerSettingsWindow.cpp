/*
 * Builds the form that edits a spectral analyser's settings in place and passes what follows from
 * each change on to the view. The number, choice and switch controls work on the analyser's own
 * settings under the plug-in lock, while the colours are edited in copies and written back. While
 * building, the window records its setting controls in lists together with a mask of actions; a
 * change handler looks up its sender there and hands the mask to `Apply`. `Refresh` runs the other
 * way, from the timer, a loaded preset or a paste, and brings the controls up to date with
 * settings changed elsewhere.
 */
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"

#include "data/xml/NXMLItem.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NTaggedData.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLockedValue.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/presets/NPresetBar.h"
#include "gui/system/NSystemEvent.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"
#include "values/NValueEnum.h"
#include "values/NValueList.h"
#include "values/NValueUnits.h"

#include <algorithm>

namespace {

using Settings = NSpectralAnalyzerSettings;
using Flag = NSpectralAnalyzerToolbar::Flag;

constexpr int32_t kMinimalWidth = 300;
constexpr int32_t kSwitchHeight = 32;
constexpr int32_t kRowButtonHeight = 24;
/// The least width of the sonogram's opacity beside its colours (dense form), in style units.
constexpr int32_t kOpacityColumnWidth = 280;
constexpr int32_t kGraphWidth = 500;
constexpr int32_t kGraphHeight = 300;
constexpr int32_t kDbStep = 10;
/// The tag under which a copy button keeps its processor's index.
constexpr int32_t kProcessorTag = 0;

// Indexed by row: the processors in the order of `Settings::processors`, then the comparison.
// `BuildAppearance` runs up to and including `kComparisonRow`, so this table needs
// `kSpectralProcessorKinds` + 1 entries. The untranslated text also serves as the ID of the row's
// button and options container.
constexpr const char* kRowNames[] = {"Average", "Average (infinite)", "Maximum", "Maximum (infinite)",
                                     "Comparison"};
// One past the last processor index. Rows below it index `processors`, and this one selects the
// comparison in `Look`.
constexpr int32_t kComparisonRow = kSpectralProcessorKinds;
// The position in this table is the number stored in `viewType`, which the graphs read as no
// bands, 30 bands or 10 bands. Reordering the names would change the meaning of stored settings.
constexpr const char* kViewTypes[] = {"Normal", "1/3 oct", "1 oct"};

/// A number's storage inside the settings, as the value classes bind it.
template <class T> NValueRef<T> Bound(T& variable) {
    return NValueRef<T>::Bind(variable);
}

/// An enumerated setting as a choice among `names`: the choice works on an index of its own, which each
/// step takes from the setting and, when it may have changed it, writes back. Used inside an
/// `NLockedValue`, which holds the plug-in lock around each step.
template <class E> class EnumSettingValue final : public NValue {
public:
    // Must run under the plug-in lock, hence `Locked` at the places that make it. The choice is
    // bound to `index_`, not to the setting, because the setting is an enum and the choice works
    // on an int.
    EnumSettingValue(E& setting, const NEnumNames& names, E initial)
        : setting_(setting), index_(static_cast<int>(setting)), choice_(NValueRef<int>::Bind(index_), names) {
        // Making the choice may have limited `index_` to the range of the names, so the result
        // goes back into the setting before anything reads it.
        setting_ = static_cast<E>(index_);
        choice_.SetDefaultValue(static_cast<int>(initial));
    }

    NString GetStorageText() const override {
        return Read([](NValue& choice) { return choice.GetStorageText(); });
    }
    void SetStorageText(const NString& text) override {
        Write([&text](NValue& choice) { choice.SetStorageText(text); });
    }
    bool SetDefault() override {
        return Write([](NValue& choice) { return choice.SetDefault(); });
    }
    bool Store(NXMLItem& item) const override {
        return Read([&item](NValue& choice) { return choice.Store(item); });
    }
    void Load(NXMLItem& item) override {
        Write([&item](NValue& choice) { choice.Load(item); });
    }
    // Answered by the choice directly, without first taking the setting into `index_`, as are the
    // step count and the texts for a given position or step: the caller passes what is asked
    // about, or asks about the list as a whole.
    NValueType GetValueType() const override { return choice_.GetValueType(); }
    NString FormatText() const override {
        return Read([](NValue& choice) { return choice.GetText(); });
    }
    NString GetTextAtPosition(double position) const override { return choice_.GetTextAtPosition(position); }
    bool ParseText(const NString& text) override {
        return Write([&text](NValue& choice) { return choice.SetText(text); });
    }
    void Validate() override {
        Write([](NValue& choice) { choice.Validate(); });
    }
    bool StepAccelerated(int steps, int acceleration) override {
        return Write([=](NValue& choice) { return choice.StepAccelerated(steps, acceleration); });
    }
    bool StepFine(int steps) override {
        return Write([steps](NValue& choice) { return choice.StepFine(steps); });
    }
    double GetNormalized() const override {
        return Read([](NValue& choice) { return choice.GetNormalized(); });
    }
    bool SetNormalized(double position) override {
        return Write([position](NValue& choice) { return choice.SetNormalized(position); });
    }
    int GetStepCount() const override { return choice_.GetStepCount(); }
    NString GetStepText(int index) const override { return choice_.GetStepText(index); }
    bool SetStep(int index) override {
        return Write([index](NValue& choice) { return choice.SetStep(index); });
    }

private:
    // Takes the setting afresh before the step, since other code can change it between two calls,
    // and writes nothing back. It is const, which is why `index_` and `choice_` are mutable.
    template <class F> auto Read(F&& step) const {
        index_ = static_cast<int>(setting_);
        return step(choice_);
    }
    // Example: the setting is 0 and `SetStep(2)` is called. `index_` becomes 0, the choice moves
    // it to 2 and gives its result, then `writeBack` stores 2 in the setting. The deduced return
    // type lets the same helper serve steps that return bool and steps that return nothing.
    template <class F> auto Write(F&& step) {
        index_ = static_cast<int>(setting_);
        // The write-back sits in a destructor so that it happens after the return value is made,
        // and also when the step throws. The setting therefore never lags behind `index_` once the
        // call has ended.
        struct WriteBack {
            EnumSettingValue& value;
            ~WriteBack() { value.setting_ = static_cast<E>(value.index_); }
        } writeBack{*this};
        return step(choice_);
    }

    // A reference into the analyser's settings, so the settings must outlive this value.
    E& setting_;
    // Declared before `choice_`, because members are made in the order of declaration and the
    // choice binds to this variable in its constructor.
    mutable int index_;
    mutable NValueEnumBase choice_;
};

/// `value` with the default that resetting it restores (a bound value's default is otherwise the setting
/// found when it is made).
template <class V, class T> std::unique_ptr<V> WithDefault(std::unique_ptr<V> value, T initial) {
    value->SetDefaultValue(initial);
    return value;
}

/// Makes a value bound to a setting: its constructor limits the setting to its range, a write, so under
/// the plug-in lock.
template <class V, class... Arguments>
std::unique_ptr<V> Locked(NSynchronizer* lock, Arguments&&... arguments) {
    // Held just for the construction. Later reads and writes are locked by the `NLockedValue` that
    // the builders wrap around the result.
    NSynchronizerLocker locker(lock);
    return std::make_unique<V>(std::forward<Arguments>(arguments)...);
}

/// The look of a row: a processor's or, for `kComparisonRow`, the comparison's.
NSpectralGraphSettings& Look(Settings& s, int32_t row) {
    // Gives a reference into `s`, not a copy, so the colour reads and writes of this window use it
    // while they hold the plug-in lock. `row` must be from 0 to `kComparisonRow`; it isn't
    // checked.
    return row == kComparisonRow ? s.comparison : s.processors[static_cast<size_t>(row)];
}

/// Whether two curves are drawn alike: the same ranges and points (everything a point stores but its
/// serial).
bool SameCurve(const NEnvelope& a, const NEnvelope& b) noexcept {
    // Unequal point counts end the comparison here, so the loop below can index both curves by the
    // same `i`.
    if (a.GetPointCount() != b.GetPointCount() || a.GetMinX() != b.GetMinX() || a.GetMaxX() != b.GetMaxX() ||
        a.GetMinY() != b.GetMinY() || a.GetMaxY() != b.GetMaxY())
        return false;
    for (int32_t i = 0; i < a.GetPointCount(); ++i) {
        const NEnvelopePoint& p = a.GetPoint(i);
        const NEnvelopePoint& q = b.GetPoint(i);
        // Exact comparison of the numbers is enough, as both sides are snapshots of one curve: an
        // untouched curve gives the same values again, and a difference costs no more than a
        // repaint.
        if (p.x != q.x || p.y != q.y || p.flags != q.flags || p.cx != q.cx || p.c != q.c ||
            p.smoothX1 != q.smoothX1 || p.smoothX2 != q.smoothX2 || p.type != q.type ||
            p.smoothingType != q.smoothingType)
            return false;
    }
    return true;
}

/// The object a tagged-data slot carries: the processor index of a copy button.
class ProcessorIndex final : public NObject {
public:
    // Derived from `NObject` so that the button's tagged data can own it and `OnCompareCopy` can
    // recover it with a `dynamic_cast`.
    explicit ProcessorIndex(int32_t index) : index(index) {}
    int32_t index;
};

} // namespace

/// Tells the window of a prefilter preset: the curve changed.
class NSpectralAnalyzerSettingsWindow::PrefilterDisplay final : public NPresetDisplay {
public:
    // A separate display object is needed because the window is already the display of `presets_`,
    // where `RepaintAfterPreset` means a full `Refresh`. A curve preset changes nothing but the
    // prefilter, so here the analyser is configured without a rebuild.
    explicit PrefilterDisplay(NSpectralAnalyzerSettingsWindow& window) : window_(window) {}
    NObject* GetPresetParent() noexcept override { return &window_; }
    void RepaintAfterPreset() override { window_.Apply(kConfigure); }

private:
    NSpectralAnalyzerSettingsWindow& window_;
};

// The builders run in the order in which the strips are stacked: switches, display values, button
// bar, tabs. `BuildSwitches` must also precede `BuildTabs`, which moves the switches in the dense
// form. The analyser's control kind is clamped to 0 … 2 before the cast, so a stored 7 is taken as
// 2 and −1 as 0.
NSpectralAnalyzerSettingsWindow::NSpectralAnalyzerSettingsWindow(NSpectralAnalyzerView& view, bool full,
                                                                 Density density)
    : NWindow(nullptr, kWindowId, NTranslate("Analyzer settings"), false), view_(view), full_(full),
      density_(density),
      kind_(static_cast<NValueControlKind>(std::clamp(view.GetAnalyzer().GetControlKind(), 0, 2))),
      prefilterAxis_(kPrefilterMinDb, kPrefilterMaxDb, kDbStep, true),
      prefilterDisplay_(std::make_unique<PrefilterDisplay>(*this)) {
    SetMinimalClientSize(kMinimalWidth, 0);
    {
        NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
        // The colour editor works on this copy; `OnSonogramColorsChange` carries it back into the
        // settings under the lock.
        sonogramColors_ = view_.GetAnalyzer().Settings().sonogramColors;
    }
    // Remembers what the setting held when the window last saw it. `Refresh` compares the setting
    // with this, not with the copy being edited, to notice a change made elsewhere.
    knownSonogramColors_ = sonogramColors_;
    presets_.SetLibraryName(kPresetLibrary);
    // The managed object is the window itself, so a preset goes through `LoadPreset` and
    // `StoreNewPreset` and covers the analyser's stored state, unlike the prefilter presets, which
    // cover one curve.
    presets_.SetManagedObject(this);
    presets_.SetDisplay(this);
    NAddPresetButtons(presets_, *this, true, false);

    // `BuildSwitches` picks this layout up as the last one in the list, so no other layout may be
    // made between the two lines.
    MakeLayout<NLayoutTop>();
    BuildSwitches();
    BuildDisplayValues();
    // The bar takes its strip before the pages take the rest.
    NMakeOkCancelButtonBar(*this, false);
    BuildTabs();
    // The state file keeps where the window was and its tab, never a value: the values are the analyser's.
    for (NControl* child : GetChildren())
        child->EditState().enableSaveState = child == tabs_;
    // Comes last because it dims the option panels that `BuildTabs` has just created.
    UpdateOptionPanels();
}

NSpectralAnalyzerSettingsWindow::~NSpectralAnalyzerSettingsWindow() {
    // First of all, so that no timer tick runs `Refresh` on controls that are being deleted.
    StopTimer();
    // Detached only while the manager still points at this window, so that a display set by
    // someone else stays in place.
    if (presets_.GetDisplay() == this)
        presets_.SetDisplay(nullptr);
    if (prefilterPresets_.GetDisplay() == prefilterDisplay_.get())
        prefilterPresets_.SetDisplay(nullptr);
    // The controls go while the graph, the axis and the colours they show still live.
    NCatchAll("NSpectralAnalyzerSettingsWindow::~NSpectralAnalyzerSettingsWindow",
              [this] { DeleteChildren(); });
}

// ---- Building.

void NSpectralAnalyzerSettingsWindow::BuildSwitches() {
    // The dense form puts them into the tabs' row (`BuildTabs`).
    NLayout* row = density_ == Density::Dense ? nullptr : GetLayouts()[GetLayouts().GetCount() - 1];
    // The full form alone offers the main switch; Freeze and Normalize below are part of both
    // forms. Switching the analyser calls for a rebuild as well as new appearance, panels and
    // toolbar.
    if (full_)
        AddSwitch(
            *this, row, "enabled",
            NMakeTextIconContent(NTranslate("Enable"), NStdIcon::Enable, NContentLayout::ImageLeft),
            [](Settings& s) -> bool& { return s.enabled; }, kAppearance | kRebuild | kPanels | kToolbar,
            NTranslate("<name>Enable button</name> enables the analyzer."));
    // Toggling writes the setting itself, so for Freeze, as for Normalize, the toolbar is the one
    // thing left to bring in line.
    AddSwitch(
        *this, row, "freeze",
        NMakeTextIconContent(NTranslate("Freeze"), NStdIcon::Pause, NContentLayout::ImageLeft),
        [](Settings& s) -> bool& { return s.freeze; }, kToolbar,
        NTranslate("<name>Freeze button</name> stops processing temporarily."));
    AddSwitch(
        *this, row, "normalize",
        NMakeTextIconContent(NTranslate("Normalize"), NStdIcon::Process, NContentLayout::ImageLeft),
        [](Settings& s) -> bool& { return s.normalize; }, kToolbar,
        NTranslate("<name>Normalize button</name> makes the loudest frequency reach 0dB."));
    // At this point `flags_` holds nothing but the switches made above. The check boxes join the
    // list later, from `BuildTabs`, and so keep their own font and height.
    for (const FlagControl& entry : flags_) {
        entry.control->SetFont(NStdFont::Normal);
        entry.control->SetMinimalClientSize(0, density_ == Density::Dense ? kRowButtonHeight : kSwitchHeight);
    }
}

// Taking the reference to the settings needs no lock, because nothing is read through it here: the
// fields are first touched inside `Locked`.
void NSpectralAnalyzerSettingsWindow::BuildDisplayValues() {
    Settings& s = view_.GetAnalyzer().Settings();
    NSynchronizer* lock = view_.GetAnalyzer().GetLock();
    MakeLayout<NLayoutOccupyBorder>(0, 6, 0, 6);
    // Knobs and value buttons take two columns each, a labelled tracker or the view type label and field.
    const bool rowOfKnobs = full_ && kind_ != NValueControlKind::Tracker;
    const bool dense = density_ == Density::Dense;
    // Full form with knobs: Opacity, Averaging and Smoothness take 3 × 2 = 6 columns, and the view
    // type's label and field make it 8, so the dense form fits one row and the normal form puts
    // the view type on a second. With trackers the dense form shows two label and control pairs
    // per row, the normal form one.
    MakeLayout<NLayoutGrid>(rowOfKnobs ? (dense ? 8 : 6) : dense ? 4 : 2);
    AddValue(*this, WithDefault(Locked<NValuePercents>(lock, Bound(s.alpha), 0.0, 1.0), 0.5), "Opacity",
             "Opacity", kAppearance | kPanels,
             "<name>Opacity</name> controls opacity of all analyzer graphs.");
    if (full_) {
        auto averaging = Locked<NValueTimeMS>(lock, Bound(s.averageLength), 0.0, 1.0);
        averaging->SetFineStep(0.001);
        averaging->SetCoarseStep(0.01);
        averaging->SetDefaultValue(0.1);
        AddValue(
            *this, std::move(averaging), "Averaging", "Averaging", kRebuild,
            "<name>Averaging</name> makes the analyser show mean values over a specified period of time, "
            "which makes the values \"jump\" less and display more user-friendly value, which is however "
            "not so accurate in the time-domain.");
        // Smoothness has an action of its own because storing the number isn't enough: `Apply`
        // passes it to the analyser through `SetSmoothness`.
        auto smoothness = Locked<NValuePercents>(lock, Bound(s.smoothness), 0.0, 0.2);
        smoothness->SetDefaultValue(0.01);
        AddValue(
            *this, std::move(smoothness), "Smoothness", "Smoothness", kSmoothness,
            "<name>Smoothness</name> makes the analyser smooth out the curve, so it contains less buming. "
            "It approximates energy in each frequency and resulting graph should be easier to "
            "understand.");
    }
    // Filled before the selector is made, since the value below takes the list together with its
    // count.
    for (const char* name : kViewTypes)
        viewTypes_.Add(NTranslate(name));
    auto& viewType = AddChild<NSelector>(
        u"ViewType",
        NOwnedPointer<NValue>(std::make_unique<NLockedValue>(
            WithDefault(
                Locked<NValueList<NString>>(lock, Bound(s.viewType), viewTypes_, viewTypes_.GetCount()), 0),
            view_.GetAnalyzer().GetLock())));
    // In the field of the switchers beside it, so that it reads as one choice of three.
    viewType.SetControlType(NControlType::Switcher);
    viewType.SetHelpText(NTranslate(
        "<name>View type</name> controls the way the spectrum is displayed. By default a smooth curve is "
        "presented. This view provides the best resolution and detail, but other modes (1/3 octave, 1 "
        "octave) "
        "may be easier to read."));
    AddLabeledControl(NTranslate("View type"), &viewType);
    // Mask 0 means that a new view type calls for no further work from the window. The entry is
    // still needed, so that `Refresh` updates the selector when the setting changes elsewhere.
    values_.push_back({&viewType, 0});
}

void NSpectralAnalyzerSettingsWindow::BuildTabs() {
    MakeLayout<NLayoutOccupyBorder>(0, 6, 0, 0);
    auto& tabs = AddChild<NTabSet>(u"Header");
    // Kept for the constructor, which lets the tab set alone save its state.
    tabs_ = &tabs;
    tabs.SetFont(NStdFont::Large1);
    NLayout& tabRow = MakeLayout<NLayoutTop>();
    tabRow.AddControl(tabs);
    // Dense: the switches keep their own width at the right of the tabs, one band less on a low screen.
    if (density_ == Density::Dense)
        for (const FlagControl& entry : flags_) {
            // This loop must stay ahead of the page builders below: they append their check boxes
            // and row buttons to `flags_`, and those would otherwise be pulled into the tabs' row
            // too.
            entry.control->SetLayoutRatio(0, entry.control->GetLayoutRatioY());
            tabRow.AddControl(*entry.control);
        }
    tabs.SetHelpText(NTranslate(
        "<name>Settings tab</name> contains the main analyzers settings - measurement & display options. "
        "<name>Prefiltering tab</name> contains a weighting filter settings. This basically lets you adjust "
        "gain to each frequency and can be used to simulate human auditory system for example."));
    auto& pages = MakeLayout<NLayoutSwitch>();
    auto& settings = AddChild<NContainer>(u"Settings");
    auto& prefilter = AddChild<NContainer>(u"Prefilter");
    pages.AddControl(settings);
    pages.AddControl(prefilter);
    tabs.AddTab(NMakeTextContent(NTranslate("Settings")), &settings);
    tabs.AddTab(NMakeTextContent(NTranslate("Prefiltering")), &prefilter);
    // The three calls stack their panels from the top of the page. The sonogram comes last because
    // its panel is linked to take the space that the other two leave.
    BuildBasic(settings);
    BuildAppearance(settings);
    BuildSonogram(settings);
    BuildPrefilter(prefilter);
    tabs.Actualise();
}

void NSpectralAnalyzerSettingsWindow::BuildBasic(NControl& page) {
    Settings& s = view_.GetAnalyzer().Settings();
    NSynchronizer* lock = view_.GetAnalyzer().GetLock();
    auto& panel = page.AddChild<NPanel>(u"Basic", true);
    panel.SetCaption(NTranslate("Basic settings"));
    page.MakeLayout<NLayoutTop>().AddControl(panel);
    // The boxes in a row along the panel's top, the values below them.
    auto& column = panel.AddChild<NContainer>(u"BasicSwitches");
    panel.MakeLayout<NLayoutTop>().AddControl(column);
    NLayout& boxes = column.MakeLayout<NLayoutHorizontal>();
    AddCheckBox(
        column, boxes, "SuperResolution", "Super-resolution mode",
        [](Settings& x) -> bool& { return x.superResolution; }, kRebuild,
        "<name>Super-resolution mode</name> activates a special processing algorithm, which provides "
        "high resolution even in low frequency spectrum. Using standard FFT algorithms you can increase "
        "FFT size to get better bass resolution, but this also slows down the response. "
        "Super-resolution mode performs complicated processing, which keeps quick response in high "
        "frequencies as they are naturally quicker, but also highly enhances bass spectrum resolution. "
        "It requires additional CPU power.");
    // Mask 0, as for "Enable when hidden": the toggled setting is the whole change and `Apply` has
    // nothing to add. Super-resolution above needs `kRebuild`.
    AddCheckBox(
        column, boxes, "MaximizedSmoothing", "Analytical smoothing",
        [](Settings& x) -> bool& { return x.maximizedSmoothing; }, 0,
        "<name>Analytical smoothing mode</name> activates a more complicated smoothing algorithm, which "
        "provides more accurate results, however it may require much more CPU power. Unlike normal "
        "smoothing this method doesn't change proportions of frequencies with higher magnitudes. It is "
        "useful mostly for technical analysis and for most musical signals it is often better to use "
        "the default smoothing method.");
    AddCheckBox(
        column, boxes, "EnableWhenHidden", "Enable when hidden",
        [](Settings& x) -> bool& { return x.enableWhenHidden; }, 0,
        "<name>Enable when hidden</name> causes the engine to process even when GUI is hidden. "
        "Otherwise the sonogram is stopped, therefore will not be immediately available when the GUI "
        "is shown again.");

    // Knobs and value buttons take two columns each, a labelled tracker its label's and its own.
    const bool dense = density_ == Density::Dense;
    const bool tracker = kind_ == NValueControlKind::Tracker;
    // Eight values follow. Dense knobs at 8 columns give two rows of four, dense trackers at 6
    // columns three label and tracker pairs a row, and the normal form at 4 columns two values a
    // row. In the forms that make no second grid the switchers continue in this one.
    panel.MakeLayout<NLayoutGrid>(dense ? (tracker ? 6 : 8) : 4);
    AddValue(
        panel, WithDefault(Locked<NValueGain>(lock, Bound(s.slope), -9.0, 9.0), 3.0), "Slope", "Slope",
        kConfigure,
        "<name>Slope</name> makes the analyser increase magnitude of higher frequencies, since they are "
        "typically lower in energy. 3dB per octave is a typical value, which makes pink noise horizontal "
        "as pink noise contains equal energy in each octave. Therefore if you set slope to 3dB, the "
        "response would be the same for the FFT and 1/3 octave graphs.");
    AddValue(panel, WithDefault(Locked<NValuePercents>(lock, Bound(s.deharmonize), 0.0, 1.0), 0.0),
             "Deharmonize", "Deharmonize", kConfigure,
             "<name>Deharmonize</name> tries to remove harmonics in the content and leave only fundamentals. "
             "This may help you find the dominant frequencies in the signal.");
    AddValue(
        panel, WithDefault(Locked<NValuePercents>(lock, Bound(s.decay), 0.0, 1.0), 0.0), "Decay", "Decay",
        kConfigure,
        "<name>Decay</name> controls the speed the magnitudes return to the minimum value, the silence. It "
        "is an alternative to averaging, which affects both the speed the frequencies gain and lose their "
        "magnitudes. With 0% the magnitude goes to minimum immediately. With 100% it stays the same "
        "forever, so it makes it basically computes the maximum.");
    AddValue(panel, WithDefault(Locked<NValueGain>(lock, Bound(s.gain), -48.0, 48.0), 0.0), "Gain", "Gain",
             kConfigure,
             "<name>Gain</name> makes all frequencies change magnitude by specified amount. This has no "
             "meaning when normalization is enabled.");
    // A whole number of dB from −180 to −30 that sets how far down the plot reaches. It changes
    // the picture and not the analysis, so its action is `kAppearance` and the analyser isn't
    // configured again.
    auto resolution = Locked<NValueInt>(lock, Bound(s.resolutionDb), -180, -30);
    resolution->SetFormat(NString("{+0.2} dB"));
    resolution->SetDefaultValue(-60);
    resolution->SetFineStep(1);
    resolution->SetCoarseStep(10);
    AddValue(
        panel, std::move(resolution), "Resolution", "Resolution", kAppearance,
        "<name>Resolution</name> defines vertical range on the display. Human auditory system has a "
        "resolution of about 90dB and the relevant range is usually less than 60dB. However you may want "
        "to use a higher resolution to check for technical problems - aliasing, distortion etc.");
    AddValue(panel, WithDefault(Locked<NValuePercents>(lock, Bound(s.timeResolution), 0.0, 1.0), 0.0),
             "TimeResolution", "Time resolution", kConfigure,
             "<name>Time resolution</name> improves time resolution, but lowers spectral resolution. This is "
             "typically useful for more scientific analyses, where the signal is moving quickly and you need "
             "to follow its movements quickly. This is often advantageous for sonograms with very high FFT "
             "sizes.");
    AddValue(panel, WithDefault(Locked<NValuePercents>(lock, Bound(s.peakDetection), 0.0, 1.0), 0.0),
             "PeakDetection", "Peak detection", kConfigure,
             "<name>Peak detection</name> tries to remove skirts of separate sinusoids letting you view the "
             "frequencies contained in your audio material. This may be handy when performing more "
             "scientific analyses.");
    auto threshold = Locked<NValueGain>(lock, Bound(s.peakDetectionThreshold), -100.0, 0.0);
    threshold->SetDefaultValue(-40.0);
    AddValue(panel, std::move(threshold), "PeakDetectionThreshold", "Peak threshold", kConfigure,
             "<name>Peak threshold</name> defines the level of a peak below the maximum used for peak "
             "detection. You can use this to control which peaks get through and get rid of small "
             "insignificant ones.");

    // Collects what differs between the four switchers, so that one loop can wrap, connect, record
    // and label them alike.
    struct SwitcherRow {
        const char* id;
        const char* label;
        std::unique_ptr<NValue> value;
        uint32_t actions;
        const char* help;
    };
    // The setting holds the exponent, not the factor: 0 … 12 stands for 1x … 4096x, and the
    // default 2 for 4x.
    auto overlap = Locked<NValue2Pow>(lock, Bound(s.overlapPow), 0, 12);
    overlap->SetFormat(NString("{0}x"));
    overlap->SetDefaultValue(2);
    // Also an exponent: 10 … 18 stands for 1024 … 262144 samples, and the default 12 for 4096.
    auto fftSize = Locked<NValue2Pow>(lock, Bound(s.fftSizePow), 10, 18);
    fftSize->SetDefaultValue(12);
    SwitcherRow rows[] = {
        {"ChannelMode", "Channel mode",
         Locked<EnumSettingValue<NSpectralAnalyzerChannelMode>>(
             lock, s.channelMode, NEnumNamesOf(NEnumKind::SpectralAnalyzerChannelMode),
             NSpectralAnalyzerChannelMode::Mix),
         kRebuild,
         "<name>Channel mode</name> defines which channels should be analyzed. By default all channels are "
         "merged into a mono sum, which is then analyzed. However you may want to analyze separate channels "
         "or "
         "display left and right channel at once."},
        {"Overlap", "Overlap", std::move(overlap), kRebuild,
         "<name>Overlapping</name> makes the analyser perform multiple FFT processing on the same data which "
         "results in better precision at the cost of higher CPU impact. With higher overlapping the response "
         "also speeds up."},
        {"FFTSize", "FFT size", std::move(fftSize), kRebuild,
         "<name>FFT size</name> defines FFT processing block size. It basically controls the resolution. "
         "However for higher resolution in bass content it is recommended to use super-resolution mode "
         "instead "
         "as it keeps the quick response in higher frequencies."},
        {"WindowType", "Window type",
         Locked<EnumSettingValue<NSignalWindowType>>(
             lock, s.windowType, NEnumNamesOf(NEnumKind::SignalWindowType), NSignalWindowType::Hann),
         kConfigure,
         "<name>Window type</name> defines type of the window used to preprocess source samples. This has "
         "several consequences in the frequency response, but it is a little scientific parameter. If you do "
         "not have specific requirements you can just leave this default."},
    };
    // Dense knobs and value buttons sit four a row; the labelled switchers below them two a row, which
    // keeps the form no wider than the rows of knobs.
    if (dense && !tracker)
        panel.MakeLayout<NLayoutGrid>(4);
    // By non-const reference, because the value's ownership is moved out of the row into the
    // switcher. The other fields are still valid afterwards and are used below.
    for (SwitcherRow& row : rows) {
        auto& switcher = panel.AddChild<NSwitcher>(NString(row.id),
                                                   NOwnedPointer<NValue>(std::make_unique<NLockedValue>(
                                                       std::move(row.value), view_.GetAnalyzer().GetLock())));
        switcher.SetHelpText(NTranslate(row.help));
        switcher.changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnValueChange);
        values_.push_back({&switcher, row.actions});
        panel.AddLabeledControl(NTranslate(row.label), &switcher);
    }
}

void NSpectralAnalyzerSettingsWindow::BuildAppearance(NControl& page) {
    auto& panel = page.AddChild<NPanel>(u"Appearance", true);
    panel.SetCaption(NTranslate("Appearance"));
    page.MakeLayout<NLayoutTop>().AddControl(panel);
    // Both layouts are made before the loop, so that the row buttons stand together above the
    // option panels although each pass adds to both.
    NLayout& buttons = panel.MakeLayout<NLayoutTop>();
    NLayout& options = panel.MakeLayout<NLayoutTop>();
    // The bound is inclusive: the last pass, `kComparisonRow`, builds the comparison's button and
    // options.
    for (int32_t row = 0; row <= kComparisonRow; ++row)
        BuildAppearanceRow(panel, buttons, options, row);
}

void NSpectralAnalyzerSettingsWindow::BuildAppearanceRow(NControl& panel, NLayout& buttons, NLayout& options,
                                                         int32_t row) {
    const bool comparison = row == kComparisonRow;
    // The options are the same in every row, so just the first carries the help texts. The others
    // pass an empty string, which `AddCheckBox` takes as no help.
    const bool helps = row == 0;
    const NString name(kRowNames[row]);
    const auto help = [&](const char* text) { return helps ? text : ""; };
    // The lambda captures `row` by value, since the flag is stored in `flags_` and called long
    // after this function has returned. The comparison needs a case of its own because its switch
    // is `comparisonEnable`, not a field of its look.
    Flag enabled = comparison ? Flag([](Settings& s) -> bool& { return s.comparisonEnable; })
                              : Flag([row](Settings& s) -> bool& { return Look(s, row).enabled; });
    NButton& button =
        AddSwitch(panel, &buttons, nullptr,
                  NMakeTextIconContent(NTranslate(name), NStdIcon::Enable, NContentLayout::ImageLeft),
                  std::move(enabled), kAppearance | kRebuild | kPanels, NString());
    button.SetID(name);
    button.SetFont(NStdFont::Bold);
    button.SetMinimalClientSize(0, kRowButtonHeight);

    auto& container = panel.AddChild<NContainer>(name);
    options.AddControl(container);
    // Kept by row so that `UpdateOptionPanels` can draw the options of a switched-off graph as
    // inactive.
    optionsPanels_[static_cast<size_t>(row)] = &container;
    NLayout& column = container.MakeLayout<NLayoutVertical>();
    const uint32_t look = kAppearance | kPanels;
    AddCheckBox(
        container, column, "ShowPeaks", "Show peaks",
        [row](Settings& s) -> bool& { return Look(s, row).peaks; }, look,
        help("<name>Show peaks</name> enables detection of frequencies with highest magnitudes. Displayed "
             "are those frequencies, which are at most 20dB lower than the maximum, and there may be at "
             "most 4 of them. Note that this feature requires additional CPU power. "));
    AddCheckBox(
        container, column, "ShowColorValues", "Show sonogram",
        [row](Settings& s) -> bool& { return Look(s, row).showColorValues; }, look,
        help("<name>Show sonogram</name> displays a small single-state sonogram in the bottom of the "
             "graph. This may help you compare relevant frequencies, because it is usually easier to "
             "compare colors than graph values."));
    // Unlike the other check boxes of the row, this one refreshes the toolbar as well.
    AddCheckBox(
        container, column, "ShowColorValuesFill", "Full sonogram",
        [row](Settings& s) -> bool& { return Look(s, row).showColorValuesFill; }, look | kToolbar,
        help("<name>Full sonogram</name> makes the sonogram enabled by <reference>Show "
             "sonogram</reference> fill the whole area."));
    AddCheckBox(
        container, column, "FillInterior", "Fill interior",
        [row](Settings& s) -> bool& { return Look(s, row).fill; }, look,
        help("<name>Fill interior</name> makes the resulting graph filled. Note that this takes "
             "additional CPU power."));
    AddCheckBox(
        container, column, "OverrideColor", "Override color",
        [row](Settings& s) -> bool& { return Look(s, row).overrideColor; }, look,
        help("<name>Override color</name> changes color of the graph to the one editable below."));
    NColor color;
    {
        // The lock covers just the read; the button is then made from the local copy with no lock
        // held.
        NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
        color = Look(view_.GetAnalyzer().Settings(), row).color;
    }
    // The colour and the clipboard button share the last row.
    auto& lastRow = container.AddChild<NContainer>(u"ColorRow");
    column.AddControl(lastRow);
    NLayout& lastRowLayout = lastRow.MakeLayout<NLayoutHorizontal>();
    auto& colorButton = lastRow.AddChild<NColorSelectButton>(u"Color", NValueOrReference<NColor>(color));
    colorButton.SetLayoutRatio(0, 0);
    lastRowLayout.AddControl(colorButton);
    colorButton.changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnColorChange);
    // The last field is the colour the window knows the setting to hold. Starting it at the value
    // just read keeps the first `Refresh` from treating the colour as changed elsewhere.
    colors_.push_back({&colorButton, row, look, color});

    // A processor row can be copied to the clipboard, and the comparison row is where a copied
    // spectrum is pasted, so each row gets just one of the two buttons.
    if (!comparison) {
        NButton& copy =
            NAddButton(lastRow, u"comparecopy", NMakeStdIconContent(NStdIcon::ClipboardCopy, 0),
                       NTranslate("<name><img icon=clipboardcopy> button</name> copies current state "
                                  "into a clipboard so you can paste into another analyzer for "
                                  "comparison."));
        // All copy buttons share one handler, so each carries the index of its processor in its
        // own window data, which owns the object.
        NInsertTaggedData16(copy.GetWindowData(), kProcessorTag,
                            NOwnedPointer<NObject>(std::make_unique<ProcessorIndex>(row)));
        copy.SetLayoutRatio(0, 0);
        copy.clickEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnCompareCopy);
    } else {
        NButton& paste =
            NAddButton(lastRow, u"comparepaste", NMakeStdIconContent(NStdIcon::ClipboardPaste, 0),
                       NTranslate("<name><img icon=clipboardpaste> button</name> pastes a "
                                  "comparison from system clipboard."));
        paste.SetLayoutRatio(0, 0);
        paste.clickEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnComparePaste);
    }
}

void NSpectralAnalyzerSettingsWindow::BuildSonogram(NControl& page) {
    Settings& s = view_.GetAnalyzer().Settings();
    NSynchronizer* lock = view_.GetAnalyzer().GetLock();
    auto& panel = page.AddChild<NPanel>(u"Sonogram", true);
    panel.SetCaption(NTranslate("Sonogram settings"));
    // The rest of the page below the other panels; the colours fill the panel below the opacity.
    page.SetLinkedControl(&panel);
    colorsEditor_ = &panel.AddChild<NValueToColorEditor>(u"Colors", &sonogramColors_);
    panel.SetLinkedControl(colorsEditor_);
    colorsEditor_->changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnSonogramColorsChange);
    NAddPresetButtons(colorsEditor_->GetPresetManager(), panel, true, true);
    // Dense: the opacity in a column left of the colours rather than in a row above them.
    NControl* row = &panel;
    // `row` is whichever control holds the opacity: the panel itself, or in the dense form a
    // column of its own at the left. The grid and the label below are added to it without caring
    // which.
    if (density_ == Density::Dense) {
        row = &panel.AddChild<NContainer>(u"OpacityColumn");
        row->SetMinimalClientSize(kOpacityColumnWidth, 0);
        panel.MakeLayout<NLayoutLeft>().AddControl(*row);
    }
    // A tracker whatever control kind the analyser prefers, so `AddValue` isn't used and the lock
    // wrapper, help, handler and `values_` entry are set up by hand.
    NControl* opacity = &row->AddChild<NTracker>(
        u"Opacity",
        NOwnedPointer<NValue>(std::make_unique<NLockedValue>(
            WithDefault(Locked<NValuePercents>(lock, Bound(s.sonogramAlpha), 0.0, 1.0), 1.0), lock)));
    opacity->SetHelpText(NTranslate("<name>Opacity</name> controls opacity of the sonogram."));
    opacity->changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnValueChange);
    values_.push_back({opacity, kAppearance | kPanels});
    row->MakeLayout<NLayoutGrid>(2);
    row->AddLabeledControl(NTranslate("Opacity"), opacity);
}

void NSpectralAnalyzerSettingsWindow::BuildPrefilter(NControl& page) {
    Settings& s = view_.GetAnalyzer().Settings();
    NSynchronizer* lock = view_.GetAnalyzer().GetLock();
    // Made by hand as a tracker for the same reason as the sonogram's opacity. Its action is
    // `kConfigure`, like that of the curve it scales.
    NControl* depth = &page.AddChild<NTracker>(
        u"Depth",
        NOwnedPointer<NValue>(std::make_unique<NLockedValue>(
            WithDefault(Locked<NValuePercents>(lock, Bound(s.prefilterDepth), 0.0, 1.0), 1.0), lock)));
    depth->SetHelpText(
        NTranslate("<name>Depth</name> controls the amount of prefiltering. 100% makes the analyzer "
                   "follow the prefiltering graph precisely, 0% essentially disables this feature."));
    depth->changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnValueChange);
    values_.push_back({depth, kConfigure});
    page.MakeLayout<NLayoutGrid>(2);
    page.AddLabeledControl(NTranslate("Depth"), depth);

    // The curve is edited in place, each step under the plug-in lock.
    prefilterModel_.SetLock(view_.GetAnalyzer().GetLock());
    // The model is given the analyser's own curve, so an edit reaches the setting without being
    // copied back. The lock is set beforehand, so the model has it from its first contact with the
    // curve.
    prefilterModel_.SetEnvelope(s.prefilter);
    prefilterGraph_.SetModel(prefilterModel_);
    prefilterModel_.OnChange.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnPrefilterChange);
    // Records the curve that the editor is about to show. Without it the first `RefreshPrefilter`
    // would compare against an unfilled curve and could repaint for nothing.
    prefilterModel_.TakeSnapshot(shownPrefilter_);

    auto& editor = page.AddChild<NGraphEditor>(u"Prefiltering");
    // Null until here, which `RefreshPrefilter` checks.
    prefilterEditor_ = &editor;
    editor.SetCaption(NTranslate("Prefiltering"));
    editor.SetMinimalClientSize(kGraphWidth, kGraphHeight);
    page.SetLinkedControl(&editor);
    editor.AddGraph(prefilterGraph_, true);
    // The horizontal values are base-10 logarithms of the frequency, so 1 kHz lies at 3 and 100 Hz
    // at 2. The text function set next turns them back into frequencies.
    editor.SetXRange(kAnalyzerLog10MinFrequency, kAnalyzerLog10MaxFrequency);
    editor.SetXValueToText(&NLog10FrequencyValueToText);
    editor.SetYValueToText(&NDBValueToText);
    // This axis belongs to the view and is lent by pointer, so the view must outlive the editor.
    // The dB axis below is the window's own.
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &view_.GetFrequencyAxis());
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &prefilterAxis_);

    prefilterPresets_.SetLibraryName(kPrefilterPresetLibrary);
    // The curve's model is managed here, not the window, so loading one of these presets leaves
    // the rest of the settings alone.
    prefilterPresets_.SetManagedObject(&prefilterModel_);
    prefilterPresets_.SetDisplay(prefilterDisplay_.get());
    NAddPresetButtons(prefilterPresets_, editor, true, true);
}

// `id` and `layout` may be null: a null id gives an empty ID, which the caller can set later, and
// a null layout leaves the placing to the caller, as the dense form does for the switches.
NButton& NSpectralAnalyzerSettingsWindow::AddSwitch(NControl& parent, NLayout* layout, const char* id,
                                                    NContentRef content, Flag flag, uint32_t actions,
                                                    const NString& help) {
    auto& button = parent.AddChild<NButton>(id != nullptr ? NString(id) : NString(), std::move(content));
    button.SetSwitchable(true);
    button.SetMaySwitchOff(true);
    // The state is set before the click handler is connected and before `flag` is moved into the
    // list. In the other order the flag would be empty by the time it is read.
    button.SetSwitched(NReadAnalyzerFlag(view_.GetAnalyzer(), flag));
    button.SetHelpText(help);
    if (layout != nullptr)
        layout->AddControl(button);
    button.clickEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnFlagClick);
    flags_.push_back({&button, std::move(flag), actions});
    return button;
}

// The box is created in the state of its setting, so it needs no update before its handler is
// connected.
NCheckBox& NSpectralAnalyzerSettingsWindow::AddCheckBox(NControl& parent, NLayout& layout, const char* id,
                                                        const char* caption, Flag flag, uint32_t actions,
                                                        const char* help) {
    const bool on = NReadAnalyzerFlag(view_.GetAnalyzer(), flag);
    auto& box = parent.AddChild<NCheckBox>(NString(id), NMakeTextContent(NTranslate(caption)),
                                           NValueOrReference<char>(static_cast<char>(on)));
    // An empty `help` means none. The pointer itself must not be null, as its first character is
    // read.
    if (help[0] != 0)
        box.SetHelpText(NTranslate(help));
    layout.AddControl(box);
    box.changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnFlagChange);
    flags_.push_back({&box, std::move(flag), actions});
    return box;
}

NKnob& NSpectralAnalyzerSettingsWindow::AddKnobBeside(NControl& parent, const NString& label, NString id,
                                                      NOwnedPointer<NValue> value) {
    // Knobs carry their labels and sit side by side, two grid columns each, so that the form's rows of
    // knobs are as many as the grid's columns allow rather than one knob a row.
    auto& knob = parent.AddChild<NKnob>(std::move(id), std::move(value));
    knob.SetLabel(NMakeTextContent(label));
    // The knob joins the parent's last layout if that is a grid. With no layout, or one of another
    // type, a grid of two columns is made, which holds one knob a row.
    const NList<NLayout*>& layouts = parent.GetLayouts();
    auto* grid =
        layouts.GetCount() > 0 ? dynamic_cast<NLayoutGrid*>(layouts[layouts.GetCount() - 1]) : nullptr;
    if (grid == nullptr)
        grid = &parent.MakeLayout<NLayoutGrid>(2);
    // A knob mustn't be split over two rows. In a grid of 6 columns with the cursor at 5, 5 + 2 =
    // 7 exceeds 6, so one empty cell fills the row and the knob starts the next. At 4 the sum is 6
    // and it still fits.
    if (grid->GetCursorColumn() + 2 > grid->GetColumnCount())
        grid->Append(grid->GetColumnCount() - grid->GetCursorColumn());
    grid->AddControl(knob);
    knob.SetSpans(2, 1);
    // The control was added as one cell but spans two, so the second is filled here; otherwise the
    // next control would land under this knob.
    grid->Append(1);
    return knob;
}

void NSpectralAnalyzerSettingsWindow::AddValue(NControl& parent, std::unique_ptr<NValue> value,
                                               const char* id, const char* label, uint32_t actions,
                                               const char* help) {
    // The wrapper takes the plug-in lock around later uses of the value, so controls and handlers
    // needn't lock for it themselves.
    auto locked = NOwnedPointer<NValue>(
        std::make_unique<NLockedValue>(std::move(value), view_.GetAnalyzer().GetLock()));
    NControlValue* control =
        kind_ == NValueControlKind::Knob
            ? &AddKnobBeside(parent, NTranslate(label), NString(id), std::move(locked))
            : parent.AddValueControl(kind_, NTranslate(label), NString(id), std::move(locked));
    // No control means nothing to connect. It also keeps null pointers out of `values_`, whose
    // entries `Refresh` uses unchecked.
    if (control == nullptr)
        return;
    control->SetHelpText(NTranslate(help));
    control->changeEvent.AddHandler(this, &NSpectralAnalyzerSettingsWindow::OnValueChange);
    // The mask is stored beside the control, where `OnValueChange` finds it by comparing the
    // sender's address.
    values_.push_back({control, actions});
}

// ---- Changes.

void NSpectralAnalyzerSettingsWindow::ToggleFlag(const FlagControl& entry) {
    // The setting is toggled first and the control then follows it, not the reverse. Suppose
    // Freeze was turned on elsewhere since the last `Refresh`: a click on the still unlit button
    // turns the setting off, and the button ends up off too, in agreement with it.
    const bool on = NToggleAnalyzerFlag(view_.GetAnalyzer(), entry.flag);
    if (auto* button = dynamic_cast<NButton*>(entry.control))
        button->SetSwitched(on);
    else if (auto* box = dynamic_cast<NCheckBox*>(entry.control))
        box->SetCheck(on ? NCheckBoxState::On : NCheckBoxState::Off);
    Apply(entry.actions);
}

void NSpectralAnalyzerSettingsWindow::ToggleFlagOf(const NObject* sender) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::ToggleFlagOf", [&] {
        // A linear search by address. A sender that isn't in the list changes nothing.
        for (const FlagControl& entry : flags_)
            if (entry.control == sender) {
                // The entry stays as it is while its changes run.
                const FlagControl copy = entry;
                ToggleFlag(copy);
                return;
            }
    });
}

void NSpectralAnalyzerSettingsWindow::OnFlagClick(NOnClickParams& params) {
    ToggleFlagOf(params.sender);
}

void NSpectralAnalyzerSettingsWindow::OnFlagChange(NOnNotifyParams& params) {
    ToggleFlagOf(params.sender);
}

void NSpectralAnalyzerSettingsWindow::OnValueChange(NOnNotifyParams& params) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnValueChange", [&] {
        // The control has already written the number into the setting through its `NLockedValue`.
        // What remains is the work that depends on it, as given by the entry's mask.
        for (const ValueControl& entry : values_)
            if (entry.control == params.sender) {
                Apply(entry.actions);
                return;
            }
    });
}

void NSpectralAnalyzerSettingsWindow::OnColorChange(NOnNotifyParams& params) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnColorChange", [&] {
        for (ColorControl& entry : colors_)
            if (entry.control == params.sender) {
                const NColor color = static_cast<NColorButton*>(entry.control)->GetColor();
                {
                    // Released before `Apply`, which takes the lock itself where it reads settings
                    // and otherwise calls into the view.
                    NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
                    Look(view_.GetAnalyzer().Settings(), entry.index).color = color;
                }
                // Marks the colour as the window's own change, so the next `Refresh` finds setting
                // and `known` equal and leaves the button alone.
                entry.known = color;
                Apply(entry.actions);
                return;
            }
    });
}

void NSpectralAnalyzerSettingsWindow::OnSonogramColorsChange(NOnNotifyParams&) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnSonogramColorsChange", [&] {
        {
            NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
            // The scale is written whole, so a reader holding the lock sees either the old colours
            // or the new ones, never a mixture.
            view_.GetAnalyzer().Settings().sonogramColors = sonogramColors_;
        }
        // Without this the next `Refresh` would take the window's own edit for a foreign one and
        // reload the editor.
        knownSonogramColors_ = sonogramColors_;
        Apply(kAppearance | kPanels);
    });
}

void NSpectralAnalyzerSettingsWindow::OnPrefilterChange(NOnNotifyParams&) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnPrefilterChange", [&] {
        // The editor showed the edit as it was made.
        prefilterModel_.TakeSnapshot(shownPrefilter_);
        Apply(kConfigure);
    });
}

void NSpectralAnalyzerSettingsWindow::OnCompareCopy(NOnClickParams& params) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnCompareCopy", [&] {
        auto* button = dynamic_cast<NControl*>(params.sender);
        // A sender that isn't a control has no window data to search, so the click is ignored.
        if (button == nullptr)
            return;
        NObject* stored = button->GetWindowData().FindObject(kProcessorTag);
        // Without a stored index the view's version without an argument is called, so the copy
        // still goes ahead.
        if (auto* index = dynamic_cast<ProcessorIndex*>(stored))
            view_.OnCompareCopy(index->index);
        else
            view_.OnCompareCopy();
    });
}

void NSpectralAnalyzerSettingsWindow::OnComparePaste(NOnClickParams&) {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnComparePaste", [&] {
        view_.OnComparePaste();
        // Shows the settings as they stand after the paste at once, without waiting for the next
        // timer tick.
        Refresh();
    });
}

// `actions` is a set of bits, and each group runs at most once however many bits ask for it. The
// toolbar and the option panels come last, so they show the state after the view has taken the
// change.
void NSpectralAnalyzerSettingsWindow::Apply(uint32_t actions) {
    NSpectralAnalyzerAdvanced& analyzer = view_.GetAnalyzer();
    if ((actions & kSmoothness) != 0) {
        double smoothness = 0.0;
        {
            // The number is copied out under the lock, and `SetSmoothness` is then called with the
            // lock released.
            NSynchronizerLocker locker(analyzer.GetLock());
            smoothness = analyzer.Settings().smoothness;
        }
        analyzer.SetSmoothness(smoothness);
        // Smoothness controls carry no other action, so the redraw is asked for here. The view may
        // have no graph editor, hence the check.
        if (NSpectralAnalyzerCustomGraphEditor* editor = view_.GetGraphEditor())
            editor->Invalidate();
    }
    if ((actions & kAppearance) != 0)
        view_.UpdateGraphAppearance();
    // One call serves both bits: `kRebuild` passes true and `kConfigure` alone passes false, so a
    // mask with both leads to a single rebuild.
    if ((actions & (kRebuild | kConfigure)) != 0)
        view_.ConfigureAnalyzer((actions & kRebuild) != 0);
    if ((actions & kToolbar) != 0)
        if (NSpectralAnalyzerToolbar* toolbar = view_.GetToolbar())
            toolbar->Refresh();
    if ((actions & kPanels) != 0)
        UpdateOptionPanels();
}

void NSpectralAnalyzerSettingsWindow::UpdateOptionPanels() {
    // The states are gathered under the lock and the panels changed after its release, which keeps
    // work on controls out of the locked time.
    std::array<bool, kComparisonRow + 1> active{};
    {
        NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
        Settings& s = view_.GetAnalyzer().Settings();
        for (int32_t row = 0; row < kComparisonRow; ++row)
            active[static_cast<size_t>(row)] = s.processors[static_cast<size_t>(row)].enabled;
        active[kComparisonRow] = s.comparisonEnable;
    }
    // A slot is null while its row hasn't been built. `active` is indexed by the same row, so it
    // must be at least as long as `optionsPanels_`.
    for (size_t row = 0; row < optionsPanels_.size(); ++row)
        if (optionsPanels_[row] != nullptr)
            optionsPanels_[row]->SetDrawnInactive(!active[row]);
}

void NSpectralAnalyzerSettingsWindow::Refresh() {
    // This runs at each timer tick, so switches and boxes are touched only where they differ from
    // the setting.
    for (const FlagControl& entry : flags_) {
        const bool on = NReadAnalyzerFlag(view_.GetAnalyzer(), entry.flag);
        if (auto* button = dynamic_cast<NButton*>(entry.control)) {
            if (button->IsSwitched() != on)
                button->SetSwitched(on);
        } else if (auto* box = dynamic_cast<NCheckBox*>(entry.control)) {
            // A box in a state other than `Off` counts as on.
            if ((box->GetCheck() != NCheckBoxState::Off) != on)
                box->SetCheck(on ? NCheckBoxState::On : NCheckBoxState::Off);
        }
    }
    // A colour the user picked is written by its posted change handler; until then the setting still
    // holds what the window knew, and only a setting changed elsewhere replaces the control's colour.
    for (ColorControl& entry : colors_) {
        NColor color;
        {
            NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
            color = Look(view_.GetAnalyzer().Settings(), entry.index).color;
        }
        // Compared with what the window last knew, not with the button's own colour, so a pick
        // whose handler hasn't run yet isn't overwritten by the old setting.
        if (color == entry.known)
            continue;
        entry.known = color;
        static_cast<NColorButton*>(entry.control)->SetColor(NValueOrReference<NColor>(color));
    }
    // Makes the number and choice controls show their bound settings again; no handler and no
    // action is called from here.
    for (const ValueControl& entry : values_)
        entry.control->Actualise();
    bool colorsChanged = false;
    {
        NSynchronizerLocker locker(view_.GetAnalyzer().GetLock());
        const NValueToColor<5>& current = view_.GetAnalyzer().Settings().sonogramColors;
        // The same rule as for the single colours: an edit in the colour editor that hasn't
        // reached the setting yet leaves the setting equal to the known scale, so the edit
        // survives the tick.
        colorsChanged = current.colors != knownSonogramColors_.colors;
        if (colorsChanged) {
            sonogramColors_ = current;
            knownSonogramColors_ = current;
        }
    }
    // Done after the lock is released; the editor reads the window's copy, which was replaced
    // above.
    if (colorsChanged && colorsEditor_ != nullptr)
        colorsEditor_->Actualise();
    RefreshPrefilter();
    UpdateOptionPanels();
}

void NSpectralAnalyzerSettingsWindow::RefreshPrefilter() {
    if (prefilterEditor_ == nullptr)
        return;
    // The snapshot goes into a member, not a local, so the same object is reused tick after tick.
    // The comparison below then works on two private copies and needs no lock.
    prefilterModel_.TakeSnapshot(takenPrefilter_);
    if (SameCurve(takenPrefilter_, shownPrefilter_))
        return;
    // Remembered as shown before the repaint is asked for, so one outside change causes one
    // repaint and the following ticks return above.
    shownPrefilter_.CopyFrom(takenPrefilter_);
    prefilterEditor_->Invalidate();
}

// Changes the window as well as asking: it sets the owner and computes the sizes, which the
// minimal height depends on.
bool NSpectralAnalyzerSettingsWindow::FitsWorkAreaOf(NControl* owner) {
    SetOwner(owner);
    ApplyDefaultSizes();
    ComputeMinimalSizes();
    const NRect area = NGetWorkAreaForControl(owner != nullptr ? owner : this);
    // The area's last row counts as part of it, hence the + 1: from top 0 to bottom 1079 there are
    // 1080 rows, so a form 1080 high fits and one of 1081 doesn't.
    return GetMinimalSize().height <= area.bottom - area.top + 1;
}

// Searches the window and everything below it, depth first, and returns null when no ID matches.
// IDs needn't be unique: "Opacity" names both the general opacity and the sonogram's, and the
// result is the first one met.
NControl* NSpectralAnalyzerSettingsWindow::FindControl(const NString& id) const {
    std::vector<const NControl*> pending{this};
    while (!pending.empty()) {
        const NControl* control = pending.back();
        pending.pop_back();
        if (control->GetID() == id)
            return const_cast<NControl*>(control);
        const NList<NControl*>& children = control->GetChildren();
        // Pushed from last to first, because the stack hands back the latest entry first. Children
        // are thus visited in their own order, each with its whole subtree before its next
        // sibling.
        for (int32_t i = children.GetCount() - 1; i >= 0; --i)
            pending.push_back(children[i]);
    }
    return nullptr;
}

// ---- Presets.

bool NSpectralAnalyzerSettingsWindow::LoadPreset(NXMLItem& item, NObject*) {
    // The analyser's `Store` serves both directions, and the context decides which. Here it
    // overwrites the settings from the item.
    NStoreContext context(NStoreContext::Direction::Load, item);
    view_.GetAnalyzer().Store(context);
    // A preset can change settings that need a rebuild, such as the FFT size, so the analyser is
    // rebuilt without checking what differs. `Refresh` follows so that the controls show the
    // loaded values.
    view_.ConfigureAnalyzer(true);
    Refresh();
    return true;
}

bool NSpectralAnalyzerSettingsWindow::StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent,
                                                     bool keepName) {
    // When no name is given nothing is written to the item, and false tells the caller that there
    // is no new preset.
    if (!NPromptNewPresetName(item, presetCount, parent, keepName))
        return false;
    NStoreContext context(NStoreContext::Direction::Store, item);
    view_.GetAnalyzer().Store(context);
    return true;
}

void NSpectralAnalyzerSettingsWindow::RepaintAfterPreset() {
    // The controls take the new settings first, so that the repaint shows them.
    Refresh();
    RepaintWindow();
}

// ---- NControl.

void NSpectralAnalyzerSettingsWindow::OnTimer() {
    NCatchAll("NSpectralAnalyzerSettingsWindow::OnTimer", [this] { Refresh(); });
}

int32_t NSpectralAnalyzerSettingsWindow::ShowModal(NWindowOwner owner) {
    // The timer starts here and not in the constructor, so a window that is built only to be
    // measured or searched never polls the settings.
    StartTimer(kRefreshMs);
    // The window may be gone when the loop returns: nothing of it is touched after.
    return NWindow::ShowModal(owner);
}

bool NSpectralAnalyzerSettingsWindow::ProcessKeyboardEvent(const NSystemEvent& event) {
    // Stops the polling as soon as the window is being hidden, without waiting for the destructor.
    // The event still goes to the base class, which has its own handling.
    if (event.type == NSystemEventType::Hiding)
        StopTimer();
    return NWindow::ProcessKeyboardEvent(event);
}
