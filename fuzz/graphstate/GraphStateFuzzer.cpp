// Reads arbitrary bytes as a window-state document and loads it into a window holding a graph editor with
// an envelope, a bar, a vertical line, an areas and an audio image graph, beside a signal-generator editor
// (built once, as an editor window lives across many loads). The window is then painted and given a few
// events derived from the input: clicks and drags with and without modifiers, the middle and right
// buttons, the wheel, zoom, arrow and editing keys. Whatever the document holds, every zoomer and view
// stays finite, the envelope keeps finite ordered ranges with its points in order and inside them, the
// generator's steps stay in their ranges, and the window saves a state again.

#include "../EnvelopeFuzz.h"
#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "audiofiles/NAudioSample.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "equalizer/NFrequencyAreas.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NAudioImageGraph.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLineGraphVertical.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NZoomer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using envelopefuzz::CheckEnvelope;
using envelopefuzz::Within;
using guifuzz::Check;

constexpr uint32_t kKeyDelete = 0x2E;

/// A short stereo sample for the audio image.
NAudioSample MakeSample() {
    NAudioSample sample;
    constexpr int32_t kLength = 4000;
    sample.Allocate(2, kLength);
    for (int32_t c = 0; c < 2; ++c) {
        float* data = sample.GetChannelData(c);
        for (int32_t i = 0; i < kLength; ++i)
            data[i] = static_cast<float>(std::sin(i * (0.01 + 0.004 * c)) * (1.0 - i / double{kLength}));
    }
    return sample;
}

/// The graphs and their data outlive the window whose editor shows them.
struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("graphstate fuzz") {
        window = guifuzz::MakeWindow("fuzzgraphs", "Graphs", {20, 20, 439, 459});
        auto& column = window->MakeLayout<NLayoutVertical>();

        NEnvelope& curve = envelope.GetEnvelope();
        curve.SetRangeX(std::log10(20.0), std::log10(20000.0));
        curve.SetRangeY(-24.0, 24.0);
        curve.AddPoint(std::log10(20.0), 0.0, 0.0);
        curve.AddPoint(3.0, 6.0, 0.0);
        curve.AddPoint(std::log10(20000.0), -3.0, 0.0);
        editor = &window->AddChild<NGraphEditor>("graph");
        editor->SetOption(NGraphEditor::HoverValue, true);
        editor->AddGraph(envelope, true);

        for (int32_t i = 0; i < NBarGraph::kCapacity; ++i)
            barValues[static_cast<size_t>(i)] = static_cast<float>((i % 7) / 7.0);
        bars.SetOpacity(0.4F);
        editor->AddGraph(bars);
        editor->AddGraph(line);

        for (int32_t i = 0; i < 3; ++i) {
            NFrequencyAreas::Item& area = areas.AddItem();
            area.minimum.Set(std::log10(20.0) + i);
            area.maximum.Set(std::log10(20.0) + i + 1.5);
            area.row = i;
        }
        editor->AddGraph(areasGraph);
        image.SetSample(&sample);
        editor->AddGraph(image);

        generatorEditor = &window->AddChild<NSignalGeneratorEditor>("siggen", generator, 0, 0);
        editor->SetLayoutRatio(1, 1);
        generatorEditor->SetLayoutRatio(1, 1);
        column.AddControl(*editor);
        column.AddControl(*generatorEditor);

        window->ComputeMinimalSizes();
        window->ShowWindow();
        system->ActivateWindow(*window);
        Pump();
    }

    NEnvelopeGraph envelope;
    std::array<float, NBarGraph::kCapacity> barValues{};
    int32_t barCount = 24;
    NBarGraph bars{barValues.data(), &barCount};
    double lineValue = 0.4;
    NLineGraphVertical line{&lineValue};
    NFrequencyAreas areas;
    NAreasGraph areasGraph{areas};
    NAudioSample sample = MakeSample();
    NAudioImageGraph image;
    NSignalGenerator generator;
    std::unique_ptr<NWindow> window;
    NGraphEditor* editor = nullptr;
    NSignalGeneratorEditor* generatorEditor = nullptr;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

/// Every zoomer and every graph editor's view, in the whole window (the generator editor has two more).
void CheckViews(NControl& control) {
    if (auto* zoomer = dynamic_cast<NZoomer*>(&control)) {
        Check(std::isfinite(zoomer->GetStart()) && std::isfinite(zoomer->GetSize()));
        Check(std::isfinite(zoomer->GetMinimum()) && std::isfinite(zoomer->GetMaximum()));
    } else if (auto* graphs = dynamic_cast<NGraphEditor*>(&control)) {
        Check(std::isfinite(graphs->GetViewXStart()) && std::isfinite(graphs->GetViewXEnd()));
        Check(std::isfinite(graphs->GetViewYStart()) && std::isfinite(graphs->GetViewYEnd()));
        Check(graphs->GetViewXStart() <= graphs->GetViewXEnd());
        Check(graphs->GetViewYStart() <= graphs->GetViewYEnd());
    }
    for (NControl* child : control.GetChildren())
        CheckViews(*child);
}

