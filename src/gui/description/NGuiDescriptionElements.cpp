// The elements of the toolkit's GUI descriptions: what each name makes and with which constructor arguments.

#include "gui/description/NGuiDescriptionLoader.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "gui/controls/NContentData.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileListBox.h"
#include "gui/files/NFileSelector.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NComboEdit.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NSplitter.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NTreeControl.h"
#include "gui/widgets/NVector2DEditor.h"
#include "gui/widgets/NZoomer.h"
#include "values/NEnumParsers.h"
#include "values/NValueEnum.h"
#include "values/NValueNumber.h"
#include "values/NValueUnits.h"

#include <cmath>

namespace {

/// The names of an enumeration that this library names through `NEnumKind`; the value class of each is
/// its own instance.
template <NEnumKind K> struct KindNames {
    static const NEnumNames& Names() { return NEnumNamesOf(K); }
};
template <NEnumKind K> using NamedValue = NValueEnum<KindNames<K>, KindNames<K>>;

/// A control of `T` made with `arguments` after the parent and the empty id.
template <class T, class... Arguments> T& Child(NControl& parent, Arguments&&... arguments) {
    return parent.AddChild<T>(NString(), std::forward<Arguments>(arguments)...);
}

/// A value of `T` holding `initial` in `minimum` to `maximum`, which is also its default.
template <class T, class... Rest>
std::unique_ptr<T> Number(double initial, double minimum, double maximum, Rest&&... rest) {
    return std::make_unique<T>(NValueRef<double>(initial), minimum, maximum, std::forward<Rest>(rest)...);
}

} // namespace

// ---- Constructions other than (parent, empty id) and the classes' default values.

template <> struct NGuiDescriptionConstruction<NLayoutGrid> {
    /// One column, no cells.
    static NLayoutGrid& MakeLayout(NControl& parent) { return parent.MakeLayout<NLayoutGrid>(1, 0); }
};
template <> struct NGuiDescriptionConstruction<NLayoutOccupyBorder> {
    /// All four margins 0 until the element gives them.
    static NLayoutOccupyBorder& MakeLayout(NControl& parent) {
        return parent.MakeLayout<NLayoutOccupyBorder>(0, 0, 0, 0);
    }
};

template <> struct NGuiDescriptionConstruction<NPanel> {
    /// Control type "panel", framed.
    static NPanel& MakeControl(NControl& parent) { return Child<NPanel>(parent, true); }
};
template <> struct NGuiDescriptionConstruction<NStatic> {
    static NStatic& MakeControl(NControl& parent) {
        return Child<NStatic>(parent, NMakeTextContent(NString()));
    }
};
template <> struct NGuiDescriptionConstruction<NStaticMultiLine> {
    static NStaticMultiLine& MakeControl(NControl& parent) {
        return Child<NStaticMultiLine>(parent, NString());
    }
};
template <> struct NGuiDescriptionConstruction<NButton> {
    static NButton& MakeControl(NControl& parent) {
        return Child<NButton>(parent, NMakeTextContent(NString()));
    }
};
template <> struct NGuiDescriptionConstruction<NRepeaterButton> {
    static NRepeaterButton& MakeControl(NControl& parent) {
        return Child<NRepeaterButton>(parent, NMakeTextContent(NString()));
    }
};
template <> struct NGuiDescriptionConstruction<NCheckBox> {
    static NCheckBox& MakeControl(NControl& parent) {
        return Child<NCheckBox>(parent, NMakeTextContent(NString()));
    }
};
template <> struct NGuiDescriptionConstruction<NComboEdit> {
    static NComboEdit& MakeControl(NControl& parent) { return Child<NComboEdit>(parent, NString()); }
};
template <> struct NGuiDescriptionConstruction<NEdit> {
    /// With its keyboard button.
    static NEdit& MakeControl(NControl& parent) { return Child<NEdit>(parent, NString(), true); }
};
template <> struct NGuiDescriptionConstruction<NMultiLineEdit> {
    static NMultiLineEdit& MakeControl(NControl& parent) {
        return Child<NMultiLineEdit>(parent, NString(), true);
    }
};
template <> struct NGuiDescriptionConstruction<NProgressBar> {
    static NProgressBar& MakeControl(NControl& parent) { return Child<NProgressBar>(parent, 0.0, 100.0); }
};
template <> struct NGuiDescriptionConstruction<NScrollBar> {
    /// 0 to 100, position 0, page 10, increase 1; the reader sets the direction.
    static NScrollBar& MakeControl(NControl& parent) {
        return Child<NScrollBar>(parent, NScrollBar::Direction::Vertical, 0, 100, 0, 10, 1);
    }
};
/// The value controls start without a value; the element's "value" and "maxvalue" give them theirs.
template <class T> struct ValueControlConstruction {
    static T& MakeControl(NControl& parent) { return Child<T>(parent, static_cast<NValue*>(nullptr)); }
};
template <> struct NGuiDescriptionConstruction<NTracker> : ValueControlConstruction<NTracker> {};
template <> struct NGuiDescriptionConstruction<NRotator> : ValueControlConstruction<NRotator> {};
template <> struct NGuiDescriptionConstruction<NKnob> : ValueControlConstruction<NKnob> {};
template <> struct NGuiDescriptionConstruction<NSwitcher> : ValueControlConstruction<NSwitcher> {};
template <> struct NGuiDescriptionConstruction<NSplitter> {
    /// Without a frame; the element's "background" gives it one.
    static NSplitter& MakeControl(NControl& parent) { return Child<NSplitter>(parent, false); }
};
template <> struct NGuiDescriptionConstruction<NDirectoryTreeControl> {
    /// The whole file system, folders only, with their pictures.
    static NDirectoryTreeControl& MakeControl(NControl& parent) {
        return Child<NDirectoryTreeControl>(parent, NString(), false, true);
    }
};
template <> struct NGuiDescriptionConstruction<NFileListBox> {
    /// Files only, with icons.
    static NFileListBox& MakeControl(NControl& parent) { return Child<NFileListBox>(parent, false, true); }
};
template <> struct NGuiDescriptionConstruction<NFileSelector> {
    /// The whole file system, every file, the selector's usual options.
    static NFileSelector& MakeControl(NControl& parent) {
        return Child<NFileSelector>(parent, NString(), nullptr, kFileSelectorDefault);
    }
};
template <> struct NGuiDescriptionConstruction<NSignalGeneratorEditor> {
    /// Over a generator of its own with the default settings (the given one, which is not copied, goes at
    /// once), tracker rows, narrow.
    static NSignalGeneratorEditor& MakeControl(NControl& parent) {
        NSignalGenerator defaults;
        defaults.SetCopyFlag(false);
        return Child<NSignalGeneratorEditor>(parent, defaults, 0, 0);
    }
};

