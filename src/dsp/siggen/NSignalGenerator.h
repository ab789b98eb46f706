#pragma once

#include "audiofiles/NAudioSample.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/fft/NRealFFT.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "dsp/siggen/NStepSequence.h"
#include "dsp/windows/NGaussianKernel.h"
#include "foundation/text/NString.h"
#include "foundation/threads/NLock.h"

#include <array>
#include <cstdint>
#include <memory>

class NXMLItem;

/// One period of a periodic waveform as a table of 8192 samples, and the settings it is computed from.
/// Oscillators, modulators and the generator's editors read the table; whoever changes a setting calls
/// `UpdateTable` afterwards.
///
/// Normal mode morphs two neighbouring standard shapes and blends a drawn curve, a step sequence and a
/// custom sample over them by their depths; the operations then rotate, warp, split, enrich, re-map and
/// smooth the period, which is normalised to its peak and may finally pass through a drawn amplitude
/// curve. Harmonics mode sums up to 256 harmonics of given magnitudes and phases, which the harmonics
/// generator makes (`AnalyseCustomSample`, `Randomize`) or a period's spectrum gives
/// (`SetHarmonicsFromPeriod`).
///
/// The table and the settings are guarded by the generator's lock (`GetLock`): `UpdateTable` holds it
/// for its whole run, and readers on other threads take it too. A copy made with `operator=` is guarded
/// by its source's lock, so the source must outlive it. The presets of a generator are kept by the
/// presets layer, which reads and sets the current preset index here.
class NSignalGenerator {
public:
    static constexpr int32_t kTableSize = kSignalTableSize;
    static constexpr int32_t kHarmonicCount = 256;
    /// The added copies at 2 to 8 times the frequency.
    static constexpr int32_t kFirstAddedHarmonic = 2;
    static constexpr int32_t kAddedHarmonicCount = 7;

    /// The Normal-mode operations, applied in this order.
    struct Operations {
        /// Rotation of the period, in periods.
        double phase = 0.0;
        /// Symmetric cubic warp of the time axis.
        double skew = 0.0;
        /// One-sided power warp of the time axis.
        double fullSkew = 0.0;
        /// Moves the boundary between the two half-periods, -1..1.
        double halve = 0.0;
        /// Amplitude and phase (in periods) of the copy at n times the frequency, n = 2..8 at index n - 2.
        std::array<double, kAddedHarmonicCount> harmonicAmplitudes{};
        std::array<double, kAddedHarmonicCount> harmonicPhases{};
        bool transformEnable = false;
        bool amplitudeTransformEnable = false;
        /// Phase warp: x 0..1 to y 0..1; the identity until drawn.
        NEnvelope transform;
        /// Amplitude curve: x -1..1 to y -1..1; the identity until drawn.
        NEnvelope amplitudeTransform;

        Operations();
        /// Every value 0, both curves disabled; the curves themselves stay.
        void ResetValues() noexcept;
    };

    /// The harmonics generator's settings and results: what Harmonics mode sums.
    struct PostProcess {
        double sharpen = 0.0;   ///< -1..1
        double noise = 0.0;     ///< 0..1
        double clean = 0.0;     ///< 0..1
        double compress = 0.0;  ///< 0..1
        double harmonize = 0.0; ///< 0..1
    };
    struct CustomSample {
        /// Harmonics the table sums, 0..256.
        int32_t count = 32;
        /// Entry k belongs to harmonic k + 1; its square is the amplitude. 0..1 after generation.
        std::array<float, kHarmonicCount> magnitudes{};
        /// Phase of harmonic k + 1, in periods, 0..1.
        std::array<float, kHarmonicCount> phases{};
        /// The inverse transform of Harmonics mode; normalising, output scale 1.
        NRealFFT transform;
        double harmonicity = 0.5;         ///< -1..1: consonant (positive) or dissonant harmonics favoured
        double slope = -0.5;              ///< -1..1: spectral tilt
        double fullness = 0.5;            ///< 0..1: how many harmonics are present
        double fundamentalMinimum = 0.75; ///< 0..1: lowest level of the fundamental
        int64_t seed = 0;                 ///< of the pseudo-random spectrum
        double sampleRatio = 1.0;         ///< 0..1: share of the analysed sample in the result
        double samplePosition = 0.2;      ///< 0..1: where the analysis starts, as a share of the length
        /// The source sample's path; the editor loads it into `source`.
        NString sampleFilePath;
        NAudioSample source;
        /// One channel of 8192 samples: the period the last analysis cut out.
        NAudioSample period;
        /// The message of the last analysis.
        NString status;
        PostProcess postProcess;
    };

