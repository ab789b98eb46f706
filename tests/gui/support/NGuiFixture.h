#pragma once

#include "data/module/NModule.h"
#include "graphics/NColor.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// The test bed of the toolkit's tests: a window manager over the windowless desktop (one 1920 x 1040
/// work area) with the test style as its default style, and windows that the fixture shows, paints and
/// deletes. Teardown runs in the order the library needs: the windows, then the window manager, which
/// stops its threads.
///
///     TEST_F(NGuiFixture, PressRepaintsTheButton) {
///         NWindow& window = MakeWindow({200, 100});
///         auto& button = window.AddChild<MyButton>("ok");
///         ...
///         ClickAt(button, 5, 5);
///         EXPECT_EQ(PixelAt(window, 10, 30), ...);
///     }
class NGuiFixture : public ::testing::Test {
protected:
    NGuiFixture();
    /// Over a desktop of the test's own (one that also records what reaches it, say).
    explicit NGuiFixture(std::unique_ptr<NWindowSystemWindowless> desktop);
    ~NGuiFixture() override;

    NWindowSystemWindowless& Desktop() const noexcept { return *desktop_; }
    NWindows& Manager() const noexcept { return *manager_; }
    NTestStyle& Style() const noexcept { return *style_; }
    NModule& Module() noexcept { return module_; }

    /// A plain window at `position` (screen) of `size` pixels that keeps that size and place and neither
    /// reads nor writes a state file; not yet shown. The fixture deletes it.
    NWindow& MakeWindow(NSize size = {200, 100}, NPoint position = {0, 0}, const char* id = "window");
    /// Hands a window made elsewhere to the fixture, which deletes it before the window manager.
    template <class W> W& Adopt(std::unique_ptr<W> window) {
        W& adopted = *window;
        windows_.push_back(std::move(window));
        return adopted;
    }
    /// Deletes a window the fixture holds now (a host closing the editor).
    void DeleteWindow(NControl& window);

    /// A window made by `MakeWindow` whose controls, added with `Add`, stack from the top.
    NWindow& MakeColumn(NSize size) {
        NWindow& window = MakeWindow(size);
        column_ = &window.MakeLayout<NLayoutTop>();
        return window;
    }
    /// A new child of the last column's window, appended to the column.
    template <class C, class... Args> C& Add(NWindow& window, Args&&... args) {
        C& control = window.AddChild<C>(std::forward<Args>(args)...);
        column_->AddControl(control);
        return control;
    }
    /// Sizes the window's controls from their contents, then shows and paints it.
    void ShowSized(NWindow& window) {
        window.ComputeMinimalSizes();
        Show(window);
    }

    /// Shows the window, paints it and runs what that posted.
    void Show(NControl& window);
    /// Runs the queued steps and the posted events, then paints what is pending.
    void Pump();

    /// The pointer onto a point of a control's own coordinates (moves reach the window under it).
    void MoveTo(const NControl& control, int32_t x, int32_t y);
    /// Moves there, then presses and releases `button` (`kModLeftButton`, ...).
    void ClickAt(const NControl& control, int32_t x, int32_t y, uint8_t button = kModLeftButton);
    /// A left click in the middle of a control, and what it posted run and painted.
    void ClickMiddle(const NControl& control) {
        ClickAt(control, control.GetWidth() / 2, control.GetHeight() / 2);
        Pump();
    }
    /// The screen point of a point of a control's own coordinates.
    NPoint ScreenPoint(const NControl& control, int32_t x, int32_t y) const;

    /// A pixel of the window's image, in its client coordinates (after `Desktop().PaintPending()`).
    NColor PixelAt(const NControl& window, int32_t x, int32_t y) const;

private:
    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NTestStyle* style_ = nullptr;
    NWindows* manager_ = nullptr;
    std::vector<std::unique_ptr<NControl>> windows_;
    NLayoutTop* column_ = nullptr;
};
