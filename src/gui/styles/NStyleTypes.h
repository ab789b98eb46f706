#pragma once

#include <cstdint>

// The indexes by which controls ask their style for a look. Each enumeration's numbers are stored in GUI
// descriptions, style definitions, rich text and window-state files by the names of its table in the values
// layer (`NEnumNamesOf(NEnumKind::ControlType)` and its neighbours), in number order; a name is compared
// without regard to case.

/// The look a style gives a control. Every type but `Empty` gets a back buffer of its own.
enum class NControlType : int32_t {
    /// Not painted at all: its area shows its nearest painted ancestor, to which it hands its dirty areas.
    Empty = 0,
    NoBackground,
    /// What a plain top-level control becomes once it has a system window.
    Window,
    Panel,
    /// The default of a new control.
    Control,
    Static,
    Button,
    CaptionButton,
    CheckBox,
    Tracker,
    Rotator,
    Knob,
    HScrollBar,
    VScrollBar,
    Edit,
    Switcher,
    ProgressBar,
    ListBox,
    TreeControl,
    TabSet,
    Menu,
    MenuBar,
};
inline constexpr int32_t kControlTypeCount = 22;

/// The height of a control's caption band.
enum class NCaptionType : int32_t { None = 0, Small, Normal, Large };

enum class NStdColor : int32_t { Text = 0, Shape, Highlight, Light, Dark, Red, Green, Blue };

enum class NStdFont : int32_t { Normal = 0, Bold, Italic, Small, Large1, Large2, Large3, Large4 };

enum class NStdBitmap : int32_t { Yes = 0, No, Notice, Question, Exclamation };

/// The mouse cursors every style provides.
enum class NStdCursor : int32_t {
    Arrow = 0,
    Wait,
    Cross,
    IBeam,
    Link,
    No,
    Pen,
    Eraser,
    Selection,
    Move,
    /// Both directions: a window's corner.
    Size,
    /// Up and down: a window's top or bottom edge.
    ArrowUD,
    /// Left and right: a window's left or right edge.
    ArrowLR,
    Hollow,
};
inline constexpr int32_t kStdCursorCount = 14;

/// The standard icons; the number is the icon's index in the style and in rich text's "icon" attribute.
enum class NStdIcon : int32_t {
    Left = 0,
    Right,
    Up,
    Down,
    Add,
    Delete,
    MoveUp,
    MoveDown,
    Duplicate,
    Report,
    List,
    Eye,
    Plus,
    Minus,
    Mul,
    Div,
    Close,
    Maximize,
    Unmaximize,
    Minimize,
    Help,
    Collapse,
    Load,
    Save,
    SaveAs,
    DeleteFile,
    Directory,
    DirectoryUp,
    Cancel,
    Ok,
    Default,
    Enable,
    Pencil,
    Selector,
    Eraser,
    Arrow,
    ClipboardCopy,
    ClipboardPaste,
    Process,
    Play,
    Pause,
    ZoomIn,
    ZoomOut,
    ZoomDefault,
    Bullet1,
    Bullet2,
    Bullet3,
    CheckBoxOff,
    CheckBoxOn,
    CheckBoxGrayed,
    Www,
    Mail,
    Phone,
};
inline constexpr int32_t kStdIconCount = 53;

/// The style's integer metrics, in pixels unless said otherwise.
enum class NStdMetric : int32_t {
    /// The spacing layouts put between neighbouring controls and strips.
    DefLayoutSpace = 0,
    ScrollerLayoutSpace,
    /// Space between a content's text and its image, across (layouts left and right) and down.
    XSpaceInContent,
    YSpaceInContent,
    /// A content's border when it has none of its own.
    XBorderInContent,
    YBorderInContent,
    /// The row heights of lists and trees that set none of their own, in final pixels: the style has
    /// applied its vertical scaling already.
    DefaultListBoxItemHeight,
    ListBoxItemCheckBoxSize,
    /// Final pixels, as the list's.
    DefaultTreeItemHeight,
    TreeItemCheckBoxSize,
    /// Opacity 0 to 255 of an enabled and of a disabled control.
    AlphaEnabled,
    AlphaDisabled,
    TabSetLeftSize,
    TabSetRightSize,
    TabSetOverlapSize,
    MenuBarLeftSize,
    MenuBarRightSize,
    MenuBarOverlapSize,
    /// The width a check box's mark takes from the left of its content.
    CheckBoxIconSize,
    MaxStdIconSizeX,
    MaxStdIconSizeY,
    MaxStdBitmapSizeX,
    MaxStdBitmapSizeY,
    HSplitterSize,
    VSplitterSize,
    /// The plain frame of a control with `plainFrame`, across and down.
    WindowBorderSizeX,
    WindowBorderSizeY,
};
inline constexpr int32_t kStdMetricCount = 27;

/// The state of a list or tree item's check box.
enum class NCheckBoxState : int32_t { Off = 0, On, Grayed };

/// The bits of a control's draw state (`NControl::GetDrawState`); styles pick colours, opacities and
/// images by them.
enum NDrawStateBits : uint8_t {
    /// The control takes input (it and its ancestors are enabled and pass input down).
    kDrawEnabled = 1,
    /// The control is its window's focused control.
    kDrawFocused = 2,
    /// Under the mouse, for a control that shows the mouse state.
    kDrawHovered = 4,
    /// Its left button is pressed, for a control that shows it (or a switched button).
    kDrawPressed = 8,
};

/// Where a control sits inside its layout slot and where content sits in its rectangle: one horizontal and
/// one vertical choice added; no bit of a direction centres in it.
enum NAlignment : uint8_t {
    kAlignCenter = 0,
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignTop = 4,
    kAlignBottom = 8,
};
