#pragma once

#include <cstdint>

// Constant tables of the standards that the layers share, transcribed.

/// Scale factor band boundaries of Layer III in spectral lines: 23 long-block boundaries and 14 short-block
/// boundaries (in lines of one window), by rate index 0 to 8 (44.1, 48, 32 kHz; 22.05, 24, 16 kHz;
/// 11.025, 12, 8 kHz).
struct NMPEGScaleBands {
    int16_t longBands[23];
    int16_t shortBands[14];
};
extern const NMPEGScaleBands kMPEGScaleBands[9];

/// The boost of the long bands 0 to 21 when a granule's pre-emphasis flag is set.
extern const uint8_t kMPEGPreemphasis[22];

/// Bits of the two scale factor groups by the 4-bit scale factor compression of MPEG-1 Layer III.
extern const uint8_t kMPEGScaleFactorBits[16][2];

/// Scale factor bands in each of the four groups of the lower-rate Layer III scale factors, by compression
/// class (0 to 5) and block kind (0 long, 1 short, 2 mixed).
extern const uint8_t kMPEGLowRateBandCounts[6][3][4];

/// A Layer II bit-allocation table: `limit` subbands; subband s takes `allocationBits[s]` bits, whose value
/// v > 0 selects the quantisation of `levels[classRow[s]][v - 1]` steps.
struct NMPEGAllocationTable {
    int32_t limit;
    uint8_t allocationBits[32];
    uint8_t classRow[32];
};

/// The step counts of the allocation rows, in order of the allocation values 1 to 15.
extern const uint16_t kMPEGAllocationLevels[8][15];
/// The four MPEG-1 tables (a: 27 subbands, b: 30, c: 8, d: 12) and the lower-rate table (30 subbands).
extern const NMPEGAllocationTable kMPEGAllocationTables[5];

/// The synthesis window of the polyphase filter bank, taps 0 to 256 in units of 2^-16; the other taps
/// follow by symmetry: tap 512 - n is tap n negated, except at the multiples of 64, where it is equal.
extern const int32_t kMPEGSynthesisWindow[257];
