#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "gui/graphs/NGraph.h"

#include <cstdint>

class NAudioSample;
class NDrawer;
class NGraphEditor;

/// How the sample values of an audio picture map onto its amplitude axis. The value window (lo, hi) comes
/// from the editor's view of that axis, start s and end e (0..1).
enum class NAudioImageMode : int32_t {
    /// The whole view is -1..1: window (2s - 1, 2e - 1), values as they are.
    Wave = 0,
    /// Window (s, e); abs(v).
    Magnitude = 1,
    /// Window (s, e); v × v.
    Power = 2,
    /// Window (s, e); -90 dB at 0 and 0 dB at 1, values below -90 dB at 0.
    Decibels90 = 3,
    /// Window (s, e); -120 dB at 0 and 0 dB at 1, values below -120 dB at 0.
    Decibels120 = 4,
};

/// A mode number as stored: 0..4 name their modes, anything else draws as `Wave`.
NAudioImageMode NAudioImageModeFrom(int32_t mode) noexcept;

/// The value window of a mode over the view start..end of the amplitude axis.
struct NAudioImageWindow {
    float lo = -1.0f;
    float hi = 1.0f;
};
NAudioImageWindow NAudioImageValueWindow(NAudioImageMode mode, double viewStart, double viewEnd) noexcept;

/// Draws samples first..last (inclusive) of every channel of `sample` into `bitmap` as a waveform picture
/// and softens the result (`NSoftenBitmap` at 0.2). Horizontal: time runs along the columns and hi lies
/// on row 0; vertical: time runs up the rows from the bottom and hi lies on column 0.
///
/// With no more samples than pixels along the time axis the samples are joined by antialiased lines
/// (pen starting at the middle of the first edge); with more, each pixel column (row) shows the range of
/// its slice of samples (`vkMinMax`) as a span, joined to the previous span so that the trace has no gaps;
/// the magnitude modes draw a slice that crosses zero from its larger magnitude down to the zero edge.
/// A mono sample is drawn in black, channels of a multichannel sample alternately in `colorB` (even
/// channels) and `colorA` (odd ones), each at alpha 240. An empty bitmap or sample draws nothing and is
/// not softened; a window of no extent or any value gives pixel positions within the int range.
void NDrawAudioImage(NBitmap& bitmap, const NAudioSample& sample, bool vertical, int32_t first, int32_t last,
                     float lo, float hi, NColor colorA, NColor colorB, NAudioImageMode mode);

/// Softens an ordinary bitmap in place: c = trunc(factor × 255) with factor limited to 0..1; every inner
/// pixel, row by row from the top and each row from the left (so its upper and left neighbours are
/// already softened), takes for each of its four bytes (old × (255 - c) + avg × c) >> 8, avg being the
/// sum of the four neighbours' bytes each shifted right by 2. Border pixels stay; a bitmap narrower or
/// lower than 3 pixels is unchanged.
void NSoftenBitmap(NBitmap& bitmap, float factor) noexcept;

/// Shows the waveform picture of an `NAudioSample` in a graph editor and takes no input.
///
/// The picture is rendered into an image bitmap of the plot's size (the graph's own, or one that its
/// owner lends) when the graph is attached, when the plot moves or resizes and on every view change, and
/// every paint blits that cached picture one to one at `GetImageAlpha` ("Alphablend"). The time axis is
/// the editor's x view (y for a vertical picture); the amplitude window comes from the other view through
/// the amplitude mode. Channel colours: the style's "blue" for even channels and "red" for odd ones of a
/// multichannel sample, black for a mono one.
///
/// The sample is borrowed and read while rendering under the window lock (exclusive); its owner replaces
/// its data only under that lock or before `SetSample`. GUI thread only.
class NAudioImageGraph : public NGraph {
public:
    /// Class bit of the flag word: time runs up the plot instead of across it.
    static constexpr uint32_t kVertical = NGraph::kFirstClassFlag;

    NAudioImageGraph();
    ~NAudioImageGraph() override;

    /// Shows `sample` (null: nothing). `lentBitmap` becomes the image bitmap; null returns to the graph's
    /// own. The image is released so that the next paint renders it anew.
    void SetSample(const NAudioSample* sample, NBitmap* lentBitmap = nullptr);
    const NAudioSample* GetSample() const noexcept { return sample_; }
    /// The bitmap the picture is rendered into: the own one or the lent one.
    NBitmap& GetImageBitmap() noexcept { return *imageBitmap_; }

    /// Alpha of the blit, 0..255 (default 200); other values are limited to that range.
    void SetImageAlpha(int32_t alpha) noexcept;
    int32_t GetImageAlpha() const noexcept { return imageAlpha_; }
    /// An `NAudioImageMode` number (default 0); kept as given, drawn by `NAudioImageModeFrom`. Takes
    /// effect at the next render.
    void SetAmplitudeMode(int32_t mode) noexcept { amplitudeMode_ = mode; }
    int32_t GetAmplitudeMode() const noexcept { return amplitudeMode_; }
    /// The `kVertical` bit. Takes effect at the next render.
    void SetVertical(bool vertical) noexcept;
    bool IsVertical() const noexcept;

    /// Renders the picture for the editor's present plot and view; with no sample or an empty plot the
    /// image is released instead.
    void Render(NGraphEditor& editor);

    /// `Render`.
    void Attach(NGraphEditor& editor) override;
    /// Blits the cached picture onto the plot, rendering it first when its size is not the plot's.
    void Paint(NGraphEditor& editor, NDrawer& drawer) override;

private:
    const NAudioSample* sample_ = nullptr;
    NBitmap ownBitmap_;
    NBitmap* imageBitmap_ = &ownBitmap_;
    int32_t imageAlpha_ = 200;
    int32_t amplitudeMode_ = 0;
};
