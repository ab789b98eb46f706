// The graph editor page of the real-window programs: an envelope over a frequency axis (20 Hz to 20 kHz)
// and a level axis (-24 to 24 dB in steps of 6, with the right band), areas under it, a vertical line and
// an overlay curve, as the equalizer's editor shows them; the signal-generator editor over a link, as an
// oscillator gives it; and what their cases share to find controls, read what the system shows and click
// from a script while a modal loop runs.
#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "equalizer/NFrequencyAreas.h"
#include "foundation/threads/NLock.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NFunctionGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLineGraphVertical.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "support/NControlSearch.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

/// The "edit" button that follows the control `rowId` among its siblings (a signal-generator row's Edit
/// button); null when there is none.
inline NControl* EditButtonOf(const NControl& editor, const char* rowId) {
    NControl* row = FindControl(editor, rowId);
    if (row == nullptr || row->GetParent() == nullptr)
        return nullptr;
    bool past = false;
    for (NControl* sibling : row->GetParent()->GetChildren()) {
        if (past && sibling->GetID() == NString("edit"))
            return sibling;
        past = past || sibling == row;
    }
    return nullptr;
}

inline NPoint CentreOf(const NRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

/// The middle of a control in its own coordinates.
inline NPoint MiddleOf(const NControl& control) {
    return {control.GetWidth() / 2, control.GetHeight() / 2};
}

/// The first top-level window of `manager` that is a `W` and shows; null when none does.
template <class W> W* FindShownTopLevel(NWindows& manager) {
    for (NControl* control : manager.GetTopLevelControls())
        if (auto* window = dynamic_cast<W*>(control))
            if (auto* handle = static_cast<HWND>(manager.GetWindowSystem().GetWindowHandle(*window));
                handle != nullptr && ::IsWindowVisible(handle))
                return window;
    return nullptr;
}

/// The pixels of `control` as the system shows them in `window` (the system window of its tree), row by
/// row, as red, green and blue.
inline std::vector<uint32_t> ShownPixelsOf(HWND window, const NControl& control) {
    const NBitmap image = NReadWindowPixels(window);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < control.GetHeight(); ++y)
        for (int32_t x = 0; x < control.GetWidth(); ++x)
            pixels.push_back(NRgbOf(image.Row(control.GetWindowY() + y)[control.GetWindowX() + x]));
    return pixels;
}

/// A script step that clicks a point of a control of a shown window (`window`, the system window of its
/// tree) through the input queue and returns before the click is worked off: a loop that the click opens
/// (a menu's, a dialog's) then runs outside the step, so that the script's next steps reach it.
inline std::function<void()> ClickStep(HWND window, const NControl& control, NPoint at) {
    return [window, &control, at] {
        NMovePointerTo(window, control, at.x, at.y);
        NPumpTestMessagesFor(40);
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    };
}

/// A gentle ripple across the plot, drawn by the overlay painter.
struct RippleCurve {
    double CurveAt(double x) const noexcept { return 0.5 + 0.2 * std::sin(x * 12.0); }
};

/// The graphs and renderers of the page; they outlive the window that shows them.
class GraphPage {
public:
    static constexpr double kMinDb = -24.0;
    static constexpr double kMaxDb = 24.0;

    GraphPage()
        : frequencies_(std::log10(20.0), std::log10(20000.0)), levels_(kMinDb, kMaxDb, 6, true),
          rightLevels_(kMinDb, kMaxDb, 6, true) {
        NEnvelope& envelope = envelopeGraph.GetEnvelope();
        envelope.SetRangeX(std::log10(20.0), std::log10(20000.0));
        envelope.SetRangeY(kMinDb, kMaxDb);
        overlay.SetFlag(NGraph::Overlay);
        overlay.EditLook().drawFill = false;
        NSynchronizerLocker lock(areas.GetLock());
        const struct {
            const char* name;
            double from;
            double to;
            int32_t row;
        } bands[] = {{"Bass", 40.0, 250.0, 0}, {"Voice", 300.0, 3000.0, 1}, {"Air", 8000.0, 18000.0, 0}};
        for (const auto& band : bands) {
            NFrequencyAreas::Item& area = areas.AddItem();
            area.name = band.name;
            area.minimum.Set(std::log10(band.from));
            area.maximum.Set(std::log10(band.to));
            area.row = band.row;
        }
    }

