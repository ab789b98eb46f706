#pragma once

// The attribute rules of the plug-in state, in both directions of a store context: a value equal to its
// default is not written (an attribute already there is removed), a missing attribute reads as the
// default. Integers are decimal, booleans 0 or 1, reals have 12 significant digits and equal their default
// within 1e-50. A loaded number is brought into its range, and a real that does not read as a finite
// number loads as the default, so that no stored text can put a setting outside what it may hold.

#include "values/NStoreContext.h"

#include <cstdint>

namespace NStateAttribute {

/// Which values a loaded number may take.
template <class T> struct Range {
    T minimum;
    T maximum;
};

void StoreBool(NStoreContext& context, const NString& name, bool& value, bool defaultValue);
void StoreInt(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue,
              Range<int32_t> range);
/// Written even when equal to the default.
void StoreIntAlways(NStoreContext& context, const NString& name, int32_t& value, int32_t defaultValue,
                    Range<int32_t> range);
void StoreReal(NStoreContext& context, const NString& name, double& value, double defaultValue,
               Range<double> range);
/// Always written; a missing attribute loads as the empty text.
void StoreText(NStoreContext& context, const NString& name, NString& value);

/// The attribute's decimal integer clamped into `range`, or `defaultValue` when it is missing.
int32_t ReadInt(const NStoreContext& context, const NString& name, int32_t defaultValue,
                Range<int32_t> range);

} // namespace NStateAttribute
