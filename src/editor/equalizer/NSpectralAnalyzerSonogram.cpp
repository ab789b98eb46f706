// The sonogram: pending rows filled on the audio thread, the ring of rows and their one-pixel images on the
// GUI thread.

#include "editor/equalizer/NSpectralAnalyzerGraphs.h"

#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <cmath>
#include <utility>

using Sonogram = NSpectralAnalyzerGraphs::GraphSonogramBase;

Sonogram::~GraphSonogramBase() {
    // Before any member goes: the audio thread must not reach a half-destroyed listener.
    StopListeningAll();
}

// Runs for each analysed frame. It writes the frame's data straight into the next free pending row
// and allocates nothing; the rows come from PreparePending and reach the ring through TakePending.
void Sonogram::OnFrame(NSpectralAnalysisChain&) {
    // The audio thread waits for nothing here: while the GUI thread swaps rows, a frame is left out.
    NSynchronizerTryLocker locker(lock_);
    // Ownership is tested first, because the other fields may be read only under the lock. The
    // count test also covers an empty pending_ (0 >= 0), so frames are left out until
    // PreparePending has run, and again once the pending rows are full.
    if (!locker.Owns() || !ringHasRows_ || pendingCount_ >= static_cast<int32_t>(pending_.size()))
        return;
    FillData(pending_[pendingCount_]->data());
    ++pendingCount_;
}

int32_t Sonogram::GetPendingCount() const noexcept {
    NSynchronizerLocker locker(lock_);
    return pendingCount_;
}

void Sonogram::PreparePending() {
    {
        NSynchronizerLocker locker(lock_);
        if (!pending_.empty())
            return;
    }
    // The rows are allocated before the lock is taken again, so the audio thread's try-lock fails
    // only during the short swap.
    std::vector<std::unique_ptr<Values>> rows(kPendingRows);
    for (auto& row : rows)
        row = std::make_unique<Values>();
    NSynchronizerLocker locker(lock_);
    pending_.swap(rows);
    pendingCount_ = 0;
}

void Sonogram::ClearRows() noexcept {
    // Takes over the pending rows so that they are freed when the function returns, after the lock
    // is released.
    std::vector<std::unique_ptr<Values>> dropped;
    {
        NSynchronizerLocker locker(lock_);
        dropped.swap(pending_);
        pendingCount_ = 0;
        // Stops OnFrame from filling rows until PrepareRows has built a ring again.
        ringHasRows_ = false;
    }
    rows_.clear();
    images_.clear();
    write_ = 0;
    render_ = 0;
    imagesValid_ = false;
    pendingReleased_ = false;
}

void Sonogram::ReleaseImages() noexcept {
    for (NBitmap& image : images_)
        image.FreeImage();
    imagesValid_ = false;
}

// Frees the images and the pending rows and cuts the ring to at most kHiddenRows. Without pending
// rows OnFrame leaves out every frame; the next Paint allocates them again because
// pendingReleased_ is set. A second call finds pending_ empty and returns early.
void Sonogram::ReleaseWhileHidden() noexcept {
    ReleaseImages();
    std::vector<std::unique_ptr<Values>> dropped;
    {
        NSynchronizerLocker locker(lock_);
        if (pending_.empty())
            return;
        dropped.swap(pending_);
        // Frames that were filled but not yet moved into the ring are dropped here.
        pendingCount_ = 0;
    }
    pendingReleased_ = true;
    // The newest rows stay, oldest first, as a resize keeps them; nothing here allocates.
    const auto count = static_cast<int32_t>(rows_.size());
    if (count > kHiddenRows) {
        // The oldest row sits at write_, so the rotation puts it at index 0, and the erase below
        // then removes the oldest rows from the front.
        std::rotate(rows_.begin(), rows_.begin() + write_, rows_.end());
        rows_.erase(rows_.begin(), rows_.end() - kHiddenRows);
        images_.resize(rows_.size());
        write_ = 0;
        render_ = 0;
    }
}

