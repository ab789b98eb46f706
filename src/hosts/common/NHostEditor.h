#pragma once

#include "gui/controls/NPluginEditorWindow.h"
#include "plugin/NAudioPluginConfiguration.h"

#include <cstdint>
#include <functional>
#include <optional>

class NAudioPlugin;
class NControl;
class NHostedPlugin;

/// The plug-in's editor inside a host's window, as both host families drive it: the VST 2.4 editor
/// requests and the VST 3 view meet here. The editor root is made on the first need at its stored default
/// size, embedded into the host's window and shown, hidden and freed again; it stays with the plug-in
/// between openings. A host that destroyed its window with the editor inside (no close first) takes the
/// editor's system window with it: idle, sizing and keys notice it and detach the editor as a close does,
/// and the next `Attach` gives the kept root a new system window.
///
/// GUI thread only. Sizes are pixels, held to the editor's minimal size and `kMaxExtent` a side.
class NHostEditor {
public:
    /// The largest editor side a host can ask for.
    static constexpr int32_t kMaxExtent = NPluginEditorWindow::kMaxExtent;

    /// The editor of the adapter's plug-in, which outlives this object.
    explicit NHostEditor(const NHostedPlugin& plugin) noexcept : plugin_(plugin) {}
    /// Detaches an editor still embedded.
    ~NHostEditor();
    NHostEditor(const NHostEditor&) = delete;
    NHostEditor& operator=(const NHostEditor&) = delete;

    /// The editor root while the plug-in has one.
    NControl* GetControl() const noexcept;
    /// Makes the editor when there is none and gives it its stored default size; false when there is none
    /// afterwards.
    bool Prepare();
    /// The editor's size as the host reads it (made first when needed): each side as the window system
    /// reports it for the editor's own window when it has one and that side is not 0, the control's own
    /// otherwise; an editor with a side below 4 pixels is laid out and painted, then read again. A side of
    /// 4 pixels or less reads 0. None without an editor.
    std::optional<NEditorSize> GetHostSize();
    /// Embeds the editor into `hostWindow` (a system window handle, not null), tells the plug-in that its
    /// editor is open and shows it; false without an editor. A second call re-parents the same editor.
    bool Attach(void* hostWindow);
    /// Tells the plug-in that its editor is closed, hides the editor with the windows it owns (their loops
    /// end cancelled) and frees it from the host's window; the hidden editor then gives back its images
    /// (`NPluginEditorWindow::ReleaseHiddenImages`). Nothing while not attached.
    void Detach();
    bool IsAttached() const noexcept { return hostWindow_ != nullptr; }
    /// Whether the editor is attached to a host window that still exists. A host that destroyed its window
    /// without closing the editor (the editor's system window went with it) has closed it: the editor is
    /// detached as `Detach` does, and the answer is false.
    bool IsInLiveHostWindow();
    /// `size` held to the editor's minimal size and `kMaxExtent` (negative sides count as 0); none without
    /// an editor.
    std::optional<NEditorSize> Constrain(NEditorSize size) const;
    /// Gives the editor `size`, held as `Constrain` holds it, and repaints it; false without an editor.
    bool Resize(NEditorSize size);
    /// A key press or release the host forwards (`ProcessVSTKeyDown`); true when the editor used it. Not
    /// used while the editor is not attached.
    bool ForwardKey(bool down, int32_t vstKey, char16_t character);

    /// The host destroys the instance (`destroy` deletes the adapter, and this with it). On the GUI thread
    /// the editor's loops and windows end cancelled and the editor is hidden and detached at once; while a
    /// modal loop of the editor is still on the stack, `destroy` waits until the handler that started the
    /// outermost one has unwound. On another thread, while an editor exists, `destroy` is handed to the GUI
    /// thread, where the windows are, and waits there as well for the modal loops on that thread's stack.
    /// A destruction kept for later does not run once the library unloads. True when `destroy` was kept
    /// for later; false when the caller destroys now.
    bool DeferDestruction(std::function<void()> destroy);

private:
    NAudioPlugin& Plugin() const noexcept;
    /// On the GUI thread: ends the editor's windows and detaches it; true when `destroy` waits for the
    /// modal loops of the editor's windows, false (nothing kept) when none runs or there is no editor.
    bool EndEditorForDestruction(std::function<void()> destroy);

    const NHostedPlugin& plugin_;
    void* hostWindow_ = nullptr;
};

/// The Windows virtual-key code of a VST virtual key (Backspace 1 ... Help 23, the table both host
/// families share); 0 for keys not listed.
uint32_t NVSTKeyToVirtualKey(int32_t vstKey) noexcept;

/// What Shift gives on a US keyboard for a digit character ("1" gives "!"); other characters unchanged.
char16_t NShiftedCharacter(char16_t character) noexcept;

/// Routes a key that a host forwards into `control`'s window as the system would deliver it: a character
/// (Space counts as one, whatever the host sends) goes as a character event on key down, with Shift applied
/// to letters and digits, then letters and digits as key events of their upper-case code; a key without
/// character as the key event of its table code. The modifiers and the pointer are read from the window
/// system, not from the host. A key reaches the editor once: while the editor's own window has the
/// keyboard focus the system delivers it there, and the forwarded copy is answered as not used. False
/// when no control used the key, so that the host's shortcuts keep working; false for a null control.
/// A failure part-way answers whether a control used what was delivered until then.
bool ProcessVSTKeyDown(bool down, int32_t vstKey, char16_t character, NControl* control);

/// Whether editors are offered to hosts: only where an editor can live in a host's window (Windows, or a
/// windowless desktop that stands in for hosts with windows, as in tests).
bool NHostOffersEditor() noexcept;

/// Resizes the host's windows around the editor directly, for a host that refused to: the editor's parent
/// and its ancestors each by what it adds to the window inside it, until the frame of a top-level window
/// or a multiple-document client. A top-level host window that holds the editor directly gets a client area
/// of the editor's size. True only when the last resize of that chain was made; false where the system has
/// no host windows.
bool NResizeHostWindows(NControl& editor, NEditorSize size);
