#pragma once

#include "foundation/text/NString.h"

/// A file or folder name made from a control id, safe on every system: every character that no file name
/// may hold (codes below 32, '\\', '/', ':', '*', '?', '"', '<', '>', '|') becomes '_', and so do leading
/// dots (hidden names, and names that folder listings skip) and trailing dots and blanks, which Windows
/// drops; an empty name becomes "_". Never a path, never "." or "..".
NString NMakeFileName(const NString& id);
