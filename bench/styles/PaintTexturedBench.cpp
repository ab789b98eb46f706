// A full repaint of a 1920 x 1080 window of 200 controls in the light built-in style (eight captioned
// panels of buttons, check boxes, edits, trackers, knobs, progress bars, scroll bars and tab sets) against
// one blended copy of a 1920 x 1080 bitmap onto another. A window repainted whole must cost no more than a
// few such copies; an idle window paints nothing at all.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "graphics/NBitmap.h"
#include "graphics/raster/NBitBlt.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "values/NValueNumber.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kPanelColumns = 4;
constexpr int32_t kPanelRows = 2;
/// Controls in each panel, in two columns.
constexpr int32_t kControlsPerPanel = 24;
constexpr int32_t kRowHeight = 42;
constexpr int32_t kColumnWidth = 230;

NOwnedPointer<NValue> Percent(double percent) {
    auto value = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    value->Set(percent);
    return NOwnedPointer<NValue>(std::move(value));
}

/// The kinds of a panel, in turn: each makes its control in `parent` and answers it with its size.
using MakeControl = std::function<NControl&(NControl& parent, NSize& size)>;

const MakeControl kKinds[] = {
    [](NControl& parent, NSize& size) -> NControl& {
        size = {84, 26};
        return parent.AddChild<NButton>("button", NMakeTextContent("Apply"));
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {120, 22};
        auto& box = parent.AddChild<NCheckBox>("box", NMakeTextContent("Bypass"));
        box.SetCheck(NCheckBoxState::On);
        return box;
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {140, 24};
        return parent.AddChild<NEdit>("edit", "1000 Hz");
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {160, 22};
        auto& tracker = parent.AddChild<NTracker>("tracker", Percent(60));
        tracker.SetOptions(static_cast<uint8_t>(tracker.GetOptions() | NControlValue::kValueButton));
        return tracker;
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {112, 44};
        return parent.AddChild<NKnob>("knob", Percent(25));
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {200, 18};
        auto& bar = parent.AddChild<NProgressBar>("progress", 0.0, 100.0);
        bar.SetValue(35);
        return bar;
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {200, 14};
        return parent.AddChild<NScrollBar>("bar", NScrollBar::Direction::Horizontal, 0, 99, 30, 25, 1);
    },
    [](NControl& parent, NSize& size) -> NControl& {
        size = {220, 28};
        auto& tabs = parent.AddChild<NTabSet>("tabs");
        for (const char* name : {"Low", "Mid", "High"})
            tabs.AddTab(NMakeTextContent(name));
        return tabs;
    },
};

/// A window of `kPanelColumns` x `kPanelRows` captioned panels filling it, each holding
/// `kControlsPerPanel` controls of the kinds in turn, shown on the desktop.
class FullScreenWindow {
public:
    explicit FullScreenWindow(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        window_ = nt::bench::MakePlainWindow(kWidth, kHeight);
        const int32_t panelWidth = kWidth / kPanelColumns;
        const int32_t panelHeight = kHeight / kPanelRows;
        for (int32_t panelRow = 0; panelRow < kPanelRows; ++panelRow)
            for (int32_t panelColumn = 0; panelColumn < kPanelColumns; ++panelColumn) {
                auto& panel = window_->AddChild<NPanel>("panel", true);
                panel.SetCaption("Section", NCaptionType::Normal);
                Place(panel, {panelColumn * panelWidth, panelRow * panelHeight},
                      {panelWidth - 2, panelHeight - 2});
                for (int32_t index = 0; index < kControlsPerPanel; ++index) {
                    NSize size;
                    NControl& control = kKinds[index % std::size(kKinds)](panel, size);
                    Place(control, {6 + index % 2 * kColumnWidth, 6 + index / 2 * kRowHeight}, size);
                }
                controls_ += 1 + kControlsPerPanel;
            }
        window_->ShowWindow();
        Settle();
    }

    NControl& Window() const noexcept { return *window_; }
    int32_t ControlCount() const noexcept { return controls_; }

    /// Works off what showing or a change posted and paints what is invalid.
    void Settle() { nt::bench::Settle(desktop_); }

private:
    static void Place(NControl& control, NPoint position, NSize size) {
        control.EditState().autoSize = false;
        control.StorePosition(position.x, position.y);
        control.StoreSize(size.width, size.height);
    }

    NWindowSystemWindowless& desktop_;
    std::unique_ptr<NWindow> window_;
    int32_t controls_ = 0;
};

/// Translucent pixels (alpha 1 to 254), so that the blend may neither skip nor copy a pixel outright.
void FillTranslucent(NBitmap& bitmap, std::mt19937& random) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const auto alpha = static_cast<uint8_t>(1 + random() % 254);
            const auto channel = [&] { return static_cast<uint8_t>(random() % (alpha + 1u)); };
            bitmap.PixelAt(x, y) = NColor{channel(), channel(), channel(), alpha};
        }
}

} // namespace

int main() {
    vkInit();
    NModule module;
    module.SetName("paint textured bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTexturedStyle>(), kWidth, kHeight);
    int status = 0;
    {
        FullScreenWindow screen(desktop);
        if (!nt::bench::StaysUnpaintedWhenIdle(desktop, screen.Window())) {
            std::fputs("paint_textured: an idle window painted\n", stderr);
            status = 1;
        }
        if (screen.ControlCount() != 200) {
            std::fprintf(stderr, "paint_textured: the window holds %d controls\n",
                         int{screen.ControlCount()});
            status = 1;
        }
        std::mt19937 random(1);
        NBitmap source(kWidth, kHeight);
        NBitmap target(kWidth, kHeight);
        FillTranslucent(source, random);
        FillTranslucent(target, random);
        nt::bench::Compare(
            "paint_textured", 0.15,
            [&] {
                screen.Window().InvalidateInWindow();
                desktop.PaintPending();
            },
            [&] {
                NRaster::BitBltT<NColorOp::Alphablend>(target, 0, 0, kWidth - 1, kHeight - 1, source, 0, 0,
                                                       255);
            });
    }
    NDestroyWindowManager();
    return status;
}
