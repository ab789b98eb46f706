#pragma once

#include "gui/controls/NControl.h"

#include <vector>

/// A window's tree that uses every layout: strips on all four sides, stacks down and across, a margin, a
/// grid with a spanning control, a corner with bars and their box, and a switch showing one page. Every
/// control that no other covers (a leaf) has a type of its own look, so that the window's image shows
/// where each was placed.
struct EveryLayout {
    /// The controls that nothing covers, in the order they were made.
    std::vector<NControl*> leaves;
    /// The three controls of the bottom strip, the middle one with extra space after it.
    std::vector<NControl*> bottomRow;
    NControl* leftPanel = nullptr;
    NControl* horizontalBar = nullptr;
    NControl* cornerBox = nullptr;
};

/// Builds the tree in `window` (which should measure 640 x 400 without caption). Controls keep their sizes
/// through the window's preparation.
EveryLayout BuildEveryLayout(NControl& window);
