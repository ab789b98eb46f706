#pragma once

#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/events/NEvent.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/widgets/NMenu.h"

#include <cstdint>
#include <memory>

class NEventProcessor;
class NMenuBarCore;

/// One title of a menu bar: what it shows, and either the menu it drops down or nothing (a plain command,
/// which posts `OnClick` when pressed). An owned menu is deleted with the item; a lent one is watched, so
/// a lent menu destroyed first leaves the title without menu, and an item destroyed first leaves the menu
/// untouched. `attached` as for list items.
class NMenuBarItem : public NObject {
public:
    /// A plain command.
    NMenuBarItem(NContentRef content, bool enabled = true);
    /// A title that drops down `menu`, which it owns.
    NMenuBarItem(NContentRef content, std::unique_ptr<NControl> menu, bool enabled = true);
    ~NMenuBarItem() override;
    NMenuBarItem(const NMenuBarItem&) = delete;
    NMenuBarItem& operator=(const NMenuBarItem&) = delete;

    /// The drop-down's control; null for a plain item or once a lent menu was destroyed.
    NControl* GetMenuControl() const noexcept { return menu_.Get(); }
    /// The drop-down as a menu; null as above.
    NMenuCore* GetMenu() const noexcept;
    /// Drops down `menu`, which its owner keeps; a previous owned menu is deleted.
    void LendMenu(NControl& menu);
    bool OwnsMenu() const noexcept { return ownedMenu_ != nullptr; }

    NContentRef content;
    bool enabled = true;
    /// The measured size of the title (`NMenuBarCore::MeasureItems`), pixels.
    int32_t width = 0;
    int32_t height = 0;
    NOwnedPointer<NObject> attached;
    /// Posted with the item as sender when the user presses a plain item.
    NNotifyEvent OnClick;

private:
    std::unique_ptr<NControl> ownedMenu_;
    NControlWatch menu_;
};

/// The report of a menu bar: what the user chose. `menu` is the drop-down that was used (null for a plain
/// item), `menuItem` the item chosen in it (its type is the menu's item type; null for a plain item),
/// `barItem` the title.
template <class Menu> struct NOnMenuBarParams {
    NEventProcessor* processor = nullptr;
    NMenuBarCore* sender = nullptr;
    Menu* menu = nullptr;
    typename Menu::Item* menuItem = nullptr;
    NMenuBarItem* barItem = nullptr;
};

/// A horizontal bar of titles, each a plain command or the title of a drop-down menu.
///
/// The user points at the titles (the one under the pointer's column is highlighted), presses a title to
/// drop its menu down under it or to take it up again, slides from title to title while a menu is down
/// (the drop-down follows), uses Left and Right to move between titles and drop-downs (also from inside a
/// dropped-down menu, which hands them back to the bar), Enter to drop down, Escape in the menu to take it
/// up (the title stays highlighted). A press on a plain title posts its `OnClick` and the bar's report.
/// The cursor is "link" over an enabled title.
///
/// Geometry: each title takes its measured content width plus the style metrics `MenuBarLeftSize` and
/// `MenuBarRightSize` around it, over the bar's whole height; neighbours overlap by `MenuBarOverlapSize`,
/// and the active title is painted last so that it lies on top. A multi-line title is stretched to the
/// bar's height. Titles are painted by `NStyle::PaintMenuBarItem`.
///
/// Lifetime: the bar owns its items; drop-downs are watched, so a menu, a title or the bar destroyed while
/// a menu is down ends the drop-down without touching freed memory.
///
/// Events: the bar's report (`NMenuBarT::OnMenu`) once a menu item or a plain title was chosen, and
/// `changeEvent` when the active title changes.
///
/// GUI thread only; every operation takes the window lock (write for the active title and hit tests of
/// the mouse).
class NMenuBarCore : public NControl {
public:
    ~NMenuBarCore() override;

    /// Takes the item over and appends it; re-measures. (write)
    NMenuBarItem& AddItem(std::unique_ptr<NMenuBarItem> item);
    int32_t GetItemCount() const noexcept { return items_.GetCount(); }
    bool IsValidIndex(int32_t index) const noexcept { return index >= 0 && index < items_.GetCount(); }
    /// Null for an invalid index.
    NMenuBarItem* GetItem(int32_t index) const noexcept;

    /// -1 for none.
    int32_t GetActiveItem() const noexcept { return activeItem_; }
    /// Whether drop-downs open when a title becomes active.
    bool IsMenuMode() const noexcept { return menuMode_; }
    /// Hides the drop-down of the old title when the title changes or menu mode is off, stores the title
    /// (posting `changeEvent`) and, in menu mode, drops its menu down. (write)
    void SetActiveItem(int32_t index);
    /// In menu mode, for an enabled title with a menu: drops it down under the title.
    void OpenItemMenu(int32_t index);
    /// Measures every title for a bar `heightLimit` pixels high.
    void MeasureItems(int32_t heightLimit);

    /// The title's rectangle over the bar's height; the bar's rectangle without items or for an invalid
    /// index. (read)
    NRect GetItemRectangle(int32_t index) const;
    /// The title's rectangle less the left and right margins. (read)
    NRect GetItemContentRectangle(int32_t index) const;
    /// The first title whose rectangle holds the point (bounds included); -1 for none. (read)
    int32_t GetItemAt(int32_t x, int32_t y) const;