    NSignalGenerator();
    ~NSignalGenerator();
    NSignalGenerator(const NSignalGenerator&) = delete;
    /// Copies the settings, the table and the work areas, and the lock link, so that the copy is guarded
    /// by `other`'s lock; not the preset index, the master link or the copy flag.
    NSignalGenerator& operator=(const NSignalGenerator& other);

    // Life cycle.

    /// Depths, smoothness and every operations value 0, Normal mode, steps from -1, no custom sample, the
    /// harmonics generator's defaults with a new seed from the shared 64-bit state; then `UpdateTable`.
    /// The shape position, the drawn curves, the steps, the custom sample table and the samples stay.
    void Reset();
    /// `Reset` under the name the editors use.
    void SetDefaults() { Reset(); }

    // The table.

    /// Recomputes the table from the settings, under the lock.
    void UpdateTable();
    /// The table at phase x (0..1), interpolated linearly; x = 1 reads the guard sample, equal to sample 0.
    /// Phases outside 0..1 read the period they fall in.
    float GetValue(double x) const noexcept;
    /// 8193 values: one period and a repeat of its first sample.
    const float* GetTable() const noexcept { return area_->table.data(); }
    /// The lock that guards the table and the settings: the generator's own, or its source's for a copy.
    NSynchronizer* GetLock() const noexcept { return lockLink_; }
    /// Guards the generator by its own lock again: for a copy that outlives its source.
    void UseOwnLock() noexcept { lockLink_ = &lock_; }

    /// Inputs of the derived period ratio (second / first) and table step (8192 first / second), both 1;
    /// the code that plays the table sets them.
    double firstRatio = 1.0;
    double secondRatio = 1.0;
    double GetPeriodRatio() const noexcept { return periodRatio_; }
    double GetTableStep() const noexcept { return tableStep_; }
    /// The weight of the upper of the two shapes the last Normal-mode update morphed.
    double GetBlendFraction() const noexcept { return blendFraction_; }

    // Normal-mode settings.

    NSignalGeneratorMode mode = NSignalGeneratorMode::Normal;
    /// 0..15: the standard shapes trunc(x) and trunc(x) + 1, morphed by the fraction.
    double shapePosition = kDefaultShapePosition;
    /// The curve drawn over one period: x 0..1, y -1..1.
    NEnvelope envelope;
    double envelopeDepth = 0.0;
    bool customSamplePresent = false;
    /// One period taken from an audio file (`SetCustomSampleTable`), read while `customSamplePresent`.
    std::array<float, kTableSize> customSampleTable{};
    /// Weight of the custom sample; `UpdateTable` sets it to 0 while no custom sample is present.
    double customDepth = 0.0;
    /// 0..1: width of the Gaussian smoothing, in units of 256 samples.
    double smoothness = 0.0;
    NStepSequence steps;
    Operations operations;

    // Harmonics.

    CustomSample harmonics;

