#pragma once

// Lists stored as one attribute per entry, named by the list's name followed by the decimal index (the start
// index plus the position): "Item0", "Item1", ... Loading takes an entry from the "value" attribute of a
// sub-item of that name when there is one, else from the attribute itself.

#include "values/NStoreContext.h"

#include <cstdint>

/// Bytes as signed integers. Storing writes an entry only when it differs from the default and removes the
/// attribute otherwise, so that every entry loads back as it was; loading keeps the low byte of the stored
/// integer, and an entry without one gets the default. A sub-item without "value" throws "Could not find
/// required attribute ({0}).".
void NStoreByteList(NStoreContext& context, int8_t* bytes, int32_t count, const NString& name, int32_t start,
                    int8_t defaultValue);
/// Floats, every entry written; loading reads a missing entry, and one that is not a finite float, as 0. A
/// sub-item without "value" throws as above.
void NStoreFloatList(NStoreContext& context, float* floats, int32_t count, const NString& name,
                     int32_t start);
/// `NStoreFloatList` of exactly 32 entries (a step sequence's values).
void NStoreFloatArray32(NStoreContext& context, float* floats, const NString& name, int32_t start);
