#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NSubmitNoteForm.h"

class NEdit;
class NMultiLineEdit;
class NStream;
class NXMLItem;

// The two forms through which the user writes to the maker: a free note with the user's e-mail address,
// and the author details that go with a submitted preset. Both are plain windows that the caller builds on
// its stack, shows modally (`NControl::ShowModal`) and reads when the result is "ok" (1); any other result
// means the user sent nothing. The forms send only when the caller asks (`Submit`, `PostDocument`),
// through `NSubmitNoteForm`. Each field has its on-screen keyboard button. OK is the default button
// (Enter); Cancel and Escape close with "cancel" (2). The fields keep what was typed until the form is
// destroyed, so that a form whose post failed can be shown again as it was. GUI thread only; the accessors
// take the window lock shared.

/// The note form: an optional explanation above, an "E-mail" row and the note itself ("text", at least
/// 300 x 300, which takes the window's free room and is left out of the window's saved state).
class NNoteWindow : public NWindow {
public:
    /// An empty `caption` gives "Enter your note"; an empty `info` gives a form without explanation.
    NNoteWindow(NControl* owner, NString id, const NString& caption, NContentRef info = NContentRef());

    NString GetEmail() const;
    NString GetNote() const;

    /// Posts the note with the e-mail address to `endpoint` (`NSubmitNoteForm`, without attachment).
    /// Throws `NException` "You did not specify any note." for an empty note, without posting, and what
    /// the post throws.
    void Submit(const NString& endpoint, const NString& subject, const NString& checkCode) const;

    NEdit& GetEmailField() const noexcept { return *email_; }
    NMultiLineEdit& GetNoteField() const noexcept { return *note_; }

private:
    NEdit* email_ = nullptr;
    NMultiLineEdit* note_ = nullptr;
};

/// The submission form of a preset ("Submit preset"): an explanation of what is sent, then "Name",
/// "E-mail", "Website" and "Notes" (single-line). Name, website and notes show the hint "Not required"
/// while they are empty and unfocused. The form has no owner.
class NNoteWindowWithAttachement : public NWindow {
public:
    /// An empty `caption` gives "Submit preset".
    NNoteWindowWithAttachement(NString id, const NString& caption);

    NString GetName() const;
    NString GetEmail() const;
    NString GetWebsite() const;
    NString GetNotes() const;

    /// Writes the author into `element`: "Name", "Email" and "WWW" attributes and the notes as its text,
    /// each only when its field is not empty.
    void StoreAuthor(NXMLItem& element) const;
    /// The note's text: "TESTING PRESET", then one line "Name: ", "E-mail: ", "WWW: ", "Notes: " with the
    /// field for each field that is not empty, in that order, every line ended by a line feed.
    NString MakeNoteText() const;
    /// Posts the note (`MakeNoteText`) with `stream`'s whole content as hexadecimal attachment to
    /// `endpoint` (`NSubmitNoteForm`), the e-mail field as its e-mail. What the post throws passes through.
    void PostWithAttachment(NStream& stream, const NString& endpoint, const NString& subject,
                            const NString& checkCode, const NString& attachmentName) const;
    /// Writes `document` as an XML document in UTF-8 with its header into memory and posts it as the
    /// attachment (`PostWithAttachment`).
    void PostDocument(const NXMLItem& document, const NString& endpoint, const NString& subject,
                      const NString& checkCode, const NString& attachmentName) const;

    NEdit& GetNameField() const noexcept { return *name_; }
    NEdit& GetEmailField() const noexcept { return *email_; }
    NEdit& GetWebsiteField() const noexcept { return *website_; }
    NEdit& GetNotesField() const noexcept { return *notes_; }

private:
    NEdit* name_ = nullptr;
    NEdit* email_ = nullptr;
    NEdit* website_ = nullptr;
    NEdit* notes_ = nullptr;
};
