#pragma once

#include "foundation/events/NTaggedData.h"
#include "gui/styles/NBaseStyle.h"
#include "gui/styles/NTexturedElements.h"

#include <array>
#include <memory>
#include <vector>

class NButton;
class NPanel;

/// The concrete style of the toolkit: every window and control is painted from the bitmap elements that the
/// style definition describes per control kind (frames with small, normal and large captions, buttons, check
/// marks, range bars, rotary controls, scroll bars, item bars, list and menu rows, tree lines, splitters),
/// in the state the control's draw state chooses. Captioned controls get a caption panel with their Close,
/// Maximize, Minimize, Collapse and Help buttons and their own caption buttons.
///
/// The style's pack is the named file of the style folder, else a style built into the library under that
/// name, else "Default" of the folder or the library, else the folder's first pack (`LoadSettings`). A pack
/// and its definition are taken over together: when either fails to read, the style keeps what it had.
///
/// GUI thread only; the caller holds the window lock of the control it paints or asks for.
class NTexturedStyle : public NBaseStyle {
public:
    using ImageGeometry = NTexturedImageGeometry;
    using DrawParameters = NTexturedDrawParameters;
    using ElementDefaults = NTexturedElementDefaults;
    using Image = NTexturedImage;
    using StateImages = NTexturedStateImages;
    using Element = NTexturedElement;
    using CaptionElement = NTexturedCaptionElement;
    using FrameElement = NTexturedFrameElement;
    using ButtonElement = NTexturedButtonElement;
    using CheckElement = NTexturedCheckElement;
    using TrackerElement = NTexturedTrackerElement;
    using RotaryElement = NTexturedRotaryElement;
    using ScrollBarElement = NTexturedScrollBarElement;
    using ItemBarElement = NTexturedItemBarElement;
    using CheckIcons = NTexturedCheckIcons;
    using SelectionElement = NTexturedSelectionElement;
    using TreeLook = NTexturedTreeLook;
    using SplitterElement = NTexturedSplitterElement;
    using KindBorders = std::array<NKindBorders, kControlTypeCount>;

    class ControlCaptionInstance;
    class SpecialCaptionButtonTag;

    /// The tag of a control's caption instance ("CCDE"), of a caption button record's button ("CSBC") and
    /// of the button's record ("CCBI").
    static constexpr int32_t kCaptionInstanceTag = NTag("CCDE");
    static constexpr int32_t kSpecialCaptionButtonTag = NTag("CSBC");
    static constexpr int32_t kCaptionButtonRecordTag = NTag("CCBI");

    NTexturedStyle();
    ~NTexturedStyle() override;

    NStyleDescription GetDescription() const override;
    /// The per-user "NTexturedStyles" folder when it exists, else the all-users one (or the folder set).
    NString GetStyleFolder() const override;
    /// Chooses the style named by "Style" and loads its pack with the base settings applied; the pack and
    /// its definition replace the current ones only when both were read.
    void LoadSettings(const NXMLItem& settings) override;
    /// The base settings and "Style", the style's name; that of the light built-in style when no pack was
    /// chosen, since the style then shows the default pack.
    void StoreSettings(NXMLItem& settings) const override;
    /// Makes the renderer on first need and reads the whole definition.
    void Initialize(NWindows& windowManager) override;
    /// Runs the textured style's configuration window (`NTexturedStyleConfiguration`: the style, its two size
    /// factors and the four main colours) modally over `owner`; true when anything was applied, also when
    /// the user cancelled. Needs a window manager.
    bool Configure(NControl* owner) override;
    /// The names of the styles available: the folder's packs, then the built-in ones no file shadows.
    std::vector<NString> ListStyles() const;
    const NString& GetStyleName() const noexcept { return styleName_; }
    const NString& GetDefaultStyleName() const noexcept { return defaultStyleName_; }

