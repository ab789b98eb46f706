#pragma once

#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/system/NSystemEvent.h"

#include <cstdint>

class NControl;
class NControlValue;

/// The press-and-drag behaviour that the value controls share: one object per control, which the control
/// feeds with its input. GUI thread only.
///
/// A gesture runs from a press to the release of the same button. It either drags (pointer moves change
/// the value by steps, the pointer is warped back to where the drag began so that it stays still and
/// hidden) or positions (the control sets the value from the pointer itself). Every gesture remembers the
/// normalised position of the value it changes, which Escape or Backspace write back. A gesture that
/// loses its release (the focus or the window's activation goes elsewhere, the control is hidden or
/// disabled, or a move arrives with the button no longer held) ends as a release would: no more steps,
/// the pressed flag cleared and the mouse let go.
///
/// The gesture posts the control's `dragBeganEvent` when it begins and `dragEndedEvent` when it ends.
class NValueDragGesture {
public:
    /// Fine steps per pixel of vertical movement.
    static constexpr int32_t kCoarseFactor = 4;
    static constexpr int32_t kFineFactor = 1;

    bool IsActive() const noexcept { return mode_ != Mode::None; }
    bool IsDragging() const noexcept { return mode_ == Mode::Drag; }
    bool IsPositioning() const noexcept { return mode_ == Mode::Position; }
    /// The gesture changes the upper end of a range.
    bool OnSecond() const noexcept { return second_; }
    /// The button (`kModLeftButton`, ...) whose press began the gesture; 0 without one.
    uint8_t GetButton() const noexcept { return button_; }

    /// Starts a relative drag at `point` (control coordinates) on the value or the upper end.
    void BeginDrag(NControlValue& control, NPoint point, uint8_t button, bool second);
    /// Starts positioning of the value or the upper end; the control sets the value itself.
    void BeginPositioning(NControlValue& control, uint8_t button, bool second);
    /// Takes the press of `button` without a gesture, so that its release is taken without action.
    void Swallow(NControlValue& control, uint8_t button);

    /// One drag step for a pointer move to `point` (control coordinates): `factor` fine steps per pixel
    /// moved upwards, then the pointer goes back to the drag point, or, where the system refuses to move
    /// it, the drag point follows the pointer. Nothing unless dragging.
    void Step(NControlValue& control, NPoint point, int32_t factor);
    /// The coarse or fine factor of a move: fine with Ctrl or the middle button held.
    static int32_t FactorOf(const NControlValue& control, const NSystemEvent& event) noexcept;

    /// Escape and Backspace: while a gesture with a saved position runs, writes it back, posts a change
    /// and ends the gesture's effect (its release is then taken without action); also takes the key's
    /// release. False for other keys and without a gesture.
    bool HandleRestoreKey(NControlValue& control, const NSystemEvent& event);

    /// The release of the gesture's button: ends the gesture. False for other buttons.
    bool EndOnRelease(NControlValue& control, uint8_t button);
    /// Ends a running gesture whose release will not come, as the release would (see the class comment).
    /// True when `event` was such a loss and the gesture ended.
    bool EndOnLoss(NControlValue& control, const NSystemEvent& event);

private:
    enum class Mode : uint8_t {
        None,
        Drag,
        Position,
        /// Restored or swallowed: the release of the button is awaited without further action.
        Held,
    };

    void Begin(NControlValue& control, Mode mode, uint8_t button, bool second);
    void Finish(NControlValue& control);
    /// Lets go of the press that the release would have ended: flag, capture, cursor.
    void Abandon(NControlValue& control);

    Mode mode_ = Mode::None;
    bool second_ = false;
    bool hasSavedPosition_ = false;
    /// Escape or Backspace restored the value: its release is taken as well.
    uint32_t restoreKey_ = 0;
    uint8_t button_ = 0;
    NPoint dragPoint_;
    double savedPosition_ = 0.0;
};

// Input and set-up that the value controls share.

/// The point of a pointer event in the control's own coordinates.
NPoint NEventPointIn(const NControl& control, const NSystemEvent& event) noexcept;
/// The keys of every value control, on the value or the upper end: End the maximum, Home the minimum, Left
/// and Down one fine step down, Up and Right one up; their releases are taken without action. False for
/// other keys.
bool NProcessValueKey(NControlValue& control, const NSystemEvent& event, bool second);
/// The Ctrl, Alt and Shift keys and mouse buttons held now.
uint8_t NHeldModifiers() noexcept;
/// What every value control kind starts with: its control type, its layout ratios and the style's default
/// size with a minimal size of 0 x 0.
void NSetUpValueControl(NControl& control, NControlType type, int32_t ratioX, int32_t ratioY);
