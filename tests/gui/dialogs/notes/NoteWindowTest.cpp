/*
 * Checks the two note dialogs on a simulated desktop: their controls, their default and translated
 * texts, the data they hand out and the ways to close them. Tests that only inspect a form build
 * it and read its accessors or search its children by ID. Tests that close a form go through
 * RunModal, which queues the user's actions before it enters the modal loop, so the clicks and
 * keys run while ShowModal is still waiting. The typed texts are read after the loop has ended and
 * before the window is deleted.
 */
#include "data/xml/NXMLItem.h"
#include "gui/dialogs/NNoteWindow.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"
#include "support/NMarkedTranslations.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Looks at the direct children alone, not at controls nested deeper, and returns the first one
// whose ID matches. A null result is a normal answer: some tests expect it, so callers that go on
// to use the control check it first.
NControl* FindChild(const NControl& window, const char* id) {
    for (NControl* child : window.GetChildren()) {
        if (child->GetID() == NString(id))
            return child;
    }
    return nullptr;
}

class NoteWindowTest : public NGuiFixture {
protected:
    /// Shows `window` modally while `step` plays the user; the modal result.
    int32_t RunModal(NControl& window, std::function<void()> step) {
        // ShowModal returns only when the window has closed, so the step has to be queued before
        // that call and runs from inside the modal loop. The step itself must close the window, or
        // RunModal never gets to its result.
        Desktop().Post([this, step] {
            Pump();
            step();
        });
        const int32_t result = window.ShowModal(nullptr);
        Desktop().AdvanceClock(200);
        return result;
    }

    void TypeInto(NEdit& edit, const char16_t* text) {
        // The click near the left edge moves the focus into the field, and the typed characters go
        // wherever the focus is. With an empty text the call does nothing but move the focus.
        ClickAt(edit, 4, edit.GetHeight() / 2);
        Desktop().TypeText(NString(text));
    }

    // ASSERT_NE leaves the enclosing function with a plain return, so this helper has to stay
    // void. A missing button ends Press and not the calling test.
    void Press(NControl& window, const char* buttonId) {
        NControl* button = FindChild(window, buttonId);
        ASSERT_NE(button, nullptr) << buttonId;
        ClickAt(*button, button->GetWidth() / 2, button->GetHeight() / 2);
    }
};

