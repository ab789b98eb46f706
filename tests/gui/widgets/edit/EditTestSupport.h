#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/system/NClipboard.h"
#include "gui/widgets/NEdit.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <string>
#include <utility>

/// A shown, active window without caption holding the edit under test at (10, 10), which has the focus.
/// In the test style its text starts 2 pixels in (the frame); characters are 6 pixels wide, lines 8 high.
class EditFixture : public NGuiFixture {
protected:
    static constexpr int32_t kTextLeft = NTestStyle::kBorder;
    static constexpr int32_t kCharWidth = NTestStyle::kCharWidth;
    static constexpr int32_t kLineHeight = NTestStyle::kLineHeight;

    EditFixture() : window(MakeWindow({300, 200}, {100, 100})) { window.SetCaptionType(NCaptionType::None); }

    /// A single-line edit of 20 characters' room, or a multi-line one of `size`.
    NEdit& MakeEdit(const char* text, bool multiLine = false, NSize size = {20 * kCharWidth + 4, 20}) {
        NEdit* edit = multiLine ? &window.AddChild<NMultiLineEdit>("edit", NString::FromNarrow(text))
                                : &window.AddChild<NEdit>("edit", NString::FromNarrow(text));
        edit->StorePosition(10, 10);
        edit->StoreSize(size.width, size.height);
        Show(window);
        Desktop().ActivateWindow(window);
        edit->SetFocus();
        Pump();
        return *edit;
    }

    void Key(uint32_t key, uint8_t modifiers = 0) {
        Desktop().SetHeldKeys(modifiers);
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Desktop().SetHeldKeys(0);
        Pump();
    }
    void Type(const char* text) {
        Desktop().TypeText(NString::FromNarrow(text));
        Pump();
    }
    /// A key down handed to the edit alone: whether it took it.
    static bool Takes(NEdit& edit, uint32_t key, uint8_t modifiers = 0) {
        NSystemEvent event;
        event.type = NSystemEventType::KeyDown;
        event.key = key;
        event.modifiers = modifiers;
        return edit.ProcessKeyboardEvent(event);
    }
    void SetClipboard(const char* text) { NSetClipboardText(NString::FromNarrow(text)); }
    std::string Clipboard() { return Utf8(NGetClipboardText()); }
    static std::string Selected(const NEdit& edit) {
        int32_t first = 0;
        int32_t last = 0;
        edit.GetSelection(first, last);
        return last < first ? "" : Utf8(edit.GetText().Mid(first, last - first + 1));
    }

    NWindow& window;
};
