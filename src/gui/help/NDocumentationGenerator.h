#pragma once

class NWindows;

/// Installs the documentation command on `windows`: the Help caption button clicked with Ctrl, Alt and
/// Shift held asks with the file dialog "generatedocumentation" (save mode, "HTM files") where to write the
/// documentation of its window, then writes it there; Cancel writes nothing. A failure is shown in the error
/// box owned by the window. GUI thread. Idempotent.
void NInstallDocumentationGenerator(NWindows& windows) noexcept;
