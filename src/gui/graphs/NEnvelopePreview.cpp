/*
 * Draws small pictures of envelopes for a preset window. One function plots an envelope into
 * whatever drawer it is given; the other loads a preset's XML into a temporary envelope, draws
 * that into a new bitmap with the first function and hands the bitmap to the content. The owner's
 * envelope is read under its lock, and only for its ranges. The content is touched only once the
 * checks have passed and the drawing is done.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/system/NWindows.h"
#include "values/NStoreContext.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPreviewSize = 48;
constexpr int32_t kPreviewDecimals = 6;
// So small that ordinary values must be equal: neighbouring doubles near 1.0 already differ by
// about 1e-16.
constexpr double kRangeTolerance = 1e-50;
/// The outline's alpha is (A + 1) × 32 / 256 of the style colour's alpha A.
constexpr int32_t kOutlineShare = 32;

/// Whether the preset's range attribute matches the envelope's value; a missing attribute reads as the
/// value printed with 6 decimals. A value that is not a number never matches.
bool RangeMatches(const NXMLItem& item, const char* name, double value) {
    // With the attribute missing, 0.5 reads back as 0.5 and matches, while 0.1234567 reads back as
    // 0.123457 and does not.
    const NString fallback = NDoubleToString(value, kPreviewDecimals);
    const double stored = item.GetAttributeOr(NString(name), fallback).ToDouble();
    return std::fabs(stored - value) < kRangeTolerance;
}

// The control's own style wins over the window manager's default. The result is null when there is
// no manager to fall back on, so callers must check it.
NStyle* StyleOf(const NControl* control) {
    if (control != nullptr)
        if (NStyle* style = control->GetStyle())
            return style;
    NWindows* windows = NGetWindowManager();
    return windows != nullptr ? windows->GetDefaultStyle() : nullptr;
}

} // namespace

void NDrawEnvelopePreview(const NEnvelope& envelope, NDrawer& drawer, NColorOp op) {
    const int32_t width = drawer.GetWidth();
    const int32_t height = drawer.GetHeight();
    // Leaves at least one column and a positive height, so values[0] exists and rangeX / columns
    // has no zero divisor.
    if (width <= 2 || height <= 2)
        return;
    const double minX = envelope.GetMinX();
    const double minY = envelope.GetMinY();
    const double rangeX = envelope.GetMaxX() - minX;
    const double rangeY = envelope.GetMaxY() - minY;
    // The negated comparisons also refuse a range that is NaN, besides an empty or reversed one.
    if (!(rangeX > 0.0) || !(rangeY > 0.0) || !std::isfinite(rangeX) || !std::isfinite(rangeY))
        return;
    // At width 48 the 46 samples go to x = 1 to 46. At height 48 the minimum lands on row 46 and
    // the maximum on row 0.
    const int32_t columns = width - 2;
    const double bottom = height - 2;
    const double scale = bottom / rangeY;
    const NColor color = drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape));

    std::vector<double> values(static_cast<size_t>(columns));
    NEnvelopeComputer computer(envelope);
    // The step is a full column's share, so the last sample lies one step before the maximum: at
    // 45/46 for a range of 0 to 1 and 46 columns.
    computer.FillDouble(values.data(), minX, rangeX / columns, columns);
    // Values outside the range (curvatures overshoot) stay a few rows past the bitmap, not at infinity.
    auto row = [&](double value) {
        const double y = bottom - (value - minY) * scale;
        return std::isfinite(y) ? std::fmin(std::fmax(y, -1.0), height) : bottom;
    };
    drawer.MoveToF(1.0, row(values[0]));
    for (int32_t i = 0; i < columns; ++i)
        drawer.LineToF(i + 1.0, row(values[static_cast<size_t>(i)]), color, op);
}

bool NMakeEnvelopePresetPreview(NEnvelopePresetBase& owner, const NXMLItem& item, NContentRef& content,
                                NControl* presetWindow) {
    // A preset that cannot be read or drawn gets no picture; the preset window carries on.
    return NCatchAllResult("NMakeEnvelopePresetPreview", false, [&] {
        // Taken before the envelope is fetched and held until the lambda returns, because the
        // pointer is used again further down.
        NSynchronizerLocker locker(owner.GetLock());
        const NEnvelope* envelope = owner.GetEnvelope();
        if (envelope == nullptr)
            return false;
        if (!RangeMatches(item, "minx", envelope->GetMinX()) ||
            !RangeMatches(item, "maxx", envelope->GetMaxX()) ||
            !RangeMatches(item, "miny", envelope->GetMinY()) ||
            !RangeMatches(item, "maxy", envelope->GetMaxY()))
            return false;
        NStyle* style = StyleOf(presetWindow);
        if (style == nullptr)
            return false;

        // Loading into a separate envelope leaves the owner's curve as it is.
        NEnvelope preview;
        preview.SetRangeX(envelope->GetMinX(), envelope->GetMaxX());
        preview.SetRangeY(envelope->GetMinY(), envelope->GetMaxY());
        {
            NXMLItem copy(item);
            NStoreContext context(NStoreContext::Direction::Load, copy);
            preview.Store(context);
        }

        const int32_t width = NStyleConvertSizeX(presetWindow, kPreviewSize);
        const int32_t height = NStyleConvertSizeY(presetWindow, kPreviewSize);
        auto bitmap = std::make_unique<NBitmap>(width, height);
        NDrawerUsingStyle<NDrawerToNBitmap> drawer(presetWindow, *style);
        drawer.SetTarget(bitmap.get());
        const NColor background = presetWindow != nullptr
                                      ? presetWindow->GetStyleColor(NStdColor::Blue)
                                      : drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Blue));
        bitmap->Fill(NColor{background.blue, background.green, background.red, 0});
        NColor outline = background;
        // An alpha of 255 gives 256 × 32 / 256 = 32 and an alpha of 0 gives 0, so the result fits
        // a byte.
        outline.alpha = static_cast<uint8_t>((background.alpha + 1) * kOutlineShare / 256);
        // Overlay writes the alpha of the transparent picture, so that the preset window blends it over its
        // face.
        drawer.Rectangle(0, 0, width - 1, height - 1, outline, NColorOp::Overlay);
        NDrawEnvelopePreview(preview, drawer, NColorOp::Overlay);

        NContentData& data = content.MakePrivate();
        // The raw pointer must be taken before the next statement moves the bitmap away; from then
        // on the extra object owns the bitmap that the data points to.
        data.SetBitmap(bitmap.get());
        data.SetExtraObject(NOwnedPointer<NObject>(std::unique_ptr<NObject>(std::move(bitmap))));
        return true;
    });
}
