// Reads arbitrary bytes as the XML of an envelope, with and without its ranges: a damaged or hostile
// envelope must load as a valid one (finite, ordered ranges; points inside them and in order; fields in
// their ranges), never crash, hang or take memory out of proportion to the input. The loaded curve then
// builds, is evaluated, filled and edited, and is stored and loaded again.

#include "../EnvelopeFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// Builds and evaluates the curve; with moderate ranges every value must be finite.
void Evaluate(const NEnvelope& envelope) {
    NEnvelopeComputer computer(envelope);
    const double minX = envelope.GetMinX();
    const double width = envelope.GetMaxX() - minX;
    const bool moderate = std::max({std::fabs(minX), std::fabs(envelope.GetMaxX()),
                                    std::fabs(envelope.GetMinY()), std::fabs(envelope.GetMaxY())}) <= 1e6;
    const int32_t count = std::min<int32_t>(4 * envelope.GetPointCount() + 17, 4096);
    std::vector<double> doubles(static_cast<size_t>(count));
    std::vector<float> floats(static_cast<size_t>(count));
    const double start = minX - width * 0.01;
    const double step = width * 1.02 / count;
    computer.FillDouble(doubles.data(), start, step, count);
    computer.SetPosition(start);
    computer.FillFloat(floats.data(), start, step, count);
    computer.SetPosition(start);
    for (int32_t k = 0; k < count; k += 7) {
        const double x = start + k * step;
        const double value = computer.GetValue(x);
        const double slope = computer.GetDerivative(x);
        if (moderate)
            Check(std::isfinite(value) && std::isfinite(doubles[static_cast<size_t>(k)]) &&
                  !std::isnan(slope));
    }
    for (int32_t i = 0; i < computer.GetItemCount(); ++i)
        computer.GetItem(i).Clone();
}

void Edit(const NEnvelope& envelope) {
    NEnvelope copy(envelope);
    for (int32_t i = 0; i < copy.GetPointCount(); ++i) {
        copy.GetPointSpan(i);
        copy.GetSmoothingRange(i);
        copy.FindSegment(copy.GetPoint(i).x);
    }
    copy.RemoveDuplicatePoints();
    copy.FitPointsToRangeY();
    copy.SelectAll();
    copy.DeleteSelected();
    copy.AppendPoints(envelope);
    copy.SortPoints();
    copy.CorrectPoints();
    envelopefuzz::CheckEnvelope(copy);
}

void LoadAndUse(NXMLItem& item, bool storeRanges) {
    NEnvelope envelope;
    envelope.SetStoreRanges(storeRanges);
    NStoreContext load(NStoreContext::Direction::Load, item);
    envelope.Store(load);
    envelopefuzz::CheckEnvelope(envelope);
    Evaluate(envelope);
    Edit(envelope);

    NXMLItem written("graph");
    NStoreContext store(NStoreContext::Direction::Store, written);
    envelope.Store(store);
    NEnvelope back;
    back.SetStoreRanges(storeRanges);
    NStoreContext reload(NStoreContext::Direction::Load, written);
    back.Store(reload);
    envelopefuzz::CheckEnvelope(back);
    Check(back.GetPointCount() <= envelope.GetPointCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem item;
    if (!NFuzzReadSettingsXml(data, size, item))
        return 0;
    for (const bool storeRanges : {false, true})
        LoadAndUse(item, storeRanges);
    return 0;
}
