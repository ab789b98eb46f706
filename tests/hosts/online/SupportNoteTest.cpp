// "Contact support" and "Mail support" against the test HTTP server and the recorded mail program.
#include "OnlineTestSupport.h"

#include "gui/dialogs/NNoteWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace onlinetest;

// Plays the user's side of the note and mail commands. A case queues its steps with Answer and
// then calls the command; the steps run while that call is in progress, and met afterwards holds
// the windows that came up, in order.
class SupportNote : public OnlineFixture {
protected:
    /// The main menu that the commands come from, a window of the editor's.
    SupportNote() : menu(MakeWindow({200, 100}, {50, 50}, "menu")) { Show(menu); }

    // The sender decides who owns the first window: the cases expect the note form, and the box
    // about the mail program, to belong to menu, while the errors shown between two rounds of the
    // form belong to the editor.
    NOnNotifyParams FromMenu() {
        NOnNotifyParams params;
        params.sender = &menu;
        return params;
    }
    /// A step in the note form; anything else in front fails the case and is closed.
    Step InForm(std::function<void(NNoteWindow& form)> act) {
        // act is captured by value because the step runs after InForm has returned.
        return [this, act](NControl& window) {
            auto* form = dynamic_cast<NNoteWindow*>(&window);
            // ADD_FAILURE records the failure without leaving the step, so the return is needed to
            // keep act from getting a null form.
            if (form == nullptr) {
                ADD_FAILURE() << "no note form in front but " << Utf8(window.GetID());
                Desktop().CloseBySystem(window);
                return;
            }
            act(*form);
        };
    }
    /// The user empties the e-mail field (the form shows the address typed the last time), types, and
    /// sends.
    Step Send(const char16_t* email, const char16_t* note) {
        // The texts are held as bare pointers, so a caller must pass literals or other text that
        // lives until the command has run.
        return InForm([this, email, note](NNoteWindow& form) {
            form.GetEmailField().SetText(NString());
            // An empty text types nothing. For the e-mail that leaves the field cleared; the note
            // field is not cleared, so a note already in it stays and is sent.
            if (*email != 0)
                Type(form.GetEmailField(), email);
            if (*note != 0)
                Type(form.GetNoteField(), note);
            PressButton(form, "okbutton");
        });
    }

    NWindow& menu;
};

TEST_F(SupportNote, PostsTheNoteSignedForThisYearAndConfirmsOverTheForm) {
    LoopbackServer server({Reply::Ok("")});
    Use(server);
    // Kept for its address alone: after the command has returned it is compared with the owner of
    // the second box, not dereferenced.
    const NNoteWindow* form = nullptr;
    Answer({[&](NControl& window) {
                form = dynamic_cast<NNoteWindow*>(&window);
                ASSERT_NE(form, nullptr);
                EXPECT_EQ(Utf8(window.GetCaption()), "Enter your note");
                auto* info = dynamic_cast<NStatic*>(FindControl(window, "info"));
                ASSERT_NE(info, nullptr);
                // With start position 0, rfind can match at the very beginning only, so a result
                // of 0 means that the text starts with this sentence. The rest is not compared.
                EXPECT_EQ(Utf8(info->GetContent()->GetText())
                              .rfind("You can use this form to contact Nimbrel "
                                     "directly.",
                                     0),
                          0u);
                EXPECT_EQ(info->GetContent()->GetTextFormat(), 11);
                // The accent, the blanks, &, =, % and the line break would all spoil a form body
                // if they went out unescaped; the server must read back the same text, with the
                // accent as the two UTF-8 bytes C3 A9.
                form->GetNoteField().SetText(u"Caf\u00e9 & more = 100%\nSecond line");
                Send(u"me@example.org", u"")(window);
            },
            CloseBox()});
    plugin->OnContactSupport(FromMenu());
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0].kind, "note");
    EXPECT_EQ(met[0].owner, &menu);
    EXPECT_EQ(met[1].kind, "Information");
    EXPECT_EQ(met[1].text, "Your note has successfully been posted.");
    EXPECT_EQ(met[1].owner, form);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/submitnoteprog.php");
    EXPECT_EQ(request.Header("Host"), server.Address());
    // The order of the fields is part of the check, since two vectors are compared.
    EXPECT_EQ(request.FieldNames(), (std::vector<std::string>{"email", "text", "subject", "hash"}));
    EXPECT_EQ(request.Field("email"), "me@example.org");
    EXPECT_EQ(request.Field("text"), "Caf\xc3\xa9 & more = 100%\nSecond line");
    EXPECT_EQ(request.Field("subject"), "NTESSELLA (PROG)");
    EXPECT_EQ(request.Field("hash"), Hash("NTESSELLA (PROG)", "me@example.org"));
}

