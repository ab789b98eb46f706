#pragma once

#include "graphics/NAlphaMask.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NEditText.h"

#include <array>
#include <cstdint>
#include <memory>

class NDrawer;
class NFont;
class NKeyboardControl;
class NMenu;
class NScrollBar;
namespace NCharFilter {
class Interface;
}

/// The text-entry control: one line of text, or many in `NMultiLineEdit`.
///
/// The user types, moves the cursor with the arrow keys, Home and End (Page Up, Page Down, Up and Down
/// between the lines of a multi-line edit), selects with Shift and those keys, with Ctrl+A, by dragging
/// or by a double click on a word, deletes with Backspace and Delete, copies with Ctrl+C, pastes with
/// Ctrl+V and inserts a tab with Ctrl+Tab. Enter inserts a line feed in a multi-line edit; in a
/// single-line one it posts `enterEvent`, and is left to the window (a dialog's default button) when that
/// has no handler. Ctrl held with Alt is AltGr, which types its character and runs none of these. A right
/// click offers Copy, Paste, Cut and Clear. The wheel scrolls a multi-line edit.
///
/// Typing and pasting keep the text within the maximum length (characters) and to what the filter accepts;
/// pasted line breaks become blanks in a single-line edit. An edit with a show character (a password)
/// shows, measures and hit-tests that character in place of each of its own, neither copies, cuts nor
/// saves its text, and selects all of it on a double click, having no words to show. An empty edit without
/// the focus shows its hint in italics. The cursor blinks every 200 ms while the edit holds the focus. A
/// multi-line edit wraps its lines at its width, or, with wrapping off, scrolls sideways with a horizontal
/// bar; its vertical bar pages through the lines. An edit built with its "Key" button shows the key symbol at
/// its right end; a click opens the on-screen keyboard.
///
/// Events: `changeEvent` after every change the user makes (typing, deleting, pasting, the context
/// commands), also for Backspace and Delete that found nothing to remove; `enterEvent` (no data). Both are
/// posted with the edit as sender. Setters called by code post nothing.
///
/// State: the attribute "text" (none for a password edit); loading it calls `stateLoadedCallbacks`.
///
/// GUI description: the common attributes, then "wraplines", "readonly", "multiline" and "centertext"
/// (booleans, `SetOption`), "maxlength", "text", "cursorpos", "showchar" (its first character; an empty
/// text changes nothing), "selectionstart" and "selectionend" (`SetSelection`, each defaulting to the
/// selection's fixed and moving end now) and "filter" ("int" or "float" in any case; any other name lets
/// every character through). Lengths and indexes are held as the setters hold them.
///
/// GUI thread only. Queries hold the window lock shared, changes exclusive.
class NEdit : public NControl {
public:
    /// The options of `SetOption`.
    enum class Option : uint8_t {
        /// Multi-line: long lines break at the text's width. On from construction.
        WrapLines = 1,
        /// The user cannot change the text.
        ReadOnly = 2,
        MultiLine = 4,
        /// The text is centred; clicks do not move the cursor.
        CenterText = 8,
        /// Ctrl+C, Ctrl+V and the context menu's Copy and Paste work. On from construction.
        Clipboard = 16,
    };

    /// The ids of the context commands.
    enum MenuCommand : int32_t { kMenuCopy = 0, kMenuPaste = 1, kMenuCut = 2, kMenuClear = 3 };
    /// One entry of the context menu, as the menu shows it.
    struct MenuEntry {
        int32_t id = 0;
        /// Untranslated.
        const char* caption = "";
        NStdIcon icon = NStdIcon::Left;
        bool enabled = false;
    };
    using MenuEntries = std::array<MenuEntry, 4>;

    /// A cursor blink phase lasts this long.
    static constexpr int32_t kBlinkMilliseconds = 200;
    static constexpr int32_t kUnlimitedLength = INT32_MAX;

    /// A single-line edit holding `text`; `withKeyboardButton` adds the "Key" button that opens the
    /// on-screen keyboard.
    NEdit(NControl* parent, NString id, const NString& text, bool withKeyboardButton = false);
    ~NEdit() override;

    // Text and selection.

    NString GetText() const;
    /// Stores a text that differs in any way (letter case included); the cursor keeps its index within the
    /// new length and the selection is removed. Cut to the maximum length.
    void SetText(const NString& text);
    /// The text as shown: for a single-line edit with a show character, that character repeated.
    NString GetDisplayText() const;
    int32_t GetCursorPosition() const;
    /// Limited to the text.
    void SetCursorPosition(int64_t index);
    /// The selected characters first ... last, inclusive; `last` < `first` when nothing is selected.
    void GetSelection(int32_t& first, int32_t& last) const;
    bool HasSelection() const;
    /// The fixed end limited to 0 ... length, the moving end to -1 ... length (-1: no selection).
    void SetSelection(int64_t anchor, int64_t end);
    /// Removes the selection, its fixed end at the cursor.
    void CollapseSelection();
    /// The selection's moving end to the cursor.
    void ExtendSelection();

