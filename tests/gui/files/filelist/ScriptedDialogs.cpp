// The text dialog and the question box of the dialogs package, answered from the test's script.
#include "ScriptedDialogs.h"

#include "data/support/DataTestSupport.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"

#include <gtest/gtest.h>

#include <deque>

namespace scripted {
namespace {

// The script and both records belong to the whole process and carry over from one test to the next
// until Reset empties them.
std::deque<Answer> gAnswers;
std::vector<std::string> gPrompts;
std::vector<std::string> gStartTexts;

// The prompt is recorded before an answer is looked for, so Prompts also holds the dialog that
// found none.
Answer Next(const NContentRef& message) {
    gPrompts.push_back(testsupport::Utf8(message ? message->GetText() : NString()));
    if (gAnswers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << gPrompts.back();
        return Answer{};
    }
    // The answer leaves the queue before `during` runs, so a dialog opened from that callback
    // takes the following answer, not this one again.
    Answer answer = std::move(gAnswers.front());
    gAnswers.pop_front();
    if (answer.during)
        answer.during();
    return answer;
}

} // namespace

void Push(Answer answer) {
    gAnswers.push_back(std::move(answer));
}

const std::vector<std::string>& Prompts() {
    return gPrompts;
}

const std::vector<std::string>& StartTexts() {
    return gStartTexts;
}

size_t Pending() {
    return gAnswers.size();
}

void Reset() {
    gAnswers.clear();
    gPrompts.clear();
    gStartTexts.clear();
}

} // namespace scripted

// The caller's text changes only on a Text answer; with every other kind it keeps its value.
bool NShowEditTextDialog(NContentRef info, NString& text, bool, NControl*, const NString&,
                         const NCharFilter::Interface*, bool) {
    scripted::gStartTexts.push_back(testsupport::Utf8(text));
    const scripted::Answer answer = scripted::Next(info);
    if (answer.kind != scripted::Answer::Kind::Text)
        return false;
    text = answer.text;
    return true;
}

// Only Yes counts as agreement: No, Cancel, Text and an empty script all return false.
bool NShowQuestionMessage(NContentRef message, NControl*, bool, const NString&) {
    return scripted::Next(message).kind == scripted::Answer::Kind::Yes;
}
