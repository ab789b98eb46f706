// The note post through the test HTTP server: the form the endpoint receives, and what counts as the
// endpoint's acceptance.
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/dialogs/NNoteWindow.h"
#include "gui/dialogs/NSubmitNoteForm.h"
#include "gui/widgets/NEdit.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LoopbackServer;
using testsupport::Reply;

// Expected when an HTTP reply did arrive but its status is no acceptance, and when a second
// redirect follows the first. A failed TCP connection has a different message, checked in its own
// test.
constexpr const char* kConnectionError =
    "Couldn't connect to Nimbrel server. Please check your internet connection.";

// The sample text holds what form encoding has to escape: non-ASCII letters, "&", "=", "%", spaces
// and a line break. Subject, check code and e-mail are the inputs of the expected hashes, so
// changing one of them here means new hashes in the tests that use this note.
NNotePost NoteTo(const LoopbackServer& server) {
    NNotePost note;
    note.endpoint = NString::FromNarrow((server.Address() + "/submitnoteprog.php").c_str());
    note.subject = "NTESSELLA (PROG)";
    note.checkCode = "16043894";
    note.text = u"Gr\u00fc\u00dfe & thanks = 100%\nline two";
    note.email = "me@example.org";
    return note;
}

/// The forms need the window manager of the windowless desktop.
class SubmitNoteFormWindows : public NGuiFixture {};

/// The message of the `NException` that `body` throws; "(none)" when it throws none.
template <class Body> std::string ErrorOf(Body&& body) {
    // Catches NException alone. Another exception type passes through and fails the test instead
    // of being taken for a message.
    try {
        body();
    } catch (const NException& error) {
        return Utf8(error.Message());
    }
    return "(none)";
}

// Runs five posts that differ in e-mail, attachment and redirect. The hash changes when the e-mail
// is emptied but stays the same with an attachment or a redirect, which shows that neither takes
// part in the signature. The field order is compared as well, so reordering the form breaks this
// test.
TEST(SubmitNoteForm, TheEndpointGetsTheFieldsInOrderSignedByCheckCodeSubjectAndEmail) {
    struct Case {
        const char* what;
        const char* email;
        const char* attachmentName;
        bool hexadecimal;
        std::vector<std::string> fields;
        const char* hash;
        /// The endpoint first sends the client to "/landing.php", where the note has to arrive whole.
        bool redirected = false;
    };
    const std::vector<std::string> plain{"email", "text", "subject", "hash"};
    const Case cases[] = {
        {"a note", "me@example.org", "", true, plain, "92C87BF1BE8B4FA169F84C38A15B1289"},
        {"no e-mail", "", "", true, plain, "097AC988D8B9E370F7746944F178C55F"},
        {"hexadecimal attachment",
         "me@example.org",
         "p.xml",
         true,
         {"email", "text", "subject", "hash", "attachementname", "attachementhex"},
         "92C87BF1BE8B4FA169F84C38A15B1289"},
        {"text attachment",
         "me@example.org",
         "p.txt",
         false,
         {"email", "text", "subject", "hash", "attachementname", "attachement"},
         "92C87BF1BE8B4FA169F84C38A15B1289"},
        {"posted again after a redirect",
         "me@example.org",
         "p.xml",
         true,
         {"email", "text", "subject", "hash", "attachementname", "attachementhex"},
         "92C87BF1BE8B4FA169F84C38A15B1289",
         true},
    };
    for (const Case& c : cases) {
        // The server gives its replies in the order of the requests. The redirected case needs
        // two: the first sends the client on, the second accepts the note at the new path.
        LoopbackServer server(c.redirected
                                  ? std::vector<Reply>{Reply::Redirect("/landing.php"), Reply::Ok("")}
                                  : std::vector<Reply>{Reply::Ok("")});
        NNotePost note = NoteTo(server);
        note.email = c.email;
        note.attachmentName = c.attachmentName;
        // The data is set in all cases, even without an attachment name. The expected field lists
        // show that the name decides: while it is empty, no attachment field is sent.
        note.attachmentData = "3C782F3E";
        note.hexadecimalAttachment = c.hexadecimal;
        EXPECT_NO_THROW(NSubmitNoteForm(note)) << c.what;

        const auto requests = server.Requests();
        // Has to stop the test on a wrong count, because the next line takes the last element and
        // the list could be empty.
        ASSERT_EQ(requests.size(), c.redirected ? 2u : 1u) << c.what;
        // The last request is the one that reached the final path. After a redirect it must still
        // be a POST with all its fields, not a GET without a body.
        const auto& request = requests.back();
        EXPECT_EQ(request.method, "POST") << c.what;
        EXPECT_EQ(request.path, c.redirected ? "/landing.php" : "/submitnoteprog.php") << c.what;
        EXPECT_EQ(request.Header("Host"), server.Address()) << c.what;
        EXPECT_EQ(request.FieldNames(), c.fields) << c.what;
        EXPECT_EQ(request.Field("email"), c.email) << c.what;
        // The literal is split because "e" is a hexadecimal digit: written in one piece, the
        // escape for the last byte of the sharp s would take it in as well.
        EXPECT_EQ(request.Field("text"), "Gr\xc3\xbc\xc3\x9f"
                                         "e & thanks = 100%\nline two")
            << c.what;
        EXPECT_EQ(request.Field("subject"), "NTESSELLA (PROG)") << c.what;
        EXPECT_EQ(request.Field("hash"), c.hash) << c.what;
        // Six fields mean a note with an attachment. The flag selects only the name of the sixth
        // field; the data arrives unchanged under either name, so the caller has to supply
        // hexadecimal text when it sets the flag.
        if (c.fields.size() == 6) {
            EXPECT_EQ(request.Field("attachementname"), c.attachmentName) << c.what;
            EXPECT_EQ(request.Field(c.fields[5]), "3C782F3E") << c.what;
        }
    }
}

