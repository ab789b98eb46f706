#pragma once

#include "plugin/special/NSpecialParameterBase.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <cstdint>

class NSignalGenerator;

/// The parameters of a signal generator (special declarations kinds 0 and 1), one adapter per group of
/// settings. Every index stands for one setting of the generator, of one of four ranges:
///
/// | range      | stored v | normalised | set from x                     | text                  | parse (t
/// leading number) |
/// |------------|----------|------------|--------------------------------|-----------------------|--------------------------|
/// | unit       | 0 ... 1  | v          | x                              | percent               | t/100 | |
/// bipolar    | −1 ... 1 | (v + 1)/2  | 2x − 1                         | percent               | (t/100 +
/// 1)/2            | | shape      | 0 ... 15 | v/15       | 15x                            | the blend of
/// shapes   | a shape's name, else t/15| | step type  | 0 ... 36 | type/37    | round-half-up(37x), at most
/// 36 | the step type's name  | a type's name, else integer/37 |
///
/// A set marks the generator for an update (its change flag 0) and, only for the harmonics generator's
/// own settings, for regenerating the harmonics (flag 1); whoever owns the generator recomputes its table
/// off the audio thread. Sets and reads hold the effect's lock and then the generator's.
class ParameterSignalGeneratorBase : public ParameterSpecialMainBase {
public:
    /// Where one index lives in the generator and how it maps.
    struct Slot {
        enum class Range { Unit, Bipolar, Shape, StepType };
        Range range = Range::Unit;
        double* number = nullptr;
        /// Settings kept in single precision.
        float* single = nullptr;
        int8_t* stepType = nullptr;
        /// A `number` that is kept at single precision.
        bool roundToSingle = false;
    };

    /// The largest shape position and the number of step types.
    static constexpr double kMaxShape = 15.0;
    static constexpr int32_t kStepTypes = 37;

    /// `section` names the adapter's own part of the group ("Step sequencer", ...); null for none.
    ParameterSignalGeneratorBase(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                                 NObject** editorReference, int32_t count,
                                 const char* section = nullptr) noexcept;

    /// The group, then the section when the adapter has one.
    NString GetParameterGroup(int32_t index) const override;

    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;
    bool IsParameterInterpolated(int32_t index) const override;

    /// While the editor exists, its change event reaches `OnEditorChange`.
    void ConnectEvents() override;
    /// The editor re-reads the generator and repaints the window that shows these values.
    void UpdateControl() override;

    NSignalGenerator& GetGenerator() const noexcept { return generator_; }

    /// The stored value's normalised form, and the stored value a normalised `x` gives.
    static double Normalise(Slot::Range range, double v) noexcept;
    static double Denormalise(Slot::Range range, double x) noexcept;
    /// The display text of a stored value.
    static NString TextOf(Slot::Range range, double v);
    /// The normalised value of a text: names first where the range has them, then the leading number.
    static double Parse(Slot::Range range, const NString& text);

protected:
    /// The slot of a valid `index`.
    virtual Slot Resolve(int32_t index) const noexcept = 0;
    /// Whether a set of `index` asks for the harmonics to be regenerated.
    virtual bool Regenerates(int32_t index) const noexcept;
    /// The editor window that shows these values.
    virtual NSpecialEditorView GetView() const noexcept = 0;
    /// Sends what an editor event changed to the host.
    virtual void OnEditorChange(NOnSpecialEditorChangeParams& params) = 0;

    /// Recomputes the table and tells the effect and the editor, as the end of a randomisation.
    void RegenerateAndNotify();

private:
    double StoredValue(int32_t index) const noexcept;
    void HandleEditorChange(NOnSpecialEditorChangeParams& params);

    NSignalGenerator& generator_;
    const char* section_;
};

/// "Shape", "Custom morph", "Step sequencer", "Smoothness": the shape position, the curve's and the step
/// sequence's depths and the smoothing.
class ParameterSignalGenerator final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kCount = 4;
    ParameterSignalGenerator(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                             NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Moves the shape by up to ± `amount`, draws a new curve depth, and moves the step depth (or, with
    /// an amount of 1, draws it strongly biased towards 0); then recomputes the table.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::Advanced; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};

/// "Value 1" ... "Value 32": the step sequence's values (bipolar).
class ParameterSignalGeneratorStepSequencer final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kCount = 32;
    ParameterSignalGeneratorStepSequencer(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                                          NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Steps are not randomised here.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::StepSequencer; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};

/// "Shape 1" ... "Shape 32": the step sequence's step types.
class ParameterSignalGeneratorStepSequencerTypes final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kCount = 32;
    ParameterSignalGeneratorStepSequencerTypes(const NString& name, NPlugin& plugin,
                                               NSignalGenerator& generator,
                                               NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Step types are not randomised here.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::StepSequencer; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};

/// "Phase", "Skew", "Full skew", "Halve": the first four operations (bipolar).
class ParameterSignalGeneratorTransformations final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kCount = 4;
    ParameterSignalGeneratorTransformations(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                                            NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Changes no value: recomputes the table and tells the effect and the editor.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::Advanced; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};

/// "Level 1", "Phase 1" ... "Level 7", "Phase 7": the seven copies added at 2 to 8 times the frequency,
/// level bipolar and phase 0 ... 1, both kept in single precision.
class ParameterSignalGeneratorShapeHarmonics final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kCount = 14;
    ParameterSignalGeneratorShapeHarmonics(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                                           NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Not randomised here.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::Advanced; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};

/// The harmonics generator: its ten settings ("Generator - Harmonicity" ... "Post-processor - Harmonize"),
/// then level and phase of the first 64 harmonics ("Harmonics - Level 1", "Harmonics - Phase 1", ...).
class ParameterSignalGeneratorHarmonics final : public ParameterSignalGeneratorBase {
public:
    static constexpr int32_t kSettings = 10;
    static constexpr int32_t kHarmonics = 64;
    static constexpr int32_t kCount = kSettings + 2 * kHarmonics;
    ParameterSignalGeneratorHarmonics(const NString& name, NPlugin& plugin, NSignalGenerator& generator,
                                      NObject** editorReference) noexcept;
    NString GetParameterName(int32_t index) const override;
    /// Moves the generator's settings, regenerates the harmonics from them and recomputes the table.
    void Randomize(double amount) override;

protected:
    Slot Resolve(int32_t index) const noexcept override;
    bool Regenerates(int32_t index) const noexcept override;
    NSpecialEditorView GetView() const noexcept override { return NSpecialEditorView::Harmonics; }
    void OnEditorChange(NOnSpecialEditorChangeParams& params) override;
};
