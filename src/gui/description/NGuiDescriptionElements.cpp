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
    // The table comes from `NEnumNamesOf`, picked at compile time by `K`. Because `K` is part of
    // the type, `NEnumKind::StdIcon` and `NEnumKind::StdFont` give two unrelated classes although
    // the code is the same.
    static const NEnumNames& Names() { return NEnumNamesOf(K); }
};
// `KindNames<K>` fills both template parameters of `NValueEnum`. A value over a real C++
// enumeration, such as the "threadpriority" type below, gives the enumeration alone instead.
template <NEnumKind K> using NamedValue = NValueEnum<KindNames<K>, KindNames<K>>;

/// A control of `T` made with `arguments` after the parent and the empty id.
template <class T, class... Arguments> T& Child(NControl& parent, Arguments&&... arguments) {
    // The first `NString()` is the id, so a string in `arguments` is the class's own:
    // `Child<NEdit>(parent, NString(), true)` becomes `AddChild<NEdit>(NString(), NString(),
    // true)`. The parent owns the control, and the caller gets only a reference to it.
    return parent.AddChild<T>(NString(), std::forward<Arguments>(arguments)...);
}

/// A value of `T` holding `initial` in `minimum` to `maximum`, which is also its default.
template <class T, class... Rest>
std::unique_ptr<T> Number(double initial, double minimum, double maximum, Rest&&... rest) {
    // The order is start, lower bound, upper bound: `Number<NValuePitch>(1, 0.25, 4)` starts at 1
    // within 0.25 to 4. Whatever a class needs beyond its range follows in `rest`.
    return std::make_unique<T>(NValueRef<double>(initial), minimum, maximum, std::forward<Rest>(rest)...);
}

/// How the toolkit's elements make their classes: as any registered class does, unless given below.
template <class T> struct Construction : NGuiDescriptionConstruction<T> {};

// ---- Constructions other than (parent, empty id) and the classes' default values.

template <> struct Construction<NLayoutGrid> {
    /// One column, no cells.
    static NLayoutGrid& MakeLayout(NControl& parent) { return parent.MakeLayout<NLayoutGrid>(1, 0); }
};
// A full specialization inherits nothing from `NGuiDescriptionConstruction`, so it must supply the
// one function its kind of creator calls: `MakeLayout`, `MakeControl` or `MakeValue`. It also has
// to be declared before the registration below first uses `Construction` for that class.
template <> struct Construction<NLayoutOccupyBorder> {
    /// All four margins 0 until the element gives them.
    static NLayoutOccupyBorder& MakeLayout(NControl& parent) {
        return parent.MakeLayout<NLayoutOccupyBorder>(0, 0, 0, 0);
    }
};

