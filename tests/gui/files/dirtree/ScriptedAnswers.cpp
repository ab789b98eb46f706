// Scripted stand-ins for the modal prompts, so that the commands run without a user.
#include "ScriptedAnswers.h"

#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NFileIcons.h"
#include "support/NTestText.h"

NScriptedAnswers& Answers() {
    static NScriptedAnswers answers;
    return answers;
}

namespace {

void RunHostStep() {
    if (auto step = std::exchange(Answers().duringPrompt, nullptr))
        step();
}

} // namespace

bool NShowEditTextDialog(NContentRef info, NString& text, bool, NControl*, const NString&,
                         const NCharFilter::Interface*, bool) {
    Answers().prompts.push_back(Utf8(info->GetText()) + " [" + Utf8(text) + "]");
    RunHostStep();
    if (Answers().names.empty())
        return false;
    std::optional<NString> answer = Answers().names.front();
    Answers().names.pop_front();
    if (!answer)
        return false;
    text = *answer;
    return true;
}

bool NShowQuestionMessage(NContentRef message, NControl*, bool yesIsDefault, const NString&) {
    Answers().prompts.push_back(Utf8(message->GetText()) + (yesIsDefault ? " [yes]" : " [no]"));
    RunHostStep();
    if (Answers().questions.empty())
        return false;
    const bool yes = Answers().questions.front();
    Answers().questions.pop_front();
    return yes;
}

// Where the system has no shell icons the bitmap stays as it is.
void NLoadFileIcon(const NString&, NBitmap*, int32_t) {}
