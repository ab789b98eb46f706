#pragma once

#include "gui/controls/NControl.h"

#include <cstdint>

/// An integer scroll bar: a range from `GetMinimum` to `GetMaximum` (both inclusive), a page (how many
/// units are visible at once) and a position (the first visible unit), shown across ("hscrollbar") or
/// down ("vscrollbar") with an arrow zone at each end and a thumb between them. Lists, trees, edits, the
/// scroller and the zoomer scroll with it; they read `GetPosition` in their change handlers.
///
/// The user clicks an arrow zone to step by the increase, clicks beside the thumb to step by a page, drags
/// the thumb, turns the wheel (a notch is one increase; away from the user moves a horizontal bar forward
/// and a vertical bar back) and uses the keys Page Up, Page Down, Home, End and the arrows (Left and Down
/// advance, Up and Right go back, in both orientations). The mouse goes through the style
/// (`NStyle::ProcessScrollBarMouse`), which hands its arrow size to `ProcessMouse`; the style paints the
/// bar from the thumb that `ComputeThumb` leaves in `GetThumbStart` and `GetThumbEnd`.
///
/// Invariants, whatever setters, input or a state file give: 0 <= page <= maximum - minimum + 1 and
/// minimum <= position <= maximum - page + 1 (position = minimum for an empty range, maximum < minimum).
/// The range arithmetic runs in 64 bits, so that no field overflows at the ends of the 32-bit range. The
/// bar is enabled exactly while the range holds more units than a page (`Reset` disables it besides).
///
/// Events: what the user does posts `changeEvent` (sender: the bar) once per position change; setters
/// called by code post only when asked (`notify`), loading state posts nothing. Saved state: "mmin",
/// "mmax", "pos" and "pagesize" (decimal integers).
///
/// GUI description: "vertical" (boolean; absent: vertical) with the control type, layout ratios and
/// default size of that direction, then the common attributes (sizes and ratios given there win, a
/// "controltype" does not: the bar keeps the type of its direction), then
/// "mmin", "mmax", "pagesize", "increase" and "position" (integers held to ±32767, the increase to at
/// least 1), brought into the invariants above as `SetRange` does. Posts nothing.
///
/// GUI thread only; every operation takes the window lock, exclusively where it changes the bar.
class NScrollBar : public NControl {
public:
    /// Along which axis the bar lies.
    enum class Direction : int32_t { Horizontal = 1, Vertical = 2 };

    /// A bar of the style's default size for its direction, not a tab stop, showing the hover, placed
    /// without its parent's scroll offset and explaining itself through its parent's help. The position is
    /// set without notice.
    NScrollBar(NControl* parent, NString id, Direction direction, int32_t minimum, int32_t maximum,
               int32_t position, int32_t pageSize, int32_t increase);
    ~NScrollBar() override;

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// Mouse (through the style), wheel and keys; see the class comment.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// The style's cursor for the point (`NStyle::GetScrollBarCursor`).
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    /// Reads the four attributes (each defaulting to the current value; numbers beyond 32 bits are held at
    /// its ends) and applies them as `SetRange` does, without notice.
    void LoadState(const NXMLItem& item) override;

    /// The control type and the layout ratios of the direction (100 along, 0 across), then the style's
    /// default size of that type.
    void SetDirection(Direction direction);
    Direction GetDirection() const noexcept;
    /// Stores the range, limits the page and then the position to it (see the class comment), enables the
    /// bar exactly when the range holds more than a page, invalidates; posts the change when `notify`.
    void SetRange(int32_t minimum, int32_t maximum, int32_t position, int32_t pageSize, bool notify);
    /// Limits `position` to the range; when it changed, invalidates and, when `notify`, posts the change.
    void SetPosition(int64_t position, bool notify);
    /// The step of the arrows, the arrow keys and one wheel notch.
    void SetIncrease(int32_t increase);

    /// The position less (plus) the increase.
    void LineUp(bool notify);
    void LineDown(bool notify);
    /// The position less (plus) the page.
    void PageUp(bool notify);
    void PageDown(bool notify);
    /// The position to the minimum (to the last page).
    void ScrollToMinimum(bool notify);
    void ScrollToMaximum(bool notify);
    /// What a bar with nothing to scroll shows: range 0 to 100, position 0, page 100, disabled.
    void Reset(bool notify);

    /// Computes the thumb for an arrow zone of `arrowSize` pixels at each end and a thumb of at least
    /// `minimalThumb` pixels: it covers the page's share of the track between the arrow zones, widened
    /// about its middle to the minimal length and kept inside the track. First and last pixel along the
    /// bar, into `GetThumbStart` and `GetThumbEnd`. Takes no lock: the style calls it while it paints.
    void ComputeThumb(int32_t arrowSize, int32_t minimalThumb);
    /// The bar's mouse handling for a left press, a left release or a move with the left button held, with
    /// arrow zones of `arrowSize` pixels; the style calls it. Outside a thumb drag, the pointer (limited
    /// to the bar) in an arrow zone steps by the increase and beside the thumb by a page, on each of these
    /// events; a press on the thumb starts a drag, which moves the position with the pointer until the
    /// release. The thumb is computed anew first, with the minimal length of the last `ComputeThumb`, so
    /// that a change since the last paint counts. A bar whose track between the arrow zones is shorter than
    /// one pixel steps and drags nothing but pages; a bar that takes no input (disabled, also through a
    /// parent) ends its drag and does nothing. The position afterwards.
    int32_t ProcessMouse(int32_t arrowSize, const NSystemEvent& event);
    /// Ends a thumb drag without moving the bar: a lost press (the bar hidden or disabled, a move without
    /// the button after the window lost the activation, a new press) ends it so.
    void EndDrag() noexcept;

    int32_t GetMinimum() const noexcept { return minimum_; }
    int32_t GetMaximum() const noexcept { return maximum_; }
    int32_t GetPosition() const noexcept { return position_; }
    int32_t GetPageSize() const noexcept { return pageSize_; }
    int32_t GetIncrease() const noexcept { return increase_; }
    int32_t GetThumbStart() const noexcept { return thumbStart_; }
    int32_t GetThumbEnd() const noexcept { return thumbEnd_; }
    /// A thumb drag runs.
    bool IsDragging() const noexcept { return dragOffset_ >= 0; }
    /// The bar's extent along its direction, in pixels.
    int32_t GetLength() const noexcept;
    /// The pointer coordinate along the bar of an event, relative to the bar.
    int32_t CoordinateOf(const NSystemEvent& event) const noexcept;

private:
    /// Moves by `delta` units (64-bit, so that no sum overflows).
    void MoveBy(int64_t delta, bool notify);
    /// The position `position` would be held at within the current range and page.
    int32_t Limit(int64_t position) const noexcept;
    bool Wheel(const NSystemEvent& event);
    bool Key(const NSystemEvent& event);

    int32_t position_ = 0;
    int32_t pageSize_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int32_t increase_ = 1;
    int32_t thumbStart_ = 0;
    int32_t thumbEnd_ = 0;
    /// The pointer's offset from the thumb start while the thumb is dragged, -1 otherwise.
    int32_t dragOffset_ = -1;
    /// The thumb's least length as the style last painted it, for the mouse's thumb.
    int32_t minimalThumb_ = 0;
};