// The `true` asks for the frame. It is fixed before the panel reads its element, because
// `FinishControl` calls `LoadFromXml` only on a finished object.
template <> struct Construction<NPanel> {
    /// Control type "panel", framed.
    static NPanel& MakeControl(NControl& parent) { return Child<NPanel>(parent, true); }
};
// The constructor wants a content object and not a string, hence `NMakeTextContent`. The empty
// text is only a start, as the control reads its element right after it is made.
template <> struct Construction<NStatic> {
    static NStatic& MakeControl(NControl& parent) {
        return Child<NStatic>(parent, NMakeTextContent(NString()));
    }
};
// Unlike `NStatic`, this class takes the string itself, without a content object around it.
template <> struct Construction<NStaticMultiLine> {
    static NStaticMultiLine& MakeControl(NControl& parent) {
        return Child<NStaticMultiLine>(parent, NString());
    }
};
template <> struct Construction<NButton> {
    static NButton& MakeControl(NControl& parent) {
        return Child<NButton>(parent, NMakeTextContent(NString()));
    }
};
// Template specializations match the exact class, so the one for `NButton` would not serve this
// class even if it derived from it. Without this one the primary template would call the
// constructor with the id alone.
template <> struct Construction<NRepeaterButton> {
    static NRepeaterButton& MakeControl(NControl& parent) {
        return Child<NRepeaterButton>(parent, NMakeTextContent(NString()));
    }
};
// The same empty text content as for the buttons, so that the constructor has its argument before
// the element is read.
template <> struct Construction<NCheckBox> {
    static NCheckBox& MakeControl(NControl& parent) {
        return Child<NCheckBox>(parent, NMakeTextContent(NString()));
    }
};
// Two empty strings reach `AddChild`: the id that `Child` adds and this one, the control's own
// argument.
template <> struct Construction<NComboEdit> {
    static NComboEdit& MakeControl(NControl& parent) { return Child<NComboEdit>(parent, NString()); }
};
template <> struct Construction<NEdit> {
    /// With its keyboard button.
    static NEdit& MakeControl(NControl& parent) { return Child<NEdit>(parent, NString(), true); }
};
// Takes the same two arguments as `NEdit`, an empty string and `true`, so that both kinds of edit
// start alike.
template <> struct Construction<NMultiLineEdit> {
    static NMultiLineEdit& MakeControl(NControl& parent) {
        return Child<NMultiLineEdit>(parent, NString(), true);
    }
};
template <> struct Construction<NProgressBar> {
    static NProgressBar& MakeControl(NControl& parent) { return Child<NProgressBar>(parent, 0.0, 100.0); }
};
template <> struct Construction<NScrollBar> {
    /// 0 to 100, position 0, page 10, increase 1; the reader sets the direction.
    static NScrollBar& MakeControl(NControl& parent) {
        // `Vertical` is only a start, because the constructor needs some direction before the
        // element has been read.
        return Child<NScrollBar>(parent, NScrollBar::Direction::Vertical, 0, 100, 0, 10, 1);
    }
};
/// The value controls start without a value; the element's "value" and "maxvalue" give them theirs.
template <class T> struct ValueControlConstruction {
    // The cast matters: a bare `nullptr` would pass through the forwarding pack of `Child` as
    // `std::nullptr_t`, while this way the constructor is offered an argument of type `NValue*`.
    static T& MakeControl(NControl& parent) { return Child<T>(parent, static_cast<NValue*>(nullptr)); }
};
// Each class names itself as the argument of the shared base, since `MakeControl` builds exactly
// the `T` it is given. Another control that starts with a null value needs just one more such
// line.
template <> struct Construction<NTracker> : ValueControlConstruction<NTracker> {};
template <> struct Construction<NRotator> : ValueControlConstruction<NRotator> {};
template <> struct Construction<NKnob> : ValueControlConstruction<NKnob> {};
template <> struct Construction<NSwitcher> : ValueControlConstruction<NSwitcher> {};
template <> struct Construction<NSplitter> {
    /// Without a frame; the element's "background" gives it one.
    static NSplitter& MakeControl(NControl& parent) { return Child<NSplitter>(parent, false); }
};
template <> struct Construction<NDirectoryTreeControl> {
    /// The whole file system, folders only, with their pictures.
    static NDirectoryTreeControl& MakeControl(NControl& parent) {
        // The `false` leaves files out of the tree and the `true` asks for the pictures.
        return Child<NDirectoryTreeControl>(parent, NString(), false, true);
    }
};
template <> struct Construction<NFileListBox> {
    /// Files only, with icons.
    static NFileListBox& MakeControl(NControl& parent) { return Child<NFileListBox>(parent, false, true); }
};
template <> struct Construction<NFileSelector> {
    /// The whole file system, every file, the selector's usual options.
    static NFileSelector& MakeControl(NControl& parent) {
        return Child<NFileSelector>(parent, NString(), nullptr, kFileSelectorDefault);
    }
};
template <> struct Construction<NSignalGeneratorEditor> {
    /// Over a generator of its own with the default settings (the given one, which is not copied, goes at
    /// once), tracker rows, narrow.
    static NSignalGeneratorEditor& MakeControl(NControl& parent) {
        NSignalGenerator defaults;
        // The flag has to be cleared before the editor is built, because the constructor is handed
        // the generator there. `defaults` dies when this function returns, so the editor must not
        // go on referring to it.
        defaults.SetCopyFlag(false);
        return Child<NSignalGeneratorEditor>(parent, defaults, 0, 0);
    }
};

