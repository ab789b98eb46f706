// The update check against the test HTTP server: the request, and what each reply shows.
#include "OnlineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace onlinetest;

using UpdateCheck = OnlineFixture;

constexpr const char* kNoUpdates = "No new updates have been found.";

TEST_F(UpdateCheck, AsksForTheProductAndAnswersByTheVersionNamed) {
    // The three boxes that a check can end in; each case names the one it expects.
    enum class Shows { NoUpdates, Question, Error };
    struct Case {
        const char* what;
        // Served in order, one for each request, so a case with a redirect needs two.
        std::vector<Reply> replies;
        Shows shows;
        // Read for Question alone; the other cases leave it empty.
        std::string version;
    };
    // The first line decides: if it is not OK, in upper or lower case, there are no updates. After
    // OK the second line is compared with the running version, 7.10, for being different and not
    // for being higher, so 7.2 asks just as 8.0 does. OK without a version is a connection error,
    // as are an empty body and a bad status, even where the 404 page carries a well-formed answer.
    // One redirect is followed; a second one is an error.
    const Case cases[] = {
        {"the same version", {Reply::Ok("OK\n7.10\n")}, Shows::NoUpdates, ""},
        {"the same in other case, line ends and no last line end",
         {Reply::Ok("ok\r\n7.10")},
         Shows::NoUpdates,
         ""},
        {"a newer version", {Reply::Ok("OK\n8.0\nignored\n")}, Shows::Question, "8.0"},
        {"an older version asks as well", {Reply::Ok("OK\n7.2\n")}, Shows::Question, "7.2"},
        {"after a redirect to another path",
         {Reply::Redirect("/moved/check.php"), Reply::Ok("OK\n8.1\n")},
         Shows::Question,
         "8.1"},
        {"a product the server does not know", {Reply::Ok("ERROR\n8.0\n")}, Shows::NoUpdates, ""},
        {"a long body without line ends", {Reply::Ok(std::string(1 << 20, 'x'))}, Shows::NoUpdates, ""},
        {"a zlib body", {Reply::Zlib("OK\n8.0\n")}, Shows::NoUpdates, ""},
        {"an error page", {Reply::Status(404, "Not Found", "OK\n8.0\n")}, Shows::Error, ""},
        {"a server error", {Reply::Status(500, "Internal Server Error", "")}, Shows::Error, ""},
        {"a redirect too many", {Reply::Redirect("/a.php"), Reply::Redirect("/b.php")}, Shows::Error, ""},
        {"OK without a second line", {Reply::Ok("OK")}, Shows::Error, ""},
        {"OK with an empty second line", {Reply::Ok("OK\n\n")}, Shows::Error, ""},
        {"an empty body", {Reply::Ok("")}, Shows::Error, ""},
        {"a body cut off", {Reply::CutOff("OK\n8.0\n", 3)}, Shows::Error, ""},
        {"no reply", {Reply::Raw("")}, Shows::Error, ""},
    };
    for (const Case& c : cases) {
        // Each case has its own server, so Use has to be called again with the new address before
        // the check.
        LoopbackServer server(c.replies);
        Use(server);
        // The list is static and would otherwise carry addresses from one pass to the next.
        Shell::opened.clear();
        // A question is answered No here.
        Answer({[&](NControl& box) { Button(box, c.shows == Shows::Question ? 1 : 0); }});
        plugin->CheckForUpdates();
        EXPECT_TRUE(Answered()) << c.what;
        // met[0] is read below, so a wrong count has to end the test here.
        ASSERT_EQ(met.size(), 1u) << c.what;
        EXPECT_EQ(met[0].owner, editor) << c.what;
        switch (c.shows) {
        case Shows::NoUpdates:
            EXPECT_EQ(met[0].kind, "Information") << c.what;
            EXPECT_EQ(met[0].text, kNoUpdates) << c.what;
            break;
        case Shows::Question:
            EXPECT_EQ(met[0].kind, "Question") << c.what;
            EXPECT_EQ(met[0].text, "There is a newer version " + c.version +
                                       " available. Would you like to proceed to the download page?")
                << c.what;
            break;
        case Shows::Error:
            EXPECT_EQ(met[0].kind, "Error") << c.what;
            EXPECT_EQ(met[0].text, kConnectionError) << c.what;
            break;
        }
        // Holds for the question as well, because it was answered No.
        EXPECT_TRUE(Shell::opened.empty()) << c.what;

        const auto requests = server.Requests();
        ASSERT_FALSE(requests.empty()) << c.what;
        // The first request is the one the check itself makes; after a redirect there is a second
        // for the new path, which is not looked at.
        EXPECT_EQ(requests[0].method, "GET") << c.what;
        EXPECT_EQ(requests[0].target, "/updatecheck.php?cmd=check&product=NTessella") << c.what;
        EXPECT_EQ(requests[0].Header("Host"), server.Address()) << c.what;
    }
}

