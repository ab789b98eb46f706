/*
 * Stores an envelope into an XML item or loads it from one, with the context choosing the
 * direction. Settings come first, then the ranges if the envelope is set to store them, then one
 * sub-item per point, which the point fills or reads itself. After a load the points are corrected
 * once, when all of them are in place.
 */
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeAttributes.h"

#include <cmath>

namespace {

/// A loaded range replaces the present one only when it is ordered and its width is finite.
void LoadRange(const NXMLItem& item, const NString& minimumName, const NString& maximumName, double& minimum,
               double& maximum) {
    // A missing end takes its default before the pair is judged: a lone maximum of -2 is paired
    // with 0, is out of order and leaves the present range alone.
    const double low = NEnvelopeXML::ReadReal(item, minimumName, 0.0);
    const double high = NEnvelopeXML::ReadReal(item, maximumName, 1.0);
    // The width can overflow although both ends are finite, as with -1e308 and 1e308.
    if (low <= high && std::isfinite(high - low)) {
        minimum = low;
        maximum = high;
    }
}

} // namespace

void NEnvelope::StoreRanges(NStoreContext& context) {
    if (context.IsLoading()) {
        LoadRange(context.GetItem(), "MinX", "MaxX", minX_, maxX_);
        LoadRange(context.GetItem(), "MinY", "MaxY", minY_, maxY_);
        return;
    }
    NEnvelopeXML::StoreReal(context, "MinX", minX_, 0.0);
    NEnvelopeXML::StoreReal(context, "MinY", minY_, 0.0);
    NEnvelopeXML::StoreReal(context, "MaxX", maxX_, 1.0);
    NEnvelopeXML::StoreReal(context, "MaxY", maxY_, 1.0);
}

void NEnvelope::Store(NStoreContext& context) {
    NEnvelopeXML::StoreByte(context, "DrawingMode", drawingMode_, 0);
    NEnvelopeXML::StoreByte(context, "SnapToGridX", snapToGridX_, 0);
    NEnvelopeXML::StoreByte(context, "SnapToGridY", snapToGridY_, 0);
    NEnvelopeXML::StoreInt32(context, "OverrideUnitsX", overrideUnitsX_, 0);
    NEnvelopeXML::StoreInt32(context, "OverrideUnitsY", overrideUnitsY_, 0);
    if (storeRanges_)
        StoreRanges(context);
    StorePoints(context, "Point", true);
    if (context.IsLoading())
        CorrectPoints();
}

void NEnvelope::StorePoints(NStoreContext& context, const NString& name, bool clearFirst) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        // Without this, storing twice into the same item would leave the earlier points beside the
        // new ones.
        if (clearFirst)
            item.RemoveSubItems(name);
        for (const auto& point : points_) {
            NStoreContext pointContext(NStoreContext::Direction::Store, *item.AddSubItem(name));
            point->Store(pointContext);
        }
        return;
    }
    // When not cleared, the loaded points join those already present.
    if (clearFirst)
        points_.clear();
    NXMLItem::Iterator iterator(&item, name);
    while (NXMLItem* pointItem = iterator.Next()) {
        NStoreContext pointContext(NStoreContext::Direction::Load, *pointItem);
        NEnvelopePoint point;
        point.Store(pointContext);
        AddPoint(point);
    }
}
