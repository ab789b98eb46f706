#pragma once

#include "foundation/NObject.h"
#include "gui/controls/NControlContent.h"
#include "values/NValueOrReference.h"

#include <array>
#include <cstdint>
#include <vector>

class NBitmap;
class NCheckBoxGroup;

/// A content (a text or rich text) with a check mark to its left and a state: off, on or, for a
/// three-state box, grayed (`NCheckBoxState`).
///
/// Input: a left press on the box, or Return while it has the focus, toggles it (on the press, not the
/// release): a two-state box goes from off to on and from any other state to off, a three-state box runs
/// off, on, grayed, off. Each toggle posts `changeEvent` with the box as sender. Setters and state loading
/// post nothing.
///
/// The state lives in the box or in an outside 8-bit variable it is bound to (`SetCheckBinding`). Whatever
/// a caller, a bound variable or a state file holds, the box reads and writes only 0, 1 and 2: a value
/// above 2 counts as grayed, one below 0 as off.
///
/// In an `NCheckBoxGroup` the box is one of a set of exclusive choices, which the style paints as radio
/// buttons: the box changed last is the one that is on, so clicking the checked box leaves it checked (and
/// still posts a change).
///
/// Painting: the style paints the face and the mark (`NStyle::PaintControl`), the mark in the strip of
/// width "checkboxiconsize" left of the content (`GetMarkRectangle`); it asks `GetStateImage` for an
/// image of the box's own for the state.
///
/// Saved state: "check" (0, 1 or 2); a missing or unreadable one restores the default state, the state
/// the box was built with.
///
/// GUI description: the common and the content attributes, then "threestate" (boolean), "default" (the
/// state that loading restores without a saved one) and "check" (the state now), each state held to 0..2.
///
/// GUI thread only. Getters take the window lock shared, setters exclusive. A bound variable is borrowed:
/// it must outlive the box or its next binding.
class NCheckBox : public NControlContent {
public:
    /// `state` binds the box to an outside variable, gives its own state a value, or leaves it off. The
    /// state is brought into 0..2 (also in a bound variable) and becomes the default state.
    NCheckBox(NControl* parent, NString id, NContentRef content, const NValueOrReference<char>& state = {});
    /// Leaves its group.
    ~NCheckBox() override;

    // ---- NControl.

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// The content's size, widened by the mark's strip and at least as high as the mark.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// Makes room for the mark left of the content.
    void AdjustContentSize(NRect& innerRectangle, NRect& clientRectangle) override;
    /// A plastic box lays its content out in the width the mark leaves it, and is at least as high as the
    /// mark.
    int32_t ComputePlasticSize(NExtent given, int32_t extent) override;
    /// The mark through the style, then the content.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// Always the link cursor.
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    /// The control's own help, then how a box (a three-state one, one of a group) is used.
    void GetHelpText(NXMLItem& item) override;
    bool SaveState(NXMLItem& item) override;
    /// A grouped box loaded as on becomes its group's checked box; nothing is posted or repainted.
    void LoadState(const NXMLItem& item) override;

    // ---- State.

    NCheckBoxState GetCheck() const;
    /// Binds, copies or returns to the own state. When that changed anything the box is invalidated and,
    /// in a group, becomes the group's checked box. A copied value outside 0..2 is limited.
    void SetCheckBinding(const NValueOrReference<char>& state);
    /// `SetCheckBinding` with the state as a value.
    void SetCheck(NCheckBoxState state);
    /// One step of the user's toggle, then a posted change.
    void Toggle();
    bool IsThreeState() const noexcept { return threeState_; }
    /// "threestate". (write)
    void SetThreeState(bool on);
    /// The state that loading restores when the state file has none. (write)
    NCheckBoxState GetDefaultState() const noexcept { return defaultState_; }
    void SetDefaultState(NCheckBoxState state);

    /// The image, or null, and its opacity that a style may paint for a state instead of its own mark.
    /// Throws `NException` "Invalid checkbox state to get image to." for a state outside 0..2. (read)
    NBitmap* GetStateImage(NCheckBoxState state, uint8_t& alpha) const;
    /// `image` is borrowed and must outlive the box; null returns to the style's mark. (write)
    void SetStateImage(NCheckBoxState state, NBitmap* image, uint8_t alpha = 255);

    NCheckBoxGroup* GetGroup() const noexcept { return group_; }

    /// The state in 0..2 of any number.
    static NCheckBoxState Limit(int64_t state) noexcept;

    /// The mark's square in own coordinates, in the strip left of the content, centred down it.
    NRect GetMarkRectangle();

private:
    friend class NCheckBoxGroup;
    /// Writes a state without notice or repaint (the group's own changes).
    void StoreCheck(NCheckBoxState state);

    NCheckBoxState defaultState_ = NCheckBoxState::Off;
    NBoundValue<char> state_{0};
    NCheckBoxGroup* group_ = nullptr;
    std::array<NBitmap*, 3> images_{};
    std::array<uint8_t, 3> imageAlphas_{255, 255, 255};
    bool threeState_ = false;
    /// Return is held: its key repeats toggle nothing.
    bool returnHeld_ = false;
};

/// Makes check boxes exclusive: whenever a box of the group changes, it is the one that is on and every
/// other box is off. Not a control; an owner keeps it (often as an object its panel adopts).
///
/// The group and its boxes may go in either order: a box leaves its group when it is destroyed, and a
/// group destroyed first releases its boxes, which then stand alone. GUI thread only; the boxes' window
/// locks are taken by the boxes.
class NCheckBoxGroup : public NObject {
public:
    NCheckBoxGroup() = default;
    ~NCheckBoxGroup() override;
    NCheckBoxGroup(const NCheckBoxGroup&) = delete;
    NCheckBoxGroup& operator=(const NCheckBoxGroup&) = delete;

    /// Takes the box (out of another group first). With a checked box already, the new one is turned off
    /// quietly; otherwise a new box that is on becomes the checked one. The box.
    NCheckBox& Add(NCheckBox& box);
    /// Lets the box go; it keeps its state. Nothing when the box is not in the group.
    void Remove(NCheckBox& box) noexcept;
    /// `box` is on and every other box off (each one that changes is invalidated); it becomes the checked
    /// box. Nothing for a box of another group.
    void OnBoxChanged(NCheckBox& box);

    /// The box that is on, or null.
    NCheckBox* GetChecked() const noexcept { return checked_; }
    const std::vector<NCheckBox*>& GetBoxes() const noexcept { return boxes_; }

private:
    friend class NCheckBox;
    /// A loaded box: on makes it the checked one (the others off, quietly); off forgets it as checked.
    void OnBoxLoaded(NCheckBox& box);

    std::vector<NCheckBox*> boxes_;
    NCheckBox* checked_ = nullptr;
};

/// A check box whose content is rich text: the bold title, then the info text as a second paragraph,
/// left-aligned.
class NCheckBoxWithInfo : public NCheckBox {
public:
    NCheckBoxWithInfo(NControl* parent, NString id, const NString& title, const NString& info,
                      const NValueOrReference<char>& state = {});
};