    // Options and limits.

    bool HasOption(Option option) const noexcept { return (options_ & static_cast<uint8_t>(option)) != 0; }
    /// Lays out, updates the bars and repaints where the option changes what is shown; read-only also
    /// hides the keyboard button.
    void SetOption(Option option, bool on);
    int32_t GetMaxLength() const noexcept { return maxLength_; }
    /// Negative becomes 0; a longer text is cut to it.
    void SetMaxLength(int64_t length);
    const NCharFilter::Interface& GetFilter() const noexcept { return *filter_; }
    /// What typing and pasting may insert; the text as it is stays.
    void SetFilter(const NCharFilter::Interface& filter);
    char16_t GetShowCharacter() const noexcept { return showCharacter_; }
    /// 0 shows the text itself.
    void SetShowCharacter(char16_t character);
    const NString& GetHint() const noexcept { return hint_; }
    /// Shown while the edit is empty and has not the focus; no repaint (set while building a window).
    void SetHint(const NString& hint);
    int32_t GetMinimalLines() const noexcept { return minimalLines_; }
    /// The lines the minimal height holds; at least 1.
    void SetMinimalLines(int32_t lines);
    /// Gives `other` this edit's text, font, cursor, selection, limits, filter, show character, hint,
    /// minimal lines, options (read-only excepted) and minimal client size.
    void CopyStateTo(NEdit& other) const;

    // Editing, as the keys and commands do it (exclusive lock; each posts the change it made).

    /// Replaces the selection by `character` and moves the cursor past it; posts the change.
    void InsertCharacter(char16_t character);
    /// Removes the selected characters; false without a selection.
    bool DeleteSelection();
    /// Puts the selection on the clipboard; a clipboard failure shows the error box. Nothing for a password
    /// edit.
    void CopySelection();
    /// Replaces the selection by the clipboard's text as typing would allow it; a clipboard failure shows
    /// the error box and changes nothing.
    void Paste();

    // Context menu.

    /// The four commands with their enabled states now.
    MenuEntries GetMenuEntries() const;
    /// Runs the command `id` of the context menu; a negative id (the menu cancelled) and a command that
    /// is not enabled now do nothing.
    void OnMenuItem(int32_t id);
    /// Opens the context menu of `GetMenuEntries` at the pointer (what a right click does); it replaces
    /// the last one, and its choice reaches `OnMenuItem` when it closes.
    void OpenContextMenu();
    /// The context menu's close: its chosen id to `OnMenuItem`.
    void OnContextMenuClosed(NOnNotifyParams& params);
    /// The last context menu, open or closed; null before the first.
    NMenu* GetContextMenu() const noexcept { return contextMenu_.get(); }

    // Scrolling and the cursor.

    /// Handler of the scroll bars' change events: the first visible line and the sideways scroll follow
    /// them.
    void OnScroll(NOnNotifyParams& params);
    int32_t GetFirstVisibleLine() const noexcept { return firstVisibleLine_; }
    int32_t GetVisibleLines() const noexcept { return visibleLines_; }
    /// Single-line: the first character shown; multi-line: pixels the text is moved left.
    int32_t GetHorizontalScroll() const noexcept { return horizontalScroll_; }
    /// The cursor phase on, the blink timer started.
    void StartCursorBlink();
    void StopCursorBlink();
    bool IsCursorShown() const noexcept { return cursorShown_; }

    /// The text model, for reading.
    const NEditText& GetModel() const noexcept { return model_; }
    /// The rectangle the text occupies within `client` (own coordinates); the whole client here.
    virtual NRect GetTextRect(const NRect& client);
    NScrollBar* GetVerticalScrollBar() const noexcept { return verticalBar_; }
    NScrollBar* GetHorizontalScrollBar() const noexcept { return horizontalBar_; }
    /// The "Key" button, or null.
    NControl* GetKeyboardButton() const noexcept { return keyboardButton_; }

    // ---- On-screen keyboard (defined with the keyboard, NEditKeyboardLink.cpp).

