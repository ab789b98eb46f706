// "Submit preset" against the test HTTP server: what reaches the note endpoint, decoded as the maker's
// server decodes it (form, hexadecimal, XML), and what the user sees.
#include "OnlineTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "gui/dialogs/NNoteWindow.h"
#include "hosts/shell/NSendPreset.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

using namespace onlinetest;

// The document is written to memory first and its bytes are copied into the string before the
// stream goes. Comparing two items as such text covers names, attributes, values and nested items
// in one check.
std::string Serialized(const NXMLItem& item) {
    NMemoryStream stream;
    item.WriteDocument(stream, true, "utf-8");
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

/// "NTessellapresets", a local date and time as "2026-12-30 09:05:00", ".xml".
bool IsAttachmentName(const std::string& name) {
    // Each '0' stands for one digit and every other character for itself. Only the shape is
    // checked: "2026-12-30 09:05:00" passes, and so would a month of 99.
    const std::string pattern = "NTessellapresets0000-00-00 00:00:00.xml";
    // Equal lengths keep pattern[i] in range below and rule out text before or after the name.
    if (name.size() != pattern.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold.
        if (pattern[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
            return false;
    }
    return true;
}

/// The attachment of a submission: hexadecimal text of an XML document.
NXMLItem Attachment(const testsupport::Request& request) {
    NXMLItem document;
    const std::optional<std::string> xml =
        testsupport::HexDecode(request.Field("attachementhex").value_or(""));
    EXPECT_TRUE(xml) << "the attachment is no hexadecimal text";
    // An ASSERT cannot leave a function that returns a value, so the failure is recorded above and
    // an empty document goes back to the caller.
    if (!xml)
        return document;
    NMemoryStream stream;
    stream.Write(xml->data(), static_cast<int32_t>(xml->size()));
    // Writing leaves the position at the end, so without the rewind the load would find nothing to
    // read.
    stream.Seek(0, NSeekOrigin::Start);
    EXPECT_TRUE(document.LoadFromStream(stream));
    return document;
}

class SendPreset : public OnlineFixture {
protected:
    /// A step in the submission form; anything else in front fails the case and is closed.
    Step InForm(std::function<void(NNoteWindowWithAttachement& form)> act) {
        // `act` is captured by copy because the step runs later, from the desktop's queue, when
        // the parameter of InForm is gone.
        return [this, act](NControl& window) {
            auto* form = dynamic_cast<NNoteWindowWithAttachement*>(&window);
            if (form == nullptr) {
                ADD_FAILURE() << "no submission form in front but " << Utf8(window.GetID());
                // A step has to close its window. Left open, the modal window would keep
                // NSendPreset from returning and the case would hang instead of failing.
                Desktop().CloseBySystem(window);
                return;
            }
            act(*form);
        };
    }
    /// The user empties the fields (the form shows what was typed the last time), types, and sends.
    Step Fill(const char16_t* name, const char16_t* email, const char16_t* website, const char16_t* notes) {
        // The pointers are copied, not the text, so callers must pass strings that outlive the
        // step, as literals do.
        return InForm([=, this](NNoteWindowWithAttachement& form) {
            const std::pair<NEdit*, const char16_t*> fields[] = {{&form.GetNameField(), name},
                                                                 {&form.GetEmailField(), email},
                                                                 {&form.GetWebsiteField(), website},
                                                                 {&form.GetNotesField(), notes}};
            for (const auto& [edit, text] : fields) {
                edit->SetText(NString());
                // An empty argument leaves the field as just cleared, without a click in it.
                if (*text != 0)
                    Type(*edit, text);
            }
            PressButton(form, "okbutton");
        });
    }
    /// The settings the plug-in stores now, as the submitted preset named `name` holds them.
    std::string ExpectedPreset(const char* name) {
        // Built from the live plug-in, so call it while the plug-in exists and before its settings
        // change from those submitted.
        NXMLItem preset("preset");
        NStoreContext context(NStoreContext::Direction::Store, preset);
        plugin->StoreSettings(context);
        preset.SetAttribute("name", NString::FromNarrow(name));
        return Serialized(preset);
    }
};

// An empty reply body counts as success here; a body with text is shown as an error in the later
// cases.
TEST_F(SendPreset, SubmitsTheCurrentSettingsAsATestPresetWithItsAuthor) {
    LoopbackServer server({Reply::Ok("")});
    Use(server);
    const NControl* form = nullptr;
    // Written out instead of a plain Fill to note which window the form is. Fill only builds a
    // step, hence the second call with the window. The pointer is later compared, never followed,
    // as the form is closed by then.
    Answer({[&](NControl& window) {
                form = &window;
                EXPECT_EQ(Utf8(window.GetCaption()), "Submit preset");
                Fill(u"Ann", u"a@b.c", u"ann.org", u"Warm pad")(window);
            },
            CloseBox()});
    // Returns only when the modal windows are done, so the steps must be queued before it.
    NSendPreset(*plugin, editor);
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[0].kind, "SendPreset");
    EXPECT_EQ(met[0].owner, editor);
    EXPECT_EQ(met[1].kind, "Information");
    EXPECT_EQ(met[1].text, "Your preset has successfully been submitted.");
    // The success box belongs to the form, so the form is still there when it shows.
    EXPECT_EQ(met[1].owner, form);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.path, "/submitnoteprog.php");
    // The lists are compared in order, so a field that moves fails as well as one missing or
    // added.
    EXPECT_EQ(request.FieldNames(), (std::vector<std::string>{"email", "text", "subject", "hash",
                                                              "attachementname", "attachementhex"}));
    EXPECT_EQ(request.Field("email"), "a@b.c");
    EXPECT_EQ(request.Field("text"),
              "TESTING PRESET\nName: Ann\nE-mail: a@b.c\nWWW: ann.org\nNotes: Warm pad\n");
    EXPECT_EQ(request.Field("subject"), "NTESSELLA (PRESET)");
    EXPECT_EQ(request.Field("hash"), Hash("NTESSELLA (PRESET)", "a@b.c"));
    EXPECT_TRUE(IsAttachmentName(request.Field("attachementname").value_or("")))
        << request.Field("attachementname").value_or("");

    NXMLItem document = Attachment(request);
    EXPECT_EQ(Utf8(document.GetName()), "TESTINGPRESET");
    ASSERT_EQ(document.GetSubItemCount(), 2);
    EXPECT_EQ(Serialized(*document.GetSubItemAt(0)), ExpectedPreset("TEST Ann"));
    NXMLItem& author = *document.GetSubItemAt(1);
    EXPECT_EQ(Utf8(author.GetName()), "AUTHOR");
    // The fallback "-" tells a missing attribute from one that is present but empty.
    EXPECT_EQ(Utf8(author.GetAttributeOr("Name", "-")), "Ann");
    EXPECT_EQ(Utf8(author.GetAttributeOr("Email", "-")), "a@b.c");
    EXPECT_EQ(Utf8(author.GetAttributeOr("WWW", "-")), "ann.org");
    EXPECT_EQ(Utf8(author.GetValue()), "Warm pad");
}

TEST_F(SendPreset, AnEmptyFormSendsAnUnnamedTestPresetWithoutAuthor) {
    LoopbackServer server({Reply::Ok("")});
    Use(server);
    Answer({Fill(u"", u"", u"", u""), CloseBox()});
    NSendPreset(*plugin, editor);
    EXPECT_TRUE(Answered());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Field("email"), "");
    EXPECT_EQ(requests[0].Field("text"), "TESTING PRESET\n");
    EXPECT_EQ(requests[0].Field("hash"), Hash("NTESSELLA (PRESET)", ""));
    NXMLItem document = Attachment(requests[0]);
    ASSERT_EQ(document.GetSubItemCount(), 2);
    // The prefix "TEST " is joined to an empty name, so its trailing space stays.
    EXPECT_EQ(Serialized(*document.GetSubItemAt(0)), ExpectedPreset("TEST "));
    // The author item is still sent, as the count of two shows, but without attributes or text.
    EXPECT_EQ(document.GetSubItemAt(1)->GetAttributes().GetCount(), 0);
    EXPECT_EQ(Utf8(document.GetSubItemAt(1)->GetValue()), "");
}

