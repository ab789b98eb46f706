#pragma once

#include "OutputEffect.h"
#include "hosts/shell/ShellEditorFixture.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NWebServer.h"
#include "presets/NPresetLibrary.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace exchangetest {

/// A modal box the script met: its caption, its message and the window that owns it.
using Box = shelltest::MetWindow;

/// The effect shell of "NTessella" around the output effect, its editor open on the windowless desktop,
/// its preset library empty, and a script that plays the user and the host while a command runs.
class ExchangeFixture : public shelltest::ShellEditorFixture {
protected:
    /// What the script does when it gets its turn, with the window in front; false ends the script.
    using Act = std::function<bool(NControl& front)>;

    ExchangeFixture() : ShellEditorFixture(&OutputEffectInterface) {
        libraryPath = plugin->GetPresetManager().GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(libraryPath));
        if (NPathExists(libraryPath))
            NDeleteFile(libraryPath);
    }
    ~ExchangeFixture() override {
        acting_ = false;
        CloseShell();
    }

    /// From the next turn of the message loops on, `act` runs at every turn until it answers false.
    void Script(Act act) {
        act_ = std::move(act);
        acting_ = true;
        Desktop().Post([this] { Turn(); });
    }

    /// Records the box in front and closes it with its first button (OK, Yes) or its second (No).
    void AnswerBox(NControl& front, int32_t button) {
        auto* box = dynamic_cast<NMessageDialogWindow*>(&front);
        ASSERT_NE(box, nullptr) << "no message box in front but " << Utf8(front.GetID());
        boxes.push_back({Utf8(box->GetCaption()), Utf8(box->GetInfo().GetContent()->GetText()),
                         Desktop().GetOwnerWindow(*box)});
        // A window that has just opened takes no click for a moment.
        Desktop().AdvanceClock(200);
        const NControl& target = *box->GetButton(button);
        ClickAt(target, target.GetWidth() / 2, target.GetHeight() / 2);
    }
    static bool IsBox(const NControl& front) {
        return dynamic_cast<const NMessageDialogWindow*>(&front) != nullptr;
    }

    /// The settings the plug-in stores now as a preset named `name`.
    NXMLItem PresetOf(const char* name) {
        NXMLItem preset("preset");
        NStoreContext store(NStoreContext::Direction::Store, preset);
        plugin->StoreSettings(store);
        preset.SetAttribute("name", name);
        return preset;
    }
    double OutputDb() const { return plugin->GetParameter(0) * 48.0 - 24.0; }
    void SetOutputDb(double dB) { plugin->SetParameter(0, (dB + 24.0) / 48.0, false); }

    /// One block of a steady 1 kHz tone at -12 dBFS through the plug-in.
    void PlayBlock(int32_t frames = 512) {
        std::vector<float> in(static_cast<size_t>(frames));
        for (int32_t i = 0; i < frames; ++i, ++phase_)
            in[static_cast<size_t>(i)] =
                0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * phase_ / 44100.0));
        std::vector<float> left(in.size());
        std::vector<float> right(in.size());
        std::array<const float*, 8> inputs{in.data(), in.data()};
        std::array<float*, 8> outputs{left.data(), right.data()};
        plugin->ProcessAudio(inputs.data(), outputs.data(), frames, true);
    }
    void PlaySeconds(double seconds) {
        for (int32_t played = 0; played < static_cast<int32_t>(seconds * 44100.0); played += 512)
            PlayBlock();
    }

    NString libraryPath;
    std::vector<Box> boxes;

private:
    void Turn() {
        if (!acting_)
            return;
        NControl* front = Desktop().GetForegroundControl();
        if (front == nullptr || !act_(*front)) {
            acting_ = false;
            return;
        }
        Desktop().Post([this] { Turn(); });
    }

    Act act_;
    bool acting_ = false;
    int64_t phase_ = 0;
};

} // namespace exchangetest
