// The shell's online services in real windows, answered through the system's input queue, against the
// test HTTP server over Winsock; and the looks of their forms and boxes in both built-in styles.
#include "../../shell/win32/ShellRealWindowTest.h"

#include "../../../gui/styles/gallery/GalleryLooks.h"
#include "ShellTestSupport.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NNoteWindow.h"
#include "gui/help/NBrowser.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "hosts/shell/NSendPreset.h"
#include "hosts/shell/NWebServer.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::LoopbackServer;
using testsupport::Reply;

// Global because the browser hook is a plain function pointer and cannot carry a reference to the
// fixture.
std::vector<std::string> gOpened;

void RecordBrowser(const NString& address) {
    gOpened.push_back(Utf8(address));
}

/// The effect shell with its editor embedded in the host window, as a host shows it; the services talk to
/// the test's server.
class OnlineWin32Base : public ShellRealWindowTest {
protected:
    void Start(std::unique_ptr<NStyle> style) {
        // Installed before the shell starts, so that addresses land in gOpened and no real browser
        // comes up.
        NSetBrowserHook(&RecordBrowser);
        gOpened.clear();
        StartShell(std::move(style), &shelltest::GainEffectInterface);
    }
    // The hook is removed after the shell has gone, so it covers the plug-in's whole life.
    void TearDown() override {
        ShellRealWindowTest::TearDown();
        NSetBrowserHook(nullptr);
    }

    static void Use(const LoopbackServer& server) {
        NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    }
    NOnNotifyParams FromEditor() const {
        NOnNotifyParams params;
        params.sender = editor_;
        return params;
    }

    /// Script steps: wait for the form of class `W` to show.
    template <class W> void WaitForForm(ModalScript& script) const {
        // Looks the window up by its class at each poll, since the form does not exist yet when
        // the step is recorded.
        script.WaitFor("the form shows", [this] { return FindShown<W>() != nullptr; });
        script.Pause(150);
    }
};

// Runs the services in the plain test style; the built-in looks have their own fixture further
// down.
class OnlineWin32 : public OnlineWin32Base {
protected:
    void SetUp() override { Start(std::make_unique<NTestStyle>()); }
};

// The complete sentence with the version of the test's reply, because AnswerBox compares the text
// shown.
constexpr const char* kNewer =
    "There is a newer version 8.0 available. Would you like to proceed to the download page?";

} // namespace