TEST_F(SupportNote, ANoteThatWasNotPostedComesBackWithWhatWasTypedUntilOneIs) {
    // Three replies serve four presses of OK, because the empty note is refused before a request
    // is made. A body with text is shown as the error, status 500 gives the connection error, and
    // an empty body means posted.
    LoopbackServer server({Reply::Ok("Wrong hash."),
                           Reply::Status(500, "Internal Server Error", "<html>down</html>"), Reply::Ok("")});
    Use(server);
    // Types nothing, so a second request can carry the address and the note only if the form kept
    // them.
    const auto still = [this](const char* email, const char* note) {
        return InForm([this, email, note](NNoteWindow& form) {
            EXPECT_EQ(Utf8(form.GetEmail()), email);
            EXPECT_EQ(Utf8(form.GetNote()), note);
            PressButton(form, "okbutton");
        });
    };
    Answer({Send(u"", u""), CloseBox(),                    // no note: refused before anything is sent
            Send(u"me@example.org", u"Hello"), CloseBox(), // the server's refusal
            still("me@example.org", "Hello"), CloseBox(),  // an error page
            still("me@example.org", "Hello"), CloseBox()});
    plugin->OnContactSupport(FromMenu());
    EXPECT_TRUE(Answered());
    std::vector<std::string> seen;
    // The form has no text of its own and is listed as plain "note"; a box becomes "Error: ..." or
    // "Information: ...".
    for (const Met& m : met)
        seen.push_back(m.kind + (m.text.empty() ? "" : ": " + m.text));
    EXPECT_EQ(seen, (std::vector<std::string>{"note", "Error: You did not specify any note.", "note",
                                              "Error: Wrong hash.", "note",
                                              std::string("Error: ") + kConnectionError, "note",
                                              "Information: Your note has successfully been posted."}));
    for (const size_t error : {1u, 3u, 5u})
        EXPECT_EQ(met[error].owner, editor) << error;
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(SupportNote, CancelPostsNothingAndShowsNothing) {
    LoopbackServer server;
    Use(server);
    // Both ways out run against one server. Answer starts met afresh, which is why one window is
    // expected in the second pass too.
    for (const char* how : {"cancel", "escape"}) {
        Answer({InForm([&](NNoteWindow& form) {
            Type(form.GetNoteField(), u"Never mind");
            if (std::string(how) == "cancel") {
                PressButton(form, "cancelbutton");
            } else {
                Desktop().KeyDown(kKeyEscape);
                Desktop().KeyUp(kKeyEscape);
            }
        })});
        plugin->OnContactSupport(FromMenu());
        EXPECT_TRUE(Answered()) << how;
        EXPECT_EQ(met.size(), 1u) << how;
    }
    // Counts connections rather than requests, so even one opened and left unused would fail.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(SupportNote, AHostThatDeletesThePlugInWhileAnErrorIsShownEndsTheCommand) {
    LoopbackServer server({Reply::Ok("Wrong hash.")});
    Use(server);
    Answer({Send(u"", u"Hello"),
            [&](NControl&) {
                // The editor goes with the plug-in, so the fixture's pointer to it is cleared
                // first.
                editor = nullptr;
                plugin.reset();
            },
            [](NControl&) { ADD_FAILURE() << "the form came back after the editor went"; }});
    // plugin is reset while the command runs. The reference is good for making the call and must
    // not be used after it.
    NNimbrelAudioEffectPlugin& shell = *plugin;
    shell.OnContactSupport(FromMenu());
    // The third step has to be left over: it would run only if the form came back.
    EXPECT_FALSE(Answered());
    EXPECT_EQ(met.size(), 2u);
}

TEST_F(SupportNote, MailOpensAMessageToTheSupportAddressOrSaysThatItCannot) {
    // No steps are queued, as a mail program that opens leaves nothing to answer.
    plugin->OnMailSupport(FromMenu());
    EXPECT_EQ(Shell::mails,
              (std::vector<std::pair<std::string, std::string>>{{NT_SUPPORT_ADDRESS, "NTessella"}}));

    Shell::refuse = true;
    Answer({CloseBox()});
    plugin->OnMailSupport(FromMenu());
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0].kind, "Information");
    EXPECT_EQ(met[0].text,
              "Could not open your mail client. There is probably none configured in your system.");
    EXPECT_EQ(met[0].owner, &menu);
}

} // namespace
