#include "gui/controls/NModalLoops.h"

#include "gui/controls/NControl.h"
#include "gui/system/NGUIThreadCall.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Runner {
    const NControl* root;
    /// Tells a root that went from a new control at its address.
    NControlWatch life;
    NModalRunner run;
};

struct Waiting {
    const NControl* root;
    std::function<void()> action;
};

/// The roots of the loops on the stack, innermost last, and the actions waiting for them to end. The GUI
/// thread's alone.
struct Loops {
    std::vector<const NControl*> roots;
    std::vector<Waiting> waiting;
    std::vector<Runner> runners;
};

Loops& GetLoops() {
    static Loops* loops = new Loops();
    return *loops;
}

} // namespace

const NControl& NOwnerRoot(const NControl& window) noexcept {
    const NControl* root = window.GetWindow();
    // Owner chains have no cycles (`SetOwner` refuses them); the bound only guards the walk.
    for (int depth = 0; depth < 256; ++depth) {
        const NControl* owner = root->GetOwner();
        if (owner == nullptr)
            break;
        root = owner->GetWindow();
    }
    return *root;
}

NModalLoopScope::NModalLoopScope(const NControl& dialog) : root_(&NOwnerRoot(dialog)) {
    GetLoops().roots.push_back(root_);
}

NModalLoopScope::~NModalLoopScope() {
    Loops& loops = GetLoops();
    const auto last = std::find(loops.roots.rbegin(), loops.roots.rend(), root_);
    if (last != loops.roots.rend())
        loops.roots.erase(std::next(last).base());
    if (std::find(loops.roots.begin(), loops.roots.end(), root_) != loops.roots.end())
        return;
    for (auto waiting = loops.waiting.begin(); waiting != loops.waiting.end();) {
        if (waiting->root != root_) {
            ++waiting;
            continue;
        }
        NPostToGUIThread(std::move(waiting->action));
        waiting = loops.waiting.erase(waiting);
    }
}

bool NIsInModalLoop(const NControl& root) noexcept {
    const std::vector<const NControl*>& roots = GetLoops().roots;
    return std::find(roots.begin(), roots.end(), &root) != roots.end();
}

bool NRunAfterModalLoops(const NControl& root, std::function<void()> action) {
    if (!NIsInModalLoop(root))
        return false;
    GetLoops().waiting.push_back({&root, std::move(action)});
    return true;
}

void NSetModalRunner(const NControl& root, NModalRunner runner) {
    std::vector<Runner>& runners = GetLoops().runners;
    std::erase_if(runners,
                  [&root](const Runner& entry) { return entry.root == &root || !entry.life.IsAlive(); });
    if (runner)
        runners.push_back({&root, root.Watch(), std::move(runner)});
}

int32_t NRunModal(NControl& window, NWindowOwner owner) {
    const NControl* root = &NOwnerRoot(owner.GetControl() != nullptr ? *owner.GetControl() : window);
    for (const Runner& entry : GetLoops().runners) {
        if (entry.root == root && entry.life.Get() == root) {
            // A copy: the runner may be replaced or removed while its loop runs.
            const NModalRunner run = entry.run;
            return run(window, owner);
        }
    }
    return window.ShowModal(owner);
}