TEST_F(UpdateCheck, YesOpensTheDownloadPageOnTheServerInTheBrowser) {
    LoopbackServer server({Reply::Ok("OK\n8.0\n"), Reply::Ok("OK\n8.0\n")});
    Use(server);
    // Yes is the question's default button: Enter answers it.
    Answer({[&](NControl&) {
        Desktop().KeyDown(kKeyEnter);
        Desktop().KeyUp(kKeyEnter);
    }});
    plugin->CheckForUpdates();
    EXPECT_TRUE(Answered());
    // The page has the same path as the check, with cmd=redirect in place of cmd=check. It goes to
    // the browser, not through the plug-in's own client.
    EXPECT_EQ(Shell::opened, std::vector<std::string>{"http://" + server.Address() +
                                                      "/updatecheck.php?cmd=redirect&product=NTessella"});

    // A browser that cannot be opened is one more way of not reaching the server.
    Shell::refuse = true;
    // Button 0 is Yes. The question comes up as before, and the error box follows once the browser
    // has refused.
    Answer({[&](NControl& box) { Button(box, 0); }, CloseBox()});
    plugin->CheckForUpdates();
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[1].kind, "Error");
    EXPECT_EQ(met[1].text, kConnectionError);
    EXPECT_EQ(met[1].owner, editor);
}

TEST_F(UpdateCheck, NoServerOrASilentOneShowsTheConnectionErrorOnce) {
    {
        // Lives just long enough to supply an address. After the block nothing answers there, so
        // the check meets a server that is gone.
        LoopbackServer gone;
        Use(gone);
    }
    Answer({CloseBox()});
    plugin->CheckForUpdates();
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0].text, kConnectionError);

    // The client gives up after its time-out (30 s).
    LoopbackServer silent({Reply::Silence()});
    Use(silent);
    Answer({CloseBox()});
    plugin->CheckForUpdates();
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0].text, kConnectionError);
    // One connection means that the check does not try again after the time-out.
    EXPECT_EQ(silent.Connections(), 1);
}

TEST_F(UpdateCheck, AHostThatDeletesThePlugInWhileTheQuestionIsOpenEndsTheCheck) {
    LoopbackServer server({Reply::Ok("OK\n8.0\n")});
    Use(server);
    // The step presses no button: it takes away the plug-in and the editor that owns the open
    // question.
    Answer({[&](NControl&) {
        editor = nullptr;
        plugin.reset();
    }});
    // No more steps: the box, its owner gone, ends as No; nothing is opened and the plug-in is not touched.
    NNimbrelAudioEffectPlugin& shell = *plugin;
    // Called through the reference because the smart pointer is emptied during the call; shell is
    // dangling afterwards.
    shell.CheckForUpdates();
    // Proves that the step ran, and so that the question did come up.
    EXPECT_EQ(plugin, nullptr);
    EXPECT_TRUE(Shell::opened.empty());
}

} // namespace