    /// Fills the custom sample table from channel 0 of `sample` and marks it present; throws "Specified
    /// sample is empty" (translated) for an empty sample and then changes nothing. The table is not
    /// recomputed.
    void SetCustomSampleTable(const NAudioSample& sample);
    /// Takes the 256 harmonics of one period of 8192 samples: magnitudes from the square roots of the
    /// spectrum's magnitudes, normalised to 0..1; phases in periods where the magnitude exceeds 0.001, else
    /// 0. Switches to Harmonics mode and recomputes the table. The harmonic count stays.
    void SetHarmonicsFromPeriod(const float* period);
    /// `SetHarmonicsFromPeriod` under the name of the editors' convert button; `period` may be `GetTable()`.
    void ShapeToHarmonics(const float* period) { SetHarmonicsFromPeriod(period); }
    /// Cuts one period out of the source sample at the sample position, at a zero crossing after the
    /// position and as long as the detected pitch asks, and takes its harmonics (`SetHarmonicsFromPeriod`);
    /// then blends a pseudo-random spectrum from the generator settings in by 1 - `sampleRatio` (wholly when
    /// there was no period), normalises the magnitudes and post-processes them. The status text tells what
    /// came of the analysis. Throws nothing; recomputes the table only through `SetHarmonicsFromPeriod`.
    void AnalyseCustomSample();
    /// Moves the harmonics generator's settings by `amount` (below 1), or draws new ones (1 or more), from
    /// the shared 32-bit random state.
    void Randomize(double amount);

    // XML.

    /// Writes the settings of the current mode and the preset index into `item`; true.
    bool SaveToXML(NXMLItem& item);
    /// Reads them back, omitted keys by their rules, damaged values clamped or as 0, then recomputes the
    /// table. Short packed data throws "Value doesn't have correct format.", a list entry without its
    /// value "Could not find required attribute ({0})."; what was read before stays and the table is not
    /// recomputed.
    void LoadFromXML(NXMLItem& item);

    // Links kept for the layers above.

    /// The preset manager's current preset, stored with the settings as "CurrentPresetIndex"; -1 for none.
    int32_t GetCurrentPresetIndex() const noexcept { return currentPresetIndex_; }
    void SetCurrentPresetIndex(int32_t index) noexcept { currentPresetIndex_ = index; }
    /// The generator this one stands for: itself unless an editor works on a copy of another one, which
    /// must outlive it.
    NSignalGenerator* GetMaster() const noexcept { return master_; }
    void SetMaster(NSignalGenerator* master) noexcept { master_ = master; }
    /// Tells an editor given this generator to start from a copy of it.
    bool GetCopyFlag() const noexcept { return copyFlag_; }
    void SetCopyFlag(bool copy) noexcept { copyFlag_ = copy; }
    /// Set by the parameter wrappers when they change a setting; copied with the generator.
    std::array<uint8_t, 2> changeFlags{};

private:
    /// The table with its guard sample, and the three work areas of the computation.
    struct FloatArea {
        std::array<float, kTableSize + 1> table{};
        std::array<float, kTableSize> a{};
        std::array<float, kTableSize> b{};
        std::array<float, kTableSize> c{};
    };

    void ComputeNormal();
    void ComputeHarmonics();
    void FillLayers();
    void RenderEnvelopeLayer(float* destination);
    void RenderShapeMorph(float* destination);
    void ApplyPhase();
    void ApplySkew();
    void ApplyFullSkew();
    void ApplyHalve();
    void ApplyAddedHarmonics();
    void ApplyTransform();
    void ApplySmoothness();
    void NormalizeIntoTable();
    void ApplyAmplitudeTransform();
    /// The weight the generated spectrum gets: 1 without an analysed period, else 1 - `sampleRatio`.
    double AnalyseSourcePeriod();
    void GenerateHarmonics(double weight);
    void PostProcessMagnitudes(uint64_t& random);

    void SaveNormal(NXMLItem& item);
    void LoadNormal(NXMLItem& item);
    void SaveHarmonics(NXMLItem& item);
    void LoadHarmonics(NXMLItem& item);

    double periodRatio_ = 1.0;
    double tableStep_ = kTableSize;
    /// Weight of the upper of the two morphed shapes.
    double blendFraction_ = 0.0;
    std::unique_ptr<FloatArea> area_;
    NGaussianKernel smoother_;
    /// Null while constructing, so that the first update locks nothing.
    NSynchronizer* lockLink_ = nullptr;
    NLock lock_;
    int32_t currentPresetIndex_ = -1;
    NSignalGenerator* master_ = this;
    bool copyFlag_ = false;
};