    // Geometry of the kinds.
    int32_t GetCaptionHeight(NControlType kind, NCaptionType captionType, bool withoutTopBorder) override;
    void GetBorderSize(NControlType kind, int32_t variant, int32_t& x, int32_t& y) override;
    void ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                 NRect& contentRectangle) override;
    void GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) override;
    /// The caption element's side borders, the title in its caption font and the buttons of the caption
    /// panel, which is made or refreshed for it so that the buttons measured are those the control shows.
    int32_t GetCaptionMinimalWidth(NControl& control) override;
    void AdjustClientRectangle(const NControl& control, NRect& rectangle) override;
    NControl* GetCaptionButtonControl(const NCaptionButton& button) override;

    /// The inversion flag, then the caption panel: made on first need, its buttons updated.
    void UpdateControl(NControl& control) override;
    /// Deletes the control's caption panel, its buttons and its caption instance.
    void ReleaseControl(NControl& control) override;

    // Painting.
    void PaintControl(NControl& control, NDrawer& drawer) override;
    double TrackerPositionToValue(const NControl& tracker, int32_t x) override;
    NRect GetTrackerValueButtonRectangle(const NControl& tracker) override;
    int32_t ProcessScrollBarMouse(NControl& scrollBar, const NSystemEvent& event) override;
    NStdCursor GetScrollBarCursor(const NControl& scrollBar, int32_t x, int32_t y) override;
    void PaintCheckIcon(NControl& control, NDrawer& drawer, NCheckBoxState state,
                        const NRect& rectangle) override;
    void PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                       bool current) override;
    void PaintTreeCross(NControl& control, NDrawer& drawer, const NRect& rectangle, bool open) override;
    void PaintTreeLines(NControl& control, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) override;
    void PaintTab(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected) override;
    void PaintMenuBarItem(NControl& control, NDrawer& drawer, const NRect& rectangle, bool selected,
                          bool enabled) override;
    void PaintSplitter(NControl& control, NDrawer& drawer, const NRect& rectangle, int32_t direction,
                       bool highlighted) override;

    // The element records, for the painters, caption panels and the configuration window.
    /// The caption element of a kind with a caption frame group (window, panel, control, listbox,
    /// treecontrol, menu, edit, switcher) for caption type small, normal or large; null otherwise.
    const CaptionElement* GetCaptionElement(NControlType kind, NCaptionType captionType) const noexcept;
    /// Raises the kind's default and minimal size to at least the element's natural size (reading only).
    void FitSizesToElement(const Element& element, NControlType kind);

    /// The element records, read as one set with the base tables.
    struct Elements {
        FrameElement window;
        FrameElement panel;
        FrameElement control;
        FrameElement menu;
        FrameElement edit;
        ButtonElement button;
        ButtonElement captionButton;
        CheckElement checkBox;
        CheckElement radioButton;
        TrackerElement tracker;
        TrackerElement progressBar;
        RotaryElement rotator;
        RotaryElement knob;
        ScrollBarElement hScrollBar;
        ScrollBarElement vScrollBar;
        ItemBarElement tabSet;
        ItemBarElement menuBar;
        CheckIcons checkIcons;
        SelectionElement listControl;
        SelectionElement menuList;
        TreeLook treeLook;
        SplitterElement splitter;
        KindBorders kindBorders{};
    };
    const Elements& GetElements() const noexcept { return *elements_; }

protected:
    /// The records in use, for tests and the configuration window; never null.
    Elements& MutableElements() noexcept { return *elements_; }
    /// Applies `settings` (may be null) to the root of `pack`, reads the whole definition of `pack` into a
    /// fresh set of tables and records, and only when all of it was read takes over the pack, the tables,
    /// the records and `styleName` together; otherwise throws and the style keeps what it had.
    void TakePackWithDefinition(std::unique_ptr<NResourcePack> pack, const NXMLItem* settings,
                                const NString& styleName);

private:
    /// Reads the whole definition of the current pack into fresh tables and records and swaps them in
    /// only when all of it was read.
    void ReadDefinition();
    /// The textured part of the definition of `root` into `elements`; raises the kind sizes of the tables
    /// in use.
    void ReadElements(const NXMLItem& root, Elements& elements);
    /// Makes the renderer when there is none yet.
    void PrepareRenderer();

    std::unique_ptr<Elements> elements_;
    NString styleName_;
    NString defaultStyleName_ = u"Default";
};

/// The built-in styles: the resource of the library's own pack that holds each, by style name. The first
/// is the light default ("nstyle", also the pack a style without settings loads).
struct NBuiltInStyle {
    const char16_t* styleName;
    const char16_t* resourceName;
};
inline constexpr NBuiltInStyle kBuiltInStyles[] = {
    {u"Default (light)", u"nstyle"},
    {u"Default", u"nstyledark"},
};
