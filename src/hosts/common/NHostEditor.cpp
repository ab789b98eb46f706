#include "hosts/common/NHostEditor.h"

#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/system/NGUIThreadCall.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "hosts/common/NHostedPlugin.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

/// A reported side of 4 pixels or less reads as none.
constexpr int32_t kLeastReportedSide = 4;

/// The editor's size as the host reads it: each side as the window system reports it for the editor's own
/// window, where it has one and that side is not 0 (a host window resized by the system may differ from
/// the control until the control follows), and the control's own side otherwise.
NEditorSize ReadSize(const NControl& editor) {
    NEditorSize size{editor.GetWidth(), editor.GetHeight()};
    NWindows* windows = NGetWindowManager();
    if (windows == nullptr)
        return size;
    NWindowSystem& system = windows->GetWindowSystem();
    if (system.GetWindowHandle(editor) == nullptr)
        return size;
    const NRect reported = system.GetWindowRect(editor);
    const int64_t width = int64_t{reported.right} - reported.left + 1;
    const int64_t height = int64_t{reported.bottom} - reported.top + 1;
    if (width > 0)
        size.width = static_cast<int32_t>(std::min<int64_t>(width, NHostEditor::kMaxExtent));
    if (height > 0)
        size.height = static_cast<int32_t>(std::min<int64_t>(height, NHostEditor::kMaxExtent));
    return size;
}

int32_t HeldSide(int32_t side, int32_t minimal) noexcept {
    return std::clamp(std::max(side, minimal), 1, NHostEditor::kMaxExtent);
}

/// The editor's windows (its dialogs, menus and tool windows) end as the system's close ends them: loops
/// cancelled, windows hidden; their holders delete them.
void CloseOwnedWindows(NControl& editor) {
    std::vector<NControlWatch> owned;
    for (NControl* window : editor.GetTopLevel()->ownedWindows)
        owned.push_back(window->Watch());
    for (const NControlWatch& watch : owned) {
        if (NControl* window = watch.Get())
            window->RequestClose();
    }
}

} // namespace

NHostEditor::~NHostEditor() {
    NCatchAll("NHostEditor::~NHostEditor", [this] { Detach(); });
}

NAudioPlugin& NHostEditor::Plugin() const noexcept {
    return *plugin_;
}

NControl* NHostEditor::GetControl() const noexcept {
    return dynamic_cast<NControl*>(Plugin().GetEditor());
}

bool NHostEditor::Prepare() {
    // Only an editor made just now takes the stored default size; a kept one keeps its size.
    if (Plugin().GetEditor() == nullptr && Plugin().CreateEditor())
        Plugin().ApplyDefaultSize();
    return GetControl() != nullptr;
}

std::optional<NEditorSize> NHostEditor::GetHostSize() {
    if (!Prepare())
        return std::nullopt;
    NControl& editor = *GetControl();
    NControlWriteLock lock(editor);
    NEditorSize size = ReadSize(editor);
    // An editor not laid out yet lays out and paints first.
    if (size.width < kLeastReportedSide || size.height < kLeastReportedSide) {
        editor.RepaintWindow();
        size = ReadSize(editor);
    }
    const auto reported = [](int32_t side) { return side <= kLeastReportedSide ? 0 : side; };
    return NEditorSize{reported(size.width), reported(size.height)};
}

bool NHostEditor::Attach(void* hostWindow) {
    if (hostWindow == nullptr || !Prepare())
        return false;
    // A window the host destroyed already cannot take the editor: the editor stays where it was.
    if (!NGetWindowManager()->GetWindowSystem().IsHostWindowAlive(hostWindow))
        return false;
    NControl& editor = *GetControl();
    // A host that destroyed its window without closing took the editor's system window along.
    editor.RenewLostSystemWindow();
    editor.AttachToHostWindow(hostWindow);
    hostWindow_ = hostWindow;
    Plugin().SetEditorOpen(true);
    editor.ShowWindow();
    return true;
}

void NHostEditor::Detach() {
    if (hostWindow_ == nullptr)
        return;
    hostWindow_ = nullptr;
    Plugin().SetEditorOpen(false);
    NControl* editor = GetControl();
    if (editor == nullptr)
        return;
    CloseOwnedWindows(*editor);
    NControlWriteLock lock(*editor);
    if (!editor->HasLostSystemWindow())
        editor->HideWindow();
    editor->AttachToHostWindow(nullptr);
    // Kept for the next opening, the hidden editor holds only what it cannot paint again.
    if (auto* root = dynamic_cast<NPluginEditorWindow*>(editor))
        root->ReleaseHiddenImages();
}

bool NHostEditor::IsInLiveHostWindow() {
    if (hostWindow_ == nullptr)
        return false;
    const NControl* editor = GetControl();
    NWindows* windows = NGetWindowManager();
    if (editor != nullptr && !editor->HasLostSystemWindow() &&
        (windows == nullptr || windows->GetWindowSystem().IsHostWindowAlive(hostWindow_)))
        return true;
    Detach();
    return false;
}

