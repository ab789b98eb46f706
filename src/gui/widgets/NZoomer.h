#pragma once

#include "gui/widgets/NScrollBar.h"

#include <cstdint>

class NButton;

/// Shows which part of a larger real range is visible, as a graph editor's axis needs it: a scroll bar
/// over the whole range (`GetMinimum` to `GetMaximum`) whose thumb is the visible part (`GetStart`, of
/// `GetSize`), and up to three zoom buttons beside it ("ZoomIn", "ZoomOut", "ZoomDefault").
///
/// The user drags or clicks the bar to move the visible part and clicks the buttons to zoom about its
/// middle; code zooms also about a point (`ZoomInAt`, `ZoomOutAt`). The visible part always lies inside the
/// range and is never smaller than the minimal size (when the whole range is smaller, it is the minimal
/// size and starts at the minimum). One zoom-in step multiplies the size by the zoom factor, 0.8; the
/// bar's increase is 0.15 of the visible size. The bar maps the range onto 0 .. 2^30 - 1.
///
/// After every update the start and the end of the visible part go into the two bound variables, when the
/// owner set them, and, for changes the user made (`notify`), the zoomer posts `changeEvent` (sender: the
/// zoomer) and invalidates its linked view. Zoom-in is enabled while the size is above the minimal size,
/// zoom-out and zoom-default while it is below the whole range. Setters post only when asked; loading
/// state posts nothing. Help gathers the bar's and the buttons' texts under the zoomer.
///
/// Saved state: "mmin", "mmax", "pos" (start) and "pagesize" (size) as reals; a missing or non-finite one
/// keeps the current value, as do non-finite arguments of the setters and a range whose extent is beyond
/// what a double holds. Units are the owner's.
///
/// GUI description: the common attributes, then "vertical" (boolean; absent: vertical), "mmin", "mmax",
/// "minpagesize", "pagesize" and "position" (decimals; a text that reads as no finite number, or a range
/// whose extent overflows, keeps the current value); then the parts are built where they are missing
/// (`BuildParts` with the direction and all three buttons: a zoomer built with its parts keeps them and
/// their direction), and the zoomer updates without notice.
///
/// GUI thread only; every operation takes the window lock exclusively.
class NZoomer : public NControl {
public:
    /// The zoom buttons a zoomer offers.
    enum Buttons : uint8_t {
        kZoomInButton = 1,
        kZoomOutButton = 2,
        kZoomDefaultButton = 4,
        kAllZoomButtons = 7,
    };

    /// A zoomer showing the whole range from `minimum` to `maximum`, with its scroll bar along `direction`
    /// and the buttons of `buttons`.
    NZoomer(NControl* parent, NString id, NScrollBar::Direction direction, double minimum, double maximum,
            uint8_t buttons, double minimalSize);
    /// The zoomer of a GUI description: the range 0 to 1 shown whole, a minimal size of 0.1, and neither
    /// scroll bar nor buttons until `BuildParts`.
    NZoomer(NControl* parent, NString id);
    ~NZoomer() override;

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Makes the scroll bar along `direction` and the buttons of `buttons`, then updates without notice;
    /// nothing when the zoomer has its bar already.
    void BuildParts(NScrollBar::Direction direction, uint8_t buttons);

    /// Zooms in (out) by the zoom factor, keeping the middle of the visible part (also where the size
    /// reaches a limit).
    void ZoomIn(bool notify);
    void ZoomOut(bool notify);
    /// Shows the whole range.
    void ZoomDefault(bool notify);
    /// Zooms in (out) so that the point `x` of the range stays where it is.
    void ZoomInAt(double x, bool notify);
    void ZoomOutAt(double x, bool notify);
    /// Shows `ratio` of the whole range about the current middle.
    void SetZoomRatio(double ratio, bool notify);
    /// Updates only when the value differs.
    void SetStart(double start, bool notify);
    void SetSize(double size, bool notify);
    void SetRange(double minimum, double maximum, double start, double size, bool notify);
    /// The smallest visible size.
    void SetMinimalSize(double size, bool notify);
    /// Limits the visible part, sets the scroll bar and the buttons, writes the bound variables; with
    /// `notify`, posts the change and invalidates the linked view.
    void Update(bool notify);

    /// Outside variables that receive the start and the end of the visible part after every update; null
    /// for none. They must outlive the zoomer or be unbound first.
    void SetBoundValues(double* start, double* end) noexcept;
    /// The view that shows the visible part; invalidated after each change the user made. Not owned; a
    /// deleted view counts as none.
    void SetLinkedView(NControl* view) noexcept;
    NControl* GetLinkedView() const noexcept { return linkedView_.Get(); }

    double GetMinimum() const noexcept { return minimum_; }
    double GetMaximum() const noexcept { return maximum_; }
    double GetMinimalSize() const noexcept { return minimalSize_; }
    double GetStart() const noexcept { return start_; }
    double GetSize() const noexcept { return size_; }
    /// Null before `BuildParts` on a zoomer of a GUI description.
    NScrollBar* GetScrollBar() const noexcept { return scrollBar_; }
    /// The button of one of `Buttons`, or null when the zoomer has none.
    NButton* GetButton(Buttons button) const noexcept;

    /// The scroll bar's change handler: moves the visible part to the bar's position.
    void OnScroll(NOnNotifyParams& params);
    void OnZoomInClick(NOnClickParams& params);
    void OnZoomOutClick(NOnClickParams& params);
    void OnZoomDefaultClick(NOnClickParams& params);

private:
    /// Resizes the visible part to `size` held within its limits, keeping `point` where it is.
    void ZoomAbout(double point, double size);
    NButton* AddZoomButton(const char* id, NStdIcon icon, void (NZoomer::*handler)(NOnClickParams&));

    NScrollBar* scrollBar_ = nullptr;
    NButton* zoomIn_ = nullptr;
    NButton* zoomOut_ = nullptr;
    NButton* zoomDefault_ = nullptr;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double minimalSize_ = 0.1;
    double start_ = 0.0;
    double size_ = 1.0;
    double* boundStart_ = nullptr;
    double* boundEnd_ = nullptr;
    NControlWatch linkedView_;
    double zoomFactor_ = 0.8;
    double step_ = 0.15;
};
