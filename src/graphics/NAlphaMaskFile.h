#pragma once

#include <cstddef>
#include <cstdint>

class NAlphaMask;
class NStream;

// The alpha-mask block: the small masks built into some controls, in the mask's own sector layout. All
// numbers are little-endian, 32 bits unless told:
//
//   width, height (signed); sectors across and down (16 bits each; (width + 15) / 16 and (height + 15) / 16
//   are used instead); two reserved words (0);
//   one record per sector, sector rows from the top, each row from the left: a state word, then for state 0
//   a word whose low byte is the sector's uniform value, for state 1 the sector's 256 values (rows of 16
//   from its top);
//   the four bytes "MASK".
//
// Failures throw `NException` with code 256: "Could not read required data from stream." when the block
// ends early, and the file errors "Invalid file contents. " followed by "Invalid alpha mask size." (a
// mask of 2^30 pixels or more, or of more than 32767 sectors across or down), "Invalid sector state." (a
// state other than 0 and 1) or "No alpha mask terminator found.". The mask then keeps the sectors read so
// far.

/// Replaces `mask` by the block read from `stream`. A mask read this way has no span list.
void NLoadAlphaMask(NAlphaMask& mask, NStream& stream);

/// `NLoadAlphaMask` from `size` bytes at `data`, which are read in place and stay the caller's.
void NLoadAlphaMaskFromMemory(NAlphaMask& mask, const void* data, int32_t size);
