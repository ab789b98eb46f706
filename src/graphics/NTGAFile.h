#pragma once

#include "data/module/NResourcePack.h"

#include <cstdint>

class NBitmap;
class NStream;

// TGA images, the form in which styles bring their pictures.
//
// Read (all numbers little-endian): the 18-byte header, an identification field that is skipped, the
// colour map, then the pixels row by row, each row from the left; rows run from the bottom unless bit 5 of
// the image descriptor is set. With bit 3 of the image type the pixels come in run-length packets: a header
// byte h, then one value repeated h - 127 times (h >= 128) or h + 1 values (h < 128); packets may run
// across rows, and one that runs past the last pixel is cut there.
//
// - Colour-mapped images (colour map type other than 0): a map of up to 256 entries of 24 bits (blue,
//   green, red; alpha 255) or 32 bits (blue, green, red, alpha), stored from entry 0 whatever the header's
//   first entry says, and one index byte a pixel. They give an indexed bitmap whose colours past the map are
//   opaque black.
// - True-colour images: 32 bits (blue, green, red, alpha), 24 bits (alpha 255), 16 bits (blue, green and red
//   in bits 0-4, 5-9 and 10-14, each shifted left by 3; alpha 128 when bit 15 is set, else 0) or 8 bits
//   (grey, alpha 255) a pixel.
//
// A width or height of 0 or less gives an empty bitmap without an error. Failures throw `NException` with
// code 256: the file errors "Invalid file contents. No TGA header present." (fewer than 18 bytes) and
// "Invalid file contents. Invalid TGA header." (a map of more than 256 entries or of another entry size, a
// true-colour depth not listed above), and "Could not read required data from stream." when the data end
// early. The bitmap then keeps what was read so far, the other pixels 0 (transparent black, or the first
// colour of the map); it is empty when the failure came before the image was made.

/// Any image size that a header can give (32767 x 32767 pixels).
inline constexpr int64_t kAnyTGAPixelCount = int64_t{32767} * 32767;

/// Replaces the image of `bitmap` by the TGA read from `stream`. `system` asks for a true-colour image in a
/// DIB section (`NBitmap::Create`); the clip rectangle becomes the whole image. A header of more than
/// `maxPixels` pixels throws "Invalid file contents. The image is too large." (code 256) before any pixel
/// is made, so that a few bytes cannot ask for gigabytes.
void NLoadTGA(NBitmap& bitmap, NStream& stream, bool system, int64_t maxPixels = kAnyTGAPixelCount);

/// `NLoadTGA` from a resource of a pack, from its start: a compressed resource through its inflater, which is
/// detached again afterwards.
void NLoadTGAFromPackEntry(NBitmap& bitmap, NResourcePack::Resource& entry, bool system,
                           int64_t maxPixels = kAnyTGAPixelCount);
