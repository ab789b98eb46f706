// The window of the every-element description embedded in a plain host window and driven by the user's
// hand through the system's input queue: clicks on a button, a check box, a tab, a list row and the menu
// bar, typing into an edit, the wheel on a knob and Escape, each judged by the control's state.
#include "../EveryElement.h"

#include "RealWindowTest.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControlValue.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"
#include "gui/widgets/NTabSet.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"
#include "values/NValue.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The length comes from the byte block itself, so the result does not depend on a terminating
// zero.
std::string Narrow(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

// Only the size goes in, so the point is relative to the control's own top left corner: a control
// of 100 by 20 gives {50, 10}.
NPoint Middle(const NControl& control) {
    return {control.GetWidth() / 2, control.GetHeight() / 2};
}

// Keeps the rectangle's offset, unlike Middle: left 40 and right 100 give x 70.
NPoint MiddleOf(const NRect& rectangle) {
    return {(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2};
}

class EveryElementWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        // Registration comes before the window is built, because LoadEveryElement runs inside
        // ShowWindowWith.
        NRegisterGuiDescriptionElements();
        StartWindowManager(std::make_unique<NTestStyle>());
        ShowWindowWith([](NWindow& window) { LoadEveryElement(window); });
    }

    // Throws instead of returning null, so a test can hold a reference without checking it. A
    // missing id and a control of another class both end as a null cast and share the one message.
    template <class C> C& Get(const char* id) const {
        auto* control = dynamic_cast<C*>(FindById(*window_, id));
        if (control == nullptr)
            throw std::runtime_error(std::string("no control ") + id + " of that class");
        return *control;
    }

    /// Works off messages and events until `done` holds.
    static bool Until(const std::function<bool()>& done) {
        // Queued events are worked off before each check, so `done` sees state that changes only
        // when an event is delivered.
        return NPumpTestMessagesUntil([&] {
            gEventProcessor.ProcessEvents();
            return done();
        });
    }
};

TEST_F(EveryElementWin32, ClicksSwitchAButtonAndACheckBox) {
    auto& off = Get<NButton>("off");
    auto& bypass = Get<NCheckBox>("bypass");
    // Both start states are asserted first; without them the waits below could hold with no click
    // at all.
    ASSERT_FALSE(off.IsSwitched());
    ASSERT_EQ(bypass.GetCheck(), NCheckBoxState::On);
    Click(off, Middle(off));
    EXPECT_TRUE(Until([&] { return off.IsSwitched(); }));
    Click(bypass, Middle(bypass));
    EXPECT_TRUE(Until([&] { return bypass.GetCheck() == NCheckBoxState::Off; }));
}

TEST_F(EveryElementWin32, TypedKeysReachTheEditThatWasClicked) {
    auto& name = Get<NEdit>("name");
    ASSERT_EQ(Narrow(name.GetText()), "Preset 1");
    Click(name, {8, name.GetHeight() / 2});
    // The keys go to whatever has the focus, so typing has to wait until the click has moved it
    // here.
    ASSERT_TRUE(Until([&] { return name.HasFocus(); }));
    // The click may set the caret anywhere in the text; End makes the digit land last, so "Preset
    // 1" becomes "Preset 12".
    Key(VK_END);
    // The virtual key code of a digit key equals its character, so '2' can be passed as it is.
    Key('2');
    EXPECT_TRUE(Until([&] { return Narrow(name.GetText()) == "Preset 12"; })) << Narrow(name.GetText());
}

TEST_F(EveryElementWin32, ClicksChooseATabAndAListRow) {
    auto& tabs = Get<NTabSet>("tabs");
    ASSERT_EQ(tabs.GetTabCount(), 3);
    // Index 2 is the last of the three tabs.
    Click(tabs, MiddleOf(tabs.GetTabRect(2)));
    EXPECT_TRUE(Until([&] { return tabs.GetSelected() == 2; }));
    auto& list = Get<NListBox>("list");
    Click(list, MiddleOf(list.GetItemRectangle(2)));
    EXPECT_TRUE(Until([&] { return list.GetCurrentIndex() == 2; }));
}

TEST_F(EveryElementWin32, TheWheelTurnsAKnobsValue) {
    auto& knob = Get<NKnob>("frequency");
    NValue& value = *knob.GetValue();
    const double before = value.GetNormalized();
    // Only the direction of the change is judged, not how far three notches turn the knob.
    Wheel(knob, Middle(knob), 3);
    EXPECT_TRUE(Until([&] { return value.GetNormalized() > before; }))
        << Narrow(value.GetText()) << " after three notches away from the user";
}

TEST_F(EveryElementWin32, TheMenuBarOpensItsDropDownAndEscapeClosesIt) {
    auto& bar = Get<NMenuBar>("menubar");
    NMenu* file = bar.GetItemMenu(0);
    ASSERT_NE(file, nullptr);
    // The handle is fetched anew on each call and tested for null first, so the check also works
    // while the menu has no window.
    const auto shown = [&] {
        HWND handle = HandleOf(*file);
        return handle != nullptr && ::IsWindowVisible(handle);
    };
    Click(bar, MiddleOf(bar.GetItemRectangle(0)));
    // Stops the test here if nothing opened, since the wait for a hidden menu below would then
    // hold at once.
    ASSERT_TRUE(Until(shown));
    EXPECT_EQ(file->GetItemCount(), 3);
    Key(VK_ESCAPE);
    EXPECT_TRUE(Until([&] { return !shown(); }));
}

} // namespace