// An empty body together with a 2xx status counts as success. With a 2xx status, a body is the
// endpoint's refusal and becomes the error message; with an error status the body is dropped for
// the general connection message. One redirect is followed, a second is an error. A reply that
// ends early must not show its fragment as if it were the refusal.
TEST(SubmitNoteForm, OnlyAnEmptyBodyWithAStatusInThe200RangeIsAcceptance) {
    struct Case {
        const char* what;
        std::vector<Reply> replies;
        std::string error;
    };
    // Long enough to test the limit: the expected message is the first kMaxNoteReplyBytes
    // characters of it.
    const std::string longRefusal(20000, 'x');
    const Case cases[] = {
        {"empty 200", {Reply::Ok("")}, "(none)"},
        {"empty 204", {Reply::Status(204, "No Content", "")}, "(none)"},
        {"redirected, then accepted", {Reply::Redirect("/landing.php"), Reply::Ok("")}, "(none)"},
        {"the server's refusal", {Reply::Ok("Wrong hash.")}, "Wrong hash."},
        {"a refusal without line end", {Reply::Raw("HTTP/1.0 200 OK\n\nNo")}, "No"},
        {"a long refusal, cut to its start",
         {Reply::Ok(longRefusal)},
         longRefusal.substr(0, kMaxNoteReplyBytes)},
        {"an empty error status", {Reply::Status(500, "Internal Server Error", "")}, kConnectionError},
        {"an error page", {Reply::Status(404, "Not Found", "<html>gone</html>")}, kConnectionError},
        {"redirected to an error",
         {Reply::Redirect("/landing.php"), Reply::Status(503, "Busy", "")},
         kConnectionError},
        {"two redirects", {Reply::Redirect("/a.php"), Reply::Redirect("/b.php")}, kConnectionError},
        {"a reply cut off",
         {Reply::CutOff("Wrong hash.", 3)},
         "The connection ended before the whole reply had arrived."},
        {"no reply at all", {Reply::Raw("")}, "Invalid HTTP reply header."},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.replies);
        const NNotePost note = NoteTo(server);
        EXPECT_EQ(ErrorOf([&] { NSubmitNoteForm(note); }), c.error) << c.what;
    }
}

TEST(SubmitNoteForm, AnEndpointThatIsNotThereGivesTheConnectionError) {
    NNotePost note;
    {
        // The server lives only inside this block. The note takes over its address, and the post
        // below happens after the server is gone, so nothing is listening on that port any more.
        LoopbackServer closed;
        note = NoteTo(closed);
    }
    // Compares only the start of the message, since the port that belongs to the address differs
    // from run to run.
    EXPECT_EQ(
        ErrorOf([&] { NSubmitNoteForm(note); }).rfind("Could not connect to a TCP server (host 127.0.0.1", 0),
        0u);
}

