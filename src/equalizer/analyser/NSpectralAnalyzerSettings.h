#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/windows/NSignalWindow.h"
#include "equalizer/NValueToColor.h"
#include "graphics/NColor.h"

#include <array>
#include <cstdint>
#include <type_traits>

class NStoreContext;

/// Which channels the analyser reads; the stored names are "Left", "Right", "Mix", "Left and right".
enum class NSpectralAnalyzerChannelMode : int32_t {
    Left = 0,
    Right = 1,
    Mix = 2,
    LeftAndRight = 3,
};

/// The four ways a chain accumulates its frames, in their stored and shown order.
enum class NSpectralProcessorKind : int32_t {
    /// The mean of the frames of the averaging time ("Average").
    Average = 0,
    /// The mean of every frame since the last reset ("Average (infinite)").
    AverageInfinite = 1,
    /// A maximum that falls by 8.69 dB per second ("Maximum").
    Maximum = 2,
    /// A maximum that never falls ("Maximum (infinite)").
    MaximumInfinite = 3,
};

inline constexpr int kSpectralProcessorKinds = 4;

/// How one spectrum is drawn: a processor's pair of graphs, or the comparison.
struct NSpectralGraphSettings {
    /// The processor runs and its graphs show (not stored for the comparison, which has its own switch).
    bool enabled = false;
    /// "Fill interior".
    bool fill = false;
    /// "Show peaks": labels at the loudest frequencies.
    bool peaks = false;
    /// "Show sonogram": a one-row colour strip at the bottom of the graph.
    bool showColorValues = false;
    /// "Full sonogram": the strip fills the graph area.
    bool showColorValuesFill = false;
    /// Draw in `color` instead of the style's colour.
    bool overrideColor = false;
    NColor color{};
};

/// Everything the user sets about the analyser, with the initial values, and its stored form.
///
/// Plain data, read and written under the plug-in lock. The numbers are kept as they were set or loaded;
/// the `Applied...` accessors give each one limited to its range (a non-finite number as its initial
/// value), and the analysis uses only those, so no stored value can size a buffer, divide by zero or pick
/// a table row that does not exist.
struct NSpectralAnalyzerSettings {
    NSpectralAnalyzerSettings();

    /// The default colours (blue, green, red and magenta, and the comparison's amber) and, for a processor
    /// whose colour is still its default, the paler shade of the same hue that its chain-B graph is drawn
    /// in. All of about one middle luminance, so that a line of any of them stands out at least 3:1 from a
    /// light and from a dark plot, also over the fills of half-opaque graphs; the red a little lighter, since
    /// a line with almost no green in it stands out least from a fill.
    static constexpr std::array<NColor, kSpectralProcessorKinds> kDefaultColors{
        NColor{242, 113, 48, 255}, NColor{40, 140, 30, 255}, NColor{40, 40, 248, 255},
        NColor{210, 20, 210, 255}};
    static constexpr std::array<NColor, kSpectralProcessorKinds> kDefaultChainBColors{
        NColor{179, 119, 90, 255}, NColor{73, 134, 67, 255}, NColor{92, 92, 185, 255},
        NColor{174, 87, 174, 255}};
    static constexpr NColor kDefaultComparisonColor{0, 103, 176, 255};

    /// The analyser runs (the toolbar's "Analyzer").
    bool enabled = true;
    /// The side-chain button's state; nothing reads it.
    bool useSideChain = false;
    /// Analyse the equalizer's input instead of its output.
    bool pre = false;
    /// dB per octave, −9 … +9: tilt that raises the highs; 3 makes pink noise flat.
    double slope = 3.0;
    /// dB, −48 … +48: level offset, without effect while normalising.
    double gain = 0.0;
    /// 0 … 1: amount of harmonic removal.
    double deharmonize = 0.0;
    /// 0 … 1: 0 follows the input at once, 1 holds the maxima.
    double decay = 0.0;
    NSpectralAnalyzerChannelMode channelMode = NSpectralAnalyzerChannelMode::Mix;
    /// The loudest frequency is drawn at 0 dB.
    bool normalize = true;
    /// The analysis pauses (the toolbar's "Pause").
    bool freeze = false;
    /// Five octave-spaced levels at an FFT size of 2048, whatever `fftSizePow` says.
    bool superResolution = false;
    /// 0 "Normal", 1 "1/3 oct", 2 "1 oct".
    int32_t viewType = 0;
    /// 0 … 1: opacity of every analyser graph.
    double alpha = 1.0;
    /// Seconds, 0 … 1.
    double averageLength = 0.1;
    /// 0 … 0.2: width of the Gaussian smoothing as a fraction of the display points.
    double smoothness = 0.01;
    /// 0 … 1: 0 windows the whole FFT, 1 only 20 ms of it.
    double timeResolution = 0.0;
    /// 0 … 1: lowers everything but separate peaks by up to 120 dB.
    double peakDetection = 0.0;
    /// dB below the loudest bin, −100 … 0, under which nothing counts as a peak.
    double peakDetectionThreshold = -40.0;
    /// Weighted-maximum smoothing instead of the weighted mean.
    bool maximizedSmoothing = false;
    /// Keep analysing while the editor is closed.
    bool enableWhenHidden = true;
    /// dB, −180 … −30: the lowest level shown.
    int32_t resolutionDb = -60;
    /// 10 … 18: FFT size 2^value.
    int32_t fftSizePow = 12;
    /// 0 … 12: consecutive frames overlap by 1 − 1 / 2^value.
    int32_t overlapPow = 2;
    NSignalWindowType windowType = NSignalWindowType::Hann;

