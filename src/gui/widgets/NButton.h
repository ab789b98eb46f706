#pragma once

#include "gui/controls/NControlContent.h"
#include "values/NValueOrReference.h"

#include <cstdint>
#include <optional>

class NLayoutBottom;

/// The kinds of the standard-button constructor: text, standard icon and modal value of each.
///
/// | kind | text | icon | modal value |
/// |---|---|---|---|
/// | Ok | "Ok" | ok | 1 (accepted) |
/// | Cancel | "Cancel" | cancel | 2 (cancelled) |
/// | Close | "Close" | cancel | 2 (cancelled) |
/// | Yes | "Yes" | ok | 3 |
/// | No | "No" | cancel | 4 |
/// | Process | "Process" | process | 0 (does not close) |
enum class NStdButton : int32_t { Ok = 0, Cancel, Close, Yes, No, Process };

/// The push button, in four uses:
///
/// - plain: a release of the left button over the button, or Return on it, posts `clickEvent`;
/// - switchable (`SetSwitchable`): a click also toggles the switched state and posts `changeEvent`. The
///   state lives in the button or in an outside flag (`SetSwitchedBinding`);
/// - radio (`SetRadioGroup`): the buttons of a group share one integer, the group value; a button is
///   switched while the group value equals its radio value. Clicking a switchable radio button selects it;
///   clicking the selected one again sets the group to the radio off value only when `SetMaySwitchOff` is
///   on. A radio button that is not switchable leaves its group alone when clicked;
/// - dialog: a button with a modal value other than 0 closes its window with that value when clicked,
///   ending a modal loop (`NControl::ShowModal`) with it.
///
/// Input: the left button clicks on its release over the button's shape; Return clicks on its release
/// when the button has the focus, and a default button (`NControl::MakeDefaultButton`) takes the Return
/// that no other control of its window used. Both show the pressed look while held. A press that loses its
/// release (the focus, the mouse capture or the window's activation goes elsewhere, the button is hidden
/// or disabled) ends without a click.
///
/// Painting: the style paints the face of every control type but "nobackground", for which the button
/// fills a translucent highlight of `SetHighlightColor` while it is hovered and a soft accent face in an
/// accent frame (the style's highlight colour) while it is held or switched. The draw state
/// reports "pressed" while the button is held or switched. The content is the switched content
/// (`SetSwitchedContent`) while the button is switched, else the normal one; both blocks are private to
/// the button and centred.
///
/// Events, posted to the global event processor with the button as sender: `clickEvent` with the point in
/// window coordinates on every click, `changeEvent` when a click switched the button. Setters and state
/// loading post nothing.
///
/// Saved state: "switched" (0 or 1) for a switchable or radio button.
///
/// GUI description (`LoadFromXml`): the common and the content attributes, then "defaultbutton" (boolean:
/// true makes it its window's default button), "switchable", "unswitchable" (may switch off), "switched",
/// "switchedvalue" and "unswitchedvalue" (the radio values), "modalvalue" (by name: "none", "ok",
/// "cancel", "yes", "no"; another name is "none") and "showbackground" (boolean: control type "button" or
/// "nobackground"). Numbers are held to the description bound (±32767).
///
/// GUI thread only. Getters take the window lock shared, setters exclusive. The radio group integer and a
/// bound switched flag are borrowed: they must outlive the button or its next binding.
class NButton : public NControlContent {
public:
    /// `content` is made private to the button.
    NButton(NControl* parent, NString id, NContentRef content);
    /// The same with `onClick` of `target` connected to `clickEvent`.
    template <class T, class R>
    NButton(NControl* parent, NString id, NContentRef content, T* target, R (T::*onClick)(NOnClickParams&))
        : NButton(parent, std::move(id), std::move(content)) {
        clickEvent.AddHandler(target, onClick);
    }
    /// A standard button of `kind`: its text and icon, centred, and its modal value.
    NButton(NControl* parent, NString id, NStdButton kind);
    ~NButton() override;

    // ---- The steps of a click, for derived buttons.

