/*
 * Builds caption buttons and keeps their switched state behind one pointer, which leads to the
 * button's own flag or to an outside one, so that reading and writing are the same for both.
 */
#include "gui/controls/NCaptionButton.h"

#include <utility>

NCaptionButton::NCaptionButton(NString id, NContentRef content, bool switchable, bool* switched,
                               bool hasValue)
    : flags_(kVisible | kMaySwitchOff | kEnabled), content_(std::move(content)),
      switchedContent_(NMakeEmptyContent()), switched_(switched ? switched : &ownSwitched_),
      hasValue_(hasValue), id_(std::move(id)) {
    flags_.SetFlag(kSwitchable, switchable);
}

NCaptionButton::NCaptionButton(NString id, NContentRef content, bool switchable, bool switched)
    : NCaptionButton(std::move(id), std::move(content), switchable, nullptr, true) {
    // The null passed above bound `switched_` to `ownSwitched_`, so this sets the state in use.
    ownSwitched_ = switched;
}

NCaptionButton::NCaptionButton(NString id, NContentRef content, bool switchable, bool* switchedFlag)
    : NCaptionButton(std::move(id), std::move(content), switchable, switchedFlag, true) {}

void NCaptionButton::SetSwitched(bool on) noexcept {
    *switched_ = on;
    hasValue_ = true;
}
