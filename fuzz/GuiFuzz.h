#pragma once

// What the toolkit's fuzz targets share: a check that stops the run, and a windowless desktop with the test
// style on which a target builds the windows it drives.

#include "data/module/NModule.h"
#include "foundation/text/NString.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdlib>
#include <memory>

namespace guifuzz {

/// A broken rule ends the run with a crash report.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// Clipboard failures are shown to nobody.
class SilentErrorBox final : public NErrorBox {
public:
    void ShowErrorMessage(const NString& /*message*/, NControl* /*owner*/) override {}
};

/// The global window manager over a windowless system with the test style, made once for the process.
struct FuzzDesktop {
    explicit FuzzDesktop(const char* name) {
        auto backend = std::make_unique<NWindowSystemWindowless>();
        system = backend.get();
        module.SetName(name);
        NCreateWindowManager(&module, std::make_unique<NTestStyle>(), std::move(backend));
        NGetWindowManager()->SetErrorBox(&errors);
    }

    NModule module;
    SilentErrorBox errors;
    NWindowSystemWindowless* system = nullptr;
};

} // namespace guifuzz
