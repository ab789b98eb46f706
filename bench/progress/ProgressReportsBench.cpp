// Long work reports its progress after every small step. The window updates its bars and statistics on
// each report but repaints and processes messages at most every 100 ms of the window system's clock, so a
// report must cost little beside the work it follows: 200,000 reports, each after 5 microseconds of work,
// against the same work without a window.

#include "NBench.h"

#include "data/module/NModule.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kReports = 200000;
constexpr auto kWork = std::chrono::microseconds(5);

/// The windowless desktop on the real monotonic clock, so that the window's throttle meets real time.
class RealTimeDesktop : public NWindowSystemWindowless {
public:
    int64_t GetTime() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// One step of the work: busy for `kWork`.
void Work() {
    const auto end = std::chrono::steady_clock::now() + kWork;
    while (std::chrono::steady_clock::now() < end)
        nt::bench::ClobberMemory();
}

} // namespace

int main() {
    NModule module;
    module.SetName("progress bench");
    auto system = std::make_unique<RealTimeDesktop>();
    RealTimeDesktop& desktop = *system;
    NCreateWindowManager(&module, std::make_unique<NTestStyle>(), std::move(system));
    int status = 0;
    {
        NProgressWindow window(NMakeTextContent("Working"), nullptr, 0.0, kReports, 0.0, true, 1,
                               "Processing");
        window.Show(nullptr);
        desktop.ProcessPendingMessages();
        const int32_t paintsBefore = desktop.GetPaintCount(window);
        const auto start = std::chrono::steady_clock::now();
        const auto withWindow = [&] {
            window.SetProgress(0.0);
            for (int32_t report = 1; report <= kReports; ++report) {
                Work();
                window.SetProgress(report);
            }
        };
        const auto withoutWindow = [&] {
            for (int32_t report = 1; report <= kReports; ++report)
                Work();
        };
        withWindow();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int32_t paints = desktop.GetPaintCount(window) - paintsBefore;
        // One repaint per 100 ms, give or take the first and the last.
        if (paints < seconds * 10 - 2 || paints > seconds * 10 + 2) {
            std::fprintf(stderr, "progress_reports: %d repaints in %.2f s\n", paints, seconds);
            status = 1;
        }
        nt::bench::Compare("progress_reports", 0.9, withWindow, withoutWindow, {.repetitions = 3});
    }
    NDestroyWindowManager();
    return status;
}
