#pragma once

#include "foundation/events/NEventParams.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NButton.h"
#include "values/NValueOrReference.h"

#include <cstdint>
#include <memory>
#include <vector>

class NMenu;

/// A horizontal strip of tabs, each showing a content block (text, icon or rich text) and optionally linked
/// to a page control: selecting a tab shows its page and hides the pages of every other tab. The tab set
/// only shows and hides the pages; where they lie is up to the layout of their parent.
///
/// Two modes:
/// - fit (`SetOptionFlag(true)`): the tabs share the width of the strip in equal parts; nothing scrolls,
///   there are no scroll buttons and no tab menu;
/// - scroll (the default): each tab keeps its natural width, the strip scrolls horizontally, two repeating
///   buttons at its ends scroll it tab by tab, and a right click lists every tab in a menu.
///
/// The user selects a tab with the left button, with Left and Right (which stay with the tab set at the
/// first and last tab), or from the tab menu. Tabs under the pointer are painted highlighted. Key presses
/// the tab set receives are offered to the keyboard shortcuts of the selected tab's page, so a page's
/// shortcuts work while the focus sits on its tab.
///
/// Sizes are pixels. Every tab is decorated by the style metrics "tabsetleftsize" (L) and
/// "tabsetrightsize" (R) around its content and overlaps its neighbour by "tabsetoverlapsize" (O). The tab
/// area is the content rectangle the scroll buttons leave.
///
/// The selection is an index that always lies in 0 .. tab count - 1 (0 without tabs) once the tab set has
/// touched it; it is the tab set's own or an outside int it is bound to (`SetSelected` with
/// `NValueOrReference<int32_t>::Bind`), which must outlive the binding. An outside int that code set out of
/// range is limited before it is used. Pages are watched, not owned: a page that is destroyed leaves its
/// tab without page.
///
/// Events: `changeEvent`, posted with the tab set as sender, when the user selects another tab; setters
/// called by code post nothing unless asked, and loading state posts nothing.
///
/// State: the attribute "selected" (decimal index) after the control's own; a missing, empty, negative,
/// huge or nonsense value selects a tab in range.
///
/// GUI description: the common attributes, then "fitallbuttons" (boolean, fit mode), then one tab without
/// page for each "item" below the sub-element "items", in order: its content from the item's content
/// attributes, its width from "size" (pixels, 0 or absent: measured; held to 0 ... 32767).
///
/// GUI thread only; every operation takes the window lock (write when it changes the tab set).
class NTabSet : public NControl {
public:
    /// Fit mode when `fitAllTabs`; default size of the "tabset" kind until placed.
    NTabSet(NControl* parent, NString id, bool fitAllTabs = false);
    ~NTabSet() override;

    /// No tabs: 0 x 0. Otherwise the height is the largest of the offered one and the tabs' heights; the
    /// width holds the widest tab (fit mode: every tab as wide as the widest, less the overlaps).
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    /// None in fit mode, both directions in scroll mode.
    uint8_t GetPlasticDirections() override;
    void OnPlacementChanged() override;
    void Paint(NDrawer& drawer) override;
    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    /// Shows the selected tab's page, hides the others, keeps the selected tab in view and sets the scroll
    /// buttons. Nested calls return at once; failures are reported and swallowed.
    void Actualise() override;
    void GetHelpText(NXMLItem& item) override;
    /// Offers key presses and releases to the selected page's keyboard shortcuts.
    bool ProcessSystemEvent(NControl* child, const NSystemEvent& event) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// "link" over a tab.
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    /// Paints one tab's content into its content rectangle with the given draw state (`NDrawStateBits`).
    virtual void PaintTab(NDrawer& drawer, int32_t index, const NRect& rectangle, uint8_t drawState);
    /// Opens the tab menu at the pointer (scroll mode's right click): one item per tab showing the tab's
    /// content, its id the tab's index, whose choice reaches `OnMenuItemSelected`. It replaces the last
    /// one.
    virtual void ShowTabMenu();

