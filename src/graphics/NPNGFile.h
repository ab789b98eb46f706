#pragma once

#include "foundation/text/NString.h"

class NBitmap;
class NStream;

// PNG images, read and written through libpng.
//
// Reading gives an indexed bitmap for grey images (the colour table is the 256 grey levels, opaque) and for
// palette images (the palette's colours, with the alphas of a tRNS chunk where there is one, and opaque
// black past the palette), and an ordinary bitmap for every other colour type. libpng hands over 8-bit
// rows whatever the file holds: samples of 16 bits are scaled to 8, grey levels and palette indices of 1, 2
// or 4 bits are widened to a byte, grey with alpha becomes colour, and interlaced images are put together
// from their passes. Transparency chunks of grey and colour images are not used.
//
// Failures throw `NException` with code 0: "Could not initialize libpng." and "Could not initialize libpng
// info structure." when libpng cannot start, "Error loading a PNG file." (translated) for damaged data, for
// an image of 2^30 pixels or more and for every other failure inside libpng, writing included, and "Error
// loading PNG palette." (translated) for a palette of more than 256 entries. An exception that the stream
// itself throws is passed on as it is, once libpng has been released. A failure before the image is made
// leaves the bitmap empty; after, the pixels not yet read are transparent black (index 0 in an indexed
// image).

/// Replaces the image of `bitmap` by the PNG read from `stream`; the clip rectangle becomes the whole image.
void NLoadPNG(NBitmap& bitmap, NStream& stream);

/// Writes the image as a PNG of 8 bits a sample at zlib's level 9: an indexed image as a palette image of
/// all 256 colours (with a tRNS chunk of all 256 alphas when one of them is not 255), an ordinary one as
/// colour with alpha. An image without pixels throws "Empty image cannot be saved to PNG.".
void NSavePNG(const NBitmap& bitmap, NStream& stream);

/// `NLoadPNG` from the file at `path`, which is closed again on every path.
void NLoadPNGFile(NBitmap& bitmap, const NString& path);

/// `NSavePNG` into the file at `path`, created anew (or emptied); a failure to write the last buffered
/// bytes is reported too.
void NSavePNGFile(const NBitmap& bitmap, const NString& path);