TEST_F(OnlineWin32, TheUpdateQuestionIsAnsweredByClicks) {
    // The first two replies serve the two passes of the loop, the third the check after it.
    LoopbackServer server({Reply::Ok("OK\n8.0\n"), Reply::Ok("OK\n8.0\n"), Reply::Ok("OK\n7.10\n")});
    Use(server);
    // Button 1 is No and button 0 is Yes. Both passes add to the same list, so a single address at
    // the end means that one of the two answers opened the page.
    for (const int32_t button : {1, 0}) {
        ModalScript script;
        AnswerBox(script, kNewer, button);
        script.Start();
        plugin_->CheckForUpdates();
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
        Settle(150);
    }
    EXPECT_EQ(gOpened, std::vector<std::string>{"http://" + server.Address() +
                                                "/updatecheck.php?cmd=redirect&product=NTessella"})
        << "Yes, and only Yes, opens the download page";

    ModalScript script;
    AnswerBox(script, "No new updates have been found.", 0);
    script.Start();
    plugin_->CheckForUpdates();
    EXPECT_TRUE(Finished(script)) << script.GetFailure();
    // Three checks make three requests. The download page went to the hook, so the server did not
    // see it.
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(OnlineWin32, ANoteIsTypedSentRefusedAndSentAgain) {
    LoopbackServer server({Reply::Ok("Wrong hash."), Reply::Ok("")});
    Use(server);
    // Filled in by the first step and used to the last. The steps after the refusal rely on the
    // same form object coming back, not a new one.
    NNoteWindow* form = nullptr;
    ModalScript script;
    WaitForForm<NNoteWindow>(script);
    script.Do("type the note", [&] {
        form = FindShown<NNoteWindow>();
        // The form may show an address from an earlier use, and typing would add to it.
        form->GetEmailField().SetText(NString());
        ClickOn(form->GetEmailField());
        NTypeTestText(u"ann@example.org");
        ClickOn(form->GetNoteField());
        NTypeTestText(u"Gr\u00fc\u00dfe, support!");
    });
    // Typed keys pass through the system's input queue and arrive later. A click on OK before that
    // could send half a note.
    script.WaitFor("the keys arrive", [&] {
        // The literal is split because a hex escape takes in all the hex digits that follow: \x9fe
        // would be read as one character.
        return Utf8(form->GetNote()) == "Gr\xc3\xbc\xc3\x9f"
                                        "e, support!";
    });
    script.Do("OK", [&] { ClickOn(*FindControl(*form, "okbutton")); });
    AnswerBox(script, "Wrong hash.", 0);
    // The form returns after the error box closes, so the script waits for it before looking at
    // its fields.
    WaitForForm<NNoteWindow>(script);
    script.Then("the note is still there", [&] {
        EXPECT_EQ(Utf8(form->GetEmail()), "ann@example.org");
        EXPECT_EQ(Utf8(form->GetNote()), "Gr\xc3\xbc\xc3\x9f"
                                         "e, support!");
        return true;
    });
    script.Do("OK again", [&] { ClickOn(*FindControl(*form, "okbutton")); });
    AnswerBox(script, "Your note has successfully been posted.", 0);
    // Up to here the steps have only been recorded. They run while OnContactSupport, called next,
    // keeps its windows open.
    script.Start();
    plugin_->OnContactSupport(FromEditor());
    EXPECT_TRUE(Finished(script)) << script.GetFailure();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The refused request and the repeated one must be alike, which shows that nothing was lost
    // when the form came back.
    for (const auto& request : requests) {
        EXPECT_EQ(request.Field("email"), "ann@example.org");
        EXPECT_EQ(request.Field("text"), "Gr\xc3\xbc\xc3\x9f"
                                         "e, support!");
        EXPECT_EQ(request.Field("subject"), "NTESSELLA (PROG)");
    }
}

TEST_F(OnlineWin32, APresetIsSubmittedFromTheFormByClicksAndKeys) {
    LoopbackServer server({Reply::Ok("")});
    Use(server);
    NNoteWindowWithAttachement* form = nullptr;
    ModalScript script;
    WaitForForm<NNoteWindowWithAttachement>(script);
    script.Do("type the name", [&] {
        form = FindShown<NNoteWindowWithAttachement>();
        // All four fields are emptied so that the text of the request depends on the name alone.
        for (NEdit* edit : {&form->GetNameField(), &form->GetEmailField(), &form->GetWebsiteField(),
                            &form->GetNotesField()})
            edit->SetText(NString());
        ClickOn(form->GetNameField());
        NTypeTestText(u"Ann");
    });
    script.WaitFor("the keys arrive", [&] { return Utf8(form->GetName()) == "Ann"; });
    // Sends the key down and up through the system. Enter submits the form here without a click on
    // its button.
    script.Do("Enter", [] { NSendTestInput({NKeyInput(VK_RETURN), NKeyInput(VK_RETURN, KEYEVENTF_KEYUP)}); });
    AnswerBox(script, "Your preset has successfully been submitted.", 0);
    script.Start();
    NSendPreset(*plugin_, editor_);
    EXPECT_TRUE(Finished(script)) << script.GetFailure();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Fields left empty add no line, so the name is the only one after the heading.
    EXPECT_EQ(requests[0].Field("text"), "TESTING PRESET\nName: Ann\n");
    // The preset travels as hexadecimal text in a form field. A missing field becomes an empty
    // string here, which then fails the search for the name.
    const std::optional<std::string> xml =
        testsupport::HexDecode(requests[0].Field("attachementhex").value_or(""));
    // Has to be an ASSERT, since the next check dereferences the optional.
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("name=\"TEST Ann\""), std::string::npos) << *xml;
}

namespace {

/// The forms and boxes of the online services in each built-in look, as PNG files.
class OnlineShots : public OnlineWin32Base, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override { Start(MakeGalleryStyle(GetParam())); }

