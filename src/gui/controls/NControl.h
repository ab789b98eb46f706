#pragma once

#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NKeyboardShortcut.h"
#include "foundation/events/NTaggedData.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlState.h"
#include "gui/controls/NGeometry.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/system/NSystemEvent.h"

#include <cstdint>
#include <memory>
#include <utility>

class NCaptionButton;
class NControl;
class NControlValue;
class NCursor;
class NDrawer;
class NLayout;
class NStatic;
class NStringList;
class NStyle;
class NValue;
class NXMLItem;

/// The value controls that `NControl::AddValueControl` builds; the numbers are what callers store.
enum class NValueControlKind : int32_t { Tracker = 0, Knob = 1, ValueButton = 2 };

/// A weak reference to a control that tells whether it still lives: what a modal loop, a posted message
/// or a timer holds across code that may delete the control (a host closing the editor while a dialog
/// runs). Copyable; asked on the GUI thread, where controls are destroyed.
class NControlWatch {
public:
    NControlWatch() noexcept = default;
    /// Null once the control was destroyed.
    NControl* Get() const noexcept { return life_ && *life_ ? control_ : nullptr; }
    bool IsAlive() const noexcept { return Get() != nullptr; }

private:
    friend class NControl;
    NControlWatch(NControl* control, std::shared_ptr<bool> life) noexcept
        : control_(control), life_(std::move(life)) {}
    NControl* control_ = nullptr;
    std::shared_ptr<bool> life_;
};

using NClickEvent = NEvent<NOnClickParams, NHandlerNoAdditionals>;
using NNotifyEvent = NEvent<NOnNotifyParams, NHandlerNoAdditionals>;
using NNotifyCallback = NCallback<NOnNotifyParams, NHandlerNoAdditionals>;

/// The base of every element of the interface: windows, panels, buttons, lists, editors.
///
/// A control is a node of a tree. It owns its children and its layouts, knows its parent and the top-level
/// control of its tree (its window), and never moves to another parent. A control without parent becomes a
/// window once it has a system window (`CreateTopLevelWindow`); the window holds what the whole tree
/// shares (`NTopLevelWindow`): the reader/writer lock that every public method takes (shared to read,
/// exclusive to change; it nests on a thread and lets a reader upgrade), the style, the focus and the owned
/// windows.
///
/// Everything runs on the GUI thread. Other threads reach a control only by posting events or through an
/// `NControlInvalidator`. Handlers of the control's events run after the action that caused them, when the
/// GUI thread next works off the event processor; they take the window lock themselves.
///
/// Destroying a control removes it from its parent, its layout, the window's focus, hover, capture, tab
/// ring and event hooks and from every control that names it as linked or attached control, so that no
/// later input or paint reaches it. Delete a control through its owner, on the GUI thread, while nothing
/// else of its tree runs; deleting a window deletes its tree and closes (does not delete) its owned
/// windows.
///
/// Coordinates: own (0, 0 is the top-left corner), parent (`GetXInParent`), window (the client area of the
/// system window; the control's origin there is `GetWindowX`, `GetWindowY`) and screen (a window's `x`,
/// `y`). Sizes are "effective": a collapsed control with a collapsed extent uses it.
///
/// The implementation is split by concern: the tree, identity and properties (NControl.cpp), geometry and
/// painting (NControlGeometry.cpp, NControlPaint.cpp), top-level windows (NControlWindow.cpp), input
/// (NControlInput.cpp), showing and closing (NControlShow.cpp), state files (NControlStateFile.cpp) and help
/// (NControlHelp.cpp).
class NControl : public NEventTarget {
public:
    /// Appends the control to `parent`'s children (none: a future window). An empty `id` becomes the
    /// decimal text of a process-wide counter of such controls, from "0". Takes no lock.
    NControl(NControl* parent, NString id);
    /// See the class comment. Takes the window lock (write).
    ~NControl() override;
    NControl(const NControl&) = delete;
    NControl& operator=(const NControl&) = delete;

    // ---- Virtual operations. Overrides call the base where they extend it.