// The range is a fraction, 0 to 1, and not 0 to 100.
template <> struct Construction<NValuePercents> {
    static std::unique_ptr<NValuePercents> MakeValue() { return Number<NValuePercents>(0, 0, 1); }
};
template <> struct Construction<NValueSignalGeneratorShape> {
    static std::unique_ptr<NValueSignalGeneratorShape> MakeValue() {
        // The shape names travel behind the range through `rest`. Both bounds belong to the range,
        // so 0 to 15 spans 16 shapes, of which number 5 is the start.
        return Number<NValueSignalGeneratorShape>(5, 0, 15, NStandardShapeNames());
    }
};
template <> struct Construction<NValueFrequency> {
    static std::unique_ptr<NValueFrequency> MakeValue() { return Number<NValueFrequency>(1000, 20, 20000); }
};
// Bounds and start are exponents, not hertz. The range runs from about 1.301 to 4.301, exactly
// three decades, and the start 2 stands for 10^2 = 100 Hz; the 1000 Hz at which the two other
// frequency types start would be 3 here.
template <> struct Construction<NValueFrequencyLog> {
    /// log10 of 100 Hz in log10 of 20 Hz to 20 kHz.
    static std::unique_ptr<NValueFrequencyLog> MakeValue() {
        return Number<NValueFrequencyLog>(2, std::log10(20.0), std::log10(20000.0));
    }
};
// Has the same start and bounds in hertz as `NValueFrequency`; only the value class differs.
template <> struct Construction<NValueFrequencyLinear> {
    static std::unique_ptr<NValueFrequencyLinear> MakeValue() {
        return Number<NValueFrequencyLinear>(1000, 20, 20000);
    }
};
// The start equals the upper bound, so a volume is at its maximum until something lowers it.
template <> struct Construction<NValueVolume> {
    static std::unique_ptr<NValueVolume> MakeValue() { return Number<NValueVolume>(1, 0, 1); }
};
template <> struct Construction<NValuePan> {
    static std::unique_ptr<NValuePan> MakeValue() { return Number<NValuePan>(0, -1, 1); }
};
// The start 1 is the geometric middle of the range, a factor of 4 from either end. Read as a
// frequency ratio, that is two octaves down and two up.
template <> struct Construction<NValuePitch> {
    static std::unique_ptr<NValuePitch> MakeValue() { return Number<NValuePitch>(1, 0.25, 4); }
};
template <> struct Construction<NValueTimeMS> {
    /// One second in 0 to 1 s, stepping by a millisecond and coarsely by ten (single-precision steps).
    static std::unique_ptr<NValueTimeMS> MakeValue() {
        // The value is held in seconds, so a millisecond is 0.001: the whole range takes 1000 fine
        // steps or 100 coarse ones. The steps are set afterwards because `Number` passes on only
        // the start and the range.
        std::unique_ptr<NValueTimeMS> value = Number<NValueTimeMS>(1, 0, 1);
        // The `f` suffix changes the number: the float nearest to 0.001 is about 0.0010000000475,
        // which differs from the double 0.001.
        value->SetFineStep(0.001f);
        value->SetCoarseStep(0.01f);
        return value;
    }
};

// `Construction<T>` has to be passed explicitly. Left out, the loader's default
// `NGuiDescriptionConstruction<T>` would take its place and the specializations above would be
// ignored.
template <class T> void LayoutElement(const char* name) {
    NGuiDescriptionLoader::RegisterLayout<T, Construction<T>>(name);
}
template <class T> void ControlElement(const char* name) {
    NGuiDescriptionLoader::RegisterControl<T, Construction<T>>(name);
}
// Value types go into a table of their own, searched by the "type" attribute and not by element
// name, so a value type and a control could share a name without clashing.
template <class T> void ValueType(const char* name) {
    NGuiDescriptionLoader::RegisterValue<T, Construction<T>>(name);
}

} // namespace

