#pragma once

#include "gui/controls/NControl.h"

#include <cstdint>

/// Shows how far a long operation has come: a value between a minimum and a maximum, which the style
/// paints as a filled bar (`GetFraction` tells it how much to fill), with the rounded percentage written
/// over it ("42%").
///
/// The user does nothing with it; it posts nothing. Code moves it with `SetProgress`, which repaints only
/// the strip between the old and the new fill edge while the shown percentage stays the same, and the
/// whole bar when the text changes. Values outside the range are kept as they are (250 of 0 ... 200 shows
/// 125%); a value that is not a finite number is ignored. It grows only across, keeps no state and is not
/// a tab stop.
///
/// GUI description: the common attributes, then "mmin", "mmax" and "value" (decimals), stored as the
/// setters below store them.
///
/// GUI thread only. `SetProgress` and the setters take the window lock exclusively, the getters shared.
class NProgressBar : public NControl {
public:
    /// The value starts at `minimum`; an end that is not a finite number is 0.
    NProgressBar(NControl* parent, NString id, double minimum, double maximum);

    /// (x - minimum) / (maximum - minimum), not limited to 0 ... 1; 1 when the range is empty.
    double GetFractionOf(double x) const;
    /// The fraction of the value.
    double GetFraction() const;
    /// The fraction as a whole percentage, halves rounded up; 0 for a fraction that is no number, and
    /// limited to what an `int32_t` holds.
    int32_t GetPercentage() const;
    double GetMinimum() const;
    double GetMaximum() const;
    double GetValue() const;

    /// Moves the value and repaints what changed (see the class comment).
    void SetProgress(double value);
    /// Store the range and the value as given, without repainting, as a GUI description sets them
    /// ("mmin", "mmax", "value"). Values that are not finite numbers are ignored.
    void SetMinimum(double minimum);
    void SetMaximum(double maximum);
    void SetValue(double value);

    // NControl.
    void LoadFromXml(const NXMLItem& element) override;
    uint8_t GetPlasticDirections() override;
    bool HasItemHints() override;
    /// The percentage text; the style has painted the bar.
    void Paint(NDrawer& drawer) override;
    void GetHelpText(NXMLItem& item) override;

private:
    double minimum_;
    double maximum_;
    double value_;
};
