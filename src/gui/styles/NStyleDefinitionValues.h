#pragma once

#include "data/module/NResourcePack.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;
class NXMLItem;

// How a style definition's attribute values read. An absent attribute gives the fallback; a present one is
// read as its text, so an empty integer gives 0. Integers are decimal with an optional "-" and stop at the
// first other character; they are held, however many digits they have, to -32767 .. 32767 (sizes, corners,
// borders and insets to 0 .. 32767, bytes to 0 .. 255), so that sums and products of them cannot overflow.
// A real that is not finite reads as the fallback.
namespace NStyleValues {

inline constexpr int32_t kIntegerLimit = 32767;

/// Held to -32767 .. 32767.
int32_t ReadInteger(const NXMLItem& item, const NString& name, int32_t fallback);
/// Held to 0 .. 32767.
int32_t ReadSize(const NXMLItem& item, const NString& name, int32_t fallback);
/// A required size: throws "Could not find required attribute ({0})." when absent.
int32_t ReadRequiredSize(const NXMLItem& item, const NString& name);
/// Held to 0 .. 255.
uint8_t ReadByte(const NXMLItem& item, const NString& name, uint8_t fallback);
/// 0 is off, any other number on.
bool ReadFlag(const NXMLItem& item, const NString& name, bool fallback);
double ReadReal(const NXMLItem& item, const NString& name, double fallback);
/// A real that is not finite as a 32-bit real either reads as the fallback.
float ReadFloat(const NXMLItem& item, const NString& name, float fallback);
/// Present, even empty: read as colour text (8 digits RRGGBBAA, else RRGGBB with alpha FF).
NColor ReadColor(const NXMLItem& item, const NString& name, NColor fallback);
/// Absent or empty: the fallback.
NColor ReadInheritedColor(const NXMLItem& item, const NString& name, NColor fallback);
/// Absent or empty: the fallback; otherwise one of the 17 names, else "Invalid NColorOp identifier to
/// parse ({0}).".
NColorOp ReadColorOp(const NXMLItem& item, const NString& name, NColorOp fallback);

/// A size factor as the style uses it: 1 for one that is not finite or not positive, others held to
/// 0.25 .. 4.
double HoldResizeFactor(double factor) noexcept;
/// `size` times `factor`, truncated toward zero.
int32_t ScaleSize(int32_t size, double factor) noexcept;
/// `value` truncated toward zero and held to the 32-bit range.
int32_t TruncateToInt32(double value) noexcept;

/// The user's settings into a definition's root: "maincolor0" to "maincolor3" where `settings` has them,
/// and "ResizeX" and "ResizeY" always (1 where `settings` has none), held as `HoldResizeFactor` holds them.
void ApplySettings(const NXMLItem& settings, NXMLItem& root);

/// The pixels that the images of one reading of a definition may hold together (icons, standard bitmaps,
/// cursors and element images, resampled ones counted at both sizes): 2^24, 64 MB of pixels. A TGA header
/// alone can name 32767 x 32767 pixels, so without it a pack of a few bytes could ask for gigabytes.
inline constexpr int64_t kImagePixelBudget = int64_t{1} << 24;

/// Reads the TGA resource into `bitmap` within what is left of the reading's budget, `pixelsLeft`, and
/// takes its pixels from it; a larger image throws "Invalid file contents. The image is too large." (code
/// 256) before any pixel is made.
void LoadImage(NResourcePack::Resource& resource, NBitmap& bitmap, bool system, int64_t& pixelsLeft);

/// Reads the pack's resource `name` into `bitmap` (`LoadImage`), or makes it the 1 x 1 transparent
/// placeholder when the pack has none. With `scale`, resamples it to its size times the factors (at least
/// 1 x 1) unless both lie in 1 .. 1.5 (1.5 excluded); the resampled size is taken from the budget as well.
void LoadBitmap(NResourcePack& pack, NBitmap& bitmap, const NString& name, bool scale, double resizeX,
                double resizeY, int64_t& pixelsLeft);

} // namespace NStyleValues
