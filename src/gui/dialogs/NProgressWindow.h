#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"

#include <array>
#include <cstdint>
#include <optional>

class NButton;
class NContainer;
class NProgressBar;
class NStatic;

/// The window under which long work runs on the GUI thread: a banner with the title (or, by `Title`, the
/// style's caption as other windows have it), one to four message lines each over its own progress bar
/// (nested levels), a statistics panel with the elapsed, estimated and remaining time, and an optional
/// Cancel button.
///
/// The window does not run the work. The caller builds it on its stack, shows it modelessly
/// (`NControl::Show`), does its work in its own loop and reports through `SetProgress`, `AddProgress` and
/// `SetLineContent`. A report updates the statistics text at once, and a bar whenever the change moves its
/// fill edge or its percentage (smaller changes reach the bars before the next repaint); the window is
/// repainted and its messages are processed (so that Cancel can be clicked) at most once every
/// `kRepaintInterval` of the window system's monotonic clock, and at every `SetLineContent`. A 1000 ms timer
/// advances the time texts whenever the messages are processed. The user cannot close the window: no Close
/// button, Escape does nothing; it is moved by dragging anywhere in it.
///
/// Levels: level 0 is the whole work; one unit of a level is subdivided by the level below it, so bar i
/// shows the value of level i plus the fraction the bar below it shows, and bar 0 the overall progress.
/// Setting a level puts every deeper level back to its minimum. Every level has the range given to the
/// constructor. Values are clamped to it; a value that is not a finite number and a level outside the
/// levels in use are ignored.
///
/// Cancelling is cooperative. Cancel asks "Are you sure you want to cancel the operation?" (No is the
/// default); Yes sets the cancel flag, which the next report turns into `NException` "Processing has been
/// cancelled." (translated). The flag is also set when the window's owner is destroyed (a host closing the
/// editor while the work pumps its messages), so that the caller's next report throws and the caller
/// unwinds. The flag is never cleared; callers that do not want to be interrupted poll `IsCancelled`.
///
/// Timing restarts at construction and whenever a level is set exactly to its minimum.
///
/// GUI thread only. `SetLevelCount` takes the window lock exclusively; no lock is held while messages are
/// processed.
class NProgressWindow : public NControl {
public:
    static constexpr int32_t kMaxLevels = 4;
    /// The least time between two repaints made by reports, in milliseconds.
    static constexpr int64_t kRepaintInterval = 100;
    /// The period of the statistics timer, in milliseconds.
    static constexpr int32_t kStatisticsInterval = 1000;

    /// Where the title stands: in a banner across the window's top, which has no caption and a plain
    /// frame, or in the style's caption and frame (with a Minimize button only).
    enum class Title : uint8_t { Banner, Caption };

    /// Builds the window, not yet shown. `message` is the content of line 0; `minimum` ... `maximum` the
    /// range of every level; `initialValue` the value of level 0 (the others start at the minimum).
    /// `levelCount` is clamped to 1 ... 4. An empty `caption` shows "Wait please...". An owner's
    /// destruction cancels (see the class comment).
    NProgressWindow(NContentRef message, NControl* owner, double minimum, double maximum, double initialValue,
                    bool showCancel, int32_t levelCount, const NString& caption = NString(),
                    Title title = Title::Banner);
    ~NProgressWindow() override;

    /// Checks for cancellation, then sets the level's value: clamped to the range; a value equal to the
    /// minimum restarts the timing; a change of less than 1e-50 changes nothing. Deeper levels go back to
    /// their minimum, then the bars and statistics follow (`UpdateBars`).
    void SetProgress(double value, int32_t level = 0);
    /// Checks for cancellation, then `SetProgress` of the level's value plus `step`.
    void AddProgress(double step, int32_t level = 0);
    /// Checks for cancellation, then gives the message line of a level in use the content, repaints the
    /// window at once and processes its messages once.
    void SetLineContent(NContentRef content, int32_t line);
    /// Throws `NException` "Processing has been cancelled." (translated) once the cancel flag is set.
    void CheckCancelled();
    /// The cancel flag: the user confirmed Cancel, or the owner was destroyed.
    bool IsCancelled() const noexcept;

    /// Clamps `count` to 1 ... 4 and shows the lines and bars of the levels in use; the window's size is
    /// computed again. (write)
    void SetLevelCount(int32_t count);
    int32_t GetLevelCount() const noexcept { return levelCount_; }
    /// The stored value of a level; the minimum for a level outside 0 ... 3.
    double GetLevelValue(int32_t level) const noexcept;

