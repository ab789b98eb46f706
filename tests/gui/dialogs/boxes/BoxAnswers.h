#pragma once

/// The four boxes as a user meets them.
enum class Box { Information, Error, Question, QuestionYesDefault };

/// What the user does to a box in front.
enum class BoxAct { Enter, Escape, ClickFirst, ClickSecond };

/// One act on one box and its result. A box that the act leaves open is then closed with Yes, so its
/// answer is true.
struct BoxAnswer {
    Box box;
    BoxAct act;
    /// The answer; false for the boxes without one.
    bool answer;
    /// Whether the act closed the box.
    bool closes;
};

/// The rules by which each box answers Enter, Escape and clicks on its buttons: the same for the windowless
/// desktop and real windows.
inline constexpr BoxAnswer kBoxAnswers[] = {
    {Box::Information, BoxAct::Enter, false, true},
    {Box::Information, BoxAct::Escape, false, true},
    {Box::Information, BoxAct::ClickFirst, false, true},
    {Box::Error, BoxAct::Enter, false, true},
    {Box::Error, BoxAct::Escape, false, true},
    {Box::Error, BoxAct::ClickFirst, false, true},
    // The question's No is the default button: Enter answers No.
    {Box::Question, BoxAct::Enter, false, true},
    {Box::QuestionYesDefault, BoxAct::Enter, true, true},
    {Box::Question, BoxAct::ClickFirst, true, true},
    {Box::Question, BoxAct::ClickSecond, false, true},
    {Box::QuestionYesDefault, BoxAct::ClickSecond, false, true},
    // Escape is no answer to a question: the box stays until the user chooses.
    {Box::Question, BoxAct::Escape, true, false},
    {Box::QuestionYesDefault, BoxAct::Escape, true, false},
};