template <> struct NGuiDescriptionConstruction<NValuePercents> {
    static std::unique_ptr<NValuePercents> MakeValue() { return Number<NValuePercents>(0, 0, 1); }
};
template <> struct NGuiDescriptionConstruction<NValueSignalGeneratorShape> {
    static std::unique_ptr<NValueSignalGeneratorShape> MakeValue() {
        return Number<NValueSignalGeneratorShape>(5, 0, 15, NStandardShapeNames());
    }
};
template <> struct NGuiDescriptionConstruction<NValueFrequency> {
    static std::unique_ptr<NValueFrequency> MakeValue() { return Number<NValueFrequency>(1000, 20, 20000); }
};
template <> struct NGuiDescriptionConstruction<NValueFrequencyLog> {
    /// log10 of 100 Hz in log10 of 20 Hz to 20 kHz.
    static std::unique_ptr<NValueFrequencyLog> MakeValue() {
        return Number<NValueFrequencyLog>(2, std::log10(20.0), std::log10(20000.0));
    }
};
template <> struct NGuiDescriptionConstruction<NValueFrequencyLinear> {
    static std::unique_ptr<NValueFrequencyLinear> MakeValue() {
        return Number<NValueFrequencyLinear>(1000, 20, 20000);
    }
};
template <> struct NGuiDescriptionConstruction<NValueVolume> {
    static std::unique_ptr<NValueVolume> MakeValue() { return Number<NValueVolume>(1, 0, 1); }
};
template <> struct NGuiDescriptionConstruction<NValuePan> {
    static std::unique_ptr<NValuePan> MakeValue() { return Number<NValuePan>(0, -1, 1); }
};
template <> struct NGuiDescriptionConstruction<NValuePitch> {
    static std::unique_ptr<NValuePitch> MakeValue() { return Number<NValuePitch>(1, 0.25, 4); }
};
template <> struct NGuiDescriptionConstruction<NValueTimeMS> {
    /// One second in 0 to 1 s, stepping by a millisecond and coarsely by ten (single-precision steps).
    static std::unique_ptr<NValueTimeMS> MakeValue() {
        std::unique_ptr<NValueTimeMS> value = Number<NValueTimeMS>(1, 0, 1);
        value->SetFineStep(0.001f);
        value->SetCoarseStep(0.01f);
        return value;
    }
};

