#pragma once

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowServices.h"
#include "support/NGuiFixture.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

/// Counts what a value control posts, once the processor has delivered it.
class PostedCounter : public NEventTarget {
public:
    explicit PostedCounter(NControlValue& control) {
        control.changeEvent.AddHandler(this, &PostedCounter::OnChange);
        control.dragBeganEvent.AddHandler(this, &PostedCounter::OnBegan);
        control.dragEndedEvent.AddHandler(this, &PostedCounter::OnEnded);
    }
    /// Changes delivered since the last call.
    int Changes() {
        gEventProcessor.ProcessEvents();
        return std::exchange(changes_, 0);
    }
    int began = 0;
    int ended = 0;

private:
    void OnChange(NOnNotifyParams&) { ++changes_; }
    void OnBegan(NOnNotifyParams&) { ++began; }
    void OnEnded(NOnNotifyParams&) { ++ended; }
    int changes_ = 0;
};

/// The text-entry dialogs, scripted: records which value each prompt asked for.
class PromptRecorder : public NTextEntryDialogs {
public:
    NControl* OpenEditTextDialog(NContentRef title, const NString& initialText, NControl&, NEventTarget&,
                                 Handler, const void*, uint32_t) override {
        titles.push_back(title->GetText());
        texts.push_back(initialText);
        return new NControl(nullptr, "dialog");
    }
    std::vector<NString> titles;
    std::vector<NString> texts;
};

/// A window of value controls stacked from the top at their default heights, driven through the
/// windowless desktop.
class ValueControls : public NGuiFixture {
protected:
    ValueControls() : window_(MakeWindow({300, 200})), column_(window_.MakeLayout<NLayoutTop>()) {
        Manager().SetTextEntryDialogs(&prompts);
    }
    ~ValueControls() override { Manager().SetTextEntryDialogs(nullptr); }

    template <class C, class... Args> C& Add(Args&&... args) {
        C& control = window_.AddChild<C>(std::forward<Args>(args)...);
        column_.AddControl(control);
        return control;
    }
    NWindow& Window() noexcept { return window_; }
    void ShowAll() {
        Show(window_);
        window_.ActivateWindow();
        Pump();
    }

    /// Presses `button` at a point of the control with `keys` held, moves the pointer to the other point
    /// and leaves the button down.
    void PressAndMove(const NControl& control, NPoint from, NPoint to, uint8_t button, uint8_t keys = 0) {
        Desktop().SetHeldKeys(keys);
        MoveTo(control, from.x, from.y);
        Desktop().PressButton(button);
        MoveTo(control, to.x, to.y);
    }
    void Release(uint8_t button) {
        Desktop().ReleaseButton(button);
        Desktop().SetHeldKeys(0);
        Pump();
    }
    void Key(uint32_t key, uint8_t keys = 0) {
        Desktop().SetHeldKeys(keys);
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
        Desktop().SetHeldKeys(0);
    }
    /// The cursor the desktop shows now is the style's `kind`.
    bool ShowsCursor(NStdCursor kind) {
        return Desktop().GetCurrentCursor() == Style().GetStdCursor(kind, nullptr, 0);
    }

    PromptRecorder prompts;

private:
    NWindow& window_;
    NLayoutTop& column_;
};

/// A double from 0 to 100 whose fine step is 0.1.
inline std::unique_ptr<NValueDouble> MakeDouble(double value, double defaultValue = 50.0) {
    auto made = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    made->SetDefaultValue(defaultValue);
    made->Set(value);
    return made;
}
