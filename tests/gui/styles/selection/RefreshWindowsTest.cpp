// A style read again while windows are open: every window that uses it is updated control by control,
// measured again and repainted, and the system cursors made from its cursors are dropped; windows of
// other styles are left alone.
#include "foundation/events/NTaggedData.h"
#include "gui/system/NCursor.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

/// The test style, recording what it updates and paints; its minimal client size is set by the test.
class RecordingStyle : public NTestStyle {
public:
    void UpdateControl(NControl& control) override {
        updated.insert(&control);
        NTestStyle::UpdateControl(control);
    }
    void PaintControl(NControl& control, NDrawer& drawer) override {
        painted.insert(&control);
        NTestStyle::PaintControl(control, drawer);
    }
    void GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) override {
        NTestStyle::GetMinimalClientSize(control, width, height);
        if (control.GetControlType() == NControlType::Panel) {
            width = std::max(width, minimalPanel);
            height = std::max(height, minimalPanel);
        }
    }

    std::set<const NControl*> updated;
    std::set<const NControl*> painted;
    int32_t minimalPanel = 0;
};

class RefreshWindows : public NGuiFixture {};

TEST_F(RefreshWindows, EveryWindowOfTheStyleIsUpdatedMeasuredAndRepaintedAndItsCursorsMadeAgain) {
    RecordingStyle style;
    style.Initialize(Manager());
    NWindow& styled = MakeColumn({200, 100});
    styled.EditState().autoDetectMinimalSize = true;
    NControl& panel = Add<NControl>(styled, "panel");
    panel.SetControlType(NControlType::Panel);
    NControl& hidden = panel.AddChild<NControl>("hidden");
    hidden.SetVisible(false);
    styled.SetStyle(&style);
    NWindow& other = MakeWindow({100, 50}, {300, 0}, "other");
    Show(styled);
    Show(other);

    for (int32_t kind = 0; kind < kStdCursorCount; ++kind)
        style.GetStdCursor(static_cast<NStdCursor>(kind), nullptr, 0)
            ->GetSystemData()
            .InsertOwned(NTag("TEST"), std::make_unique<NObject>());
    NCursor& otherCursor = *Style().GetStdCursor(NStdCursor::Arrow, nullptr, 0);
    otherCursor.GetSystemData().InsertOwned(NTag("TEST"), std::make_unique<NObject>());

    style.updated.clear();
    style.painted.clear();
    style.minimalPanel = 150;
    Manager().RefreshWindowsOfStyle(style);
    Pump();

    EXPECT_EQ(style.updated.count(&styled), 1U);
    EXPECT_EQ(style.updated.count(&panel), 1U);
    EXPECT_EQ(style.updated.count(&hidden), 1U) << "hidden controls too";
    EXPECT_EQ(style.updated.count(&other), 0U);
    EXPECT_EQ(style.painted.count(&styled), 1U);
    EXPECT_GE(panel.GetWidth(), 150) << "measured again";
    EXPECT_GE(styled.GetHeight(), 150);
    for (int32_t kind = 0; kind < kStdCursorCount; ++kind)
        EXPECT_EQ(style.GetStdCursor(static_cast<NStdCursor>(kind), nullptr, 0)
                      ->GetSystemData()
                      .FindObject(NTag("TEST")),
                  nullptr)
            << kind;
    EXPECT_NE(otherCursor.GetSystemData().FindObject(NTag("TEST")), nullptr)
        << "another style's cursor stays";
    otherCursor.GetSystemData().Clear();
    DeleteWindow(styled);
}

} // namespace
