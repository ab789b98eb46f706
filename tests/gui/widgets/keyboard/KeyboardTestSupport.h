#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <string>
#include <utility>

/// A shown, active window without caption holding an edit at (10, 10), which has the focus.
class KeyboardFixture : public NGuiFixture {
protected:
    KeyboardFixture() : window(MakeWindow({900, 400}, {100, 100})) {
        window.SetCaptionType(NCaptionType::None);
    }

    template <class E = NEdit> E& MakeEdit(const char* text, NSize size = {200, 20}) {
        auto& edit = window.AddChild<E>("edit", NString::FromNarrow(text));
        edit.StorePosition(10, 10);
        edit.StoreSize(size.width, size.height);
        return edit;
    }
    void ShowAndFocus(NControl& focus) {
        Show(window);
        Desktop().ActivateWindow(window);
        focus.SetFocus();
        Pump();
    }
    /// A click on the key that types `character`.
    void ClickKey(const NKeyboardControl& keyboard, char character) {
        NKeyboardKey* key = keyboard.FindCharacterKey(static_cast<char16_t>(character));
        ASSERT_NE(key, nullptr) << character;
        ClickMiddle(*key);
    }
    /// A click on the key of `id` (BackSpace, Delete, Tab, Enter, Spacebar).
    void ClickKey(const NKeyboardControl& keyboard, const char* id) {
        NControl* key = FindControl(keyboard, id);
        ASSERT_NE(key, nullptr) << id;
        ClickMiddle(*key);
    }

    NWindow& window;
};