    /// Script steps: once a window of `W` whose test holds shows, shoot it.
    template <class W> void Shoot(ModalScript& script, const char* what, std::function<bool(W&)> test = {}) {
        // test is copied into the step, which runs after Shoot has returned. Left empty, it
        // accepts the first window of the class; otherwise the wait goes on until it holds.
        script.WaitFor("the window shows", [this, test] {
            W* window = FindShown<W>();
            return window != nullptr && (!test || test(*window));
        });
        // The picture is read from the screen, so the window needs time to be painted first.
        script.Pause(400);
        script.Do("shoot", [this, what] {
            // Looked up again instead of being passed on from the wait, since the steps share no
            // state. The file name ends in the look, which keeps the pictures of the looks apart.
            W* window = FindShown<W>();
            const std::string name = std::string("online-") + what + "-" + NameOf(GetParam());
            std::printf("%s\n",
                        SaveScreenshot(ReadScreenPixels(SystemRectOf(HandleOf(*window))), name).c_str());
        });
    }
    // Waits for the box with exactly this text, shoots it and closes it with the given button. A
    // box with another text is not taken by mistake; the wait just goes on.
    void ShootBox(ModalScript& script, const char* what, const std::string& text, int32_t closeWith) {
        Shoot<NMessageDialogWindow>(script, what, [text](NMessageDialogWindow& box) {
            return Utf8(box.GetInfo().GetContent()->GetText()) == text;
        });
        script.Do("close",
                  [this, closeWith] { ClickOn(*FindShown<NMessageDialogWindow>()->GetButton(closeWith)); });
        // Without this wait, a step that follows could still find the old box.
        script.WaitFor("the box closes", [this] { return FindShown<NMessageDialogWindow>() == nullptr; });
    }
};

} // namespace

TEST_P(OnlineShots, TheFormsAndTheUpdateAndSuccessBoxes) {
    // One reply for each of the four commands, in the order of the blocks below. An empty body
    // means success for the note and for the preset.
    LoopbackServer server({Reply::Ok("OK\n8.0\n"), Reply::Ok("OK\n7.10\n"), Reply::Ok(""), Reply::Ok("")});
    Use(server);
    {
        ModalScript script;
        // Closed with No, so the browser is not asked to open a page.
        ShootBox(script, "update-question", kNewer, 1);
        script.Start();
        plugin_->CheckForUpdates();
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
        Settle(150);
    }
    {
        ModalScript script;
        ShootBox(script, "update-none", "No new updates have been found.", 0);
        script.Start();
        plugin_->CheckForUpdates();
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
        Settle(150);
    }
    {
        ModalScript script;
        script.WaitFor("the form shows", [this] { return FindShown<NNoteWindow>() != nullptr; });
        // Sets the texts directly instead of typing them, so the pictures do not depend on when
        // keys arrive.
        script.Do("fill", [this] {
            NNoteWindow& form = *FindShown<NNoteWindow>();
            form.GetEmailField().SetText("ann@example.org");
            form.GetNoteField().SetText("The analyser could show its peak hold in the sonogram too.");
        });
        Shoot<NNoteWindow>(script, "note-form");
        // The form is searched for once more, as its pointer was local to the step that filled it.
        script.Do("OK", [this] { ClickOn(*FindControl(*FindShown<NNoteWindow>(), "okbutton")); });
        ShootBox(script, "note-success", "Your note has successfully been posted.", 0);
        script.Start();
        plugin_->OnContactSupport(FromEditor());
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
        Settle(150);
    }
    {
        ModalScript script;
        script.WaitFor("the form shows",
                       [this] { return FindShown<NNoteWindowWithAttachement>() != nullptr; });
        script.Do("fill", [this] {
            NNoteWindowWithAttachement& form = *FindShown<NNoteWindowWithAttachement>();
            form.GetNameField().SetText("Warm air");
            form.GetEmailField().SetText("ann@example.org");
            // The website and the notes are emptied, so the picture does not show what an earlier
            // run left there.
            form.GetWebsiteField().SetText(NString());
            form.GetNotesField().SetText(NString());
        });
        Shoot<NNoteWindowWithAttachement>(script, "submission-form");
        script.Do("OK",
                  [this] { ClickOn(*FindControl(*FindShown<NNoteWindowWithAttachement>(), "okbutton")); });
        ShootBox(script, "submission-success", "Your preset has successfully been submitted.", 0);
        script.Start();
        NSendPreset(*plugin_, editor_);
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
    }
    // Each of the four commands made one request.
    EXPECT_EQ(server.Requests().size(), 4u);
}

// Runs the case once for each look in kGalleryLooks.
INSTANTIATE_TEST_SUITE_P(Looks, OnlineShots, testing::ValuesIn(kGalleryLooks), TestNameOf);
