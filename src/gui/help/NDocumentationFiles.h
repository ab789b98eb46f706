#pragma once

#include "foundation/text/NString.h"

class NStream;
class NStringList;

// The files a generated documentation takes in besides the controls' help: the fixed include files, the
// include list that modules extend, and the style sheet written beside it. GUI thread.

/// The further include files, copied in list order after the controls' blocks. Modules append theirs as
/// they initialise (`NAddDocumentationModuleHook`).
NStringList& NDocumentationIncludeFiles();

/// Adds the module hook that appends this plug-in's MIDI page "C:/NDOC_MIDI.txt" to the include list as the
/// module initialises; once is enough, later calls add nothing. Called as the library starts, before the
/// module is made.
void NAddDocumentationModuleHook() noexcept;

/// The folder that stands for the drive root "C:/" of the fixed include files: "C:/" itself on Windows;
/// elsewhere the redirected data root (`nt::platform::kDataRootVariable`), or empty, so that no include
/// file is read.
NString NGetDocumentationIncludeFolder();
/// Replaces that folder (tests); an empty text reads no include file.
void NSetDocumentationIncludeFolder(const NString& folder);
/// Back to the system's default.
void NResetDocumentationIncludeFolder();

/// Where an include path is read from: a path that begins with "C:/" (in any case) lies in the include
/// folder, any other path is used as it stands; empty when the include folder is empty.
NString NResolveDocumentationInclude(const NString& path);

/// Copies the file at `path` byte for byte into `stream` when it is a file; nothing for an empty path, a
/// folder or a missing file. A file that exists but cannot be read throws `NException`.
void NAppendFileToStream(const NString& path, NStream& stream);

/// The style sheet of generated documentation, UTF-8 text.
const char* NDocumentationStyleSheet() noexcept;
/// Writes "styles.css" into `folder` unless a file of that name is there already. Throws `NException`
/// when it cannot be written.
void NWriteDocumentationStyleSheet(const NString& folder);
