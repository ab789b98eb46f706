/*
 * Converts an envelope point to and from XML attributes and answers table lookups about point
 * types. A single Store method serves both directions: the context says whether it writes or
 * reads, and the helpers for type, smoothing and flags each branch on that. The fields are handled
 * in a fixed order, because the default type is derived from the curvature and the treatment of
 * the right rounding width depends on the flags. Lookups accept type values outside the table and
 * answer them with an empty name, an empty description or no flags.
 */
#include "dsp/envelope/NEnvelopePoint.h"

#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopeAttributes.h"
#include "foundation/NNumericConstants.h"
#include "values/NEnumParsers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

struct TypeRow {
    uint8_t flags;
    const char* description;
};

using namespace NEnvelopeTypeFlag;

/// By `NEnvelopePointType`; the names are the enumeration's (`NEnumKind::EnvelopeType`).
constexpr TypeRow kTypeRows[kEnvelopePointTypeCount] = {
    {kUsesC | kRelative, "Fastest, minimal curvature freedom."},
    {kUsesC | kRelative, "Fast, average curvature freedom."},
    {kUsesC | kRelative, "Very slow, very high curvature freedom."},
    {kUsesCx | kUsesC, "Normal speed, curvature adjustable in both axes."},
    {kUsesC | kRelative, "Double curved shape."},
    {kRelative, "Fast, no curvature, provides smooth connection between neighboring segments."},
    {kRelative, "Fast, no curvature, provides smooth connection between neighboring segments."},
    {kUsesC, "Stairs-like image, curvature controls number of stairs."},
    {kUsesC, "Pulses, curvature controls number of pulses."},
    {kUsesC, "Saw, curvature controls number of saw teeth."},
    {kUsesC, "Triangles, curvature controls number of triangles."},
    {kUsesC, "Sines, curvature controls number of waves."},
};

// Every lookup by type goes through this range check, since a point may hold any integer as its
// type: 0 to 11 give a row, while -1 or 12 give null.
const TypeRow* RowOf(NEnvelopePointType type) noexcept {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kEnvelopePointTypeCount ? &kTypeRows[index] : nullptr;
}

// The default comes from the caller because it varies with the point's curvature. The attribute is
// left out only when the type equals that default, so a load that derives the same default from
// the same curvature restores the type.
void StoreType(NStoreContext& context, NEnvelopePointType& type, NEnvelopePointType defaultType) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        NEnvelopeXML::WriteOrRemove(item, "Type", NEnvelopePointTypeName(type), type == defaultType);
        return;
    }
    const NAttribute* attribute = item.FindAttribute("Type");
    type = attribute != nullptr ? static_cast<NEnvelopePointType>(NParseEnvelopeType(attribute->value))
                                : defaultType;
}

void StoreSmoothingType(NStoreContext& context, NEnvelopeSmoothingType& type) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        NEnvelopeXML::WriteOrRemove(item, "SmoothingType", NEnvelopeSmoothingTypeName(type),
                                    type == NEnvelopeSmoothingType::Mode1);
        return;
    }
    const NAttribute* attribute = item.FindAttribute("SmoothingType");
    type = attribute != nullptr ? static_cast<NEnvelopeSmoothingType>(NParseSmoothingType(attribute->value))
                                : NEnvelopeSmoothingType::Mode1;
}

void StoreFlags(NStoreContext& context, uint8_t& flags) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        // Written even when 0, because a missing attribute makes the load take the path for older
        // files.
        item.SetAttributeInt("Flags", flags);
        return;
    }
    if (const NAttribute* attribute = item.FindAttribute("Flags")) {
        // Only the low eight bits are kept, so a stored 261 is read as 5.
        flags = static_cast<uint8_t>(attribute->value.ToInteger(10) & 0xFF);
        return;
    }
    // Older files kept only the fixed bits, and their points were all symmetric.
    const int64_t fixed = NEnvelopeXML::ReadInteger(item, "fixed", 0);
    // A stored 3 (both axes fixed) becomes 15 once the two bits 4 and 8 are added, and a missing
    // attribute gives 12.
    flags = static_cast<uint8_t>((fixed | NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional) & 0xFF);
}

} // namespace

NString NEnvelopePointTypeName(NEnvelopePointType type) {
    return RowOf(type) != nullptr ? NEnumNamesOf(NEnumKind::EnvelopeType).GetName(static_cast<int>(type))
                                  : NString();
}

uint8_t NEnvelopePointTypeFlags(NEnvelopePointType type) noexcept {
    const TypeRow* row = RowOf(type);
    return row != nullptr ? row->flags : 0;
}

NString NEnvelopePointTypeDescription(NEnvelopePointType type) {
    const TypeRow* row = RowOf(type);
    return row != nullptr ? NString(row->description) : NString();
}

NString NEnvelopeSmoothingTypeName(NEnvelopeSmoothingType type) {
    const auto index = static_cast<int>(type);
    return index >= 0 && index < kEnvelopeSmoothingTypeCount
               ? NEnumNamesOf(NEnumKind::SmoothingType).GetName(index)
               : NString();
}

// Assigning a fresh point resets every field not set below, but the serial survives, because its
// assignment operator keeps the target's value. Editors that hold this point by address and serial
// therefore still find it.
void NEnvelopePoint::Set(double newX, double newY, double newC) noexcept {
    *this = NEnvelopePoint();
    x = newX;
    y = newY;
    c = newC;
}

NEnvelopePointType NEnvelopePoint::GetDefaultType() const noexcept {
    return std::fabs(c) <= kNegligible ? NEnvelopePointType::Mode2 : NEnvelopePointType::Mode3;
}

void NEnvelopePoint::Store(NStoreContext& context) {
    using NEnvelopeXML::StoreReal;
    const bool loading = context.IsLoading();
    StoreReal(context, "x", x, 0.0);
    StoreReal(context, "y", y, 0.0);
    StoreReal(context, "c", c, 0.0);
    StoreReal(context, "cx", cx, 0.0);
    // Clamped only on loading; storing writes the members as they are.
    if (loading) {
        c = std::clamp(c, -1.0, 1.0);
        cx = std::clamp(cx, -1.0, 1.0);
    }
    // The curvature has to be read before this call, since the default is computed from it: with
    // no type attribute, c = 0 loads as Mode2 and c = 0.5 as Mode3.
    StoreType(context, type, GetDefaultType());
    StoreFlags(context, flags);
    StoreSmoothingType(context, smoothingType);
    StoreReal(context, "SmoothX1", smoothX1, 0.0);
    if (loading)
        smoothX1 = std::clamp(smoothX1, 0.0, 1.0);
    // Tests the flags that were loaded just above, so they must be handled before this width.
    if ((flags & kLockSides) == 0) {
        StoreReal(context, "SmoothX2", smoothX2, 0.0);
        if (loading)
            smoothX2 = std::clamp(smoothX2, 0.0, 1.0);
    } else if (loading) {
        // Copied after the left width was clamped, so the right one is within 0..1 as well.
        smoothX2 = smoothX1;
    } else {
        context.GetItem().RemoveAttribute("SmoothX2");
    }
}

uint64_t NEnvelopePointSerial::Next() noexcept {
    // One counter for the whole process, starting at 1. Relaxed order is enough because the atomic
    // increment alone makes the numbers distinct, and no other data is published through them.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
