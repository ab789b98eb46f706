#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"

#include <cstdint>

class NControl;
class NWindows;
class NXMLItem;

// The context help: F1 over a control, or the Help button of a window's caption, opens a page about that
// control in a modal viewer: its own help and the help of its parts ("Control meaning"), then how a
// control of its kind is used ("General control usage"). "View in web browser" on the page writes the
// HTML documentation of the control under the documentation folder and opens it in the browser.

/// How the help was asked for (`NHelpViewer::ShowHelp`'s topic).
enum class NHelpRequest : int32_t {
    /// The F1 key: nothing is shown when the control has no help.
    Key = 0,
    /// The Help caption button: a control without help says so.
    Button = 1,
};

/// Installs the help viewer on `windows`, so that F1 and the Help caption button open help pages in every
/// window. Idempotent.
void NInstallHelpViewer(NWindows& windows) noexcept;

/// The help owner of `control`: the control itself, or, while the control is not a window and takes its
/// help from its parent (`useParentHelp`), the first ancestor that does not. Each control on the way and
/// the owner write their help into `item`, the asked control first.
NControl& NCollectHelpItem(NControl& control, NXMLItem& item);

/// The rich text of the help page of `owner` with its help item `item`: the tag sets, the banner "Control
/// meaning" when both parts exist, the owner's own help, the help of its parts with a hint about F1 when
/// there are parts, the banner "General control usage" with the usage text and lines. Empty when there is
/// no help at all.
NString NBuildHelpPage(NControl& owner, NXMLItem& item);

/// `text` when the rich text reads it; otherwise the part the rich text reads (up to the tag where it
/// stops) followed by the rest as plain text, its markup characters shown as they are.
NString NReadableHelpText(const NString& text);

/// Makes the content of a help page. Markup that the rich text cannot read does not lose the page: the
/// page is shown as far as it was read, followed by the rest as plain text.
NContentRef NMakeHelpPageContent(const NString& page);

/// Shows `content` in a modal viewer owned by `parent`'s window (none: no owner); an empty caption gives
/// "Information". The forced cursor is off while it is open.
void NShowHelpText(NContentRef content, NControl* parent, const NString& caption = NString());
/// The same with a "View in web browser" button before OK; true when that button closed the viewer.
bool NShowHelpPage(NContentRef content, NControl* parent, const NString& caption = NString());

/// The full help request: collects the help of `control` and shows its page; without help shows "Sorry,
/// no help is defined for this control." for `NHelpRequest::Button` and nothing for `NHelpRequest::Key`.
/// After "View in web browser" writes the documentation of the help owner to
/// `NHelpDocumentationPath` and opens it through the browser hook; a failure there shows the error box.
void NShowControlHelp(NHelpRequest request, NControl& control);

/// Where "View in web browser" writes the documentation of `owner`: in the documentation folder, a folder
/// named after the owner's id (the maker's name taken out, made a file name by `NMakeFileName`), and in it
/// that name followed by "_documentation.htm".
NString NHelpDocumentationPath(const NControl& owner);
