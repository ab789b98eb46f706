#pragma once

// What the tests of the signal generator's windows share: audio files written by the test, the error box
// answered by a script, and the fixture that opens the windows over generators of the test.

#include "SigTestFiles.h"

#include "data/support/DataTestSupport.h"
#include "dsp/siggen/NSignalGenerator.h"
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
#include <list>
#include <memory>
#include <string>
#include <utility>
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

/// The test bed of a generator window: the dialog services (for the error box), the generators a test
/// makes, the windows it opens over them, deleted before the generators go, and a folder for the audio
/// files it writes.
class WindowTest : public NGuiFixture {
protected:
    WindowTest() { NInstallDialogServices(Manager()); }
    ~WindowTest() override {
        for (NControl* window : std::exchange(opened_, {}))
            NGuiFixture::DeleteWindow(*window);
    }

    NSignalGenerator& NewGenerator() { return generators_.emplace_back(); }
    /// Takes the window over, keeps it from writing a state file and shows it.
    template <class W> W& OpenWindow(std::unique_ptr<W> made) {
        W& window = Adopt(std::move(made));
        window.EditState().autoSaveState = false;
        opened_.push_back(&window);
        Show(window);
        return window;
    }
    /// Deletes a window the fixture holds now (a host closing the editor, a user the window).
    void DeleteWindow(NControl& window) {
        std::erase(opened_, &window);
        NGuiFixture::DeleteWindow(window);
    }
    /// Writes `bytes` as the file `name` into the folder; its path.
    NString WriteFile(const std::string& name, const std::string& bytes) {
        folder.WriteFile(name, bytes);
        return folder.Path(name);
    }

    testsupport::TempFolder folder;

private:
    std::list<NSignalGenerator> generators_;
    std::vector<NControl*> opened_;
};

} // namespace sigtest
