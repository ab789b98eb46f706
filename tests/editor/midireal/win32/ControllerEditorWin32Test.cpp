// The MIDI settings window in real windows, driven through the system's input queue: opened over a test
// effect's editor in a plain host window, a click on the Enable caption button of the controllers, a click
// on the Parameter button and a double click on a row of the parameter selector, Close; the window closed
// when the host closes the editor; and open and close cycles that leave the process's objects where they
// were.
#include "../../../gui/widgets/realmenus/win32/RealWindowTest.h"

#include "MIDITestEffect.h"
#include "editor/framework/NControllerEditor.h"
#include "editor/framework/NControllerEditorBuilder.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "support/NControlSearch.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;

NPoint CentreOf(const NControl& control) {
    return {control.GetWidth() / 2, control.GetHeight() / 2};
}

/// An adapter over the test effect whose editor (an empty frame with one area) sits in the host window,
/// as a host shows it, with the editor layer installed.
class ControllerEditorWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        // A built-in style: the caption buttons are controls of its caption panels.
        StartWindowManager(MakeGalleryStyle(kGalleryLooks[0]));
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterEditorBuilder(&NGetControllerEditorBuilder());
        adapter_ = std::make_unique<Adapter>();
        adapter_->Initialize("MIDI Real", "Maker", NTestEffectFunction<MIDITestEffect>, {550, 400});
        OpenEditor();
    }
    void TearDown() override {
        adapter_.reset();
        NSetAdapterEditorBuilder(nullptr);
        NSetAudioPluginEditorLink(nullptr);
        RealWindowTest::TearDown();
    }

    void OpenEditor() {
        ASSERT_TRUE(adapter_->CreateEditor());
        editor_ = dynamic_cast<NPluginEditorWindow*>(adapter_->GetEditor());
        ASSERT_NE(editor_, nullptr);
        NShowStandInEditorInTestHost(*editor_, host_);
        adapter_->SetEditorOpen(true);
        Settle();
    }
    /// The host closes the editor and destroys it.
    void CloseEditor() {
        adapter_->SetEditorOpen(false);
        Settle();
        adapter_->DestroyEditor();
        editor_ = nullptr;
        Settle();
    }

    /// The MIDI settings window as the shell's menu opens it over the editor, shown and painted.
    NControllerEditor& ShowWindow(int32_t controller = -1, bool learn = false) {
        adapter_->ShowControllerEditor(editor_, controller, learn);
        NControllerEditor* window = dynamic_cast<NControllerEditor*>(adapter_->GetOpenControllerEditor());
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(NPumpTestMessagesUntil([&] { return window != nullptr && IsShown(*window); }, 8000));
        Settle(200);
        return *window;
    }
    bool IsShown(const NControl& window) const {
        const HWND handle = HandleOf(window);
        return handle != nullptr && ::IsWindowVisible(handle);
    }
    template <class W> W* FindShown() const {
        for (NControl* control : manager_->GetTopLevelControls())
            if (auto* window = dynamic_cast<W*>(control); window != nullptr && IsShown(*window))
                return window;
        return nullptr;
    }
    /// The button the style shows for a caption button of the window.
    NControl& CaptionControl(NControllerEditor& window, NCaptionButton& button) {
        NControl* shown = window.GetStyle()->GetCaptionButtonControl(button);
        EXPECT_NE(shown, nullptr) << Utf8(button.GetID());
        return shown != nullptr ? *shown : window;
    }
    NControl& OkButton(NControllerEditor& window) {
        NControl* close = FindControl(window, "okbutton");
        EXPECT_NE(close, nullptr);
        return close != nullptr ? *close : window;
    }
    int32_t ParameterIndex(const char* identifier) const {
        for (int32_t index = 0; index < adapter_->GetParameterCount(); ++index)
            if (Utf8(adapter_->GetParameterID(index)) == identifier)
                return index;
        ADD_FAILURE() << "no parameter " << identifier;
        return -1;
    }

    std::unique_ptr<Adapter> adapter_;
    NPluginEditorWindow* editor_ = nullptr;
};