// Runs inside the `std::call_once` of `BuildRegistry`, so nothing called from here may look up a
// creator or ask for a count: both enter `BuildRegistry` again, on a flag that is still being
// served. The registrations go straight to `Insert` instead. The names are what descriptions are
// written with, so renaming one makes elements that use the old name be skipped. The order of the
// lines has no effect on look-ups as long as the names differ.
void NGuiDescriptionLoader::RegisterToolkitElements() {
    LayoutElement<NLayoutGrid>("grid");
    LayoutElement<NLayoutTop>("top");
    LayoutElement<NLayoutLeft>("left");
    LayoutElement<NLayoutRight>("right");
    LayoutElement<NLayoutBottom>("bottom");
    LayoutElement<NLayoutCorner>("corner");
    LayoutElement<NLayoutVertical>("vertical");
    LayoutElement<NLayoutHorizontal>("horizontal");
    // Descriptions know `NLayoutSwitch` as "overlay"; no element is called "switch".
    LayoutElement<NLayoutSwitch>("overlay");
    LayoutElement<NLayoutOccupyBorder>("occupyborder");

    // Has no specialization above, like "container", "tabset" and "listbox", so it is built from
    // the parent and an empty id alone. A class whose constructor needs more does not compile here
    // until it gets a `Construction`.
    ControlElement<NControl>("control");
    ControlElement<NPanel>("panel");
    ControlElement<NContainer>("container");
    ControlElement<NStatic>("static");
    ControlElement<NStaticMultiLine>("multilinestatic");
    ControlElement<NButton>("button");
    ControlElement<NRepeaterButton>("repeaterbutton");
    ControlElement<NCheckBox>("checkbox");
    ControlElement<NComboEdit>("comboedit");
    ControlElement<NEdit>("edit");
    ControlElement<NMultiLineEdit>("multilineedit");
    ControlElement<NTabSet>("tabset");
    ControlElement<NListBox>("listbox");
    ControlElement<NTreeControl>("treecontrol");
    ControlElement<NMenuBar>("menubar");
    ControlElement<NProgressBar>("progressbar");
    ControlElement<NScrollBar>("scrollbar");
    ControlElement<NTracker>("tracker");
    ControlElement<NRotator>("rotator");
    ControlElement<NKnob>("knob");
    ControlElement<NZoomer>("zoomer");
    ControlElement<NSplitter>("splitter");
    ControlElement<NSwitcher>("switcher");
    ControlElement<NDirectoryTreeControl>("directorytree");
    ControlElement<NColorEditor>("coloreditor");
    ControlElement<NColorSelectButton>("colorselectbutton");
    ControlElement<NFileListBox>("filelistbox");
    ControlElement<NFileSelector>("fileselector");
    ControlElement<NGraphEditor>("grapheditor");
    ControlElement<NSignalGeneratorEditor>("signalgeneratoreditor");
    ControlElement<NVector2DEditor>("vector2deditor");

    ValueType<NValueInt>("int");
    // A second name for the class of "int". Each name gets a creator of its own, so the 30 value
    // types cover 29 classes.
    ValueType<NValueInt>("int32");
    ValueType<NValueInt64>("int64");
    ValueType<NValueInt16>("int16");
    ValueType<NValueFloat>("float");
    ValueType<NValueDouble>("double");
    ValueType<NValueStepDouble>("stepdouble");
    ValueType<NValuePercents>("percents");
    ValueType<NValueSignalGeneratorShape>("signalgeneratorshape");
    ValueType<NValueFrequency>("frequency");
    ValueType<NValueFrequencyLog>("frequencylog");
    ValueType<NValueFrequencyLinear>("frequencylinear");
    ValueType<NValueVolume>("volume");
    // Another name that differs from its class: `NValuePan` answers to "panorama".
    ValueType<NValuePan>("panorama");
    ValueType<NValuePitch>("pitch");
    ValueType<NValueTimeMS>("timems");
    // The named enumerations have no `Construction` of their own, so each value is made by its
    // default constructor and takes the start and range of its class.
    ValueType<NamedValue<NEnumKind::StdIcon>>("stdicon");
    ValueType<NamedValue<NEnumKind::StdBitmap>>("stdbitmap");
    ValueType<NamedValue<NEnumKind::StdCursor>>("stdcursor");
    ValueType<NamedValue<NEnumKind::StdFont>>("stdfont");
    ValueType<NamedValue<NEnumKind::StdColor>>("stdcolor");
    ValueType<NamedValue<NEnumKind::HorizontalObjectLayout>>("horizontalobjectlayout");
    ValueType<NamedValue<NEnumKind::VerticalObjectLayout>>("verticalobjectlayout");
    ValueType<NamedValue<NEnumKind::Language>>("language");
    ValueType<NamedValue<NEnumKind::Country>>("country");
    ValueType<NValueEnum<NThread::Priority>>("threadpriority");
    ValueType<NamedValue<NEnumKind::ControlType>>("controltype");
    ValueType<NamedValue<NEnumKind::CaptionType>>("captiontype");
    ValueType<NamedValue<NEnumKind::ModalValue>>("modalvalue");
    ValueType<NamedValue<NEnumKind::CheckBoxState>>("checkboxstate");
}
