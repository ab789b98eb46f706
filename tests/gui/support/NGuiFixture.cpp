/*
 * Sets up a window manager over a windowless desktop and gives tests windows, pointer input and
 * pixels. The desktop and the style are handed to the manager, while the fixture keeps raw
 * pointers to both, which are good until its destructor destroys the manager. Input is turned from
 * control into screen coordinates, and what it posted takes effect once `Pump` has run.
 */
#include "support/NGuiFixture.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NBitmap.h"

#include <algorithm>

NGuiFixture::NGuiFixture() : NGuiFixture(std::make_unique<NWindowSystemWindowless>()) {}

NGuiFixture::NGuiFixture(std::unique_ptr<NWindowSystemWindowless> desktop) {
    module_.SetName("gui test");
    // A leftover manager fails the test but is removed, so that the fixture can still make its
    // own.
    if (NGetWindowManager() != nullptr) {
        ADD_FAILURE() << "a window manager outlived its test";
        NDestroyWindowManager();
    }
    auto style = std::make_unique<NTestStyle>();
    // Both raw pointers are taken before the moves below empty their owners.
    desktop_ = desktop.get();
    style_ = style.get();
    manager_ = NCreateWindowManager(&module_, std::move(style), std::move(desktop));
}

NGuiFixture::~NGuiFixture() {
    // Owned windows go before their owners: the latest first.
    while (!windows_.empty())
        windows_.pop_back();
    // Delivers what deleting the windows may have posted while the manager still exists.
    gEventProcessor.ProcessEvents();
    NDestroyWindowManager();
}

NWindow& NGuiFixture::MakeWindow(NSize size, NPoint position, const char* id) {
    auto window = std::make_unique<NWindow>(nullptr, id, id, true);
    NControlState& state = window->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    window->StoreMinimalSize(1, 1);
    // The right and bottom edges are inclusive: 200 x 100 at 0, 0 gives 0, 0, 199, 99.
    window->SetWindowRectangle(
        {position.x, position.y, position.x + size.width - 1, position.y + size.height - 1});
    return Adopt(std::move(window));
}

void NGuiFixture::DeleteWindow(NControl& window) {
    const auto found =
        std::find_if(windows_.begin(), windows_.end(),
                     [&window](const std::unique_ptr<NControl>& held) { return held.get() == &window; });
    // A window the fixture does not hold is left alone.
    if (found != windows_.end())
        windows_.erase(found);
}

void NGuiFixture::Show(NControl& window) {
    window.ShowWindow();
    Pump();
}

void NGuiFixture::Pump() {
    desktop_->ProcessPendingMessages();
    gEventProcessor.ProcessEvents();
    // Painting comes last so that the image shows what the messages and events changed.
    desktop_->PaintPending();
}

NPoint NGuiFixture::ScreenPoint(const NControl& control, int32_t x, int32_t y) const {
    const NControl& window = *control.GetWindow();
    const NRect place = desktop_->GetWindowRect(window);
    // A window at 100, 50 with a control at 10, 30 inside it puts the control's point 5, 5 at 115,
    // 85.
    return {place.left + control.GetWindowX() + x, place.top + control.GetWindowY() + y};
}

void NGuiFixture::MoveTo(const NControl& control, int32_t x, int32_t y) {
    const NPoint point = ScreenPoint(control, x, y);
    desktop_->MovePointer(point.x, point.y);
}

void NGuiFixture::ClickAt(const NControl& control, int32_t x, int32_t y, uint8_t button) {
    MoveTo(control, x, y);
    desktop_->Click(button);
}

NColor NGuiFixture::PixelAt(const NControl& window, int32_t x, int32_t y) const {
    const NBitmap& image = desktop_->GetWindowImage(window);
    if (!image.HasPixels() || x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) {
        ADD_FAILURE() << "no pixel " << x << ", " << y << " in the window's image";
        return NColor{};
    }
    return image.ColorAt(x, y);
}
