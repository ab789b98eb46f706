#pragma once

#include "foundation/text/NString.h"

#include <functional>
#include <string>
#include <vector>

/// The answers that the next text dialogs and questions of a test get, in the order they are asked, and
/// what they asked. A dialog that finds no answer left fails the test and is cancelled.
namespace scripted {

struct Answer {
    enum class Kind { Text, Cancel, Yes, No };
    Kind kind = Kind::Cancel;
    NString text;
    /// Runs while the dialog is open, before it is answered (the host closing the editor, say).
    std::function<void()> during;
};

void Push(Answer answer);
/// The prompts shown so far, as UTF-8, and the texts the text dialogs started with.
const std::vector<std::string>& Prompts();
const std::vector<std::string>& StartTexts();
/// Answers not yet used.
size_t Pending();
void Reset();

} // namespace scripted
