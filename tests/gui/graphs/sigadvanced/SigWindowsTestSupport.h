#pragma once

// What the tests of the signal generator's windows share: audio files written by the test, the error box
// answered by a script, and screenshots in both built-in styles.

#include "SigTestFiles.h"

#include "data/support/DataTestSupport.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sigtest {

/// Answers the next error box: records its message and closes it. `message` stays empty when no box
/// came.
class ErrorBoxScript {
public:
    ErrorBoxScript(NWindowSystemWindowless& desktop, NControl& opener) : desktop_(desktop), opener_(opener) {}

    /// Queues the answer; run the code that shows the box afterwards.
    void Expect() {
        desktop_.Post([this] {
            gEventProcessor.ProcessEvents();
            NControl* dialog = desktop_.GetForegroundControl();
            auto* box = dynamic_cast<NMessageDialogWindow*>(dialog);
            if (box == nullptr || dialog == &opener_)
                return;
            ++shown;
            message = testsupport::Utf8(box->GetInfo().GetContent()->GetText());
            box->CloseWindow(kModalAccepted);
        });
    }

    int shown = 0;
    std::string message;

private:
    NWindowSystemWindowless& desktop_;
    NControl& opener_;
};

/// The first control of `id` below `root`, depth first, `root` included; null when none.
inline NControl* FindById(NControl& root, const char* id) {
    if (root.GetID() == NString(id))
        return &root;
    for (NControl* child : root.GetChildren())
        if (NControl* found = FindById(*child, id))
            return found;
    return nullptr;
}

} // namespace sigtest
