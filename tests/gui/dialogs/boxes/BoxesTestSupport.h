#pragma once

#include "foundation/events/NEventProcessor.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/system/NSystemEvent.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <functional>
#include <utility>

/// A shown owner window and the dialog services installed on the fixture's window manager. `WhileOpen`
/// queues what the user does once the next dialog shows: the script gets that dialog, the window in
/// front.
class BoxesFixture : public NGuiFixture {
protected:
    /// The forced cursor the code that opens a box has set (the wait cursor of long work).
    static constexpr int32_t kCallerCursor = 3;

    BoxesFixture() : owner(MakeWindow({600, 400}, {100, 100}, "owner")) {
        NInstallDialogServices(Manager());
        Show(owner);
        Desktop().ActivateWindow(owner);
        Manager().RestoreMouseState(kCallerCursor);
    }

    void WhileOpen(std::function<void(NControl& dialog)> script) {
        Desktop().Post([this, script = std::move(script)] {
            Pump();
            NControl* dialog = Desktop().GetForegroundControl();
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog, &owner) << "no dialog in front";
            seenCursor = Manager().GetForcedCursor();
            script(*dialog);
            Pump();
        });
    }

    void Press(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
    }

    NWindow& owner;
    /// The forced cursor the last script saw while its dialog was open.
    int32_t seenCursor = kCallerCursor;
};
