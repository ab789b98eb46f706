/*
 * Expands compressed items by way of a memory stream that collects the text's data before the
 * destination loads from it.
 */
#include "data/streams/NCopyXMLItemExpanded.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

void NCopyXMLItemExpanded(const NXMLItem& source, NXMLItem& destination) {
    if (source.FindAttribute("compressed") == nullptr) {
        destination = source;
        return;
    }
    NMemoryStream compressed;
    source.ReadTextData(compressed, false);
    destination.LoadFromZLibStream(compressed);
}
