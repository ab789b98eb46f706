#pragma once

#include "gui/controls/NControl.h"
#include "values/NValueOrReference.h"
#include "values/NVector2D.h"

/// Lets the user point a direction in the plane: a circle with a line from its centre, which a left press
/// or drag points at the mouse (the y axis points down, as on the screen). The value is a vector of two
/// doubles kept at unit length; a zero vector (a press on the centre) stays zero and draws no line.
///
/// The vector is the editor's own or an outside one it is bound to (`SetVector` with
/// `NValueOrReference::Bind`); an outside vector must outlive the editor or the next binding. A vector given
/// to the constructor is normalised at the first `SetVector`, `SetFromPoint` or state load.
///
/// Events: each press and drag step posts the change event (sender: the editor); setters and state loading
/// post nothing. State: "x" and "y" (12 significant digits); loaded components that are not finite keep the
/// current ones. GUI description: the common attributes, then "value", two decimals as "x,y" or "x;y",
/// made unit length by `SetVector`; a pair of zeros, or one that is no finite number, leaves the vector.
/// GUI thread only; every operation takes the window lock for writing.
class NVector2DEditor : public NControl {
public:
    using Vector = NVector2DT<double>;

    /// Kind "control", a tab stop, not growing in either direction, centred in its slot.
    NVector2DEditor(NControl* parent, NString id, const NValueOrReference<Vector>& vector = {});

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// 64 x 64 converted by the style.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void Paint(NDrawer& drawer) override;
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Binds, copies or returns to the own vector, then normalises the vector in use and invalidates; nothing
    /// when the binding stays or a copy differs by less than 1e-50 in both components. A copy with a
    /// component that is not finite is ignored. Posts nothing. (write)
    void SetVector(const NValueOrReference<Vector>& vector);
    Vector GetVector() const;
    /// Points the vector from the centre at a point of window coordinates, invalidates and posts the change.
    /// (write)
    void SetFromPoint(int32_t x, int32_t y);

    /// The centre and radius in own coordinates, from the content rectangle.
    NPoint GetCentre();
    int32_t GetRadius();

private:
    NBoundValue<Vector> vector_;
};
