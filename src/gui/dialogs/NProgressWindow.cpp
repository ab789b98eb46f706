#include "gui/dialogs/NProgressWindow.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NPanelGradient.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// Changes smaller than this leave a level as it is.
constexpr double kLeastChange = 1e-50;
/// The share of the work that must be done before the window estimates the rest.
constexpr double kLeastFractionForEstimate = 1e-8;
/// The longest estimate shown, in seconds (about 3,000 years): keeps absurd estimates within 64 bits.
constexpr double kLongestEstimate = 1e11;
constexpr int64_t kNoDuration = -1;
constexpr uint8_t kMultiLineFormat = NContentData::kDefaultTextFormat;
constexpr int32_t kStatisticsMinimalWidth = 250;
constexpr int32_t kLineMinimalHeight = 40;

NContentRef MakeStdBitmapContent(NStdBitmap bitmap) {
    NContentRef content = NMakeEmptyContent();
    content.MakePrivate().SetStdBitmap(bitmap);
    return content;
}

NString FormatOptionalDuration(int64_t seconds) {
    return seconds == kNoDuration ? NString() : NFormatDuration(seconds);
}

} // namespace

NString NFormatDuration(int64_t seconds) {
    const int64_t s = std::max<int64_t>(seconds, 0);
    const int64_t days = s / 86400;
    const int64_t hours = s % 86400 / 3600;
    const int64_t minutes = s % 3600 / 60;
    if (days > 0)
        return NFormatter(NTranslate("{0} days, {1} hours")).Arg(days).Arg(hours).GetText();
    if (hours > 0)
        return NFormatter(NTranslate("{0} hours, {1} min")).Arg(hours).Arg(minutes).GetText();
    return NFormatter(NTranslate("{0} min, {1} sec")).Arg(minutes).Arg(s % 60).GetText();
}

NProgressWindow::NProgressWindow(NContentRef message, NControl* owner, double minimum, double maximum,
                                 double initialValue, bool showCancel, int32_t levelCount,
                                 const NString& caption, Title title)
    : NControl(nullptr, "progresswindow") {
    SetCaptionFlags(kCaptionMinimize);
    values_[0] = initialValue;
    if (owner != nullptr) {
        owner_ = owner->Watch();
        hadOwner_ = true;
    }
    const NString text = caption.IsEmpty() ? NTranslate("Wait please...") : caption;
    CreateTopLevelWindow(owner, text, true, {0, 0}, {1, 1});
    NControlState& state = EditState();
    state.resizableX = false;
    state.resizableY = false;
    state.autoSaveState = false;
    state.closeOnEscape = false;
    state.moveByCaptionOnly = false;
    state.autoDetectMinimalSize = true;
    if (title == Title::Banner) {
        state.plainFrame = true;
        SetCaptionType(NCaptionType::None);
        BuildBanner(text);
    }
    MakeLayout<NLayoutOccupyBorder>(8, 8, 8, 8);
    BuildCancelButton(showCancel);
    BuildStatistics();
    BuildLevels(std::move(message), minimum, maximum);
    SetLevelCount(levelCount);
    startTime_ = Now();
    // The three time lines are there from the start, so that the window's size holds them.
    UpdateStatistics();
}

NProgressWindow::~NProgressWindow() {
    StopTimer();
}

void NProgressWindow::BuildBanner(const NString& caption) {
    NContentRef content = NMakeTextContent(caption);
    content.MakePrivate().SetFontId(static_cast<int32_t>(NStdFont::Large3));
    auto& banner = AddChild<NPanelGradientBlack>("gradient", std::move(content), true);
    MakeLayout<NLayoutTop>().AddControl(banner);
}

void NProgressWindow::BuildCancelButton(bool showCancel) {
    cancelButton_ = &AddChild<NButton>(
        "cancel", NMakeTextIconContent(NTranslate("Cancel"), NStdIcon::Cancel, NContentLayout::ImageLeft),
        this, &NProgressWindow::OnCancelClicked);
    cancelButton_->SetVisible(showCancel);
    MakeLayout<NLayoutBottom>().AddControl(*cancelButton_);
}

