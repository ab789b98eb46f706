#pragma once

/// The one-bit options and run-time states of a control. The GUI description attribute that sets a bit is
/// named in quotes. "Window only" bits mean something on a top-level control alone.
///
/// Writing a bit here stores it and nothing else: no lock, no repaint, no propagation. Bits that have a
/// setter on `NControl` (visible, enabled, collapsed) are changed through it once the control is shown.
struct NControlState {
    /// Shows only its caption ("collapsed"; `NControl::SetCollapsed`).
    bool collapsed : 1 = false;
    /// "collapsable": the style gives it a collapse button and its state file keeps the collapse.
    bool collapsable : 1 = false;
    /// Placed by a layout or as its parent's linked control: `x`, `y` are then in the parent's coordinates.
    bool laidOut : 1 = false;
    /// A laid-out control whose position leaves its scroll offset out (scroll bars).
    bool ignoresScrollOffset : 1 = false;
    /// Window only: painted as a whole since it was last shown; invalidation and painting act only then.
    bool shown : 1 = false;
    /// "layoutsaveratio": the layout ratios belong to the saved state.
    bool layoutSaveRatio : 1 = false;
    /// Takes its cursor from its parent; presses and releases do not repaint it (panels).
    bool passiveMouse : 1 = false;
    /// The draw state reports the hover, and presses repaint the control.
    bool showsMouseState : 1 = false;
    /// "visible"; for a window: shown on the screen.
    bool visible : 1 = true;
    /// Window only: F1 asks the control under the pointer for help.
    bool f1Help : 1 = true;
    /// "useparenthelp": its help also collects its parents'; its caption shows no help button.
    bool useParentHelp : 1 = false;
    /// The button went down over this control and is not released yet.
    bool leftPressed : 1 = false;
    bool middlePressed : 1 = false;
    bool rightPressed : 1 = false;
    /// "enabled" (`NControl::SetEnabled`).
    bool enabled : 1 = true;
    /// Painted in the disabled look, with every control inside it, while taking input as usual: a group of
    /// settings that has no effect at the moment yet may be prepared (`NControl::SetDrawnInactive`).
    bool drawnInactive : 1 = false;
    /// "tabstop": Tab may move the focus here.
    bool tabStop : 1 = true;
    /// The pointer is over the control.
    bool hovered : 1 = false;
    /// Window only: an interactive move or resize holds the mouse.
    bool moveResizeTracking : 1 = false;
    /// Window only: shown by `NControl::Show` or `NControl::ShowModal`.
    bool dialog : 1 = false;
    /// Window only: shown, or hidden only because its owner was; reappears with its owner.
    bool openWithOwner : 1 = false;
    /// "closeonescape".
    bool closeOnEscape : 1 = true;
    /// Window only: the user may change the width, the height.
    bool resizableX : 1 = true;
    bool resizableY : 1 = true;
    /// Window only: the user may move the window.
    bool movable : 1 = true;
    /// Window only: its system window is a child of a host's window (`NControl::AttachToHostWindow`).
    bool embedded : 1 = false;
    /// Window only: a drag moves the window only from the style's caption band.
    bool moveByCaptionOnly : 1 = true;
    /// Window only: an interactive move runs.
    bool moving : 1 = false;
    /// Window only: its system window has the keyboard focus.
    bool windowActive : 1 = false;
    /// "autodetectminimalsize".
    bool autoDetectMinimalSize : 1 = true;
    /// The minimal-size pass may enlarge the size.
    bool autoSize : 1 = true;
    /// `NControl::ApplyDefaultSizes` gives it the style's default size of its kind; off for a control whose
    /// minimal size is its whole size (a spacer).
    bool takesDefaultSize : 1 = true;
    /// Window only: a system window exists.
    bool hasSystemWindow : 1 = false;
    /// Takes mouse input even where its parent passes none to its children.
    bool inputThroughParent : 1 = false;
    /// "overlaycontrol": placed absolutely over its parent, outside the size computation.
    bool overlay : 1 = false;
    /// Survives `NControl::DeleteChildren` from an index on.
    bool keptOnClear : 1 = false;
    /// "plastic": one extent follows from the other (wrapped text); fills its layout slot.
    bool plastic : 1 = false;
    /// "adaptsize".
    bool adaptSize : 1 = true;
    /// Window only: the one-time recomputation of adaptive sizes has run or is not wanted. Dialogs that
    /// want it clear the bit in their constructors.
    bool adaptiveSizesComputed : 1 = true;
    /// "plasticadaptsize": fitted to the screen's proportions.
    bool plasticAdaptSize : 1 = false;
    /// "movetoscreencenter": window only, centred once when first shown.
    bool moveToScreenCenter : 1 = true;
    /// "autosavestate": window only, keeps its state in its window-state file.
    bool autoSaveState : 1 = true;
    /// Window only: the window-state file was read once.
    bool stateLoaded : 1 = false;
    /// "savewindowpos".
    bool saveWindowPos : 1 = true;
    /// "enablesavestate".
    bool enableSaveState : 1 = true;
    /// Window only: the automatic minimal-size detection ran once.
    bool minimalSizeDetected : 1 = false;
    /// Window only: moves and releases reach it while it is not active (menus).
    bool hoverWhileInactive : 1 = false;
    /// Window only: pointer moves reach its controls while it is not active, for their hover, and leave it
    /// inactive (a plug-in editor inside a host's window); presses activate it as usual.
    bool hoverWithoutActivation : 1 = false;
    /// Window only: the state file gave a position or the maximised state.
    bool positionRestored : 1 = false;
    /// Mouse input over the control reaches it without activating its window (menu bars).
    bool inputWhileInactive : 1 = false;
    /// The style holds per-control data for it (set by the placement).
    bool styleAttached : 1 = false;
    /// "savesubcontrolstate".
    bool saveSubcontrolState : 1 = true;
    /// Children that no layout places extend the minimal size.
    bool absoluteChildrenExtendSize : 1 = true;
    /// The draw state reports a pressed left button.
    bool showsPressedState : 1 = true;
    /// Window only: its state is saved on hiding only with modal result 0 or 1.
    bool saveOnlyOnOk : 1 = false;
    /// A group of its own in help and documentation.
    bool helpGroup : 1 = false;
    /// The documentation also lists the help of its caption elements.
    bool documentCaptionHelp : 1 = true;
    /// Framed by the style's plain frame metrics instead of its type's frame (progress windows).
    bool plainFrame : 1 = false;
    /// A dialog window closes with result 2 when its system window loses the focus. Starts as
    /// `NGetDefaultCloseOnFocusLoss()`.
    bool closeOnFocusLoss : 1 = false;
    /// Closing asks "Are you sure you want to close the application?".
    bool confirmClose : 1 = false;
    /// The placement ran at least once.
    bool placed : 1 = false;
    /// Mouse input reaches the children.
    bool passesInputToChildren : 1 = true;
    /// The minimal-size pass keeps the stored minimal size.
    bool keepMinimalSize : 1 = false;
    /// Dropped files stop here (`NControl::OnFilesDropped`).
    bool acceptsDroppedFiles : 1 = false;
    /// Can hold the keyboard focus.
    bool focusable : 1 = true;
    /// Included in generated documentation.
    bool documented : 1 = true;
    /// The minimal-size pass copies the minimal size into the layout ratios.
    bool ratioFromMinimalSize : 1 = false;
    /// Its window-system timer runs.
    bool timerRunning : 1 = false;
    /// Window only: shown by `NControl::Show` rather than `NControl::ShowModal`.
    bool modeless : 1 = false;
    /// "savewindowsize".
    bool saveWindowSize : 1 = true;
    /// Documentation titles it with the module's name.
    bool documentedByModuleName : 1 = false;
    /// While set, the style paints the control's content in inverted colours (a highlighted tab).
    bool colorInversion : 1 = false;
    /// The control's active mark (a panel whose feature is in use): the style paints its caption title
    /// in the highlight colour. Repaint after changing it.
    bool active : 1 = false;
    /// Written by the style: the control inherits an inverted look from its parent.
    bool styleInverted : 1 = false;
    /// The control shows the "link" cursor.
    bool linkCursor : 1 = false;
    /// Window only: neither it nor a dialog above it may be minimised.
    bool noMinimize : 1 = false;
    /// Text is drawn with the text shadow the style gives the control's kind; off: no shadow.
    bool textShadow : 1 = true;
    /// The control gives help of its own; off for the buttons a style adds to a caption, which the
    /// caption's control explains.
    bool help : 1 = true;
    /// The panel of caption buttons that the style lays over a captioned control's caption band: not part
    /// of the control's own content, so it counts for neither help nor sizes.
    bool captionPanel : 1 = false;
};
