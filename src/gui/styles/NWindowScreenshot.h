#pragma once

#include "foundation/text/NString.h"

// Where `NControl::SaveWindowScreenshot` writes, and under which name.

/// The folder of window screenshots: the drive's root "C:/" on Windows; elsewhere the data root that
/// redirects the shell folders (`nt::platform::kDataRootVariable`), else the temporary folder.
NString NGetScreenshotFolder();

/// The first of "<base>00.png" to "<base>99.png" in `folder` that does not exist, else "<base>99.png".
NString NChooseScreenshotPath(const NString& folder, const NString& base);

/// The module name that names screenshots: `moduleName` without the maker's name and the blank after it,
/// found in any case.
NString NScreenshotBaseName(const NString& moduleName);
