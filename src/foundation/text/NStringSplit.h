#pragma once

#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

/// Appends to `pieces` the pieces of `text` between occurrences of `separator`. Leading separators are
/// skipped; after that every separator ends one piece, so two separators side by side give an empty
/// piece; a separator at the very end adds no trailing piece. An empty text, or one made only of
/// separators, adds nothing: "a,,b," gives a, the empty text and b; ",a" gives a.
void NSplit(const NString& text, char16_t separator, NStringList& pieces);

/// Appends to `pieces` the pieces of `text` between occurrences of the separator text, found with
/// `NString::FindNoCase` (A-Z and a-z taken as equal). Unlike `NSplit`, a leading separator gives an empty
/// first piece; a separator at the very end adds no trailing piece. An empty text adds nothing; an empty
/// separator gives the whole text as one piece.
void NSplitNoCase(const NString& text, const NString& separator, NStringList& pieces);
