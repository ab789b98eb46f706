// One wheel notch over a scroller whose container holds 1,000 controls, with its repaint, against
// repainting the same visible area without moving. Scrolling moves the container and places its controls
// anew; that must stay a small multiple of the paint itself.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 50;
constexpr int32_t kCellWidth = 60;
constexpr int32_t kCellHeight = 40;

/// A window filled by a scroller whose container holds `kColumns` x `kRows` buttons, three times as high as
/// the window, shown on the desktop with the pointer over it.
class ScrolledWindow {
public:
    explicit ScrolledWindow(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        window_ = nt::bench::MakePlainWindow(kWidth, kHeight);
        scroller_ = &window_->AddChild<NScroller>("scroller", NScroller::kBothBars, NControlType::Panel);
        window_->SetLinkedControl(scroller_);
        NContainer& container = scroller_->GetContainer();
        for (int32_t row = 0; row < kRows; ++row)
            for (int32_t column = 0; column < kColumns; ++column) {
                auto& control = container.AddChild<NControl>(NString());
                control.SetControlType(NControlType::Button);
                control.EditState().autoSize = false;
                control.StorePosition(column * kCellWidth, row * kCellHeight);
                control.StoreSize(kCellWidth - 4, kCellHeight - 4);
            }
        window_->ShowWindow();
        scroller_->Actualise();
        Settle();
        desktop_.ActivateWindow(*window_);
        desktop_.MovePointer(kWidth / 2, kHeight / 2);
        Settle();
    }

    NControl& Window() const noexcept { return *window_; }
    NScroller& Scroller() const noexcept { return *scroller_; }

    void Settle() { nt::bench::Settle(desktop_); }

private:
    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    NScroller* scroller_ = nullptr;
};

} // namespace

int main() {
    NModule module;
    module.SetName("scroller bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTestStyle>(), 1920, 1080);
    int status = 0;
    {
        ScrolledWindow screen(desktop);
        NScrollBar& bar = screen.Scroller().GetVerticalBar();
        if (bar.GetMaximum() <= bar.GetPageSize()) {
            std::fputs("scroller_wheel: the container does not scroll\n", stderr);
            status = 1;
        }
        // Down one notch, then up again, so that the bar never rests at an end.
        int32_t notch = -120;
        const auto wheel = [&] {
            desktop.TurnWheel(notch);
            notch = -notch;
            screen.Settle();
        };
        const int32_t before = bar.GetPosition();
        wheel();
        if (bar.GetPosition() == before) {
            std::fputs("scroller_wheel: a notch did not scroll\n", stderr);
            status = 1;
        }
        wheel();
        nt::bench::Compare("scroller_wheel", 0.25, wheel, [&] {
            screen.Scroller().InvalidateInWindow();
            desktop.PaintPending();
        });
    }
    NDestroyWindowManager();
    return status;
}
