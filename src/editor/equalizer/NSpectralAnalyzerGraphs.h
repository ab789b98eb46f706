#pragma once

#include "dsp/NFloatArray.h"
#include "dsp/windows/NGaussianKernel.h"
#include "equalizer/NValueToColor.h"
#include "equalizer/analyser/NSpectralAnalysisChain.h"
#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "equalizer/analyser/NSpectralRelease.h"
#include "foundation/threads/NLock.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NFunctionGraph.h"
#include "gui/graphs/NGraph.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NDrawer;
class NGraphEditor;

/// The graphs that show the spectrum analyser in its graph editor: a pair of graphs per block processor
/// (chain A and chain B), the comparison graph and the sonogram. Each fetches 1024 linear magnitudes at the
/// display points (20 Hz … 20 kHz, logarithmically spaced), runs them through the display path (prefilter,
/// release, slope, gain, smoothing, bands, normalisation) and draws them on a dB scale from the display
/// floor up to 0 dB, with peak labels and a colour strip.
///
/// The graphs do not read the analyser's settings while they work: the view copies what they need into a
/// `Context` under the plug-in lock and the graphs read only that, so that the post-processing and the
/// drawing run with no lock held. GUI thread only, except the sonogram's `OnFrame`.
struct NSpectralAnalyzerGraphs {
    static constexpr int32_t kPoints = 1024;
    using Values = std::array<float, kPoints>;

    /// The analyser's display path as the view last copied it: the graphs' "analyser". Plain data of the
    /// view, written on the GUI thread between paints.
    struct Context {
        /// Whether the prefilter weights the values, and its factors, one per display point.
        bool prefilterInUse = false;
        Values prefilter{};
        /// dB: the level drawn at the bottom of the plot (display value 0).
        double displayFloor = -90.0;
        /// Hz at each display point, for the peak labels.
        Values frequencies{};
        /// The sonogram's and the strips' colour scale.
        NValueToColor<5> colors;
        /// The loudest value among the shown graphs at the last normalisation.
        float commonMaximum = 0.0f;
        /// Label boxes placed during the current paint, so that no two labels of any graph overlap.
        std::vector<NRect> placedLabels;

        /// Log-spaced frequencies from 20 Hz (point 0) to 20 kHz (point 1023).
        Context();
    };

    /// The post-processing of 1024 values. Each pointer may be null, which reads as 0, off or absent; the
    /// graphs point them at the view's copies of the settings.
    class PostProcessor : public NNormalizationOwner {
    public:
        /// dB per octave, dB, 0 … 1.
        const double* slope = nullptr;
        const double* gain = nullptr;
        const double* deharmonize = nullptr;
        /// Null or radius 0 … 1: no smoothing.
        NGaussianKernel* kernel = nullptr;
        /// 0 "Normal", 1 "1/3 oct", 2 "1 oct".
        const int32_t* viewType = nullptr;
        const bool* maximizedSmoothing = nullptr;
        const bool* normalize = nullptr;
        const float* commonMaximum = nullptr;

        virtual ~PostProcessor() = default;
        virtual double GetSlope() const noexcept { return slope != nullptr ? *slope : 0.0; }
        virtual double GetGain() const noexcept { return gain != nullptr ? *gain : 0.0; }
        virtual double GetDeharmonize() const noexcept { return deharmonize != nullptr ? *deharmonize : 0.0; }
        bool IsNormalizing() const noexcept override { return normalize != nullptr && *normalize; }
        const float* CommonMaximum() const noexcept override { return commonMaximum; }

        /// Slope (a tilt pivoting at point 0: 3 dB per octave makes pink noise flat), gain, smoothing
        /// (weighted mean, or weighted maximum with "MaximizedSmoothing") and bands, in this order.
        void Apply(float* values) const;
        /// The bands of `viewType`: 0, 30 or 10.
        int32_t BandCount() const noexcept;
        /// Every value of each of `bands` bands becomes the band's largest; nothing for 0 bands.
        static void ApplyBands(float* values, int32_t bands) noexcept;
    };

    /// Reads the display values (0 … 1 from the floor to 0 dB) at a position x from 0 to 1 across the 1024
    /// points, by the number of points that fall on one pixel: interpolated while a pixel holds at most one
    /// point, the larger of two neighbours up to three, the largest of a window beyond that.
    class Interpolator {
    public:
        enum class Mode : int32_t { Linear = -1, MaxPair = 0, MaxWindow = 1 };

        /// Linear magnitudes, as filled and post-processed.
        Values values{};
        /// The values in display units, made when painting.
        Values display{};

