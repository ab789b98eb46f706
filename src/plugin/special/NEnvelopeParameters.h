#pragma once

#include "dsp/envelope/NEnvelopePoint.h"
#include "plugin/special/NSpecialParameterBase.h"

#include <array>
#include <cstdint>

class NEnvelope;
class NEnvelopeGraphLink;
class NSpecialParameterEditor;
struct NOnNotifyParams;

/// The parameters of a drawn envelope: four per point for its first five points, index 4p + part for
/// point p (shown as point p + 1):
///
/// | part | name                    | value              | set from x                                   |
/// |------|-------------------------|--------------------|----------------------------------------------|
/// | 0    | "Point {p+1} X"         | (x − MinX) / width | MinX + x · width, kept 1e-10 inside the neighbours
/// | | 1    | "Point {p+1} Y"         | (y − MinY) / height| MinY + x · height                            |
/// | 2    | "Point {p+1} curvature" | (c + 1) / 2        | c := 2x − 1                                  |
/// | 3    | "Point {p+1} smoothness"| SmoothX1           | both rounding widths := x                    |
///
/// Texts are percentages (of the value; of c for the curvature). An index of a point the envelope does
/// not have reads 0 with an empty text and sets nothing. A locked point ignores every set, a point fixed
/// in x its X, one fixed in y its Y. After a set through the host the envelope's graph runs its change
/// handlers at once, so the effect rebuilds what depends on the curve.
///
/// The values glide within long blocks. A glide writes intermediate values through the setter, which
/// keeps points apart and ties the two rounding widths; so when it ends, the first five points are put
/// back exactly as they were when it started, and the glide's final write of those same values is
/// absorbed. The snapshot lives in the adapter, so a glide allocates nothing.
class ParameterEnvelopeBase : public ParameterSpecialMainBase {
public:
    static constexpr int32_t kPartsPerPoint = 4;
    static constexpr int32_t kPoints = 5;
    static constexpr int32_t kCount = kPartsPerPoint * kPoints;
    /// The least distance between a moved point and its neighbours.
    static constexpr double kNeighbourGap = 1e-10;

    ParameterEnvelopeBase(const NString& name, NPlugin& plugin, NObject** editorReference) noexcept;

    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    /// The rule above for any index.
    NString GetParameterName(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    bool IsParameterInterpolated(int32_t index) const override;
    /// Starts (the first index on takes the snapshot) or ends the glide of `index` (the points return to
    /// the snapshot).
    void SetParameterInterpolating(int32_t index, bool on) override;
    /// Envelopes are randomised in their editor.
    void Randomize(double amount) override;

    /// A copy of the whole curve: the values show only its first points, so curves blend as wholes.
    std::unique_ptr<MorphSource> TakeMorphSource() const override;
    /// The curves' weighted mean at every x, whatever their point counts (`NBlendEnvelopes`).
    std::unique_ptr<MorphSource> BlendMorphSources(std::span<const MorphSource* const> sources,
                                                   std::span<const double> weights) const override;
    /// Copies the blended curve into the envelope; false when it already has it. A glide under way then
    /// ends on the blend: its snapshot becomes the blended curve.
    bool SetFromMorphSource(const MorphSource& blend) override;

protected:
    /// The envelope; null when the declaration named none.
    virtual NEnvelope* GetEnvelope() const noexcept = 0;
    /// The graph whose change handlers run after a host set; null while there is none.
    virtual NEnvelopeGraphLink* GetChangeTarget() const noexcept = 0;
    /// The graph editor to repaint after a change; null while there is none.
    virtual NSpecialParameterEditor* GetGraphEditor() const noexcept = 0;

    void OnEditorParameterChange(NOnNotifyParams& params);
    void RepaintGraphEditor();

private:
    /// The value of `index` on `point` of `envelope`.
    static double ValueOf(const NEnvelope& envelope, const NEnvelopePoint& point, int32_t part) noexcept;
    /// Writes; false when the point ignores the set.
    static bool Write(NEnvelope& envelope, int32_t p, int32_t part, double x);
    bool AbsorbsFinalGlideWrite(const NEnvelope& envelope, int32_t index, double x) noexcept;
    void TakeSnapshot(const NEnvelope& envelope) noexcept;
    void RestoreSnapshot(NEnvelope& envelope) noexcept;

    /// The first points and the point count when the current glide started.
    std::array<NEnvelopePoint, kPoints> snapshot_{};
    int32_t snapshotCount_ = 0;
    /// Bit i: index i glides now.
    uint32_t gliding_ = 0;
    /// Bit i: index i's glide has ended and its final write is still to come.
    uint32_t settling_ = 0;
};

/// The parameters of an envelope held by the effect (special declaration kind 3): the object is the
/// `NEnvelope`, the editor reference the field holding its envelope graph (an `NEnvelopeGraphLink`), the
/// second reference the field holding the graph editor.
class ParameterEnvelope final : public ParameterEnvelopeBase {
public:
    ParameterEnvelope(const NString& name, NPlugin& plugin, NEnvelope* envelope, NObject** editorReference,
                      NObject** graphEditorReference) noexcept;

    /// While the editor exists: its graph's parameter notice sends every value to the host.
    void ConnectEvents() override;
    /// Repaints the graph editor.
    void UpdateControl() override;

protected:
    NEnvelope* GetEnvelope() const noexcept override { return envelope_; }
    NEnvelopeGraphLink* GetChangeTarget() const noexcept override;
    NSpecialParameterEditor* GetGraphEditor() const noexcept override;

private:
    NEnvelope* envelope_;
    NObject** graphEditorReference_;
};

/// The parameters of an envelope graph (special declaration kind 4, the equalizer's curve): the object is
/// the graph's `NEnvelopeGraphLink`, whose envelope it edits, the editor reference the field holding the
/// graph editor that shows it.
class ParameterEnvelopeGraph final : public ParameterEnvelopeBase {
public:
    ParameterEnvelopeGraph(const NString& name, NPlugin& plugin, NEnvelopeGraphLink& graph,
                           NObject** editorReference) noexcept;

    /// While the editor exists: the graph's own parameter notice sends every value to the host. Without
    /// an editor it disconnects, so that the owner calls it again when its editor goes as well as when one
    /// is made.
    void ConnectEvents() override;
    void UpdateControl() override;

protected:
    NEnvelope* GetEnvelope() const noexcept override;
    NEnvelopeGraphLink* GetChangeTarget() const noexcept override { return &graph_; }
    NSpecialParameterEditor* GetGraphEditor() const noexcept override { return GetEditorLink(); }

private:
    NEnvelopeGraphLink& graph_;
};
