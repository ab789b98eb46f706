/*
 * Plays the user for modal prompts: a desktop step looks at the control in front, records what it
 * asks, runs an optional host action and closes it with the next queued answer. Queues, recorded
 * prompts and host action sit in one object shared by the whole process, so they carry over until
 * someone resets them.
 */
#include "ScriptedAnswers.h"

#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestText.h"

NScriptedAnswers& Answers() {
    static NScriptedAnswers answers;
    return answers;
}

void AnswerFrontDialog(NWindowSystemWindowless& desktop) {
    NControl* front = desktop.GetForegroundControl();
    NScriptedAnswers& answers = Answers();
    const NControlWatch dialog = front != nullptr ? front->Watch() : NControlWatch();
    // The exchange empties the slot before the call, so the step runs for one prompt only and may
    // itself store a new one.
    const auto runHostStep = [&] {
        if (auto step = std::exchange(answers.duringPrompt, nullptr))
            step();
    };
    if (auto* edit = dynamic_cast<NEditTextDialog*>(front)) {
        const NString info =
            edit->GetInfo() != nullptr ? edit->GetInfo()->GetContent()->GetText() : NString();
        answers.prompts.push_back(Utf8(info) + " [" + Utf8(edit->GetEditor().GetText()) + "]");
        runHostStep();
        // The host step may have destroyed the dialog. The raw pointer would then dangle, so leave
        // before touching it, with the queued answer still unused.
        if (!dialog.IsAlive())
            return;
        std::optional<NString> answer;
        if (!answers.names.empty()) {
            answer = answers.names.front();
            answers.names.pop_front();
        }
        if (answer)
            edit->GetEditor().SetText(*answer);
        edit->CloseWindow(answer ? kModalAccepted : kModalCancelled);
    } else if (auto* box = dynamic_cast<NMessageDialogWindow*>(front)) {
        answers.prompts.push_back(Utf8(box->GetInfo().GetContent()->GetText()));
        runHostStep();
        if (!dialog.IsAlive())
            return;
        bool yes = false;
        if (!answers.questions.empty()) {
            yes = answers.questions.front();
            answers.questions.pop_front();
        }
        box->CloseWindow(yes ? kModalYes : kModalNo);
    }
}