    /// Toggles a switchable button (posting `changeEvent`), posts `clickEvent` with the point (window
    /// coordinates) and closes the window when the modal value is not 0.
    virtual void Click(int32_t x, int32_t y);
    /// The left button went down on the button. Nothing here.
    virtual void OnMousePress(int32_t x, int32_t y);
    /// The left button that went down here was released: clicks when the point lies in the button's shape.
    virtual void OnMouseRelease(int32_t x, int32_t y);
    /// Return went down. Nothing here.
    virtual void OnKeyPress(int32_t x, int32_t y);
    /// Return went up after it went down here: clicks.
    virtual void OnKeyRelease(int32_t x, int32_t y);
    /// A press ends without its release: both pressed flags cleared, no click. Repeaters stop.
    virtual void CancelPress();

    // ---- NControl.

    /// See the class comment. Derived buttons read their own attributes after these.
    void LoadFromXml(const NXMLItem& element) override;
    /// Room for the larger of the normal and the switched content, so that switching clips neither.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    uint8_t GetDrawState() override;
    void PaintBackground(NDrawer& drawer) override;
    /// Paints the shown content (`GetContent`).
    void Paint(NDrawer& drawer) override;
    /// A default button takes Return here.
    bool OnMouseDownMoveResize(const NSystemEvent& event) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// Always the link cursor.
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    /// The control's own help, then how a button is used (and switched, where it is switchable); nothing
    /// while `help` is off.
    void GetHelpText(NXMLItem& item) override;
    bool SaveState(NXMLItem& item) override;
    /// Posts nothing. A saved 1 selects a radio button (and leaves a selected one selected); a switchable
    /// button takes the saved state.
    void LoadState(const NXMLItem& item) override;

    // ---- NControlContent.

    /// Makes a shared block private and centres it.
    void DetachContent(NContentRef& content) override;
    /// The switched content while the button is switched and has one; the normal content otherwise.
    NContentRef GetContent() override;

    // ---- Switching.

    /// In a radio group: the group value equals the radio value; otherwise the flag in use.
    bool IsSwitched() const;
    /// Outside a group: stores `on`. In a group `on` is ignored: an unselected button is selected; the
    /// selected one switches the group off when it may, else nothing changes. Invalidates what changed.
    void SetSwitched(bool on);
    /// Binds the switched state to an outside flag, copies a value into the flag in use, or returns to the
    /// own flag (which kept its value meanwhile).
    void SetSwitchedBinding(const NValueOrReference<bool>& switched);
    bool IsSwitchable() const noexcept { return switchable_; }
    /// "switchable". (write)
    void SetSwitchable(bool on);
    bool MaySwitchOff() const noexcept { return maySwitchOff_; }
    /// "unswitchable". (write)
    void SetMaySwitchOff(bool on);

    // ---- Radio groups.

    /// The group integer shared by the group's buttons, or null to leave the group. (write)
    void SetRadioGroup(int32_t* group);
    int32_t* GetRadioGroup() const noexcept { return radioGroup_; }
    /// The group value that selects this button; 0 at first. (write)
    void SetRadioValue(int32_t value);
    int32_t GetRadioValue() const noexcept { return radioValue_; }
    /// The group value a second click sets where the button may switch off; -1 at first. (write)
    void SetRadioOffValue(int32_t value);
    int32_t GetRadioOffValue() const noexcept { return radioOffValue_; }

    // ---- Content and look.

    /// Shown while switched; made private and centred. (write, then the content lock)
    void SetSwitchedContent(NContentRef content);
    /// Shows the normal content also while switched. (write, then the content lock)
    void DropSwitchedContent();
    bool HasSwitchedContent() const noexcept { return hasSwitchedContent_; }
    /// The style colour of the "nobackground" highlight; shape at first. (write)
    void SetHighlightColor(NStdColor color);
    NStdColor GetHighlightColor() const noexcept { return highlightColor_; }

    // ---- Dialogs.

    /// `NModalResult` or an owner's own code; 0 (the default) closes nothing. No lock: owners set it while
    /// they build the dialog.
    void SetModalValue(int32_t value) noexcept { modalValue_ = value; }
    int32_t GetModalValue() const noexcept { return modalValue_; }

    bool IsPressedByMouse() const noexcept { return pressedByMouse_; }
    bool IsPressedByKey() const noexcept { return pressedByKey_; }

