#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "gui/graphs/NGraph.h"

#include <cstdint>
#include <optional>

class NGraphEditor;

/// A graph over the ranges 0 .. 1 bound to a value the owner keeps. Paints nothing and takes no input
/// itself; the line graphs derived from it do.
///
/// The value is borrowed: the owner keeps it alive while the graph is shown and guards it if other threads
/// read it. Without a value nothing is drawn and no input taken. `changeEvent` is posted (sender = the
/// graph) whenever the user moves the value. GUI thread only.
class NLineGraphBase : public NGraphWithRanges<NGraphUnitRanges> {
public:
    /// Bound to nothing.
    NLineGraphBase() noexcept;
    explicit NLineGraphBase(double* value) noexcept;

    double* GetValue() const noexcept { return value_; }
    /// Null unbinds.
    void SetValue(double* value) noexcept { value_ = value; }

    NEvent<NOnNotifyParams> changeEvent;

protected:
    double* value_ = nullptr;
};

/// A vertical marker line at x = the bound value, across the whole plot, that the user drags sideways
/// with the left button. The pointer grabs it within `kHitWidth` pixels on either side and shows
/// "arrowlr" there and while dragging; a drag clamps the value to 0 .. 1, repaints the editor, posts
/// `changeEvent` at every move and shows the value beside the pointer (the editor's x label text).
///
/// `Wide` draws the line three pixels wide, the outer lines at half the alpha. A derived class shows the
/// value on another scale by overriding `ValueToDisplay` and `DisplayToValue`. GUI thread only.
class NLineGraphVertical : public NLineGraphBase {
public:
    enum ClassFlags : uint32_t {
        /// A drag is in progress.
        Dragging = kFirstClassFlag,
        /// Three pixels wide.
        Wide = kFirstClassFlag << 1,
    };
    /// How far from the line, in pixels, the pointer grabs it.
    static constexpr int32_t kHitWidth = 3;

    using NLineGraphBase::NLineGraphBase;

    /// The bound value as the line's x (0 .. 1). Unchanged here.
    virtual double ValueToDisplay(const double& value) const;
    /// An x of the line (0 .. 1) as the value to store. Unchanged here.
    virtual double DisplayToValue(const double& display) const;

    /// Whether the pixel `x` of the editor's coordinates lies within `kHitWidth` of the line.
    bool HitTest(NGraphEditor& editor, int32_t x) const;
    /// The x value (0 .. 1) at the pixel `x` of the editor's coordinates, clamped to the range.
    double PixelToValue(NGraphEditor& editor, int32_t x) const;

    bool IsDragging() const noexcept { return GetFlag(Dragging); }
    bool IsWide() const noexcept { return GetFlag(Wide); }
    void SetWide(bool wide) noexcept { SetFlag(Wide, wide); }

    void Paint(NGraphEditor& editor, NDrawer& drawer) override;
    bool ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) override;
    std::optional<NStdCursor> GetCursorAt(NGraphEditor& editor, int32_t x, int32_t y,
                                          NCursor*& cursor) override;

private:
    /// The line's pixel x, rounded half up; none without a value or a usable mapping.
    std::optional<int32_t> LinePixel() const;
};