void NGuiDescriptionLoader::RegisterToolkitElements() {
    RegisterLayout<NLayoutGrid>("grid");
    RegisterLayout<NLayoutTop>("top");
    RegisterLayout<NLayoutLeft>("left");
    RegisterLayout<NLayoutRight>("right");
    RegisterLayout<NLayoutBottom>("bottom");
    RegisterLayout<NLayoutCorner>("corner");
    RegisterLayout<NLayoutVertical>("vertical");
    RegisterLayout<NLayoutHorizontal>("horizontal");
    RegisterLayout<NLayoutSwitch>("overlay");
    RegisterLayout<NLayoutOccupyBorder>("occupyborder");

    RegisterControl<NControl>("control");
    RegisterControl<NPanel>("panel");
    RegisterControl<NContainer>("container");
    RegisterControl<NStatic>("static");
    RegisterControl<NStaticMultiLine>("multilinestatic");
    RegisterControl<NButton>("button");
    RegisterControl<NRepeaterButton>("repeaterbutton");
    RegisterControl<NCheckBox>("checkbox");
    RegisterControl<NComboEdit>("comboedit");
    RegisterControl<NEdit>("edit");
    RegisterControl<NMultiLineEdit>("multilineedit");
    RegisterControl<NTabSet>("tabset");
    RegisterControl<NListBox>("listbox");
    RegisterControl<NTreeControl>("treecontrol");
    RegisterControl<NMenuBar>("menubar");
    RegisterControl<NProgressBar>("progressbar");
    RegisterControl<NScrollBar>("scrollbar");
    RegisterControl<NTracker>("tracker");
    RegisterControl<NRotator>("rotator");
    RegisterControl<NKnob>("knob");
    RegisterControl<NZoomer>("zoomer");
    RegisterControl<NSplitter>("splitter");
    RegisterControl<NSwitcher>("switcher");
    RegisterControl<NDirectoryTreeControl>("directorytree");
    RegisterControl<NColorEditor>("coloreditor");
    RegisterControl<NColorSelectButton>("colorselectbutton");
    RegisterControl<NFileListBox>("filelistbox");
    RegisterControl<NFileSelector>("fileselector");
    RegisterControl<NGraphEditor>("grapheditor");
    RegisterControl<NSignalGeneratorEditor>("signalgeneratoreditor");
    RegisterControl<NVector2DEditor>("vector2deditor");

    RegisterValue<NValueInt>("int");
    RegisterValue<NValueInt>("int32");
    RegisterValue<NValueInt64>("int64");
    RegisterValue<NValueInt16>("int16");
    RegisterValue<NValueFloat>("float");
    RegisterValue<NValueDouble>("double");
    RegisterValue<NValueStepDouble>("stepdouble");
    RegisterValue<NValuePercents>("percents");
    RegisterValue<NValueSignalGeneratorShape>("signalgeneratorshape");
    RegisterValue<NValueFrequency>("frequency");
    RegisterValue<NValueFrequencyLog>("frequencylog");
    RegisterValue<NValueFrequencyLinear>("frequencylinear");
    RegisterValue<NValueVolume>("volume");
    RegisterValue<NValuePan>("panorama");
    RegisterValue<NValuePitch>("pitch");
    RegisterValue<NValueTimeMS>("timems");
    RegisterValue<NamedValue<NEnumKind::StdIcon>>("stdicon");
    RegisterValue<NamedValue<NEnumKind::StdBitmap>>("stdbitmap");
    RegisterValue<NamedValue<NEnumKind::StdCursor>>("stdcursor");
    RegisterValue<NamedValue<NEnumKind::StdFont>>("stdfont");
    RegisterValue<NamedValue<NEnumKind::StdColor>>("stdcolor");
    RegisterValue<NamedValue<NEnumKind::HorizontalObjectLayout>>("horizontalobjectlayout");
    RegisterValue<NamedValue<NEnumKind::VerticalObjectLayout>>("verticalobjectlayout");
    RegisterValue<NamedValue<NEnumKind::Language>>("language");
    RegisterValue<NamedValue<NEnumKind::Country>>("country");
    RegisterValue<NValueEnum<NThread::Priority>>("threadpriority");
    RegisterValue<NamedValue<NEnumKind::ControlType>>("controltype");
    RegisterValue<NamedValue<NEnumKind::CaptionType>>("captiontype");
    RegisterValue<NamedValue<NEnumKind::ModalValue>>("modalvalue");
    RegisterValue<NamedValue<NEnumKind::CheckBoxState>>("checkboxstate");
}
