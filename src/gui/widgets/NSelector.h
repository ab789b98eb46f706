#pragma once

#include "foundation/containers/NOwnedPointer.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "values/NValueOrReference.h"

#include <cstdint>
#include <vector>

class NValue;

/// Shows the discrete states of a value side by side as equal segments, one item per state, and lets the
/// user pick one: a left click on an item, or Left and Right (which stay with the selector at either end).
/// The selected item is highlighted and the item under the pointer shaded lightly. Picking an item sets
/// the value's step; `Actualise` reads the value's step back.
///
/// The value is borrowed (it must outlive the selector) or owned (deleted with the selector or when it is
/// replaced), as its holder says. Without a value the selector shows the items added by code.
///
/// Looks (`SetFillLook`): the selected item as a soft shade of the style's accent ("highlight") in an accent
/// frame, the hovered one in a light shade of "shape"; or the selected item in a mirrored vertical gradient
/// of "shape" with its content in inverted colours. A selector given a control type with a frame of its
/// own (not "nobackground") draws short separators between unselected neighbours.
///
/// The selection always lies in 0 .. item count - 1 (0 without items) once the selector has touched it;
/// it is the selector's own or an outside int it is bound to (`SetSelected` with
/// `NValueOrReference<int32_t>::Bind`), which must outlive the binding.
///
/// Events: `changeEvent`, posted with the selector as sender, when the user picks another item. Setters
/// called by code post nothing unless asked, and loading state posts nothing.
///
/// State: the attribute "selected" (decimal index) after the control's own; missing, empty, negative, huge
/// or nonsense values select an item in range.
///
/// GUI thread only; operations take the window lock.
class NSelector : public NControl {
public:
    /// At most this many items are made from a value's steps; a value of more steps (a wide integer range)
    /// is shown by its first ones.
    static constexpr int32_t kMaxItems = 256;

    enum class FillLook : uint8_t {
        /// The selected item in a soft accent face and frame, the hovered one in a light shade.
        Flat,
        /// The selected item in a mirrored vertical gradient with inverted content; no hover shade.
        MirroredGradient,
    };

    /// Borrows `value` (may be null) and makes an item for each of its steps.
    NSelector(NControl* parent, NString id, NValue* value = nullptr);
    /// Holds `value` as its holder says.
    NSelector(NControl* parent, NString id, NOwnedPointer<NValue> value);
    ~NSelector() override;

    /// (W + 2) x N by H + 2 for N items, the widest W and the tallest H; 0 x 2 without items.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void OnPlacementChanged() override;
    void Paint(NDrawer& drawer) override;
    /// Repaints and selects the value's current step; the value is only read.
    void Actualise() override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// "link" everywhere.
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Replaces the value (the old one deleted when owned) and rebuilds the items from its steps; the
    /// selection takes the value's step. Given the value it holds, it keeps it (owned when either holder
    /// owned it) and only rebuilds the items, for a value whose steps changed.
    void SetValue(NOwnedPointer<NValue> value);
    /// Borrows `value`.
    void SetValue(NValue* value);
    NValue* GetValue() const noexcept { return value_.Get(); }
    /// Appends an item showing `content` (held privately: a shared block is copied first).
    void AddItem(NContentRef content);
    int32_t GetItemCount() const noexcept { return static_cast<int32_t>(items_.size()); }

    /// Binds the selection, copies an index into it or returns it to the own index; nothing happens when
    /// that changes nothing. Then the selection is limited to the items, the value takes its step, and with
    /// `notify` a change of the selected item is posted.
    void SetSelected(const NValueOrReference<int32_t>& value, bool notify = false);
    /// The selected index, limited to the items.
    int32_t GetSelected() const noexcept;
    /// The item under the pointer, or -1.
    int32_t GetHoverIndex() const noexcept { return hoverIndex_; }
    void SetFillLook(FillLook look);
    FillLook GetFillLook() const noexcept { return fillLook_; }

    /// The items share the content rectangle in equal integer parts, later items taking the remainder
    /// pixels (10 pixels for 3 items: 3, 3 and 4); the whole height. Empty for an index out of range.
    NRect GetItemRect(int32_t index);
    /// The lowest index whose rectangle holds the point (own coordinates), or -1.
    int32_t GetItemAt(int32_t x, int32_t y);

private:
    int32_t ClampToItems(int64_t index) const noexcept;
    void RebuildItems();
    /// The selection becomes the value's step, limited to the items.
    void SelectValueStep();
    void SetHoverIndex(int32_t index);
    /// The rectangles of every item, in order.
    std::vector<NRect> ComputeItemRects();

    std::vector<NContentRef> items_;
    NBoundValue<int32_t> selected_{0};
    int32_t hoverIndex_ = -1;
    NOwnedPointer<NValue> value_;
    FillLook fillLook_ = FillLook::Flat;
};
