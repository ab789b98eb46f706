#include "gui/dialogs/NSubmitNoteForm.h"

#include "data/crypto/NMD5Stream.h"
#include "data/net/NHTTPStream.h"
#include "data/net/NURL.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>

namespace {

constexpr const char* kConnectionError =
    "Couldn't connect to Nimbrel server. Please check your internet connection.";

/// The hash by which the endpoint knows that a note comes from this program.
NString NoteHash(const NNotePost& note) {
    const NSharedBytes message = (note.checkCode + note.subject + note.email).ToNarrow(false);
    NMD5Stream digest(0);
    digest.Write(message.Data(), message.Size());
    digest.Finish();
    return digest.GetDigestText();
}

NHTTPFields NoteFields(const NNotePost& note) {
    NHTTPFields fields;
    NAddHTTPField(fields, "email", note.email);
    NAddHTTPField(fields, "text", note.text);
    NAddHTTPField(fields, "subject", note.subject);
    NAddHTTPField(fields, "hash", NoteHash(note));
    if (!note.attachmentName.IsEmpty()) {
        NAddHTTPField(fields, "attachementname", note.attachmentName);
        NAddHTTPField(fields, note.hexadecimalAttachment ? "attachementhex" : "attachement",
                      note.attachmentData);
    }
    return fields;
}

/// The reply's body as text, at most `kMaxNoteReplyBytes` of it.
NString ReadReply(NHTTPStream& stream) {
    NMemoryStream body;
    char piece[1024];
    int32_t left = kMaxNoteReplyBytes;
    while (left > 0) {
        const int32_t got = stream.Read(piece, std::min<int32_t>(left, sizeof piece));
        if (got <= 0)
            break;
        body.Write(piece, got);
        left -= got;
    }
    return body.ReadAllText(true);
}

} // namespace

void NSubmitNoteForm(const NNotePost& note) {
    const NHTTPFields fields = NoteFields(note);
    NString host;
    NString path;
    uint16_t port = 80;
    NParseURL(note.endpoint, host, path, port);
    NHTTPStream stream;
    stream.OpenPost(host, path, &fields, port);
    if (!stream.SendRequest(1))
        throw NException(NTranslate(kConnectionError));
    const NString reply = ReadReply(stream);
    if (!reply.IsEmpty())
        throw NException(reply);
}
