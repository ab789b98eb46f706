#pragma once

#include "foundation/NObject.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NTexturedStyle.h"

#include <cstdint>

class NButton;
class NCaptionButton;
class NPanel;

/// The caption panel of one captioned control: a frameless panel ("CaptionPanel") laid over the control's
/// caption band that holds the caption's buttons, from the right edge leftwards: Close, Maximize, Minimize,
/// Collapse and Help as the control's caption flags and state ask, then the control's own caption buttons
/// from the last record to the first, with an 8-pixel gap before a record that asks for a separator.
///
/// The user clicks a button (a right click on a window button does the same; on Help, with Ctrl, Alt and
/// Shift held, it saves a screenshot of the window), or double-clicks the free part of the band: a
/// collapsable control collapses or expands, a window with the maximize flag is maximised or restored.
///
/// The style makes the instance with the first update that finds a caption element for the control and
/// keeps it owned in the control's tagged data (`NTexturedStyle::kCaptionInstanceTag`); every update
/// places the panel and rebuilds its layouts, showing, hiding and refilling the buttons it made before.
/// The panel belongs to the control's children: it is not saved with the window's state, is kept when the
/// children are cleared from an index on, is left out of the documentation and carries `captionPanel`.
/// The instance only watches the panel and its buttons; a panel deleted with the children is made again.
///
/// GUI thread; the caller holds the control's window lock.
class NTexturedStyle::ControlCaptionInstance : public NEventTarget {
public:
    /// The buttons in the order an update considers them.
    enum class Special : int32_t { Close = 0, Maximize, Minimize, Collapse, Help };
    static constexpr int32_t kSpecialCount = 5;
    /// The gap before a custom button with a separator, in pixels.
    static constexpr int32_t kSeparatorGap = 8;

    /// Makes the panel on `control`.
    explicit ControlCaptionInstance(NControl& control);
    /// Frees nothing: the panel and its buttons belong to the control.
    ~ControlCaptionInstance() override;
    ControlCaptionInstance(const ControlCaptionInstance&) = delete;
    ControlCaptionInstance& operator=(const ControlCaptionInstance&) = delete;

    /// The instance a style keeps for `control`, or null.
    static ControlCaptionInstance* Find(const NControl& control) noexcept;
    /// The instance of `control`, made and kept in its tagged data when there is none yet and `style` has
    /// a caption element for it, then updated (`UpdateButtons`); null when none is kept.
    static ControlCaptionInstance* Update(NTexturedStyle& style, NControl& control);

    /// Hides the panel while the control has no caption element for its kind and caption type; otherwise
    /// places it in the band of `style`'s caption element and rebuilds its buttons.
    void UpdateButtons(NTexturedStyle& style, NControl& control);

    /// Null once the panel was deleted (until the next update makes it again).
    NPanel* GetPanel() const noexcept;
    /// The button made for a special slot, shown or hidden; null when none was made.
    NButton* GetSpecialButton(Special button) const noexcept;
    /// The buttons the last update showed, hidden custom records included.
    int32_t GetShownCount() const noexcept { return shownCount_; }
    /// The width, in pixels, that the visible buttons take from the panel with their spacing and
    /// separator gaps, so that the caption text keeps the rest; 0 without a visible panel.
    int32_t GetButtonsWidth() const;

    /// The panel's double click: collapses or expands the panel's parent when it is collapsable, else
    /// maximises or restores it when it is a window with the maximize caption flag.
    void OnCaptionDoubleClick(NOnClickParams& params);

private:
    using ClickHandler = void (NControl::*)(NOnClickParams&);

    /// A panel with the caption panel's flags on `control`, watched from here.
    void MakePanel(NControl& control);
    /// The five window buttons as `control`'s flags and state ask.
    void ShowSpecialButtons(NControl& control);
    /// The control's own caption buttons, last record first.
    void ShowCustomButtons(NControl& control);
    /// Hides the button in `slot` (when `visible` is off), or shows it there with `content`, after a gap
    /// when `separator` is on, making it when the slot is empty; each shown button enters a right-side
    /// layout of its own. The new button's click and right click call `onClick` and `onRightClick` of
    /// `control`.
    void ShowButton(NControlWatch& slot, bool visible, NControl& control, const NString& id,
                    NContentRef content, ClickHandler onClick, ClickHandler onRightClick, bool separator,
                    NSize minimalSize);

    NControlWatch panel_;
    NControlWatch specials_[kSpecialCount];
    int32_t shownCount_ = 0;
};

/// What the caption panel keeps for one of a control's own caption buttons, in the record's tagged data
/// (`NTexturedStyle::kSpecialCaptionButtonTag`): the button control that shows it. Removing the tag
/// deletes that button when it still lives. The button refers back to its record under
/// `NTexturedStyle::kCaptionButtonRecordTag` of its own tagged data.
class NTexturedStyle::SpecialCaptionButtonTag : public NObject {
public:
    SpecialCaptionButtonTag() = default;
    ~SpecialCaptionButtonTag() override;
    SpecialCaptionButtonTag(const SpecialCaptionButtonTag&) = delete;
    SpecialCaptionButtonTag& operator=(const SpecialCaptionButtonTag&) = delete;

    /// The record's tag, or null.
    static SpecialCaptionButtonTag* Find(const NCaptionButton& record) noexcept;

    /// Null before the first update showed the record and after the button was deleted.
    NButton* GetButton() const noexcept;

    /// The button's slot, filled by the caption panel.
    NControlWatch button;
};