std::optional<NEditorSize> NHostEditor::Constrain(NEditorSize size) const {
    NAudioPluginEditor* editor = Plugin().GetEditor();
    if (editor == nullptr)
        return std::nullopt;
    const NEditorSize minimal = editor->ComputeMinimalSize();
    return NEditorSize{HeldSide(size.width, minimal.width), HeldSide(size.height, minimal.height)};
}

bool NHostEditor::Resize(NEditorSize size) {
    const std::optional<NEditorSize> held = Constrain(size);
    NControl* editor = GetControl();
    if (!held || editor == nullptr)
        return false;
    editor->SetSize(held->width, held->height);
    editor->InvalidateInWindow();
    return true;
}

bool NHostEditor::ForwardKey(bool down, int32_t vstKey, char16_t character) {
    // A closed editor is only hidden: its controls must not take keys the host sends meanwhile.
    if (!IsInLiveHostWindow())
        return false;
    return ProcessVSTKeyDown(down, vstKey, character, GetControl());
}

bool NHostEditor::DeferDestruction(std::function<void()> destroy) {
    NControl* editor = GetControl();
    NWindows* windows = NGetWindowManager();
    if (editor == nullptr || windows == nullptr)
        return false;
    // A destruction kept for later is dropped once the library unloads: nothing of the instance runs then.
    auto unlessUnloading = [destroy = std::move(destroy)] {
        if (!NRuntime::Get().IsUnloading())
            destroy();
    };
    if (!windows->GetWindowSystem().IsGUIThread()) {
        // The windows are the GUI thread's: there the instance ends them and goes, and a modal loop that
        // runs there when the call arrives is waited out as for a destruction on that thread.
        NPostToGUIThread([this, destroy = std::move(unlessUnloading)]() mutable {
            if (!NRuntime::Get().IsUnloading() && !EndEditorForDestruction(destroy))
                destroy();
        });
        return true;
    }
    return EndEditorForDestruction(std::move(unlessUnloading));
}

bool NHostEditor::EndEditorForDestruction(std::function<void()> destroy) {
    NControl* editor = GetControl();
    if (editor == nullptr)
        return false;
    CloseOwnedWindows(*editor);
    Detach();
    return NRunAfterModalLoops(*editor->GetWindow(), std::move(destroy));
}

uint32_t NVSTKeyToVirtualKey(int32_t vstKey) noexcept {
    // Index: the VST key; 0 where the table lists none.
    static constexpr std::array<uint8_t, 24> kVirtualKeys = {
        0,  8,  9,  0,  13, 0, 27, 32, 34, 35, 36, 37, // none, Backspace ... Left
        38, 39, 40, 33, 34, 0, 42, 13, 0,  45, 46, 47, // Up ... Help
    };
    if (vstKey < 0 || vstKey >= static_cast<int32_t>(kVirtualKeys.size()))
        return 0;
    return kVirtualKeys[static_cast<size_t>(vstKey)];
}

char16_t NShiftedCharacter(char16_t character) noexcept {
    static constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";
    if (character >= u'0' && character <= u'9')
        return kShiftedDigits[character - u'0'];
    return character;
}

bool ProcessVSTKeyDown(bool down, int32_t vstKey, char16_t character, NControl* control) {
    // A failure after the character event answers whether that event was used.
    bool used = false;
    NCatchAll("ProcessVSTKeyDown", [&] {
        NWindows* windows = NGetWindowManager();
        if (control == nullptr || windows == nullptr)
            return;
        NWindowSystem& system = windows->GetWindowSystem();
        NControl& window = *control->GetWindow();
        if (system.HasKeyboardFocus(window))
            return;

        NSystemEvent event;
        event.modifiers = NGetMouseKeyState();
        const NPoint pointer = window.GetCursorPosition();
        event.x = pointer.x;
        event.y = pointer.y;
        const auto deliver = [&](NSystemEventType type) {
            event.type = type;
            return system.DeliverKeyEvent(window, event) == NWindowSystem::KeyDelivery::Handled;
        };

        uint32_t key = character == 0 ? NVSTKeyToVirtualKey(vstKey) : static_cast<uint32_t>(vstKey);
        if (key == 32 || character != 0) {
            char16_t typed = key == 32 ? u' ' : character;
            if ((event.modifiers & kModShift) != 0) {
                if (typed >= u'a' && typed <= u'z')
                    typed = static_cast<char16_t>(typed - 32);
                typed = NShiftedCharacter(typed);
            }
            if (down) {
                event.character = typed;
                used = deliver(NSystemEventType::Character);
                event.character = 0;
            }
            if (typed >= u'a' && typed <= u'z')
                key = static_cast<uint32_t>(typed - 32);
            else if ((typed >= u'A' && typed <= u'Z') || (typed >= u'0' && typed <= u'9'))
                key = typed;
            else
                return;
        }
        if (key != 0) {
            event.key = key;
            used = deliver(down ? NSystemEventType::KeyDown : NSystemEventType::KeyUp) || used;
        }
    });
    return used;
}
