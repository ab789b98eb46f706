#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "gui/graphs/NGraph.h"

#include <cstdint>
#include <optional>

class NGraphEditor;
class NSignalGenerator;

/// Bars over an array of values the owner keeps, one bar per element across the whole x axis of the
/// editor's view, drawn from the reset value (the baseline) to each value. The left button paints bar
/// heights as it is dragged across them (clamped to min .. max); the right button resets the bars under
/// it to the reset value. Nothing is drawn and no input taken while a bar would be narrower than 2 pixels
/// (zoom in to edit many bars).
///
/// Bars are filled in the graph's colour, even bars more opaque than odd ones; an `Enabled` graph also
/// outlines them. The values and the count are borrowed from the owner, which guards them if other
/// threads read them; however large the count, no bar past the array's capacity is read or written.
/// `itemEvent` is posted (sender = the graph, item = the bar's index) for every bar the user changes.
/// GUI thread only.
class NBarGraphBase : public NGraph {
public:
    /// Pixels a bar needs at least before the graph draws or takes input.
    static constexpr double kMinimalBarWidth = 2.0;

    NBarGraphBase(float* values, int32_t* count, int32_t capacity) noexcept;

    float* GetValues() const noexcept { return values_; }
    int32_t* GetCountPointer() const noexcept { return count_; }
    void Bind(float* values, int32_t* count) noexcept;
    /// Elements the array holds; the count is clamped to it.
    int32_t GetCapacity() const noexcept { return capacity_; }
    /// Bars shown: the owner's count within 0 .. capacity (0 without values or count).
    int32_t GetBarCount() const noexcept;

    double GetMinimum() const noexcept { return min_; }
    double GetMaximum() const noexcept { return max_; }
    /// The value range of the bars; 0 .. 1 by default.
    void SetRange(double minimum, double maximum) noexcept;
    /// The baseline and the value the right button gives; 0 by default.
    double GetResetValue() const noexcept { return resetValue_; }
    void SetResetValue(double value) noexcept { resetValue_ = value; }

    /// Writes one bar (index inside 0 .. bar count); a derived graph may write more.
    virtual void SetBar(int32_t index, float value);

    void Paint(NGraphEditor& editor, NDrawer& drawer) override;
    bool ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) override;

    NEvent<NOnItemParams<int32_t>> itemEvent;

private:
    float* values_ = nullptr;
    int32_t* count_ = nullptr;
    int32_t capacity_ = 0;
    double min_ = 0.0;
    double max_ = 1.0;
    double resetValue_ = 0.0;
};

/// Bars over an array of up to 256 floats: the signal-generator editor's harmonic levels.
class NBarGraph : public NBarGraphBase {
public:
    static constexpr int32_t kCapacity = 256;

    NBarGraph() noexcept : NBarGraphBase(nullptr, nullptr, kCapacity) {}
    /// `values` holds at least `kCapacity` floats.
    NBarGraph(float* values, int32_t* count) noexcept : NBarGraphBase(values, count, kCapacity) {}
};

/// Bars over the steps of a step sequence (up to 32 values). Given a signal generator and a selected step
/// type, a drawn bar also gives its step that type (under the generator's lock) and posts the opener's
/// step-types event with the step's index. Without a generator only the values change.
class NStepSequencerGraph : public NBarGraphBase {
public:
    static constexpr int32_t kCapacity = 32;
    /// Step types run from 0 to `kStepTypes` - 1.
    static constexpr int32_t kStepTypes = 37;

    NStepSequencerGraph() noexcept : NBarGraphBase(nullptr, nullptr, kCapacity) {}
    /// `values` holds at least `kCapacity` floats.
    NStepSequencerGraph(float* values, int32_t* count) noexcept : NBarGraphBase(values, count, kCapacity) {}

    NSignalGenerator* GetGenerator() const noexcept { return generator_; }
    /// The generator whose step types the bars set; null for values only. Borrowed.
    void SetGenerator(NSignalGenerator* generator) noexcept { generator_ = generator; }
    /// The opener's step-types event, posted (item = step index) when a step's type is set; null for none.
    /// Borrowed: the opener owns the window that shows this graph and deletes it with itself.
    void SetStepTypesEvent(NEvent<NOnItemParams<int32_t>>* event) noexcept { stepTypesEvent_ = event; }
    NEvent<NOnItemParams<int32_t>>* GetStepTypesEvent() const noexcept { return stepTypesEvent_; }

    /// The type a drawn bar gives its step, 0 .. 36; negative leaves the types alone.
    int32_t GetSelectedType() const noexcept { return selectedType_; }
    void SetSelectedType(int32_t type) noexcept { selectedType_ = type; }

    /// With a generator and a selected type in 0 .. 36, sets the step's type and posts the step-types
    /// event; then writes the value (under the generator's lock when there is one).
    void SetBar(int32_t index, float value) override;

private:
    NSignalGenerator* generator_ = nullptr;
    NEvent<NOnItemParams<int32_t>>* stepTypesEvent_ = nullptr;
    int32_t selectedType_ = -1;
};