    /// Reads the common attributes of a control element ("id", "visible", "controltype", ... ,
    /// "savesubcontrolstate"), then creates the element's children through the GUI description loader.
    virtual void LoadFromXml(const NXMLItem& element);
    /// The least content area the control can live with; 0 x 0 in the base.
    virtual void GetMinimalContentSize(int32_t& width, int32_t& height);
    /// The content area it would like; the minimal one in the base.
    virtual void GetPreferredContentSize(int32_t& width, int32_t& height);
    /// `NPlasticDirections` in which it grows usefully: from its linked control and its layouts.
    virtual uint8_t GetPlasticDirections();
    /// Its own minimal size from the current sizes of its layouts, linked control and free children; grows
    /// the size to it. Does not recurse.
    virtual void ComputeOwnMinimalSize();
    /// For a plastic control: the content extent in the other direction for the content extent `given`.
    /// The base throws `NException` "Service "compute plastic control size" is not implemented.".
    virtual int32_t ComputePlasticSize(NExtent given, int32_t extent);
    /// Lets a class move the edges of the inner and client rectangles the style computed (a check box
    /// makes room for its mark). Nothing in the base.
    virtual void AdjustContentSize(NRect& innerRectangle, NRect& clientRectangle);
    /// After a placement: the help button, the style's and the renderer's notice, the layouts, the visible
    /// rectangle.
    virtual void OnPlacementChanged();
    /// A window whose system window was resized. Nothing in the base.
    virtual void OnSizeChanged(NSize oldSize, NSize newSize);
    /// The style's colour for the control's draw state.
    virtual NColor GetStyleColor(NStdColor color);
    /// `NDrawStateBits`.
    virtual uint8_t GetDrawState();
    /// The style paints the control's frame and background.
    virtual void PaintBackground(NDrawer& drawer);
    /// The control's own content, in own coordinates; nothing in the base.
    virtual void Paint(NDrawer& drawer);
    /// Whether the next `Paint` overwrites every pixel of `rectangle` (own coordinates) with a picture of
    /// its own that holds its background already, reading nothing that lies there, so that neither what
    /// lies under the control nor its background need be drawn first. False in the base.
    virtual bool PaintCoversBackground(const NRect& rectangle);
    /// Brings the display up to date with the model; the base invalidates.
    virtual void Actualise();
    /// Writes the control's help into `item` (attribute "info" when it has a help text and `help` is on).
    virtual void GetHelpText(NXMLItem& item);
    /// True for lists, trees and menus, whose items explain themselves.
    virtual bool HasItemHints();
    /// Hands a help request up to the window, which passes it to the window manager's help viewer.
    virtual void ShowHelp(int32_t topic, NControl* control);
    /// Posts `changeEvent` with the control as sender; false when nobody listens.
    virtual bool PostChange();
    /// Calls `changeEvent`'s handlers at once.
    virtual bool CallChange();
    /// The control's first look at a routed event, before its children. `child` is the child under the
    /// point (pointer events) or the focus child (keyboard events), possibly null. True stops the event here
    /// without the control's own handling. The base carries on a window's move or resize and offers keys to
    /// the priority shortcuts.
    virtual bool ProcessSystemEvent(NControl* child, const NSystemEvent& event);
    /// Offered, at the window, every event that routing left unhandled, once for each control in the
    /// window's event hooks. The base starts moving or resizing its window on a left press; a default
    /// button takes Enter.
    virtual bool OnMouseDownMoveResize(const NSystemEvent& event);
    /// The control's own handler for every input event that reaches it, pointer, keyboard or direct; true
    /// when handled. The base moves the focus on Tab, Shift+Tab and the arrow keys, closes on Escape and
    /// closes a dialog that lost the focus.
    virtual bool ProcessKeyboardEvent(const NSystemEvent& event);
    /// Whether the window may close; asks the user when `confirmClose` is set.
    virtual bool QueryClose();
    /// Told after `collapsed` changed. Nothing in the base.
    virtual void OnCollapsedChanged();
    /// Clears the hover and capture chain below and re-evaluates the hover at the pointer.
    virtual void ClearMouseHover();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    /// The cursor kind at a point in own coordinates; a control may hand out a cursor object of its own
    /// through `cursor` (null by default). The base gives a window's resize cursors on its borders.
    virtual NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor);
    /// Calls `closeEvent`'s handlers at once.
    virtual void CallClose();
    /// Shows the window modally and runs the window system's modal loop until a result is set, the window
    /// is closed or the application quits; returns `modalResult`. Holds no lock while the loop runs.
    virtual int32_t ShowModal(NWindowOwner owner);
    /// Shows the window modelessly and returns at once.
    virtual void Show(NWindowOwner owner);
    /// Shows the window modelessly as a tool window of `owner`'s window and returns at once: it stays
    /// above its owner, hides, reappears and closes with it, and blocks none of its input (it is no dialog,
    /// so the owner's `FindBlockingWindow` passes it by). Its own modal dialogs block it and its owner.
    void ShowAsToolWindow(NControl* owner);
    /// Starts an interactive resize of the window at a point in window coordinates.
    virtual void BeginResize(int32_t x, int32_t y, uint8_t edges);
    virtual void BeginMove(int32_t x, int32_t y);
    /// The system window was resized to this size.
    virtual void RequestSize(int32_t width, int32_t height);
    /// `NResizeEdges` under a point in window coordinates.
    virtual uint8_t GetResizeBorders(int32_t x, int32_t y);
    /// Receives dropped files (absolute paths with '/'); the base hands them to the parent. True when
    /// handled.
    virtual bool OnFilesDropped(const NStringList& paths);
    /// Each tick of the control's timer (`StartTimer`). The base repaints at once.
    virtual void OnTimer();
    /// Writes the control's state into `item`; true when something was recorded that the parent must keep.
    virtual bool SaveState(NXMLItem& item);
    virtual void LoadState(const NXMLItem& item);

    // ---- Tree and identity.

    NControl* GetParent() const noexcept { return parent_; }
    /// The top-level control of the tree (this control when it has no parent).
    NControl* GetWindow() const noexcept { return window_; }
    bool IsWindow() const noexcept { return parent_ == nullptr; }
    /// The tree's shared part; null for a control with a parent.
    NTopLevelWindow* GetTopLevel() const noexcept { return topLevel_.get(); }
    /// The window's lock, or null before its system window exists.
    NERWLock* GetLock() const noexcept;
    const NList<NControl*>& GetChildren() const noexcept { return children_; }
    /// Makes a child, which this control owns from now on (as every control built with a parent):
    /// `auto& ok = panel.AddChild<NButton>("okbutton", ...)`. `C`'s constructor takes the parent first.
    template <class C, class... Args> C& AddChild(Args&&... args) {
        return *new C(this, std::forward<Args>(args)...);
    }
    const NString& GetID() const noexcept { return id_; }
    void SetID(NString id) { id_ = std::move(id); }
    /// The ids from the root down to this control joined with "_"; with `cut` >= 0 each id cut to its first
    /// `cut` characters. No lock.
    NString GetIDPath(int32_t cut = -1) const;
    /// A watch that turns null when this control is destroyed.
    NControlWatch Watch() const noexcept { return NControlWatch(const_cast<NControl*>(this), life_); }
    /// The raw state bits (see `NControlState`).
    const NControlState& GetState() const noexcept { return state_; }
    NControlState& EditState() noexcept { return state_; }
    /// Bits whose meaning each derived class chooses; bit 3 marks a default button.
    uint16_t GetClassFlags() const noexcept { return classFlags_; }
    void SetClassFlags(uint16_t flags) noexcept { classFlags_ = flags; }
    /// Per-control data other parts attach under a four-character tag: the window system's descriptor
    /// ("W3WD"), the renderer's back buffer ("NBCP").
    NTaggedData16& GetWindowData() noexcept { return windowData_; }

    /// Deletes children from `firstIndex` on (those with `keptOnClear` stay when `firstIndex` > 0), their
    /// layouts and this control's layouts; removes only the deleted controls from the window's event hooks.
    /// True when the window's focused control was among them. (write)
    bool DeleteChildren(int32_t firstIndex = 0);
    /// Links every control of the window's tree, window first, depth first, into the tab ring. (write)
    void BuildTabRing();
    NControl* GetNextInTabRing() const noexcept { return nextInTabRing_; }
    NControl* GetPreviousInTabRing() const noexcept { return previousInTabRing_; }
    /// `object` is deleted with the control. (write)
    void AdoptObject(std::unique_ptr<NObject> object);
    void DeleteOwnedObjects();
    const NList<NObject*>& GetOwnedObjects() const noexcept { return ownedObjects_; }
    /// Adds a label of `text` and `control` as one row of the last layout when that is a grid, else of a
    /// new two-column grid; the label, id "<control id>Label", is not stretched and follows the control's
    /// visibility and enabled state, the control takes the row's free width. The label. (write)
    NStatic* AddLabeledControl(const NString& text, NControl* control);

    // ---- Buttons, check boxes and statics (defined with the widgets, src/gui/widgets).

    /// Puts a bottom layout before the other layouts, holding an OK button ("buttonok", the "ok" icon,
    /// modal value accepted) and a Cancel button ("buttoncancel", the "cancel" icon, modal value
    /// cancelled); unless `noDefault`, both take Return (`MakeDefaultButton`), the OK button first. (write)
    void AddOkCancelButtons(bool noDefault);

    // ---- Layouts.

    /// The layouts that place the children, applied in order; owned.
    const NList<NLayout*>& GetLayouts() const noexcept { return layouts_; }
    /// Appends a layout, which the control owns from now on; the layout.
    NLayout& AddLayout(std::unique_ptr<NLayout> layout);
    /// Makes a layout and appends it: `auto& grid = panel.MakeLayout<NLayoutGrid>(2);`.
    template <class L, class... Args> L& MakeLayout(Args&&... args) {
        auto layout = std::make_unique<L>(std::forward<Args>(args)...);
        L& made = *layout;
        AddLayout(std::move(layout));
        return made;
    }
    /// Deletes every layout. (write)
    void DeleteLayouts();
    NLayout* GetOwnerLayout() const noexcept { return ownerLayout_; }
    /// Set and cleared by the layout that takes and releases the control.
    void SetOwnerLayout(NLayout* layout) noexcept { ownerLayout_ = layout; }
    /// The child that fills the client rectangle ("clientlayout"); sets `laidOut` on old and new. Only a
    /// child of this control (or null): another control is measured and placed by its own parent, and
    /// counting it here as well would count its size twice. Throws `NException` "Index out of range." for
    /// a control that is not a child, before anything changes. (write)
    void SetLinkedControl(NControl* child);
    NControl* GetLinkedControl() const noexcept { return linkedControl_; }
    /// Places the control in a slot of its parent's coordinates by its layout ratios, borders and
    /// placement, and recomputes its window origin.
    void PlaceInRectangle(const NRect& slot);
    /// The control's extent in the other direction for the outer extent `given`: the style's frame
    /// removed, `ComputePlasticSize`, the other frame added.
    int32_t GetPlasticExtent(NExtent given, int32_t extent);
    /// Inner, client and visible rectangles, absolute position, collapsed sizes of collapsed children, the
    /// layouts and the linked control. (write)
    void ArrangeLayouts();

    // Layout data, stored as given (no lock, no repaint), as GUI descriptions and layouts write them.
    int32_t GetLayoutRatioX() const noexcept { return layoutRatioX_; }
    int32_t GetLayoutRatioY() const noexcept { return layoutRatioY_; }
    void SetLayoutRatio(int32_t x, int32_t y) noexcept;
    int32_t GetLayoutBorderX() const noexcept { return layoutBorderX_; }
    int32_t GetLayoutBorderY() const noexcept { return layoutBorderY_; }
    void SetLayoutBorder(int32_t x, int32_t y) noexcept;
    /// `NAlignment` inside the layout slot.
    uint8_t GetLayoutPlacement() const noexcept { return layoutPlacement_; }
    void SetLayoutPlacement(uint8_t placement) noexcept { layoutPlacement_ = placement; }
    /// The side and client layouts' extra space after the control.
    int32_t GetLayoutSpace() const noexcept { return layoutSpace_; }
    void SetLayoutSpace(int32_t space) noexcept { layoutSpace_ = space; }
    /// The grid's column and row span (1 when the control enters a cell).
    int16_t GetColumnSpan() const noexcept { return columnSpan_; }
    int16_t GetRowSpan() const noexcept { return rowSpan_; }
    void SetSpans(int16_t columns, int16_t rows) noexcept;
    float GetPlasticRatio() const noexcept { return plasticRatio_; }
    void SetPlasticRatio(float ratio) noexcept { plasticRatio_ = ratio; }
    /// The next control of a ring that collapses and expands together; not owned.
    void SetCollapseRingNext(NControl* next) noexcept { collapseRingNext_ = next; }

    // ---- Geometry (NControlGeometry.cpp).

    int32_t GetX() const noexcept { return x_; }
    int32_t GetY() const noexcept { return y_; }
    int32_t GetWidth() const noexcept { return width_; }
    int32_t GetHeight() const noexcept { return height_; }
    /// The collapsed extent where the control is collapsed and it is not 0, else the size.
    NSize GetEffectiveSize() const noexcept;
    /// Stores a position and size as they are, without lock, repaint or re-placement: for layouts,
    /// the window system and GUI descriptions.
    void StorePosition(int32_t x, int32_t y) noexcept;
    void StoreSize(int32_t width, int32_t height) noexcept;
    /// Stores the size and repaints or re-places what depends on it; nothing when it is unchanged. (write)
    void SetSize(int32_t width, int32_t height);
    NSize GetMinimalSize() const noexcept { return {minimalWidth_, minimalHeight_}; }
    void StoreMinimalSize(int32_t width, int32_t height) noexcept;
    NSize GetMaximalSize() const noexcept { return {maximalWidth_, maximalHeight_}; }
    void SetMaximalSize(int32_t width, int32_t height) noexcept;
    /// In style units ("minclientsizex", "minclientsizey").
    NSize GetMinimalClientSize() const noexcept { return {minimalClientWidth_, minimalClientHeight_}; }
    void SetMinimalClientSize(int32_t width, int32_t height) noexcept;
    /// The style's collapsed size; 0 in a direction means the size applies.
    NSize GetCollapsedSize() const noexcept { return {collapsedWidth_, collapsedHeight_}; }
    void StoreCollapsedSize(int32_t width, int32_t height) noexcept;
    int32_t GetScrollOffsetX() const noexcept { return scrollOffsetX_; }
    int32_t GetScrollOffsetY() const noexcept { return scrollOffsetY_; }
    void SetScrollOffset(int32_t x, int32_t y) noexcept;
    /// The control's origin in its window's client coordinates (0, 0 for a window).
    int32_t GetWindowX() const noexcept { return windowX_; }
    int32_t GetWindowY() const noexcept { return windowY_; }
    /// The position in the parent, with the client offset and scroll offset where they apply.
    int32_t GetXInParent() const noexcept;
    int32_t GetYInParent() const noexcept;
    /// The effective rectangle in the parent's coordinates.
    NRect GetRectangleInParent() const noexcept;
    /// Own coordinates: the content area, the area left by the layouts, the area before them, the part
    /// the ancestors leave visible.
    const NRect& GetInnerRectangle() const noexcept { return innerRectangle_; }
    const NRect& GetClientRectangle() const noexcept { return clientRectangle_; }
    const NRect& GetFullClientRectangle() const noexcept { return fullClientRectangle_; }
    const NRect& GetVisibleRectangle() const noexcept { return visibleRectangle_; }
    /// Set by the style during `ArrangeLayouts`.
    void StoreRectangles(const NRect& inner, const NRect& client) noexcept;
    /// The inner rectangle narrowed by the style for content painting.
    NRect GetContentRectangle();
    /// The control and its ancestors are visible and the effective size is positive. No lock.
    bool IsShownOnScreen() const noexcept;
    /// The first visible child, in child order, whose shape holds the point (window coordinates). (read)
    NControl* FindChildAt(int32_t x, int32_t y);
    /// The deepest such control from this one down; this control when no child holds the point. (read)
    NControl* FindDeepestChildAt(int32_t x, int32_t y);
    /// The style's default size of the control's type; minimal size 0 x 0. No lock.
    void ApplyDefaultSize();
    /// For the subtree: laid-out controls with `autoSize` and `takesDefaultSize` take their default size.
    /// (write)
    void ApplyDefaultSizes();
    /// The recursive minimal-size pass over the subtree, children first.
    void ComputeMinimalSizes();
    /// `ComputeOwnMinimalSize` of every control with `adaptSize`, children first. No lock.
    void RecomputeAdaptiveSizes();
    /// Fits a "plasticadaptsize" control to the proportions of its monitor's work area.
    void FitPlasticAdaptive(int32_t& width, int32_t& height);
    /// `OnPlacementChanged` of this control and its visible descendants while the window is shown. (write)
    void PlaceRecursively();
    /// The largest size a window's system window may take: the maximal size where resizable, else the
    /// minimal.
    NSize GetSizeLimit() const noexcept;

    // ---- Invalidation and painting (NControlPaint.cpp).

    /// Unites a rectangle of own coordinates into the dirty area (through the renderer, which hands an
    /// "empty" control's area to its nearest painted ancestor); false for an empty rectangle or when nothing
    /// new became dirty.
    bool MarkDirty(const NRect& rectangle);
    /// Marks the visible rectangle dirty and asks the window system to repaint that window area, when the
    /// window is shown and the control on screen. (read)
    void InvalidateInWindow();
    /// The same for a part of the control (own coordinates). No lock: the invalidator calls it.
    void InvalidatePart(const NRect& rectangle);
    /// Marks the whole control dirty without asking the window system (a rebuilt back buffer). (read)
    void InvalidateAll();
    /// Has the window system paint the window now, when it is shown. (read)
    void UpdateWindowNow();
    /// The two steps of a paint pass, run by the window system on the window in this order: distribute
    /// the dirty areas down the tree (clip from the parent, or none), then paint every pending control
    /// into its back buffer and the window's, children after parents.
    void PreparePaint(const NRect* clip);
    void PaintTree();
    const NRect& GetDirtyRectangle() const noexcept { return dirtyRectangle_; }
    const NRect& GetPaintRectangle() const noexcept { return paintRectangle_; }
    bool IsDirty() const noexcept { return dirty_; }
    bool IsPaintPending() const noexcept { return paintPending_; }
    /// For the renderer: the dirty area and flag, stored as given.
    void StoreDirty(const NRect& rectangle, bool dirty) noexcept;
    /// Shows or drops the caption's help button by the help texts below the control.
    void UpdateHelpButton();

    // ---- Properties (NControl.cpp). Setters take the write lock and repaint or invalidate as needed.

    const NString& GetHelpTextMarkup() const noexcept { return helpText_; }
    void SetHelpText(const NString& text);
    NString GetCaption() const;
    /// Retitles a window's system window and repaints.
    void SetCaption(const NString& text, NCaptionType type = NCaptionType::Normal);
    NCaptionType GetCaptionType() const noexcept { return captionType_; }
    void SetCaptionType(NCaptionType type);
    /// `NCaptionFlags`.
    uint8_t GetCaptionFlags() const noexcept { return captionFlags_; }
    void SetCaptionFlags(uint8_t flags);
    /// The cached content built from the caption; built on first use.
    NContentRef GetCaptionContent();
    void SetCaptionContent(NContentRef content);
    NStdFont GetFont() const noexcept { return font_; }
    void SetFont(NStdFont font);
    NControlType GetControlType() const noexcept { return controlType_; }
    void SetControlType(NControlType type);
    /// `Button` when true, else `NoBackground`; no lock, no repaint.
    void SetControlTypeByFlag(bool button) noexcept;
    /// Invalidates; the attached control follows; disabling moves the focus on from the focus chain.
    void SetEnabled(bool enabled);
    /// Paints the control and its children in the disabled look (their draw state lacks `kDrawEnabled`)
    /// while they go on taking input; invalidates.
    void SetDrawnInactive(bool inactive);
    /// Whether the control or one of its parents is drawn inactive.
    bool IsDrawnInactive() const;
    /// Hiding a control on the focus chain moves the focus on; the attached control follows; the parent is
    /// re-placed or the area invalidated.
    void SetVisible(bool visible);
    /// Re-places the parent or resizes the window; the collapse ring follows.
    void SetCollapsed(bool collapsed);
    /// A control that follows this one's visibility and enabled state (a label); not owned.
    void SetAttachedControl(NControl* control) noexcept {
        attachedControl_ = control;
        if (control != nullptr)
            control->namedAsAttached_ = true;
    }
    NControl* GetAttachedControl() const noexcept { return attachedControl_; }
    /// Marks a default button: bold font, bit 3 of the class flags, and a place in the window's event hooks
    /// so that it takes Enter. A control marked already stays as it is.
    void MakeDefaultButton();
    /// Appends the control to its window's event hooks.
    void AddEventHook();
    /// Starts (or restarts) the window-system timer of the control; each tick calls `OnTimer`. A
    /// non-positive interval stops it.
    void StartTimer(int32_t milliseconds);
    /// Nothing when no timer runs.
    void StopTimer();
    /// The style of the window's tree (null: the default style). Detaches the old one from the tree and
    /// redetects the minimal size. On windows.
    void SetStyle(NStyle* style);
    /// Gives this window the style of `control`'s window when they differ.
    void UseStyleOf(NControl* control);
    /// The style in effect: the window's, else the window manager's default. Null only without a window
    /// manager.
    NStyle* GetStyle() const noexcept;
    /// Has the next preparation of the window detect the minimal size again, and repaints.
    void RedetectMinimalSize();
    /// Marks a window so that its sizes are computed again at its next repaint, and repaints it.
    void InvalidateLayout();

    /// The caption buttons the style shows for this control, in order; owned.
    const NList<NCaptionButton*>& GetCaptionButtons() const noexcept { return captionButtons_; }
    void AddCaptionButton(std::unique_ptr<NCaptionButton> button);
    /// Deletes every caption button with what the style made for the caption, which it makes anew for the
    /// buttons added later. (write)
    void DeleteCaptionButtons();

    // ---- Focus, hover, capture (NControlInput.cpp).

    bool HasFocus() const;
    bool IsOnFocusChain() const;
    /// Enabled, and every ancestor up to the window passes input to it.
    bool TakesInput() const;
    /// A tab stop that takes input, is focusable and on screen (or its window not visible yet).
    bool CanTakeFocus() const;
    NControl* NextFocusable() const;
    NControl* PreviousFocusable() const;
    NControl* GetFocusChild() const noexcept { return focusChild_; }
    NControl* GetHoverChild() const noexcept { return hoverChild_; }
    NControl* GetCaptureChild() const noexcept { return captureChild_; }
    void SetFocus();
    /// The first control of the window, in tab order, that can take the focus; it becomes the window's
    /// focused control when none is. (write)
    NControl* FindInitialFocus();
    void FocusNext();
    void FocusPrevious();
    void SetHoverChild(NControl* child);
    void CaptureMouseFor(NControl* child);
    void CaptureMouse();
    void ReleaseMouseChain();
    void ReleaseMouse();
    bool HoldsParentCapture() const;
    /// Routes an event through this control and its subtree; true when some control handled it.
    bool RouteSystemEvent(const NSystemEvent& event);
    /// Routes a copy to another control, its point moved through screen coordinates.
    bool PassSystemEventTo(NControl* target, const NSystemEvent& event);
    void UpdateHover(int32_t x, int32_t y, NControl* child);
    /// Shows the cursor for a point in own coordinates.
    void UpdateCursor(int32_t x, int32_t y);
    /// Refreshes the cursor of the deepest control under the pointer.
    void UpdateCursorAtPointer();
    /// Re-evaluates which control lies under the pointer (hover) and its cursor, after the tree changed
    /// under a still pointer.
    void UpdateHoverAtCursor();
    /// Finds the deepest control under the pointer that accepts dropped files (or an ancestor) and gives
    /// it the list, when the window's input is allowed.
    bool DeliverDroppedFiles(const NStringList& paths);
    void ClearPassiveMouse() noexcept { state_.passiveMouse = false; }
    /// The pointer in window coordinates. (read)
    NPoint GetCursorPosition() const;
    /// The screen position of the control's origin. (read)
    NPoint GetScreenPosition() const;
    /// Moves the pointer to a point of own coordinates; false, without moving, in tablet mode. (read)
    bool SetCursorPosition(int32_t x, int32_t y);

    /// The keyboard shortcuts: priority entries are tried before the focused control sees a key, the
    /// others when nobody handled it.
    NOnKeyboardShortcut keyboardShortcuts;

    // ---- Top-level windows (NControlWindow.cpp).

    /// Gives a control without parent its system window, lock, owner and place in the window manager's
    /// list. The size is in style units and at least 1 x 1.
    void CreateTopLevelWindow(NControl* owner, const NString& caption, bool inTaskBar, NPoint position,
                              NSize size);
    /// Embeds the window in a host's window (a system window handle), or frees it with null.
    void AttachToHostWindow(void* hostWindow);
    /// Whether the system destroyed the window's system window behind its back (a host destroyed its own
    /// window with this one embedded as a child). (read)
    bool HasLostSystemWindow() const;
    /// After such a loss, gives the window a new, hidden system window of its size at (0, 0), free of any
    /// host window; nothing otherwise. The control tree, its state and its place in the window manager stay.
    void RenewLostSystemWindow();
    void CenterWindow();
    void MoveWithinWorkArea(NPoint point);
    void SetWindowPosition(NPoint point);
    void SetWindowRectangle(const NRect& rectangle);
    bool IsWindowVisible() const;
    bool IsMaximized() const;
    bool CanMoveByMouse() const;
    /// Whether a press at a point of window coordinates lies in the style's caption band.
    bool IsCaptionPoint(int32_t x, int32_t y);
    /// False when the window or a dialog owner below it is embedded.
    bool IsFreeWindow() const;
    /// False when the window or a window of its owner chain may not be minimised (`noMinimize`).
    bool CanMinimize() const;
    void MaximizeWindow();
    void RestoreWindow();
    /// Minimises the window and, while it is a dialog, its owners.
    void MinimizeWindow();
    void OnMaximizeButton();
    void OnMinimizeButton();
    NControl* GetOwner() const noexcept;
    void SetOwner(NControl* control);
    /// The first shown dialog among the owned windows, searched depth first.
    NControl* FindShownDialog() const;
    NControl* FindTopDialog() const;
    /// The dialog that blocks this window's input, or null.
    NControl* FindBlockingWindow() const;
    bool IsInputAllowed() const;
    /// Activates the window, or the dialog that blocks it.
    void ActivateWindow();
    void ShowAndActivate();
    void ComputeMoveResizeRectangle(int32_t mouseX, int32_t mouseY);
    bool OnMoveResizeMouseMove(int32_t mouseX, int32_t mouseY);
    bool EndMoveResize(int32_t mouseX, int32_t mouseY);
    void DrawMoveFrame();
    /// Dispatches the window's pending system messages; the number dispatched. (read)
    int32_t RunMessageLoop();
    int32_t GetModalResult() const noexcept;

    // ---- Showing and closing (NControlShow.cpp).

    void ShowWindow();
    void HideWindow();
    void HideWithOwnedWindows();
    /// Ends a dialog with `result` (`NModalResult`), or hides a plain window.
    void CloseWindow(int32_t result);
    /// Closes the owned windows, then this one (a dialog with `kModalCancelled`).
    void RequestClose();
    void NotifyHiding();
    /// Invalidates and re-places a shown control; prepares and repaints a window whole.
    void Repaint();
    /// Prepares a window for showing (state file, tab ring, sizes, shape, centring) and repaints it whole.
    void RepaintWindow();
    void UpdateRectFromSystemWindow(bool withSize);
    void OnCloseButton();
    void OnCollapseButton();

    // ---- Caption buttons (gui/styles/NCaptionPanel.cpp, gui/styles/NWindowScreenshot.cpp). The handlers
    // that a style's caption panel connects to the click and right-click events of its buttons, with the
    // captioned control as target; each acts on this control whatever button sent it.

    /// Close, Maximize, Minimize, Collapse: `OnCloseButton`, `OnMaximizeButton`, `OnMinimizeButton` and
    /// `OnCollapseButton`.
    void OnCloseButton(NOnClickParams& params);
    void OnMaximizeButton(NOnClickParams& params);
    void OnMinimizeButton(NOnClickParams& params);
    void OnCollapseButton(NOnClickParams& params);
    /// Help: with Ctrl, Alt and Shift held the window manager's documentation generator (nothing without
    /// one), else the control's F1 help (`ShowHelp`).
    void OnHelpButton(NOnClickParams& params);
    /// Help's right click: with Ctrl, Alt and Shift held `SaveWindowScreenshot`, else nothing.
    void OnHelpButtonRightClick(NOnClickParams& params);
    /// One of the control's own caption buttons (`GetCaptionButtons`), sent by the button control the style
    /// shows for it: the record takes the button's switched state, then the record's click event is called
    /// at once with this control as sender and the record as item.
    void OnCaptionButtonClick(NOnClickParams& params);
    /// Saves an image of the control's window as a PNG file named after the module (without the maker's
    /// name) and the first free number from 00 to 99 (99 is overwritten when all are taken), in the drive's
    /// root on Windows and in the data root elsewhere. The pointer shows the wait cursor meanwhile; a file
    /// that cannot be written shows the error box. GUI thread.
    void SaveWindowScreenshot();

    // ---- State (NControlStateFile.cpp).

    /// "<id>.winstate" in the module's data folder.
    NString GetWindowStatePath() const;
    /// True when writing failed.
    bool SaveStateFile();
    /// True when a state file was read and applied.
    bool LoadStateFile();
    /// Reads a switchable caption button's state from the attribute of its name, defaulting to its
    /// current state.
    void LoadCaptionButtonState(NCaptionButton& button, const NXMLItem& item);

    // ---- Events. Posted to the global event processor with the control as sender; click events carry
    // the point in window coordinates.

    NClickEvent clickEvent;
    NClickEvent rightClickEvent;
    NClickEvent middleClickEvent;
    NClickEvent pressEvent;
    NClickEvent doubleClickEvent;
    NClickEvent rightDoubleClickEvent;
    NClickEvent middleDoubleClickEvent;
    /// The control's value or content changed.
    NNotifyEvent changeEvent;
    /// Called at once after value controls and edits loaded their state.
    NNotifyCallback stateLoadedCallbacks;
    /// The control's window was closed; called at once.
    NNotifyEvent closeEvent;
    /// Called at once after the control and its children were painted.
    NNotifyCallback paintedCallbacks;
    /// A handler to connect to the change event of what the control shows (a value of an editor's
    /// model): brings the display up to date (`Actualise`) and repaints.
    void OnRefreshHandler(NOnNotifyParams& params);

    // ---- Value controls (gui/widgets/NValueControlFactory.cpp).

    /// Builds a value control on `value` (held as its holder says) with `label`: a tracker or a value
    /// button in a labelled row (`AddLabeledControl`), or a knob showing the label itself across both
    /// columns of a row of its own in the last layout, a two-column grid (a new one when the last layout
    /// is none or not a grid). Null, and nothing built, for another kind; the value is then let go as its
    /// holder says.
    NControlValue* AddValueControl(NValueControlKind kind, const NString& label, NString id,
                                   NOwnedPointer<NValue> value);
    /// The same in labelled rows only: a tracker for the tracker and knob kinds, a value button for the
    /// value button kind.
    NControlValue* AddValueControlInRow(NValueControlKind kind, const NString& label, NString id,
                                        NOwnedPointer<NValue> value);

