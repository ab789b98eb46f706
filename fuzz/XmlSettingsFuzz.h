#pragma once

// What the fuzz targets of stored settings share: the input read as XML, as a state or preset would be.

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"

#include <cstddef>
#include <cstdint>

/// Reads the input as XML into `item`. False for an input over 64 KiB or one that holds no item at all.
/// Damaged markup still gives true: the item holds what was read, which the settings must load all the
/// same.
inline bool NFuzzReadSettingsXml(const uint8_t* data, size_t size, NXMLItem& item) {
    if (size > 1 << 16)
        return false;
    NMemoryStream stream;
    stream.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    try {
        return item.LoadFromStream(stream);
    } catch (const NException&) {
        return true;
    }
}