// Three attempts give six windows, a form and a box each: a reply with text, a reply cut short,
// then an empty one.
TEST_F(SendPreset, AFailedSubmissionShowsWhyThenTheFormAsItWasUntilOneSucceeds) {
    LoopbackServer server({Reply::Ok("Server full."), Reply::CutOff("Server full.", 2), Reply::Ok("")});
    Use(server);
    // Types nothing before sending again, so the values it checks can only be those kept from the
    // first attempt.
    const Step still = InForm([this](NNoteWindowWithAttachement& form) {
        EXPECT_EQ(Utf8(form.GetName()), "Ann");
        EXPECT_EQ(Utf8(form.GetNotes()), "Warm pad");
        PressButton(form, "okbutton");
    });
    Answer({Fill(u"Ann", u"", u"", u"Warm pad"), CloseBox(), still, CloseBox(), still, CloseBox()});
    NSendPreset(*plugin, editor);
    EXPECT_TRUE(Answered());
    std::vector<std::string> seen;
    // A form has no text in `met` and gives just "SendPreset"; a box gives "Error: Server full.".
    for (const Met& m : met)
        seen.push_back(m.kind + (m.text.empty() ? "" : ": " + m.text));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "SendPreset", "Error: Server full.", "SendPreset",
                        "Error: The connection ended before the whole reply had arrived.", "SendPreset",
                        "Information: Your preset has successfully been submitted."}));
    // Unlike the success box, an error box belongs to the editor, not to the form.
    EXPECT_EQ(met[1].owner, editor);
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(SendPreset, CancelSendsNothing) {
    LoopbackServer server;
    Use(server);
    Answer({[&](NControl& window) { PressButton(window, "cancelbutton"); }});
    NSendPreset(*plugin, editor);
    EXPECT_TRUE(Answered());
    EXPECT_EQ(met.size(), 1u);
    // Counts connections rather than requests, so even one opened without sending would fail.
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(SendPreset, AHostThatDeletesThePlugInWhileTheFormIsOpenEndsTheCommand) {
    LoopbackServer server;
    Use(server);
    // Both are taken beforehand because the step empties the fixture's own pointers while
    // NSendPreset is still running with these arguments.
    NAudioEffectPluginToAudioPluginAdapter& adapter = *plugin;
    NControl* parent = editor;
    Answer({InForm([&](NNoteWindowWithAttachement& form) {
                Type(form.GetNameField(), u"Ann");
                // Cleared first, so the fixture keeps no pointer to a window that goes with the
                // plug-in. Nothing may touch `form` after the reset.
                editor = nullptr;
                plugin.reset();
            }),
            [](NControl&) { ADD_FAILURE() << "a window after the editor went"; }});
    NSendPreset(adapter, parent);
    // The last step is a sentinel that must stay unplayed, so false is the wanted result. If its
    // posted run comes during teardown, it does nothing, since the destructor clears `answering_`
    // first.
    EXPECT_FALSE(Answered());
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(SendPreset, AHostThatDeletesThePlugInWhileAnErrorIsShownEndsTheCommand) {
    LoopbackServer server({Reply::Ok("Server full.")});
    Use(server);
    NAudioEffectPluginToAudioPluginAdapter& adapter = *plugin;
    NControl* parent = editor;
    // The form is already sent here, and the plug-in goes while the box with "Server full." is in
    // front.
    Answer({Fill(u"Ann", u"", u"", u""),
            [&](NControl&) {
                editor = nullptr;
                plugin.reset();
            },
            [](NControl&) { ADD_FAILURE() << "the form came back after the editor went"; }});
    NSendPreset(adapter, parent);
    EXPECT_FALSE(Answered());
    ASSERT_EQ(met.size(), 2u);
    EXPECT_EQ(met[1].kind, "Error");
    // The one request is the attempt that failed; nothing is sent again after the deletion.
    EXPECT_EQ(server.Requests().size(), 1u);
}

} // namespace
