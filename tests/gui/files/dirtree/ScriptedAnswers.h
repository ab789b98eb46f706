#pragma once

#include "foundation/text/NString.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The answers the next prompts of the folder commands get, in order, and what they were asked. An
/// edit answer of none is Cancel; a prompt without a queued answer is cancelled too.
struct NScriptedAnswers {
    std::deque<std::optional<NString>> names;
    std::deque<bool> questions;
    /// Run while a prompt is open, as a host may act during a modal loop.
    std::function<void()> duringPrompt;
    std::vector<std::string> prompts;

    void Reset() { *this = NScriptedAnswers(); }
};

NScriptedAnswers& Answers();

/// Answers the dialog in front (a text entry or a question) from `Answers()`; run it as a desktop step.
void AnswerFrontDialog(NWindowSystemWindowless& desktop);