protected:
    /// Detaches the style from this control and its descendants that the style holds data for.
    void DetachStyle();

private:
    void RemoveChild(NControl* child) noexcept;
    /// Clears every link that names `control` in this window's tree (focus, hover, capture, tab ring,
    /// event hooks, linked and attached controls).
    void ForgetControl(NControl* control) noexcept;

    NControlState state_;
    uint16_t classFlags_ = 0;
    NTaggedData16 windowData_;
    NString id_;
    NList<NControl*> children_;
    NControl* window_ = this;
    NControl* parent_ = nullptr;
    std::unique_ptr<NTopLevelWindow> topLevel_;
    NControl* nextInTabRing_ = nullptr;
    NControl* previousInTabRing_ = nullptr;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t minimalWidth_ = 0;
    int32_t minimalHeight_ = 0;
    int32_t maximalWidth_ = INT32_MAX;
    int32_t maximalHeight_ = INT32_MAX;
    int32_t minimalClientWidth_ = 0;
    int32_t minimalClientHeight_ = 0;
    int32_t collapsedWidth_ = 0;
    int32_t collapsedHeight_ = 0;
    int32_t scrollOffsetX_ = 0;
    int32_t scrollOffsetY_ = 0;
    int32_t windowX_ = 0;
    int32_t windowY_ = 0;
    NRect innerRectangle_ = kEmptyRect;
    NRect clientRectangle_ = kEmptyRect;
    NRect fullClientRectangle_ = kEmptyRect;
    NRect visibleRectangle_ = kEmptyRect;
    float plasticRatio_ = 1.0F;
    NControl* collapseRingNext_ = nullptr;
    int32_t layoutSpace_ = 0;
    int16_t columnSpan_ = 0;
    int16_t rowSpan_ = 0;
    int32_t layoutRatioX_ = 100;
    int32_t layoutRatioY_ = 100;
    int32_t layoutBorderX_ = 0;
    int32_t layoutBorderY_ = 0;
    NControl* linkedControl_ = nullptr;
    NList<NLayout*> layouts_;
    NLayout* ownerLayout_ = nullptr;
    uint8_t layoutPlacement_ = kAlignLeft;
    NRect dirtyRectangle_ = kEmptyRect;
    NRect paintRectangle_ = kEmptyRect;
    bool dirty_ = false;
    bool paintPending_ = false;
    NString caption_;
    NContentRef captionContent_;
    NCaptionType captionType_ = NCaptionType::None;
    NControlType controlType_ = NControlType::Control;
    NStdFont font_ = NStdFont::Normal;
    uint8_t captionFlags_ = kCaptionAll;
    NList<NObject*> ownedObjects_;
    NString helpText_;
    NControl* focusChild_ = nullptr;
    NControl* attachedControl_ = nullptr;
    /// Some control named this one as its attached control (and may have let go since): only then does
    /// its destruction search the tree for that link.
    bool namedAsAttached_ = false;
    NControl* hoverChild_ = nullptr;
    NControl* captureChild_ = nullptr;
    NList<NCaptionButton*> captionButtons_;
    /// True while the control lives; shared with its watches.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

/// The plain window class that dialogs and editors derive from: a control without parent with its system
/// window, at (0, 0), 1 x 1 until it is laid out.
class NWindow : public NControl {
public:
    NWindow(NControl* owner, NString id, const NString& caption, bool inTaskBar);
};

/// The library-wide start value of every new control's `closeOnFocusLoss`: false at load; the module's
/// initialisation turns it on before it builds any control.
bool NGetDefaultCloseOnFocusLoss() noexcept;
void NSetDefaultCloseOnFocusLoss(bool on) noexcept;

/// The work area (inclusive) of the monitor that holds the centre of the control's rectangle, or the
/// primary one for null.
NRect NGetWorkAreaForControl(const NControl* control);

/// A size given in style units (GUI descriptions, window sizes) in the control's style's pixels.
int32_t NStyleConvertSizeX(const NControl* control, int32_t value);
int32_t NStyleConvertSizeY(const NControl* control, int32_t value);