// The first Submit has to throw before it opens a connection, which the connection count proves.
// The same window must then be usable again: once a note is set, the second Submit posts normally.
TEST_F(SubmitNoteFormWindows, TheNoteFormRefusesAnEmptyNoteWithoutPosting) {
    LoopbackServer server({Reply::Ok(""), Reply::Ok("")});
    const NString endpoint = NString::FromNarrow((server.Address() + "/submitnoteprog.php").c_str());
    NNoteWindow window(nullptr, "note", NString());
    window.GetEmailField().SetText("me@example.org");
    EXPECT_EQ(ErrorOf([&] { window.Submit(endpoint, "S", "1"); }), "You did not specify any note.");
    EXPECT_EQ(server.Connections(), 0);

    window.GetNoteField().SetText("Hello");
    EXPECT_NO_THROW(window.Submit(endpoint, "NTESSELLA (PROG)", "16043894"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"email", "text", "subject", "hash"}));
    EXPECT_EQ(requests[0].Field("text"), "Hello");
    // The same hash as for the longer sample note with this subject, check code and e-mail, so the
    // note text is not part of the signature.
    EXPECT_EQ(requests[0].Field("hash"), "92C87BF1BE8B4FA169F84C38A15B1289");
}

// Posts the same document twice: the first reply accepts it, the second is a refusal that must
// come out of PostDocument as an exception. The first request is then decoded step by step and
// loaded again, to show that the document survives the trip.
TEST_F(SubmitNoteFormWindows, TheSubmissionFormPostsTheDocumentAsHexadecimalXmlWithItsNote) {
    LoopbackServer server({Reply::Ok(""), Reply::Ok("Too large.")});
    const NString endpoint = NString::FromNarrow((server.Address() + "/submitnoteprog.php").c_str());
    NNoteWindowWithAttachement form("SendPreset", NString());
    form.GetNameField().SetText("Ann");
    form.GetEmailField().SetText("a@b.c");
    NXMLItem document("TESTINGPRESET");
    document.AddSubItem("preset")->SetAttribute("name", u"TEST Ann \u00e9");
    // StoreAuthor has to run before the post, because the author data travels as part of the
    // document. Later edits in the form would not reach this element by themselves.
    form.StoreAuthor(*document.GetOrCreateSubItem("AUTHOR"));

    form.PostDocument(document, endpoint, "NTESSELLA (PRESET)", "2026", "NTessellapresets.xml");
    EXPECT_EQ(ErrorOf([&] { form.PostDocument(document, endpoint, "S", "1", "n.xml"); }), "Too large.");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& request = requests[0];
    EXPECT_EQ(request.FieldNames(), (std::vector<std::string>{"email", "text", "subject", "hash",
                                                              "attachementname", "attachementhex"}));
    EXPECT_EQ(request.Field("email"), "a@b.c");
    // Website and notes were left empty, so the generated text has no lines for them.
    EXPECT_EQ(request.Field("text"), "TESTING PRESET\nName: Ann\nE-mail: a@b.c\n");
    EXPECT_EQ(request.Field("hash"), "895FBD81274E6D7266F5E09F870DEB08");
    EXPECT_EQ(request.Field("attachementname"), "NTessellapresets.xml");
    // The attachment decodes to the document: hexadecimal, then UTF-8 XML with its declaration.
    const std::string hex = request.Field("attachementhex").value_or("");
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << "upper-case digits only";
    const std::optional<std::string> xml = testsupport::HexDecode(hex);
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->rfind("<?xml", 0), 0u) << *xml;
    EXPECT_NE(xml->find("encoding=\"utf-8\""), std::string::npos) << *xml;
    NXMLItem read;
    NMemoryStream stream;
    stream.Write(xml->data(), static_cast<int32_t>(xml->size()));
    // Writing leaves the stream position at the end, so it has to go back to the start before the
    // document can be read.
    stream.Seek(0, NSeekOrigin::Start);
    ASSERT_TRUE(read.LoadFromStream(stream));
    EXPECT_EQ(Utf8(read.GetName()), "TESTINGPRESET");
    // These assertions come before the pointers are used, so a lost element ends the test instead
    // of crashing it.
    ASSERT_NE(read.FindSubItem("preset"), nullptr);
    EXPECT_EQ(Utf8(read.FindSubItem("preset")->GetAttributeOr("name", "-")), "TEST Ann \xc3\xa9");
    ASSERT_NE(read.FindSubItem("AUTHOR"), nullptr);
    EXPECT_EQ(Utf8(read.FindSubItem("AUTHOR")->GetAttributeOr("Email", "-")), "a@b.c");
}

} // namespace
