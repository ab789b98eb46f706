/*
 * Runs a modal file dialog limited to audio extensions and hands back the chosen path through a
 * reference.
 */
#include "gui/graphs/NAudioFileChoice.h"

#include "data/files/NDirectoryIterator.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NModalLoops.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/files/NFileDialog.h"

#include <utility>

namespace {

/// The extensions the audio readers of the analysis take.
constexpr const char* kAudioExtensions = "wav;mp3;flac";

} // namespace

bool NChooseAudioFile(NControl& owner, const NString& title, NString& path) {
    NFileFilterList filters;
    NFileFilter filter;
    filter.name = NTranslate("Audio files");
    NString(kAudioExtensions).Split(u';', filter.extensions);
    filter.extensions.Sort();
    filters.Add(std::move(filter));
    NFileDialog dialog(kAudioFileDialogId, false, title, &filters, NString());
    // Any result but acceptance leaves path as the caller passed it.
    if (NRunModal(dialog, &owner) != kModalAccepted)
        return false;
    path = dialog.GetFilePath();
    // Accepting without a file name also counts as no choice, though path is then overwritten.
    return !path.IsEmpty();
}