    // NControl.
    /// 0 x 0 without items; the titles side by side less the overlaps, the tallest title.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    void OnPlacementChanged() override;
    /// Every title, the active one last.
    void Paint(NDrawer& drawer) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;

    /// Paints one title's content into `rectangle` in `drawState`.
    virtual void PaintItem(NDrawer& drawer, int32_t index, const NRect& rectangle, uint8_t drawState);

protected:
    /// Type "menubar", the style's default size, no items.
    NMenuBarCore(NControl* parent, NString id);
    /// Posts the typed report for a choice in `menu` (null: the plain title `index`).
    virtual void PostReport(NMenuCore* menu, int32_t index) = 0;

private:
    bool OnPointer(const NSystemEvent& event);
    bool OnKeyDown(const NSystemEvent& event);
    void OnMenuClosed(const NSystemEvent& event);
    /// Hides the active title's drop-down, when it has one that is open.
    void HideActiveMenu();

    NList<NMenuBarItem, NOwnership::Owned> items_;
    int32_t activeItem_ = -1;
    bool menuMode_ = false;
    /// Where the last pointer event over the bar was, window coordinates.
    NPoint lastPointer_{INT32_MIN, INT32_MIN};
};

/// The report event of a bar: each handler receives a report only while its title is still in the bar, still
/// drops down the menu that was used, and that menu's choice is still the item reported, so that a handler
/// that ran first (deleting the menu or its items, lending the title another menu) leaves the later ones
/// nothing freed. The record's pointers are compared, never followed, until they are found alive.
template <class Menu>
class NMenuBarReportEvent : public NEvent<NOnMenuBarParams<Menu>, NHandlerNoAdditionals> {
public:
    explicit NMenuBarReportEvent(const NMenuBarCore& bar) noexcept : bar_(bar) {}

    void ProcessQueued() override {
        NOnMenuBarParams<Menu> record = this->TakeQueued();
        this->Handlers().Deliver([this, &record](const auto& entry) {
            if (IsCurrent(record))
                entry.handler.Invoke(record);
        });
    }

private:
    bool IsCurrent(const NOnMenuBarParams<Menu>& record) const {
        const NMenuBarItem* title = nullptr;
        for (int32_t i = 0; i < bar_.GetItemCount() && title == nullptr; ++i)
            if (bar_.GetItem(i) == record.barItem)
                title = record.barItem;
        if (title == nullptr)
            return false;
        if (record.menu == nullptr)
            return record.menuItem == nullptr;
        const Menu* menu = dynamic_cast<const Menu*>(title->GetMenuControl());
        return menu == record.menu && menu->GetChosenItem() == record.menuItem;
    }

    const NMenuBarCore& bar_;
};

/// The menu bar of drop-downs of type `Menu`; see `NMenuBarCore`.
///
/// GUI description: the common attributes, then one title for each "item" sub-element, in order, appended
/// after the titles there are: its content from the item's content attributes and, when the item element
/// holds "item" elements, a drop-down `Menu` without owner, owned by the title and loaded from the item
/// element (`NMenu::LoadFromXml`); otherwise a plain title.
template <class Menu> class NMenuBarT : public NMenuBarCore {
public:
    using Item = NMenuBarItem;
    using Params = NOnMenuBarParams<Menu>;

    NMenuBarT(NControl* parent, NString id) : NMenuBarCore(parent, id), OnMenu(*this) {}
    ~NMenuBarT() override = default;

    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override {
        NMenuBarCore::LoadFromXml(element);
        NForEachDescriptionElement(element, "item", [this](const NXMLItem& described) {
            std::unique_ptr<Menu> menu;
            if (described.FindSubItem("item") != nullptr) {
                menu = std::make_unique<Menu>(nullptr, NString());
                menu->LoadFromXml(described);
            }
            NContentRef content = NMakeTextContent(NString());
            NLoadContentFromXml(content, described);
            AddMenu(std::move(content), std::move(menu));
        });
    }

    /// Appends a title that drops down `menu` (owned), or a plain one for null; the item. (write)
    NMenuBarItem& AddMenu(NContentRef content, std::unique_ptr<Menu> menu, bool enabled = true) {
        if (menu == nullptr)
            return AddItem(std::make_unique<NMenuBarItem>(std::move(content), enabled));
        return AddItem(std::make_unique<NMenuBarItem>(std::move(content), std::move(menu), enabled));
    }
    /// The title's menu; null for a plain title, an invalid index or a destroyed lent menu.
    Menu* GetItemMenu(int32_t index) const {
        NMenuBarItem* item = GetItem(index);
        return item != nullptr ? dynamic_cast<Menu*>(item->GetMenuControl()) : nullptr;
    }

    /// Posted with the bar as sender when a menu item or a plain title was chosen; a handler receives it only
    /// while what it names is still there (`NMenuBarReportEvent`).
    NMenuBarReportEvent<Menu> OnMenu;

protected:
    void PostReport(NMenuCore* menu, int32_t index) override {
        Params params;
        params.sender = this;
        params.barItem = GetItem(index);
        if (menu != nullptr) {
            params.menu = dynamic_cast<Menu*>(&menu->GetList());
            if (params.menu != nullptr)
                params.menuItem = params.menu->GetChosenItem();
        }
        OnMenu.Post(&gEventProcessor, params);
    }
};

/// The menu bar of GUI descriptions.
using NMenuBar = NMenuBarT<NMenu>;
