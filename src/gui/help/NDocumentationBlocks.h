#pragma once

#include "foundation/containers/NHashTable.h"
#include "foundation/text/NString.h"

#include <cstdint>
#include <functional>

class NBitmap;
class NCaptionButton;
class NControl;
class NStream;

// The body of a generated documentation: one HTML block per control that has something to say (a heading
// from the subject of its help text, its picture cut out of one capture of its window, the help text in
// HTML), blocks for its caption buttons, and one block per kind of control for the control specification.
// GUI thread; the controls' own help operations take their window locks.

/// The subject of a help text: what stands between its first "<name>" and its first "</name>", both
/// found without regard to case; empty when either is missing or the closing tag comes first.
NString NHelpTextSubject(const NString& text);

/// Replaces, from the start on, every element that begins with "<img icon" (any case) and runs to the
/// next ">" by what `replacement` gives for it, called once per element. An "<img icon" that no ">"
/// follows ends the replacement there. The number of elements replaced.
int32_t NReplaceIconReferences(NString& text, const std::function<NString()>& replacement);

/// A plain text (an id, the module's name) as HTML text: '&', '<', '>' and '"' written as entities.
NString NEscapeHTMLText(const NString& text);

/// `name` made fit to name a picture on every system: `NMakeFileName`, leading dots become '_' (a name
/// that begins with ".." is passed over by folder listings, a leading dot hides a file), and a device name
/// of Windows ("CON", "com1.txt", ...), which no file may take, gets a leading '_'.
NString NMakeDocumentationFileName(const NString& name);

/// The base name of a control's pictures: the ids from the root down to the control, each cut to its
/// first 56 characters, empty ones left out, joined with "_" and made safe (`NMakeDocumentationFileName`).
NString NDocumentationPictureName(const NControl& control);

/// The name under which a picture of base name `base` is saved in `folder`: `base` cut so that the path
/// stays within 250 characters, then "<base>.png", or when that exists the first free of "<base>0.png"
/// to "<base>999.png" (the last is overwritten when all are taken).
NString NChooseDocumentationPictureName(const NString& folder, const NString& base);

/// Saves the control's picture, cut out of `windowImage` (the capture of its window) at the control's
/// place and displayed size, as a PNG file in `folder`; the file name without the folder. Empty, and
/// nothing saved, when the image or the control's part of it is empty (a control of width or height 0).
NString NSaveDocumentationImage(NControl& control, const NBitmap& windowImage, const NString& folder);

/// Saves a picture of one of the control's caption buttons: the button control its style shows for it,
/// cut out of `windowImage`, or when the style shows none the button's content painted on its own. The
/// file name; empty when there is nothing to picture.
NString NSaveCaptionButtonImage(NControl& control, const NCaptionButton& button, const NBitmap& windowImage,
                                const NString& folder);

/// Writes the blocks of `control` and of its documented, visible subtree into `stream`, saving pictures
/// into `imagesFolder` (kinds of control in its sub-folder "controls"), and adds each kind of control not
/// yet in `controlTypes` with its block. Throws `NException` when a picture or folder cannot be written.
void NWriteDocumentation(NControl& control, NStream& stream, const NBitmap& windowImage,
                         const NString& imagesFolder, NStringPairTable& controlTypes);