    /// Posted on every click with the button as sender and the point in window coordinates. It hides
    /// `NControl::clickEvent`, which keeps the meaning it has for every control (a left release over it,
    /// whatever became of the press, and never Return): connect here for the button's clicks.
    NClickEvent clickEvent;

protected:
    /// The press steps shared by the button's own input and the default-button hook. True when handled.
    bool PressKey(const NSystemEvent& event);
    bool ReleaseKey(const NSystemEvent& event);

private:
    /// Whether a press may still end in a click: the button takes input (drawn inactive or not) and its
    /// window is active.
    bool IsPressLive() const;
    /// Invalidates every button of the window that shares this button's radio group.
    void InvalidateRadioGroup();

    NContentRef switchedContent_;
    int32_t modalValue_ = 0;
    NBoundValue<bool> switched_{false};
    int32_t* radioGroup_ = nullptr;
    int32_t radioValue_ = 0;
    int32_t radioOffValue_ = -1;
    NStdColor highlightColor_ = NStdColor::Shape;
    bool switchable_ = false;
    bool maySwitchOff_ = false;
    bool hasSwitchedContent_ = false;
    bool pressedByMouse_ = false;
    bool pressedByKey_ = false;
};

/// A button whose content is a small rich-text table: the icon (none for an empty optional) in a column
/// of the style's widest icon, then the bold title above the info text, left-aligned and vertically
/// centred. Otherwise a plain `NButton`.
class NButtonWithInfo : public NButton {
public:
    NButtonWithInfo(NControl* parent, NString id, const NString& title, const NString& info,
                    std::optional<NStdIcon> icon);
};

/// A button that repeats its click while it is held: once at the press, again after 200 ms, then at
/// intervals that shrink by a tenth each time down to 40 ms (200, 180, 162, 145, ... 43, 40, 40 ...). It
/// does not click on the release. Held by the mouse and by Return at once, it counts as one press. The
/// repetition ends with the release, and also when the press loses its release (focus, capture or
/// activation lost, the mouse button no longer down, hidden, disabled). Each tick clicks at the pointer's
/// position. Owners connect to `clickEvent`.
class NRepeaterButton : public NButton {
public:
    static constexpr int32_t kInitialDelay = 200;
    static constexpr int32_t kMinimumInterval = 40;

    NRepeaterButton(NControl* parent, NString id, NContentRef content);

    void OnMousePress(int32_t x, int32_t y) override;
    void OnMouseRelease(int32_t x, int32_t y) override;
    void OnKeyPress(int32_t x, int32_t y) override;
    void OnKeyRelease(int32_t x, int32_t y) override;
    void CancelPress() override;
    /// A button's help and how holding it repeats.
    void GetHelpText(NXMLItem& item) override;
    /// One repetition: clicks at the pointer, shrinks the interval, restarts the timer.
    void OnTimer() override;

    /// The interval the timer runs with now, in milliseconds; 0 while not repeating.
    int32_t GetCurrentInterval() const noexcept { return currentInterval_; }
    bool IsRepeating() const noexcept { return currentInterval_ > 0; }

private:
    void StartRepeating(int32_t x, int32_t y);
    void StopRepeating();
    /// Whether the press that started the repetition can still be released here.
    bool IsPressStillHeld() const;

    int32_t currentInterval_ = 0;
};

/// Adds a plain button (no background: the style's highlight only, bold font) with `content` to the
/// container's last layout (none: the button is not placed) and gives it `helpText`.
NButton& NAddButton(NControl& container, NString id, NContentRef content, const NString& helpText);

/// Makes `button`, which shows an icon, one of a window's icon buttons, which all have one size: a square as
/// high as a framed button showing a standard icon in the button's style and size, whether the button is
/// framed or plain (larger only where its own frame needs more). The content's borders centre the icon in
/// it; a minimal client size set before is dropped. Without a style nothing changes.
void NMakeIconButtonSquare(NButton& button);

/// The bar of a dialog's OK button ("okbutton", the default button, 20 pixels of client height at least)
/// and, when asked, its Cancel button ("cancelbutton"), in a bottom layout of `control`.
struct NOkCancelButtonBar {
    NLayoutBottom* layout = nullptr;
    NButton* ok = nullptr;
    /// Null without a Cancel button.
    NButton* cancel = nullptr;
};
NOkCancelButtonBar NMakeOkCancelButtonBar(NControl& control, bool withCancel);

/// The bar of a window's Close button ("closebutton", the default button) in a bottom layout.
struct NCloseButtonBar {
    NLayoutBottom* layout = nullptr;
    NButton* close = nullptr;
};
NCloseButtonBar NMakeCloseButtonBar(NControl& control);
