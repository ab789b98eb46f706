// Typing into a long wrapped multi-line edit against typing into a short one: each keystroke lays out only
// the lines around the change, so the cost must not grow with the text. After the run the long edit's
// lines must still be those a layout from scratch makes.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NFont.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NEdit.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kLineCharacters = 60;

/// `lines` lines of `kLineCharacters` words and blanks.
NString MakeText(int32_t lines) {
    NString text;
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t i = 0; i < kLineCharacters; ++i)
            text.AppendRepeated(i % 7 == 6 ? u' ' : static_cast<char16_t>(u'a' + (line + i) % 26), 1);
        if (line + 1 < lines)
            text.AppendNewLine();
    }
    return text;
}

/// A window holding one multi-line edit (wrapping on) of `lines` lines, the cursor in its middle line,
/// with the focus.
class EditWindow {
public:
    EditWindow(NWindowSystemWindowless& desktop, int32_t lines) : desktop_(desktop) {
        window_ = std::make_unique<NWindow>(nullptr, "bench", "bench", true);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        window_->SetCaptionType(NCaptionType::None);
        window_->SetWindowRectangle({0, 0, 599, 399});
        edit_ = &window_->AddChild<NMultiLineEdit>("edit", MakeText(lines));
        edit_->StorePosition(10, 10);
        edit_->StoreSize(kLineCharacters * NTestStyle::kCharWidth + 100, 300);
        window_->ShowWindow();
        desktop_.ActivateWindow(*window_);
        edit_->SetFocus();
        edit_->SetCursorPosition(int64_t{lines / 2} * (kLineCharacters + 1) + kLineCharacters / 2);
        Settle();
    }

    NEdit& Edit() const noexcept { return *edit_; }

    /// Keys go to the active window; the two windows take turns.
    void Activate() {
        if (desktop_.GetForegroundControl() != window_.get())
            desktop_.ActivateWindow(*window_);
    }

    /// One character typed and taken back, each painted.
    void TypeAndErase() {
        Activate();
        desktop_.TypeText("x");
        Settle();
        desktop_.KeyDown(8);
        desktop_.KeyUp(8);
        Settle();
    }

private:
    void Settle() { nt::bench::Settle(desktop_); }

    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    NEdit* edit_ = nullptr;
};

} // namespace

int main() {
    NModule module;
    module.SetName("edit bench");
    auto system = std::make_unique<NWindowSystemWindowless>();
    NWindowSystemWindowless& desktop = *system;
    NCreateWindowManager(&module, std::make_unique<NTestStyle>(), std::move(system));
    int status = 0;
    {
        EditWindow longEdit(desktop, 10000);
        EditWindow shortEdit(desktop, 10);
        nt::bench::Compare(
            "edit_long_text", 0.1, [&] { longEdit.TypeAndErase(); }, [&] { shortEdit.TypeAndErase(); });
        NEdit& edit = longEdit.Edit();
        const int32_t length = edit.GetModel().GetLength();
        longEdit.Activate();
        desktop.TypeText("y");
        if (edit.GetModel().GetLength() != length + 1) {
            std::fputs("edit_long_text: typing did not reach the edit\n", stderr);
            status = 1;
        }
        NEditFontMetrics metrics(edit.GetStyle()->GetStdFont(edit.GetFont(), &edit, edit.GetDrawState()));
        if (!edit.GetModel().IsConsistent(metrics) || edit.GetModel().GetLineCount() != 10000) {
            std::fputs("edit_long_text: the lines differ from a layout from scratch\n", stderr);
            status = 1;
        }
    }
    NDestroyWindowManager();
    return status;
}