    /// A further text shown beside the time texts while it is not empty (at the next statistics update).
    void SetCustomStatistics(const NString& text);

    /// Checks for cancellation; the bars in use follow their values (see the class comment) and the
    /// statistics are updated; when `kRepaintInterval` has passed since the last repaint (or none happened
    /// yet), every bar takes its value, and the window is repainted at once and processes its messages once.
    void UpdateBars();
    /// Writes "Elapsed: ... Estimated: ... Remaining: ..." into the statistics line; the estimate needs
    /// more than 1e-8 of the work done, else its two texts stay empty. The text is replaced only when one
    /// of the three durations changed.
    void UpdateStatistics();

    /// The Cancel button's handler: asks the question and sets the cancel flag on Yes.
    void OnCancelClicked(NOnClickParams& params);

    NProgressBar& GetBar(int32_t level) const { return *bars_.at(static_cast<size_t>(level)); }
    NStatic& GetLine(int32_t line) const { return *lines_.at(static_cast<size_t>(line)); }
    NButton& GetCancelButton() const noexcept { return *cancelButton_; }
    NStatic& GetStatisticsLine() const noexcept { return *statisticsLine_; }
    NStatic& GetCustomStatisticsLine() const noexcept { return *customStatisticsLine_; }

    // NControl.

    /// Starts the statistics timer, then shows the levels' values and the statistics.
    void OnPlacementChanged() override;
    /// The statistics timer: `UpdateStatistics`.
    void OnTimer() override;
    /// None: the window keeps the size its contents need.
    uint8_t GetPlasticDirections() override;

private:
    void BuildBanner(const NString& caption);
    void BuildCancelButton(bool showCancel);
    void BuildStatistics();
    void BuildLevels(NContentRef message, double minimum, double maximum);
    /// The window system's clock in milliseconds; 0 without a window manager.
    static int64_t Now();
    /// Sets the cancel flag once the owner is gone.
    void NoteOwnerLoss() noexcept;
    /// Stores a report's value (see `SetProgress`); false when nothing changed.
    bool StoreLevelValue(double value, int32_t level);
    /// The bars and statistics follow the values; true when the window is due for a repaint.
    bool Refresh();
    /// Of the range shared by all levels: 1 for an empty range.
    double FractionOf(double value) const noexcept;
    /// Whether a bar showing `a` looks other than showing `b`: its fill edge or its percentage moves.
    bool LooksDifferent(NProgressBar& bar, double a, double b) const;
    /// Gives every bar in use its level's value and the fraction shown below it; unless `all`, only to the
    /// bars on which the change shows.
    void ShowLevelValues(bool all);
    /// Repaints now and processes the window's messages once; the owner may be destroyed meanwhile.
    void Pump();

    std::array<NProgressBar*, kMaxLevels> bars_{};
    std::array<NStatic*, kMaxLevels> lines_{};
    std::array<double, kMaxLevels> values_{};
    /// What each bar stands for: its level's value and the part of it done below.
    std::array<double, kMaxLevels> shownValues_{};
    /// What each bar was last given; it lags `shownValues_` by less than a pixel between repaints.
    std::array<double, kMaxLevels> barValues_{};
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    NButton* cancelButton_ = nullptr;
    NContainer* statisticsContainer_ = nullptr;
    NStatic* statisticsLine_ = nullptr;
    NStatic* customStatisticsLine_ = nullptr;
    int32_t levelCount_ = 1;
    /// The window system's clock when timing started.
    int64_t startTime_ = 0;
    /// When a report last repainted the window; none before the first.
    std::optional<int64_t> lastRepaint_;
    /// The durations the statistics line shows (seconds; -1 for an empty estimate), to skip equal texts.
    std::array<int64_t, 3> shownDurations_{-2, -2, -2};
    NString shownCustomStatistics_;
    NString customStatistics_;
    NControlWatch owner_;
    bool hadOwner_ = false;
    bool cancelled_ = false;
    bool asking_ = false;
};

/// A duration of whole seconds as the progress window shows it: "{0} days, {1} hours" from one day on,
/// "{0} hours, {1} min" from one hour on, else "{0} min, {1} sec" (each pattern translated). A negative
/// duration counts as 0.
NString NFormatDuration(int64_t seconds);
