// The analyser's button row over its graph editor, both tabs of "Analyzer settings" (full form, two
// processors on, a drawn weighting curve) and its compact form, in both built-in styles at sizes 1 and 1.5.
// Written as PNGs for looking at.

#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"

#include "foundation/threads/NLock.h"
#include "graphics/NBitmap.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NTracker.h"
#include "support/NTestText.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 48000.0;

class SettingsShot : public GalleryDesktopTest {
protected:
    SettingsShot() : GalleryDesktopTest("analyser settings shot") {
        analyzer_.SetLock(&lock_);
        analyzer_.SetControlKind(&controlKind_);
    }
    void DeleteWindows() override {
        window_.reset();
        view_.reset();
    }

    NLock lock_;
    /// The owner's control kind, which the window's value controls take.
    int32_t controlKind_ = static_cast<int32_t>(NValueControlKind::Tracker);
    NSpectralAnalyzerAdvanced analyzer_;
    std::unique_ptr<NSpectralAnalyzerView> view_;
};

} // namespace

/// The smallest screen the look is meant for: 1024 x 768 at size 1, 1920 x 1080 at 1.5.
NSize SmallestScreen(const GalleryLook& look) {
    return std::strcmp(look.factor, "1") == 0 ? NSize{1024, 768} : NSize{1920, 1080};
}
constexpr int32_t kTaskbar = 40;

/// A common screen of the look's users: 1280 x 1024 at size 1, 1920 x 1200 at 1.5.
NSize CommonScreen(const GalleryLook& look) {
    return std::strcmp(look.factor, "1") == 0 ? NSize{1280, 1024} : NSize{1920, 1200};
}

/// The window on that screen, less a taskbar.
void ExpectFitsTheScreen(const NControl& settings, NSize screen) {
    EXPECT_LE(settings.GetWidth(), screen.width);
    EXPECT_LE(settings.GetHeight(), screen.height - kTaskbar);
}

/// Calls `visit` with every tracker below `root`.
template <typename Visit> void ForEachTracker(NControl& root, const Visit& visit) {
    for (NControl* child : root.GetChildren()) {
        if (auto* tracker = dynamic_cast<NTracker*>(child))
            visit(*tracker);
        ForEachTracker(*child, visit);
    }
}

/// Every tracker's value button holds the widest text of its value's format, and keeps its width at
/// both ends of the range (a box that follows the shown text clips or jumps).
void ExpectValueButtonsFitTheirWidestText(NControl& root) {
    size_t trackers = 0;
    ForEachTracker(root, [&](NTracker& tracker) {
        ++trackers;
        NStyle* style = tracker.GetStyle();
        ASSERT_NE(style, nullptr);
        NValue* value = tracker.GetValue();
        ASSERT_NE(value, nullptr);
        const double kept = value->GetNormalized();
        std::vector<int32_t> widths;
        for (double end : {0.0, 1.0}) {
            value->SetNormalized(end);
            tracker.Actualise();
            int32_t width = 0;
            int32_t height = 0;
            tracker.GetMinimalContentSize(width, height);
            widths.push_back(width);
            const NRect button = style->GetTrackerValueButtonRectangle(tracker);
            EXPECT_GE(button.right - button.left, tracker.GetWidestTextWidth()) << Utf8(tracker.GetID());
        }
        EXPECT_GT(tracker.GetWidestTextWidth(), 0) << Utf8(tracker.GetID());
        EXPECT_EQ(widths[0], widths[1]) << Utf8(tracker.GetID());
        value->SetNormalized(kept);
        tracker.Actualise();
    });
    EXPECT_GT(trackers, 0u);
}