    /// A keyboard in `parent` for this edit's filter and lines, typing into this edit.
    NKeyboardControl& CreateKeyboard(NControl& parent);
    /// Opens a keyboard window over the edit, kept inside the work area, holding a copy of the edit; it
    /// replaces the last one. What the "Key" button does.
    void ShowKeyboard();
    /// The keyboard window closed (its Close button, or it lost the activation): the copy's text, cursor,
    /// selection and limits come back (into a read-only edit only the cursor and the selection), and the
    /// change is posted.
    void OnKeyboardClosed(NOnNotifyParams& params);
    /// The last keyboard window, open or closed; null before the first.
    NKeyboardControl* GetKeyboardWindow() const noexcept { return keyboardWindow_.get(); }

    /// Posted when Enter is pressed in a single-line edit.
    NNotifyEvent enterEvent;

    // NControl.
    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    uint8_t GetPlasticDirections() override;
    void OnPlacementChanged() override;
    void Paint(NDrawer& drawer) override;
    void GetHelpText(NXMLItem& item) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    /// A blink: the cursor phase turns over and the edit repaints at once.
    void OnTimer() override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

protected:
    /// Lays the lines out again for the current font, width and options, then updates the view of them.
    void RebuildLines();
    /// The first visible line kept in range, the visible lines counted, the scroll bars updated.
    void UpdateLineView();

private:
    /// The font the text is drawn in, from the style; null without a style.
    NFont* GetTextFont();
    /// The width of `count` characters of the display text from `start` (single-line) or of the text.
    int32_t MeasureText(int32_t start, int32_t count);
    /// The number of characters from `start` on one line whose summed width stays within `width`.
    int32_t IndexAtWidth(int32_t start, int32_t end, int64_t width);
    int32_t GetLineHeight();
    NEditLayoutMode CurrentLayoutMode();
    void CreateChildren(bool withKeyboardButton);
    void UpdateScrollBars();
    /// A wheel turn, handed to the vertical bar; false without one.
    bool RouteToVerticalBar(const NSystemEvent& event);
    void SetHorizontalScroll(int32_t value);
    int32_t PositionFromPoint(int32_t x, int32_t y);
    void EnsureCursorVisible();
    /// Single-line: the first visible character moved so that the cursor is inside the text rectangle.
    void ScrollSingleLineToCursor();
    /// The cursor moved by a key: collapse, or extend with Shift; then make it visible.
    void FinishCursorMove(bool extend);
    /// Stores the text and everything that follows from it (no event).
    void StoreText(const NString& text);
    /// Text changed by the user: lines, visibility, repaint, the posted change.
    void AfterUserEdit();
    void SelectWordAt(int32_t position);
    bool ProcessKeyDown(const NSystemEvent& event);
    bool ProcessKeyUp(const NSystemEvent& event);
    bool ProcessMouse(const NSystemEvent& event);
    /// Multi-line: the cursor to the same pixel column of line `target`.
    void MoveToLine(int32_t target, bool extend);
    /// Puts the selection on the clipboard; false, after showing the error box, when that failed.
    bool CopyToClipboard();
    void OnKeyboardButton(NOnClickParams& params);
    void PaintSingleLine(NDrawer& drawer, NFont& font, const NRect& text, NColor color);
    void PaintMultiLine(NDrawer& drawer, NFont& font, const NRect& text, NColor color);

    NEditText model_;
    int32_t horizontalScroll_ = 0;
    int32_t firstVisibleLine_ = 0;
    int32_t visibleLines_ = 1;
    bool cursorShown_ = false;
    uint8_t options_ = static_cast<uint8_t>(Option::WrapLines) | static_cast<uint8_t>(Option::Clipboard);
    int32_t maxLength_ = kUnlimitedLength;
    const NCharFilter::Interface* filter_;
    char16_t showCharacter_ = 0;
    NString hint_;
    int32_t minimalLines_ = 1;
    NAlphaMask keyImage_;
    NScrollBar* verticalBar_ = nullptr;
    NScrollBar* horizontalBar_ = nullptr;
    NControl* keyboardButton_ = nullptr;
    /// Deletes the keyboard window without telling the edit that it closed.
    struct KeyboardWindowDeleter {
        NEdit* edit;
        void operator()(NKeyboardControl* window) const noexcept;
    };
    std::unique_ptr<NKeyboardControl, KeyboardWindowDeleter> keyboardWindow_{nullptr,
                                                                             KeyboardWindowDeleter{this}};
    std::unique_ptr<NMenu> contextMenu_;
};

/// An edit of many lines: line feeds, vertical scrolling, the line keys. Grows in both directions.
class NMultiLineEdit : public NEdit {
public:
    NMultiLineEdit(NControl* parent, NString id, const NString& text, bool withKeyboardButton = false);
};

/// Opens the on-screen keyboard for `edit`: what the edit's "Key" button does.
void NOpenEditKeyboard(NEdit& edit);
