// Drives an edit as a user would, from arbitrary bytes: the first bytes choose single- or multi-line,
// wrapping, the width, the filter, the maximum length, the show character and the keyboard button; then each
// step types a character, presses a key with modifiers, clicks, double-clicks or drags, turns the wheel,
// pastes arbitrary text (or finds the clipboard empty or holding an unterminated block), runs a context
// command, calls a setter or lets the cursor blink. After every step the text model must hold its invariants
// and its lines must be those a layout from scratch makes; every step is painted.

#include "../GuiFuzz.h"
#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/system/NClipboard.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NEdit.h"
#include "support/NTestStyle.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using guifuzz::Check;

guifuzz::FuzzDesktop& TheDesktop() {
    static guifuzz::FuzzDesktop* const desktop = new guifuzz::FuzzDesktop("edittext fuzz");
    return *desktop;
}

/// Reads the input a byte at a time; 0 once it is used up.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const noexcept { return position_ >= size_; }
    uint8_t Byte() noexcept { return position_ < size_ ? data_[position_++] : 0; }
    char16_t Unit() noexcept { return static_cast<char16_t>(Byte() | Byte() << 8); }
    /// Mostly small, sometimes anything.
    int64_t Number() noexcept {
        const uint8_t kind = Byte();
        if (kind < 200)
            return kind % 40 - 5;
        int64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | Byte();
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

constexpr uint32_t kKeys[] = {8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 46, 'A', 'C', 'V', 'X', '0'};
const NCharFilter::Interface* const kFilters[] = {&NAllFilter, &NIntegerFilter, &NFloatFilter,
                                                  &NLettersFilter};

void PutOnClipboard(Input& input) {
    const uint8_t kind = input.Byte() % 4;
    if (kind == 0) {
        // Something, but no text.
        NSetClipboardData(NRegisterClipboardFormat("Other"), {1, 2});
        return;
    }
    std::vector<uint8_t> block(input.Byte() * (kind == 3 ? 9 : 1) + (kind == 2 ? 1 : 0));
    for (uint8_t& byte : block)
        byte = input.Byte();
    if (block.empty())
        block.push_back(0);
    // An odd length or no terminator, as other programs leave them.
    NSetClipboardData(NClipboard::kUnicodeText, block);
}

void Step(Input& input, NEdit& edit, NWindowSystemWindowless& desktop) {
    const uint8_t operation = input.Byte() % 12;
    const auto modifiers = static_cast<uint8_t>(input.Byte() & (kModCtrl | kModShift | kModAlt));
    const auto x = static_cast<int32_t>(input.Byte()) - 20;
    const auto y = static_cast<int32_t>(input.Byte() % 80) - 10;
    const NRect place = desktop.GetWindowRect(*edit.GetWindow());
    const int32_t screenX = place.left + edit.GetWindowX() + x;
    const int32_t screenY = place.top + edit.GetWindowY() + y;
    desktop.SetHeldKeys(modifiers);
    switch (operation) {
    case 0:
    case 1: {
        NString typed;
        typed.AppendRepeated(input.Unit(), 1);
        desktop.TypeText(typed);
        break;
    }
    case 2: {
        const uint32_t key = kKeys[input.Byte() % std::size(kKeys)];
        desktop.KeyDown(key);
        desktop.KeyUp(key);
        break;
    }
    case 3:
        desktop.MovePointer(screenX, screenY);
        desktop.Click(kModLeftButton);
        break;
    case 4:
        desktop.MovePointer(screenX, screenY);
        desktop.DoubleClick(kModLeftButton);
        break;
    case 5:
        desktop.MovePointer(screenX, screenY);
        desktop.PressButton(kModLeftButton);
        desktop.MovePointer(screenX + static_cast<int8_t>(input.Byte()),
                            screenY + static_cast<int8_t>(input.Byte()));
        desktop.ReleaseButton(kModLeftButton);
        break;
    case 6:
        desktop.MovePointer(screenX, screenY);
        desktop.TurnWheel(static_cast<int8_t>(input.Byte()) * 10);
        break;
    case 7:
        PutOnClipboard(input);
        desktop.SetHeldKeys(kModCtrl);
        desktop.KeyDown('V');
        desktop.KeyUp('V');
        break;
    case 8:
        edit.OnMenuItem(static_cast<int32_t>(input.Number() % 6));
        break;
    case 9:
        edit.SetSelection(input.Number(), input.Number());
        edit.SetCursorPosition(input.Number());
        break;
    case 10:
        switch (input.Byte() % 5) {
        case 0:
            edit.SetMaxLength(input.Number());
            break;
        case 1:
            edit.SetOption(NEdit::Option::WrapLines, !edit.HasOption(NEdit::Option::WrapLines));
            break;
        case 2:
            edit.SetSize(static_cast<int32_t>(input.Byte()) + 4, edit.GetHeight());
            break;
        case 3:
            edit.SetText(NString::FromNarrow(std::string(input.Byte() % 90, 'w').append(" a\nb").c_str()));
            break;
        default:
            edit.SetOption(NEdit::Option::ReadOnly, !edit.HasOption(NEdit::Option::ReadOnly));
            break;
        }
        break;
    default:
        desktop.AdvanceClock(NEdit::kBlinkMilliseconds);
        break;
    }
    desktop.SetHeldKeys(0);
    desktop.ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    desktop.PaintPending();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& desktop = TheDesktop();
    Input input(data, size);
    const uint8_t options = input.Byte();
    auto window = std::make_unique<NWindow>(nullptr, "fuzzwindow", "Fuzz", true);
    NControlState& state = window->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    window->SetCaptionType(NCaptionType::None);
    window->SetWindowRectangle({100, 100, 499, 299});
    const bool keyed = (options & 64) != 0;
    NEdit& edit = (options & 1) != 0 ? window->AddChild<NMultiLineEdit>("edit", "first line\nsecond", keyed)
                                     : window->AddChild<NEdit>("edit", "one line", keyed);
    edit.SetOption(NEdit::Option::WrapLines, (options & 2) != 0);
    edit.SetFilter(*kFilters[(options >> 2) % std::size(kFilters)]);
    if ((options & 16) != 0)
        edit.SetMaxLength(input.Byte());
    if ((options & 32) != 0)
        edit.SetShowCharacter(u'*');
    edit.StorePosition(10, 10);
    edit.StoreSize(static_cast<int32_t>(input.Byte()) + 8, 40 + input.Byte() % 100);
    window->ShowWindow();
    desktop.system->ActivateWindow(*window);
    edit.SetFocus();
    NFont* font = edit.GetStyle()->GetStdFont(edit.GetFont(), &edit, 0);
    NEditFontMetrics metrics(font);
    for (int steps = 0; steps < 200 && !input.AtEnd(); ++steps) {
        Step(input, edit, *desktop.system);
        Check(edit.GetModel().IsConsistent(metrics));
        Check(edit.GetFirstVisibleLine() >= 0 && edit.GetFirstVisibleLine() < edit.GetModel().GetLineCount());
        Check(edit.GetHorizontalScroll() >= 0);
    }
    window.reset();
    gEventProcessor.ProcessEvents();
    return 0;
}
