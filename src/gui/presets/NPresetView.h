#pragma once

#include "gui/controls/NControl.h"
#include "presets/NPresetManager.h"

#include <functional>
#include <memory>

class NCaptionButton;
class NContentRef;
class NPresetWindow;
class NXMLItem;

/// Puts what the preset window shows for one preset into `content`: its name (text) or its picture (a
/// bitmap). `presetWindow` is the window that asks (null outside one); a picture is sized for it. False
/// when the preset gets no entry (a preset without a name, a picture that cannot be made).
using NPresetDisplayMaker =
    std::function<bool(const NXMLItem& preset, NContentRef& content, NControl* presetWindow)>;

/// The window side of one preset manager, kept in the manager's attachment slot and deleted with it: how
/// the library's presets are shown (by name or by picture), the preset window with whether the view owns
/// it, the caption's "Presets" button, and the mark that a preset window is being built (while it is, a
/// second request opens nothing).
///
/// The owner that builds the preset bar registers the display; a manager without one shows its presets
/// by name with the default rule (`NMakePresetNameContent`). GUI thread only.
class NPresetView final : public NPresetManagerAttachment {
public:
    /// The view of `manager`, made and attached on first use.
    static NPresetView& Of(NPresetManagerBase& manager);
    /// The view of `manager`, or null when it has none yet.
    static NPresetView* Find(const NPresetManagerBase& manager) noexcept;

    ~NPresetView() override;

    /// Presets are shown by name: `maker` (empty for the default rule) fills a text content.
    void ShowByName(NPresetDisplayMaker maker = {});
    /// Presets are shown by picture: `maker` fills a bitmap content.
    void ShowByPicture(NPresetDisplayMaker maker);
    bool IsShownByPicture() const noexcept { return byPicture_; }
    /// What the preset window shows for `preset`, by the registered display.
    bool MakeDisplay(const NXMLItem& preset, NContentRef& content, NControl* presetWindow) const;

    /// The preset window while it lives; null before it is built and once it is gone.
    NPresetWindow* GetPresetWindow() const noexcept;
    /// Makes `window` the manager's preset window; an owned window before it is deleted.
    void SetPresetWindow(NPresetWindow* window);
    /// When set (the default) the view deletes its preset window when it replaces it and when it is
    /// destroyed.
    bool OwnsPresetWindow() const noexcept { return ownsPresetWindow_; }
    void SetOwnsPresetWindow(bool owns) noexcept { ownsPresetWindow_ = owns; }

    /// The last button the preset bar built (`NAddRandomButton`, `NAddPresetButtons`): the caption's
    /// "Presets" button once the bar is whole. Null before, and once the button is gone: with the control
    /// whose caption holds it, or alone, as when the owner rebuilds its caption (until the new bar sets
    /// its own).
    NCaptionButton* GetPresetButton() const noexcept;
    /// `button` is one of `owner`'s caption buttons, which live as long as `owner` or until it deletes
    /// them; null for none. A button the bar builds tells the view when it goes (`ForgetPresetButton`).
    void SetPresetButton(NCaptionButton* button, NControl* owner) noexcept;
    /// `button` is going: the view forgets it when it is the one it keeps.
    void ForgetPresetButton(const NCaptionButton& button) noexcept;

    /// Set while a preset window of this manager is being built.
    bool IsBeingBuilt() const noexcept { return beingBuilt_; }
    void SetBeingBuilt(bool building) noexcept { beingBuilt_ = building; }

    /// Expires when the view, and with it the manager, is destroyed: what a preset window, or code that
    /// waits in a modal step, holds of its manager.
    std::weak_ptr<const void> Watch() const noexcept { return life_; }

private:
    NPresetView() = default;

    NPresetDisplayMaker display_;
    bool byPicture_ = false;
    NControlWatch presetWindow_;
    bool ownsPresetWindow_ = true;
    NCaptionButton* presetButton_ = nullptr;
    NControlWatch presetButtonOwner_;
    bool beingBuilt_ = false;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

/// The default display of a preset shown by name: its attribute "name" as text (format 24), "Unnamed
/// preset" when that is empty; false, and no entry, for a preset without the attribute.
bool NMakePresetNameContent(const NXMLItem& preset, NContentRef& content);
