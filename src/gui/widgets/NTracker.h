#pragma once

#include "gui/controls/NControlValue.h"
#include "gui/widgets/NUsageHelp.h"
#include "gui/widgets/NValueDragGesture.h"

#include <span>

/// A slider: the value follows the pointer along the track. With a second value it edits an interval, the
/// first value being the bottom limit and the second the top one.
///
/// Input (text entry = `kTextEntry` set and Shift held or the pointer on the value button; the target is
/// the top limit when there is one and Alt is held, else the value):
/// - left press or double click: the bottom limit jumps to the pointer and follows it until the release
///   (positioning); with Ctrl a fine vertical drag of the target instead (one fine step per pixel, the
///   pointer held still); with text entry nothing, and the release opens the text dialog;
/// - right press: with Ctrl a fine drag of the target; with text entry nothing, the release opening the
///   dialog for the top limit; without a second value the default; else the top limit follows the pointer;
/// - middle press: a fine drag of the target;
/// - wheel: four fine steps a notch on the target; End, Home, the arrows: maximum, minimum, one step;
/// - Escape or Backspace during a gesture: the value it changes goes back to where the press found it.
///
/// Cursors: "link" where a release opens text entry, "hollow" while dragging, "arrow" while positioning.
/// The style places the value button (`NStyle::GetTrackerValueButtonRectangle`, shown while
/// `kValueButton` is set, as it is from construction) and maps x to a position
/// (`NStyle::TrackerPositionToValue`).
///
/// Changes the user makes post `changeEvent` (sender: the tracker); gestures post `dragBeganEvent` and
/// `dragEndedEvent` around them. State: the value's attribute, the top limit's in "MaxValue". The values
/// are held as the constructor's holders say. GUI thread only.
class NTracker : public NControlValue {
public:
    NTracker(NControl* parent, NString id, NValue* value, NValue* second = nullptr);
    NTracker(NControl* parent, NString id, NOwnedPointer<NValue> value, NOwnedPointer<NValue> second = {});

    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    bool OnMouseDownMoveResize(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    void GetHelpText(NXMLItem& item) override;
    uint8_t GetPlasticDirections() override;
    bool HasItemHints() override;

    const NValueDragGesture& GetGesture() const noexcept { return gesture_; }

private:
    void Initialize();
    bool OnPress(const NSystemEvent& event, NPoint point);
    bool OnRelease(const NSystemEvent& event, NPoint point);
    bool OnMove(const NSystemEvent& event, NPoint point);
    bool OnKey(const NSystemEvent& event);
    /// Text entry with this event's modifiers at a point of own coordinates.
    bool IsTextEntry(uint8_t modifiers, NPoint point);
    bool IsTargetSecond(uint8_t modifiers) const noexcept;
    /// The value position the style gives for an x of own coordinates.
    double PositionAt(int32_t x);

    NValueDragGesture gesture_;
};

/// The usage lines of a single-value tracker, which the knob, the rotator and the value button share.
std::span<const NUsageLine> NTrackerUsageLines() noexcept;
