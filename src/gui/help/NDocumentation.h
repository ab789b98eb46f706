#pragma once

#include "foundation/text/NString.h"

class NControl;

/// Writes the HTML documentation of `control` and of what lies below it into the file `filePath`, with
/// its pictures in the folder "images" beside the file and the style sheet "styles.css" when that folder
/// holds none. Throws `NException` when the file cannot be written.
void NGenerateDocumentation(NControl& control, const NString& filePath);

/// The folder "Documentations" of the program's own data, under which "View in web browser" writes and
/// below which alone a run may empty an existing "images" folder.
NString NGetDocumentationsFolder();