int64_t Sonogram::GetRowBytes() const noexcept {
    NSynchronizerLocker locker(lock_);
    return static_cast<int64_t>(rows_.size() + pending_.size()) * static_cast<int64_t>(sizeof(Values));
}

int64_t Sonogram::GetImageBytes() const noexcept {
    int64_t bytes = 0;
    for (const NBitmap& image : images_)
        if (image.HasPixels())
            bytes += int64_t{image.Width()} * image.Height() * 4;
    return bytes;
}

// Copies the ring, oldest row first. With an empty ring the loop body does not run, so the
// remainder by count is never taken with zero.
std::vector<NSpectralAnalyzerGraphs::Values> Sonogram::RingInOrder() const {
    std::vector<Values> ordered;
    const auto count = static_cast<int32_t>(rows_.size());
    for (int32_t k = 0; k < count; ++k)
        ordered.push_back(*rows_[(write_ + k) % count]);
    return ordered;
}

// Moves the filled rows into the ring by swapping pointers, so the lock is held briefly and the
// replaced rows become the next pending buffers. With 3 slots, write_ at 2 and two pending rows,
// slots 2 and 0 are replaced and write_ ends at 1. Without a ring the pending frames are
// discarded.
int32_t Sonogram::TakePending() noexcept {
    NSynchronizerLocker locker(lock_);
    const auto ring = static_cast<int32_t>(rows_.size());
    const int32_t moved = pendingCount_;
    if (ring == 0) {
        pendingCount_ = 0;
        return 0;
    }
    for (int32_t j = 0; j < moved; ++j) {
        std::swap(pending_[j], rows_[write_]);
        write_ = (write_ + 1) % ring;
    }
    pendingCount_ = 0;
    return moved;
}

// Collects what the row images depend on; Paint renders all rows again when any of it differs from
// the last render. Opacity is not part of it, since Paint applies it while blitting.
Sonogram::RenderParameters Sonogram::CurrentParameters(const NGraphEditor& editor) const {
    RenderParameters p;
    p.slope = slope != nullptr ? GetSlope() : 0.0;
    p.gain = gain != nullptr ? GetGain() : 0.0;
    p.kernelRadius = kernel != nullptr ? kernel->Radius() : 0;
    p.bands = BandCount();
    p.maximizedSmoothing = maximizedSmoothing != nullptr && *maximizedSmoothing;
    if (context != nullptr) {
        p.prefilterInUse = context->prefilterInUse;
        // The curve is copied only while it is in use, so editing an unused curve does not make
        // the images stale.
        if (p.prefilterInUse)
            p.prefilter = context->prefilter;
        p.floor = context->displayFloor;
        p.colors = context->colors.colors;
    }
    p.viewLeft = editor.GetViewXStart();
    p.viewRight = editor.GetViewXEnd();
    const NRect& plot = editor.GetPlotRectangle();
    // The plot's right edge is inclusive: left 10 and right 109 give 100 pixels.
    p.width = plot.right - plot.left + 1;
    return p;
}

// Fits the ring to one row per pixel of height, then renders every row. Growing from 3 to 5 rows
// with write_ at 1 gives two new rows followed by old rows 1, 2 and 0; shrinking from 5 to 3 skips
// the two oldest.
void Sonogram::PrepareRows(const NGraphEditor& editor, int32_t height) {
    const auto old = static_cast<int32_t>(rows_.size());
    if (old != height) {
        // The newest rows stay, in order: the oldest of them at 0, so the next row written replaces it.
        std::vector<std::unique_ptr<Values>> rows;
        rows.reserve(static_cast<size_t>(height));
        for (int32_t k = old; k < height; ++k)
            rows.push_back(std::make_unique<Values>());
        for (int32_t k = std::max(0, old - height); k < old; ++k)
            rows.push_back(std::move(rows_[(write_ + k) % old]));
        rows_.swap(rows);
        images_.resize(static_cast<size_t>(height));
        write_ = 0;
        render_ = 0;
        // Only now may OnFrame collect rows, because the ring has slots to swap them into.
        NSynchronizerLocker locker(lock_);
        ringHasRows_ = height > 0;
    }
    for (int32_t row = 0; row < height; ++row)
        RenderRow(editor, row);
    imagesValid_ = true;
}