        void SetPointsPerPixel(double pointsPerPixel) noexcept;
        Mode GetMode() const noexcept { return mode_; }
        /// The window's half-width in `MaxWindow` mode.
        int32_t GetHalfWidth() const noexcept { return halfWidth_; }
        /// The value function of the mode.
        double Value(double x) const noexcept;
        double ValueLinear(double x) const noexcept;
        double ValueMaxPair(double x) const noexcept;
        double ValueMaxWindow(double x) const noexcept;
        /// `display` from `values`: dB (natural logarithm × 20 / ln 10), nothing below −200 dB, mapped so
        /// that `floorDb` gives 0 and 0 dB gives 1; not clamped.
        void MakeDisplayValues(double floorDb) noexcept;

    private:
        Mode mode_ = Mode::Linear;
        int32_t halfWidth_ = 0;
    };

    /// A detected peak: its display point and linear value.
    struct Peak {
        int32_t index = 0;
        float value = 0.0f;
    };
    /// Labelled peaks at most.
    static constexpr int32_t kMaxPeaks = 4;
    /// The loudest local maxima (points 2 … 1021 above their two neighbours on each side) of no less than a
    /// tenth of the largest value, loudest first, at most `kMaxPeaks`; none when the largest is 1e-10 or
    /// less. Writes into `peaks` and returns the count.
    static int32_t FindPeaks(const float* values, std::span<Peak, kMaxPeaks> peaks) noexcept;
    /// The frequency of a peak at point `index` interpolated through the display values of it and its two
    /// neighbours by a parabola: its vertex, at most half a point toward the higher neighbour, read on
    /// the logarithmic frequency axis. Equal neighbours give the point's own frequency.
    static double PeakFrequency(const float* display, const float* frequencies, int32_t index) noexcept;
    /// The two lines of a peak label: the frequency and the note name.
    static NString PeakLabelText(double frequency);
    /// Black on a colour whose luminance is 128 or more, white otherwise; opaque.
    static NColor ContrastColor(NColor color) noexcept;
    /// The contrast ratio of two opaque colours by their relative luminances (sRGB): 1 to 21.
    static double ContrastRatio(NColor a, NColor b) noexcept;
    /// Text stands out from a label's box by this contrast ratio at least.
    static constexpr double kLabelContrast = 7.0;
    /// The opaque fill of a peak label's box: `color` (a graph's drawing colour, its alpha the graph's
    /// opacity) faded for the peak's `rank` (0 the loudest) over `backdrop`, the bare plot under the box;
    /// taken farther from its `ContrastColor` where the two would stand less than `kLabelContrast` apart.
    static NColor LabelBoxColor(NColor color, int32_t rank, NColor backdrop) noexcept;
    /// The colour of `level` (display value) on the five-colour scale: the top colour from 0.8 on.
    static NColor SonogramColor(const NValueToColor<5>& colors, double level) noexcept;
    /// The chain-B shade of a processor colour: its HSV value 64 nearer the middle.
    static NColor ChainBColor(NColor color) noexcept;

    /// What every analyser graph shares: the flags of its overlays, the post-processor and the interpolator.
    class GraphBase : public NGraphWithRanges<NGraphUnitRanges>, public PostProcessor, public Interpolator {
    public:
        enum ClassFlags : uint32_t {
            /// Drawn with a fill between the floor and the curve.
            Fill = kFirstClassFlag,
        };

        GraphBase();

        /// The view's context; null until the view sets the graph up (then no prefilter, no overlays).
        Context* context = nullptr;
        /// "Peaks", "ShowColorValues", "ShowColorValuesFill".
        bool peaks = false;
        bool showColorValues = true;
        bool showColorValuesFill = false;
        /// The strip's place among the strips of the editor, counted from the bottom.
        int32_t stripNumber = 0;

        /// Fills `values` with the graph's fresh 1024 values; called under the locks the source needs.
        virtual void FillData(float* values) = 0;
        /// `FillData` into the captured values. The view calls it for each shown graph under the plug-in
        /// lock, then `CompleteCapture` and `Process` for each with no lock held.
        virtual void Capture();
        /// Whatever of the captured values `Capture` left to be made without the lock; nothing here.
        virtual void CompleteCapture() {}
        /// `Capture`, `CompleteCapture`, then `Process`; the largest value after post-processing.
        float UpdateData();
        /// Prefilter and post-processing of the captured values into `values`; the largest value.
        virtual float Process();
        virtual void ApplyPostProcessor();
        virtual void Normalize();

        /// What `Capture` took last.
        const Values& Captured() const noexcept { return captured_; }

    protected:
        /// Multiplies by the context's prefilter when it is in use.
        void ApplyPrefilter(float* values) const noexcept;
        Values captured_{};
    };

