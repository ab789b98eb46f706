#pragma once

// What the commands of the preset window share (NPresetWindowCommands.cpp, NPresetFolderExport.cpp):
// the frame every command runs in, its questions and prompts, and the limit on how deep a library nests.
//
// The frame: an `NException` stops the command where it was raised and shows its message in the error box
// owned by the window ("The preset could not be read." for the empty message of a damaged compressed
// preset); what the command did before stays done. Every modal step (question, prompt, file dialog,
// message box, a managed object's store or load) may outlive the window or its manager, when the host
// closes the editor or destroys the plug-in meanwhile: the command asks `NPresetCommandMayGoOn` after each
// one and stops without touching anything when it answers false.

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/presets/NPresetWindow.h"

#include <cstdint>

class NXMLItem;

/// Runs a command's `body`(watch of the window) in the command frame.
template <class Body> void NRunPresetCommand(NPresetWindow& window, Body body) {
    const NControlWatch watch = window.Watch();
    try {
        body(watch);
    } catch (const NException& error) {
        // Nobody is left to tell when the window went in a modal step.
        if (!watch.IsAlive())
            return;
        const NString message =
            error.Message().IsEmpty() ? NTranslate("The preset could not be read.") : error.Message();
        NShowErrorMessage(NMakeTextContent(message, NContentData::kBuilderTextFormat), &window);
    }
}

/// After a modal step: whether the window (with the controls it owns) and its manager are still there.
bool NPresetCommandMayGoOn(const NControlWatch& watch, const NPresetWindow& window) noexcept;

/// Brings the window's library copy up to date with its file (`PrepareChange`); the selected folder when
/// it is still there, else null. Throws the load error of a library that cannot be read.
NPresetTree* NPresetFolderToChange(NPresetWindow& window);
/// The same for the selected preset's row: null also when no preset is selected.
const NPresetListItem* NPresetEntryToChange(NPresetWindow& window);

/// Asks the translated `question` in a question box owned by the window, Yes the default; true for Yes.
bool NAskPresetQuestion(NPresetWindow& window, const char* question);

/// Asks for a text with the translated `prompt` in the text dialog owned by the window, `text` the
/// proposal, with Cancel, every character admitted; true with the confirmed text in `text`.
bool NPromptPresetText(NPresetWindow& window, const char* prompt, NString& text);

/// Throws "Preset folders are nested too deeply." when `content`, put at `depth` in a library (0 for
/// the root element), would have elements below it deeper than a library file is read: a command never
/// writes a library that cannot be read again.
void NCheckPresetNesting(const NXMLItem& content, int32_t depth);