    /// Fills `window` with the editor of every graph, its plot at least `width` x `height` pixels.
    NGraphEditor& Build(NWindow& window, int32_t width, int32_t height) {
        editor_ = &window.AddChild<NGraphEditor>("graph");
        NGraphEditor& editor = *editor_;
        editor.SetLayoutRatio(1, 1);
        editor.SetMinimalClientSize(width, height);
        window.MakeLayout<NLayoutVertical>().AddControl(editor);
        editor.SetOption(NGraphEditor::RightLabels, true);
        editor.SetAxisRenderer(NGraphEditor::Axis::X, &frequencies_);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y, &levels_);
        editor.SetAxisRenderer(NGraphEditor::Axis::Y2, &rightLevels_);
        editor.SetXValueToText(&NLog10FrequencyValueToText);
        editor.SetYValueToText(&NDBValueToText);
        editor.SetY2ValueToText(&NDBValueToText);
        editor.AddGraph(envelopeGraph, true);
        editor.SetY2Range(kMinDb, kMaxDb);
        editor.AddGraph(lineGraph);
        editor.AddGraph(areasGraph);
        editor.AddGraph(overlay);
        return editor;
    }

    NEnvelope& Envelope() { return envelopeGraph.GetEnvelope(); }

    /// Replaces the points by (fraction of the x range, dB) pairs.
    void SetPoints(std::initializer_list<std::pair<double, double>> points) {
        NSynchronizerLocker lock(envelopeGraph.GetEnvelopeLock());
        NEnvelope& envelope = Envelope();
        envelope.ClearPoints();
        const double minX = envelope.GetMinX();
        const double width = envelope.GetMaxX() - minX;
        for (const auto& [x, y] : points)
            envelope.AddPoint(minX + width * x, y, 0.0);
        if (editor_ != nullptr)
            editor_->InvalidateInWindow();
    }

    NEnvelopeGraph envelopeGraph;
    NFrequencyAreas areas;
    NAreasGraph areasGraph{areas};
    double line = 0.7;
    NLineGraphVertical lineGraph{&line};
    NFunctionGraph<RippleCurve> overlay;

private:
    NAxisRendererFrequencyLog frequencies_;
    NAxisRendererVolumedBValues levels_;
    NAxisRendererVolumedBValues rightLevels_;
    NGraphEditor* editor_ = nullptr;
};

/// The signal-generator editor (trackers, narrow rows) over a link to a master generator, as the plug-in's
/// oscillators give it: the editor works on the master. The generators outlive the window that shows it.
class SignalGeneratorPage {
public:
    SignalGeneratorPage() { link.SetMaster(&master); }

    /// Fills `window` with the editor.
    NSignalGeneratorEditor& Build(NWindow& window) {
        editor_ = &window.AddChild<NSignalGeneratorEditor>("siggen", link, 0, 0);
        window.MakeLayout<NLayoutVertical>().AddControl(*editor_);
        return *editor_;
    }

    /// The buttons of the mode column come first among the editor's children: shape (0), convert (1),
    /// harmonics (2).
    NButton& ModeButton(int32_t index) const {
        return *dynamic_cast<NButton*>(editor_->GetChildren()[index]);
    }

    double Shape() const {
        NSynchronizerLocker lock(master.GetLock());
        return master.shapePosition;
    }

    NSignalGenerator master;
    NSignalGenerator link;

private:
    NSignalGeneratorEditor* editor_ = nullptr;
};
