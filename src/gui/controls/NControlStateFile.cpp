// What a control remembers of how the user left it, and the window-state file in which a window keeps
// it between sessions.
#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cstdint>

namespace {

/// "windowposx" holds this when no position was stored.
constexpr int64_t kNoPosition = INT32_MAX;

/// A decimal attribute, held within 32 bits so that the sums below cannot overflow in 64; `fallback` when
/// the item has no such attribute.
int64_t ReadInteger(const NXMLItem& item, const NString& name, int64_t fallback) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return fallback;
    return std::clamp<int64_t>(attribute->value.ToInteger(10), INT32_MIN, INT32_MAX);
}

/// A stored window rectangle, 64-bit: position and size.
struct StoredPlace {
    int64_t x;
    int64_t y;
    int64_t width;
    int64_t height;
};

/// Pulls a stored place into the work area `area` (inclusive), which may lie at negative coordinates (a
/// monitor left of or above the primary one). False when the place lies so far outside that it must
/// belong to a screen that is gone: more than one work area's extent before it or beyond twice its
/// extent. Otherwise the place is moved inside (its left and top edges win when it is larger) and cut to
/// the work area's size; a size below `minimal` is raised to it, which may again exceed the work area.
bool FitIntoWorkArea(StoredPlace& place, const NRect& area, NSize minimal) {
    const int64_t areaWidth = int64_t{area.right} - area.left + 1;
    const int64_t areaHeight = int64_t{area.bottom} - area.top + 1;
    place.width = std::max<int64_t>({place.width, minimal.width, 1});
    place.height = std::max<int64_t>({place.height, minimal.height, 1});
    if (place.x < area.left - areaWidth || place.y < area.top - areaHeight ||
        place.x + place.width - 1 >= area.left + 2 * areaWidth ||
        place.y + place.height - 1 >= area.top + 2 * areaHeight)
        return false;
    const auto pull = [](int64_t& start, int64_t extent, int64_t first, int64_t last) {
        int64_t end = start + extent - 1;
        if (end > last) {
            start -= end - last;
            end = last;
        }
        if (start < first) {
            end += first - start;
            start = first;
        }
        return end;
    };
    const int64_t right = pull(place.x, place.width, area.left, area.right);
    const int64_t bottom = pull(place.y, place.height, area.top, area.bottom);
    place.width = std::max<int64_t>(std::min(right - place.x + 1, areaWidth), minimal.width);
    place.height = std::max<int64_t>(std::min(bottom - place.y + 1, areaHeight), minimal.height);
    return true;
}

NModule* ModuleOfWindows() noexcept {
    NWindows* windows = NGetWindowManager();
    NModule* module = windows != nullptr ? windows->GetModule() : nullptr;
    return module != nullptr ? module : NGetModule();
}

} // namespace

bool NControl::SaveState(NXMLItem& item) {
    NControlReadLock lock(*this);
    bool recorded = false;
    if (state_.collapsable) {
        item.SetAttributeInt("collapsed", state_.collapsed ? 1 : 0);
        recorded = true;
    }
    for (NCaptionButton* button : captionButtons_)
        if (button->IsSwitchable())
            item.SetAttributeInt(button->GetID(), button->IsSwitched() ? 1 : 0);
    if (IsWindow()) {
        if (state_.saveWindowPos) {
            item.SetAttributeInt("windowposx", x_);
            item.SetAttributeInt("windowposy", y_);
            recorded = true;
        }
        if (state_.saveWindowSize) {
            if (IsMaximized()) {
                item.SetAttributeInt("maximized", 1);
            } else {
                item.RemoveAttribute("maximized");
                item.SetAttributeInt("windowsizex", width_);
                item.SetAttributeInt("windowsizey", height_);
            }
        }
    }
    if (state_.saveSubcontrolState) {
        for (NControl* child : children_) {
            if (!child->state_.enableSaveState)
                continue;
            NXMLItem* element = item.AddSubItem(child->GetID());
            if (child->SaveState(*element))
                recorded = true;
            else
                element->Delete();
        }
    }
    return recorded;
}

void NControl::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    if (state_.collapsable)
        SetCollapsed(ReadInteger(item, "collapsed", 0) != 0);
    if (state_.saveSubcontrolState)
        for (NCaptionButton* button : captionButtons_)
            LoadCaptionButtonState(*button, item);
    if (IsWindow() && (state_.saveWindowPos || state_.saveWindowSize)) {
        if (ReadInteger(item, "maximized", 0) != 0) {
            MaximizeWindow();
            state_.positionRestored = true;
        } else if (ReadInteger(item, "windowposx", kNoPosition) != kNoPosition) {
            if (!state_.minimalSizeDetected)
                ComputeMinimalSizes();
            StoredPlace place{ReadInteger(item, "windowposx", x_), ReadInteger(item, "windowposy", y_),
                              ReadInteger(item, "windowsizex", width_),
                              ReadInteger(item, "windowsizey", height_)};
            NWindowSystem* system = NControlWindowSystem();
            const NPoint corner{static_cast<int32_t>(place.x), static_cast<int32_t>(place.y)};
            if (system != nullptr && FitIntoWorkArea(place, system->GetWorkArea(&corner), GetMinimalSize())) {
                StorePosition(static_cast<int32_t>(place.x), static_cast<int32_t>(place.y));
                StoreSize(static_cast<int32_t>(place.width), static_cast<int32_t>(place.height));
                if (state_.collapsed)
                    if (NStyle* style = GetStyle())
                        style->GetCollapsedSize(*this, collapsedWidth_, collapsedHeight_);
                const NSize size = GetEffectiveSize();
                SetWindowRectangle({x_, y_, x_ + size.width - 1, y_ + size.height - 1});
                state_.positionRestored = true;
            }
        }
    }
    if (state_.saveSubcontrolState) {
        for (NControl* child : children_) {
            if (!child->state_.enableSaveState)
                continue;
            if (const NXMLItem* element = item.FindSubItem(child->GetID()))
                child->LoadState(*element);
        }
    }
}

void NControl::LoadCaptionButtonState(NCaptionButton& button, const NXMLItem& item) {
    if (!button.IsSwitchable())
        return;
    button.SetSwitched(ReadInteger(item, button.GetID(), button.IsSwitched() ? 1 : 0) != 0);
}

NString NControl::GetWindowStatePath() const {
    NControlReadLock lock(*this);
    const NModule* module = ModuleOfWindows();
    if (module == nullptr)
        return NString();
    const NString folder = module->GetOwnDataPath();
    if (folder.IsEmpty())
        return NString();
    return NJoinPath(folder, GetID() + ".winstate");
}

bool NControl::SaveStateFile() {
    NControlReadLock lock(*this);
    const NString path = GetWindowStatePath();
    if (path.IsEmpty())
        return true;
    try {
        NXMLItem root("ControlState");
        SaveState(root);
        root.SaveToFile(path, false, "utf-8");
    } catch (const NException&) {
        return true;
    }
    return false;
}

bool NControl::LoadStateFile() {
    NControlWriteLock lock(*this);
    const NString path = GetWindowStatePath();
    if (path.IsEmpty() || !NPathExists(path))
        return false;
    try {
        NXMLItem root;
        if (!root.LoadFromFile(path))
            return false;
        LoadState(root);
    } catch (const NException&) {
        return false;
    }
    return true;
}
