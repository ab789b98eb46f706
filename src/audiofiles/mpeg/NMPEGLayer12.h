#pragma once

#include "audiofiles/mpeg/NMPEGHeader.h"
#include "audiofiles/mpeg/NMPEGLayer3.h"

#include <cstdint>

// Layers I and II: bit allocation, scale factors and quantised subband samples.

/// Decodes one Layer I frame (12 slots) into slots `firstSlot` onwards of `block`. `body` holds the bytes
/// behind the header and CRC (`bodyBytes`, followed by `kMPEGBitReaderPadding` readable bytes).
void NMPEGDecodeLayer1(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                       NMPEGSubbandBlock& block, int32_t firstSlot) noexcept;

/// Decodes one Layer II frame (36 slots) into `block`.
void NMPEGDecodeLayer2(const NMPEGHeader& header, const uint8_t* body, int32_t bodyBytes,
                       NMPEGSubbandBlock& block) noexcept;
