#include "LayoutEditor.h"

#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "hosts/entries/NPluginInstance.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace nt::layout {

namespace {

/// The screen the editor opens on, as the test host's display has it.
constexpr int32_t kScreenWidth = 1920;
constexpr int32_t kScreenHeight = 1200;

struct StyleName {
    const char* tag;
    const char16_t* name;
};
constexpr std::array<StyleName, 2> kStyles{{{"light", u"Default (light)"}, {"dark", u"Default"}}};

struct ModeName {
    const char* tag;
    NEditorMode mode;
};
constexpr std::array<ModeName, 3> kModes{
    {{"sliders", NEditorMode::Sliders}, {"knobs", NEditorMode::Knobs}, {"buttons", NEditorMode::Buttons}}};

[[noreturn]] void Fail(const std::string& message) {
    throw NException(NString::FromNarrow(message.c_str()));
}

std::unique_ptr<NTexturedStyle> MakeStyle(const Look& look) {
    const StyleName* found = nullptr;
    for (const StyleName& style : kStyles)
        if (look.style == style.tag)
            found = &style;
    if (found == nullptr)
        Fail("unknown style '" + look.style + "' (light, dark)");
    if (look.factor != "1" && look.factor != "1.5" && look.factor != "2")
        Fail("unknown size factor '" + look.factor + "' (1, 1.5, 2)");
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("Style", NString(found->name));
    settings.SetAttribute("ResizeX", look.factor.c_str());
    settings.SetAttribute("ResizeY", look.factor.c_str());
    style->LoadSettings(settings);
    return style;
}

NEditorMode ModeOf(const Look& look) {
    for (const ModeName& mode : kModes)
        if (look.mode == mode.tag)
            return mode.mode;
    Fail("unknown editor mode '" + look.mode + "' (sliders, knobs, buttons)");
}

const char* TagOf(NEditorMode mode) {
    for (const ModeName& name : kModes)
        if (name.mode == mode)
            return name.tag;
    return "unknown";
}

const NControl* FindByPath(const NControl& root, const NControl& at, const std::string& path) {
    for (const NControl* child : at.GetChildren()) {
        if (IdPathBelow(root, *child) == path)
            return child;
        if (const NControl* found = FindByPath(root, *child, path))
            return found;
    }
    return nullptr;
}

/// The window manager over a windowless screen for one dump; destroyed with everything it holds.
class Desktop {
public:
    explicit Desktop(const Look& look) {
        NModule* module = NGetModule();
        if (module == nullptr)
            Fail("the library's module could not be made");
        auto system = std::make_unique<NWindowSystemWindowless>();
        system_ = system.get();
        system_->SetWorkAreas({{0, 0, kScreenWidth - 1, kScreenHeight - 1}});
        if (NCreateWindowManager(module, MakeStyle(look), std::move(system)) == nullptr)
            Fail("the window manager could not be made");
    }
    ~Desktop() {
        gEventProcessor.ProcessEvents();
        NDestroyWindowManager();
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    NWindowSystemWindowless& System() const noexcept { return *system_; }
    void Settle() const {
        system_->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        system_->PaintPending();
    }

private:
    NWindowSystemWindowless* system_ = nullptr;
};

/// Every shown top-level window besides the editor, dumped, then closed (which ends a menu's loop).
std::string DumpAndCloseOthers(NWindowSystemWindowless& system, const NControl& editor) {
    std::string out;
    for (NControl* top : NGetWindowManager()->GetTopLevelControls()) {
        if (top == &editor || !top->IsWindowVisible())
            continue;
        out += DumpWindow(*top, system.GetWindowRect(*top));
    }
    for (NControl* top : NGetWindowManager()->GetTopLevelControls())
        if (top != &editor && top->IsWindowVisible())
            top->CloseWindow(kModalCancelled);
    return out;
}

bool AnotherWindowShown(const NControl& editor) {
    for (NControl* top : NGetWindowManager()->GetTopLevelControls())
        if (top != &editor && top->IsWindowVisible())
            return true;
    return false;
}

/// Clicks the middle of `control` with the left button and answers what opened. The desktop runs its
/// steps in order, also inside a modal window's loop, which ends when none is left: the dump waits there
/// for the window for a few turns (the click's handler may run at once or as a posted event).
std::string PressAndDump(Desktop& desktop, const NControl& editor, const NControl& control) {
    constexpr int kTurns = 8;
    NWindowSystemWindowless& system = desktop.System();
    std::string opened;
    bool dumped = false;
    int turns = 0;
    std::function<void()> dump = [&] {
        gEventProcessor.ProcessEvents();
        if (!AnotherWindowShown(editor) && ++turns < kTurns) {
            system.Post(dump);
            return;
        }
        system.PaintPending();
        opened = DumpOrigin(system.GetWindowRect(editor)) + DumpAndCloseOthers(system, editor);
        dumped = true;
    };
    system.Post(dump);
    const NRect place = system.GetWindowRect(editor);
    system.MovePointer(place.left + control.GetWindowX() + control.GetWidth() / 2,
                       place.top + control.GetWindowY() + control.GetHeight() / 2);
    system.Click(kModLeftButton);
    for (int turn = 0; turn < kTurns && !dumped; ++turn)
        desktop.Settle();
    return opened;
}

/// The first shown top-level window besides the editor; null when there is none.
NControl* FirstOtherWindow(const NControl& editor) {
    for (NControl* top : NGetWindowManager()->GetTopLevelControls())
        if (top != &editor && top->IsWindowVisible())
            return top;
    return nullptr;
}

/// The screen position of the middle of item `index` of the list or menu `window`, read from the window's
/// own dump, as a host reads it.
std::optional<NPoint> ItemMiddle(NWindowSystemWindowless& system, const NControl& window, int32_t index) {
    const NRect place = system.GetWindowRect(window);
    std::istringstream lines(DumpWindow(window, place));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        int32_t item = -1, x = 0, y = 0, width = 0, height = 0;
        if (fields >> kind >> name >> item >> x >> y >> width >> height && kind == "item" && item == index)
            return NPoint{place.left + x + width / 2, place.top + y + height / 2};
    }
    return std::nullopt;
}

/// Clicks the middle of `control`, then item `item` of the menu that opens, and answers the windows that
/// the item opened (the menu has closed by then).
std::string PressChooseAndDump(Desktop& desktop, const NControl& editor, const NControl& control,
                               int32_t item) {
    constexpr int kTurns = 8;
    NWindowSystemWindowless& system = desktop.System();
    std::string opened;
    bool done = false;
    int turns = 0;
    const NControl* menu = nullptr;
    std::function<void()> dumpChosen = [&] {
        gEventProcessor.ProcessEvents();
        NControl* shown = FirstOtherWindow(editor);
        if ((shown == nullptr || shown == menu) && ++turns < 4 * kTurns) {
            system.Post(dumpChosen);
            return;
        }
        system.PaintPending();
        opened = DumpOrigin(system.GetWindowRect(editor)) + DumpAndCloseOthers(system, editor);
        done = true;
    };
    std::function<void()> choose = [&] {
        gEventProcessor.ProcessEvents();
        menu = FirstOtherWindow(editor);
        if (menu == nullptr && ++turns < kTurns) {
            system.Post(choose);
            return;
        }
        system.PaintPending();
        const std::optional<NPoint> at = menu != nullptr ? ItemMiddle(system, *menu, item) : std::nullopt;
        if (!at) {
            done = true;
            DumpAndCloseOthers(system, editor);
            return;
        }
        turns = 0;
        system.Post(dumpChosen);
        system.MovePointer(at->x, at->y);
        system.Click(kModLeftButton);
    };
    system.Post(choose);
    const NRect place = system.GetWindowRect(editor);
    system.MovePointer(place.left + control.GetWindowX() + control.GetWidth() / 2,
                       place.top + control.GetWindowY() + control.GetHeight() / 2);
    system.Click(kModLeftButton);
    for (int turn = 0; turn < 8 * kTurns && !done; ++turn)
        desktop.Settle();
    if (opened.empty())
        Fail("item " + std::to_string(item) + " of what the press opened opened no window");
    return opened;
}

} // namespace

