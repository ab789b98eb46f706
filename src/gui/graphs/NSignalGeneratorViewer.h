#pragma once

#include "dsp/siggen/NSignalGenerator.h"
#include "gui/controls/NControl.h"

#include <memory>

/// Shows one period of a signal generator's wave table as a filled curve around a centre line, and, when
/// an editable value is attached (the generator's phase, -1..1), turns it: a horizontal drag moves it by
/// one unit per content width (the pointer is put back where the drag began, so the drag never runs out
/// of screen; where the system refuses, the new point becomes the reference), each wheel notch by 0.01,
/// a double click sets it to 0. While dragging the cursor is "hollow", over an editable viewer "arrowlr".
///
/// Which generator it shows: given a link, the link's master; given a standalone generator, a generator
/// of its own (a copy when the given one's copy flag is set, else the defaults). An owner that already
/// chose the generator to show passes `Source::Displayed`.
///
/// GUI thread. Painting reads the table under the displayed generator's lock; a change of the value is
/// written under the same lock (the value must lie in the displayed generator, or be guarded by its lock)
/// and posts `changeEvent` and `phaseEvent` with the viewer as sender. A right click fires the base's
/// right-click event, on which the signal-generator editor opens its menu of shapes. Saves no state.
class NSignalGeneratorViewer : public NControl {
public:
    /// How the constructor's generator is taken.
    enum class Source : uint8_t {
        /// By the link rule above.
        ByLink,
        /// Exactly the given generator, which must outlive the viewer.
        Displayed,
    };

    NSignalGeneratorViewer(NControl* parent, NString id, NSignalGenerator& generator,
                           Source source = Source::ByLink);
    ~NSignalGeneratorViewer() override;

    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    uint8_t GetPlasticDirections() override;
    void Paint(NDrawer& drawer) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;

    /// The generator whose table is drawn.
    NSignalGenerator& GetDisplayedGenerator() const noexcept { return *displayed_; }
    /// The value the viewer turns, -1..1; null makes it a display only. Borrowed.
    void SetEditableValue(double* value) noexcept { value_ = value; }
    double* GetEditableValue() const noexcept { return value_; }
    bool IsDragging() const noexcept { return dragging_; }

    /// Posted after every change of the editable value, after `changeEvent`.
    NNotifyEvent phaseEvent;

private:
    /// Writes the clamped value under the displayed generator's lock and posts both events.
    void ChangeValue(double value);
    void OnDragStarted(NPoint point);
    void OnDragged(NPoint point);
    void OnDragEnded();

    std::unique_ptr<NSignalGenerator> own_;
    NSignalGenerator* displayed_ = nullptr;
    double* value_ = nullptr;
    NPoint reference_{0, 0};
    bool dragging_ = false;
};
