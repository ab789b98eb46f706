#pragma once

// The attribute rules of the envelope XML, shared by the envelope and its points: a value equal to its
// default is not written (and an attribute of that name already present is removed), a missing attribute
// reads as the default. Reals are written with 12 significant digits and equal their default within
// 1e-50; a real that does not read as a finite number gives the default.

#include "values/NStoreContext.h"

#include <cstdint>

namespace NEnvelopeXML {

void StoreReal(NStoreContext& context, const NString& name, double& value, double defaultValue);
void StoreInteger(NStoreContext& context, const NString& name, int64_t& value, int64_t defaultValue);
/// An 8-bit setting; a stored number outside 0..255 is clamped into it.
void StoreByte(NStoreContext& context, const NString& name, uint8_t& value, uint8_t defaultValue);
/// A 32-bit setting; a stored number outside the 32-bit range is clamped into it.
void StoreInt32(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue);

/// The attribute's real, or `defaultValue` when it is missing or not finite.
double ReadReal(const NXMLItem& item, const NString& name, double defaultValue);
/// The attribute's decimal integer (`NString::ToInteger`), or `defaultValue` when it is missing.
int64_t ReadInteger(const NXMLItem& item, const NString& name, int64_t defaultValue);
/// Sets the attribute, or removes it when `isDefault`.
void WriteOrRemove(NXMLItem& item, const NString& name, const NString& text, bool isDefault);

} // namespace NEnvelopeXML
