/*
 * Turns the text of a script into a list of steps, checking each line against a table that gives
 * the verb's count of numbers and whether text follows. A line is cut at its comment, then read as
 * verb, numbers and remaining text in that order. The first line that does not fit throws, so a
 * caller gets either the whole list or none of it. What the numbers and texts mean is not checked
 * here.
 */
#include "HostScript.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace nthost {

namespace {

/// The numbers each verb takes before its text: at least, at most; and whether text follows.
struct Shape {
    std::size_t least;
    std::size_t most;
    bool text;
};

const std::map<std::string, Shape>& Shapes() {
    // Built once, on the first call. The 41 of "measure" is the seconds plus 20 pairs of frequency
    // and gain. "shot-window" has a single text, so its name and caption arrive together in one
    // string.
    static const std::map<std::string, Shape> shapes = {
        {"wait", {1, 1, false}},        {"move", {2, 2, false}},       {"press", {0, 0, false}},
        {"release", {0, 0, false}},     {"rpress", {0, 0, false}},     {"rrelease", {0, 0, false}},
        {"click", {2, 2, false}},       {"drag", {4, 5, false}},       {"wheel", {1, 1, false}},
        {"key", {0, 0, true}},          {"size", {2, 2, false}},       {"shot", {0, 0, true}},
        {"window", {0, 0, true}},       {"shot-window", {0, 0, true}}, {"close", {0, 0, true}},
        {"gone", {0, 0, true}},         {"click-in", {2, 2, true}},    {"shot-area", {4, 4, true}},
        {"resize", {2, 2, false}},      {"reopen", {0, 0, false}},     {"say", {0, 0, true}},
        {"shot-top", {0, 0, true}},     {"gone-top", {0, 0, false}},   {"move-in", {2, 2, true}},
        {"click-right", {2, 2, false}}, {"measure", {1, 41, false}},   {"key-down", {0, 0, true}},
        {"key-up", {0, 0, true}},       {"prefilter", {1, 1, false}},  {"top", {0, 0, false}},
    };
    return shapes;
}

} // namespace

std::vector<ScriptStep> ParseScript(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut happens before any other reading, so a '#' inside a caption or a text ends it
        // too.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        ScriptStep step;
        step.line = number;
        // Blank and comment lines yield no step but still count, so line numbers match the script.
        if (!(words >> step.verb))
            continue;
        const auto shape = Shapes().find(step.verb);
        if (shape == Shapes().end())
            throw std::invalid_argument("script line " + std::to_string(number) + ": unknown step " +
                                        step.verb);
        std::string word;
        // The count is tested before a word is taken, so the word after the last number stays in
        // the stream for the text: "click-in 10 20 Open file" gives 10, 20 and "Open file".
        while (step.numbers.size() < shape->second.most && words >> word) {
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 10);
            // A word must be a number to its last character, so "12px" is refused. The range check
            // keeps the cast to int lossless.
            if (word.empty() || *end != 0 || value < -100000 || value > 100000)
                throw std::invalid_argument("script line " + std::to_string(number) + ": bad number " + word);
            step.numbers.push_back(int(value));
        }
        if (step.numbers.size() < shape->second.least)
            throw std::invalid_argument("script line " + std::to_string(number) + ": " + step.verb +
                                        " needs " + std::to_string(shape->second.least) + " numbers");
        // When the numbers have used up the line, nothing is read and the text stays empty.
        std::getline(words >> std::ws, step.text);
        while (!step.text.empty() && (step.text.back() == ' ' || step.text.back() == '\r'))
            step.text.pop_back();
        // Equal flags mean a mismatch: text wanted and empty, or not wanted and present.
        if (shape->second.text == step.text.empty())
            throw std::invalid_argument("script line " + std::to_string(number) + ": " + step.verb +
                                        (shape->second.text ? " needs a text" : " takes no text"));
        steps.push_back(std::move(step));
    }
    return steps;
}

} // namespace nthost
