#pragma once

#include "gui/controls/NControl.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NPanel;
class NWindow;

/// One control of every kind in every draw state, built into a parent control, for judging a style by eye
/// and for comparing what a system window shows with the windowless image of the same tree.
///
/// The gallery is made of sections, each a frameless panel with a grid: a heading row, then one row for
/// each sample, a label and the sample in each state of `kStates` (columns "normal", "hovered", "pressed",
/// "focused", "disabled"), lined up under the heading. The states come from what the control base offers,
/// without input: the hovered column has `NControlState::hovered` set (shown by the widgets that show the
/// mouse state), the pressed column is switched where the control switches (a switchable button) and else has
/// `NControlState::leftPressed` set, the disabled column is `SetEnabled(false)`. A window has one focus,
/// so the focused column's samples are listed (`FocusSamples`) and take the focus one at a time
/// (`NControl::SetFocus`); a windowless image of that column is put together from one image per sample.
///
/// The list, tree, menu, menu-bar and splitter rows are framed plain controls of that kind whose rows,
/// crosses, lines, items and separators are painted by calling the style's item painters directly.
/// The "captions" section holds panels and window-kind controls of each caption type with their caption
/// buttons (collapsable, with a help text), and one gradient panel of each variant.
///
/// Everything is a descendant of `Root()` and owned by it (the check-box groups are objects it adopts),
/// so deleting the parent at any time leaves nothing dangling. Ids are unique among siblings: a sample is
/// found as "section/row-state" ("values/knob25-disabled"). Sizes follow the parent's style (its size
/// factors) at the time of building. GUI thread only.
class StyleGallery {
public:
    enum class Section : int32_t { Buttons = 0, Values, Items, Captions };
    static constexpr Section kAllSections[] = {Section::Buttons, Section::Values, Section::Items,
                                               Section::Captions};
    static constexpr const char* kSectionNames[] = {"buttons", "values", "items", "captions"};

    enum class State : int32_t { Normal = 0, Hovered, Pressed, Focused, Disabled };
    static constexpr State kStates[] = {State::Normal, State::Hovered, State::Pressed, State::Focused,
                                        State::Disabled};
    static constexpr const char* kStateNames[] = {"normal", "hovered", "pressed", "focused", "disabled"};

    /// Builds `sections` as the last child of `parent`, placed by a new client layout of the parent.
    explicit StyleGallery(NControl& parent, std::span<const Section> sections = kAllSections);

    /// The panel holding the sections; null once it was deleted.
    NPanel* Root() const noexcept;
    /// The control at a path of ids below the root ("values/knob25-disabled"), or null.
    NControl* Find(const char* path) const;
    static NControl* Find(NControl& from, const char* path);
    /// The rows of a section that have a sample in every state, in order.
    static std::vector<const char*> RowsOf(Section section);

    /// The samples of the focused column that still live, in the order of the rows.
    std::vector<NControl*> FocusSamples() const;
    /// Marks the hovered and pressed samples again (real pointer moves clear the marks of what they
    /// leave).
    void MarkStates() const;

    /// A resizable top-level window with a caption of `type`, every caption flag, a help text, collapsable,
    /// and a line of text in it; `id` names it. Not yet shown.
    static std::unique_ptr<NWindow> MakeCaptionedWindow(NCaptionType type, const char* id);

private:
    NControlWatch root_;
    std::vector<NControlWatch> hovered_;
    std::vector<NControlWatch> pressed_;
    std::vector<NControlWatch> focused_;
};
