#pragma once

#include "data/streams/NStream.h"
#include "data/xml/NXMLItem.h"

/// Empties `root` and reads one document from `stream` into it, in `encoding`. True only when the root
/// element was closed, so that a document cut short is never taken for a smaller one. Damaged markup and
/// elements nested beyond `NXMLItem::kMaxLevels` throw `NException`, as the markup reader does.
bool NReadWholeXMLDocument(NXMLItem& root, NStream& stream, const NString& encoding);
