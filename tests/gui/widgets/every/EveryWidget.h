#pragma once

#include "gui/controls/NControl.h"

#include <memory>
#include <string>
#include <vector>

class NPanel;

/// One of every widget of the basic set, built into a parent control: a grid of framed family panels
/// ("buttons", "checks", "statics", "values", "scrolling", "edits", "tabs", "splitter", "colors"), each
/// stacking its widgets from the top at their own heights, so that no two widgets share a pixel. Every
/// control has an id unique among its siblings, so that a saved state finds its way back into a window built
/// the same way.
///
/// The parent may be a window of the windowless desktop or a control inside a real system window; the
/// builder needs neither. Everything built is a descendant of `Root()` and owned by it: the values, the
/// radio group's integer and the check-box group are objects the root adopts, so that deleting the parent
/// (or any widget) at any time leaves nothing dangling.
class EveryWidget {
public:
    /// The family panels, in the grid's order (row by row, `kColumns` a row).
    static constexpr const char* kFamilies[] = {"buttons", "checks", "statics",  "values", "scrolling",
                                                "edits",   "tabs",   "splitter", "colors"};
    static constexpr int32_t kColumns = 3;

    /// Builds everything as the last child of `parent`, placed by a new client layout of the parent.
    explicit EveryWidget(NControl& parent);

    /// The panel holding the family panels; null once it was deleted.
    NPanel* Root() const noexcept;
    /// The family panel `family` (one of `kFamilies`), or null.
    NPanel* Family(const char* family) const;

    /// Adds `control`, a new child of a family panel, to the end of the panel's column.
    static void Place(NControl& control);
    /// The control at a path of ids below the root ("edits/multiline"), or null.
    static NControl* Find(NControl& from, const char* path);
    /// The ids from below the window down to `control`, joined by "/", for failure messages.
    static std::string PathOf(const NControl& control);
    /// Every control below `control` that is shown on screen and that the test style frames, parents first.
    static std::vector<const NControl*> FramedBelow(const NControl& control);

private:
    NControlWatch root_;
};
