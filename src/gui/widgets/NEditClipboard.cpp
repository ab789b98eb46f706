/*
 * Moves text between the edit and the system clipboard and runs the context menu that offers this.
 * GetMenuEntries works out from the current options and selection what is allowed; OpenContextMenu
 * builds the menu from it, and OnMenuItem asks it again once the menu has closed. Clipboard calls
 * and their error boxes run before the write lock is taken. The text is changed under that lock,
 * and AfterUserEdit then refreshes the view and reports the change.
 */
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"

#include <algorithm>
#include <memory>

namespace {

/// Windows line breaks become the edit's line feeds.
void DropCarriageReturnsBeforeLineFeeds(NString& text) {
    NString kept;
    // Each pair leaves one line feed, so "a\r\nb" becomes "a\nb"; a carriage return followed by
    // another character stays.
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t character = text[i];
        if (character != u'\r' || text[i + 1] != u'\n')
            kept.AppendRepeated(character, 1);
    }
    text = kept;
}

} // namespace

// Checks neither for a selection nor for a password; its callers do that first. False means that
// the error has already been shown, which lets a cut keep its text.
bool NEdit::CopyToClipboard() {
    int32_t first = 0;
    int32_t last = 0;
    NString selected;
    {
        NControlReadLock lock(*this);
        model_.GetSelection(first, last);
        // The last selected index is inclusive: 2 and 4 stand for three characters, hence the + 1.
        selected = model_.GetText().Mid(first, last - first + 1);
    }
    try {
        NSetClipboardText(selected);
    } catch (const NException& failure) {
        NShowErrorMessage(failure.Message(), this);
        return false;
    }
    return true;
}

void NEdit::CopySelection() {
    // A password never leaves the edit.
    if (showCharacter_ != 0 || !HasSelection())
        return;
    CopyToClipboard();
}

void NEdit::Paste() {
    if (HasOption(Option::ReadOnly))
        return;
    NString pasted;
    try {
        pasted = NGetClipboardText();
    } catch (const NException& failure) {
        NShowErrorMessage(failure.Message(), this);
        return;
    }
    NControlWriteLock lock(*this);
    NEditFontMetrics metrics(GetTextFont());
    // Goes first so that the replaced characters count as room: with a limit of 10, a full text
    // and 4 characters selected, 4 new ones still fit.
    bool changed = model_.DeleteSelection(metrics);
    const int32_t room = maxLength_ - model_.GetLength();
    if (room > 0) {
        if (HasOption(Option::MultiLine))
            DropCarriageReturnsBeforeLineFeeds(pasted);
        else
            pasted.ControlCharactersToSpaces();
        // Filtered before it is measured, so the cut to the free room counts what the filter
        // leaves.
        pasted.ApplyCharFilter(*filter_);
        if (pasted.GetLength() > room)
            pasted = pasted.Mid(0, room);
        if (!pasted.IsEmpty()) {
            model_.InsertAtCursor(pasted, metrics);
            changed = true;
        }
    }
    if (changed)
        AfterUserEdit();
}

NEdit::MenuEntries NEdit::GetMenuEntries() const {
    NControlReadLock lock(*this);
    const bool writable = !HasOption(Option::ReadOnly);
    const bool clipboard = HasOption(Option::Clipboard);
    const bool selected = model_.HasSelection();
    const bool password = showCharacter_ != 0;
    return {{
        {kMenuCopy, "Copy", NStdIcon::ClipboardCopy, selected && clipboard && !password},
        {kMenuPaste, "Paste", NStdIcon::ClipboardPaste, writable && clipboard},
        {kMenuCut, "Cut", NStdIcon::Delete, writable && selected && !password},
        {kMenuClear, "Clear", NStdIcon::Cancel, writable && model_.GetLength() > 0},
    }};
}

void NEdit::OnMenuItem(int32_t id) {
    // Worked out anew because the edit can change while the menu is open; an id without an entry,
    // or one that is now disabled, does nothing.
    const MenuEntries entries = GetMenuEntries();
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const MenuEntry& item) { return item.id == id; });
    if (entry == entries.end() || !entry->enabled)
        return;
    switch (id) {
    case kMenuCopy:
        CopySelection();
        break;
    case kMenuPaste:
        Paste();
        break;
    case kMenuCut: {
        // The cut text goes to the clipboard first and stays when it cannot.
        if (HasOption(Option::Clipboard) && !CopyToClipboard())
            return;
        NControlWriteLock lock(*this);
        // DeleteSelection updates the view but posts no change, so AfterUserEdit has to follow.
        if (DeleteSelection())
            AfterUserEdit();
        break;
    }
    case kMenuClear: {
        NControlWriteLock lock(*this);
        StoreText(NString());
        AfterUserEdit();
        break;
    }
    default:
        break;
    }
}

void NEdit::OpenContextMenu() {
    auto menu = std::make_unique<NMenu>(nullptr, NString());
    for (const MenuEntry& entry : GetMenuEntries()) {
        NMenuItem& item = menu->AddItem(NTranslate(entry.caption), entry.icon, entry.id);
        if (!entry.enabled)
            item.flags = static_cast<uint8_t>(item.flags & ~NItemFlags::kEnabled);
    }
    menu->closeEvent.AddHandler(this, &NEdit::OnContextMenuClosed);
    // The previous menu goes with its handlers.
    contextMenu_ = std::move(menu);
    contextMenu_->Show(this);
}

// Ignores a close reported by a menu that contextMenu_ no longer holds, because the chosen id is
// read from the current one.
void NEdit::OnContextMenuClosed(NOnNotifyParams& params) {
    if (contextMenu_ == nullptr || params.sender != contextMenu_.get())
        return;
    OnMenuItem(contextMenu_->GetChosenId());
}
