// Reads arbitrary bytes as a GUI description and loads its root element into a new window, as a caller
// builds a window from a description, which is then laid out, shown, painted, saved and deleted. Whatever
// the description holds, loading fails only with `NException`, what it built stays whole (every control
// lays out and paints, the window saves its state), and deleting the window takes everything with it.

#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

#include <cstdint>
#include <memory>

namespace {

struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("guidescription fuzz") { NRegisterGuiDescriptionElements(); }
    void Pump() {
        system->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        system->PaintPending();
    }
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

/// The window stays the size the target gives it: what a description may ask of a window's size is the
/// caller's to allow, and a back buffer as large as the numbers allow would only test the allocator.
void KeepWindowSize(NWindow& window) {
    NControlState& state = window.EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    window.StoreMinimalSize(1, 1);
    window.SetWindowRectangle({20, 20, 259, 199});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem description;
    if (!NFuzzReadSettingsXml(data, size, description))
        return 0;
    Desktop& desktop = TheDesktop();
    auto window = std::make_unique<NWindow>(nullptr, "fuzzwindow", "Fuzz", true);
    KeepWindowSize(*window);
    try {
        window->LoadFromXml(description);
    } catch (const NException&) {
        // A description may fail; what it built before stays and is shown all the same.
    }
    KeepWindowSize(*window);
    window->ComputeMinimalSizes();
    window->ShowWindow();
    desktop.Pump();
    NXMLItem saved("ControlState");
    window->SaveState(saved);
    window.reset();
    desktop.Pump();
    return 0;
}
