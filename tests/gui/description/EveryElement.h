#pragma once

#include <cstdint>

class NControl;
class NXMLItem;

/// A GUI description that uses every element of the loader: the ten layouts, the 31 controls and the 30
/// value types, each value type in a value control. It describes a window (its root element) holding a
/// form of framed family panels ("buttons", "texts", "numbers", "choices", "lists", "scrolling",
/// "editors", "files") between a menu bar and a status strip, inside a border. Every control has an id
/// unique within the window.
extern const char kEveryElementDescription[];

/// The description as an element tree; parsed once.
const NXMLItem& EveryElementDescription();

/// Loads the description into `window` (a window without children) and computes its sizes, so that it
/// can be shown at its minimal size.
void LoadEveryElement(NControl& window);

/// The control of `id` below `root`, depth first, or null.
NControl* FindById(const NControl& root, const char* id);