TEST_P(SettingsShot, ToolbarAndBothTabs) {
    {
        NSpectralAnalyzerSettings& s = analyzer_.Settings();
        s.processors[2].enabled = true;
        s.processors[0].showColorValuesFill = true;
        s.prefilter.ClearPoints();
        s.prefilter.AddPoint(kAnalyzerLog10MinFrequency, -30.0, 0.0);
        s.prefilter.AddPoint(2.3, -6.0, 0.0);
        s.prefilter.AddPoint(3.4, 2.0, 0.0);
        s.prefilter.AddPoint(kAnalyzerLog10MaxFrequency, -10.0, 0.0);
    }
    analyzer_.Configure(kRate, true);
    view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
    window_ = std::make_unique<NWindow>(nullptr, "analyser", "Analyzer", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    auto& row = window_->AddChild<NContainer>(u"Buttons");
    window_->MakeLayout<NLayoutTop>().AddControl(row);
    row.MakeLayout<NLayoutTop>();
    view_->CreateToolbar(row, true, false, true);
    NSpectralAnalyzerCustomGraphEditor& editor = view_->CreateGraphEditor(window_.get());
    window_->MakeLayout<NLayoutVertical>().AddControl(editor);
    window_->ShowWindow();
    NStyle& style = *manager_->GetDefaultStyle();
    window_->SetWindowRectangle({20, 20, 20 + style.ConvertSizeX(640) - 1, 20 + style.ConvertSizeY(240) - 1});
    Pump();
    editor.InvalidateInWindow();
    Pump();
    std::printf("%s\n",
                SaveScreenshot(desktop_->GetWindowImage(*window_), "toolbar-" + NameOf(GetParam())).c_str());

    // Each form inside its modal loop: on the smallest screen the full one with both tabs and the compact
    // one with its first; the full one again on a screen with room for its regular layout; and with knobs,
    // the editor's own kind, the full one on a common screen and both forms on the smallest.
    enum class Screen { Smallest, Common, Large };
    struct Shot {
        const char* name;
        bool full;
        Screen screen;
        NValueControlKind kind;
    };
    for (const Shot shot : {Shot{"settings-", true, Screen::Smallest, NValueControlKind::Tracker},
                            Shot{"compact-", false, Screen::Smallest, NValueControlKind::Tracker},
                            Shot{"regular-", true, Screen::Large, NValueControlKind::Tracker},
                            Shot{"knobs-", true, Screen::Common, NValueControlKind::Knob},
                            Shot{"knobs-small-", true, Screen::Smallest, NValueControlKind::Knob},
                            Shot{"knobs-compact-", false, Screen::Smallest, NValueControlKind::Knob}}) {
        const bool smallestScreen = shot.screen == Screen::Smallest;
        const NSize screen = smallestScreen                  ? SmallestScreen(GetParam())
                             : shot.screen == Screen::Common ? CommonScreen(GetParam())
                                                             : NSize{2560, 1600};
        controlKind_ = static_cast<int32_t>(shot.kind);
        desktop_->SetWorkAreas({NRect{0, 0, screen.width - 1, screen.height - kTaskbar - 1}});
        desktop_->Post([&] {
            NSpectralAnalyzerSettingsWindow& settings = *view_->GetSettingsWindow();
            settings.EditState().autoSaveState = false;
            Pump();
            settings.RepaintWindow();
            Pump();
            std::printf("%s\n", SaveScreenshot(desktop_->GetWindowImage(settings),
                                               std::string(shot.name) + NameOf(GetParam()))
                                    .c_str());
            if (shot.screen != Screen::Large)
                ExpectFitsTheScreen(settings, screen);
            // The window holds the sonogram's colour editor, gradient strip included, at its least height.
            const NControl& colors = *settings.FindControl(NString(u"Colors"));
            EXPECT_GE(colors.GetHeight(), colors.GetMinimalSize().height);
            ExpectValueButtonsFitTheirWidestText(settings);
            if (shot.full && smallestScreen && shot.kind == NValueControlKind::Tracker) {
                auto& tabs = dynamic_cast<NTabSet&>(*settings.FindControl(NString(u"Header")));
                tabs.SetSelected(NValueOrReference<int32_t>(1), false);
                tabs.Actualise();
                Pump();
                settings.RepaintWindow();
                Pump();
                std::printf("%s\n", SaveScreenshot(desktop_->GetWindowImage(settings),
                                                   "prefilter-" + NameOf(GetParam()))
                                        .c_str());
            }
            settings.CloseWindow(kModalAccepted);
        });
        if (shot.full)
            view_->ShowSettingsFull(window_.get());
        else
            view_->ShowSettings(window_.get());
        EXPECT_EQ(view_->GetSettingsWindow(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingsShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
