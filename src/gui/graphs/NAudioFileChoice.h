#pragma once

#include "foundation/text/NString.h"

class NControl;

/// The dialog identifier under which the generator windows' audio-file dialogs remember their folder and
/// filter.
inline constexpr const char* kAudioFileDialogId = "AudioFileAnalysis";

/// Asks, in the file dialog "AudioFileAnalysis" titled `title` over `owner`, for an audio file to read
/// (the one filter "Audio files": wav, mp3, flac). True with the file's full path in `path` when the user
/// chose one; false when cancelled (also when the host closed the owner's editor meanwhile, in which case
/// the caller must check that it still lives). GUI thread only.
bool NChooseAudioFile(NControl& owner, const NString& title, NString& path);