    /// The weighting curve over log10 Hz (20 Hz … 20 kHz) in dB (−90 … +20), flat at 0 dB initially.
    NEnvelope prefilter;
    /// 0 … 1: how far the display follows the prefilter curve.
    double prefilterDepth = 1.0;

    /// Indexed by `NSpectralProcessorKind`.
    std::array<NSpectralGraphSettings, kSpectralProcessorKinds> processors;

    /// A fixed spectrum shown as an extra graph.
    bool comparisonEnable = false;
    /// `enabled` is not used.
    NSpectralGraphSettings comparison;
    /// Linear magnitudes at the display points.
    std::array<float, 1024> comparisonSpectrum{};

    bool sonogramEnabled = false;
    /// 0 … 1; multiplied by `alpha` when drawn.
    double sonogramAlpha = 1.0;
    /// Low levels to high: transparent, half-transparent black, blue, green, red.
    NValueToColor<5> sonogramColors;

    /// Saves every setting into the context's item or loads them from it. The item's attributes are named
    /// after the settings ("Enabled", "Slope", "FFTSizePow" …); numbers equal to their initial value, and
    /// switches that are off by default, are left out (a missing key loads the initial value), while
    /// "Enabled", "UseSideChain", "Pre" and "EnableWhenHidden" are always written and keep their value when
    /// missing. The channel mode and the window are stored by name; the older "FFTSize" and "Overlap" (the
    /// sizes themselves) still load. Sub-items: "Prefiltering" (the curve with its ranges, the initial ones
    /// when the item has none of them, and "Depth"), "Processor0" …
    /// "Processor3", "Comparison" (only while the comparison is on: the spectrum as the item's text, and its
    /// look), "Sonogram" and "Colors". Loading never throws for bad values: an unreadable number reads as 0,
    /// one too large for a double as its initial value, an unknown name as the enumeration's fallback.
    /// Sub-items are made when missing, in both directions.
    void Store(NStoreContext& context);

    // The values the analysis applies.

    /// `fftSizePow` in 10 … 18; 11 with super-resolution (N = 2048).
    int32_t AppliedFftSizePow() const noexcept;
    int32_t AppliedFftSize() const noexcept { return int32_t{1} << AppliedFftSizePow(); }
    /// `overlapPow` in 0 … 12.
    int32_t AppliedOverlapPow() const noexcept;
    /// `averageLength` in 0 … 1 seconds.
    double AppliedAverageLength() const noexcept;
    /// `timeResolution` in 0 … 1.
    double AppliedTimeResolution() const noexcept;
    /// `peakDetection` in 0 … 1.
    double AppliedPeakDetection() const noexcept;
    /// `peakDetectionThreshold` in −100 … 0 dB.
    double AppliedPeakDetectionThreshold() const noexcept;
    /// `smoothness` in 0 … 0.2.
    double AppliedSmoothness() const noexcept;
    /// `deharmonize` in 0 … 1.
    double AppliedDeharmonize() const noexcept;
    /// `decay` in 0 … 1.
    double AppliedDecay() const noexcept;
    /// `prefilterDepth` in 0 … 1.
    double AppliedPrefilterDepth() const noexcept;
    /// `resolutionDb` in −180 … −30 dB.
    int32_t AppliedResolutionDb() const noexcept;
    /// `viewType` in 0 … 2.
    int32_t AppliedViewType() const noexcept;
    /// The number of bands drawn: 0 for "Normal", 30 for "1/3 oct", 10 for "1 oct".
    int32_t BandCount() const noexcept;
    /// `windowType` when it names a window, else Hann.
    NSignalWindowType AppliedWindowType() const noexcept;
    /// `channelMode` in 0 … 3 (any other value as "Mix").
    NSpectralAnalyzerChannelMode AppliedChannelMode() const noexcept;
};

// A state load swaps settings in under the plug-in lock, which the audio thread meets: that swap moves the
// prefilter's points and allocates nothing.
static_assert(std::is_nothrow_move_constructible_v<NSpectralAnalyzerSettings> &&
              std::is_nothrow_move_assignable_v<NSpectralAnalyzerSettings>);

/// The prefilter curve's x range, log10 of 20 Hz and of 20 kHz, and its y range in dB.
inline constexpr double kAnalyzerLog10MinFrequency = 1.3010299956639813;
inline constexpr double kAnalyzerLog10MaxFrequency = 4.301029995663981;
inline constexpr double kPrefilterMinDb = -90.0;
inline constexpr double kPrefilterMaxDb = 20.0;
