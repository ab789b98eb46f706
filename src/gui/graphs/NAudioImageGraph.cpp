/*
 * Keeps a waveform picture of a borrowed sample in a bitmap and blits it onto the plot. Render
 * does the costly work under the editor's write lock: it sizes the bitmap to the plot, turns the
 * editor's views into a sample range and a value window, and draws. Paint reuses that result and
 * renders again only when the sizes differ. SetSample releases the image, which forces such a
 * render.
 */
#include "gui/graphs/NAudioImageGraph.h"

#include "audiofiles/NAudioSample.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "graphics/NDrawer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"

#include <algorithm>
#include <cmath>

namespace {

/// trunc(length × position) within 0 .. length - 1; 0 for a position that is not a number.
int32_t SampleIndexAt(const NAudioSample& sample, double position) noexcept {
    // With 1000 samples, 0.5 gives 500 and 1.0 gives 1000, which is then limited to 999. The
    // limits apply before the cast, since converting an out-of-range double is undefined.
    const double index = std::trunc(sample.GetLength() * position);
    if (!(index > 0.0))
        return 0;
    return static_cast<int32_t>(std::min(index, std::max(0.0, sample.GetLength() - 1.0)));
}

} // namespace

NAudioImageGraph::NAudioImageGraph() = default;

NAudioImageGraph::~NAudioImageGraph() = default;

void NAudioImageGraph::SetSample(const NAudioSample* sample, NBitmap* lentBitmap) {
    sample_ = sample;
    imageBitmap_ = lentBitmap != nullptr ? lentBitmap : &ownBitmap_;
    imageBitmap_->FreeImage();
}

void NAudioImageGraph::SetImageAlpha(int32_t alpha) noexcept {
    // Paint narrows this value to a byte, where an unlimited 300 would wrap to 44.
    imageAlpha_ = std::clamp(alpha, 0, 255);
}

void NAudioImageGraph::SetVertical(bool vertical) noexcept {
    SetFlag(kVertical, vertical);
}

bool NAudioImageGraph::IsVertical() const noexcept {
    return GetFlag(kVertical);
}

void NAudioImageGraph::Render(NGraphEditor& editor) {
    NSynchronizationObjectLocker lock(editor.GetLock(), NERWLock::kWrite);
    NBitmap& image = *imageBitmap_;
    const NRect plot = editor.GetPlotRectangle();
    // The rectangle's edges are inclusive: right equal to left is still one pixel wide, and only a
    // smaller right means empty.
    if (sample_ == nullptr || plot.right < plot.left || plot.bottom < plot.top) {
        image.FreeImage();
        return;
    }
    image.Create(plot.right - plot.left + 1, plot.bottom - plot.top + 1, true);
    // The white matters even at alpha 0, because softening mixes the colour bytes of neighbouring
    // pixels into the trace's edges.
    image.Fill(NColor{255, 255, 255, 0});
    NColor colorA = editor.GetStyleColor(NStdColor::Red);
    NColor colorB = editor.GetStyleColor(NStdColor::Blue);
    colorA.alpha = 255;
    colorB.alpha = 255;

    const bool vertical = IsVertical();
    const double timeStart = vertical ? editor.GetViewYStart() : editor.GetViewXStart();
    const double timeEnd = vertical ? editor.GetViewYEnd() : editor.GetViewXEnd();
    const double amplitudeStart = vertical ? editor.GetViewXStart() : editor.GetViewYStart();
    const double amplitudeEnd = vertical ? editor.GetViewXEnd() : editor.GetViewYEnd();
    const NAudioImageMode mode = NAudioImageModeFrom(amplitudeMode_);
    const NAudioImageWindow window = NAudioImageValueWindow(mode, amplitudeStart, amplitudeEnd);
    const int32_t first = SampleIndexAt(*sample_, timeStart);
    const int32_t last = SampleIndexAt(*sample_, timeEnd);
    NDrawAudioImage(image, *sample_, vertical, first, last, window.lo, window.hi, colorA, colorB, mode);

    // This has to follow the drawing, so that the renderer is given the finished pixels.
    if (NStyle* style = editor.GetStyle(); style != nullptr) {
        if (NRenderer* renderer = style->GetRenderer(); renderer != nullptr)
            renderer->UpdateBitmap(image);
    }
}

void NAudioImageGraph::Attach(NGraphEditor& editor) {
    Render(editor);
}

void NAudioImageGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    if (sample_ == nullptr)
        return;
    const NRect plot = editor.GetPlotRectangle();
    NBitmap& image = *imageBitmap_;
    // Size is the only thing compared here, so a new view, mode or orientation on an unchanged
    // plot needs its own call of Render.
    if (image.Width() != plot.right - plot.left + 1 || image.Height() != plot.bottom - plot.top + 1)
        Render(editor);
    // The picture has the plot's size, so the blit is one to one: a plain copy, not a scaled one, which
    // would resample every pixel.
    if (image.Width() > 0)
        drawer.BitBlt(plot.left, plot.top, plot.right, plot.bottom, &image, 0, 0,
                      static_cast<uint8_t>(imageAlpha_), NColorOp::Alphablend);
}
