#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

/// One note for the maker's note endpoint: what the user wrote, and the attachment that goes with it.
struct NNotePost {
    /// The endpoint as an address without scheme: host, optionally ":" and a port, then the path.
    NString endpoint;
    NString subject;
    /// The code that enters the note's hash and is never sent itself; the endpoint knows how it is made.
    NString checkCode;
    NString text;
    /// The user's e-mail address; may be empty.
    NString email;
    /// Empty for a note without attachment.
    NString attachmentName;
    /// The attachment: hexadecimal text of its bytes when `hexadecimalAttachment` is set.
    NString attachmentData;
    bool hexadecimalAttachment = true;
};

/// The most of the endpoint's reply that is read and shown; bytes.
inline constexpr int32_t kMaxNoteReplyBytes = 4096;

/// Posts `note` to its endpoint as one urlencoded form, following one redirect: the fields "email",
/// "text", "subject" and "hash", and with an attachment name also "attachementname" and "attachementhex"
/// (or "attachement" for an attachment that is no hexadecimal text), spelled as the endpoint expects them.
/// The hash is the MD5 digest of the check code, the subject and the e-mail address, narrowed to 8-bit
/// text and written as 32 upper-case hexadecimal digits.
///
/// The endpoint accepts a note with a status in the 200 range and an empty body. A body is its refusal:
/// thrown as `NException` with the body's text (at most `kMaxNoteReplyBytes`) as the message. Any other
/// status throws "Couldn't connect to Nimbrel server. Please check your internet connection.", and a
/// failed connection, a time-out or a reply cut off throws the client's error. GUI thread; blocks until
/// the endpoint has answered or the client gave up.
void NSubmitNoteForm(const NNotePost& note);
