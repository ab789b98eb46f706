/*
 * Keeps the GUI state of a preset manager in the manager's attachment slot and turns presets into
 * the content that windows and menus show. `Of` creates the view on demand, while `Find` only
 * looks. Window and button are held with control watches, so their getters give null once the
 * watched control is gone.
 */
#include "gui/presets/NPresetView.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NContentData.h"
#include "gui/presets/NPresetWindow.h"

#include <memory>
#include <utility>

NPresetView& NPresetView::Of(NPresetManagerBase& manager) {
    if (NPresetView* view = Find(manager))
        return *view;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<NPresetView> made(new NPresetView());
    // Taken before the move below, which leaves `made` null.
    NPresetView& view = *made;
    manager.SetAttachment(std::move(made));
    return view;
}

NPresetView* NPresetView::Find(const NPresetManagerBase& manager) noexcept {
    return dynamic_cast<NPresetView*>(manager.GetAttachment());
}

NPresetView::~NPresetView() {
    // The manager goes with the view: the window's watch of it expires first, so that the window's
    // destruction finds no manager to tell.
    life_.reset();
    if (ownsPresetWindow_)
        delete GetPresetWindow();
}

void NPresetView::ShowByName(NPresetDisplayMaker maker) {
    display_ = std::move(maker);
    byPicture_ = false;
}

void NPresetView::ShowByPicture(NPresetDisplayMaker maker) {
    display_ = std::move(maker);
    byPicture_ = true;
}

bool NPresetView::MakeDisplay(const NXMLItem& preset, NContentRef& content, NControl* presetWindow) const {
    if (display_)
        return display_(preset, content, presetWindow);
    return NMakePresetNameContent(preset, content);
}

NPresetWindow* NPresetView::GetPresetWindow() const noexcept {
    return static_cast<NPresetWindow*>(presetWindow_.Get());
}

void NPresetView::SetPresetWindow(NPresetWindow* window) {
    // Read before the watch is replaced and deleted after it, so that code run by the old window's
    // destructor already finds the new one. Passing the current window again deletes nothing.
    NPresetWindow* old = GetPresetWindow();
    presetWindow_ = window != nullptr ? window->Watch() : NControlWatch();
    if (old != nullptr && old != window && ownsPresetWindow_)
        delete old;
}

NCaptionButton* NPresetView::GetPresetButton() const noexcept {
    return presetButtonOwner_.IsAlive() ? presetButton_ : nullptr;
}

void NPresetView::SetPresetButton(NCaptionButton* button, NControl* owner) noexcept {
    const bool held = button != nullptr && owner != nullptr;
    presetButton_ = held ? button : nullptr;
    presetButtonOwner_ = held ? owner->Watch() : NControlWatch();
}

void NPresetView::ForgetPresetButton(const NCaptionButton& button) noexcept {
    // Compares the raw pointer instead of asking GetPresetButton, so that a match is cleared even
    // when the owner is already gone.
    if (presetButton_ == &button)
        SetPresetButton(nullptr, nullptr);
}

bool NMakePresetNameContent(const NXMLItem& preset, NContentRef& content) {
    const NAttribute* name = preset.FindAttribute(NString("name"));
    if (name == nullptr)
        return false;
    // The literal stays untranslated: it stands for a name the user left empty.
    content = NMakeTextContent(name->value.IsEmpty() ? NString("Unnamed preset") : name->value,
                               NContentData::kBuilderTextFormat);
    return true;
}