TEST_F(ControllerEditorWin32, EnableParameterChoiceAndCloseByTheUsersHand) {
    NControllerEditor& window = ShowWindow(2);
    // A tool window above the editor's host window, not inside it.
    const HWND handle = HandleOf(window);
    EXPECT_EQ(::GetAncestor(::GetWindow(handle, GW_OWNER), GA_ROOT), host_);
    EXPECT_FALSE(::IsChild(host_, handle));
    EXPECT_FALSE(window.GetControllerList().GetState().enabled);

    NControl& enable = CaptionControl(window, window.GetControllersEnableButton());
    Click(enable, CentreOf(enable));
    Settle(200);
    EXPECT_TRUE(adapter_->GetControllers().controllersEnabled);
    EXPECT_TRUE(window.GetControllerList().GetState().enabled);
    EXPECT_TRUE(window.GetControllersEnableButton().IsSwitched());

    // The selector shows the entry's parameter; the user picks the group's second row by a double click.
    const int32_t cutoff = ParameterIndex("Filter - Cutoff");
    const int32_t resonance = ParameterIndex("Filter - Resonance");
    int32_t shownFirst = -1;
    ModalScript script;
    script.WaitFor("the selector shows", [&] { return FindShown<NStringListBoxWithTreeWindow>() != nullptr; })
        .Pause(200)
        .Do("open the filter group",
            [&] {
                auto* selector = FindShown<NStringListBoxWithTreeWindow>();
                selector->GetChosenId(shownFirst);
                selector->SetSelectedId(cutoff);
            })
        .Pause(150)
        .Do("double click the second row",
            [&] {
                auto& list = FindShown<NStringListBoxWithTreeWindow>()->GetShownList();
                const NRect row = list.GetItemRectangle(1);
                // Inside the selector's loop: the input is queued, and the loop delivers it.
                const POINT at = NScreenPointIn(HandleOf(*list.GetWindow()), list, (row.left + row.right) / 2,
                                                (row.top + row.bottom) / 2);
                ::SetCursorPos(at.x, at.y);
                NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
                                NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
            })
        .WaitFor("the selector closes", [&] { return FindShown<NStringListBoxWithTreeWindow>() == nullptr; });
    script.Start();
    NButton& parameter = window.GetControllerParameterButton();
    Click(parameter, CentreOf(parameter));
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished(); }, 10000)) << script.GetFailure();
    Settle(200);
    EXPECT_EQ(shownFirst, 0);
    EXPECT_EQ(adapter_->GetControllers().controllers[2].parameterIndex, resonance);
    EXPECT_EQ(Utf8(adapter_->GetControllers().controllers[2].parameterName), "Filter - Resonance");
    EXPECT_EQ(Utf8(window.GetControllerList().GetItemText(2)), "3. Filter - Resonance");

    NControl& close = OkButton(window);
    Click(close, CentreOf(close));
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !IsShown(window); }, 8000));
    EXPECT_EQ(adapter_->GetOpenControllerEditor(), nullptr);
    // The settings stay with the adapter.
    EXPECT_TRUE(adapter_->GetControllers().controllersEnabled);
}

TEST_F(ControllerEditorWin32, TheWindowClosesWhenTheHostClosesTheEditor) {
    NControllerEditor& window = ShowWindow(0, true);
    const NControlWatch watch = window.Watch();
    adapter_->SetEditorOpen(false);
    EXPECT_TRUE(NPumpTestMessagesUntil([&] { return !watch.IsAlive() || !IsShown(window); }, 8000));
    EXPECT_EQ(adapter_->GetOpenControllerEditor(), nullptr);
    // The editor's end deletes it; a new editor opens a new window.
    CloseEditor();
    EXPECT_FALSE(watch.IsAlive());
    OpenEditor();
    NControllerEditor& again = ShowWindow(1);
    EXPECT_EQ(again.GetSelectedController(), 1);
    CloseEditor();
}

TEST_F(ControllerEditorWin32, OpenAndCloseCyclesLeaveTheProcessAsItWas) {
    NExpectNoLeaks("MIDI settings windows", 10, 512 * 1024, [&](int32_t rounds) {
        for (int32_t round = 0; round < rounds; ++round) {
            NControllerEditor& window = ShowWindow(round % 32, round % 2 == 1);
            ::InvalidateRect(HandleOf(window), nullptr, FALSE);
            ::UpdateWindow(HandleOf(window));
            Settle(40);
            // Closed by the user's OK, or with the editor by the host, which opens it again.
            if (round % 2 == 0) {
                NControl& close = OkButton(window);
                Click(close, CentreOf(close));
                ASSERT_TRUE(NPumpTestMessagesUntil([&] { return !IsShown(window); }, 8000)) << round;
            } else {
                adapter_->SetEditorOpen(false);
                Settle(40);
                adapter_->SetEditorOpen(true);
            }
        }
        adapter_->DeleteControllerEditor();
        Settle(100);
    });
}

} // namespace
