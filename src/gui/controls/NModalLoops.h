#pragma once

#include "gui/controls/NTopLevelWindow.h"

#include <cstdint>
#include <functional>

class NControl;

/// The modal loops on the GUI thread's stack, each counted for the window at the root of its dialog's
/// owner chain: the window that the dialog blocks in the end, such as a plug-in editor's root. A host may
/// destroy the plug-in while one of its editor's dialogs runs a loop; the windows under that loop must not
/// go before the handler that started it has unwound, so the deletion waits here (`NRunAfterModalLoops`).
///
/// GUI thread only.
class NModalLoopScope {
public:
    /// The loop of `dialog`, whose owner is set, starts.
    explicit NModalLoopScope(const NControl& dialog);
    /// The loop has ended; after the outermost loop of its root, the actions waiting for that root are
    /// posted to the GUI thread.
    ~NModalLoopScope();
    NModalLoopScope(const NModalLoopScope&) = delete;
    NModalLoopScope& operator=(const NModalLoopScope&) = delete;

private:
    const NControl* root_;
};

/// The root of `window`'s owner chain (`window`'s own window when it has no owner).
const NControl& NOwnerRoot(const NControl& window) noexcept;

/// Whether a modal loop of `root` or of a window it owns, directly or through others, is on the stack.
bool NIsInModalLoop(const NControl& root) noexcept;

/// Runs `action` on the GUI thread once no modal loop of `root`'s windows is on the stack: it is posted
/// when the outermost of them ends, so that it runs after the handler that started that loop has
/// returned. False, with nothing kept, when no such loop runs.
bool NRunAfterModalLoops(const NControl& root, std::function<void()> action);

/// Runs `window` modally over `owner` (as `NControl::ShowModal` takes it: a control of the window it
/// blocks, none, or the owner `window` has) and answers the modal result, the way the owner of a root
/// keeps the modal loops of its windows: a plug-in, for instance, ends them cancelled when the host closes
/// its editor. `window` outlives the call.
using NModalRunner = std::function<int32_t(NControl& window, NWindowOwner owner)>;

/// Installs `runner` for the modal windows over `root`'s windows (`root` being the end of their owner
/// chains), replacing the one before; an empty runner removes it. Its installer removes it before `root`
/// goes; one left for a root that went is never called.
void NSetModalRunner(const NControl& root, NModalRunner runner);

/// Runs `window` modally over `owner` through the runner installed for `owner`'s root (the root of
/// `window`'s own owner chain when `owner` keeps that owner or is null); `ShowModal` when there is none.
/// Every modal loop over a plug-in editor runs through here, so that the editor's keeper ends them all
/// one way. The modal result. After it, the caller touches only what it proves alive: the loop may have
/// outlived the owner, `window` excepted.
int32_t NRunModal(NControl& window, NWindowOwner owner);
