#pragma once

#include "values/NStorable.h"

#include <functional>

/// The family a value belongs to; an edit field chooses its input kind by it.
enum class NValueType {
    /// Floating-point numbers and the unit values built on them.
    Floating,
    /// Integer numbers.
    Integer,
    /// Lists and enumerations: a choice among named items.
    Choice,
};

/// A typed value that controls show and change without knowing its type: a number with a range and a
/// unit, a choice among named items, or an index into a list of texts.
///
/// Besides storing itself (`NStorable`) a value gives its display text and reads user text, keeps itself in
/// its legal set, steps finely or by an accelerated amount, maps itself to the position 0..1 that sliders
/// and knobs use, offers discrete positions to lists, and reads its own definition from an XML
/// description. Every operation that returns "changed" tells whether it altered the stored value.
///
/// Values give text, not control content; the window system wraps it. They lock nothing: a value is used
/// under whatever discipline its owner keeps for the storage it is bound to.
class NValue : public NStorable {
public:
    /// Replaces the value's own text conversion in both directions: called with an empty input it returns
    /// the display text; called with a non-empty input it sets the value from that text (its result is
    /// dropped). Whatever the conversion needs (the value, a parameter) it captures.
    using TextCallback = std::function<NString(const NString& input)>;

    /// Installs or (with an empty function) removes the text callback.
    void SetTextCallback(TextCallback callback) { textCallback_ = std::move(callback); }
    bool HasTextCallback() const noexcept { return static_cast<bool>(textCallback_); }

    /// Reads the value's definition from a description element: here the attribute "id", which becomes
    /// the storage name; the classes add their own keys.
    virtual void LoadDescription(NXMLItem& item);

    virtual NValueType GetValueType() const = 0;

    /// The display text: the callback's text when a callback is installed, else `FormatText`.
    NString GetText() const;
    /// The value's own display text.
    virtual NString FormatText() const = 0;
    /// The display text of the value that the position 0..1 stands for; the value is not changed.
    virtual NString GetTextAtPosition(double position) const = 0;

    /// Sets the value from user text. With a callback: the callback reads the text, the value is validated
    /// and the result is true. Otherwise `ParseText`, then `Validate`; the result is `ParseText`'s.
    bool SetText(const NString& text);
    /// The value's own reading of user text; text that cannot be read leaves the value alone and gives
    /// false.
    virtual bool ParseText(const NString& text) = 0;

    /// Forces the value into its legal set.
    virtual void Validate() = 0;

    /// `steps` steps of a size that grows with `acceleration` (the caller's count of repeats).
    virtual bool StepAccelerated(int steps, int acceleration) = 0;
    /// `steps` fine steps.
    virtual bool StepFine(int steps) = 0;

    /// The position 0..1 that sliders and knobs show.
    virtual double GetNormalized() const = 0;
    /// Sets the value from a position 0..1. A position that is not finite changes nothing.
    virtual bool SetNormalized(double position) = 0;

    /// The number of discrete positions; 0 for a continuous value.
    virtual int GetStepCount() const = 0;
    /// The text of discrete position `index`: here the text at position index / (count - 1), or at 0 when
    /// there are fewer than two positions.
    virtual NString GetStepText(int index) const;
    /// Sets the value to discrete position `index`: here through `SetNormalized`(index / (count - 1)), or
    /// position 0 when there are fewer than two positions.
    virtual bool SetStep(int index);
    /// The discrete position of the current value: the position x (count - 1) rounded to the nearest,
    /// halves going up, kept in 0..count - 1; 0 when there are fewer than two positions.
    int GetDiscreteIndex() const;

private:
    TextCallback textCallback_;
};
