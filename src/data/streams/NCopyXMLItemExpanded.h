#pragma once

class NXMLItem;

/// Turns a stored item back into the item itself: when `source` has the attribute "compressed" (whatever
/// its value), its text is the hexadecimal form of a zlib-compressed XML document, which `destination` is
/// loaded from; otherwise `destination` becomes a copy of `source`. The errors of decoding and loading
/// propagate.
void NCopyXMLItemExpanded(const NXMLItem& source, NXMLItem& destination);