void NProgressWindow::BuildStatistics() {
    statisticsContainer_ = &AddChild<NContainer>("StatisticsContainer");
    MakeLayout<NLayoutBottom>().AddControl(*statisticsContainer_);
    auto& image = statisticsContainer_->AddChild<NStatic>("image", MakeStdBitmapContent(NStdBitmap::Notice));
    statisticsContainer_->MakeLayout<NLayoutLeft>().AddControl(image);
    statisticsLine_ =
        &statisticsContainer_->AddChild<NStatic>("Statistics", NMakeTextContent(NString()), true);
    statisticsLine_->SetMinimalClientSize(kStatisticsMinimalWidth, 0);
    customStatisticsLine_ =
        &statisticsContainer_->AddChild<NStatic>("CustomStatistics", NMakeTextContent(NString()), true);
    auto& row = statisticsContainer_->MakeLayout<NLayoutHorizontal>();
    row.AddControl(*statisticsLine_);
    row.AddControl(*customStatisticsLine_);
}

void NProgressWindow::BuildLevels(NContentRef message, double minimum, double maximum) {
    auto& column = MakeLayout<NLayoutVertical>();
    for (int32_t level = 0; level < kMaxLevels; ++level) {
        const auto index = static_cast<size_t>(level);
        NContentRef content = level == 0 && message ? std::move(message) : NMakeTextContent(NString());
        NStatic& line = AddChild<NStatic>("info", std::move(content), false);
        line.SetLayoutRatio(100, 100);
        line.SetLayoutBorder(10, 10);
        line.SetMinimalClientSize(0, kLineMinimalHeight);
        NProgressBar& bar = AddChild<NProgressBar>("progress", minimum, maximum);
        // The bar keeps the range as it takes it (an end that is no number becomes 0).
        minimum_ = bar.GetMinimum();
        maximum_ = bar.GetMaximum();
        // The first level starts where the caller says, held to the range as a report would be.
        values_[index] = level == 0 && std::isfinite(values_[0])
                             ? std::clamp(values_[0], minimum_, std::max(maximum_, minimum_))
                             : minimum_;
        bar.SetValue(values_[index]);
        shownValues_[index] = values_[index];
        barValues_[index] = values_[index];
        bar.SetLayoutBorder(3, 3);
        column.AddControl(line);
        column.AddControl(bar);
        lines_[index] = &line;
        bars_[index] = &bar;
    }
}

int64_t NProgressWindow::Now() {
    NWindowSystem* system = NControlWindowSystem();
    return system != nullptr ? system->GetTime() : 0;
}

void NProgressWindow::NoteOwnerLoss() noexcept {
    if (hadOwner_ && !owner_.IsAlive())
        cancelled_ = true;
}

bool NProgressWindow::IsCancelled() const noexcept {
    return cancelled_ || (hadOwner_ && !owner_.IsAlive());
}

void NProgressWindow::CheckCancelled() {
    NoteOwnerLoss();
    if (cancelled_)
        throw NException(NTranslate("Processing has been cancelled."));
}

void NProgressWindow::SetLevelCount(int32_t count) {
    NControlWriteLock lock(*this);
    levelCount_ = std::clamp(count, 1, kMaxLevels);
    for (int32_t level = 0; level < kMaxLevels; ++level) {
        const bool used = level < levelCount_;
        lines_[static_cast<size_t>(level)]->SetVisible(used);
        bars_[static_cast<size_t>(level)]->SetVisible(used);
    }
    InvalidateLayout();
}

double NProgressWindow::GetLevelValue(int32_t level) const noexcept {
    if (level < 0 || level >= kMaxLevels)
        return minimum_;
    return values_[static_cast<size_t>(level)];
}

void NProgressWindow::SetCustomStatistics(const NString& text) {
    customStatistics_ = text;
}

void NProgressWindow::SetProgress(double value, int32_t level) {
    CheckCancelled();
    if (StoreLevelValue(value, level) && Refresh())
        Pump();
}

bool NProgressWindow::StoreLevelValue(double value, int32_t level) {
    if (level < 0 || level >= levelCount_ || !std::isfinite(value))
        return false;
    const auto index = static_cast<size_t>(level);
    const double clamped = std::clamp(value, minimum_, std::max(maximum_, minimum_));
    if (clamped == minimum_)
        startTime_ = Now();
    if (std::abs(clamped - values_[index]) < kLeastChange)
        return false;
    values_[index] = clamped;
    for (size_t deeper = index + 1; deeper < static_cast<size_t>(levelCount_); ++deeper)
        values_[deeper] = minimum_;
    return true;
}

void NProgressWindow::AddProgress(double step, int32_t level) {
    CheckCancelled();
    if (level < 0 || level >= levelCount_)
        return;
    SetProgress(values_[static_cast<size_t>(level)] + step, level);
}

void NProgressWindow::SetLineContent(NContentRef content, int32_t line) {
    CheckCancelled();
    if (line < 0 || line >= levelCount_)
        return;
    lines_[static_cast<size_t>(line)]->SetContent(std::move(content));
    Pump();
}

