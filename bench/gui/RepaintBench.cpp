// Repainting one changed control of a full-screen window against repainting the whole window. Only dirty
// areas are painted, so the one control's repaint must cost a small fraction of the whole; an idle window
// paints nothing at all.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 10;

/// A window of `kColumns` x `kRows` buttons filling its client area, shown on the desktop.
class FullScreenWindow {
public:
    explicit FullScreenWindow(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        window_ = nt::bench::MakePlainWindow(kWidth, kHeight);
        const int32_t cellWidth = (kWidth - 2 * NTestStyle::kBorder) / kColumns;
        const int32_t cellHeight = (kHeight - 2 * NTestStyle::kBorder) / kRows;
        for (int32_t row = 0; row < kRows; ++row)
            for (int32_t column = 0; column < kColumns; ++column) {
                auto& control = window_->AddChild<NControl>(NString());
                control.SetControlType(NControlType::Button);
                control.EditState().autoSize = false;
                control.StorePosition(column * cellWidth, row * cellHeight);
                control.StoreSize(cellWidth - 2, cellHeight - 2);
                controls_.push_back(&control);
            }
        window_->ShowWindow();
        Settle();
    }

    NControl& Window() const noexcept { return *window_; }
    NControl& Control(size_t index) const noexcept { return *controls_[index % controls_.size()]; }

    /// Works off what showing or a change posted and paints what is invalid.
    void Settle() { nt::bench::Settle(desktop_); }

private:
    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    std::vector<NControl*> controls_;
};

} // namespace

int main() {
    NModule module;
    module.SetName("repaint bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), kWidth, kHeight);
    int status = 0;
    {
        FullScreenWindow screen(desktop);
        const int32_t paints = desktop.GetPaintCount(screen.Window());
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, screen.Window())) {
            std::fputs("repaint_small: an idle window painted\n", stderr);
            status = 1;
        }
        size_t next = 0;
        const auto repaintOne = [&] {
            screen.Control(next++).InvalidateInWindow();
            desktop.PaintPending();
        };
        repaintOne();
        if (desktop.GetPaintCount(screen.Window()) != paints + 1) {
            std::fputs("repaint_small: a changed control was not repainted\n", stderr);
            status = 1;
        }
        nt::bench::Compare("repaint_small", 30.0, repaintOne, [&] {
            screen.Window().InvalidateInWindow();
            desktop.PaintPending();
        });
    }
    NDestroyWindowManager();
    return status;
}
