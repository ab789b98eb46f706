#pragma once

#include "values/NEnumNames.h"

#include <cstdint>

/// The enumerations whose identifiers this layer knows by name. Settings, presets, styles and GUI
/// descriptions name their items by these identifiers; the item value is the index of the name.
///
/// Unless said otherwise, the empty text and a text that names no item give item 0, so that a file with a
/// misspelt or retired identifier loads with the first item. Enumerations that belong to higher layers
/// keep their own `NEnumNames`.
enum class NEnumKind {
    /// The channels the spectrum analyser reads: "Left", "Right", "Mix", "Left and right"; the empty text and
    /// an unknown name give 2 ("Mix").
    SpectralAnalyzerChannelMode,
    /// Languages, "Default", "C", "Abkhazian" ... "Zulu", "Nynorsk" (142 names).
    Language,
    /// Countries, "Default", "Afghanistan" ... "Zimbabwe" (241 names).
    Country,
    /// Thread priorities "Idle" ... "Critical".
    ThreadPriority,
    /// The plug-in's editor mode: "Sliders", "Knobs", "Buttons".
    EditorMode,
    /// Kinds of envelope curve segments, "Mode 1" ... "Sines".
    EnvelopeType,
    /// Envelope smoothing: "Mode 1", "Mode 2".
    SmoothingType,
    /// "Left", "Center", "Right".
    HorizontalObjectLayout,
    /// "Top", "Center", "Bottom".
    VerticalObjectLayout,
    /// "Stretch", "HPattern", "VPattern", "Pattern"; an unknown name throws.
    BitmapFill,
    /// Colour operations "None" ... "AddAndOverflow"; the empty text gives 1 ("Alphablend"), an unknown name
    /// throws.
    ColorOp,
    /// Window functions "Rectangular" ... "Kaiser".
    SignalWindowType,
    /// "Normal", "Harmonics".
    SignalGeneratorMode,
    /// Control kinds "empty" ... "menubar".
    ControlType,
    /// "none", "small", "normal", "large".
    CaptionType,
    /// Alignments "center,center" ... "right,bottom"; an unknown name throws.
    Alignment,
    /// "none", "ok", "cancel", "yes", "no".
    ModalValue,
    /// "off", "on", "grayed".
    CheckBoxState,
    /// Style size keys "deflayoutspace" ... "windowbordersizey".
    StyleMetric,
    /// Standard cursors "arrow" ... "hollow".
    StdCursor,
    /// Standard fonts "normal" ... "large4".
    StdFont,
    /// Standard icons "left" ... "phone".
    StdIcon,
    /// "yes", "no", "notice", "question", "exclamation".
    StdBitmap,
    /// Standard colours "text" ... "blue".
    StdColor,
    /// Channel modes "Left + Right" ... "Surround".
    ChannelMode,
};

inline constexpr int kEnumKindCount = static_cast<int>(NEnumKind::ChannelMode) + 1;

/// The names of one enumeration, built on first use (once, also when several threads ask at once).
const NEnumNames& NEnumNamesOf(NEnumKind kind);

/// The item a text names, or the enumeration's fallback (`NEnumNames::Parse`).
inline int NParseEnum(NEnumKind kind, const NString& text) {
    return NEnumNamesOf(kind).Parse(text);
}

// The identifier parsers by name.

inline int NParseSpectralAnalyzerChannelMode(const NString& text) {
    return NParseEnum(NEnumKind::SpectralAnalyzerChannelMode, text);
}
inline int NParseLanguage(const NString& text) {
    return NParseEnum(NEnumKind::Language, text);
}
inline int NParseCountry(const NString& text) {
    return NParseEnum(NEnumKind::Country, text);
}
inline int NParseThreadPriority(const NString& text) {
    return NParseEnum(NEnumKind::ThreadPriority, text);
}
inline int NParseEditorMode(const NString& text) {
    return NParseEnum(NEnumKind::EditorMode, text);
}
inline int NParseEnvelopeType(const NString& text) {
    return NParseEnum(NEnumKind::EnvelopeType, text);
}
inline int NParseSmoothingType(const NString& text) {
    return NParseEnum(NEnumKind::SmoothingType, text);
}
inline int NParseHorizontalObjectLayout(const NString& text) {
    return NParseEnum(NEnumKind::HorizontalObjectLayout, text);
}
inline int NParseVerticalObjectLayout(const NString& text) {
    return NParseEnum(NEnumKind::VerticalObjectLayout, text);
}
inline uint8_t NParseBitmapFill(const NString& text) {
    return static_cast<uint8_t>(NParseEnum(NEnumKind::BitmapFill, text));
}
inline uint8_t NParseColorOp(const NString& text) {
    return static_cast<uint8_t>(NParseEnum(NEnumKind::ColorOp, text));
}
inline int NParseSignalWindowType(const NString& text) {
    return NParseEnum(NEnumKind::SignalWindowType, text);
}
inline int NParseSignalGeneratorMode(const NString& text) {
    return NParseEnum(NEnumKind::SignalGeneratorMode, text);
}
inline int NParseControlType(const NString& text) {
    return NParseEnum(NEnumKind::ControlType, text);
}
inline int NParseCaptionType(const NString& text) {
    return NParseEnum(NEnumKind::CaptionType, text);
}
/// Bits 0-1 hold the horizontal position (0 center, 1 left, 2 right), bits 2-3 the vertical one (0 center,
/// 4 top, 8 bottom); "yyy" (3) and "xxx" (7) fill the two combinations that mean nothing.
inline uint8_t NParseAlignment(const NString& text) {
    return static_cast<uint8_t>(NParseEnum(NEnumKind::Alignment, text));
}
inline int NParseModalValue(const NString& text) {
    return NParseEnum(NEnumKind::ModalValue, text);
}
inline int NParseCheckBoxState(const NString& text) {
    return NParseEnum(NEnumKind::CheckBoxState, text);
}
inline int NParseStyleMetric(const NString& text) {
    return NParseEnum(NEnumKind::StyleMetric, text);
}
inline int NParseStdCursor(const NString& text) {
    return NParseEnum(NEnumKind::StdCursor, text);
}
inline int NParseStdFont(const NString& text) {
    return NParseEnum(NEnumKind::StdFont, text);
}
inline int NParseStdIcon(const NString& text) {
    return NParseEnum(NEnumKind::StdIcon, text);
}
inline int NParseStdBitmap(const NString& text) {
    return NParseEnum(NEnumKind::StdBitmap, text);
}
inline int NParseStdColor(const NString& text) {
    return NParseEnum(NEnumKind::StdColor, text);
}
inline int NParseChannelMode(const NString& text) {
    return NParseEnum(NEnumKind::ChannelMode, text);
}