void NProgressWindow::UpdateBars() {
    CheckCancelled();
    if (Refresh())
        Pump();
}

bool NProgressWindow::Refresh() {
    const int64_t now = Now();
    const bool due = !lastRepaint_ || std::llabs(now - *lastRepaint_) >= kRepaintInterval;
    ShowLevelValues(due);
    UpdateStatistics();
    if (due)
        lastRepaint_ = now;
    return due;
}

double NProgressWindow::FractionOf(double value) const noexcept {
    return maximum_ == minimum_ ? 1.0 : (value - minimum_) / (maximum_ - minimum_);
}

bool NProgressWindow::LooksDifferent(NProgressBar& bar, double a, double b) const {
    const double width = bar.GetWidth();
    const double fa = std::clamp(FractionOf(a), 0.0, 1.0);
    const double fb = std::clamp(FractionOf(b), 0.0, 1.0);
    return std::floor(fa * width) != std::floor(fb * width) || std::lround(fa * 100) != std::lround(fb * 100);
}

void NProgressWindow::ShowLevelValues(bool all) {
    double below = 0.0;
    for (int32_t level = levelCount_ - 1; level >= 0; --level) {
        const auto index = static_cast<size_t>(level);
        NProgressBar& bar = *bars_[index];
        // A level at its maximum with work below it still shows a full bar, never more.
        const double shown = std::min(values_[index] + below, std::max(maximum_, minimum_));
        shownValues_[index] = shown;
        // Between repaints a bar takes only what moves its fill edge or its percentage.
        if (shown != barValues_[index] && (all || LooksDifferent(bar, shown, barValues_[index]))) {
            barValues_[index] = shown;
            bar.SetProgress(shown);
        }
        below = FractionOf(shown);
    }
}

void NProgressWindow::Pump() {
    UpdateWindowNow();
    RunMessageLoop();
    NoteOwnerLoss();
}

void NProgressWindow::UpdateStatistics() {
    const double fraction = std::clamp(FractionOf(shownValues_[0]), 0.0, 1.0);
    const int64_t elapsedMilliseconds = std::max<int64_t>(Now() - startTime_, 0);
    const int64_t elapsed = elapsedMilliseconds / 1000;
    int64_t estimated = kNoDuration;
    int64_t remaining = kNoDuration;
    if (fraction > kLeastFractionForEstimate) {
        const double total = static_cast<double>(elapsedMilliseconds) / 1000.0 / fraction;
        estimated = static_cast<int64_t>(std::min(total, kLongestEstimate));
        remaining = std::max<int64_t>(estimated - elapsed, 0);
    }
    const std::array<int64_t, 3> durations{elapsed, estimated, remaining};
    if (durations != shownDurations_) {
        shownDurations_ = durations;
        const NString text = NFormatter(NTranslate("Elapsed: {0}\nEstimated: {1}\nRemaining: {2}"))
                                 .Arg(NFormatDuration(elapsed))
                                 .Arg(FormatOptionalDuration(estimated))
                                 .Arg(FormatOptionalDuration(remaining))
                                 .GetText();
        statisticsLine_->SetContent(NMakeTextContent(text, kMultiLineFormat));
    }
    if (!customStatistics_.IsEmpty() && customStatistics_ != shownCustomStatistics_) {
        shownCustomStatistics_ = customStatistics_;
        customStatisticsLine_->SetContent(NMakeTextContent(customStatistics_, kMultiLineFormat));
    }
}

void NProgressWindow::OnCancelClicked(NOnClickParams&) {
    if (cancelled_ || asking_)
        return;
    asking_ = true;
    const struct AskingEnds {
        bool& asking;
        ~AskingEnds() { asking = false; }
    } askingEnds{asking_};
    const bool yes = NShowQuestionMessage(
        NMakeTextContent(NTranslate("Are you sure you want to cancel the operation?")), this, false);
    if (yes)
        cancelled_ = true;
    NoteOwnerLoss();
}

void NProgressWindow::OnPlacementChanged() {
    NControl::OnPlacementChanged();
    if (!GetState().timerRunning)
        StartTimer(kStatisticsInterval);
    // A placement runs inside painting and layout: the bars and texts follow, but it neither throws the
    // cancellation nor processes messages.
    ShowLevelValues(true);
    UpdateStatistics();
}

void NProgressWindow::OnTimer() {
    UpdateStatistics();
}

uint8_t NProgressWindow::GetPlasticDirections() {
    return 0;
}
