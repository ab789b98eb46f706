// Progress steps that keep the shown percentage repaint only the strip between the old and the new fill
// edge; steps that change it repaint the whole bar. A long operation makes many of the first kind, so they
// must cost a small part of the second.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NProgressBar.h"
#include "support/NTestStyle.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 48;
constexpr int32_t kSteps = 1000;
/// A range in which one percent is 1000 units.
constexpr double kMaximum = 100000;

} // namespace

int main() {
    NModule module;
    module.SetName("progress bench");
    auto system = std::make_unique<NWindowSystemWindowless>();
    NWindowSystemWindowless& desktop = *system;
    NCreateWindowManager(&module, std::make_unique<NTestStyle>(), std::move(system));
    int status = 0;
    {
        auto window = nt::bench::MakePlainWindow(kWidth, kHeight);
        auto& bar = window->AddChild<NProgressBar>("bar", 0.0, kMaximum);
        window->SetLinkedControl(&bar);
        window->ShowWindow();
        nt::bench::Settle(desktop);

        // Within 0.5 % ... 1.499 %, which all show 1 %.
        int32_t step = 0;
        const auto keepingPercentage = [&] {
            for (int32_t i = 0; i < kSteps; ++i) {
                bar.SetProgress(500 + (step++ % 999));
                desktop.PaintPending();
            }
        };
        // Between 10 % and 20 %.
        const auto changingPercentage = [&] {
            for (int32_t i = 0; i < kSteps; ++i) {
                bar.SetProgress((step++ & 1) != 0 ? 10000 : 20000);
                desktop.PaintPending();
            }
        };
        const int32_t before = desktop.GetPaintCount(*window);
        keepingPercentage();
        if (desktop.GetPaintCount(*window) - before != kSteps) {
            std::fputs("progress_strip: not every step was painted\n", stderr);
            status = 1;
        }
        nt::bench::Compare("progress_strip", 4.0, keepingPercentage, changingPercentage);
    }
    NDestroyWindowManager();
    return status;
}