    /// A graph whose shown values fall back at a set rate ("Decay") instead of at once.
    class GraphBaseWithRelease : public GraphBase {
    public:
        /// "Decay", 0 … 1; null: no release.
        const double* decay = nullptr;
        float Process() override;
        const NSpectralRelease& Release() const noexcept { return release_; }

    private:
        NSpectralRelease release_;
    };

    /// A spectrum drawn as a curve over the display values, with its fill, peak labels and colour strip.
    class GraphFunctionBase : public GraphBaseWithRelease {
    public:
        /// Normalises, makes the display values for the plot's view and width, draws the curve with its
        /// colour strip (a full-size strip behind the curve, a bottom strip over it) and places the peak
        /// labels.
        void Paint(NGraphEditor& editor, NDrawer& drawer) override;
        /// The peak labels that the last `Paint` placed, over every graph of the editor: each an opaque
        /// box with its text, a frame and a line to its peak, the loudest drawn last.
        void PaintLabels(NGraphEditor& editor, NDrawer& drawer) override;
        /// The curve's look; `drawFill` follows the `Fill` flag. The line is two pixels thick and the fill
        /// light, so that the lines of several half-opaque graphs stay readable over each other's fill.
        NFunctionCurveLook look{.fillAlpha = kFillAlpha, .thickCurve = true};
        /// The fill's weight (256ths of the colour's alpha) of a graph filled alone; the view shares it
        /// among the graphs it shows filled.
        static constexpr int32_t kFillAlpha = 64;

    protected:
        void PlacePeakLabels(NGraphEditor& editor, NDrawer& drawer);
        void PaintStrip(NGraphEditor& editor, NDrawer& drawer, NColor color);

    private:
        struct PeakLabel {
            NPoint peak;
            NRect box;
            NString text;
            /// The peak's rank among all peaks found, 0 the loudest, also when a louder one got no label.
            int32_t rank = 0;
        };
        /// The labels placed, loudest first, and the colour the graph drew in.
        std::array<PeakLabel, kMaxPeaks> labels_;
        int32_t labelCount_ = 0;
        NColor labelColor_{};
    };

    /// The processor graphs' and the sonogram's source: one block processor of one analysis chain, read
    /// with the analyser's "Deharmonize" (under the plug-in lock, which every caller holds).
    template <class Base> class GraphStateT : public Base {
    public:
        NSpectralAnalyzerAdvanced* analyzer = nullptr;
        int32_t chain = NSpectralAnalyzer::kChainA;
        NSpectralProcessorKind kind = NSpectralProcessorKind::Average;

        void FillData(float* values) override {
            if (analyzer == nullptr) {
                std::fill(values, values + kPoints, 0.0f);
                return;
            }
            analyzer->GetSpectrum(chain, values, kind, analyzer->Settings().AppliedDeharmonize());
        }
    };

    /// The comparison graph's source: a fixed spectrum that the owner lends (the view's copy).
    template <class Base> class GraphStateConstantT : public Base {
    public:
        const Values* spectrum = nullptr;

        void FillData(float* values) override {
            if (spectrum == nullptr)
                std::fill(values, values + kPoints, 0.0f);
            else
                std::copy(spectrum->begin(), spectrum->end(), values);
        }
    };

    class GraphSonogramBase;
    /// A processor graph: under the plug-in lock `Capture` only copies what the display values of its
    /// processor's spectrum are made from, and `CompleteCapture` makes them from the copy after the lock is
    /// released, so that the audio thread does not wait for that work at every repaint.
    class ProcessorGraph : public GraphStateT<GraphFunctionBase> {
    public:
        /// Makes room, before the lock, for the bins that deharmonizing by `deharmonize` copies of a chain
        /// of `size` (`NSpectralAnalyzer::GetReadSize`); nothing without deharmonizing. Allocates.
        void PrepareCapture(const NSpectralAnalyzer::ReadSize& size, double deharmonize);
        /// Takes "Deharmonize" and, without deharmonizing, the display points; the whole spectrum that
        /// deharmonizing reads is left to `CompleteCapture`.
        void Capture() override;
        /// With no lock held: copies the whole spectrum in short steps under the locks when deharmonizing
        /// (`NSpectralAnalyzer::CopySpectrumInSteps`), then makes the display values of the copy. A copy
        /// that found too little room (the analyser was set up anew since `PrepareCapture`) leaves the
        /// values of the last one, until the next paint.
        void CompleteCapture() override;

    private:
        NSpectralAnalyzerAdvanced::SpectrumCopy copy_;
        double deharmonize_ = 0.0;
        bool wholeCopy_ = false;
        bool copied_ = false;
    };
    using ComparisonGraph = GraphStateConstantT<GraphFunctionBase>;
    using SonogramGraph = GraphStateT<GraphSonogramBase>;
};