void CheckModel(Desktop& desktop) {
    CheckViews(*desktop.window);
    CheckEnvelope(desktop.envelope.GetEnvelope());
    Check(Within(desktop.lineValue, 0.0, 1.0));
    const NStepSequence& steps = desktop.generatorEditor->GetWorkingGenerator().steps;
    Check(steps.count >= 0 && steps.count <= NStepSequence::kMaxSteps);
    for (size_t i = 0; i < steps.values.size(); ++i) {
        Check(std::isfinite(steps.values[i]));
        Check(steps.types[i] >= 0 && steps.types[i] < NStepSequencerGraph::kStepTypes);
    }
}

/// A number as the state writes it: digits after an optional sign, never a word for NaN or infinity.
bool IsWrittenNumber(const NString& text) {
    const int32_t start = text.GetLength() > 0 && text[0] == u'-' ? 1 : 0;
    return start < text.GetLength() && text[start] >= u'0' && text[start] <= u'9';
}

/// The zoomers' attributes of the saved state are finite numbers.
void CheckSavedZoomers(const NXMLItem& item) {
    if (item.GetName() == NString("ZoomerX") || item.GetName() == NString("ZoomerY"))
        for (const NAttribute* attribute : item.GetAttributes())
            Check(IsWrittenNumber(attribute->value));
    for (const NXMLItem* child : item.GetSubItems())
        CheckSavedZoomers(*child);
}

/// The input's bytes as a stream of pseudo-random numbers.
struct Dice {
    uint32_t state;
    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    int32_t Between(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(Next() % (high - low + 1));
    }
};

/// A press, a few moves and a release of `button` with `held` keys.
void Drag(NWindowSystemWindowless& system, Dice& dice, int32_t x, int32_t y, uint8_t button, uint8_t held) {
    system.SetHeldKeys(held);
    system.PressButton(button);
    const int32_t dx = dice.Between(-120, 120);
    const int32_t dy = dice.Between(-90, 90);
    for (int32_t step = 1; step <= 4; ++step)
        system.MovePointer(x + dx * step / 4, y + dy * step / 4);
    system.ReleaseButton(button);
    system.SetHeldKeys(0);
}

void Key(NWindowSystemWindowless& system, uint32_t key, uint8_t held) {
    system.SetHeldKeys(held);
    system.KeyDown(key);
    system.KeyUp(key);
    system.SetHeldKeys(0);
}

/// A few events at points the input's bytes choose: anywhere in the graph editor half the time, else
/// inside a control of the window.
void GiveInput(Desktop& desktop, const uint8_t* data, size_t size) {
    Dice dice{2166136261u};
    for (size_t i = 0; i < size; ++i)
        dice.state = (dice.state ^ data[i]) * 16777619u;
    NWindowSystemWindowless& system = *desktop.system;
    NControl& window = *desktop.window;
    const NRect place = system.GetWindowRect(window);
    for (int32_t event = 0; event < 10; ++event) {
        std::vector<NControl*> shown;
        guifuzz::CollectShown(window, shown);
        NControl* target = desktop.editor;
        if (dice.Next() % 2 != 0 && !shown.empty())
            target = shown[dice.Next() % shown.size()];
        const int32_t x = place.left + target->GetWindowX() + dice.Between(-2, target->GetWidth() + 1);
        const int32_t y = place.top + target->GetWindowY() + dice.Between(-2, target->GetHeight() + 1);
        system.MovePointer(x, y);
        if (dice.Next() % 4 == 0)
            target->SetFocus();
        switch (dice.Next() % 16) {
        case 0:
        case 1:
            system.Click(kModLeftButton);
            break;
        case 2:
        case 3:
            Drag(system, dice, x, y, kModLeftButton, 0);
            break;
        case 4:
            Drag(system, dice, x, y, kModLeftButton,
                 static_cast<uint8_t>(dice.Next() & (kModCtrl | kModShift)));
            break;
        case 5:
            Drag(system, dice, x, y, kModLeftButton, dice.Next() % 2 != 0 ? kModAlt : kModAlt | kModCtrl);
            break;
        case 6:
            Drag(system, dice, x, y, kModMiddleButton, 0);
            break;
        case 7:
            Drag(system, dice, x, y, kModRightButton, kModCtrl);
            break;
        case 8:
            system.Click(kModRightButton);
            break;
        case 9:
            system.DoubleClick(kModLeftButton);
            break;
        case 10:
            system.SetHeldKeys(dice.Next() % 3 == 0 ? kModAlt : 0);
            system.DoubleClick(dice.Next() % 2 != 0 ? kModLeftButton : kModRightButton);
            system.SetHeldKeys(0);
            break;
        case 11:
            system.TurnWheel(dice.Next() % 2 != 0 ? 120 : -120 * dice.Between(1, 3));
            break;
        case 12:
            Key(system, static_cast<uint32_t>('0' + dice.Between(0, 9)), 0);
            break;
        case 13:
            Key(system, kKeyLeft + static_cast<uint32_t>(dice.Between(0, 3)), 0);
            break;
        case 14:
            Key(system, 'A', kModCtrl);
            break;
        default:
            Key(system, kKeyDelete, 0);
            break;
        }
        desktop.Pump();
        guifuzz::KeepShown(window);
        CheckModel(desktop);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    Desktop& desktop = TheDesktop();
    NControl& window = *desktop.window;
    guifuzz::KeepShown(window);
    window.LoadState(state);
    desktop.Pump();
    CheckModel(desktop);
    GiveInput(desktop, data, size);
    NXMLItem saved("ControlState");
    window.SaveState(saved);
    CheckSavedZoomers(saved);
    return 0;
}