    /// Appends a tab showing `content` (one reference taken) with its page (may be null) and the content's
    /// width in pixels; 0 measures it. The index of the new tab.
    int32_t AddTab(NContentRef content, NControl* page = nullptr, int32_t width = 0);
    int32_t GetTabCount() const noexcept { return static_cast<int32_t>(tabs_.size()); }
    /// The page of a tab; null for a tab without page, a destroyed page or an index out of range.
    NControl* GetPage(int32_t index) const noexcept;
    /// Links a tab to another page (null: none) and actualises; nothing for an index out of range.
    void SetPage(int32_t index, NControl* page);

    /// Binds the selection, copies an index into it or returns it to the own index; nothing happens when
    /// that changes nothing. Then the selection is limited to the tabs, the pages follow, and with `notify`
    /// the change is posted.
    void SetSelected(const NValueOrReference<int32_t>& value, bool notify = false);
    /// The selected index, limited to the tabs.
    int32_t GetSelected() const noexcept;
    /// Fit mode on or off.
    void SetOptionFlag(bool fit);
    bool IsFitMode() const noexcept { return fitAllTabs_; }

    /// The tab area: the content rectangle left between the scroll buttons.
    NRect GetTabArea();
    /// The rectangle of a tab (an index out of range is limited); the tab area without tabs.
    NRect GetTabRect(int32_t index);
    /// The part of a tab's rectangle where its content is painted: L and R taken off its sides.
    NRect GetTabContentRect(const NRect& tab);
    /// The lowest index whose tab holds the point (own coordinates), or -1: the left one of two overlapping
    /// tabs wins.
    int32_t GetTabAt(int32_t x, int32_t y);
    /// Scrolls so that the tab (limited to the tabs) lies within the tab area and no gap stays right of
    /// the last tab. Scroll mode only.
    void ScrollToTab(int32_t index);
    /// Hidden in fit mode and without tabs; otherwise shown, each enabled while part of the strip lies
    /// hidden on its side.
    void UpdateScrollButtons();
    /// In pixels, never negative; 0 in fit mode.
    int32_t GetScrollOffset() const noexcept { return scrollOffset_; }
    /// The tab under the pointer, or -1.
    int32_t GetHoverIndex() const noexcept { return hoverIndex_; }
    NRepeaterButton& GetLeftScrollButton() const noexcept { return *leftButton_; }
    NRepeaterButton& GetRightScrollButton() const noexcept { return *rightButton_; }
    /// The tab menu last opened, open or closed; null before the first.
    NMenu* GetTabMenu() const noexcept { return tabMenu_.get(); }

    // Handlers.
    void OnScrollLeft(NOnClickParams& params);
    void OnScrollRight(NOnClickParams& params);
    /// The tab menu's choice (its `OnChosen`): the chosen id, a tab's index, selects that tab and posts
    /// the change. Reports of an earlier menu are ignored.
    void OnMenuItemSelected(NOnNotifyParams& params);

private:
    struct Tab {
        NControlWatch page;
        NContentRef content;
        /// Content width in pixels.
        int32_t width = 0;
    };

    int32_t ClampToTabs(int64_t index) const noexcept;
    /// Writes the limited selection back into the variable in use and returns it.
    int32_t LimitSelection();
    void ShowSelectedPage();
    /// The tab under a point (own coordinates) where it is shown, inside the tab area; -1 elsewhere.
    int32_t GetShownTabAt(int32_t x, int32_t y);
    void SetHoverIndex(int32_t index);
    /// L, R and O of the style.
    struct Decoration {
        int32_t left = 0;
        int32_t right = 0;
        int32_t overlap = 0;
    };
    Decoration GetDecoration() const;
    /// The rectangles of every tab, in order.
    std::vector<NRect> ComputeTabRects();

    std::vector<Tab> tabs_;
    NBoundValue<int32_t> selected_{0};
    int32_t hoverIndex_ = -1;
    int32_t scrollOffset_ = 0;
    int32_t actualiseDepth_ = 0;
    bool fitAllTabs_ = false;
    /// Children of the tab set, deleted with it.
    NRepeaterButton* leftButton_ = nullptr;
    NRepeaterButton* rightButton_ = nullptr;
    std::unique_ptr<NMenu> tabMenu_;
};