void Sonogram::RenderRow(const NGraphEditor& editor, int32_t row) {
    const NRect& plot = editor.GetPlotRectangle();
    const int32_t width = plot.right - plot.left + 1;
    NBitmap& image = images_[static_cast<size_t>(row)];
    image.Create(width, 1);
    // Works on a copy in the shared scratch member, so the ring keeps the unprocessed data and the
    // same row can be rendered again with other settings.
    values = *rows_[static_cast<size_t>(row)];
    ApplyPrefilter(values.data());
    PostProcessor::Apply(values.data());
    MakeDisplayValues(context != nullptr ? context->displayFloor : -90.0);
    const double left = editor.GetViewXStart();
    const double span = editor.GetViewXEnd() - left;
    // Spectrum points covered by one pixel at the current zoom; showing half the range halves it.
    SetPointsPerPixel(span * kPoints / width);
    NColor* pixels = image.Pixels();
    const NValueToColor<5> fallback;
    const NValueToColor<5>& colors = context != nullptr ? context->colors : fallback;
    // Dividing by width - 1 puts the last column exactly on the right end of the view; the minimum
    // of 1 avoids a division by zero for a plot one pixel wide.
    const int32_t columns = std::max(1, width - 1);
    for (int32_t c = 0; c < width; ++c)
        pixels[c] = SonogramColor(colors, Value(left + span * c / columns));
    // An image of the same size keeps its pixels' memory, and with it the premultiplied copy that the
    // system blends from: that copy is made again from the new pixels here, so that painting only blits.
    NDrawerToNBitmap::UpdateBitmap(image);
    NDrawerToNBitmap::PrepareBitmap(&image);
    ++renderedRows_;
}

// Moves the pending rows into the ring, renders as few row images as the change allows, then blits
// one image per pixel line.
void Sonogram::Paint(NGraphEditor& editor, NDrawer& drawer) {
    const NRect& plot = editor.GetPlotRectangle();
    const int32_t height = plot.bottom - plot.top + 1;
    const int32_t width = plot.right - plot.left + 1;
    if (height <= 0 || width <= 0)
        return;
    if (pendingReleased_) {
        PreparePending();
        pendingReleased_ = false;
    }
    const RenderParameters now = CurrentParameters(editor);
    const bool stale = !imagesValid_ || !(now == rendered_) || static_cast<int32_t>(rows_.size()) != height;
    // Comes before any rendering, so that a full render already includes the new rows.
    const int32_t moved = TakePending();
    if (stale) {
        rendered_ = now;
        PrepareRows(editor, height);
    } else if (moved >= height) {
        // The new rows replaced the whole ring, possibly more than once, so each slot is rendered
        // just once.
        for (int32_t row = 0; row < height; ++row)
            RenderRow(editor, row);
    } else {
        // Renders only the slots just written, which end before write_. With height 100, write_ at
        // 1 and 3 rows moved, these are 98, 99 and 0; adding height keeps the remainder from going
        // negative.
        for (int32_t k = moved; k > 0; --k)
            RenderRow(editor, (write_ - k + height) % height);
    }
    render_ = write_;

    const NDrawerClipGuard clip(drawer, plot, NClipMode::Intersect);
    // The fraction is cut off: an opacity of 0.5 gives 127.
    const auto alpha = static_cast<uint8_t>(std::clamp(255.0 * GetOpacity(), 0.0, 255.0));
    for (int32_t k = 0; k < height; ++k) {
        // Starting at write_ puts the oldest row at the top and the newest at the bottom, so the
        // picture scrolls without any image being moved.
        NBitmap& image = images_[static_cast<size_t>((write_ + k) % height)];
        drawer.BitBlt(plot.left, plot.top + k, plot.right, plot.top + k, &image, 0, 0, alpha,
                      NColorOp::Alphablend);
    }
}