std::string DumpRealEditor(const Request& request) {
    // The library's module, as a host's first instance makes it; the editor's window system then runs
    // over this desktop.
    const NModuleUser user;
    Desktop desktop(request.look);
    std::unique_ptr<NAudioPlugin> plugin = CreatePluginInstance();
    Look look = request.look;
    if (look.mode.empty())
        look.mode = TagOf(plugin->GetEditorMode());
    else
        plugin->SetDefaultEditorMode(ModeOf(look));
    plugin->InitProcessing();
    if (!plugin->CreateEditor())
        Fail("the editor could not be made");
    plugin->ApplyDefaultSize();
    if (request.width > 0 && request.height > 0) {
        // As a host sizes its window around the editor: never below what the contents need.
        NAudioPluginEditor& root = *plugin->GetEditor();
        const NEditorSize minimal = root.ComputeMinimalSize();
        root.SetSize({std::max(request.width, minimal.width), std::max(request.height, minimal.height)});
    }
    auto* editor = dynamic_cast<NControl*>(plugin->GetEditor());
    if (editor == nullptr)
        Fail("the editor is no control");
    // Open as a host opens it: commands that need an open editor (the MIDI settings among them) run.
    plugin->SetEditorOpen(true);
    editor->ShowWindow();
    desktop.System().ActivateWindow(*editor);
    desktop.Settle();

    std::string out = DumpControls(*editor, look);
    auto* adapter = dynamic_cast<NAudioEffectPluginToAudioPluginAdapter*>(plugin.get());
    auto* effect =
        adapter != nullptr ? dynamic_cast<NPlotShaperAudioEffectPlugin*>(adapter->GetEffect()) : nullptr;
    if (effect != nullptr)
        if (auto* graphs = dynamic_cast<NGraphEditor*>(effect->GraphEditor()))
            out += DumpPlot(*graphs);
    if (!request.press.empty()) {
        const NControl* control = FindByPath(*editor, *editor, request.press);
        if (control == nullptr)
            Fail("no control '" + request.press + "' in the editor");
        out += request.choose < 0 ? PressAndDump(desktop, *editor, *control)
                                  : PressChooseAndDump(desktop, *editor, *control, request.choose);
    }
    plugin->SetEditorOpen(false);
    plugin.reset();
    return out;
}

} // namespace nt::layout
