#pragma once

#include "gui/widgets/NScrollBar.h"

#include <cstdint>

class NContainer;
class NLayoutCorner;
class NStatic;

/// Lets a form larger than its place be scrolled: the form's controls go into the container
/// (`GetContainer`), which is as large as its minimal size needs (at least as large as the room the bars
/// leave), and a horizontal and a vertical scroll bar along the bottom and the right side move it inside
/// the scroller. A bar with nothing to scroll is disabled; a hidden bar lets the container fit the room in
/// its direction instead, and the scroller then asks as much room as the container needs that way. A
/// wrapping form (a plastic control linked to the container) is as high as it needs at the width it gets.
/// The bars count pixels of the container: a bar's range is 0 to the container's extent less one, its page
/// the room.
///
/// The user drags or clicks the bars; the wheel anywhere over the scroller scrolls vertically (one notch:
/// the vertical bar's increase, 16 pixels), also when the vertical bar is hidden. Moving a bar repaints
/// the scroller, which places the container at minus the bars' positions.
///
/// Events: the bars post their own changes (`GetHorizontalBar().changeEvent`); the scroller posts none.
/// State: the bars' ("hscrollbar", "vscrollbar") and the container's, as sub-controls. Help gathers the
/// bars' texts under the scroller.
///
/// GUI description (for code that loads one into a scroller or a viewer; they have no element of their
/// own): the common attributes, then "hscrollbar" and "vscrollbar" (booleans) show or hide the bars.
///
/// GUI thread only; operations take the window lock.
class NScroller : public NControl {
public:
    /// Which bars are shown.
    enum Bars : uint8_t {
        kHorizontalBar = 1,
        kVerticalBar = 2,
        kBothBars = 3,
    };

    /// Bars of increase 16 shown by `bars`, placed by a corner layout whose gap is the style's scroller
    /// spacing; the control type `type`; the style's default size and no minimal size.
    NScroller(NControl* parent, NString id, uint8_t bars, NControlType type);
    ~NScroller() override;

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// The container's minimal extent in each direction whose bar is hidden; the other extent as given.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// Grows usefully both ways.
    uint8_t GetPlasticDirections() override;
    /// Sets the bars' ranges for the room the layout leaves, then sizes and moves the container.
    void OnPlacementChanged() override;
    /// The container's minimal sizes anew, then a repaint.
    void Actualise() override;
    /// The wheel goes to the vertical bar; while that has nothing to scroll, it is left to the parent (a
    /// scroller around this one scrolls then). Everything else goes to the base.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;

    /// Shows the bars of `bars` and hides the others.
    void SetBars(uint8_t bars);
    NScrollBar& GetHorizontalBar() const noexcept { return *horizontal_; }
    NScrollBar& GetVerticalBar() const noexcept { return *vertical_; }
    /// Where the scrolled controls go.
    NContainer& GetContainer() const noexcept { return *container_; }

    /// The bars' change handler: repaints, which places the container anew.
    void OnBarChange(NOnNotifyParams& params);

private:
    /// Fits one direction: the bar's range for room `room` and content `content`, or the container's
    /// extent to the room when the bar is hidden. The container's extent in that direction.
    int32_t FitDirection(NScrollBar& bar, int32_t room, int32_t content);
    /// The container's height at `width`: a wrapping form (a plastic linked control, as the viewer's text)
    /// needs the height of its text at that width, not at its least width; otherwise `minimal`.
    int32_t ContentHeightFor(int32_t width, int32_t minimal);

    NScrollBar* vertical_ = nullptr;
    NScrollBar* horizontal_ = nullptr;
    NContainer* container_ = nullptr;
    NLayoutCorner* corner_ = nullptr;
};

/// A scroller that shows one rich text (help texts, notes) wrapped to its width, with a vertical bar only,
/// framed by a border of 10 pixels. With auto-size it takes about the proportions of the screen: at most
/// half the work area's width and height, at least an eighth of its width, and as high as the text needs
/// at that width.
class NViewer : public NScroller {
public:
    /// `content` is the text; the viewer's static holds its own reference.
    NViewer(NControl* parent, NString id, NContentRef content, bool autoSize);
    ~NViewer() override;

    /// The static that shows the text.
    NStatic& GetText() const noexcept { return *text_; }

private:
    void FitToScreen(const NContentRef& content);

    NStatic* text_ = nullptr;
};