/// The sonogram: the recent history of one spectrum as an image, a row of pixels per analysis frame, each
/// level a colour of the five-colour scale, the newest row at the bottom.
///
/// The audio thread's frame analysis (`OnFrame`) copies each new spectrum into a pending row; the GUI
/// thread makes the 256 pending rows (`PreparePending`) and, at each paint, swaps the pending rows into the
/// ring of rows under the sonogram's lock, renders the new rows' images and draws them. The ring holds one
/// row per pixel row of the plot; a change of the plot's height keeps the newest rows. A change of what the
/// images show (colours, slope, gain, smoothing, bands, prefilter, floor, the view's x range, the width)
/// renders them all again. While the editor is hidden (`ReleaseWhileHidden`) it holds only the newest
/// `kHiddenRows` rows of its history: the images and the pending rows go, and the first paint after the
/// editor is shown again makes them anew.
class NSpectralAnalyzerGraphs::GraphSonogramBase : public GraphBaseWithRelease,
                                                   public NSpectralAnalysisListener {
public:
    /// Frames held over between two paints at most.
    static constexpr int32_t kPendingRows = 256;
    /// Rows of history a hidden sonogram keeps at most (half a megabyte).
    static constexpr int32_t kHiddenRows = 128;

    ~GraphSonogramBase() override;

    /// Audio thread, inside the chain's frame analysis: copies the frame into the next pending row while
    /// the ring has rows and fewer than `kPendingRows` are waiting. Allocates nothing.
    void OnFrame(NSpectralAnalysisChain& chain) override;

    /// GUI thread: makes the pending rows when there are none (the sonogram was switched on).
    void PreparePending();
    /// GUI thread: drops the pending rows, the ring and the images (the sonogram was switched off).
    void ClearRows() noexcept;
    /// GUI thread: frees the row images and keeps the rows.
    void ReleaseImages() noexcept;
    /// GUI thread, the editor was hidden: frees the row images and the pending rows, and keeps the newest
    /// `kHiddenRows` rows of the ring. Frames that arrive meanwhile are not recorded; the next paint makes
    /// the pending rows again and shows the kept rows at the bottom of the picture.
    void ReleaseWhileHidden() noexcept;

    /// The sonogram takes no part in the normalisation.
    float Process() override { return 0.0f; }
    void ApplyPostProcessor() override {}
    void Normalize() override {}
    void Capture() override {}

    /// Takes the pending rows into the ring, renders what changed and draws the ring.
    void Paint(NGraphEditor& editor, NDrawer& drawer) override;

    // For tests and the benchmark.
    int32_t GetRingSize() const noexcept { return static_cast<int32_t>(rows_.size()); }
    int32_t GetPendingCount() const noexcept;
    /// Ring rows oldest first.
    std::vector<Values> RingInOrder() const;
    /// Rows rendered since the graph was made.
    int64_t GetRenderedRows() const noexcept { return renderedRows_; }
    /// Bytes held by the row images.
    int64_t GetImageBytes() const noexcept;
    /// Bytes held by the ring's rows and the pending rows.
    int64_t GetRowBytes() const noexcept;

private:
    /// What the row images were rendered with.
    struct RenderParameters {
        double slope = 0.0;
        double gain = 0.0;
        int32_t kernelRadius = 0;
        int32_t bands = 0;
        bool maximizedSmoothing = false;
        bool prefilterInUse = false;
        Values prefilter{};
        double viewLeft = 0.0;
        double viewRight = 1.0;
        double floor = 0.0;
        int32_t width = 0;
        std::array<NColor, 5> colors{};
        bool operator==(const RenderParameters&) const = default;
    };
    RenderParameters CurrentParameters(const NGraphEditor& editor) const;
    /// Swaps the pending rows into the ring; their number.
    int32_t TakePending() noexcept;
    /// Sizes the ring to `height` rows, keeping the newest in order, and renders every row.
    void PrepareRows(const NGraphEditor& editor, int32_t height);
    void RenderRow(const NGraphEditor& editor, int32_t row);

    /// Guards `pending_`, `pendingCount_` and `ringHasRows_` between the audio thread and the GUI thread.
    mutable NLock lock_;
    std::vector<std::unique_ptr<Values>> pending_;
    int32_t pendingCount_ = 0;
    bool ringHasRows_ = false;
    /// GUI thread only.
    std::vector<std::unique_ptr<Values>> rows_;
    std::vector<NBitmap> images_;
    int32_t write_ = 0;
    int32_t render_ = 0;
    RenderParameters rendered_;
    bool imagesValid_ = false;
    /// Set while hidden: the pending rows were given back and the next paint makes them again.
    bool pendingReleased_ = false;
    int64_t renderedRows_ = 0;
};