// One window gets no caption and no information, the other gets both. The first shows the default
// caption and has no "info" child at all, rather than an empty one; the remaining controls have to
// be the same in both.
TEST_F(NoteWindowTest, NoteFormHasItsFieldsAndTheInfoOnlyWhenGiven) {
    auto& plain = Adopt(std::make_unique<NNoteWindow>(nullptr, "note", NString()));
    auto& explained = Adopt(std::make_unique<NNoteWindow>(
        nullptr, "note2", "Contact",
        NMakeTextStdBitmapContent("Tell us", NStdBitmap::Notice, NContentLayout::ImageLeft)));
    EXPECT_EQ(Utf8(plain.GetCaption()), "Enter your note");
    EXPECT_EQ(Utf8(explained.GetCaption()), "Contact");
    EXPECT_EQ(FindChild(plain, "info"), nullptr);
    auto* info = dynamic_cast<NStaticMultiLine*>(FindChild(explained, "info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Utf8(info->GetContent()->GetText()), "Tell us");

    for (NNoteWindow* window : {&plain, &explained}) {
        EXPECT_EQ(Utf8(window->GetEmailField().GetID()), "email");
        EXPECT_NE(FindChild(*window, "emailLabel"), nullptr);
        EXPECT_EQ(window->GetLinkedControl(), &window->GetNoteField());
        EXPECT_FALSE(window->GetNoteField().GetState().enableSaveState);
        EXPECT_NE(window->GetNoteField().GetKeyboardButton(), nullptr);
        EXPECT_NE(window->GetEmailField().GetKeyboardButton(), nullptr);
        auto* ok = dynamic_cast<NButton*>(FindChild(*window, "okbutton"));
        ASSERT_NE(ok, nullptr);
        EXPECT_NE(FindChild(*window, "cancelbutton"), nullptr);
    }
}

// Runs the same typing through four ways of closing. The modal result tells acceptance from
// cancellation, but the texts stay readable in either case, because cancelling does not clear the
// fields.
TEST_F(NoteWindowTest, NoteFormClosesWithOkOrEnterOrCancelAndKeepsWhatWasTyped) {
    struct Case {
        const char* how;
        int32_t result;
    };
    for (const Case c : {Case{"ok", kModalAccepted}, Case{"enter", kModalAccepted},
                         Case{"cancel", kModalCancelled}, Case{"escape", kModalCancelled}}) {
        auto& window = Adopt(std::make_unique<NNoteWindow>(nullptr, "note", NString()));
        window.EditState().autoSaveState = false;
        // Capturing by reference works here because the step runs inside RunModal, while the
        // window and the case are both still alive.
        const int32_t result = RunModal(window, [&] {
            TypeInto(window.GetEmailField(), u"me@example.org");
            TypeInto(window.GetNoteField(), u"Gr\u00fc\u00dfe");
            const std::string how = c.how;
            if (how == "ok")
                Press(window, "okbutton");
            else if (how == "cancel")
                Press(window, "cancelbutton");
            else if (how == "escape")
                Desktop().KeyDown(kKeyEscape);
            else {
                // Enter in the single-line field goes to the default button.
                TypeInto(window.GetEmailField(), u"");
                // The previous step left the focus in the note field. The empty TypeInto only
                // clicks the e-mail field, so Enter arrives there and the address stays as typed,
                // which the check after the loop confirms.
                Desktop().KeyDown(kKeyEnter);
                Desktop().KeyUp(kKeyEnter);
            }
        });
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_EQ(Utf8(window.GetEmail()), "me@example.org") << c.how;
        // The expected value is a narrow literal, so it equals the UTF-8 result only where the
        // compiler's execution character set is UTF-8.
        EXPECT_EQ(Utf8(window.GetNote()), "Gr\u00fc\u00dfe") << c.how;
        DeleteWindow(window);
    }
}

// The second window exists only to show that a given caption replaces the default one. The field
// checks below all use the first.
TEST_F(NoteWindowTest, SubmissionFormHasFourFieldsWithHintsAndItsExplanation) {
    auto& window = Adopt(std::make_unique<NNoteWindowWithAttachement>("SendPreset", NString()));
    auto& titled = Adopt(std::make_unique<NNoteWindowWithAttachement>("SendPreset2", "Send"));
    EXPECT_EQ(Utf8(window.GetCaption()), "Submit preset");
    EXPECT_EQ(Utf8(titled.GetCaption()), "Send");
    EXPECT_EQ(window.GetOwner(), nullptr);
    struct Field {
        NEdit& edit;
        const char* id;
        const char* hint;
    };
    // The e-mail field is the one without the "Not required" hint; its expected hint is the empty
    // text.
    for (const Field f :
         {Field{window.GetNameField(), "name", "Not required"}, Field{window.GetEmailField(), "email", ""},
          Field{window.GetWebsiteField(), "www", "Not required"},
          Field{window.GetNotesField(), "note", "Not required"}}) {
        EXPECT_EQ(Utf8(f.edit.GetID()), f.id);
        EXPECT_EQ(Utf8(f.edit.GetHint()), f.hint) << f.id;
        EXPECT_NE(f.edit.GetKeyboardButton(), nullptr) << f.id;
        // The notes field is also a single-line edit here. That matters for the keyboard: Enter in
        // a field is expected to reach the default button instead of adding a line.
        EXPECT_EQ(dynamic_cast<NMultiLineEdit*>(&f.edit), nullptr) << f.id;
        // A label is found by the ID of its field plus "Label", for example "www" gives
        // "wwwLabel". Renaming a field therefore means renaming its label too.
        EXPECT_NE(FindChild(window, (std::string(f.id) + "Label").c_str()), nullptr) << f.id;
    }
    auto* info = dynamic_cast<NStaticMultiLine*>(FindChild(window, "info"));
    ASSERT_NE(info, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this compares the
    // beginning of the text and leaves its remainder open.
    EXPECT_EQ(Utf8(info->GetContent()->GetText()).rfind("If you click Ok, current settings will be sent", 0),
              0u);
    EXPECT_EQ(info->GetContent()->GetTextFormat(), 11);
}

// Name, e-mail and website become attributes of the author element, while the notes become its
// value. An empty field leaves its attribute out instead of writing an empty one, and it gets no
// line in the note text, whose heading line is there even when nothing was filled in.
TEST_F(NoteWindowTest, SubmissionFormWritesOnlyTheFieldsThatWereFilled) {
    struct Case {
        const char16_t* name;
        const char16_t* email;
        const char16_t* website;
        const char16_t* notes;
        const char* attributes; // Name|Email|WWW as found, "-" for missing
        const char* value;
        const char* noteText;
    };
    for (const Case c : {
             Case{u"", u"", u"", u"", "-|-|-", "", "TESTING PRESET\n"},
             Case{u"Ann", u"", u"", u"", "Ann|-|-", "", "TESTING PRESET\nName: Ann\n"},
             Case{u"Ann", u"a@b.c", u"ann.org", u"Warm pad", "Ann|a@b.c|ann.org", "Warm pad",
                  "TESTING PRESET\nName: Ann\nE-mail: a@b.c\nWWW: ann.org\nNotes: Warm pad\n"},
             Case{u"", u"", u"", u"Only notes", "-|-|-", "Only notes", "TESTING PRESET\nNotes: Only notes\n"},
         }) {
        NNoteWindowWithAttachement window("SendPreset", NString());
        window.GetNameField().SetText(NString(c.name));
        window.GetEmailField().SetText(NString(c.email));
        window.GetWebsiteField().SetText(NString(c.website));
        window.GetNotesField().SetText(NString(c.notes));
        NXMLItem author;
        window.StoreAuthor(author);
        std::string found;
        // Builds one comparable string, such as "Ann|-|-" when only the name was given. A missing
        // attribute adds "-", so the string is no longer empty after the first round and the
        // separators stay in place.
        for (const char* name : {"Name", "Email", "WWW"}) {
            if (!found.empty())
                found += '|';
            // HasAttribute also selects the attribute that GetAttribute then reads without a name,
            // so the test has to come first for each name.
            found += author.HasAttribute(name) ? Utf8(author.GetAttribute()) : "-";
        }
        EXPECT_EQ(found, c.attributes) << c.noteText;
        EXPECT_EQ(Utf8(author.GetValue()), c.value) << c.noteText;
        EXPECT_EQ(Utf8(window.MakeNoteText()), c.noteText);
    }
}

// Types into one field only, since the form accepts and cancels without the others being filled.
// The website must survive all four ways of closing.
TEST_F(NoteWindowTest, SubmissionFormClosesWithOkOrEnterOrCancelOrEscape) {
    struct Case {
        const char* how;
        int32_t result;
    };
    for (const Case c : {Case{"ok", kModalAccepted}, Case{"enter", kModalAccepted},
                         Case{"cancel", kModalCancelled}, Case{"escape", kModalCancelled}}) {
        auto& window = Adopt(std::make_unique<NNoteWindowWithAttachement>("SendPreset", NString()));
        window.EditState().autoSaveState = false;
        const int32_t result = RunModal(window, [&] {
            TypeInto(window.GetWebsiteField(), u"ann.org");
            const std::string how = c.how;
            if (how == "ok" || how == "cancel") {
                Press(window, how == "ok" ? "okbutton" : "cancelbutton");
            } else {
                // Enter in a field goes to the default button.
                const uint32_t key = how == "enter" ? kKeyEnter : kKeyEscape;
                Desktop().KeyDown(key);
                Desktop().KeyUp(key);
            }
        });
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_EQ(Utf8(window.GetWebsite()), "ann.org") << c.how;
        DeleteWindow(window);
    }
}

TEST_F(NoteWindowTest, TheFormsFixedTextsAreTranslated) {
    const char* const explanation =
        "If you click Ok, current settings will be sent to Nimbrel. We can then make it public in the next "
        "version or even create a template from it. You can specify info about you, which may be seen by "
        "all users of the preset. Creators of good presets may be also awarded by software for free.";
    // Has to be in place before the windows are built, because their captions, labels and hints
    // are expected in marked form right after construction. Being declared first, it is also
    // destroyed after them.
    const NMarkedTranslations translations{"Enter your note", "Submit preset", "E-mail",       "Name",
                                           "Website",         "Notes",         "Not required", explanation};
    const auto marked = [](const char* text) { return NMarkedTranslations::Marked(text); };
    const auto labelOf = [](const NControl& window, const char* id) {
        auto* label = dynamic_cast<NStatic*>(FindChild(window, (std::string(id) + "Label").c_str()));
        // The placeholder turns a missing or wrongly typed label into a failed comparison that
        // names the problem, instead of a null access.
        return label != nullptr ? Utf8(label->GetContent()->GetText()) : std::string("(no label)");
    };

    NNoteWindow note(nullptr, "note", NString());
    EXPECT_EQ(Utf8(note.GetCaption()), marked("Enter your note"));
    EXPECT_EQ(labelOf(note, "email"), marked("E-mail"));

    NNoteWindowWithAttachement submission("SendPreset", NString());
    EXPECT_EQ(Utf8(submission.GetCaption()), marked("Submit preset"));
    struct Field {
        const char* id;
        const char* label;
        NEdit& edit;
        bool hinted;
    };
    for (const Field f : {Field{"name", "Name", submission.GetNameField(), true},
                          Field{"email", "E-mail", submission.GetEmailField(), false},
                          Field{"www", "Website", submission.GetWebsiteField(), true},
                          Field{"note", "Notes", submission.GetNotesField(), true}}) {
        EXPECT_EQ(labelOf(submission, f.id), marked(f.label));
        // The e-mail field has no hint, and its expected text is plain empty rather than a marked
        // empty text.
        EXPECT_EQ(Utf8(f.edit.GetHint()), f.hinted ? marked("Not required") : "") << f.id;
    }
    auto* info = dynamic_cast<NStaticMultiLine*>(FindChild(submission, "info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Utf8(info->GetContent()->GetText()), marked(explanation));
}

} // namespace
