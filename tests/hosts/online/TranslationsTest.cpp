// Every fixed text that the online services show goes through the translation table as written.
#include "OnlineTestSupport.h"

#include "gui/dialogs/NNoteWindow.h"
#include "hosts/shell/NSendPreset.h"
#include "support/NMarkedTranslations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace onlinetest;

using OnlineTranslations = OnlineFixture;

// These texts must match the program's own letter for letter, since they serve both as entries of
// the table and as the expected output.
constexpr const char* kIntroduction =
    "You can use this form to contact Nimbrel directly. You can present your notes, opinions, ideas, bugs or "
    "just anything you want our people to know. This way we would like to improve our software as much as "
    "possible!";
// The table holds the sentence with {0} still in it; the version is filled in after the
// translation.
constexpr const char* kNewer =
    "There is a newer version {0} available. Would you like to proceed to the download page?";
constexpr const char* kNoMail =
    "Could not open your mail client. There is probably none configured in your system.";

TEST_F(OnlineTranslations, EveryMessageIsTranslatedAsWritten) {
    // Stands in for a translation table that returns its entries in square brackets, so "X" is
    // shown as "[X]". A text that bypasses the table, or differs from its entry, appears without
    // them and fails the comparison at the end.
    const NMarkedTranslations translations{kConnectionError,
                                           "No new updates have been found.",
                                           kNewer,
                                           kIntroduction,
                                           "You did not specify any note.",
                                           "Your note has successfully been posted.",
                                           "Your preset has successfully been submitted.",
                                           kNoMail};
    const auto marked = [](const std::string& text) { return NMarkedTranslations::Marked(text); };
    // Used up in order: three update checks, the note, then the preset.
    LoopbackServer server({Reply::Ok("OK\n7.10\n"), Reply::Ok("OK\n8.0\n"), Reply::Status(500, "Error", ""),
                           Reply::Ok(""), Reply::Ok("")});
    Use(server);
    std::vector<std::string> shown;
    // Must run before the next Answer, which empties met.
    const auto collect = [&] {
        for (const Met& m : met)
            shown.push_back(m.text);
    };

    for (int32_t check = 0; check < 3; ++check) {
        Answer({[&](NControl& box) {
            // The last button is the single one of a plain box and No in the question, so no pass
            // opens the browser.
            Button(box, dynamic_cast<NMessageDialogWindow&>(box).GetButtonCount() - 1);
        }});
        plugin->CheckForUpdates();
        collect();
    }
    NOnNotifyParams params;
    params.sender = editor;
    std::string introduction;
    Answer({[&](NControl& window) {
                auto* info = dynamic_cast<NStatic*>(FindControl(window, "info"));
                // A missing text shows up as "(none)" in the comparison instead of ending in a
                // null pointer.
                introduction = info != nullptr ? Utf8(info->GetContent()->GetText()) : "(none)";
                auto& form = dynamic_cast<NNoteWindow&>(window);
                // The empty note brings up the refusal first; the form then returns and is sent
                // with "Hello", so one command shows both messages.
                form.GetNoteField().SetText(NString());
                PressButton(form, "okbutton");
            },
            CloseBox(),
            [&](NControl& window) {
                dynamic_cast<NNoteWindow&>(window).GetNoteField().SetText("Hello");
                PressButton(window, "okbutton");
            },
            CloseBox()});
    plugin->OnContactSupport(params);
    collect();
    Answer({[&](NControl& window) { PressButton(window, "okbutton"); }, CloseBox()});
    NSendPreset(*plugin, editor);
    collect();
    // Comes last because the mail text appears only when the mail program refuses.
    Shell::refuse = true;
    Answer({CloseBox()});
    plugin->OnMailSupport(params);
    collect();

    EXPECT_EQ(introduction, marked(kIntroduction));
    // Ten entries: three from the checks, four from the note command, two from the preset and one
    // from the mail. The empty ones are the forms, which are recorded without a text. The question
    // is written out because its brackets enclose the version already filled in.
    std::vector<std::string> expected{
        marked("No new updates have been found."),
        "[There is a newer version 8.0 available. Would you like to proceed to the "
        "download page?]",
        marked(kConnectionError),
        "",
        marked("You did not specify any note."),
        "",
        marked("Your note has successfully been posted."),
        "",
        marked("Your preset has successfully been submitted."),
        marked(kNoMail)};
    EXPECT_EQ(shown, expected);
}

} // namespace
